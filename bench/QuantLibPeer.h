// QuantLib's Japan calendar as a peer of the benchmarks: the conversion of a
// date, the name of the QuantLib build in the benchmark's context, and the
// check that the peer answers as ours does before anything of it is timed.
//
// A binary links one QuantLib build, named by SHUNSHU_QUANTLIB_BUILD:
// calendar_bench Debian's libquantlib0, calendar_bench_quantlib_default
// QuantLib's own default configuration (bench/quantlib_default.sh), and
// calendar_bench_quantlib_same_flags the same sources compiled with our
// calendar's flags.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include <ql/time/calendars/japan.hpp>
#include <ql/version.hpp>

#include "calendar/HolidayCalendar.h"

#ifndef SHUNSHU_QUANTLIB_BUILD
#define SHUNSHU_QUANTLIB_BUILD "QuantLib"
#endif

namespace bench {

inline QuantLib::Date ToQuantLib(std::chrono::year_month_day D) {
  return {static_cast<QuantLib::Day>(static_cast<unsigned>(D.day())),
          static_cast<QuantLib::Month>(static_cast<unsigned>(D.month())),
          static_cast<QuantLib::Year>(static_cast<int>(D.year()))};
}

// The QuantLib build, in the context the benchmark prints first.
inline const bool kQuantLibNamed = [] {
#ifdef QL_HIGH_RESOLUTION_DATE
  const char* dates = "high-resolution dates on";
#else
  const char* dates = "high-resolution dates off";
#endif
  benchmark::AddCustomContext(
      "quantlib", std::string(SHUNSHU_QUANTLIB_BUILD) + ", QuantLib " + QL_VERSION + ", " + dates);
  return true;
}();

// Empty when QuantLib's Japan calendar and our bank calendar agree on every
// day of 2000..2099 but 2003-05-06, which QuantLib closes (it applies the
// Golden Week rule of 2007 to earlier years); otherwise the first day they
// differ on. The years of the benchmarks' random days and starts; QuantLib's
// equinox formula holds for 1980..2099.
inline std::string QuantLibDisagreement(const calendar::TBusinessCalendar& Banks) {
  namespace chr = std::chrono;
  const QuantLib::Japan japan;
  const chr::year_month_day known = chr::year{2003} / 5 / 6;
  for (chr::sys_days d = chr::year{2000} / 1 / 1; d <= chr::year{2099} / 12 / 31;
       d += chr::days{1}) {
    const chr::year_month_day day{d};
    const bool theirs = japan.isBusinessDay(ToQuantLib(day));
    if (theirs != (day == known ? !Banks.IsBusinessDay(day) : Banks.IsBusinessDay(day)))
      return "QuantLib's Japan calendar and ours differ on " + calendar::FormatIsoDate(day);
  }
  return {};
}

// Skips the benchmark, with the reason, when the peer answers wrong; true
// when it may be timed.
inline bool QuantLibAnswersRight(benchmark::State& State,
                                 const calendar::TBusinessCalendar& Banks) {
  static const std::string disagreement = QuantLibDisagreement(Banks);
  if (disagreement.empty()) return true;
  State.SkipWithError(disagreement.c_str());
  return false;
}

// Whether QuantLib's answer over [From, To] may differ from ours: when it
// holds 2003-05-06, or reaches 2100, where QuantLib keeps the equinox
// formula of 1980..2099 and ours takes the ephemeris.
inline bool MayDiffer(std::chrono::year_month_day From, std::chrono::year_month_day To) {
  namespace chr = std::chrono;
  const chr::sys_days known = chr::year{2003} / 5 / 6;
  return (chr::sys_days{From} <= known && known <= chr::sys_days{To}) ||
         To >= chr::year{2100} / 1 / 1;
}

}  // namespace bench

// The days each institution closes besides the national holidays, as the
// day rules read them, and the reasons with their sources. Internal to the
// library.
#pragma once

#include <cstdint>
#include <span>

#include "calendar/BusinessCalendar.h"
#include "calendar/internal/Days.h"

namespace calendar {

// A day closed every year: Offset days after January 1st (0: January 1st),
// or, when negative, -Offset days before the next January 1st (-1: 12-31);
// through LastYear.
struct TYearClosure {
  std::int16_t Offset;
  std::int16_t LastYear;
  // Whether the day is a holiday: bit kBankShift + SummaryBit of the year's
  // summary (0: 01-02, 1: 01-03, 2: 12-31), or kNewYear (a holiday from
  // 1949 on, when the law's first New Year's Day came) or kNever (no rule
  // makes 12-29 or 12-30 a holiday).
  std::int8_t SummaryBit;
  static constexpr std::int8_t kNewYear = -1, kNever = -2;

  bool Applies(int Year) const { return Year <= LastYear; }
  TDayNumber DayOf(TDayNumber FirstOfYear, TDayNumber FirstOfNext) const {
    return Offset >= 0 ? FirstOfYear + Offset : FirstOfNext + Offset;
  }
};

// A single day an institution closed.
struct TClosedDay {
  TDayNumber Day;
  TClosedReasonKind Kind;
};

struct TInstitutionRules {
  std::span<const TYearClosure> Closures;  // in no order
  std::span<const TClosedDay> Days;        // in date order
  TClosedReason YearReason;                // the reason of every day of Closures
};

const TInstitutionRules& RulesOf(TInstitution Institution) noexcept;

// The reason of a single closed day (TradingHalt, NotRecorded), with the
// institution's source.
TClosedReason DayReason(const TInstitutionRules& Rules, TClosedReasonKind Kind) noexcept;

}  // namespace calendar

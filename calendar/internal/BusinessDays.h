// A calendar's business days. Within 1800..2300 they are words built on the
// first queries there (DenseDays.h); every other day is worked out from the
// day table a year at a time: a whole year that no closed or open range
// touches from its summary (YearCounts.h), other days 64 at a time from the
// year's holiday bits, and a year whose equinox formula fails day by day by
// the rules (DayRules.h), so that a query throws only where its answer
// depends on a day the formula cannot give. Internal to the library.
#pragma once

#include <cstdint>
#include <utility>

#include "calendar/internal/DayRules.h"
#include "calendar/internal/DenseDays.h"
#include "calendar/internal/YearCounts.h"

namespace calendar {

// The walk, under a name of its own: its functions out of line are the
// library's internals, hidden from the shared library's exports.
struct TBusinessWalk : TDayRules {
  explicit TBusinessWalk(TDayRules Rules)
      : TDayRules(std::move(Rules)), Dense(*this), Years(*this) {}
  TBusinessWalk(const TBusinessWalk&) = delete;
  TBusinessWalk& operator=(const TBusinessWalk&) = delete;

  TDenseTable Dense;
  TYearCounts Years;

  bool IsBusiness(TDayNumber Day) const {
    if (Dense.Contains(Day)) {
      if (const TDenseDays* dense = Dense.IfWorth()) return dense->IsBusiness(Day);
    }
    return IsBusinessBeyondDense(Day);
  }
  // A day the dense days do not answer: by the rules, out of line so that
  // the lookup above stays small enough to inline.
  bool IsBusinessBeyondDense(TDayNumber Day) const;
  // Out[i] = IsBusiness(From + i) for each day of [From, To), within
  // 0001..9999: 64 days at a time from a year's holiday bits, a year whose
  // formula fails day by day, so that it throws at the first day the
  // formula cannot give with Out written before it.
  void IsBusinessRun(TDayNumber From, TDayNumber To, std::uint8_t* Out) const;

  // Business days in [From, To), From <= To.
  std::int64_t Count(TDayNumber From, TDayNumber To) const;
  // The N-th business day after Day (N >= 1); throws past 9999-12-31.
  TDayNumber After(TDayNumber Day, std::int64_t N, const TSearch& What) const;
  // The N-th business day before Day (N >= 1); throws before 0001-01-01.
  TDayNumber Before(TDayNumber Day, std::int64_t N, const TSearch& What) const;
};

// What TBusinessCalendar holds (BusinessCalendar.h declares the name).
struct TBusinessDays : TBusinessWalk {
  using TBusinessWalk::TBusinessWalk;
};

}  // namespace calendar

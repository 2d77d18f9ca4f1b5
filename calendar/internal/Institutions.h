// The days each institution closes besides the national holidays, as the
// day rules read them, and the reasons with their sources. Internal to the
// library.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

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

// A single day an institution closed, with its reason.
struct TClosedDay {
  TDayNumber Day;
  TClosedReason Reason;
};

// The Saturdays an institution closes from First on, until the next era's
// First: bit n - 1 of Weeks closes the n-th Saturday of a month
// (kEverySaturday: all of them).
struct TSaturdayEra {
  TDayNumber First;
  std::uint8_t Weeks;
  static constexpr std::uint8_t kEverySaturday = 0x1F;
};

// The source of the reason of the days closed every year, from FirstYear on
// (until the next one's FirstYear).
struct TYearSource {
  std::int16_t FirstYear;
  TReasonSource Source;
};

struct TInstitutionRules {
  std::span<const TYearClosure> Closures;  // in no order
  std::span<const TClosedDay> Days;        // in date order
  // The reason of every day of Closures; its source is the one of
  // YearSources for the day's year (YearReason.Source when there is none).
  TClosedReason YearReason;
  std::span<const TYearSource> YearSources;  // in year order
  // The institution's Saturdays, in date order: none closed before the
  // first era; the last closes every Saturday. Empty: every Saturday is
  // closed in every year (the weekend of Saturday and Sunday).
  std::span<const TSaturdayEra> Saturdays;
};

const TInstitutionRules& RulesOf(TInstitution Institution) noexcept;

// The reason of the institution's days closed every year, in Year.
TClosedReason YearReasonIn(const TInstitutionRules& Rules, int Year) noexcept;

// The Saturdays that Eras close before the last era begins, in order.
std::vector<TDayNumber> EraSaturdays(std::span<const TSaturdayEra> Eras);

}  // namespace calendar

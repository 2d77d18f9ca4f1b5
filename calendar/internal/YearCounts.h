// The business days of whole years, from the summaries of their holidays
// (the day table's TYearSummary): what a count or search skips a year at a
// time with. Internal to the library.
#pragma once

#include <array>
#include <cstdint>

#include "calendar/internal/DayRules.h"

namespace calendar {

class TYearCounts {
 public:
  explicit TYearCounts(const TDayRules& Rules);
  TYearCounts(const TYearCounts&) = delete;
  TYearCounts& operator=(const TYearCounts&) = delete;

  // The year's summary where its holidays are known without the rules;
  // kYearFails where they are not.
  TYearSummary Summary(int Year) const {
    if (Year < kCodeFirstYear) return kYearKnown;
    if (!InTable(Formula)) return kYearFails;
    return YearSummary(Formula, Year);
  }

  // Whether the days of Year go by the rules, day by day.
  bool YearFails(int Year) const {
    if (Year < kCodeFirstYear) return false;
    if (!InTable(Formula)) return true;
    return (YearDays(Formula, Year) & kYearFails) != 0;
  }

  // The business days of a whole year that no range touches (nor the
  // institution's Saturday history: TDayRules::RangesTouch), from the
  // summary of its holidays.
  std::int64_t WholeYear(const TYearSpan& Y, TYearSummary Summary) const;

  // The business days of whole years from Y, while they end by To, no range
  // touches them and their holidays are known without the rules; Y and Day
  // move past them.
  std::int64_t CountWholeYears(TYearSpan& Y, TDayNumber& Day, TDayNumber To) const;

  // Business days in [From, To) before 1948, which has no holiday, where no
  // range (nor the Saturday history) touches them.
  std::int64_t CountBeforeHolidays(TDayNumber From, TDayNumber To) const;

 private:
  // CountWholeYears on one side of the Saturday history: before it (with
  // To no later than SaturdaysFirst) or after it.
  template <bool Late>
  std::int64_t CountYears(TYearSpan& Y, TDayNumber& Day, TDayNumber To) const;
  // The weekend of the days from Day on, which are all on one side of the
  // Saturday history.
  std::uint8_t MaskOf(TDayNumber Day) const { return Day >= SaturdaysFrom ? WeekendMask : EarlyMask; }
  // The days outside the weekend Mask among Length days from a day of
  // weekday First.
  static std::int64_t PlainDays(std::uint8_t Mask, unsigned First, std::int64_t Length);
  // The institution's days closed in Year (of Length days from weekday
  // First) that are no day of the weekend Mask and no holiday, negated.
  std::int64_t ClosureDays(std::uint8_t Mask, int Year, unsigned First, unsigned Length,
                           TYearSummary Summary) const;

  // The rules' values a count reads, kept here, one address away.
  const TEquinoxFormula Formula;
  const std::uint8_t WeekendMask;
  // Before SaturdaysFrom the weekend is EarlyMask; a year that reaches
  // SaturdaysFirst but starts before SaturdaysFrom goes by the days.
  const std::uint8_t EarlyMask;
  const TDayNumber SaturdaysFirst, SaturdaysFrom;
  const std::span<const TYearClosure> Closures;
  // Every closure applies to every year and its holiday is in the summary:
  // a year's count may take it from a table by the year's first weekday.
  const bool SummaryOnly;
  // By the weekend (0: EarlyMask, 1: WeekendMask), the first weekday and
  // the length (365, 366): the days outside the weekend in a year, and
  // (with SummaryOnly) the institution's days among them, negated, when
  // none is a holiday.
  using TYearTable = std::array<std::array<std::array<std::int32_t, 2>, 7>, 2>;
  TYearTable PlainYears{};
  TYearTable ClosureYears{};
};

}  // namespace calendar

#include "calendar/internal/YearCounts.h"

#include <algorithm>

namespace calendar {

TYearCounts::TYearCounts(const TDayRules& Rules)
    : Formula(Rules.Formula),
      WeekendMask(Rules.WeekendMask),
      EarlyMask(Rules.EarlyMask),
      SaturdaysFirst(Rules.SaturdaysFirst),
      SaturdaysFrom(Rules.SaturdaysFrom),
      Closures(Rules.Closures),
      SummaryOnly(std::all_of(Rules.Closures.begin(), Rules.Closures.end(), [](const TYearClosure& C) {
        return C.LastYear == 9999 && C.SummaryBit >= 0;
      })) {
  for (unsigned late = 0; late < 2; ++late) {
    const std::uint8_t mask = late ? WeekendMask : EarlyMask;
    for (unsigned first = 0; first < 7; ++first) {
      for (unsigned leap = 0; leap < 2; ++leap) {
        PlainYears[late][first][leap] = static_cast<std::int32_t>(PlainDays(mask, first, 365 + leap));
        if (SummaryOnly)
          ClosureYears[late][first][leap] =
              static_cast<std::int32_t>(ClosureDays(mask, kCodeFirstYear, first, 365 + leap, 0));
      }
    }
  }
}

std::int64_t TYearCounts::PlainDays(std::uint8_t Mask, unsigned First, std::int64_t Length) {
  std::int64_t total = Length / 7 * (7 - PopCount(Mask));
  for (std::int64_t i = 0; i < Length % 7; ++i) total += !(Mask >> ((First + i) % 7) & 1);
  return total;
}

std::int64_t TYearCounts::ClosureDays(std::uint8_t Mask, int Year, unsigned First, unsigned Length,
                                      TYearSummary Summary) const {
  std::int64_t total = 0;
  for (const TYearClosure& closure : Closures) {
    if (!closure.Applies(Year)) continue;
    const unsigned offset = closure.Offset >= 0 ? static_cast<unsigned>(closure.Offset)
                                                : Length - static_cast<unsigned>(-closure.Offset);
    bool holiday = false;
    if (closure.SummaryBit >= 0)
      holiday = (Summary >> (kBankShift + static_cast<unsigned>(closure.SummaryBit)) & 1) != 0;
    else if (closure.SummaryBit == TYearClosure::kNewYear)
      holiday = Year > kCodeFirstYear;
    if (!(Mask >> ((First + offset) % 7) & 1) && !holiday) --total;
  }
  return total;
}

std::int64_t TYearCounts::WholeYear(const TYearSpan& Y, TYearSummary Summary) const {
  const std::uint8_t mask = MaskOf(Y.First);
  const unsigned first = WeekdayOf(Y.First);
  const unsigned length = static_cast<unsigned>(Y.End - Y.First);
  std::int64_t total = PlainDays(mask, first, length);
  for (unsigned w = 0; w < 7; ++w) {
    if (!(mask >> w & 1)) total -= HolidaysOnWeekday(Summary, w);
  }
  if (!Closures.empty()) total += ClosureDays(mask, Y.Year, first, length, Summary);
  return total;
}

std::int64_t TYearCounts::CountWholeYears(TYearSpan& Y, TDayNumber& Day, TDayNumber To) const {
  // The years before the institution's Saturday history, then those after
  // it; a year that crosses it goes by the days, and stops the walk.
  if (Y.First < SaturdaysFrom) return CountYears<false>(Y, Day, std::min(To, SaturdaysFirst));
  return CountYears<true>(Y, Day, To);
}

template <bool Late>
std::int64_t TYearCounts::CountYears(TYearSpan& Y, TDayNumber& Day, TDayNumber To) const {
  // The walk in locals, written back at the end: stores through Y and Day
  // could otherwise alias the members the loop reads.
  TYearSpan y = Y;
  TDayNumber day = Day;
  std::int64_t total = 0;
  unsigned first = WeekdayOf(y.First);
  const unsigned weekendMask = Late ? WeekendMask : EarlyMask;
  const bool closures = !Closures.empty(), summaryOnly = SummaryOnly;
  while (day == y.First && y.End <= To) {
    const TYearSummary summary = Summary(y.Year);
    if ((summary & kYearFails) != 0) break;
    const unsigned length = static_cast<unsigned>(y.End - y.First);
    total += PlainYears[Late][first][length - 365];
    for (unsigned w = 0; w < 7; ++w) {
      total -= HolidaysOnWeekday(summary, w) & -static_cast<unsigned>(!(weekendMask >> w & 1));
    }
    if (closures) {
      total += summaryOnly && (summary >> kBankShift & 7) == 0
                   ? ClosureYears[Late][first][length - 365]
                   : ClosureDays(static_cast<std::uint8_t>(weekendMask), y.Year, first, length,
                                 summary);
    }
    first = (first + length) % 7;
    day = y.End;
    const int next = y.Year + 1;
    y = {next, y.End, y.End + (IsLeap(next) ? 366 : 365)};
  }
  Y = y;
  Day = day;
  return total;
}

std::int64_t TYearCounts::CountBeforeHolidays(TDayNumber From, TDayNumber To) const {
  const std::uint8_t mask = MaskOf(From);
  std::int64_t total = PlainDays(mask, WeekdayOf(From), To - From);
  if (!Closures.empty()) {
    const int last = static_cast<int>(CivilDay(To - 1).year());
    for (int y = static_cast<int>(CivilDay(From).year()); y <= last; ++y) {
      const TDayNumber first = FirstDayOfYear(y), next = FirstDayOfYear(y + 1);
      for (const TYearClosure& closure : Closures) {
        const TDayNumber day = closure.DayOf(first, next);
        total -= closure.Applies(y) && day >= From && day < To && !(mask >> WeekdayOf(day) & 1);
      }
    }
  }
  return total;
}

}  // namespace calendar

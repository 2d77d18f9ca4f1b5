#include "calendar/internal/YearCounts.h"

namespace calendar {

TYearCounts::TYearCounts(const TDayRules& Rules)
    : Formula(Rules.Formula), WeekendMask(Rules.WeekendMask), Bank(Rules.Bank) {
  for (unsigned first = 0; first < 7; ++first) {
    for (unsigned leap = 0; leap < 2; ++leap) {
      PlainYears[first][leap] = static_cast<std::int32_t>(PlainDays(first, 365 + leap));
      BankYears[first][leap] = static_cast<std::int32_t>(BankDays(first, 365 + leap, 0));
    }
  }
}

std::int64_t TYearCounts::PlainDays(unsigned First, std::int64_t Length) const {
  const std::uint8_t mask = WeekendMask;
  std::int64_t total = Length / 7 * (7 - PopCount(mask));
  for (std::int64_t i = 0; i < Length % 7; ++i) total += !(mask >> ((First + i) % 7) & 1);
  return total;
}

std::int64_t TYearCounts::BankDays(unsigned First, unsigned Length, TYearSummary Summary) const {
  const unsigned weekdays[] = {(First + 1) % 7, (First + 2) % 7, (First + Length - 1) % 7};
  std::int64_t total = 0;
  for (unsigned i = 0; i < 3; ++i) {
    const bool holiday = Summary >> (kBankShift + i) & 1;
    if (!(WeekendMask >> weekdays[i] & 1) && !holiday) --total;
  }
  return total;
}

std::int64_t TYearCounts::WholeYear(const TYearSpan& Y, TYearSummary Summary) const {
  const unsigned first = WeekdayOf(Y.First);
  const unsigned length = static_cast<unsigned>(Y.End - Y.First);
  std::int64_t total = PlainDays(first, length);
  for (unsigned w = 0; w < 7; ++w) {
    if (!(WeekendMask >> w & 1)) total -= HolidaysOnWeekday(Summary, w);
  }
  if (Bank) total += BankDays(first, length, Summary);
  return total;
}

std::int64_t TYearCounts::CountWholeYears(TYearSpan& Y, TDayNumber& Day, TDayNumber To) const {
  std::int64_t total = 0;
  unsigned first = WeekdayOf(Y.First);
  // In locals: the stores to Y and Day could otherwise alias the mask.
  const unsigned weekendMask = WeekendMask;
  const bool bank = Bank;
  while (Day == Y.First && Y.End <= To) {
    const TYearSummary summary = Summary(Y.Year);
    if ((summary & kYearFails) != 0) break;
    const unsigned length = static_cast<unsigned>(Y.End - Y.First);
    total += PlainYears[first][length - 365];
    for (unsigned w = 0; w < 7; ++w) {
      total -= HolidaysOnWeekday(summary, w) & -static_cast<unsigned>(!(weekendMask >> w & 1));
    }
    if (bank) {
      total += (summary >> kBankShift & 7) != 0 ? BankDays(first, length, summary)
                                                : BankYears[first][length - 365];
    }
    first = (first + length) % 7;
    Day = Y.End;
    const int next = Y.Year + 1;
    Y = {next, Y.End, Y.End + (IsLeap(next) ? 366 : 365)};
  }
  return total;
}

std::int64_t TYearCounts::CountBeforeHolidays(TDayNumber From, TDayNumber To) const {
  std::int64_t total = PlainDays(WeekdayOf(From), To - From);
  if (Bank) {
    const auto isOpen = [&](TDayNumber Day) {
      return Day >= From && Day < To && !(WeekendMask >> WeekdayOf(Day) & 1);
    };
    const int last = static_cast<int>(CivilDay(To - 1).year());
    for (int y = static_cast<int>(CivilDay(From).year()); y <= last; ++y) {
      const TDayNumber first = FirstDayOfYear(y), next = FirstDayOfYear(y + 1);
      total -= isOpen(first + 1) + isOpen(first + 2) + isOpen(next - 1);
    }
  }
  return total;
}

}  // namespace calendar

#include "calendar/BusinessCalendar.h"

#include <algorithm>
#include <string>

#include "calendar/HolidayCalendar.h"
#include "calendar/internal/Days.h"

namespace calendar {
namespace chr = std::chrono;

struct TBusinessDays {};

namespace {

std::string RangeText(chr::year_month_day First, chr::year_month_day Last) {
  return FormatIsoDate(First) + ".." + FormatIsoDate(Last);
}

}  // namespace

TBusinessCalendar::TBusinessCalendar(TEquinoxFormula Formula) : Formula(Formula) {}

void TBusinessCalendar::Rebuild() {}

TBusinessCalendar& TBusinessCalendar::SetWeekend(std::span<const chr::weekday> Days) {
  std::uint8_t mask = 0;
  for (const chr::weekday day : Days) {
    if (!day.ok()) throw std::invalid_argument("weekday " + std::to_string(day.c_encoding()) +
                                               " is not a day of the week");
    mask |= static_cast<std::uint8_t>(1u << day.c_encoding());
  }
  Weekend = mask;
  Rebuild();
  return *this;
}

TBusinessCalendar& TBusinessCalendar::SetBankHolidays(bool Closed) {
  BankHolidays = Closed;
  Rebuild();
  return *this;
}

TBusinessCalendar& TBusinessCalendar::AddClosed(chr::year_month_day Day) { return AddClosed(Day, Day); }

TBusinessCalendar& TBusinessCalendar::AddClosed(chr::year_month_day First, chr::year_month_day Last) {
  const TDayNumber first = CheckedDay(First), last = CheckedDay(Last);
  if (last < first) {
    throw std::invalid_argument("closed range " + RangeText(First, Last) + " ends before it begins");
  }
  Closed.push_back({first, last});
  Rebuild();
  return *this;
}

TBusinessCalendar& TBusinessCalendar::AddOpen(chr::year_month_day Day) { return AddOpen(Day, Day); }

TBusinessCalendar& TBusinessCalendar::AddOpen(chr::year_month_day First, chr::year_month_day Last) {
  const TDayNumber first = CheckedDay(First), last = CheckedDay(Last);
  if (last < first) {
    throw std::invalid_argument("open range " + RangeText(First, Last) + " ends before it begins");
  }
  Open.push_back({first, last});
  Rebuild();
  return *this;
}

namespace {

bool InAny(const auto& Ranges, TDayNumber Day) {
  return std::any_of(Ranges.begin(), Ranges.end(),
                     [Day](const auto& R) { return Day >= R.First && Day <= R.Last; });
}

}  // namespace

// Day by day; a day number outside 0001-01-01..9999-12-31 is never a business day.
static bool IsOpen(TEquinoxFormula Formula, std::uint8_t Weekend, bool Bank, const auto& Closed,
                   const auto& Open, TDayNumber Day) {
  if (Day < kFirstDay || Day > kLastDay) return false;
  if (InAny(Open, Day)) return true;
  if (Weekend >> chr::weekday{SysDay(Day)}.c_encoding() & 1) return false;
  const chr::year_month_day date = CivilDay(Day);
  if (Bank && ((date.month() == chr::December && date.day() == chr::day{31}) ||
               (date.month() == chr::January &&
                (date.day() == chr::day{2} || date.day() == chr::day{3})))) {
    return false;
  }
  if (InAny(Closed, Day)) return false;
  std::u16string name;
  return !IsHoliday(Formula, DateTimeOf(Day), name);
}

bool TBusinessCalendar::IsBusinessDay(chr::year_month_day Day) const {
  return IsOpen(Formula, Weekend, BankHolidays, Closed, Open, CheckedDay(Day));
}

namespace {
[[noreturn]] void ThrowLeaves(const char* What, chr::year_month_day Day) {
  throw EBusinessDayError(std::string(What) + " from " + FormatIsoDate(Day) +
                          " finds no business day within 0001-01-01..9999-12-31");
}
}  // namespace

chr::year_month_day TBusinessCalendar::Adjust(chr::year_month_day Day, TRoll Roll) const {
  const TDayNumber day = CheckedDay(Day);
  if (Weekend == 0x7F && Open.empty()) {
    throw EBusinessDayError("the calendar has no business days: every day of the week is closed");
  }
  const auto following = [&] {
    for (TDayNumber d = day; d <= kLastDay; ++d) {
      if (IsOpen(Formula, Weekend, BankHolidays, Closed, Open, d)) return d;
    }
    ThrowLeaves("rolling forward", Day);
  };
  const auto preceding = [&] {
    for (TDayNumber d = day; d >= kFirstDay; --d) {
      if (IsOpen(Formula, Weekend, BankHolidays, Closed, Open, d)) return d;
    }
    ThrowLeaves("rolling back", Day);
  };
  const auto sameMonth = [&](TDayNumber d) {
    const chr::year_month_day date = CivilDay(d);
    return date.year() == Day.year() && date.month() == Day.month();
  };
  TDayNumber result = day;
  switch (Roll) {
    case TRoll::Following: result = following(); break;
    case TRoll::Preceding: result = preceding(); break;
    case TRoll::ModifiedFollowing: {
      bool found = false;
      try {
        result = following();
        found = sameMonth(result);
      } catch (const EBusinessDayError&) {
      }
      if (!found) result = preceding();
      break;
    }
    case TRoll::ModifiedPreceding: {
      bool found = false;
      try {
        result = preceding();
        found = sameMonth(result);
      } catch (const EBusinessDayError&) {
      }
      if (!found) result = following();
      break;
    }
  }
  return CivilDay(result);
}

chr::year_month_day TBusinessCalendar::Advance(chr::year_month_day Day, std::int64_t Count,
                                                TRoll Roll) const {
  TDayNumber day = CheckedDay(Adjust(Day, Roll));
  if (Count > kLastDay - kFirstDay || Count < kFirstDay - kLastDay) {
    throw EBusinessDayError("advancing " + std::to_string(Count) + " business days from " +
                            FormatIsoDate(Day) + " leaves 0001-01-01..9999-12-31");
  }
  const int step = Count > 0 ? 1 : -1;
  for (std::int64_t left = Count > 0 ? Count : -Count; left > 0;) {
    day += step;
    if (day < kFirstDay || day > kLastDay) {
      throw EBusinessDayError("advancing " + std::to_string(Count) + " business days from " +
                              FormatIsoDate(Day) + " leaves 0001-01-01..9999-12-31");
    }
    if (IsOpen(Formula, Weekend, BankHolidays, Closed, Open, day)) --left;
  }
  return CivilDay(day);
}

std::int64_t TBusinessCalendar::BusinessDaysBetween(chr::year_month_day From,
                                                    chr::year_month_day To) const {
  const TDayNumber from = CheckedDay(From), to = CheckedDay(To);
  const TDayNumber first = std::min(from, to), end = std::max(from, to);
  std::int64_t count = 0;
  for (TDayNumber d = first; d < end; ++d) {
    count += IsOpen(Formula, Weekend, BankHolidays, Closed, Open, d);
  }
  return to < from ? -count : count;
}

}  // namespace calendar

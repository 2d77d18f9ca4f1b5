// What closes a day of a calendar, asked of one day or of 64 days at once:
// the weekend, the bank days, the closed and open ranges and the holidays.
// Internal to the library.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>

#include "calendar/Equinox.h"
#include "calendar/internal/BusinessBits.h"
#include "calendar/internal/DayTable.h"

namespace calendar {

// The days banks and the exchange close besides the holidays.
inline constexpr std::chrono::month_day kBankDays[] = {
    std::chrono::January / 2, std::chrono::January / 3, std::chrono::December / 31};

inline bool IsBankDay(std::chrono::year_month_day Date) {
  return std::ranges::find(kBankDays, std::chrono::month_day{Date.month(), Date.day()}) !=
         std::end(kBankDays);
}

struct TDayRules {
  TEquinoxFormula Formula;
  bool Bank;
  std::uint8_t WeekendMask;       // bit w closes weekday w (c_encoding)
  std::array<TWord, 7> Weekend;  // by the weekday of a word's first day
  TRangeList Closed, Open;
  bool OnlyOpen;  // every day of the week is closed: the open days are the business days

  // Bit i: day Start + i is a business day, Holidays giving the holidays
  // among them. Days outside 0001..9999 are not.
  TWord Compute(TDayNumber Start, TWord Holidays) const {
    TWord valid = kAll;
    if (Start < kFirstDay) valid &= Start + 64 <= kFirstDay ? 0 : kAll << (kFirstDay - Start);
    if (Start + 63 > kLastDay) valid &= Start > kLastDay ? 0 : kAll >> (Start + 63 - kLastDay);
    if (valid == 0) return 0;
    TWord closed = Weekend[WeekdayOf(Start)] | Closed.Bits(Start);
    if (Bank) {
      const int year = static_cast<int>(CivilDay(std::max(Start, kFirstDay)).year());
      for (const int y : {year, year + 1}) {
        for (const std::chrono::month_day bankDay : kBankDays) {
          const TDayNumber d = DayNumber(std::chrono::sys_days{std::chrono::year{y} / bankDay});
          if (d >= Start && d < Start + 64) closed |= TWord{1} << (d - Start);
        }
      }
    }
    const TWord open = Open.Bits(Start) & valid;
    return open | (valid & ~closed & ~open & ~Holidays);
  }

  // Up to 64 days from Start, all in one year that does not fail.
  TWord Chunk(TDayNumber Start, unsigned Count) const {
    TWord bits = Compute(Start, HolidayBits(Formula, Start, Count));
    return Count < 64 ? bits & ~(kAll << Count) : bits;
  }

  // Day (0001..9999) by the rules of precedence, its holiday asked last.
  bool IsBusinessByDay(TDayNumber Day) const {
    if (Open.Contains(Day)) return true;
    if (WeekendMask >> WeekdayOf(Day) & 1) return false;
    if (Bank && IsBankDay(CivilDay(Day))) return false;
    if (Closed.Contains(Day)) return false;
    return HolidayCode(Formula, Day) == 0;
  }

  // Whether some closed or open range has a day in [First, End).
  bool RangesTouch(TDayNumber First, TDayNumber End) const {
    return Closed.Touches(First, End) || Open.Touches(First, End);
  }
};

}  // namespace calendar

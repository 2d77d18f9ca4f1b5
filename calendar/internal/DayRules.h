// What closes a day of a calendar, asked of one day or of 64 days at once:
// the weekend (with the institution's Saturdays by date), the days its
// institution closes every year, the closed and open ranges (the
// institution's single closed days among the closed ones) and the holidays.
// Internal to the library.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <span>

#include "calendar/Equinox.h"
#include "calendar/internal/BusinessBits.h"
#include "calendar/internal/DayTable.h"
#include "calendar/internal/Institutions.h"

namespace calendar {

struct TDayRules {
  TEquinoxFormula Formula;
  std::span<const TYearClosure> Closures;  // the institution's days closed every year
  std::uint8_t WeekendMask;       // bit w closes weekday w (c_encoding)
  std::array<TWord, 7> Weekend;  // by the weekday of a word's first day
  // The institution's Saturdays by date (TSaturdayEra), where the weekend is
  // its own: before SaturdaysFrom (the last era's first day) the weekend is
  // EarlyMask (Sunday) and the days of Saturdays (the Saturdays closed from
  // SaturdaysFirst, the first era's first day, on); from SaturdaysFrom on it
  // is WeekendMask. Both are kNoHistory where WeekendMask holds for every
  // date.
  static constexpr TDayNumber kNoHistory = kFirstDay - 128;
  TDayNumber SaturdaysFirst = kNoHistory, SaturdaysFrom = kNoHistory;
  std::uint8_t EarlyMask = 0;
  std::array<TWord, 7> EarlyWeekend{};
  TRangeList Saturdays;
  TRangeList Closed, Open;
  TRangeList Added, Removed;  // an official list's changes to the holidays
  bool OnlyOpen;  // every day of the week is closed: the open days are the business days

  // Bit i: day Start + i is a business day, Holidays giving the holidays
  // among them. Days outside 0001..9999 are not.
  TWord Compute(TDayNumber Start, TWord Holidays) const {
    TWord valid = kAll;
    if (Start < kFirstDay) valid &= Start + 64 <= kFirstDay ? 0 : kAll << (kFirstDay - Start);
    if (Start + 63 > kLastDay) valid &= Start > kLastDay ? 0 : kAll >> (Start + 63 - kLastDay);
    if (valid == 0) return 0;
    Holidays = (Holidays & ~Removed.Bits(Start)) | Added.Bits(Start);
    TWord closed = WeekendBits(Start) | Closed.Bits(Start);
    if (!Closures.empty()) {
      const int year = static_cast<int>(CivilDay(std::max(Start, kFirstDay)).year());
      for (const int y : {year, year + 1}) {
        const TDayNumber first = FirstDayOfYear(y), next = FirstDayOfYear(y + 1);
        for (const TYearClosure& closure : Closures) {
          const TDayNumber d = closure.DayOf(first, next);
          if (closure.Applies(y) && d >= Start && d < Start + 64) closed |= TWord{1} << (d - Start);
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

  // Bit i: day Start + i is a day of the weekend on its date.
  TWord WeekendBits(TDayNumber Start) const {
    const unsigned first = WeekdayOf(Start);
    if (Start >= SaturdaysFrom) [[likely]] return Weekend[first];
    const TWord early = EarlyWeekend[first] | Saturdays.Bits(Start);
    if (Start + 64 <= SaturdaysFrom) return early;
    const TWord late = kAll << (SaturdaysFrom - Start);  // shift in [1, 63]
    return (early & ~late) | (Weekend[first] & late);
  }

  // Whether Day is a day of the weekend on its date.
  bool IsWeekendDay(TDayNumber Day) const {
    const unsigned weekday = WeekdayOf(Day);
    if (Day >= SaturdaysFrom) [[likely]] return WeekendMask >> weekday & 1;
    return (EarlyMask >> weekday & 1) || (Day >= SaturdaysFirst && Saturdays.Contains(Day));
  }

  // Day (0001..9999) by the rules of precedence, its holiday asked last.
  bool IsBusinessByDay(TDayNumber Day) const {
    if (Open.Contains(Day)) return true;
    if (IsWeekendDay(Day)) return false;
    if (!Closures.empty() && IsYearClosure(Day)) return false;
    if (Closed.Contains(Day)) return false;
    if (Added.Contains(Day)) return false;
    return Removed.Contains(Day) || HolidayCode(Formula, Day) == 0;
  }

  // Whether Day is one of the institution's days closed every year.
  bool IsYearClosure(TDayNumber Day) const {
    const int year = static_cast<int>(CivilDay(Day).year());
    const TDayNumber first = FirstDayOfYear(year), next = FirstDayOfYear(year + 1);
    for (const TYearClosure& closure : Closures) {
      if (closure.Applies(year) && closure.DayOf(first, next) == Day) return true;
    }
    return false;
  }

  // Whether some closed or open range, a day an official list adds or
  // takes away, or a day of the institution's Saturday history (whose
  // weekend the year counts do not know) is in [First, End).
  bool RangesTouch(TDayNumber First, TDayNumber End) const {
    return (First < SaturdaysFrom && End > SaturdaysFirst) || Closed.Touches(First, End) ||
           Open.Touches(First, End) || Added.Touches(First, End) || Removed.Touches(First, End);
  }
};

}  // namespace calendar

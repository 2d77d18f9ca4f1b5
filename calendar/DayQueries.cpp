// The holidays by day number, one day or a span of them (calendar/DayNumbers.h).
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>

#include "calendar/HolidayList.h"
#include "calendar/internal/DayQueries.h"
#include "calendar/internal/NameTable.h"

namespace calendar {
namespace chr = std::chrono;

static_assert(kLastHolidayCode == kNameCount, "a code for every name");

THolidayNames HolidayNamesOf(THolidayCode Code) noexcept {
  if (Code == kNoHoliday || Code > kLastHolidayCode) return {};
  return {kUtf8Names[Code - 1].View(), kNameMeanings[Code - 1].English};
}

void ThrowOutsideDays(std::int64_t Day) {
  // std::chrono's years reach +-32767; past them the day number names the day.
  constexpr std::int64_t kChronoDays = 11'000'000;  // about 30117 years
  if (Day > -kChronoDays && Day < kChronoDays) {
    const chr::year_month_day date{SysDay(static_cast<TDayNumber>(Day))};
    throw EConvertError("invalid date " + FormatIsoDate(date) + " (year outside 1..9999)");
  }
  throw EConvertError("invalid date: day " + std::to_string(Day) +
                      " after 1970-01-01 lies outside 0001-01-01..9999-12-31");
}

THolidayCode HolidayCodeBeyondBytes(TEquinoxFormula Formula, std::int64_t Day, bool NoDay) {
  if (NoDay) return kNoHoliday;
  return CodeOfDay(Formula, CheckedDayNumber(Day));
}


THolidayCode HolidayCodeOn(chr::sys_days Day, TEquinoxFormula Formula) {
  return HolidayCodeOfItem(Formula, std::int64_t{Day.time_since_epoch().count()}, TNoDay::Refused);
}

namespace {

// The codes of 1800..2300 (the dense days' years) under each formula set in one
// array of bytes, and whether each day is a holiday in an array of bool:
// one load a day, where the day table's bytes take their chunk's address
// first. Built from the years' lists on the first bulk query of the
// formula set that is worth it, or on the kAsksBeforeFlat-th one-day query
// of those years, and kept: 360 KB.
constexpr TDayNumber kFlatFirstDay = kDenseFirstDay;
constexpr std::size_t kFlatDays = static_cast<std::size_t>(kDenseEndDay - kFlatFirstDay);
constexpr std::size_t kWorthFlat = 256;  // items of a bulk query
constexpr unsigned kAsksBeforeFlat = 64;
std::atomic<const std::uint8_t*> gFlatCodes[kFormulaCount];
// By any value of a TEquinoxFormula, so that IsHoliday needs no test of it:
// the flags, and how many days they hold (0 before they are built, and for
// every value that names no formula set).
struct TFlatFlags {
  std::atomic<const bool*> Flags{nullptr};
  std::atomic<std::uint64_t> Days{0};
};
TFlatFlags gFlatFlags[256];
std::atomic<unsigned> gFlatAsks[kFormulaCount];
std::once_flag gFlatBuilt[kFormulaCount];

const std::uint8_t* FlatCodes(TEquinoxFormula Formula) {
  std::call_once(gFlatBuilt[Formula], [Formula] {
    auto codes = std::make_unique<std::uint8_t[]>(kFlatDays);
    auto flags = std::make_unique<bool[]>(kFlatDays);
    // No day before the law's year is a holiday.
    std::size_t i = static_cast<std::size_t>(FirstDayOfYear(kCodeFirstYear) - kFlatFirstDay);
    for (int year = kCodeFirstYear; year <= kDenseLastYear; ++year) {
      const unsigned length = IsLeap(year) ? 366 : 365;
      if ((YearDays(Formula, year) & kYearFails) != 0) {
        // None of the formula sets fails here; were one to, the rules answer.
        for (unsigned d = 0; d < length; ++d, ++i)
          codes[i] = CodeOfDay(Formula, kFlatFirstDay + static_cast<TDayNumber>(i));
        continue;
      }
      const TYearList& list = gDayCodes[Formula].Lists.Known(static_cast<std::size_t>(year - kCodeFirstYear));
      unsigned rank = 0;
      for (unsigned d = 0; d < length; ++d, ++i) {
        const bool holiday = list.Bits[d / 64].load(std::memory_order_relaxed) >> (d % 64) & 1;
        codes[i] = holiday ? ListCodeAt(list, rank++) : kNoHoliday;
      }
    }
    for (std::size_t k = 0; k < kFlatDays; ++k) flags[k] = codes[k] != kNoHoliday;
    gFlatFlags[Formula].Flags.store(flags.release(), std::memory_order_relaxed);
    gFlatFlags[Formula].Days.store(kFlatDays, std::memory_order_release);
    gFlatCodes[Formula].store(codes.release(), std::memory_order_release);
  });
  return gFlatCodes[Formula].load(std::memory_order_acquire);
}

// Day's index in the flat arrays; kFlatDays or more outside them.
template <typename TDay>
std::uint64_t FlatIndex(TDay Day) {
  return static_cast<std::uint64_t>(std::int64_t{Day}) -
         static_cast<std::uint64_t>(std::int64_t{kFlatFirstDay});
}

// IsHoliday where the flat arrays do not answer: counts the asks of their
// years, and builds them on the kAsksBeforeFlat-th.
[[gnu::noinline]] bool IsHolidayBeyondFlat(std::int64_t Day, TEquinoxFormula Formula) {
  if (FlatIndex(Day) < kFlatDays && InTable(Formula) &&
      gFlatAsks[Formula].fetch_add(1, std::memory_order_relaxed) + 1 >= kAsksBeforeFlat) {
    FlatCodes(Formula);
  }
  return HolidayCodeOfItem(Formula, Day, TNoDay::Refused) != kNoHoliday;
}

// Out[i] for each day: its code, or with Flags 1 for a holiday and 0 for none.
template <typename TDay>
void CodesOf(std::span<const TDay> Days, std::span<std::uint8_t> Out, TEquinoxFormula Formula,
             TNoDay NoDay, bool Flags) {
  RequireRoom(Days.size(), Out.size(), "out");
  const std::size_t size = Days.size();
  const TDay* days = Days.data();
  std::uint8_t* out = Out.data();
  if (size >= kWorthFlat && InTable(Formula)) {
    const std::uint8_t* const codes = FlatCodes(Formula);
    if (Flags) {
      const bool* const flags = gFlatFlags[Formula].Flags.load(std::memory_order_acquire);
      // The flat days up to the first other one in a tight loop, then day by day.
      std::size_t i = 0;
      for (; i < size; ++i) {
        const std::uint64_t at = FlatIndex(days[i]);
        if (at >= kFlatDays) [[unlikely]] break;
        out[i] = flags[at];
      }
      for (; i < size; ++i) {
        const std::uint64_t at = FlatIndex(days[i]);
        if (at < kFlatDays) [[likely]] {
          out[i] = flags[at];
        } else {
          out[i] = HolidayCodeOfItem(Formula, days[i], NoDay) != kNoHoliday;
        }
      }
    } else {
      for (std::size_t i = 0; i < size; ++i) {
        const std::uint64_t at = FlatIndex(days[i]);
        out[i] = at < kFlatDays ? codes[at] : HolidayCodeOfItem(Formula, days[i], NoDay);
      }
    }
  } else if (Flags) {
    for (std::size_t i = 0; i < size; ++i)
      out[i] = HolidayCodeOfItem(Formula, days[i], NoDay) != kNoHoliday;
  } else {
    for (std::size_t i = 0; i < size; ++i) out[i] = HolidayCodeOfItem(Formula, days[i], NoDay);
  }
}

}  // namespace

// Within 1800..2300, once the flat arrays are built: one bool, and no stack
// frame on the way.
bool IsHoliday(chr::sys_days Day, TEquinoxFormula Formula) {
  const std::int64_t day = Day.time_since_epoch().count();
  const TFlatFlags& flat = gFlatFlags[Formula];
  if (FlatIndex(day) < flat.Days.load(std::memory_order_acquire)) [[likely]]
    return flat.Flags.load(std::memory_order_relaxed)[FlatIndex(day)];
  return IsHolidayBeyondFlat(day, Formula);
}

void IsHoliday(std::span<const std::int64_t> Days, std::span<std::uint8_t> Out,
               TEquinoxFormula Formula, TNoDay NoDay) {
  CodesOf(Days, Out, Formula, NoDay, true);
}
void IsHoliday(std::span<const std::int32_t> Days, std::span<std::uint8_t> Out,
               TEquinoxFormula Formula, TNoDay NoDay) {
  CodesOf(Days, Out, Formula, NoDay, true);
}
void HolidayCodes(std::span<const std::int64_t> Days, std::span<THolidayCode> Out,
                  TEquinoxFormula Formula, TNoDay NoDay) {
  CodesOf(Days, Out, Formula, NoDay, false);
}
void HolidayCodes(std::span<const std::int32_t> Days, std::span<THolidayCode> Out,
                  TEquinoxFormula Formula, TNoDay NoDay) {
  CodesOf(Days, Out, Formula, NoDay, false);
}

}  // namespace calendar

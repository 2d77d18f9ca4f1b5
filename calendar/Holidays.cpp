// The TDateTime interface: IsHoliday and IsNationalHoliday, one lookup in
// the day table once the year is known, the rules where it fails.
#include "calendar/Holidays.h"

#include <cstdint>
#include <string>

#if defined(__x86_64__) || defined(_M_X64)
#include <emmintrin.h>
#endif

#include "calendar/internal/DayTable.h"
#include "calendar/internal/NameTable.h"
#include "calendar/internal/RuleWalk.h"

namespace calendar {
namespace {

// The slow paths, out of line, so that the table lookup needs no stack frame.
[[gnu::noinline]] bool SetName(std::u16string& Name, std::uint8_t Stored) {
  Name = kNameMeanings[Stored - 2].Name;
  return true;
}

[[gnu::noinline]] bool NationalByRules(TEquinoxFormula Formula, TDateTime Date,
                                       std::u16string& Name) {
  Name = NationalNameByRules(Formula, Date);
  return !Name.empty();
}

[[gnu::noinline]] bool HolidayByRules(TEquinoxFormula Formula, TDateTime Date,
                                      std::u16string& Name) {
  Name = HolidayNameByRules(Formula, Date);
  return !Name.empty();
}

constexpr int kCodeFirstWhole = static_cast<int>(kCodeFirstDateTime);

// The number of the day of Date in the bytes by day, kCodeDays or more for
// a date outside them and for NaN. One conversion where it truncates
// without fault for every double (x86-64: INT64_MIN for NaN and values out
// of range), so that one unsigned test covers both ends.
inline std::uint64_t TableDay(TDateTime Date) {
#if defined(__x86_64__) || defined(_M_X64)
  const std::int64_t whole = _mm_cvttsd_si64(_mm_set_sd(Date));
  return static_cast<std::uint64_t>(whole) - static_cast<std::uint64_t>(kCodeFirstWhole);
#else
  // Written as a range test that NaN fails.
  if (!(Date >= kCodeFirstDateTime && Date < kCodeEndDateTime)) return kCodeDays;
  return static_cast<std::uint64_t>(static_cast<int>(Date) - kCodeFirstWhole);
#endif
}

// A day not yet known: works out its year, then answers from the table,
// or by the rules when the year fails or the day is outside the table.
std::uint8_t StoredAfterBuilding(TEquinoxFormula Formula, TDateTime Date) {
  if (!InTable(Formula)) return kNotKnown;
  const std::uint64_t at = TableDay(Date);
  if (at >= kCodeDays) return kNotKnown;
  const TDayNumber day = static_cast<TDayNumber>(at) + kCodeFirstDay;
  if ((YearBytes(Formula, YearOf(day).Year) & kYearFails) != 0) return kNotKnown;
  return StoredByte(gDayCodes[Formula].ByDay, static_cast<std::size_t>(at));
}

// The slow paths, after Name is cleared: a day not yet known or outside the
// table.
[[gnu::noinline]] bool NationalSlowly(TEquinoxFormula Formula, TDateTime Date,
                                      std::u16string& Name) {
  const std::uint8_t stored = StoredAfterBuilding(Formula, Date);
  if (stored == kNotKnown) return NationalByRules(Formula, Date, Name);
  if (stored == kStoredNone) return false;
  if (stored - 2 == kSubstituteNumber || stored - 2 == kCitizensNumber) return false;
  return SetName(Name, stored);
}

[[gnu::noinline]] bool HolidaySlowly(TEquinoxFormula Formula, TDateTime Date,
                                     std::u16string& Name) {
  const std::uint8_t stored = StoredAfterBuilding(Formula, Date);
  if (stored == kNotKnown) return HolidayByRules(Formula, Date, Name);
  if (stored == kStoredNone) return false;
  return SetName(Name, stored);
}

}  // namespace

// The fast paths: one byte of the table once the day's year is known, and
// every other case a tail call, so that they need no stack frame.
bool IsNationalHoliday(TEquinoxFormula Formula, TDateTime Date, std::u16string& Name) {
  Name.clear();
  const std::uint64_t at = TableDay(Date);
  if (InTable(Formula) && at < kCodeDays) [[likely]] {
    const std::uint8_t stored = StoredByte(gDayCodes[Formula].ByDay, static_cast<std::size_t>(at));
    if (stored == kStoredNone) [[likely]] return false;
    if (stored != kNotKnown) {
      if (stored - 2 == kSubstituteNumber || stored - 2 == kCitizensNumber) return false;
      return SetName(Name, stored);
    }
  }
  return NationalSlowly(Formula, Date, Name);
}

bool IsHoliday(TEquinoxFormula Formula, TDateTime Date, std::u16string& Name) {
  Name.clear();
  const std::uint64_t at = TableDay(Date);
  if (InTable(Formula) && at < kCodeDays) [[likely]] {
    const std::uint8_t stored = StoredByte(gDayCodes[Formula].ByDay, static_cast<std::size_t>(at));
    if (stored == kStoredNone) [[likely]] return false;
    if (stored != kNotKnown) return SetName(Name, stored);
  }
  return HolidaySlowly(Formula, Date, Name);
}

}  // namespace calendar

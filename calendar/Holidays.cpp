// The TDateTime interface: IsHoliday and IsNationalHoliday, one lookup in
// the day table once the year is known, the rules where it fails.
#include "calendar/Holidays.h"

#include <string>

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

std::uint8_t StoredOf(TEquinoxFormula Formula, TDateTime Date) {
  return StoredByte(gDayCodes[Formula].ByDay,
                    static_cast<std::size_t>(static_cast<int>(Date) - kCodeFirstWhole));
}

// A day not yet known: works out its year, then answers from the table, or
// by the rules when the year fails.
[[gnu::noinline]] std::uint8_t StoredAfterBuilding(TEquinoxFormula Formula, TDateTime Date) {
  const TDayNumber day = static_cast<TDayNumber>(static_cast<int>(Date) - kCodeFirstWhole) +
                         kCodeFirstDay;
  if ((YearBytes(Formula, YearOf(day).Year) & kYearFails) != 0) return kNotKnown;
  return StoredOf(Formula, Date);
}

bool InCodes(TEquinoxFormula Formula, TDateTime Date) {
  // Written as a range test that NaN fails.
  return InTable(Formula) && Date >= kCodeFirstDateTime && Date < kCodeEndDateTime;
}

}  // namespace

bool IsNationalHoliday(TEquinoxFormula Formula, TDateTime Date, std::u16string& Name) {
  Name.clear();
  if (!InCodes(Formula, Date)) return NationalByRules(Formula, Date, Name);
  std::uint8_t stored = StoredOf(Formula, Date);
  if (stored == kStoredNone) return false;
  if (stored == kNotKnown) [[unlikely]] {
    stored = StoredAfterBuilding(Formula, Date);
    if (stored == kNotKnown) return NationalByRules(Formula, Date, Name);
    if (stored == kStoredNone) return false;
  }
  if (stored - 2 == kSubstituteNumber || stored - 2 == kCitizensNumber) return false;
  return SetName(Name, stored);
}

bool IsHoliday(TEquinoxFormula Formula, TDateTime Date, std::u16string& Name) {
  Name.clear();
  if (!InCodes(Formula, Date)) return HolidayByRules(Formula, Date, Name);
  std::uint8_t stored = StoredOf(Formula, Date);
  if (stored == kStoredNone) return false;
  if (stored == kNotKnown) [[unlikely]] {
    stored = StoredAfterBuilding(Formula, Date);
    if (stored == kNotKnown) return HolidayByRules(Formula, Date, Name);
    if (stored == kStoredNone) return false;
  }
  return SetName(Name, stored);
}

}  // namespace calendar

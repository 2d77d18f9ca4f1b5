// The TDateTime interface: IsHoliday and IsNationalHoliday, one lookup in
// the day table within its years and the rules outside them.
#include "calendar/Holidays.h"

#include <string>

#include "calendar/internal/DayTable.h"
#include "calendar/internal/NameTable.h"
#include "calendar/internal/RuleWalk.h"

namespace calendar {
namespace {

// The slow paths, out of line, so that the table lookup needs no stack frame.
[[gnu::noinline]] bool SetName(std::u16string& Name, THolidayCode Code) {
  Name = kNameMeanings[Code - 1].Name;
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

// The table's code for Date, which lies in it.
THolidayCode TableCode(const THolidayTable& Table, TDateTime Date) {
  const int day = static_cast<int>(Date) - static_cast<int>(kTableFirstDateTime);
  return Table.ByDay[static_cast<std::size_t>(day)];
}

}  // namespace

// The first query builds the table, then asks again.
[[gnu::noinline]] static bool FirstNational(TEquinoxFormula Formula, TDateTime Date,
                                            std::u16string& Name) {
  BuildHolidayTable(Formula);
  return IsNationalHoliday(Formula, Date, Name);
}

[[gnu::noinline]] static bool FirstHoliday(TEquinoxFormula Formula, TDateTime Date,
                                           std::u16string& Name) {
  BuildHolidayTable(Formula);
  return IsHoliday(Formula, Date, Name);
}

bool IsNationalHoliday(TEquinoxFormula Formula, TDateTime Date, std::u16string& Name) {
  Name.clear();
  // Written as a range test that NaN fails.
  if (!(InTable(Formula) && Date >= kTableFirstDateTime && Date < kTableEndDateTime)) {
    return NationalByRules(Formula, Date, Name);
  }
  const THolidayTable* table = gHolidayTables[Formula].load(std::memory_order_acquire);
  if (table == nullptr) [[unlikely]] return FirstNational(Formula, Date, Name);
  const THolidayCode code = TableCode(*table, Date);
  if (code == 0 || code - 1 == kSubstituteNumber || code - 1 == kCitizensNumber) return false;
  return SetName(Name, code);
}

bool IsHoliday(TEquinoxFormula Formula, TDateTime Date, std::u16string& Name) {
  Name.clear();
  if (!(InTable(Formula) && Date >= kTableFirstDateTime && Date < kTableEndDateTime)) {
    return HolidayByRules(Formula, Date, Name);
  }
  const THolidayTable* table = gHolidayTables[Formula].load(std::memory_order_acquire);
  if (table == nullptr) [[unlikely]] return FirstHoliday(Formula, Date, Name);
  const THolidayCode code = TableCode(*table, Date);
  if (code == 0) return false;
  return SetName(Name, code);
}

}  // namespace calendar

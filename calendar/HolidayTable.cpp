#include "calendar/internal/HolidayTable.h"

#include <memory>
#include <string>

#include "calendar/HolidayCalendar.h"
#include "calendar/internal/NameTable.h"
#include "calendar/internal/NationalRules.h"

namespace calendar {
namespace {

namespace chr = std::chrono;

THolidayCode CodeOf(std::u16string_view Name) {
  return Name.empty() ? 0 : static_cast<THolidayCode>(NameNumber(Name) + 1);
}

const THolidayTable* BuildTable(TEquinoxFormula Formula) {
  auto table = std::make_unique<THolidayTable>();
  table->ByDate.fill(kNoSuchDate);
  table->HolidayBits.fill(0);
  for (TDayNumber day = kTableFirstDay; day < kTableWordsEndDay; ++day) {
    const THolidayCode code = HolidayCodeByRules(Formula, day);
    const std::size_t i = static_cast<std::size_t>(day - kTableFirstDay);
    if (code != 0) table->HolidayBits[i / 64] |= std::uint64_t{1} << (i % 64);
    if (day >= kTableEndDay) continue;  // the bits' last word runs into 2151
    table->ByDay[i] = code;
    const chr::year_month_day date = CivilDay(day);
    const std::size_t at =
        ((static_cast<std::size_t>(static_cast<int>(date.year()) - kTableFirstYear) * 12 +
          static_cast<unsigned>(date.month()) - 1) *
             32 +
         static_cast<unsigned>(date.day()) - 1);
    table->ByDate[at] = code;
  }
  return table.release();
}

}  // namespace

THolidayCode HolidayCodeByRules(TEquinoxFormula Formula, TDayNumber Day) {
  return CodeOf(HolidayNameByRules(Formula, DateTimeOf(Day)));
}

const THolidayTable* BuildHolidayTable(TEquinoxFormula Formula) {
  // One static per set: each is built once, on its first use, and never freed.
  const THolidayTable* table = nullptr;
  switch (Formula) {
    case efPrevious: {
      static const THolidayTable* const kPrevious = BuildTable(efPrevious);
      table = kPrevious;
      break;
    }
    case efNew: {
      static const THolidayTable* const kNew = BuildTable(efNew);
      table = kNew;
      break;
    }
    case efEphemeris: {
      static const THolidayTable* const kEphemeris = BuildTable(efEphemeris);
      table = kEphemeris;
      break;
    }
  }
  gHolidayTables[Formula].store(table, std::memory_order_release);
  return table;
}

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

#include "calendar/internal/DayTable.h"

#include <memory>
#include <string>

#include "calendar/internal/NameTable.h"
#include "calendar/internal/RuleWalk.h"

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

}  // namespace calendar

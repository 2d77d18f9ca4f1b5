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

const THolidayTable* BuildTable() {
  auto table = std::make_unique<THolidayTable>();
  for (std::size_t f = 0; f < kFormulaCount; ++f) {
    const auto formula = static_cast<TEquinoxFormula>(f);
    auto& byDay = table->ByDay[f];
    auto& byDate = table->ByDate[f];
    auto& bits = table->HolidayBits[f];
    byDate.fill(kNoSuchDate);
    bits.fill(0);
    for (TDayNumber day = kTableFirstDay; day < kTableWordsEndDay; ++day) {
      const THolidayCode code = HolidayCodeByRules(formula, day);
      const std::size_t i = static_cast<std::size_t>(day - kTableFirstDay);
      if (code != 0) bits[i / 64] |= std::uint64_t{1} << (i % 64);
      if (day >= kTableEndDay) continue;  // the bits' last word runs into 2151
      byDay[i] = code;
      const chr::year_month_day date = CivilDay(day);
      const std::size_t at =
          ((static_cast<std::size_t>(static_cast<int>(date.year()) - kTableFirstYear) * 12 +
            static_cast<unsigned>(date.month()) - 1) *
               32 +
           static_cast<unsigned>(date.day()) - 1);
      byDate[at] = code;
    }
  }
  return table.release();
}

}  // namespace

THolidayCode HolidayCodeByRules(TEquinoxFormula Formula, TDayNumber Day) {
  return CodeOf(HolidayNameByRules(Formula, DateTimeOf(Day)));
}

const THolidayTable* BuildHolidayTable() { return BuildTable(); }

bool IsNationalHoliday(TEquinoxFormula Formula, TDateTime Date, std::u16string& Name) {
  Name.clear();
  // Written as a range test that NaN fails.
  if (InTable(Formula) && Date >= kTableFirstDateTime && Date < kTableEndDateTime) {
    const THolidayCode code = HolidayTable().ByDay[Formula][static_cast<std::size_t>(
        static_cast<int>(Date) - static_cast<int>(kTableFirstDateTime))];
    if (code == 0 || code - 1 == kSubstituteNumber || code - 1 == kCitizensNumber) return false;
    Name = kNameMeanings[code - 1].Name;
    return true;
  }
  Name = NationalNameByRules(Formula, Date);
  return !Name.empty();
}

bool IsHoliday(TEquinoxFormula Formula, TDateTime Date, std::u16string& Name) {
  Name.clear();
  if (InTable(Formula) && Date >= kTableFirstDateTime && Date < kTableEndDateTime) {
    const THolidayCode code = HolidayTable().ByDay[Formula][static_cast<std::size_t>(
        static_cast<int>(Date) - static_cast<int>(kTableFirstDateTime))];
    if (code == 0) return false;
    Name = kNameMeanings[code - 1].Name;
    return true;
  }
  Name = HolidayNameByRules(Formula, Date);
  return !Name.empty();
}

}  // namespace calendar

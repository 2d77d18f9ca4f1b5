// The holidays by day number, one day or a span of them (calendar/DayNumbers.h).
#include <chrono>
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

bool IsHoliday(chr::sys_days Day, TEquinoxFormula Formula) {
  return HolidayCodeOfItem(Formula, std::int64_t{Day.time_since_epoch().count()}, TNoDay::Refused) !=
         kNoHoliday;
}

THolidayCode HolidayCodeOn(chr::sys_days Day, TEquinoxFormula Formula) {
  return HolidayCodeOfItem(Formula, std::int64_t{Day.time_since_epoch().count()}, TNoDay::Refused);
}

namespace {

// Out[i] for each day: its code, or with Flags 1 for a holiday and 0 for none.
template <typename TDay>
void CodesOf(std::span<const TDay> Days, std::span<std::uint8_t> Out, TEquinoxFormula Formula,
             TNoDay NoDay, bool Flags) {
  RequireRoom(Days.size(), Out.size(), "out");
  const std::size_t size = Days.size();
  const TDay* days = Days.data();
  std::uint8_t* out = Out.data();
  if (Flags) {
    for (std::size_t i = 0; i < size; ++i)
      out[i] = HolidayCodeOfItem(Formula, days[i], NoDay) != kNoHoliday;
  } else {
    for (std::size_t i = 0; i < size; ++i) out[i] = HolidayCodeOfItem(Formula, days[i], NoDay);
  }
}

}  // namespace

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

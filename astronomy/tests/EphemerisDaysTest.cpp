// The calendar's efEphemeris days against the reference they come from,
// through the calendar's own queries.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "astronomy/EquinoxReference.h"
#include "calendar/HolidayCalendar.h"

namespace {

using calendar::efEphemeris;

constexpr std::uint16_t kMonths[] = {3, 9};

// The day of the month of a calendar value.
std::uint16_t DayOfMonth(calendar::TDateTime Value, std::uint16_t Year, std::uint16_t Month) {
  std::uint16_t y = 0, m = 0, d = 0;
  calendar::DecodeDate(Value, y, m, d);
  EXPECT_EQ(y, Year);
  EXPECT_EQ(m, Month);
  return d;
}

TEST(EphemerisDays, EqualTheReferenceDayInEveryYearOfTheTable) {
  for (std::uint16_t year = calendar::kFirstEphemerisYear; year <= calendar::kLastEphemerisYear;
       ++year) {
    const std::uint16_t march = astronomy::FindEquinox(year, 3).Day;
    const std::uint16_t september = astronomy::FindEquinox(year, 9).Day;
    EXPECT_EQ(DayOfMonth(calendar::VernalEquinoxDay(efEphemeris, year), year, 3), march) << year;
    EXPECT_EQ(DayOfMonth(calendar::AutumnalEquinoxDay(efEphemeris, year), year, 9), september)
        << year;
  }
}

// Every year of the listing: the holiday falls on the reference's day, and
// neither neighbour is that holiday.
TEST(EphemerisDays, HolidayFallsOnTheReferenceDayEveryYearOfTheListing) {
  std::u16string name;
  for (std::uint16_t year = 1949; year <= 2150; ++year) {
    for (const std::uint16_t month : kMonths) {
      const std::u16string_view expected =
          month == 3 ? calendar::names::VernalEquinoxDay : calendar::names::AutumnalEquinoxDay;
      const calendar::TDateTime day =
          calendar::EncodeDate(year, month, astronomy::FindEquinox(year, month).Day);
      EXPECT_TRUE(calendar::IsNationalHoliday(efEphemeris, day, name)) << year << "-" << month;
      EXPECT_EQ(name, expected) << year << "-" << month;
      for (const double neighbour : {day - 1, day + 1}) {
        calendar::IsNationalHoliday(efEphemeris, neighbour, name);
        EXPECT_NE(name, expected) << year << "-" << month;
      }
    }
  }
}

}  // namespace

// Prints the holiday of 2020-07-24, the day Sports Day moved to that year,
// through both interfaces and the business days; the library's exception
// reaches the program as its own type.
#include <chrono>
#include <iostream>
#include <string>

#include "calendar/HolidayCalendar.h"
#include "calendar/Text.h"

int main() {
  using namespace std::chrono;
  const auto holiday = calendar::HolidayOn(2020y / July / 24);
  std::u16string name;
  if (!holiday ||
      !calendar::IsHoliday(calendar::efNew, calendar::EncodeDate(2020, 7, 24), name) ||
      calendar::ToUtf8(name) != holiday->Name) {
    std::cerr << "consumer: 2020-07-24 is no holiday\n";
    return 1;
  }
  if (calendar::TBusinessCalendar().IsBusinessDay(2020y / July / 24)) {
    std::cerr << "consumer: 2020-07-24 is a business day\n";
    return 1;
  }
  try {
    calendar::HolidayOn(2026y / February / 30);
    std::cerr << "consumer: 2026-02-30 throws nothing\n";
    return 1;
  } catch (const calendar::EConvertError&) {
  }
  std::cout << calendar::FormatIsoDate(holiday->Date) << ' ' << holiday->Name << '\n';
  return 0;
}

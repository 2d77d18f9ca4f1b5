// Prints the holiday of 2020-07-24, the day Sports Day moved to that year,
// through both interfaces and the business days; the library's exceptions
// reach the program as their own types, and it reads an official list.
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
  // The Cabinet Office's list in Shift_JIS, as published: 2027/1/1,元日.
  const calendar::THolidayCalendar listed(
      calendar::efEphemeris, calendar::ReadOfficialList("2027/1/1,\x8c\xb3\x93\xfa\r\n"));
  if (!listed.IsHoliday(2027y / January / 1) || listed.IsHoliday(2027y / January / 11)) {
    std::cerr << "consumer: the official list does not decide 2027\n";
    return 1;
  }
  try {
    calendar::ReadOfficialList("2027/1/1,a\n1948/7/19,b\n");
    std::cerr << "consumer: a day before the law reads\n";
    return 1;
  } catch (const calendar::EOfficialListError& e) {
    if (e.Line != 2) {
      std::cerr << "consumer: the official list's error names line " << e.Line << '\n';
      return 1;
    }
  }
  std::cout << calendar::FormatIsoDate(holiday->Date) << ' ' << holiday->Name << '\n';
  return 0;
}

#include "calendar/DateUtils.h"

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

#include "calendar/internal/Digits.h"

namespace calendar {
namespace {

namespace chr = std::chrono;

// Day 0 of TDateTime, 1899-12-30, counted from the Unix epoch of sys_days.
constexpr int kEpochOffset = kDateTimeEpoch.time_since_epoch().count();  // -25569

// The whole day Value falls in, when it lies in 0001-01-01..9999-12-31.
bool WholeDay(TDateTime Value, int& Day) noexcept {
  // Written as a negated range test so that NaN fails it.
  if (!(Value > kMinDateTime - 1.0 && Value < kMaxDateTime + 1.0)) return false;
  Day = static_cast<int>(Value);  // truncation toward zero; in [-693593, 2958465]
  return true;
}

}  // namespace

TDateTime EncodeDate(std::uint16_t Year, std::uint16_t Month, std::uint16_t Day) {
  // Each field is range-checked before it reaches <chrono>, whose year, month
  // and day hold narrower values than the 16-bit arguments.
  const char* problem = nullptr;
  if (Year < 1 || Year > 9999) {
    problem = "year outside 1..9999";
  } else if (Month < 1 || Month > 12) {
    problem = "month outside 1..12";
  } else if (Day == 0) {
    problem = "day 0";
  } else if (Day > 31 ||
             !chr::year_month_day{chr::year{Year}, chr::month{Month}, chr::day{Day}}.ok()) {
    problem = "day past the end of the month";
  }
  if (problem != nullptr) {
    throw EConvertError("invalid date " + FormatIsoDate(Year, Month, Day) + " (" + problem + ")");
  }
  const chr::sys_days date{chr::year{Year} / chr::month{Month} / chr::day{Day}};
  return static_cast<TDateTime>(date.time_since_epoch().count() - kEpochOffset);
}

void DecodeDate(TDateTime Value, std::uint16_t& Year, std::uint16_t& Month,
                std::uint16_t& Day) noexcept {
  int whole = 0;
  if (!WholeDay(Value, whole)) {
    Year = Month = Day = 0;
    return;
  }
  const chr::year_month_day ymd{chr::sys_days{chr::days{whole + kEpochOffset}}};
  Year = static_cast<std::uint16_t>(static_cast<int>(ymd.year()));  // [1, 9999]
  Month = static_cast<std::uint16_t>(static_cast<unsigned>(ymd.month()));
  Day = static_cast<std::uint16_t>(static_cast<unsigned>(ymd.day()));
}

int DayOfWeek(TDateTime Value) noexcept {
  std::int64_t whole = 0;
  if (Value > -9e15 && Value < 9e15) {
    whole = static_cast<std::int64_t>(Value);  // truncation toward zero
  } else if (std::isfinite(Value)) {
    // Beyond 2^53 every double is a whole number, and fmod reduces it exactly.
    whole = static_cast<std::int64_t>(std::fmod(Value, 7.0));
  }  // NaN and infinities count as day 0
  const int inWeek = static_cast<int>(whole % 7);  // [-6, 6]
  const chr::weekday wd{chr::sys_days{chr::days{inWeek + kEpochOffset}}};
  return static_cast<int>(wd.c_encoding()) + 1;  // c_encoding: 0 = Sunday
}

bool IsLeapYear(std::uint16_t Year) noexcept {
  // Not std::chrono::year::is_leap: chrono's year stops at 32767.
  return Year % 4 == 0 && (Year % 100 != 0 || Year % 400 == 0);
}

void detail::ThrowDoesNotFit(const char* Routine, double X, int Bits) {
  throw EConvertError(std::string(Routine) + ": " + std::to_string(X) + " does not fit a " +
                      std::to_string(Bits) + "-bit integer");
}

std::string FormatIsoDate(int Year, unsigned Month, unsigned Day) {
  char buf[48];  // "-2147483648-4294967295-4294967295" fits
  std::snprintf(buf, sizeof buf, "%s%04u-%02u-%02u", Year < 0 ? "-" : "",
                Year < 0 ? 0u - static_cast<unsigned>(Year) : static_cast<unsigned>(Year), Month,
                Day);
  return buf;
}

std::string FormatIsoDate(chr::year_month_day Date) {
  return FormatIsoDate(static_cast<int>(Date.year()), static_cast<unsigned>(Date.month()),
                       static_cast<unsigned>(Date.day()));
}

namespace {

// Whether Field is the month or day of a date written with Separator: two
// digits after "-", one or two after "/".
bool MonthOrDayField(std::string_view Field, char Separator) {
  return AllDigits(Field) && Field.size() <= 2 && (Separator == '/' || Field.size() == 2);
}

std::string PlainQuote(std::string_view Text) {
  std::string quoted;
  quoted.reserve(Text.size() + 2);
  quoted += '\'';
  quoted += Text;
  quoted += '\'';
  return quoted;
}

// The forms ParseDate reads, for its messages.
constexpr const char* kDateForms = "YYYY-MM-DD, YYYY/MM/DD or YYYY/M/D";

constexpr std::array<std::string_view, 12> kMonthNames{
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

}  // namespace

std::optional<chr::year_month_day> ParseDate(std::string_view Text, std::string& Error,
                                             TQuoteText Quote) {
  if (Text.empty()) {
    Error = std::string("empty date: expected ") + kDateForms;
    return std::nullopt;
  }
  const char separator = Text.find('/') == std::string_view::npos ? '-' : '/';
  std::array<std::string_view, 3> fields;
  std::string_view rest = Text;
  bool threeFields = true;
  for (std::size_t i = 0; i < 2 && threeFields; ++i) {
    const std::size_t at = rest.find(separator);
    threeFields = at != std::string_view::npos;
    if (threeFields) {
      fields[i] = rest.substr(0, at);
      rest.remove_prefix(at + 1);
    }
  }
  fields[2] = rest;
  const auto fail = [&](std::string_view Adjective, std::string_view Problem) {
    Error = std::string(Adjective) + " date " + (Quote != nullptr ? Quote : PlainQuote)(Text) +
            ": " + std::string(Problem);
    return std::nullopt;
  };
  if (!threeFields || rest.find(separator) != std::string_view::npos || !AllDigits(fields[0]) ||
      fields[0].size() < 4 || !MonthOrDayField(fields[1], separator) ||
      !MonthOrDayField(fields[2], separator))
    return fail("malformed", std::string("expected ") + kDateForms);
  const unsigned yearValue = DigitsValue(fields[0], 9999);
  if (fields[0].size() > 4 && yearValue <= 9999)  // leading zeros past four digits
    return fail("malformed", std::string("expected ") + kDateForms);
  if (yearValue < 1 || yearValue > 9999) return fail("invalid", "the year is outside 1..9999");
  const unsigned monthValue = DigitsValue(fields[1], 99);
  const unsigned dayValue = DigitsValue(fields[2], 99);
  if (monthValue < 1 || monthValue > 12)
    return fail("invalid", "there is no month " + std::to_string(monthValue));
  if (dayValue < 1) return fail("invalid", "there is no day 0");
  const chr::year_month_day date{chr::year{static_cast<int>(yearValue)}, chr::month{monthValue},
                                 chr::day{dayValue}};
  if (!date.ok()) {
    const unsigned length = static_cast<unsigned>(
        chr::year_month_day_last{date.year(), chr::month_day_last{date.month()}}.day());
    return fail("invalid", std::string(kMonthNames[monthValue - 1]) + " " +
                               std::to_string(yearValue) + " has " + std::to_string(length) +
                               " days");
  }
  return date;
}

std::u16string IntToStr(std::int64_t Value) {
  const std::string digits = std::to_string(Value);
  return {digits.begin(), digits.end()};
}

TDateTime NthWeekdayOfMonth(std::uint16_t Year, std::uint16_t Month, std::uint8_t N,
                            std::uint8_t Weekday) {
  if (Weekday < 1 || Weekday > 7) {
    throw EConvertError("NthWeekdayOfMonth: weekday " + std::to_string(Weekday) +
                        " is outside 1..7");
  }
  EncodeDate(Year, Month, 1);  // throws for a month that does not exist
  // weekday_indexed holds an index of 1..5 only; no month has a 6th weekday.
  const chr::year_month_weekday date{
      chr::year{Year}, chr::month{Month},
      chr::weekday_indexed{chr::weekday{Weekday - 1u}, N <= 5 ? N : 0u}};
  if (!date.ok()) {
    throw EConvertError("NthWeekdayOfMonth: there is no weekday number " + std::to_string(N) +
                        " in " + FormatIsoDate(Year, Month, 1).substr(0, 7));
  }
  return ToDateTime(chr::sys_days{date});
}

chr::year_month_day JapanDate(chr::system_clock::time_point Now) noexcept {
  // In whole seconds first: nine hours more fit a count of seconds at any
  // instant, where they would overflow the clock's count of nanoseconds.
  return chr::year_month_day{chr::floor<chr::days>(chr::floor<chr::seconds>(Now) + chr::hours{9})};
}

chr::year_month_day TodayInJapan() { return JapanDate(chr::system_clock::now()); }

int CountLeapYears(std::uint16_t FirstYear, std::uint16_t LastYear) noexcept {
  if (LastYear < FirstYear) return 0;
  // Leap years among 1..y; year 0 is a leap year too (divisible by 400).
  const auto upTo = [](int y) { return y / 4 - y / 100 + y / 400; };  // [0, 15891]
  const int before = FirstYear == 0 ? -1 : upTo(FirstYear - 1);
  return upTo(LastYear) - before;
}

}  // namespace calendar

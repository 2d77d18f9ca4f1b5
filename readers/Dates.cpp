// The dates of the files, and text quoted for their messages.
#include <array>
#include <optional>
#include <string>

#include "messages/Escape.h"
#include "readers/Readers.h"

namespace readers {

using namespace std::chrono;

std::string EscapeForMessage(std::string_view Text) {
  constexpr std::size_t kMessageChars = 64;  // the most characters of a quoted text
  return messages::EscapeForMessage(Text, kMessageChars);
}

std::string Quote(std::string_view Text) {
  // Appended piece by piece: GCC 12 warns (-Wrestrict) about "'" + std::string at -O2 and up.
  const std::string escaped = EscapeForMessage(Text);
  std::string quoted;
  quoted.reserve(escaped.size() + 2);
  quoted += '\'';
  quoted += escaped;
  quoted += '\'';
  return quoted;
}

namespace {

bool AllDigits(std::string_view Text) {
  if (Text.empty()) return false;
  for (const char c : Text)
    if (c < '0' || c > '9') return false;
  return true;
}

// The value of a run of decimal digits, capped at Cap + 1 so it cannot overflow.
unsigned DigitsValue(std::string_view Digits, unsigned Cap) {
  unsigned value = 0;
  for (const char c : Digits) {
    value = value * 10 + static_cast<unsigned>(c - '0');  // [0, 10 * Cap + 19]
    if (value > Cap) return Cap + 1;
  }
  return value;
}

constexpr std::array<std::string_view, 12> kMonthNames{
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

// The Count fields of Text between the Separators; none when there are more or fewer.
template <std::size_t Count>
std::optional<std::array<std::string_view, Count>> Fields(std::string_view Text, char Separator) {
  std::array<std::string_view, Count> fields;
  for (std::size_t i = 0; i + 1 < Count; ++i) {
    const std::size_t at = Text.find(Separator);
    if (at == std::string_view::npos) return std::nullopt;
    fields[i] = Text.substr(0, at);
    Text.remove_prefix(at + 1);
  }
  if (Text.find(Separator) != std::string_view::npos) return std::nullopt;
  fields[Count - 1] = Text;
  return fields;
}

// The year of a date: at least four digits, no leading zeros past four,
// 1..9999. Its problem in Error otherwise, What and Form naming the text.
std::optional<int> YearField(std::string_view Digits, const std::string& What,
                             std::string_view Form, std::string& Error) {
  const unsigned value = DigitsValue(Digits, 9999);
  if (Digits.size() > 4 && value <= 9999) {  // leading zeros past four digits
    Error = "malformed " + What + ": expected " + std::string(Form);
    return std::nullopt;
  }
  if (value < 1 || value > 9999) {
    Error = "invalid " + What + ": the year is outside 1..9999";
    return std::nullopt;
  }
  return static_cast<int>(value);
}

// Whether Field is the month or day of a date written with Separator: two
// digits after "-", one or two after "/".
bool MonthOrDayField(std::string_view Field, char Separator) {
  return AllDigits(Field) && Field.size() <= 2 && (Separator == '/' || Field.size() == 2);
}

}  // namespace

std::optional<year_month_day> ParseDate(std::string_view Text, std::string& Error) {
  if (Text.empty()) {
    Error = "empty date: expected YYYY-MM-DD";
    return std::nullopt;
  }
  const char separator = Text.find('/') == std::string_view::npos ? '-' : '/';
  const std::string_view form = separator == '/' ? "YYYY/MM/DD" : "YYYY-MM-DD";
  const std::string what = "date " + Quote(Text);
  const auto fields = Fields<3>(Text, separator);
  if (!fields || !AllDigits((*fields)[0]) || (*fields)[0].size() < 4 ||
      !MonthOrDayField((*fields)[1], separator) || !MonthOrDayField((*fields)[2], separator)) {
    Error = "malformed " + what + ": expected " + std::string(form);
    return std::nullopt;
  }
  const auto yearValue = YearField((*fields)[0], what, form, Error);
  if (!yearValue) return std::nullopt;
  const unsigned monthValue = DigitsValue((*fields)[1], 99);
  const unsigned dayValue = DigitsValue((*fields)[2], 99);
  if (monthValue < 1 || monthValue > 12) {
    Error = "invalid " + what + ": there is no month " + std::to_string(monthValue);
    return std::nullopt;
  }
  const year_month_day date{year{*yearValue}, month{monthValue}, day{dayValue}};
  if (dayValue < 1) {
    Error = "invalid " + what + ": there is no day 0";
    return std::nullopt;
  }
  if (!date.ok()) {
    const unsigned length = static_cast<unsigned>(
        year_month_day_last{date.year(), month_day_last{date.month()}}.day());
    Error = "invalid " + what + ": " + std::string(kMonthNames[monthValue - 1]) + " " +
            std::to_string(*yearValue) + " has " + std::to_string(length) + " days";
    return std::nullopt;
  }
  return date;
}

}  // namespace readers

// Runs of decimal digits in typed text, read alike by the calendar's date
// reader and shunshu-cli's arguments. Internal to the project.
#pragma once

#include <string_view>

namespace calendar {

// Whether Text is one or more of the digits 0..9.
inline bool AllDigits(std::string_view Text) {
  if (Text.empty()) return false;
  for (const char c : Text)
    if (c < '0' || c > '9') return false;
  return true;
}

// The value of a run of decimal digits, capped at Cap + 1 so it cannot overflow.
inline unsigned DigitsValue(std::string_view Digits, unsigned Cap) {
  unsigned value = 0;
  for (const char c : Digits) {
    value = value * 10 + static_cast<unsigned>(c - '0');  // [0, 10 * Cap + 19]
    if (value > Cap) return Cap + 1;
  }
  return value;
}

}  // namespace calendar

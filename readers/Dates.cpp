// The dates of the files, and text quoted for their messages.
#include <optional>
#include <string>

#include "calendar/DateUtils.h"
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

std::optional<year_month_day> ParseDate(std::string_view Text, std::string& Error) {
  return calendar::ParseDate(Text, Error, &Quote);
}

}  // namespace readers

// The dates of the files, and text quoted for their messages.
#include <optional>
#include <string>

#include "calendar/DateUtils.h"
#include "calendar/internal/Escape.h"
#include "readers/Readers.h"

namespace readers {

using namespace std::chrono;

std::string EscapeForMessage(std::string_view Text) {
  return calendar::EscapeForMessage(Text, calendar::kQuotedChars);
}

std::string Quote(std::string_view Text) { return calendar::QuoteForMessage(Text); }

std::optional<year_month_day> ParseDate(std::string_view Text, std::string& Error) {
  return calendar::ParseDate(Text, Error, &Quote);
}

}  // namespace readers

#include "calendar/internal/Escape.h"

#include "calendar/internal/Utf8.h"

namespace calendar {

namespace {

// The length of the UTF-8 sequence at the start of Text that encodes a
// character other than a C1 control or a format character; 0 when none does.
std::size_t PrintableSequence(std::string_view Text) {
  const TUtf8Char c = DecodeUtf8(Text);
  if (c.Length == 0 || c.Value < 0xa0) return 0;  // bad, or U+0000..U+009F
  if (IsFormatCharacter(c.Value)) return 0;
  return c.Length;
}

}  // namespace

std::string EscapeForMessage(std::string_view Text, std::size_t MostChars) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string result;
  std::size_t chars = 0;
  for (std::size_t i = 0; i < Text.size(); ++chars) {
    if (chars == MostChars) {
      result += "...";
      break;
    }
    const auto b = static_cast<unsigned char>(Text[i]);
    if (b >= 0x20 && b < 0x7f) {
      result += Text[i++];
      continue;
    }
    const std::size_t length = b < 0x80 ? 0 : PrintableSequence(Text.substr(i));
    if (length == 0) {
      result += "\\x";
      result += kHex[b >> 4];
      result += kHex[b & 0xf];
      ++i;
    } else {
      result += Text.substr(i, length);
      i += length;
    }
  }
  return result;
}

std::string QuoteForMessage(std::string_view Text) {
  // Appended piece by piece: GCC 12 warns (-Wrestrict) about "'" + std::string at -O2 and up.
  const std::string escaped = EscapeForMessage(Text, kQuotedChars);
  std::string quoted;
  quoted.reserve(escaped.size() + 2);
  quoted += '\'';
  quoted += escaped;
  quoted += '\'';
  return quoted;
}

}  // namespace calendar

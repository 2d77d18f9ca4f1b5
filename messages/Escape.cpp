#include "messages/Escape.h"

namespace messages {

namespace {

// The length of the UTF-8 sequence at the start of Text that encodes a
// character other than a C1 control or a format character; 0 when none does
// (one of those, a bad or cut sequence, an overlong form, a surrogate or a
// value past U+10FFFF).
std::size_t PrintableSequence(std::string_view Text) {
  const auto byteAt = [&](std::size_t I) { return static_cast<unsigned char>(Text[I]); };
  const unsigned lead = byteAt(0);
  std::size_t length = 0;
  char32_t value = 0;
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
    value = lead & 0x1f;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    value = lead & 0x0f;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    value = lead & 0x07;
  } else {
    return 0;
  }
  if (Text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byteAt(i) & 0xc0) != 0x80) return 0;
    value = (value << 6) | (byteAt(i) & 0x3f);
  }
  static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < kLeast[length] || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff)) return 0;
  if (value < 0xa0) return 0;  // U+0080..U+009F
  if (IsFormatCharacter(value)) return 0;
  return length;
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

}  // namespace messages

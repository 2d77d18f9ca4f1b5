// UTF-16 to UTF-8, one code point at a time, for ToUtf8 and for the names
// the calendar encodes at compile time.
#pragma once

#include <cstddef>
#include <string_view>

namespace calendar {

// Calls Put(char) with each UTF-8 byte of Text; an unpaired surrogate
// becomes U+FFFD.
template <typename TPut>
constexpr void EncodeUtf8(std::u16string_view Text, TPut&& Put) {
  const auto put = [&Put](char32_t Byte) { Put(static_cast<char>(Byte)); };
  for (std::size_t i = 0; i < Text.size(); ++i) {
    char32_t c = Text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < Text.size() && Text[i + 1] >= 0xDC00 &&
        Text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (Text[++i] - 0xDC00);  // [0x10000, 0x10FFFF]
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    if (c < 0x80) {
      put(c);
    } else if (c < 0x800) {
      put(0xC0 | (c >> 6));
      put(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      put(0xE0 | (c >> 12));
      put(0x80 | ((c >> 6) & 0x3F));
      put(0x80 | (c & 0x3F));
    } else {
      put(0xF0 | (c >> 18));
      put(0x80 | ((c >> 12) & 0x3F));
      put(0x80 | ((c >> 6) & 0x3F));
      put(0x80 | (c & 0x3F));
    }
  }
}

}  // namespace calendar

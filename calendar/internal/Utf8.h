// UTF-8: the one place that reads and writes it, for ToUtf8, the names the
// calendar encodes at compile time, the official list's reader, the escaper
// of messages and the command line's folding of long lines.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace calendar {

// Calls Put(char) with each UTF-8 byte of the code point C (at most U+10FFFF).
template <typename TPut>
constexpr void PutUtf8(char32_t C, TPut&& Put) {
  const auto put = [&Put](char32_t Byte) { Put(static_cast<char>(Byte)); };
  if (C < 0x80) {
    put(C);
  } else if (C < 0x800) {
    put(0xC0 | (C >> 6));
    put(0x80 | (C & 0x3F));
  } else if (C < 0x10000) {
    put(0xE0 | (C >> 12));
    put(0x80 | ((C >> 6) & 0x3F));
    put(0x80 | (C & 0x3F));
  } else {
    put(0xF0 | (C >> 18));
    put(0x80 | ((C >> 12) & 0x3F));
    put(0x80 | ((C >> 6) & 0x3F));
    put(0x80 | (C & 0x3F));
  }
}

// Out with the UTF-8 bytes of the code point C appended.
inline void AppendUtf8(std::string& Out, char32_t C) {
  PutUtf8(C, [&Out](char Byte) { Out += Byte; });
}

// Calls Put(char) with each UTF-8 byte of Text; an unpaired surrogate
// becomes U+FFFD.
template <typename TPut>
constexpr void EncodeUtf8(std::u16string_view Text, TPut&& Put) {
  for (std::size_t i = 0; i < Text.size(); ++i) {
    char32_t c = Text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < Text.size() && Text[i + 1] >= 0xDC00 &&
        Text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (Text[++i] - 0xDC00);  // [0x10000, 0x10FFFF]
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    PutUtf8(c, Put);
  }
}

// The character that a UTF-8 sequence at the start of a text encodes.
struct TUtf8Char {
  std::size_t Length = 0;  // its bytes; 0 when the text starts with no well-formed sequence
  char32_t Value = 0;
};

// The character at the start of Text: Length 0 for an empty text, a stray
// or missing continuation byte, a cut sequence, an overlong form, a
// surrogate or a value past U+10FFFF.
constexpr TUtf8Char DecodeUtf8(std::string_view Text) {
  if (Text.empty()) return {};
  const auto byteAt = [&Text](std::size_t I) { return static_cast<unsigned char>(Text[I]); };
  const unsigned lead = byteAt(0);
  std::size_t length = 0;
  char32_t value = 0;
  if (lead < 0x80) {
    return {1, lead};
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
  } else {
    return {};
  }
  if (Text.size() < length) return {};
  for (std::size_t i = 1; i < length; ++i) {
    if ((byteAt(i) & 0xC0) != 0x80) return {};
    value = (value << 6) | (byteAt(i) & 0x3F);
  }
  constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < kLeast[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return {};
  return {length, value};
}

// Whether Text is well-formed UTF-8 (DecodeUtf8 reads it to its end).
constexpr bool IsUtf8(std::string_view Text) {
  while (!Text.empty()) {
    const TUtf8Char c = DecodeUtf8(Text);
    if (c.Length == 0) return false;
    Text.remove_prefix(c.Length);
  }
  return true;
}

// Whether Byte continues a UTF-8 sequence (10xxxxxx): no character starts there.
constexpr bool IsUtf8Continuation(char Byte) {
  return (static_cast<unsigned char>(Byte) & 0xC0) == 0x80;
}

}  // namespace calendar

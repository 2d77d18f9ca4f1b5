// Text for one-line messages, written alike by the calendar's reader of the
// official list, the window and shunshu-cli (messages/Escape.h gives it to
// the faces).
//   Escape.cpp       EscapeForMessage, QuoteForMessage
//   FormatChars.cpp  the format characters it escapes (scripts/format_chars.py)
#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

namespace calendar {

// The cut of EscapeForMessage that keeps the whole text.
inline constexpr std::size_t kWholeText = std::numeric_limits<std::size_t>::max();
// The most characters of a text that a message quotes.
inline constexpr std::size_t kQuotedChars = 64;

// Text for a one-line message: C0 and C1 controls, DEL, bytes that are no
// UTF-8 (a stray or missing continuation byte, an overlong form, a
// surrogate, a value past U+10FFFF) and the characters that change how text
// around them shows without showing themselves (IsFormatCharacter) are
// written \xNN, a byte at a time; every other character is kept. After
// MostChars characters (a kept character or an escaped byte each counting
// one) the rest of a longer text is cut, with "..."; a character is never
// split.
std::string EscapeForMessage(std::string_view Text, std::size_t MostChars = kWholeText);

// EscapeForMessage(Text, kQuotedChars) in single quotes: "'2019-02-30'".
std::string QuoteForMessage(std::string_view Text);

// Whether Code is one of the characters that change how the text around
// them shows without showing themselves: Unicode's format characters
// (general category Cf, such as U+200B, U+202E and U+FEFF) and the line and
// paragraph separators U+2028 and U+2029, as Unicode 15.0 has them.
bool IsFormatCharacter(char32_t Code);

}  // namespace calendar

// Shift_JIS as code page 932 writes it, decoded to UTF-8, for the reader of
// the official list.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace calendar {

// The double-byte codes (Cp932Table.cpp, scripts/cp932_table.py).
extern const char16_t kCp932Double[60][188];

// Text decoded from Shift_JIS (code page 932) to UTF-8: ASCII, the
// half-width katakana 0xA1..0xDF and the double-byte codes of the table.
// Nothing when a byte or a pair has no character there.
std::optional<std::string> DecodeCp932(std::string_view Text);

}  // namespace calendar

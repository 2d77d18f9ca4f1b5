// The characters that messages write as \xNN although they are valid
// UTF-8. Written by scripts/format_chars.py from Unicode 15.0; do not edit.
#include <algorithm>
#include <array>
#include <iterator>

#include "calendar/internal/Escape.h"

namespace calendar {

namespace {

struct TCodeRange {
  char32_t First, Last;
};

// General category Cf, Zl and Zp, in order.
constexpr std::array<TCodeRange, 21> kFormatRanges{{
    {0x000ad, 0x000ad},
    {0x00600, 0x00605},
    {0x0061c, 0x0061c},
    {0x006dd, 0x006dd},
    {0x0070f, 0x0070f},
    {0x00890, 0x00891},
    {0x008e2, 0x008e2},
    {0x0180e, 0x0180e},
    {0x0200b, 0x0200f},
    {0x02028, 0x0202e},
    {0x02060, 0x02064},
    {0x02066, 0x0206f},
    {0x0feff, 0x0feff},
    {0x0fff9, 0x0fffb},
    {0x110bd, 0x110bd},
    {0x110cd, 0x110cd},
    {0x13430, 0x1343f},
    {0x1bca0, 0x1bca3},
    {0x1d173, 0x1d17a},
    {0xe0001, 0xe0001},
    {0xe0020, 0xe007f},
}};

}  // namespace

bool IsFormatCharacter(char32_t Code) {
  const auto after = std::upper_bound(
      kFormatRanges.begin(), kFormatRanges.end(), Code,
      [](char32_t Value, const TCodeRange& Range) { return Value < Range.First; });
  return after != kFormatRanges.begin() && Code <= std::prev(after)->Last;
}

}  // namespace calendar

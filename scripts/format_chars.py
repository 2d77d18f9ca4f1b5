#!/usr/bin/python3
"""Writes calendar/FormatChars.cpp, the table of the characters that messages
write as \\xNN although they are valid UTF-8: Unicode's format characters
(general category Cf) and the line and paragraph separators (Zl, Zp).

    scripts/format_chars.py            # rewrites calendar/FormatChars.cpp
    scripts/format_chars.py --check    # exits 1 when the file is out of date

The categories come from ICU (Debian's libicu72, Unicode 15.0), read through
ctypes. Python's own unicodedata is compared with it: it may lag behind by a
Unicode version, and the characters where the two disagree are printed.
"""
import ctypes
import ctypes.util
import pathlib
import sys
import unicodedata

# UCharCategory values (ICU's uchar.h).
U_LINE_SEPARATOR = 13
U_PARAGRAPH_SEPARATOR = 14
U_FORMAT_CHAR = 16
WANTED_ICU = {U_FORMAT_CHAR, U_LINE_SEPARATOR, U_PARAGRAPH_SEPARATOR}
WANTED_PYTHON = {"Cf", "Zl", "Zp"}

TARGET = pathlib.Path(__file__).resolve().parent.parent / "calendar" / "FormatChars.cpp"


def load_icu():
    for name in ("libicuuc.so.72", ctypes.util.find_library("icuuc")):
        if not name:
            continue
        try:
            lib = ctypes.CDLL(name)
        except OSError:
            continue
        major = name.rsplit(".so.", 1)[-1] if ".so." in name else None
        for suffix in ([f"_{major}"] if major else []) + [""] + [f"_{v}" for v in range(60, 90)]:
            if hasattr(lib, "u_charType" + suffix):
                return lib, suffix
    sys.exit("format_chars.py: ICU's libicuuc is needed (Debian: libicu72)")


def ranges(predicate):
    found, start = [], None
    for code in range(0x110000):
        if predicate(code):
            if start is None:
                start = code
        elif start is not None:
            found.append((start, code - 1))
            start = None
    return found


def main():
    lib, suffix = load_icu()
    char_type = getattr(lib, "u_charType" + suffix)
    char_type.restype = ctypes.c_int8
    char_type.argtypes = [ctypes.c_int32]
    version = (ctypes.c_uint8 * 4)()
    getattr(lib, "u_getUnicodeVersion" + suffix)(version)
    unicode_version = f"{version[0]}.{version[1]}"

    icu = ranges(lambda c: char_type(c) in WANTED_ICU)
    python = ranges(lambda c: unicodedata.category(chr(c)) in WANTED_PYTHON)
    if icu != python:
        print(f"ICU (Unicode {unicode_version}) and Python (Unicode "
              f"{unicodedata.unidata_version}) differ:", file=sys.stderr)
        for start, end in sorted(set(icu) ^ set(python)):
            side = "ICU" if (start, end) in icu else "Python"
            print(f"  {side}: U+{start:04X}..U+{end:04X}", file=sys.stderr)

    rows = "\n".join(f"    {{0x{a:05x}, 0x{b:05x}}}," for a, b in icu)
    text = f"""// The characters that messages write as \\xNN although they are valid
// UTF-8. Written by scripts/format_chars.py from Unicode {unicode_version}; do not edit.
#include <algorithm>
#include <array>
#include <iterator>

#include "calendar/internal/Escape.h"

namespace calendar {{

namespace {{

struct TCodeRange {{
  char32_t First, Last;
}};

// General category Cf, Zl and Zp, in order.
constexpr std::array<TCodeRange, {len(icu)}> kFormatRanges{{{{
{rows}
}}}};

}}  // namespace

bool IsFormatCharacter(char32_t Code) {{
  const auto after = std::upper_bound(
      kFormatRanges.begin(), kFormatRanges.end(), Code,
      [](char32_t Value, const TCodeRange& Range) {{ return Value < Range.First; }});
  return after != kFormatRanges.begin() && Code <= std::prev(after)->Last;
}}

}}  // namespace calendar
"""
    if "--check" in sys.argv[1:]:
        if TARGET.read_text(encoding="utf-8") != text:
            print(f"{TARGET} is out of date: run scripts/format_chars.py", file=sys.stderr)
            return 1
        return 0
    TARGET.write_text(text, encoding="utf-8")
    print(f"{TARGET}: {len(icu)} ranges, Unicode {unicode_version}")
    return 0


if __name__ == "__main__":
    sys.exit(main())

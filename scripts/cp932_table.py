#!/usr/bin/python3
"""Writes calendar/Cp932Table.cpp, the table of the double-byte codes of
Shift_JIS as Windows writes it (code page 932), which the reader of the
government's holiday list decodes with.

    scripts/cp932_table.py            # rewrites calendar/Cp932Table.cpp
    scripts/cp932_table.py --check    # exits 1 when the file is out of date

The characters come from Python's cp932 codec. Codes that it does not
decode, and the user-defined codes (lead bytes 0xF0..0xF9), which it maps to
the private use area, are 0 in the table: no character.
"""
import pathlib
import sys

TARGET = pathlib.Path(__file__).resolve().parent.parent / "calendar" / "Cp932Table.cpp"
LEADS = list(range(0x81, 0xA0)) + list(range(0xE0, 0xFD))
TRAILS = list(range(0x40, 0x7F)) + list(range(0x80, 0xFD))


def character(lead, trail):
    try:
        text = bytes([lead, trail]).decode("cp932")
    except UnicodeDecodeError:
        return 0
    if len(text) != 1:
        return 0
    code = ord(text)
    if 0xE000 <= code <= 0xF8FF:
        return 0
    return code


def render():
    lines = [
        "// The double-byte codes of Shift_JIS as code page 932 has them, by lead",
        "// byte (0x81..0x9F, 0xE0..0xFC) and trail byte (0x40..0x7E, 0x80..0xFC);",
        "// 0 where a code has no character. Written by scripts/cp932_table.py from",
        "// Python's cp932 codec; do not edit.",
        "#include \"calendar/internal/Cp932.h\"",
        "",
        "namespace calendar {",
        "",
        f"const char16_t kCp932Double[{len(LEADS)}][{len(TRAILS)}] = {{",
    ]
    for lead in LEADS:
        codes = [character(lead, trail) for trail in TRAILS]
        lines.append(f"    {{  // 0x{lead:02X}")
        for i in range(0, len(codes), 12):
            lines.append("        " + " ".join(f"0x{c:04x}," for c in codes[i:i + 12]))
        lines.append("    },")
    lines += ["};", "", "}  // namespace calendar", ""]
    return "\n".join(lines)


def main():
    text = render()
    if "--check" in sys.argv[1:]:
        if TARGET.read_text(encoding="utf-8") != text:
            print(f"{TARGET} is out of date: run {sys.argv[0]}", file=sys.stderr)
            return 1
        return 0
    TARGET.write_text(text, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())

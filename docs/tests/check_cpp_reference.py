#!/usr/bin/env python3
"""Checks that the built C++ reference shows every public declaration.

    check_cpp_reference.py REFERENCE_HTML HEADER...

The names declared at namespace scope in the headers (exported functions,
types, enumerations, constants and aliases), and the members of their
classes, structs and enumerations, must each be the name of an entry in the
page.
"""
import html
import re
import sys

DECLARATIONS = [
    re.compile(r"^[ \t]*(?:SHUNSHU_\w+_EXPORT\s+)?(?:\[\[\w+\]\]\s*)*(?:SHUNSHU_\w+_EXPORT\s+)?"
               r"(?:inline\s+|constexpr\s+|static\s+)*[\w:<>,\s*&]+?[\s*&](\w+)\s*\(", re.M),
    re.compile(r"^[ \t]*(?:struct|class|enum class|enum)\s+(?:SHUNSHU_\w+_EXPORT\s+)?(\w+)\b(?!\s*;)", re.M),
    re.compile(r"^[ \t]*(?:inline\s+)?constexpr\s+[\w:<>]+\s+(\w+)\s*=", re.M),
    re.compile(r"^[ \t]*using\s+(\w+)\s*=", re.M),
    # Enumerators and data members: "Name," / "Name = 1," / "Type Name;" / "Type Name = x;"
    re.compile(r"^[ \t]+([A-Za-z]\w*)\s*(?:=\s*[^,;]+)?,\s*(?://.*)?$", re.M),
    re.compile(r"^[ \t]+(?!struct |class )(?:const\s+)?[\w:<>,]+\s+([A-Z]\w*)\s*(?:=\s*[^;]+)?;", re.M),
]
KEYWORDS = {"return", "if", "for", "while", "switch", "operator", "sizeof", "static_assert"}


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        page = html.unescape(re.sub(r"<[^>]+>", "", f.read()))
    names = set(re.findall(r"\w+", page))
    missing = []
    checked = 0
    for header in sys.argv[2:]:
        with open(header, encoding="utf-8") as f:
            text = re.sub(r"//[^\n]*", "", f.read())
        # What a class keeps private is no part of its interface.
        text = re.sub(r"\bprivate:.*?(?=\bpublic:|\bprotected:|^\};)", "", text, flags=re.S | re.M)
        text = re.sub(r"\{[^{}]*\}(?=\s*(?:noexcept\s*)?$)", "{}", text, flags=re.M)
        declared = set()
        for pattern in DECLARATIONS:
            declared.update(pattern.findall(text))
        checked += len(declared - KEYWORDS)
        for name in sorted(declared - KEYWORDS):
            if name not in names:
                missing.append(f"{header}: {name}")
    for line in missing:
        print(f"not in the C++ reference: {line}")
    print(f"C++ reference: {checked} public names, {len(missing)} missing")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())

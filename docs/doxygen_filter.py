#!/usr/bin/env python3
"""Doxygen's input filter for the public headers.

The headers are commented in plain // comments, each block above what it
describes and a short one after a member. This filter hands doxygen the same
text with those comments marked as documentation: the file's opening block
becomes its @file text, a block above a declaration ///, a comment after a
member ///<, and an indented example inside a block a code block. Lines keep
their numbers, so doxygen's locations stay right.
"""
import re
import sys

COMMENT = re.compile(r"^(\s*)//(?!/)\s?(.*)$")
# Sphinx's C++ parser refuses a u"..." initializer: a name's text goes into
# its description instead.
UTF16_CONSTANT = re.compile(r'^(\s*[^/]*constexpr [\w:]+ \w+) = (u"[^"]*");\s*$')
TRAILING = re.compile(r"^(\s*[^\s/}#].*?[;,{]\s*)//(?!/)\s?(.*)$")


def convert(lines):
    out = []
    seen_code = False
    i = 0
    while i < len(lines):
        m = COMMENT.match(lines[i])
        c = UTF16_CONSTANT.match(lines[i])
        if c:
            out.append(f"{c.group(1)};  ///< {c.group(2)}")
            seen_code = True
            i += 1
            continue
        if not m:
            t = TRAILING.match(lines[i])
            if t and '"' not in t.group(1).split("//")[0][-1:]:
                out.append(f"{t.group(1)}///< {t.group(2)}")
            else:
                out.append(lines[i])
            if lines[i].strip():
                seen_code = True
            i += 1
            continue
        block = []
        while i < len(lines) and COMMENT.match(lines[i]):
            block.append(COMMENT.match(lines[i]))
            i += 1
        indent = block[0].group(1)
        texts = [b.group(2) for b in block]
        result = []
        in_code = False
        in_list = False
        for n, text in enumerate(texts):
            # An indented run that starts with "- " or "1. " is a list, and stays one.
            if text.startswith("  ") and not in_code and re.match(r"(- |\d+\. )", text.strip()):
                in_list = True
            elif not text.startswith("  "):
                in_list = False
            if in_list:
                result.append(text[2:])
                continue
            is_code = text.startswith("  ") or (in_code and text.strip() == "" and
                                                n + 1 < len(texts) and texts[n + 1].startswith("  "))
            if is_code and not in_code:
                in_code = True
                if result and not result[-1].strip():
                    result[-1] = "@code{.cpp}"  # the blank line above opens it
                else:
                    result.append("@code{.cpp} " + text.strip())
                    continue
            if in_code and not is_code:
                result[-1] += " @endcode"
                in_code = False
            result.append(text)
        if in_code:
            result[-1] += " @endcode"
        if not seen_code:
            result[-1] += " @file"
        out.extend(f"{indent}/// {text}".rstrip() for text in result)
    return out


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        lines = f.read().split("\n")
    sys.stdout.write("\n".join(convert(lines)))


if __name__ == "__main__":
    main()

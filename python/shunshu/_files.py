"""The command line's files of closed and open days.

One YYYY-MM-DD or YYYY-MM-DD..YYYY-MM-DD (both included) per line; "#"
starts a comment, and blanks around a line and blank lines are allowed. A
bad line is an error "FILE:LINE: what is wrong", as shunshu-cli gives it.
"""

import os
import stat

from ._convert import escape_for_message, parse_date, quote, to_date


def parse_day_file(name, contents):
    """The (first, last) day numbers of the text of a file called name."""
    data = contents.encode("utf-8", "surrogatepass") if isinstance(contents, str) else contents
    spans = []
    line_number = 0
    start = 0
    while start < len(data):
        end = data.find(b"\n", start)
        if end < 0:
            end = len(data)
        line = data[start:end]
        start = end + 1
        line_number += 1
        hash_at = line.find(b"#")
        if hash_at >= 0:
            line = line[:hash_at]
        line = line.strip(b" \t\r")
        if not line:
            continue
        try:
            dots = line.find(b"..")
            first = parse_date(line if dots < 0 else line[:dots])
            last = first
            if dots >= 0:
                last = parse_date(line[dots + 2:])
                if last < first:
                    raise ValueError(f"reversed range: {to_date(first)} is after {to_date(last)}")
        except ValueError as error:
            raise ValueError(f"{escape_for_message(name)}:{line_number}: {error}") from None
        spans.append((first, last))
    return spans


def read_day_files(paths, what):
    """The spans of every file of paths; what is "closed" or "open"."""
    if isinstance(paths, (str, bytes, os.PathLike)):
        paths = [paths]
    spans = []
    for path in paths:
        name = os.fsencode(path)
        try:
            mode = os.stat(name).st_mode
        except FileNotFoundError:
            _cannot_read(what, name, "no such file")
        except OSError as error:
            _cannot_read(what, name, error.strerror or str(error))
        if stat.S_ISDIR(mode):
            _cannot_read(what, name, "it is a directory")
        try:
            with open(name, "rb") as file:
                try:
                    contents = file.read()
                except OSError:
                    _cannot_read(what, name, "it cannot be read")
        except OSError:
            _cannot_read(what, name, "it cannot be opened for reading")
        spans.extend(parse_day_file(name, contents))
    return spans


def _cannot_read(what, name, why):
    raise ValueError(f"cannot read the {what} file {quote(name)}: {why}")

#!/usr/bin/env python3
"""Writes the seed corpora of calendar_fuzz and cli_fuzz. Run from anywhere:
    fuzz/make_seeds.py

calendar_fuzz: one file per group of days. Each record is a mode byte and 8
payload bytes (see CalendarFuzz.cpp); the seeds use mode 0, the raw bits of
a double.
cli_fuzz: one file per command line: 8 bytes of clock (nanoseconds since
1970), then the arguments separated by NUL bytes, then optionally a byte
0x1e and the text of every file the command line names, also standard input
(see CliFuzz.cpp).
"""
import datetime
import math
import pathlib
import struct

EPOCH = datetime.date(1899, 12, 30)


def day(y, m, d):
    return float((datetime.date(y, m, d) - EPOCH).days)


GROUPS = {
    "not-finite": [math.nan, -math.nan, math.inf, -math.inf],
    "range-ends": [-693593.0, -693594.0, -693593.5, 2958465.0, 2958466.0,
                   2958465.999, -0.0, 0.0, 5e-324, -1.5, 1.7976931348623157e308,
                   -1.7976931348623157e308, 9.3e18, -9.3e18, 2.0**31, -2.0**31],
    "law-start": [day(1948, 7, 19), day(1948, 7, 20), day(1949, 1, 1),
                  day(1949, 3, 21), day(1949, 9, 23)],
    "substitutes": [day(1973, 4, 12), day(1973, 4, 30), day(2019, 5, 6),
                    day(2008, 5, 6), day(2020, 2, 24)],
    "citizens": [day(1988, 5, 4), day(2009, 9, 22), day(2015, 9, 22),
                 day(2019, 4, 30), day(2019, 5, 2)],
    "ceremonies": [day(1959, 4, 10), day(1989, 2, 24), day(1990, 11, 12),
                   day(1993, 6, 9), day(2019, 5, 1), day(2019, 10, 22)],
    "moved-2020-2021": [day(2020, 7, 23), day(2020, 7, 24), day(2020, 8, 10),
                        day(2021, 7, 22), day(2021, 7, 23), day(2021, 8, 8),
                        day(2021, 8, 9)],
    "equinoxes": [day(1979, 9, 24), day(2055, 3, 20), day(2055, 3, 21),
                  day(2099, 9, 23), day(2100, 3, 21), day(2150, 9, 23)],
    "formula-limits": [day(644, 3, 20), day(1843, 9, 23), day(1853, 3, 21),
                       day(4651, 3, 20), day(4652, 3, 1), day(4652, 3, 31),
                       day(4960, 9, 1), day(9999, 9, 23), day(9999, 12, 31)],
}

# 2019-05-06 00:00 UTC, a substitute holiday in Japan (09:00 there).
CLOCK = 1557100800 * 10**9

COMMAND_LINES = {
    "no-args": [],
    "listing-march": ["listing", "3"],
    "listing-september": ["listing", "september"],
    "listing-astro": ["listing", "march", "--astro"],
    "day-today": ["day"],
    "day-english": ["day", "2019-05-06", "--lang", "en"],
    "day-previous": ["day", "--formula=previous", "2055-03-20"],
    "day-no-such-date": ["day", "2019-02-30"],
    "day-formula-fails": ["day", "4652-03-20", "--formula", "new"],
    "day-ephemeris-ends": ["day", "2301-03-20"],
    "day-ephemeris": ["day", "2107-09-23", "--formula=ephemeris"],
    "year-csv": ["year", "2019", "--format", "csv"],
    "range-json": ["range", "2019-04-27", "2019-05-06", "--format=json", "--formula", "previous"],
    "range-formula-fails": ["range", "4652-03-01", "4652-03-31", "--formula", "new"],
    "range-provisional": ["range", "2027-09-20", "2028-03-21", "--format", "csv"],
    "range-reversed": ["range", "2019-05-06", "2019-04-27"],
    "help": ["--help"],
    "command-help": ["year", "-h"],
    "version": ["--version"],
    "end-of-options": ["day", "--", "-5"],
    "unknown": ["bogus", "--lang"],
    "day-many": ["day", "2019-05-06", "2019-02-30", "2019-05-07"],
    "year-ics": ["year", "1993", "--format", "ics", "--lang", "en"],
    "next-count": ["next", "2019-12-31", "--count", "3", "--format", "json"],
    "previous-today": ["previous", "--count=2", "--format", "csv"],
    "next-huge-count": ["next", "--count", "1000000000"],
    "business-is": ["business", "is", "2019-01-02", "--banks", "--weekend", "fri,sat"],
    "business-add": ["business", "add", "2019-08-31", "-2", "--roll", "modified-following"],
    "business-count": ["business", "count", "2019-06-01", "2019-05-01", "--weekend="],
    "business-list": ["business", "list", "2019-04-26", "2019-05-10", "--formula", "previous"],
    "message-escapes": ["day", "\u009b" + "x" * 70 + "\udcff"],
    "day-slashes-today": ["day", "2027/1/1", "today", "2027/01-01"],
    "month-csv-bom": ["month", "2019/5", "--format", "csv", "--bom"],
    "year-this-year": ["year", "--format", "ics"],
    "next-count-as-date": ["previous", "5"],
    "business-closed": ["business", "closed", "2026-12-28", "2027-01-12", "--banks", "--format", "json"],
    "business-closed-ics": ["business", "closed", "2027/1/1", "2027/1/12", "--format=ics", "--lang", "en"],
    "business-is-csv": ["business", "is", "today", "--format", "csv"],
}

# Command lines with the text of the files they name (and of standard input).
FILE_LINES = {
    "day-stdin": (["day", "-"], "2019-05-06\n2019-13-01\n\n2019-05-07\r\n"),
    "closed-file": (["business", "list", "2019-05-01", "2019-05-15", "--closed-file", "c"],
                    "# moving\n2019-05-07..2019-05-08\n\n 2019-05-10 # one day\n"),
    "open-file": (["business", "is", "2019-05-06", "--open-file", "o", "--closed-file", "c"],
                  "2019-05-06\n"),
    "closed-file-bad-line": (["business", "is", "2019-05-07", "--closed-file", "c"],
                             "2019-05-07\n0000-00-00\n2019-05-09..2019-05-07\n"),
    "closed-file-everything": (["business", "add", "2019-05-07", "1", "--closed-file", "c"],
                               "0001-01-01..9999-12-31\n"),
    "closed-file-reasons": (["business", "closed", "2019-05-01", "2019-05-15", "--closed-file", "c",
                             "--open-file", "c", "--closed-file", "c"],
                            "2019/5/3..2019/5/9\n2019-05-08\n"),
}

corpus = pathlib.Path(__file__).resolve().parent / "corpus"

out = corpus / "calendar_fuzz"
out.mkdir(parents=True, exist_ok=True)
for name, values in GROUPS.items():
    data = b"".join(b"\0" + struct.pack("<d", v) for v in values)
    (out / name).write_bytes(data)

out = corpus / "cli_fuzz"
out.mkdir(parents=True, exist_ok=True)
for name, args in COMMAND_LINES.items():
    data = struct.pack("<q", CLOCK) + b"\0".join(a.encode("utf-8", "surrogateescape") for a in args)
    (out / name).write_bytes(data)
for name, (args, text) in FILE_LINES.items():
    data = struct.pack("<q", CLOCK) + b"\0".join(a.encode() for a in args) + b"\x1e" + text.encode()
    (out / name).write_bytes(data)

"""Reads shunshu-cli's ics output back with the icalendar module.

    ics_check.py CLI

Checks the bytes (CRLF line ends, lines folded at 75 octets between UTF-8
characters, the same bytes on a second run) and the events (their number,
dates, end dates, names in Japanese and English, the provisional marks,
stable UIDs) against the csv output of the same command line. Exits 77 when the module is missing.
"""
import csv
import datetime
import io
import subprocess
import sys

try:
    import icalendar
except ImportError:
    print("SKIP: the python3 module icalendar is not installed (python3-icalendar)")
    sys.exit(77)

cli = sys.argv[1]
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)


def run(*args):
    return subprocess.run([cli, *args], check=True, capture_output=True,
                          env={"PATH": "/usr/bin:/bin"}).stdout


def check_bytes(data, what):
    check(data.endswith(b"\r\n"), f"{what}: does not end in CRLF")
    lines = data.split(b"\r\n")[:-1]
    check(all(b"\n" not in line and b"\r" not in line for line in lines),
          f"{what}: a line end other than CRLF")
    for number, line in enumerate(lines, 1):
        check(len(line) <= 75, f"{what}: line {number} has {len(line)} octets")
        try:
            line.decode("utf-8")
        except UnicodeDecodeError:
            failures.append(f"{what}: line {number} splits a UTF-8 character: {line!r}")
    return lines


def expected_rows(*args):
    return list(csv.DictReader(io.StringIO(run(*args, "--format", "csv").decode("utf-8"))))


for args, lang in ((["year", "2019"], "ja"), (["year", "1993", "--lang", "en"], "en"),
                   (["range", "1949-01-01", "2150-12-31", "--lang", "ja"], "ja"),
                   (["next", "2019-05-04", "--count", "3", "--lang", "ja"], "ja")):
    what = " ".join(args)
    data = run(*args, "--format", "ics")
    check(data == run(*args, "--format", "ics"), f"{what}: a second run gives other bytes")
    lines = check_bytes(data, what)
    rows = expected_rows(*args)
    calendar = icalendar.Calendar.from_ical(data)
    check(str(calendar.get("VERSION")) == "2.0", f"{what}: VERSION is not 2.0")
    check(bool(calendar.get("PRODID")), f"{what}: no PRODID")
    events = calendar.walk("VEVENT")
    check(len(events) == len(rows), f"{what}: {len(events)} events for {len(rows)} holidays")
    uids = set()
    provisional = 0
    for event, row in zip(events, rows):
        day = datetime.date.fromisoformat(row["date"])
        start, end = event.decoded("DTSTART"), event.decoded("DTEND")
        check(start == day and not isinstance(start, datetime.datetime),
              f"{what}: DTSTART {start!r} for {day}")
        check(end == day + datetime.timedelta(days=1), f"{what}: DTEND {end!r} for {day}")
        name = row["name"] if lang == "ja" else row["name_en"]
        check(str(event.get("SUMMARY")) == name, f"{what}: SUMMARY {event.get('SUMMARY')!r} for {name}")
        description = f"{row['name_en']} / {row['name']}"
        if row["substitute_for"]:
            description += f" (for {row['substitute_for']})"
        if row["provisional"] == "true":
            description += " (provisional)"
        provisional += row["provisional"] == "true"
        check(str(event.get("DESCRIPTION")) == description,
              f"{what}: DESCRIPTION {event.get('DESCRIPTION')!r}, expected {description!r}")
        check(str(event.get("TRANSP")) == "TRANSPARENT", f"{what}: TRANSP for {day}")
        check(event.get("DTSTAMP") is not None, f"{what}: no DTSTAMP for {day}")
        uids.add(str(event.get("UID")))
    check(len(uids) == len(events), f"{what}: UIDs repeat")
    if args[0] == "range":
        check(provisional > 0, f"{what}: no provisional day to check")

# A long line in Japanese folds between characters: the description of
# 1993-06-09 is 78 octets, and its fold falls among the Japanese.
data = run("range", "1993-06-09", "1993-06-09", "--format", "ics", "--lang", "ja")
lines = check_bytes(data, "1993-06-09")
folded = [i for i, line in enumerate(lines) if line.startswith(b"DESCRIPTION:")]
check(len(folded) == 1 and len(lines[folded[0]]) == 75 and
      lines[folded[0] + 1] == " 儀".encode("utf-8"),
      "1993-06-09: DESCRIPTION is not folded after 75 octets, before its last character")

# UIDs depend on the dates only: the same day has the same UID in either language.
ja = icalendar.Calendar.from_ical(run("year", "2019", "--format", "ics"))
en = icalendar.Calendar.from_ical(run("year", "2019", "--format", "ics", "--lang", "en"))
check([str(e.get("UID")) for e in ja.walk("VEVENT")] == [str(e.get("UID")) for e in en.walk("VEVENT")],
      "UIDs differ between languages")

for failure in failures[:20]:
    print("FAIL:", failure)
if failures:
    sys.exit(1)
print("ok: ics output read back by icalendar", icalendar.__version__ if hasattr(icalendar, "__version__") else "")

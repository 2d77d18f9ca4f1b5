"""Reads business closed back with real parsers and checks it against numpy.

    closed_check.py CLI

For spans of years, weekends and bank days, the closed days that fall on
no day of the weekmask (the weekend closed on every date of the span) are
numpy.busday_count's holidays: its count must be shunshu-cli's business
count. The csv (read by
pandas, with and without a byte order mark), the json and the ics output
(read by icalendar) must name the same days and reasons. Exits 77 when a
module is missing.
"""
import io
import json
import subprocess
import sys

try:
    import icalendar
    import numpy
    import pandas
except ImportError as error:
    print(f"SKIP: {error.name} is not installed")
    sys.exit(77)

cli = sys.argv[1]
failures = []


def run(*args):
    return subprocess.run([cli, *args], capture_output=True, check=True).stdout


DAYS = ["mon", "tue", "wed", "thu", "fri", "sat", "sun"]
cases = [
    ("2000-01-01", "2031-01-01", []),
    ("2019-01-01", "2021-01-01", ["--banks"]),
    ("2026-06-01", "2028-03-01", ["--banks", "--weekend", "fri,sat"]),
    ("2026-01-01", "2027-01-01", ["--weekend="]),
    ("1987-06-01", "1990-03-01", ["--calendar", "exchange", "--weekend", "sun"]),
    ("2019-12-01", "2021-02-01", ["--calendar", "government"]),
]
# Spans where the calendar's own Saturdays change: numpy's weekmask closes
# Sundays alone, and the closed Saturdays are its holidays.
history_cases = [
    ("1950-06-01", "1955-03-01", ["--calendar", "exchange"]),
    ("1983-06-01", "1989-06-01", ["--calendar", "banks"]),
    ("1988-10-01", "1992-07-01", ["--calendar", "government"]),
]
for first, last, options in cases + history_cases:
    history = (first, last, options) in history_cases
    weekend = ["sun"] if history else ["sat", "sun"]
    if "--weekend" in options:
        weekend = options[options.index("--weekend") + 1].split(",")
    if "--weekend=" in options:
        weekend = []
    span = [first, last, *options]

    closed = pandas.read_csv(io.BytesIO(run("business", "closed", *span, "--format", "csv")),
                             parse_dates=["date"], keep_default_na=False)
    every_week = closed.date.dt.weekday.map(lambda day: DAYS[day] in weekend)
    holidays = closed.loc[~every_week, "date"].values.astype("datetime64[D]")
    weekmask = [0 if day in weekend else 1 for day in DAYS]
    expected = int(run("business", "count", *span))
    got = int(numpy.busday_count(first, last, weekmask=weekmask, holidays=holidays)) if any(weekmask) else 0
    if got != expected:
        failures.append(f"{span}: numpy counts {got} business days, shunshu-cli {expected}")
    for row in closed.itertuples():
        if not (row.holiday or row.weekend or row.closure or row.closed_file):
            failures.append(f"{span}: {row.date.date()} is closed for no reason")
        day = DAYS[row.date.weekday()]
        if row.weekend != (day in weekend) and not (history and day == "sat"):
            failures.append(f"{span}: {row.date.date()} weekend is {row.weekend}")

    with_bom = run("business", "closed", *span, "--format", "csv", "--bom")
    if not with_bom.startswith(b"\xef\xbb\xbf"):
        failures.append(f"{span}: --bom gives no byte order mark")
    bom_read = pandas.read_csv(io.BytesIO(with_bom), encoding="utf-8-sig", parse_dates=["date"],
                               keep_default_na=False)
    if list(bom_read.columns) != list(closed.columns) or len(bom_read) != len(closed):
        failures.append(f"{span}: the csv with a byte order mark reads differently")

    objects = json.loads(run("business", "closed", *span, "--format", "json"))
    if [o["date"] for o in objects] != [d.date().isoformat() for d in closed.date]:
        failures.append(f"{span}: json and csv name different days")
    if [o["holiday"] or "" for o in objects] != list(closed.holiday):
        failures.append(f"{span}: json and csv name different holidays")
    if [o["closure"]["key"] if o["closure"] else "" for o in objects] != list(closed.closure):
        failures.append(f"{span}: json and csv give different closures")

    calendar = icalendar.Calendar.from_ical(run("business", "closed", *span, "--format", "ics",
                                                "--lang", "en"))
    events = list(calendar.walk("VEVENT"))
    if [str(e["DTSTART"].dt) for e in events] != [o["date"] for o in objects]:
        failures.append(f"{span}: ics and json name different days")
    if str(calendar.get("X-WR-CALNAME")) != "Closed days":
        failures.append(f"{span}: the ics calendar is named {calendar.get('X-WR-CALNAME')!r}")
    for event, o in zip(events, objects):
        reasons = [o["holiday_en"]] if o["holiday_en"] else []
        reasons += ["weekend"] if o["weekend"] else []
        if o["closure"]:
            reasons.append(f"{o['closure']['en']} ({o['closure']['source']['en']})")
        reasons += ["closed file"] if o["closed_file"] else []
        if str(event["SUMMARY"]) != ", ".join(reasons):
            failures.append(f"{span}: {o['date']} ics summary {str(event['SUMMARY'])!r}")
            break
    print(f"ok: {' '.join(span)}: {len(closed)} closed days, {expected} business days, as numpy counts")

for failure in failures[:20]:
    print("FAIL:", failure, file=sys.stderr)
sys.exit(1 if failures else 0)

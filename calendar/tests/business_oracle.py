#!/usr/bin/python3
"""Checks the business days of our calendar against numpy's busday_count and
busday_offset (roll="forward"), given the same weekmask and closed days.

Usage: business_oracle.py CASES_PROGRAM
Exits 77 (skipped) with one line when numpy is missing."""
import subprocess
import sys

try:
    import numpy as np
except ImportError:
    print("numpy is missing (Debian: python3-numpy): business-day oracle skipped")
    sys.exit(77)


def check(tag, mask, closed, counts, offsets):
    holidays = np.array(closed, dtype="datetime64[D]")
    failures = 0
    if counts:
        frm = np.array([c[0] for c in counts], dtype="datetime64[D]")
        to = np.array([c[1] for c in counts], dtype="datetime64[D]")
        ours = np.array([c[2] for c in counts])
        theirs = np.busday_count(frm, to, weekmask=mask, holidays=holidays)
        for i in np.nonzero(ours != theirs)[0][:5]:
            print(f"{tag}: count {counts[i][0]}..{counts[i][1]}: ours {ours[i]}, numpy {theirs[i]}")
        failures += int(np.count_nonzero(ours != theirs))
    if offsets:
        day = np.array([o[0] for o in offsets], dtype="datetime64[D]")
        n = np.array([o[1] for o in offsets])
        ours = np.array([o[2] for o in offsets], dtype="datetime64[D]")
        theirs = np.busday_offset(day, n, roll="forward", weekmask=mask, holidays=holidays)
        for i in np.nonzero(ours != theirs)[0][:5]:
            print(f"{tag}: offset {offsets[i][0]} by {offsets[i][1]}: ours {ours[i]}, numpy {theirs[i]}")
        failures += int(np.count_nonzero(ours != theirs))
    print(f"{tag}: {len(counts)} counts, {len(offsets)} offsets, {len(closed)} closed days, "
          f"{failures} differences")
    return failures


def main():
    out = subprocess.run([sys.argv[1]], check=True, capture_output=True, text=True).stdout
    failures = 0
    calendars = 0
    current = None
    for line in out.splitlines() + ["calendar end -"]:
        kind, *rest = line.split()
        if kind == "calendar":
            if current:
                failures += check(*current)
                calendars += 1
            current = (rest[0], rest[1], [], [], [])
        elif kind == "closed":
            current[2].append(rest[0])
        elif kind == "count":
            current[3].append((rest[0], rest[1], int(rest[2])))
        elif kind == "offset":
            current[4].append((rest[0], int(rest[1]), rest[2]))
        else:
            raise SystemExit(f"unexpected line: {line}")
    if calendars == 0:
        raise SystemExit("the cases program wrote no calendar")
    sys.exit(1 if failures else 0)


main()

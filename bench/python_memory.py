#!/usr/bin/python3
"""The memory that many business calendars of one kind take, each used once.

    PYTHONPATH=build/python /usr/bin/python3 bench/python_memory.py [COUNT]

Reads the process's peak and resident memory (VmHWM, VmRSS of
/proc/self/status): what the C++ tables take too, which tracemalloc does not
see. The calendars are made and asked one after another, and all kept.
"""

import sys

import numpy as np

import shunshu


def status(field):
    """A field of /proc/self/status, in KiB."""
    with open("/proc/self/status", encoding="ascii") as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    raise KeyError(field)


def main():
    """Make COUNT calendars, use each, and print what they added."""
    count = int(sys.argv[1]) if len(sys.argv) > 1 else 200
    days = np.arange(np.datetime64("2026-01-01"), np.datetime64("2026-03-01"))
    offsets = np.ones(days.size, dtype=np.int64)
    # The holidays' own tables, which every calendar shares, before the baseline.
    shunshu.is_holiday(days)
    warm = shunshu.BusinessCalendar(calendar="national")
    warm.business_days_between(days, days[::-1])
    peak, resident = status("VmHWM"), status("VmRSS")
    kept = []
    for _ in range(count):
        calendar = shunshu.BusinessCalendar(calendar="banks")
        calendar.business_days_between(days, days[::-1])
        calendar.advance(days, offsets)
        calendar.is_business_day(days)
        kept.append(calendar)
    added_peak = (status("VmHWM") - peak) / 1024
    added_resident = (status("VmRSS") - resident) / 1024
    print(f"{count} BusinessCalendar(calendar=\"banks\"), each used: "
          f"peak +{added_peak:.1f} MiB, resident +{added_resident:.1f} MiB "
          f"({added_resident * 1024 / count:.1f} KiB a calendar)")


if __name__ == "__main__":
    main()

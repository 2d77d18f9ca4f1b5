#!/usr/bin/env python3
"""Run the C++ calendar benchmarks and print the tables docs/speed.md quotes.

    /usr/bin/python3 bench/figures.py [--build build] [--core 11] [--runs 3]

Runs every calendar benchmark binary the build has (calendar_bench with
Debian's QuantLib, and, once bench/quantlib_default.sh has been run,
calendar_bench_quantlib_default and calendar_bench_quantlib_same_flags),
each pinned to one core with taskset, RUNS times in turn, and the resident
size of `shunshu-cli day`. Each figure is printed as its range over the
runs (lowest-highest); a ratio is that of each run, taken in one process.
The load average before each run is printed with the tables, as the
figures of a shared machine depend on it.
"""

import argparse
import json
import os
import subprocess
import sys

BINARIES = [
    ("calendar_bench", "Debian's build"),
    ("calendar_bench_quantlib_default", "default build"),
    ("calendar_bench_quantlib_same_flags", "our flags"),
]

# The benchmarks a binary linked to another QuantLib repeats: QuantLib's and
# ours beside them, so that each ratio is taken in one process; the rest
# does not depend on QuantLib and runs in calendar_bench alone.
QUANTLIB_FILTER = "QuantLib|Gap|EveryDay|^BM_Advance250$|^BM_BusinessDaysBetweenOneYear$"


def load():
    with open("/proc/loadavg", encoding="ascii") as f:
        return f.read().split()[0]


def run_binary(path, core, only_quantlib):
    command = ["taskset", "-c", str(core), path, "--benchmark_format=json"]
    if only_quantlib:
        command.append("--benchmark_filter=" + QUANTLIB_FILTER)
    out = subprocess.run(command, check=True, capture_output=True, text=True).stdout
    report = json.loads(out)
    return {b["name"]: b for b in report["benchmarks"]}


def resident_kb(cli, core):
    """The peak resident size of one `shunshu-cli day` run, in kB.

    GNU time reports it: a child of this process would count the
    interpreter's own size, which a forked child carries until it execs.
    """
    result = subprocess.run(["/usr/bin/time", "-f", "%M", "taskset", "-c", str(core), cli,
                             "day", "2026-05-06"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                            check=True)
    return int(result.stderr.strip().splitlines()[-1])


def number(value):
    if value >= 100:
        return f"{value:,.0f}"
    return f"{value:.1f}" if value >= 10 else f"{value:.2f}"


def span(values, unit=""):
    lo, hi = min(values), max(values)
    text = number(lo) if number(lo) == number(hi) else f"{number(lo)}–{number(hi)}"
    return text + unit


def duration(values_ns):
    """A range of nanoseconds, in ns or µs."""
    if min(values_ns) >= 1000:
        return span([v / 1000 for v in values_ns], " µs")
    return span(values_ns, " ns")


def ratio(values):
    return span(values, "×")


def per_query(bench):
    return 1e9 / bench["items_per_second"]


def table(header, rows):
    print("| " + " | ".join(header) + " |")
    print("|" + "---|" * len(header))
    for row in rows:
        print("| " + " | ".join(row) + " |")
    print()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build")
    parser.add_argument("--core", type=int, default=11)
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()
    bench_dir = os.path.join(args.build, "bench")
    present = [(b, name) for b, name in BINARIES
               if os.access(os.path.join(bench_dir, b), os.X_OK)]
    if not present or present[0][0] != "calendar_bench":
        sys.exit(f"figures.py: no calendar_bench in {bench_dir}")

    runs = []  # per run: {binary: {benchmark name: result}}
    loads = []
    for _ in range(args.runs):
        loads.append(load())
        results = {}
        for binary, _ in present:
            results[binary] = run_binary(os.path.join(bench_dir, binary), args.core,
                                         binary != "calendar_bench")
        runs.append(results)

    def values(binary, name, key):
        return [r[binary][name][key] for r in runs]

    def times(binary, name):
        return [per_query(r[binary][name]) for r in runs]

    def ratios(binary_a, name_a, binary_b, name_b):
        return [per_query(r[binary_a][name_a]) / per_query(r[binary_b][name_b]) for r in runs]

    context = subprocess.run(["git", "log", "-1", "--format=%h %s"], capture_output=True,
                             text=True, check=False).stdout.strip()
    print(f"Commit {context}; {args.runs} runs pinned to core {args.core}; "
          f"load average before each run: {', '.join(loads)}.\n")

    base = "calendar_bench"
    print("## Every day of 1949–2150, or 29 start days (CalendarBench, BusinessBench)\n")
    header = ["operation", "ours"]
    peers = present
    for _, name in peers:
        header += [f"QuantLib, {name}", "ratio"]
    rows = []
    for label, ours, theirs in [
            ("`IsHoliday`", "BM_IsHolidayEveryDay/2", "BM_QuantLibIsBusinessDayEveryDay"),
            ("`HolidayOn`", "BM_HolidayOnEveryDay", None),
            ("`IsBusinessDay`", "BM_IsBusinessDayEveryDay", "BM_QuantLibIsBusinessDayEveryDay"),
            ("`Advance(day, 250)`", "BM_Advance250", "BM_QuantLibAdvance250"),
            ("`BusinessDaysBetween`, one year", "BM_BusinessDaysBetweenOneYear",
             "BM_QuantLibBusinessDaysBetweenOneYear")]:
        # Ours as calendar_bench times it; each ratio is to ours in the
        # peer's own binary.
        row = [label, duration(times(base, ours))]
        for binary, _ in peers:
            if theirs is None:
                row += ["", ""]
            else:
                row += [duration(times(binary, theirs)),
                        ratio(ratios(binary, theirs, binary, ours))]
        rows.append(row)
    table(header, rows)
    print("`IsHoliday` by equinox source: "
          + ", ".join(f"{n} {duration(times(base, f'BM_IsHolidayEveryDay/{i}'))}"
                      for i, n in [(0, "previous formulas"), (1, "new formulas"),
                                   (2, "ephemeris")]) + ".\n")

    print("## Each query against its floor (GoalsBench)\n")
    rows = []
    for label, name in [
            ("`IsHoliday`, 1949–2150", "BM_IsHolidayRandomDays/manual_time"),
            ("`HolidayOn`, against `IsHoliday`", "BM_HolidayOnAgainstIsHoliday/manual_time"),
            ("`Advance(day, 250)`, 2,000 business days of 2000–2099",
             "BM_Advance250RandomStarts/manual_time"),
            ("`BusinessDaysBetween`, one year, 2,000 starts",
             "BM_BusinessDaysBetweenOneYearRandomStarts/manual_time"),
            ("`IsBusinessDay`, 1949–2150", "BM_IsBusinessDayRandomDays/manual_time")]:
        conv = "conv_ratio" in runs[0][base][name]
        rows.append([label, duration(values(base, name, "ns")),
                     duration(values(base, name, "floor_ns")),
                     ratio(values(base, name, "ratio")),
                     duration(values(base, name, "conv_floor_ns")) if conv else "",
                     ratio(values(base, name, "conv_ratio")) if conv else ""])
    table(["operation, over random days or starts", "ours", "floor", "ratio",
           "floor with the conversion", "ratio"], rows)
    rows = []
    for binary, name in present:
        b = "BM_QuantLibIsHolidayAgainstOurs/manual_time"
        rows.append([f"QuantLib `isHoliday` ({name}) against `IsHoliday`",
                     duration(values(binary, b, "ns")), duration(values(binary, b, "floor_ns")),
                     ratio(values(binary, b, "ratio"))])
    table(["operation", "QuantLib", "ours", "ratio"], rows)

    print("## The gaps to QuantLib (BM_GapToQuantLib, 2,000 random days of 2000–2099)\n")
    labels = ["`isHoliday` / `IsHoliday`", "`isBusinessDay` / `IsBusinessDay`",
              "`advance(d, 250, Days)` / `Advance(d, 250)`",
              "one-year `businessDaysBetween` / `BusinessDaysBetween`"]
    for binary, name in present:
        rows = []
        for i, label in enumerate(labels):
            b = f"BM_GapToQuantLib/{i}/manual_time"
            rows.append([label, duration(values(binary, b, "ql_ns")),
                         duration(values(binary, b, "ns")), ratio(values(binary, b, "ratio")),
                         f"{ratio(values(binary, b, 'to_floor'))} "
                         f"({duration(values(binary, b, 'floor_ns'))})",
                         f"{ratio(values(binary, b, 'to_conv_floor'))} "
                         f"({duration(values(binary, b, 'conv_floor_ns'))})"])
        print(f"QuantLib's {name} ({binary}):\n")
        table(["query", "QuantLib", "ours", "ratio", "ours / floor", "ours / floor with the "
               "conversion"], rows)

    print("## Long spans (GoalsBench)\n")
    rows = []
    for label, name, key in [
            ("a count, years not seen (efPrevious)", "BM_CountFirstTimePerYear/iterations:20",
             "ns_per_year"),
            ("a count, years seen, efNew 2000–4600", "BM_CountSeenPerYear/1/2000/4600",
             "ns_per_year"),
            ("a count, years seen, efPrevious 0001–9999", "BM_CountSeenPerYear/0/1/9999",
             "ns_per_year"),
            ("a count, years seen, efEphemeris 0001–2300", "BM_CountSeenPerYear/2/1/2300",
             "ns_per_year"),
            ("`HolidaysBetween`, years not seen (efNew)",
             "BM_HolidaysBetweenFirstTimePerYear/iterations:7", "ns_per_year"),
            ("`HolidaysBetween`, 2026", "BM_HolidaysBetweenPerYear/2/2026/2026", "ns_per_year"),
            ("`HolidaysBetween`, 1949–2150", "BM_HolidaysBetweenPerYear/2/1949/2150",
             "ns_per_year"),
            ("`HolidaysBetween`, 0001–9999", "BM_HolidaysBetweenPerYear/0/1/9999",
             "ns_per_year")]:
        # A rate counter inverted: seconds per year, or per holiday.
        row = [label, duration([v * 1e9 for v in values(base, name, key)])]
        row.append(duration([v * 1e9 for v in values(base, name, "ns_per_holiday")])
                   if "ns_per_holiday" in runs[0][base][name] else "")
        rows.append(row)
    table(["query", "per year of span", "per holiday"], rows)

    cli = os.path.join(args.build, "cli", "shunshu-cli")
    if os.access(cli, os.X_OK):
        sizes = [resident_kb(cli, args.core) / 1024 for _ in range(max(args.runs, 5))]
        print(f"## Resident size\n\n`shunshu-cli day 2026-05-06`, peak resident size over "
              f"{len(sizes)} runs: {span(sizes, ' MB')} ({', '.join(f'{s:.2f}' for s in sizes)}).")


if __name__ == "__main__":
    main()

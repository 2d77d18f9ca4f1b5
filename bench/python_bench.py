#!/usr/bin/python3
"""shunshu against numpy and python3-holidays, in one process.

    PYTHONPATH=build/python /usr/bin/python3 bench/python_bench.py

Each figure is the best of several runs; the ratios are numpy's (or
python3-holidays') time over ours, so above 1 means shunshu is faster.
"""

import argparse
import datetime
import os
import sys
import timeit

import numpy as np

import shunshu

N = 10**6


def best(function, repeat, number=1):
    """The best time of one call of function, in seconds."""
    return min(timeit.repeat(function, repeat=repeat, number=number)) / number


def row(name, ours, theirs, per, peer):
    """One line of the table: times per item and the ratio."""
    print(f"{name:<34} {ours / per * 1e9:9.2f} ns {theirs / per * 1e9:10.2f} ns "
          f"{theirs / ours:8.1f}x  ({peer})")


def main():
    """Run the four comparisons and print the table."""
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--repeat", type=int, default=5)
    parser.add_argument("--large", type=int, default=10**8,
                        help="dates of the flat-memory run of is_holiday (0: none)")
    args = parser.parse_args()

    import holidays as holidays_package

    rng = np.random.default_rng(20260101)
    first = np.datetime64("1990-01-01", "D").astype(np.int64)
    last = np.datetime64("2060-12-31", "D").astype(np.int64)
    begin = rng.integers(first, last, N).view("datetime64[D]")
    end = rng.integers(first, last, N).view("datetime64[D]")
    dates = rng.integers(first, last, N).view("datetime64[D]")
    offsets = rng.integers(-500, 500, N)

    banks = shunshu.BusinessCalendar(banks=True)
    # The same weekmask and closed days, 1949..2150.
    numpy_calendar = banks.to_numpy("1949-01-01", "2151-01-01")
    holiday_days = np.array([h.date for h in shunshu.holidays("1949-01-01", "2150-12-31")],
                            dtype="datetime64[D]")

    # The answers agree before anything is timed. numpy 1.24 counts a reversed
    # span as [end, begin), numpy 1.25 and shunshu as (end, begin]: shifted by a day.
    forward = begin <= end
    counts = banks.business_days_between(begin, end)
    assert np.array_equal(counts[forward], np.busday_count(begin[forward], end[forward],
                                                           busdaycal=numpy_calendar))
    assert np.array_equal(counts[~forward], -np.busday_count(end[~forward] + 1,
                                                             begin[~forward] + 1,
                                                             busdaycal=numpy_calendar))
    assert np.array_equal(banks.advance(dates, offsets),
                          np.busday_offset(dates, offsets, roll="forward",
                                           busdaycal=numpy_calendar))
    assert np.array_equal(shunshu.is_holiday(dates), np.isin(dates, holiday_days))
    # Warm the tables up (each is built once, on first use).
    banks.is_business_day(dates[:1])
    shunshu.is_holiday(dates[:1])

    print(f"numpy {np.__version__}, python3-holidays {holidays_package.__version__}, "
          f"Python {sys.version.split()[0]}, "
          f"OPENBLAS_CORETYPE={os.environ.get('OPENBLAS_CORETYPE', '(unset)')}")
    print(f"{'':<34} {'shunshu':>12} {'peer':>13} {'ratio':>9}")
    row(f"business_days_between, {N} pairs",
        best(lambda: banks.business_days_between(begin, end), args.repeat),
        best(lambda: np.busday_count(begin, end, busdaycal=numpy_calendar), args.repeat),
        N, "numpy.busday_count, same holidays")
    row(f"advance, {N} dates",
        best(lambda: banks.advance(dates, offsets), args.repeat),
        best(lambda: np.busday_offset(dates, offsets, roll="forward",
                                      busdaycal=numpy_calendar), args.repeat),
        N, "numpy.busday_offset, same holidays")
    row(f"is_holiday, {N} datetime64[D]",
        best(lambda: shunshu.is_holiday(dates), args.repeat),
        best(lambda: np.isin(dates, holiday_days), args.repeat),
        N, "numpy.isin against the holiday array")

    # python3-holidays fills a year's dict on its first look-up: the expression
    # "date in holidays.JP()" builds and fills one per call; a kept instance
    # answers from its dict.
    jp = holidays_package.JP()
    calls = 100_000
    for day, what in [(datetime.date(2026, 5, 6), "a holiday"),
                      (datetime.date(2026, 5, 7), "no holiday")]:
        assert (day in jp) == (shunshu.holiday_on(day) is not None)
        ours = best(lambda: shunshu.holiday_on(day), args.repeat, calls)
        row(f"holiday_on(date), {what}", ours,
            best(lambda: day in holidays_package.JP(), args.repeat, 200),
            1, "date in holidays.JP(), as written")
        row(f"holiday_on(date), {what}", ours,
            best(lambda: day in jp, args.repeat, calls),
            1, "date in jp, one kept JP()")

    scalar_calls(jp, banks, args.repeat)
    wide_spans(banks, args.repeat)
    small_arrays(banks, numpy_calendar, holiday_days, args.repeat)
    lists_of_dates(banks, args.repeat)
    if args.large:
        large_arrays(args.large, args.repeat)


def scalar_calls(jp, banks, repeat):
    """Each scalar call against one kept JP()'s "d in jp", for a date and an ISO str.

    The ratio here is ours over the peer's: at most 1.2 is the goal.
    """
    calls = 100_000
    day = datetime.date(2026, 5, 6)
    for value in (day, day.isoformat()):
        kind = type(value).__name__
        assert value in jp and shunshu.is_holiday(value) and shunshu.holiday_name(value) == "振替休日"
        assert shunshu.holiday_on(value).date == day and not banks.is_business_day(value)
        assert banks.adjust(value) == np.datetime64("2026-05-07")
        assert banks.advance(value, 1) == np.datetime64("2026-05-08")
        assert banks.business_days_between(value, "2026-05-11") == 2
        peer = best(lambda: value in jp, repeat, calls)
        print(f"\none {kind}: d in jp {peer * 1e9:.0f} ns")
        for name, call in [
                ("is_holiday", lambda: shunshu.is_holiday(value)),
                ("holiday_name", lambda: shunshu.holiday_name(value)),
                ("holiday_on", lambda: shunshu.holiday_on(value)),
                ("is_business_day", lambda: banks.is_business_day(value)),
                ("adjust", lambda: banks.adjust(value)),
                ("advance", lambda: banks.advance(value, 1)),
                ("business_days_between", lambda: banks.business_days_between(value, value))]:
            ours = best(call, repeat, calls)
            print(f"  {name + '(' + kind + ')':<34} {ours * 1e9:7.0f} ns "
                  f"{ours / peer:6.2f}x of d in jp")


def wide_spans(banks, repeat):
    """The array calls on random days of 1800..2297: beyond 1949..2150, up to
    the ephemeris's last year (an advance by 500 from 2297 stays in 2300)."""
    rng = np.random.default_rng(1)
    first = np.datetime64("1800-01-01", "D").astype(np.int64)
    last = np.datetime64("2297-12-31", "D").astype(np.int64)
    begin = rng.integers(first, last, N).view("datetime64[D]")
    end = rng.integers(first, last, N).view("datetime64[D]")
    offsets = rng.integers(-500, 500, N)
    print(f"\n{N} random days of 1800..2297")
    for name, call in [("business_days_between", lambda: banks.business_days_between(begin, end)),
                       ("advance", lambda: banks.advance(begin, offsets)),
                       ("is_holiday", lambda: shunshu.is_holiday(begin))]:
        call()
        print(f"  {name:<34} {best(call, repeat) / N * 1e9:7.2f} ns an item")


def spread(call, repeat, number):
    """The time of one call: (best, worst) of repeat rounds, each the mean of number calls."""
    times = timeit.repeat(call, repeat=repeat, number=number)
    return min(times) / number, max(times) / number


def small_arrays(banks, numpy_calendar, holiday_days, repeat):
    """Each array call at 1, 10 and 1000 items against numpy's own equivalent.

    The ratio is ours over numpy's, best over best and worst over worst of
    the rounds: at most 1 is the goal.
    """
    rng = np.random.default_rng(11)
    first = np.datetime64("1990-01-01", "D").astype(np.int64)
    print("\nsmall arrays: ours / numpy's (best..worst of the rounds)")
    for size in (1, 10, 1000):
        dates = rng.integers(first, first + 25_000, size).view("datetime64[D]")
        other = rng.integers(first, first + 25_000, size).view("datetime64[D]")
        offsets = rng.integers(-50, 50, size)
        number = max(2_000, 200_000 // size)
        for name, ours, theirs in [
                ("is_holiday", lambda: shunshu.is_holiday(dates),
                 lambda: np.isin(dates, holiday_days)),
                ("is_business_day", lambda: banks.is_business_day(dates),
                 lambda: np.is_busday(dates, busdaycal=numpy_calendar)),
                ("business_days_between", lambda: banks.business_days_between(dates, other),
                 lambda: np.busday_count(dates, other, busdaycal=numpy_calendar)),
                ("advance", lambda: banks.advance(dates, offsets),
                 lambda: np.busday_offset(dates, offsets, roll="forward",
                                          busdaycal=numpy_calendar))]:
            mine = spread(ours, repeat, number)
            peer = spread(theirs, repeat, number)
            print(f"  {name:<22} {size:>5} items  {mine[0] * 1e9:8.0f} ns  numpy "
                  f"{peer[0] * 1e9:8.0f} ns  {mine[0] / peer[0]:5.2f}..{mine[1] / peer[1]:5.2f}x")


def lists_of_dates(banks, repeat):
    """A Python list of dates or strings against a loop of the scalar calls.

    The ratio is the list's time over the loop's: at most 1 is the goal.
    """
    days = np.arange(np.datetime64("2020-01-01"), np.datetime64("2020-01-01") + 1000)
    print("\nlists of 1000: the list / a loop of scalar calls (best..worst of the rounds)")
    for kind, values in [("datetime.date", [d.item() for d in days]),
                         ("str", [str(d) for d in days])]:
        for name, whole, one in [
                ("is_holiday", shunshu.is_holiday, shunshu.is_holiday),
                ("is_business_day", banks.is_business_day, banks.is_business_day),
                ("adjust", banks.adjust, banks.adjust)]:
            listed = spread(lambda: whole(values), repeat, 50)
            looped = spread(lambda: [one(v) for v in values], repeat, 50)
            print(f"  {name + '(' + kind + ')':<32} {listed[0] / len(values) * 1e9:6.0f} ns a date"
                  f"  loop {looped[0] / len(values) * 1e9:6.0f} ns  "
                  f"{listed[0] / looped[0]:5.2f}..{listed[1] / looped[1]:5.2f}x")


def large_arrays(size, repeat):
    """is_holiday on size dates: the time a date, and the peak of what numpy
    and Python allocate during the calls (tracemalloc) against the output."""
    import tracemalloc

    rng = np.random.default_rng(7)
    first = np.datetime64("1990-01-01", "D").astype(np.int64)
    last = np.datetime64("2060-12-31", "D").astype(np.int64)
    print(f"\nis_holiday on {size} dates (input {size * 8 / 2**20:.0f} MiB, "
          f"output {size / 2**20:.0f} MiB)")
    for unit in ("D", "ns"):
        dates = np.empty(size, f"datetime64[{unit}]")
        for start in range(0, size, 10**6):  # filled a piece at a time: no full-size temporary
            piece = rng.integers(first, last, min(10**6, size - start)).view("datetime64[D]")
            dates[start:start + piece.size] = piece
        sample = dates[:: max(1, size // 10**5)]
        assert np.array_equal(shunshu.is_holiday(sample),
                              shunshu.is_holiday(sample.astype("datetime64[D]")))
        tracemalloc.start()
        times = timeit.repeat(lambda: shunshu.is_holiday(dates), repeat=repeat, number=1)
        peak = tracemalloc.get_traced_memory()[1]
        tracemalloc.stop()
        per = sorted(t / size * 1e9 for t in times)
        print(f"  datetime64[{unit}]: {per[0]:.2f}..{per[-1]:.2f} ns a date over {repeat} runs; "
              f"peak allocated {peak / 2**20:.1f} MiB beyond the input")
        del dates


if __name__ == "__main__":
    main()

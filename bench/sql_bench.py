#!/usr/bin/env python3
"""The SQL extensions against the usual SQL, side by side on the same data.

    bench/sql_bench.sh [BUILD]          starts a server of its own and runs this

    sql_bench.py --sqlite EXTENSION [--rounds N]   (PGHOST etc. name the server)

Each figure is a ratio, the extension's time over the peer's, measured in
the same process in interleaved rounds; the median and the range of the
rounds are printed. PostgreSQL's times are the executor's own (EXPLAIN
ANALYZE's "Execution Time", with TIMING OFF), so the client does not count.
"""
import argparse
import re
import sqlite3
import statistics
import subprocess
import time

FIRST, LAST = "1949-01-01", "2150-12-31"
DAYS = "(SELECT date '1949-01-01' + i AS d FROM generate_series(0, date '2150-12-31' - date '1949-01-01') AS i) AS s"


def psql(sql):
    run = subprocess.run(["psql", "-X", "-q", "-At", "-v", "ON_ERROR_STOP=1", "-c", sql],
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, check=False)
    if run.returncode:
        raise SystemExit(run.stdout.decode())
    return run.stdout.decode().strip()


def executor_ms(query):
    out = psql(f"EXPLAIN (ANALYZE, TIMING OFF, SUMMARY ON) {query}")
    return float(re.search(r"Execution Time: ([0-9.]+) ms", out).group(1))


def rounds_of(pairs, rounds):
    """Runs each (name, query) once per round, interleaved; times in ms."""
    times = {name: [] for name, _ in pairs}
    for _ in range(rounds):
        for name, query in pairs:
            times[name].append(executor_ms(query))
    return times


def report(title, times, ours, peer, goal):
    ratios = sorted(a / b for a, b in zip(times[ours], times[peer]))
    print(f"{title}: {ours} / {peer} = {statistics.median(ratios):.2f}x "
          f"(range {ratios[0]:.2f}-{ratios[-1]:.2f} over {len(ratios)} rounds; "
          f"median {statistics.median(times[ours]):.1f} ms against "
          f"{statistics.median(times[peer]):.1f} ms; goal {goal})")


def postgresql(rounds):
    psql("CREATE EXTENSION IF NOT EXISTS shunshu")
    psql("DROP TABLE IF EXISTS holidays, spans")
    # The hand-kept table of holidays (a "祝日マスタ"), with the same days.
    psql("CREATE TABLE holidays (day date PRIMARY KEY, name text NOT NULL)")
    psql(f"INSERT INTO holidays SELECT day, name FROM generate_series(1949, 2150) AS y, "
         f"shunshu.holidays(y)")
    psql("CREATE TABLE spans AS SELECT i AS id, date '2000-01-01' + (i * 7919) % 14600 AS from_day "
         "FROM generate_series(1, 100000) AS i")
    psql("ALTER TABLE spans ADD COLUMN to_day date")
    psql("UPDATE spans SET to_day = (from_day + interval '1 year')::date")
    psql("VACUUM ANALYZE holidays")
    psql("VACUUM ANALYZE spans")
    psql("ALTER SYSTEM SET max_parallel_workers_per_gather = 0")
    psql("SELECT pg_reload_conf()")

    pairs = [
        ("is_holiday", f"SELECT count(*) FROM {DAYS} WHERE shunshu.is_holiday(d)"),
        ("IN (holidays)", f"SELECT count(*) FROM {DAYS} WHERE d IN (SELECT day FROM holidays)"),
        ("dow = 0", f"SELECT count(*) FROM {DAYS} WHERE extract(dow FROM d) = 0"),
    ]
    counts = [psql(query) for _, query in pairs[:2]]
    assert counts[0] == counts[1], counts
    print(f"PostgreSQL, the holidays of {FIRST[:4]}-{LAST[:4]} over generate_series "
          f"({counts[0]} holidays):")
    times = rounds_of(pairs, rounds)
    report("  against the table", times, "is_holiday", "IN (holidays)", "<= 1.0x")
    report("  against a built-in", times, "is_holiday", "dow = 0", "<= 1.3x")

    ours = "SELECT sum(shunshu.business_days_between(from_day, to_day)) FROM spans"
    # The usual count: every day of the span, less weekends and the table's holidays.
    theirs = ("SELECT sum(n) FROM spans, LATERAL (SELECT count(*) AS n "
              "FROM generate_series(from_day, to_day - 1, interval '1 day') AS g(t) "
              "WHERE extract(isodow FROM t) < 6 "
              "AND NOT EXISTS (SELECT 1 FROM holidays AS h WHERE h.day = t::date)) AS c")
    a, b = psql(ours), psql(theirs)
    assert a == b, (a, b)
    print(f"PostgreSQL, business_days_between on 100000 one-year spans ({a} days):")
    times = rounds_of([("business_days_between", ours), ("anti-join", theirs)],
                      max(3, rounds // 3))
    ratios = sorted(b / a for a, b in zip(times["business_days_between"], times["anti-join"]))
    print(f"  anti-join / business_days_between = {statistics.median(ratios):.0f}x faster "
          f"(range {ratios[0]:.0f}-{ratios[-1]:.0f} over {len(ratios)} rounds; "
          f"median {statistics.median(times['business_days_between']):.1f} ms against "
          f"{statistics.median(times['anti-join']):.1f} ms; goal >= 100x)")


def sqlite(extension, rounds):
    db = sqlite3.connect(":memory:")
    db.enable_load_extension(True)
    db.load_extension(extension)
    db.execute("CREATE TABLE t (d TEXT NOT NULL)")
    db.execute("WITH RECURSIVE i(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM i WHERE n < 999999) "
               "INSERT INTO t SELECT date('1949-01-01', '+' || (n % 73774) || ' days') FROM i")
    queries = {
        "shunshu_is_holiday": "SELECT count(*) FROM t WHERE shunshu_is_holiday(d)",
        "strftime('%w')": "SELECT count(*) FROM t WHERE strftime('%w', d) = '0'",
    }
    times = {name: [] for name in queries}
    for _ in range(rounds):
        for name, query in queries.items():
            start = time.perf_counter()
            db.execute(query).fetchone()
            times[name].append((time.perf_counter() - start) * 1000)
    print("SQLite, 1000000 rows of ISO dates:")
    report("  against a built-in", times, "shunshu_is_holiday", "strftime('%w')", "<= 1.5x")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--sqlite", required=True, help="the SQLite extension")
    parser.add_argument("--rounds", type=int, default=9)
    args = parser.parse_args()
    postgresql(args.rounds)
    sqlite(args.sqlite, args.rounds)


if __name__ == "__main__":
    main()

"""The SQLite extension through Python's sqlite3 module.

SHUNSHU_SQLITE_EXTENSION names the built extension (without its suffix),
SHUNSHU_OFFICIAL_FILE an official list file.
"""

import os
import re
import sqlite3

import pytest

EXTENSION = os.environ["SHUNSHU_SQLITE_EXTENSION"]
OFFICIAL_FILE = os.environ["SHUNSHU_OFFICIAL_FILE"]


@pytest.fixture
def db():
    conn = sqlite3.connect(":memory:")
    conn.enable_load_extension(True)
    conn.load_extension(EXTENSION)
    conn.enable_load_extension(False)
    yield conn
    conn.close()


@pytest.fixture
def official():
    with open(OFFICIAL_FILE, "rb") as f:
        return f.read()


@pytest.mark.parametrize("query, expected", [
    ("shunshu_is_holiday('2019-05-06')", 1),
    ("shunshu_is_holiday('2019/5/7')", 0),
    ("shunshu_holiday_name('2019-05-06', 'en')", "Substitute Holiday"),
    ("shunshu_holiday_name('2026-05-07')", None),
    ("shunshu_next_holiday('2026-12-31')", "2027-01-01"),
    ("shunshu_previous_holiday('2026-01-01')", "2025-11-24"),
    ("shunshu_is_business_day('2026-12-31', 'banks')", 0),
    ("shunshu_is_business_day('2026-12-29', 'government')", 0),
    ("shunshu_business_adjust('2026-05-31', 'modified_preceding')", "2026-05-29"),
    ("shunshu_business_adjust('2026-05-31', 'modified-following')", "2026-05-29"),
    ("shunshu_business_add('2026-05-08', -3)", "2026-04-30"),
    ("shunshu_business_add('2026-01-05', 1, 'national', 'following', "
     "json_array('2026-01-06', '2026-01-07'))", "2026-01-08"),
    ("shunshu_business_days_between('2026-01-01', '2027-01-01', 'exchange')", 242),
    ("shunshu_business_days_between('2027-01-01', '2026-01-01', 'exchange')", -242),
    ("shunshu_business_days_between('2026-01-01', '2026-01-02', 'national', '', '2026-01-01')",
     1),
])
def test_scalars(db, query, expected):
    assert db.execute(f"SELECT {query}").fetchone()[0] == expected


@pytest.mark.parametrize("query, message", [
    ("shunshu_is_holiday('2027-1-1x')", "malformed date '2027-1-1x': expected YYYY-MM-DD"),
    ("shunshu_is_holiday('')", "empty date: expected YYYY-MM-DD"),
    ("shunshu_is_holiday(x'323032372d30312d3031')", "day is no date"),
    ("shunshu_is_holiday(2461407.5)", "day is no date"),
    ("shunshu_is_holiday('2400-03-20')", "no ephemeris equinox day for 2400"),
    ("shunshu_is_holiday('2027-01-01', 'old')", "unknown formula set 'old'"),
    ("shunshu_holiday_name('2027-01-01', 'JA')", "unknown language 'JA'"),
    ("shunshu_is_business_day('2027-01-01', 'tse')", "unknown calendar 'tse'"),
    ("shunshu_is_business_day('2027-01-01', 'national', 5)", "the closed days are no text"),
    ("shunshu_is_business_day('2027-01-01', 'national', '[2027-01-01')", "the closed days"),
    ("shunshu_business_add('0001-01-02', -10)", "advancing -10 business days from 0001-01-02 finds no business day"),
    ("shunshu_business_add('2027-01-01', '1')", "n is no whole number"),
    ("shunshu_business_days_between('2027-01-01', '2027-01-01', 'national', '', '', "
     "'ephemeris', x'00ff')", "official:1: the line is neither UTF-8 nor Shift_JIS"),
])
def test_errors_are_sqlite_errors(db, query, message):
    with pytest.raises(sqlite3.OperationalError, match=re.escape(message)):
        db.execute(f"SELECT {query}").fetchone()


def test_table_valued_functions(db, official):
    rows = db.execute("SELECT * FROM shunshu_holidays('2019-05-05', '2019-05-06')").fetchall()
    assert rows == [
        ("2019-05-05", "こどもの日", "Children's Day", "national", None, 0),
        ("2019-05-06", "振替休日", "Substitute Holiday", "substitute", "2019-05-05", 0),
    ]
    # The hidden columns as named constraints, and as bound parameters.
    assert db.execute("SELECT count(*) FROM shunshu_holidays WHERE first = 2026").fetchone() \
        == (18,)
    listed = db.execute("SELECT day, name, kind FROM shunshu_holidays(2027, NULL, 'ephemeris', ?) "
                        "WHERE day LIKE '2027-05-%'", (official,)).fetchall()
    assert listed[-1] == ("2027-05-10", "特別の休日", "listed")
    assert db.execute("SELECT count(*) FROM shunshu_read_official(?)", (official,)).fetchone() \
        == (17,)
    # A list cut short, built from the rows of the list, and the formula as a named constraint.
    cut = db.execute("SELECT group_concat(day || ',' || name, char(10)) FROM "
                     "(SELECT * FROM shunshu_read_official(?) WHERE day <= '2027-05-10' ORDER BY day)",
                     (official,)).fetchone()[0]
    assert db.execute("SELECT year, listed, rules FROM shunshu_official_incomplete_years "
                      "WHERE official = ? AND formula = 'new'", (cut,)).fetchall() == [(2027, 10, 17)]
    assert db.execute("SELECT key FROM shunshu_closed_reasons('2026-12-31', 'banks')").fetchall() \
        == [("bank_holiday",)]
    # In a join, once per outer row.
    assert db.execute(
        "SELECT y.value, count(h.day) FROM json_each('[2019, 2026]') AS y, "
        "shunshu_holidays(y.value) AS h GROUP BY y.value").fetchall() == [(2019, 22), (2026, 18)]
    with pytest.raises(sqlite3.OperationalError, match="missing argument"):
        db.execute("SELECT * FROM shunshu_closed_reasons").fetchall()
    with pytest.raises(sqlite3.OperationalError, match="takes a year"):
        db.execute("SELECT * FROM shunshu_holidays('2027')").fetchall()


def test_index_expression_and_generated_column(db):
    # Both need deterministic functions; with trusted_schema off, innocuous ones.
    db.execute("PRAGMA trusted_schema = OFF")
    db.execute("CREATE TABLE orders (placed TEXT NOT NULL, "
               "due TEXT GENERATED ALWAYS AS (shunshu_business_add(placed, 3, 'banks')) STORED)")
    db.execute("CREATE INDEX orders_holiday ON orders (shunshu_holiday_name(placed))")
    db.executemany("INSERT INTO orders (placed) VALUES (date('2026-01-01', ? || ' days'))",
                   [(i,) for i in range(730)])
    plan = db.execute("EXPLAIN QUERY PLAN SELECT placed FROM orders "
                      "WHERE shunshu_holiday_name(placed) = '元日'").fetchall()
    assert "USING INDEX orders_holiday" in plan[0][-1]
    assert db.execute("SELECT placed, due FROM orders WHERE shunshu_holiday_name(placed) = '元日'"
                      ).fetchall() == [("2026-01-01", "2026-01-08"), ("2027-01-01", "2027-01-07")]
    # A bad date is refused at the insert, not stored as a null.
    with pytest.raises(sqlite3.OperationalError, match="invalid date '2026-02-29'"):
        db.execute("INSERT INTO orders (placed) VALUES ('2026-02-29')")
    assert db.execute("SELECT count(*) FROM orders").fetchone() == (730,)


def test_a_year_of_days_agrees_with_the_table(db):
    holidays = db.execute("SELECT count(*) FROM shunshu_holidays(2026)").fetchone()[0]
    flagged = db.execute(
        "WITH RECURSIVE d(day) AS (SELECT '2026-01-01' UNION ALL "
        "SELECT date(day, '+1 day') FROM d WHERE day < '2026-12-31') "
        "SELECT sum(shunshu_is_holiday(day)) FROM d").fetchone()[0]
    assert flagged == holidays == 18

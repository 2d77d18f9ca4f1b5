"""The holiday queries: against shunshu-cli over 1949..2150, and by example."""

import csv
import datetime
import io

import numpy as np
import pandas as pd
import pytest

import shunshu
from shunshu import _core

FORMULAS = ["ephemeris", "new", "previous"]
FORMULA_NUMBERS = {"previous": 0, "new": 1, "ephemeris": 2}
KINDS = {"national": shunshu.HolidayKind.NATIONAL,
         "substitute": shunshu.HolidayKind.SUBSTITUTE,
         "citizens": shunshu.HolidayKind.CITIZENS}


def every_day(first="1949-01-01", last="2150-12-31"):
    return np.arange(np.datetime64(first), np.datetime64(last) + 1, dtype="datetime64[D]")


@pytest.mark.parametrize("formula", FORMULAS)
def test_every_day_of_1949_to_2150_agrees_with_the_command_line(cli, formula):
    status, out, err = cli("range", "1949-01-01", "2150-12-31", "--format", "csv",
                           "--formula", formula)
    assert status == 0, err
    rows = list(csv.DictReader(io.StringIO(out)))
    expected = [shunshu.Holiday(datetime.date.fromisoformat(r["date"]), r["name"], r["name_en"],
                                KINDS[r["kind"]],
                                datetime.date.fromisoformat(r["substitute_for"])
                                if r["substitute_for"] else None,
                                r["provisional"] == "true") for r in rows]
    assert shunshu.holidays("1949-01-01", "2150-12-31", formula=formula) == expected

    days = every_day()
    holiday_days = np.array([h.date for h in expected], dtype="datetime64[D]")
    flags = shunshu.is_holiday(days, formula=formula)
    np.testing.assert_array_equal(days[flags], holiday_days)
    names = shunshu.holiday_name(days, formula=formula)
    assert list(names[flags]) == [h.name for h in expected]
    assert set(names[~flags]) == {None}
    assert list(shunshu.holiday_name(holiday_days, lang="en", formula=formula)) == \
        [h.english_name for h in expected]
    assert list(shunshu.holiday_on(holiday_days, formula=formula)) == expected
    # The scalar look-up, one day of each kind at least.
    for holiday in expected[::97]:
        assert shunshu.holiday_on(holiday.date, formula=formula) == holiday
        assert shunshu.holiday_on(str(holiday.date), formula=formula) == holiday


@pytest.mark.parametrize("formula", FORMULAS)
def test_the_day_tables_agree_with_the_library_beyond_their_span(formula):
    # The extension keeps 1800..2300 as bits; before and after, it asks the library.
    last = "2300-12-31" if formula == "ephemeris" else "2420-12-31"
    days = every_day("1790-01-01", last).view(np.int64)
    number = FORMULA_NUMBERS[formula]
    fast, slow = np.empty(days.size, bool), np.empty(days.size, bool)
    _core.is_holiday(days, fast, number)
    _core.is_holiday(days, slow, number, table=False)
    np.testing.assert_array_equal(fast, slow)
    names = [np.empty(days.size, object), np.empty(days.size, object)]
    _core.holiday_names(days, names[0], number, False)
    _core.holiday_names(days, names[1], number, False, table=False)
    assert list(names[0]) == list(names[1])


@pytest.mark.parametrize("call, expected", [
    (lambda: shunshu.holiday_on("2026-05-06").substitute_for, datetime.date(2026, 5, 3)),
    (lambda: shunshu.holiday_on("2026-05-07"), None),
    (lambda: shunshu.holiday_on("2026-09-22").kind, shunshu.HolidayKind.CITIZENS),
    (lambda: shunshu.holiday_on("2032-09-21").provisional, True),
    (lambda: shunshu.holiday_on("2021-07-23").name, "スポーツの日"),
    (lambda: [h.date.day for h in shunshu.holidays("2026-04-29", "2026-05-06")],
     [29, 3, 4, 5, 6]),
    (lambda: len(shunshu.holidays(2026)), 18),
    (lambda: shunshu.next_holiday("2026-05-06").date, datetime.date(2026, 7, 20)),
    (lambda: shunshu.previous_holiday("2026-01-01").date, datetime.date(2025, 11, 24)),
    (lambda: [h.date.month for h in shunshu.next_holiday("2026-05-06", count=3)], [7, 8, 9]),
    (lambda: shunshu.next_holiday("9999-12-31"), None),
    (lambda: shunshu.previous_holiday("1948-07-20"), None),
    (lambda: shunshu.next_holiday("9999-12-30", count=2), []),
    (lambda: [h.date.day for h in shunshu.previous_holiday("2026-05-06", count=3)], [3, 4, 5]),
    (lambda: [h.date.day for h in shunshu.next_holiday("2026-05-02", count=1)], [3]),
    (lambda: [h.date.day for h in shunshu.previous_holiday("2026-05-06", count=1)], [5]),
    (lambda: shunshu.previous_holiday("1948-07-20", count=1), []),
    (lambda: [h.date.day for h in shunshu.next_holiday(["2026-05-02"], count=1)[0]], [3]),
    (lambda: shunshu.vernal_equinox_day(2055, formula="previous"), datetime.date(2055, 3, 20)),
    (lambda: shunshu.vernal_equinox_day(2055), datetime.date(2055, 3, 21)),
    (lambda: shunshu.autumnal_equinox_day(1979, formula="previous"), datetime.date(1979, 9, 24)),
    (lambda: shunshu.is_holiday("2400-03-18", formula="new"), True),
    (lambda: shunshu.holiday_name("2026-05-06", lang="en"), "Substitute Holiday"),
], ids=["substitute for", "no holiday", "citizens", "provisional", "2021 Sports Day moved",
        "Golden Week", "a year", "next", "previous", "next three",
        "none after 9999", "none before the law", "none listed",
        "previous three in date order", "count=1 a list", "previous count=1 a list",
        "previous count=1 none", "an array of lists", "previous formulas",
        "ephemeris", "1979 fixed", "new formulas past 2300", "english name"])
def test_queries(call, expected):
    assert call() == expected


def test_without_a_date_the_search_starts_from_today_in_japan():
    def japan():
        return datetime.datetime.now(datetime.timezone(datetime.timedelta(hours=9))).date()

    before = japan()
    found = shunshu.next_holiday(), shunshu.previous_holiday()
    if japan() != before:
        pytest.skip("midnight passed in Japan during the test")
    assert found == (shunshu.next_holiday(before), shunshu.previous_holiday(before))


@pytest.mark.parametrize("call, error, message", [
    (lambda: shunshu.holiday_on("2400-03-20"), ValueError, 'formula="new"'),
    (lambda: shunshu.holidays(2400), ValueError, 'formula="new"'),
    (lambda: shunshu.BusinessCalendar().is_business_day("2400-03-20"), ValueError,
     'formula="new"'),
    (lambda: shunshu.vernal_equinox_day(4652, formula="new"), ValueError, "does not exist"),
    (lambda: shunshu.holiday_on("2026-01-01", formula="old"), ValueError, "unknown formula"),
    (lambda: shunshu.holiday_on("2026-01-01", formula=1), TypeError, "formula"),
    (lambda: shunshu.holiday_name("2026-01-01", lang="fr"), ValueError, "language"),
    (lambda: shunshu.holidays(0), ValueError, "outside 1..9999"),
    (lambda: shunshu.holidays(True), TypeError, "a year"),
    (lambda: shunshu.holidays("2026-01-01"), TypeError, "a year"),
    (lambda: shunshu.next_holiday("2026-01-01", count=0), ValueError, "at least 1"),
    (lambda: shunshu.next_holiday("2026-01-01", count=1.0), TypeError, "count"),
    (lambda: shunshu.vernal_equinox_day("2026"), TypeError, "year"),
    (lambda: shunshu.vernal_equinox_day(2**63), ValueError, "outside 1..9999"),
    (lambda: shunshu.holidays(2027, 13), ValueError, "month 13 is outside 1..12"),
    (lambda: shunshu.holidays(2027, "x"), TypeError, r"holidays\(2027, 5\), or a first and a last"),
    (lambda: shunshu.holidays(2027.0), TypeError, r"takes a year, holidays\(2027\)"),
    (lambda: shunshu.autumnal_equinox_day(np.int64(-1)), ValueError, "outside 1..9999"),
], ids=["ephemeris past 2300", "year past 2300", "business day past 2300",
        "formula fails", "unknown formula", "formula not a str", "unknown language",
        "year 0", "bool year", "one date", "count 0", "float count", "str year", "year past int64",
        "negative numpy year", "month 13", "year and a str", "float year"])
def test_errors(call, error, message):
    with pytest.raises(error, match=message):
        call()


def test_holiday_is_a_frozen_dataclass():
    holiday = shunshu.holiday_on("2026-01-01")
    with pytest.raises(AttributeError):
        holiday.name = "x"
    assert holiday == shunshu.holidays(2026)[0]
    assert hash(holiday) == hash(shunshu.holidays(2026)[0])


# The days where the formula sets disagree: each row the holiday name under
# ephemeris, new and previous (ERR: the set cannot answer that year).
DISAGREEING_DAYS = [
    ("2055-03-20", None, None, "春分の日"),
    ("2055-03-21", "春分の日", "春分の日", None),
    ("2055-03-22", "振替休日", "振替休日", None),
    ("2107-09-23", "秋分の日", None, "秋分の日"),
    ("2107-09-24", None, "秋分の日", None),
    ("2154-03-20", None, "春分の日", "春分の日"),
    ("2154-03-21", "春分の日", None, None),
    ("2301-03-19", "ERR", "春分の日", None),
    ("2301-03-21", "ERR", None, "春分の日"),
]
SCALAR_KINDS = {
    "date": datetime.date.fromisoformat,
    "datetime": lambda t: datetime.datetime.fromisoformat(t + "T18:30"),
    "datetime64": lambda t: np.datetime64(t + "T12:00"),
    "Timestamp": lambda t: pd.Timestamp(t + " 23:59") if t < "2262" else None,  # ns: 1677..2262
    "ISO str": str,
    "slashed str": lambda t: "/".join(str(int(f)) for f in t.split("-")),
}


@pytest.mark.parametrize("kind", SCALAR_KINDS)
@pytest.mark.parametrize("formula", FORMULAS)
def test_each_formula_set_answers_its_own_days_for_every_scalar(formula, kind):
    calendar = shunshu.BusinessCalendar(formula=formula, weekend=())
    for row in DISAGREEING_DAYS:
        day, expected = SCALAR_KINDS[kind](row[0]), row[1 + FORMULAS.index(formula)]
        if day is None:
            continue
        calls = [lambda: shunshu.holiday_on(day, formula=formula),
                 lambda: shunshu.holiday_name(day, formula=formula),
                 lambda: shunshu.is_holiday(day, formula=formula),
                 lambda: calendar.is_business_day(day)]
        if expected == "ERR":
            for call in calls:
                with pytest.raises(ValueError, match="ephemeris"):
                    call()
            continue
        found = shunshu.holiday_on(day, formula=formula)
        assert (found and found.name) == expected, (row[0], kind)
        assert shunshu.holiday_name(day, formula=formula) == expected, (row[0], kind)
        assert shunshu.is_holiday(day, formula=formula) is (expected is not None), (row[0], kind)
        assert calendar.is_business_day(day) is (expected is None), (row[0], kind)


@pytest.mark.parametrize("formula", FORMULAS)
def test_japan_holidays_is_a_mapping_of_every_year(formula):
    jp = shunshu.JapanHolidays(formula=formula)
    for row in DISAGREEING_DAYS[:7]:
        expected = row[1 + FORMULAS.index(formula)]
        for kind, make in SCALAR_KINDS.items():
            key = make(row[0])
            assert (key in jp) == (expected is not None), (row[0], kind)
            assert (jp.get(key) and jp.get(key).name) == expected, (row[0], kind)
            if expected is None:
                with pytest.raises(KeyError):
                    jp[key]
            else:
                assert jp[key].name == str(jp[key]) == expected
    every = list(jp)
    assert every == sorted(every) and every[0] == datetime.date(1948, 9, 23)
    assert len(jp) == len(every) and jp[every[-1]].date == every[-1]
    assert every[-1].year == {"ephemeris": 2300, "new": 4651, "previous": 9999}[formula]
    assert "1947-01-01" not in jp and jp.get("1947-01-01", "none") == "none"
    # Past the set's last year a key is none, as iter(jp) has none there.
    after = every[-1].year + 1
    if after <= 9999:
        for key in (datetime.date(after, 1, 1), f"{after}-03-20", np.datetime64(f"{after}-01-01")):
            assert key not in jp and jp.get(key) is None
            with pytest.raises(KeyError):
                jp[key]
    assert np.datetime64("NaT") not in jp and np.datetime64(10**9, "D") not in jp
    assert np.array(["2027-01-01"], "datetime64[D]") not in jp  # an array is no key
    with pytest.raises(ValueError, match="malformed"):
        "2027-1-1" in jp  # noqa: B015
    with pytest.raises(TypeError):
        jp["2027-01-01"] = None


def test_japan_holidays_takes_the_years_an_official_list_adds():
    listed = shunshu.OfficialList([(datetime.date(2302, 1, 1), "元日")])
    jp = shunshu.JapanHolidays(official=listed)
    assert "2302-01-01" in jp and "2301-01-01" not in jp and "2302-01-02" not in jp
    assert datetime.date(2302, 1, 1) in list(jp) and datetime.date(2301, 1, 1) not in list(jp)


def test_the_package_shows_its_public_names_only():
    public = set(shunshu.__all__) | {"LAST_ANNOUNCED_YEAR", "__version__"}
    assert set(dir(shunshu)) == public
    for name in shunshu.__all__:  # reprs and pickles name them shunshu.X
        assert getattr(shunshu, name).__module__ == "shunshu", name


def test_a_months_holidays_unpack_as_date_and_name():
    may = shunshu.holidays(2026, 5)
    assert [(date.isoformat(), name) for date, name in may] == [
        ("2026-05-03", "憲法記念日"), ("2026-05-04", "みどりの日"), ("2026-05-05", "こどもの日"),
        ("2026-05-06", "振替休日")]
    assert shunshu.holidays(np.int64(2026), 12) == []
    assert [h.date.day for h in shunshu.holidays(9999, 2, formula="previous")] == [11, 23]
    assert shunshu.holidays(9999, 12, formula="previous") == []
    date, name = shunshu.holiday_on("2026-01-01")
    assert (date, name) == (datetime.date(2026, 1, 1), "元日")


def test_japan_holidays_takes_python_holidays_years_and_language():
    import holidays as peer  # python3-holidays

    theirs = peer.JP(years=2026)  # Debian's 0.10 takes no language= yet; newer ones do
    ours = shunshu.JapanHolidays(years=2026, language="en_US")
    assert list(ours) == sorted(theirs) and len(ours) == len(theirs) == 18
    assert str(ours["2026-05-06"]) == "Substitute Holiday"
    assert ours["2026-05-06"] == shunshu.holiday_on("2026-05-06")  # the same Holiday
    assert str(shunshu.JapanHolidays(years=[2026])["2026-05-06"]) == "振替休日"
    assert "2027-01-01" in ours and len(ours) == 18 + len(shunshu.holidays(2027))  # as theirs
    assert "2027-01-01" in theirs and len(theirs) == len(ours)
    with pytest.raises(ValueError, match="unknown language 'fr'"):
        shunshu.JapanHolidays(language="fr")
    with pytest.raises(TypeError, match="years must be"):
        shunshu.JapanHolidays(years="2026")

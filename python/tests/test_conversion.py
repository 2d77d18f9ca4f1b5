"""The edge: every accepted kind of date in, the caller's shape out, and
nothing but TypeError or ValueError for anything else."""

import datetime

import numpy as np
import pandas as pd
import pytest
from hypothesis import given, settings
from hypothesis import strategies as st
from hypothesis.extra import numpy as hnp

import shunshu
from shunshu import _business, _convert, _core

HOLIDAY = datetime.date(2026, 5, 6)
WORKDAY = datetime.date(2026, 5, 7)
BANKS = shunshu.BusinessCalendar(banks=True)
PREVIOUS = shunshu.BusinessCalendar(banks=True, formula="previous")


@pytest.mark.parametrize("value", [
    HOLIDAY,
    datetime.datetime(2026, 5, 6, 23, 59),
    datetime.datetime(2026, 5, 6, 1, tzinfo=datetime.timezone(datetime.timedelta(hours=-5))),
    np.datetime64("2026-05-06"),
    np.datetime64("2026-05-06T23:59:59.999999999"),
    np.datetime64("2026-05", "D") + 5,
    np.array("2026-05-06T12", dtype="datetime64[h]"),
    pd.Timestamp("2026-05-06 18:00"),
    pd.Timestamp("2026-05-06 18:00", tz="Asia/Tokyo"),
    "2026-05-06",
], ids=["date", "datetime", "aware datetime: 15:00 in Japan", "datetime64[D]",
        "datetime64[ns]", "datetime64 arithmetic", "0-d array", "Timestamp",
        "aware Timestamp", "str"])
def test_every_kind_of_scalar_is_its_date(value):
    assert shunshu.is_holiday(value) is True
    assert shunshu.holiday_name(value) == "振替休日"
    assert shunshu.holiday_on(value).date == HOLIDAY
    assert BANKS.adjust(value) == np.datetime64("2026-05-07")
    assert BANKS.business_days_between(value, "2026-05-08") == 1


UTC = datetime.timezone.utc
NEW_YEARS_EVE_UTC = datetime.datetime(2026, 12, 31, 20, 0, tzinfo=UTC)  # 2027-01-01 05:00 in Japan


@pytest.mark.parametrize("value, expected", [
    (NEW_YEARS_EVE_UTC, datetime.date(2027, 1, 1)),
    (NEW_YEARS_EVE_UTC.replace(tzinfo=None), datetime.date(2026, 12, 31)),
    (datetime.datetime(2027, 1, 1, 8, 59, tzinfo=datetime.timezone(datetime.timedelta(hours=9))),
     datetime.date(2027, 1, 1)),
    (datetime.datetime(2027, 1, 1, 23, 30, tzinfo=datetime.timezone(datetime.timedelta(hours=10))),
     datetime.date(2027, 1, 1)),
    (datetime.datetime(2027, 1, 1, 0, 30, tzinfo=datetime.timezone(datetime.timedelta(hours=10))),
     datetime.date(2026, 12, 31)),
    (datetime.datetime(1, 1, 1, 0, 0, tzinfo=datetime.timezone(datetime.timedelta(hours=9))),
     datetime.date(1, 1, 1)),
    (pd.Timestamp("2026-12-31 15:00", tz="UTC"), datetime.date(2027, 1, 1)),
    (pd.Timestamp("2026-12-31 14:59:59.999999999", tz="UTC"), datetime.date(2026, 12, 31)),
    (pd.Timestamp("2027-01-01 00:30", tz="America/New_York"), datetime.date(2027, 1, 1)),
    (pd.Timestamp("2026-12-31 20:00"), datetime.date(2026, 12, 31)),
    (np.datetime64("2026-12-31T20:00"), datetime.date(2026, 12, 31)),
    ("2027/1/1", datetime.date(2027, 1, 1)),
    (pd.NaT, None),
], ids=["aware UTC evening: next day", "naive: wall date", "08:59 in Japan", "UTC+10 late",
        "UTC+10 just after midnight", "first day in Japan", "Timestamp at 15:00 UTC",
        "Timestamp just before", "New York", "naive Timestamp", "datetime64 is naive", "str",
        "NaT"])
def test_an_aware_time_means_its_date_in_japan(value, expected):
    assert shunshu.japan_date(value) == expected
    if expected is not None:
        assert shunshu.is_holiday(value) == (expected == datetime.date(2027, 1, 1))
        assert shunshu.is_holiday([value])[0] == (expected == datetime.date(2027, 1, 1))


def test_aware_arrays_mean_their_dates_in_japan():
    index = pd.DatetimeIndex(["2026-12-31 14:59", "2026-12-31 15:00", "NaT"], tz="UTC")
    expected = np.array(["2026-12-31", "2027-01-01", "NaT"], "datetime64[D]")
    np.testing.assert_array_equal(shunshu.japan_date(index), expected)
    np.testing.assert_array_equal(shunshu.is_holiday(index), [False, True, False])
    series = pd.Series(index.tz_convert("Europe/London"))
    np.testing.assert_array_equal(shunshu.is_holiday(series), [False, True, False])
    np.testing.assert_array_equal(BANKS.adjust(series),
                                  np.array(["2027-01-04", "2027-01-04", "NaT"], "M8[D]"))
    naive = pd.DatetimeIndex(["2026-12-31 23:00"])
    assert not shunshu.is_holiday(naive)[0]


def test_a_time_before_1970_counts_as_its_own_day():
    # datetime64 casts floor; 1969-12-31T23 is 1969-12-31, not 1970-01-01.
    late = np.array(["1969-12-31T23", "1970-01-01T01"], dtype="datetime64[h]")
    np.testing.assert_array_equal(shunshu.BusinessCalendar().adjust(late, roll="preceding"),
                                  np.array(["1969-12-31", "1969-12-31"], "datetime64[D]"))


ARRAYS = {
    "datetime64[D] 2x2": np.array([["2026-05-06", "2026-05-07"], ["NaT", "2026-01-01"]],
                                  dtype="datetime64[D]"),
    "datetime64[s]": np.array(["2026-05-06T10:00:00", "2026-05-07T00:00:01", "NaT"],
                              dtype="datetime64[s]"),
    "list of str": ["2026-05-06", "2026-05-07"],
    "nested list": [["2026-05-06"], [WORKDAY]],
    "tuple of mixed": (HOLIDAY, np.datetime64("2026-05-07"), "2026-01-01", pd.NaT),
    "Series": pd.Series(pd.to_datetime(["2026-05-06", "2026-05-07", None])),
    "DatetimeIndex": pd.DatetimeIndex(["2026-05-06", "2026-05-07"]),
    "aware DatetimeIndex": pd.DatetimeIndex(["2026-05-06 23:30", "2026-05-07 08:00"],
                                            tz="Asia/Tokyo"),
    "aware Series": pd.Series(pd.DatetimeIndex(["2026-05-06 23:30"], tz="US/Eastern")),
    "empty": np.array([], dtype="datetime64[D]"),
}


def _naive_days(value):
    """What each element is, worked out without shunshu."""
    def one(v):
        if v is None or v is pd.NaT or (isinstance(v, np.datetime64) and np.isnat(v)):
            return None
        if isinstance(v, (datetime.datetime, pd.Timestamp)):
            return v.date()
        if isinstance(v, str):
            return datetime.date.fromisoformat(v)
        if isinstance(v, np.datetime64):
            return v.astype("datetime64[D]").item()
        return v

    if isinstance(value, (pd.Series, pd.DatetimeIndex)):
        if getattr(value.dtype, "tz", None) is not None:
            # An aware time is its instant: its date in Japan.
            if isinstance(value, pd.Series):
                value = value.dt.tz_convert("Asia/Tokyo").dt.tz_localize(None)
            else:
                value = value.tz_convert("Asia/Tokyo").tz_localize(None)
        value = list(value)
        return np.array([one(v) for v in value], dtype=object)
    array = np.asarray(value, dtype=object) if not isinstance(value, np.ndarray) else value
    if array.dtype.kind == "M":
        array = array.astype("datetime64[D]").astype(object)
    return np.vectorize(one, otypes=[object])(array) if array.size else array.astype(object)


@pytest.mark.parametrize("value", ARRAYS.values(), ids=ARRAYS.keys())
def test_arrays_keep_their_shape_and_nat_passes_through(value):
    expected = _naive_days(value)
    answers = shunshu.is_holiday(value), shunshu.holiday_name(value), BANKS.adjust(value)
    # A Series gives Series, whose datetimes pandas keeps in ns.
    assert all(isinstance(a, pd.Series) == isinstance(value, pd.Series) for a in answers)
    flags, names, rolled = (np.asarray(a) for a in answers)
    rolled = rolled.astype("datetime64[D]")
    assert flags.dtype == bool and names.dtype == object
    assert flags.shape == names.shape == rolled.shape == expected.shape
    for i, day in np.ndenumerate(expected):
        if day is None:
            assert not flags[i] and names[i] is None and np.isnat(rolled[i])
        else:
            assert flags[i] == (day == HOLIDAY or day == datetime.date(2026, 1, 1))
            assert (names[i] is not None) == flags[i]
            assert BANKS.is_business_day(rolled[i]) and rolled[i] >= np.datetime64(day)


def test_scalars_give_scalars():
    assert isinstance(shunshu.is_holiday(WORKDAY), bool)
    assert shunshu.holiday_name(WORKDAY) is None
    assert isinstance(BANKS.advance(WORKDAY, 1), np.datetime64)
    assert type(BANKS.business_days_between(WORKDAY, "2026-06-01")) is int
    assert shunshu.is_holiday(np.datetime64("NaT")) is False
    assert shunshu.holiday_on(pd.NaT) is None and shunshu.holiday_name(pd.NaT) is None
    assert np.isnat(BANKS.advance(np.datetime64("NaT"), 3))


def test_broadcasting_follows_numpy():
    dates = np.array(["2026-04-30", "2026-05-01", "NaT"], dtype="datetime64[D]")
    offsets = np.array([[0], [1], [-1]])
    got = BANKS.advance(dates, offsets)
    assert got.shape == (3, 3)
    assert np.isnat(got[:, 2]).all()
    numpy_calendar = BANKS.to_numpy()
    np.testing.assert_array_equal(
        got[:, :2], np.busday_offset(dates[:2], offsets, busdaycal=numpy_calendar))
    counts = BANKS.business_days_between("2026-01-01", dates[:2].reshape(2, 1))
    assert counts.shape == (2, 1)
    with pytest.raises(ValueError):
        BANKS.advance(dates, [1, 2])  # shapes (3,) and (2,) do not broadcast


@pytest.mark.parametrize("call, error, message", [
    (lambda: shunshu.is_holiday(20260506), TypeError, "int"),
    (lambda: shunshu.is_holiday(2026.5), TypeError, "float"),
    (lambda: shunshu.is_holiday(None), TypeError, "NoneType"),
    (lambda: shunshu.is_holiday(b"2026-05-06"), TypeError, "bytes"),
    (lambda: shunshu.is_holiday([1, 2]), TypeError, "int64"),
    (lambda: shunshu.is_holiday([["2026-05-06"], []]), TypeError, "uneven"),
    (lambda: shunshu.is_holiday({"2026-05-06"}), TypeError, "set"),
    (lambda: BANKS.advance("2026-05-06", 1.5), TypeError, "integers"),
    (lambda: BANKS.advance("2026-05-06", 1, roll=2), TypeError, "roll"),
    (lambda: shunshu.is_holiday("2026-5-6"), ValueError, "malformed date '2026-5-6'"),
    (lambda: shunshu.is_holiday(["2026-05-06", "2026-02-29"]), ValueError,
     "February 2026 has 28 days"),
    (lambda: shunshu.is_holiday(np.array(["10000-01-01"], "datetime64[D]")), ValueError,
     "invalid date 10000-01-01"),
    (lambda: shunshu.is_holiday(np.array(["2026-01-01", "-0001-12-31"], "datetime64[D]")),
     ValueError, "invalid date -0001-12-31"),
    (lambda: shunshu.is_holiday(np.array([2**62], "datetime64[D]")), ValueError, "day 4611"),
    (lambda: BANKS.advance("2026-05-06", 1, roll="sideways"), ValueError, "unknown roll"),
    (lambda: BANKS.advance("2026-05-06", 1, roll="raise"), ValueError, "no business day"),
    (lambda: BANKS.advance("9999-12-30", 2), shunshu.BusinessDayError, "9999-12-31"),
    (lambda: BANKS.business_days_between("NaT", "2026-01-01"), ValueError, "NaT"),
    (lambda: shunshu.BusinessCalendar(closed=[("2026-05-02", "2026-05-01")]), ValueError,
     "closed range 2026-05-02..2026-05-01 ends before it begins"),
    (lambda: shunshu.BusinessCalendar(closed=[("2026-05-02",)]), ValueError, "pair"),
    (lambda: shunshu.BusinessCalendar(open=["NaT"]), ValueError, "NaT"),
    (lambda: shunshu.BusinessCalendar(weekend=("Sat", "Caturday")), ValueError, "unknown day"),
    (lambda: shunshu.BusinessCalendar(weekend=(6,)), TypeError, "names"),
    (lambda: shunshu.BusinessCalendar(banks="yes"), TypeError, "bool"),
    (lambda: shunshu.BusinessCalendar(weekend=_business._DAY_NAMES).adjust("2026-01-01"),
     shunshu.BusinessDayError, "no business days"),
], ids=["int", "float", "None", "bytes", "int array", "ragged", "set", "float offset",
        "int roll", "malformed str", "one bad element", "after 9999", "before 0001",
        "far outside", "unknown roll", "raise roll", "past 9999", "NaT count",
        "reversed range", "one-item range", "NaT closed", "bad weekend day",
        "weekday number", "banks str", "no business day at all"])
def test_bad_input_raises_with_the_message(call, error, message):
    with pytest.raises(error, match=message):
        call()


@settings(max_examples=400, deadline=None)
@given(st.integers(-2**62, 2**62),  # numpy's own astype wraps within a day of the int64 ends
       st.sampled_from(["Y", "M", "W", "D", "h", "m", "s", "ms", "us", "ns", "3D", "5h", "25M"]))
def test_a_datetime64_scalar_is_the_day_of_its_array(value, unit):
    # The scalar is read by the extension, the array by numpy's astype; the
    # previous formulas answer every year.
    scalar = np.datetime64(value, unit)
    try:
        expected = np.array([scalar]).astype("datetime64[D]")[0]
    except (OverflowError, ValueError):
        return
    if np.isnat(expected):
        assert shunshu.japan_date(scalar) is None
        return
    if not np.datetime64("0001-01-01") <= expected <= np.datetime64("9999-12-31"):
        with pytest.raises(ValueError, match="outside"):
            PREVIOUS.is_business_day(scalar)
        return
    assert shunshu.japan_date(scalar) == expected.item()
    assert PREVIOUS.adjust(scalar) == PREVIOUS.adjust(expected)


@pytest.mark.parametrize("unit", ["ns", "5m", "7s", "W", "M", "100us"])
def test_a_large_array_of_another_unit_is_read_without_a_full_copy(unit):
    # Units that divide a day go to the extension as they are; others a block at a time.
    rng = np.random.default_rng(5)
    size = 3 * _convert._BLOCK + 6
    days = rng.integers(-100_000, 100_000, size).view("datetime64[D]")
    values = (days.astype(f"datetime64[{unit}]") + rng.integers(0, 3, size)).reshape(2, 3, -1)
    values.flat[::1001] = np.datetime64("NaT")
    days = values.astype("datetime64[D]")
    np.testing.assert_array_equal(shunshu.is_holiday(values), shunshu.is_holiday(days))
    np.testing.assert_array_equal(PREVIOUS.is_business_day(values[:, ::2]),
                                  PREVIOUS.is_business_day(days[:, ::2]))
    assert shunshu.is_holiday(values, formula="previous").sum() > 0


def test_a_large_array_answers_in_pieces_as_in_one():
    # Past 2**22 days the loops run in pieces on several threads.
    rng = np.random.default_rng(6)
    days = rng.integers(-60_000, 120_000, 5_000_000).view("datetime64[D]")
    expected = BANKS.advance(days[::7], 3)
    np.testing.assert_array_equal(BANKS.advance(days, 3)[::7], expected)
    np.testing.assert_array_equal(shunshu.is_holiday(days)[::7], shunshu.is_holiday(days[::7]))
    bad = days.copy()
    bad[4_900_000] = np.datetime64("20000-01-01")
    bad[3_000_000] = np.datetime64("10000-01-01")  # the first bad day is the one named
    for call in (shunshu.is_holiday, BANKS.is_business_day):
        with pytest.raises(ValueError, match="10000-01-01"):
            call(bad)


def test_unaligned_and_strided_arrays_are_read_whole():
    days = np.arange(np.datetime64("2026-05-01"), np.datetime64("2026-05-11"))
    unaligned = np.frombuffer(b"\0" + days.tobytes(), "M8[D]", offset=1)
    assert not unaligned.flags.aligned
    offsets = np.frombuffer(b"\0" + np.ones(10, np.int64).tobytes(), np.int64, offset=1)
    expected = BANKS.advance(days, 1)
    np.testing.assert_array_equal(BANKS.advance(unaligned, offsets), expected)
    np.testing.assert_array_equal(shunshu.is_holiday(unaligned), shunshu.is_holiday(days))
    np.testing.assert_array_equal(shunshu.holiday_name(unaligned[::3]),
                                  shunshu.holiday_name(days[::3]))
    np.testing.assert_array_equal(BANKS.business_days_between(unaligned, unaligned[::-1]),
                                  BANKS.business_days_between(days, days[::-1]))
    out = np.empty(10, bool)
    with pytest.raises(ValueError, match="days must be aligned"):
        _core.is_holiday(unaligned.view(np.int64), out, 2)


def test_business_day_error_is_a_value_error():
    assert issubclass(shunshu.BusinessDayError, ValueError)


@pytest.mark.parametrize("text", [
    "", "2026", "2026-05", "2026-5-06", "02026-05-06", "12026-05-06", "0000-01-01",
    "2026-13-01", "2026-00-10", "2026-04-00", "2026-04-31", "2024-02-30", "2026-05-06x",
    "２０２６-05-06", "2026-05-0\x01", "x" * 80, "2026-05-06\udcff",
], ids=lambda t: repr(t)[:20])
def test_bad_text_gives_the_command_lines_message(cli, text):
    with pytest.raises(ValueError) as caught:
        shunshu.is_holiday(text)
    if "\udcff" in text or not text:
        return  # no such argument on a command line
    status, _, err = cli("day", "--", text)
    assert status == 2
    assert err.splitlines()[0] == f"shunshu-cli: {caught.value}"


@settings(max_examples=60, deadline=None)
@given(st.text(alphabet="0123456789-+ .xé\x01\t", max_size=14))
def test_fuzzed_text_parses_as_the_command_line_does(cli, text):
    try:
        got = ("ok", shunshu.holiday_on(text))
    except ValueError as error:
        got = ("error", str(error))
    if not text:
        assert got == ("error", "empty date: expected YYYY-MM-DD, YYYY/MM/DD or YYYY/M/D")
        return
    # "day -" would read standard input, and "next 5" adds a hint about --count.
    status, out, err = cli("next" if text == "-" else "day", "--", text)
    if got[0] == "error":
        assert status == 2 and err.splitlines()[0] == f"shunshu-cli: {got[1]}"
    else:
        assert status in (0, 1), err


@settings(max_examples=300, deadline=None)
@given(hnp.arrays(np.int64, hnp.array_shapes(max_dims=3, max_side=5),
                  elements=st.one_of(st.integers(-800_000, 3_000_000),
                                     st.sampled_from([np.iinfo(np.int64).min,
                                                      np.iinfo(np.int64).max, -719163,
                                                      -719162, 2932896, 2932897]))))
def test_fuzzed_day_numbers_answer_or_raise_value_error(days):
    dates = days.view("datetime64[D]")
    valid = (days >= _core.FIRST_DAY) & (days <= _core.LAST_DAY) | (days == _core.NAT)
    calls = [lambda: shunshu.is_holiday(dates, formula="new"),
             lambda: shunshu.holiday_name(dates, formula="new"),
             lambda: BANKS.is_business_day(dates),
             lambda: BANKS.adjust(dates, roll="modified_preceding"),
             lambda: BANKS.advance(dates, days % 1000 - 500)]
    for call in calls:
        if valid.all():
            try:
                assert call().shape == days.shape
            except ValueError as error:  # an equinox past the ephemeris, or 0001/9999
                assert "formula" in str(error) or "business day" in str(error)
        else:  # a bad day, or before it a day that is bad in another way
            with pytest.raises(ValueError, match="invalid date|business day|formula"):
                call()
    in_range = days[(days >= 0) & (days < 100_000)]
    np.testing.assert_array_equal(shunshu.is_holiday(in_range.view("datetime64[D]")),
                                  [shunshu.is_holiday(d) for d in in_range.view("datetime64[D]")])


@settings(max_examples=200, deadline=None)
@given(st.lists(st.one_of(st.none(), st.integers(), st.floats(), st.text(max_size=12),
                          st.dates(), st.datetimes(), st.binary(max_size=4),
                          st.lists(st.dates(), max_size=2)), max_size=5))
def test_fuzzed_objects_raise_only_type_or_value_errors(items):
    for value in (items, tuple(items), np.array(items + [None], dtype=object)):
        try:
            shunshu.is_holiday(value)
            BANKS.advance(value, 1)
        except (TypeError, ValueError):
            pass


def test_none_in_a_sequence_is_nat_and_alone_no_date():
    dates = [datetime.date(2026, 5, 5), None, "2026-05-06"]
    assert list(shunshu.is_holiday(dates)) == [True, False, True]
    assert list(shunshu.holiday_name(dates)) == ["こどもの日", None, "振替休日"]
    assert np.isnat(BANKS.adjust(dates)[1])
    with pytest.raises(TypeError, match="expected a date, got NoneType"):
        shunshu.is_holiday(None)

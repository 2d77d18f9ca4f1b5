"""Hostile input: values at the ends of every type, tampered state and odd
paths get TypeError, ValueError or an OSError with a message, and an array
answers as the same values one by one do."""

import datetime
import pickle

import numpy as np
import pandas as pd
import pytest

import shunshu
from shunshu._convert import datetime_days

CALENDAR = shunshu.BusinessCalendar()
LONG = shunshu.BusinessCalendar(formula="previous")


class FarOffset(datetime.datetime):
    """An aware datetime whose utcoffset() is whatever it is given: Python's
    datetime checks the offset a tzinfo gives, not a subclass's own method."""

    offset = datetime.timedelta(0)

    def utcoffset(self):
        return self.offset


def far(offset):
    value = FarOffset(2026, 5, 6, 12, tzinfo=datetime.timezone.utc)
    value.offset = offset
    return value


@pytest.mark.parametrize("offset", [datetime.timedelta.max, datetime.timedelta.min,
                                    datetime.timedelta(days=1), datetime.timedelta(days=-1)],
                         ids=["largest", "least", "one day", "minus one day"])
def test_an_offset_of_a_day_or_more_is_refused(offset):
    for call in (shunshu.is_holiday, shunshu.japan_date, lambda d: shunshu.is_holiday([d])):
        with pytest.raises(ValueError, match="strictly between -timedelta"):
            call(far(offset))
    # Just within a day either way, the instant's date in Japan.
    assert shunshu.japan_date(far(datetime.timedelta(hours=23, minutes=59))) == \
        datetime.date(2026, 5, 5)
    assert shunshu.japan_date(far(-datetime.timedelta(hours=23, minutes=59))) == \
        datetime.date(2026, 5, 7)


UTC_MAX = pd.Timestamp.max.tz_localize("UTC")
EDGES = {
    "Timestamp.min": pd.Timestamp.min,
    "Timestamp.max": pd.Timestamp.max,
    "aware Timestamp.max": UTC_MAX,
    "aware, near Timestamp.min": pd.Timestamp("1677-09-21 00:13", tz="UTC"),
    "Timestamp.max in Tokyo": (UTC_MAX - pd.Timedelta(hours=9)).tz_convert("Asia/Tokyo"),
}


@pytest.mark.parametrize("value", EDGES.values(), ids=EDGES.keys())
def test_an_array_at_the_ends_of_a_timestamp_answers_as_its_scalar(value):
    # (A Series answers a Series, which holds no date outside pandas' own span.)
    for array in (pd.DatetimeIndex([value]), [value]):
        assert list(shunshu.japan_date(array)) == [shunshu.japan_date(value)]
        assert list(CALENDAR.adjust(array)) == [CALENDAR.adjust(value)]
        assert list(CALENDAR.advance(array, 1)) == [CALENDAR.advance(value, 1)]
        assert list(shunshu.is_holiday(array)) == [shunshu.is_holiday(value)]


@pytest.mark.parametrize("count, unit", [
    (-5_270_000_000_000_000_000, "W"), (5_270_000_000_000_000_000, "W"),
    (np.iinfo(np.int64).max, "D"), (-(2**62), "Y"), (2**62, "M"), (10**18, "7D"),
    (-(2**63) + 1, "s"), (2**62, "13h"),
], ids=["weeks before", "weeks after", "days", "years", "months", "seven days",
        "seconds", "thirteen hours"])
def test_a_datetime64_past_int64_days_raises_in_an_array_as_alone(count, unit):
    value = np.datetime64(count, unit)
    with pytest.raises(ValueError) as alone:
        shunshu.is_holiday(value)
    for array in (np.array([value]), np.full(70_000, value)):  # a large one goes by blocks
        with pytest.raises(ValueError) as together:
            shunshu.is_holiday(array)
        assert str(together.value) == str(alone.value)


def test_every_unit_is_floored_as_numpy_floors_it():
    counts = np.array([-1, 0, 1, 23, 24, -24, -25, 10**6, -(10**6), 2**62, -(2**62)],
                      dtype=np.int64)
    for unit in ("h", "13h", "D", "2D", "W", "3M", "Y", "s", "ps", "fs", "as", "7s"):
        dates = counts.view(f"datetime64[{unit}]")
        got = datetime_days(dates)
        for count, date, day in zip(counts, dates, got):
            if unit in ("ps", "fs", "as"):  # numpy gives these as Python ints
                expected = date.tolist() // (86_400 * 10**{"ps": 12, "fs": 15, "as": 18}[unit])
            elif abs(count) <= 10**6:  # within reach of numpy's own conversion
                expected = date.astype("datetime64[D]").astype(np.int64)
            else:
                continue
            if abs(expected) > 10_000_000:  # past 0001..9999 by far: some day beyond them
                assert abs(day) > 10_000_000 and np.sign(day) == np.sign(expected)
            else:
                assert day == expected, (unit, count)


def test_a_datetime64_without_a_unit_is_refused_in_an_array_as_alone():
    for value in (np.zeros(2, "M8"), np.zeros(70_000, "M8"), np.zeros(1, "M8")[0]):
        with pytest.raises(TypeError, match="datetime64 without a unit"):
            shunshu.is_holiday(value)
    # NaT without a unit is NaT, as alone.
    assert list(shunshu.is_holiday(np.array(["NaT"], "M8"))) == [False]
    assert shunshu.is_holiday(np.datetime64("NaT")) is False


@pytest.mark.parametrize("value", [np.datetime64("0000-12-31"), np.datetime64("10000-01-01"),
                                   np.datetime64(-(2**40), "D")],
                         ids=["year 0", "year 10000", "far before"])
def test_japan_date_outside_the_calendar_raises_for_an_array_as_alone(value):
    with pytest.raises(ValueError) as alone:
        shunshu.japan_date(value)
    with pytest.raises(ValueError) as together:
        shunshu.japan_date(np.array([np.datetime64("2026-01-01"), value]))
    assert str(together.value) == str(alone.value)
    assert "outside" in str(alone.value)


NUL = "cli/tests/data/official-2027.csv\0.txt"


@pytest.mark.parametrize("call", [
    lambda: shunshu.read_official(NUL),
    lambda: shunshu.read_official(NUL.encode()),
    lambda: shunshu.is_holiday("2027-01-01", official=NUL),
    lambda: shunshu.BusinessCalendar(official=NUL),
    lambda: shunshu.BusinessCalendar.from_files(closed=[NUL]),
    lambda: shunshu.BusinessCalendar.from_files(open=NUL),
], ids=["read_official", "bytes", "official=", "BusinessCalendar official=", "closed file",
        "open file"])
def test_a_path_with_a_nul_is_refused_as_open_refuses_it(call):
    with pytest.raises(ValueError, match="embedded null byte"):
        call()


def test_a_missing_file_is_file_not_found_and_a_bad_one_a_value_error(tmp_path):
    missing = str(tmp_path / "syukujitsu.csv")
    for call in (lambda: shunshu.read_official(missing),
                 lambda: shunshu.holiday_on("2027-01-01", official=missing),
                 lambda: shunshu.BusinessCalendar.from_files(closed=missing)):
        with pytest.raises(FileNotFoundError, match="no such file") as caught:
            call()
        assert caught.value.errno == 2
    (tmp_path / "syukujitsu.csv").write_bytes(b"2027/1/1,\n")
    with pytest.raises(ValueError, match=":1: ") as caught:
        shunshu.read_official(missing)
    assert not isinstance(caught.value, OSError)


DAY = datetime.date(2027, 5, 10)


@pytest.mark.parametrize("days, error, message", [
    ([(DAY, "x", "extra")], ValueError, "official day 0: a .date, name. pair, got 3 items"),
    ([(DAY,)], ValueError, "got 1 items"),
    ([(DAY, 5)], TypeError, "official day 0: the name must be a str, got int"),
    ([(DAY, "x"), (20819, "y")], TypeError, "official day 1: the date must be a datetime.date"),
    ([(datetime.datetime(2027, 5, 10), "x")], TypeError, "must be a datetime.date, got datetime"),
    ([DAY], TypeError, "official day 0: a .date, name. pair, got date"),
    (5, TypeError, "days must be an iterable of .date, name. pairs, got int"),
    ("2027-05-10,x", TypeError, "got str"),
    ([(DAY, "\ud800")], ValueError, "surrogates"),
    ([(datetime.date(1948, 7, 19), "x")], ValueError, "1948-07-20"),
], ids=["a third field", "one field", "a name of the wrong type", "a day number",
        "a datetime", "no pair", "no list", "a str", "no UTF-8", "before the law"])
def test_an_official_list_of_the_wrong_shape_names_the_field(days, error, message):
    with pytest.raises(error, match=message):
        shunshu.OfficialList(days)


@pytest.mark.parametrize("state, error, message", [
    ([(20819, 5)], TypeError, "name must be a str, got int"),
    ([("20819", "x")], TypeError, "day number must be an int, got str"),
    ([(True, "x")], TypeError, "day number must be an int, got bool"),
    ([[20819, "x"]], TypeError, r"\(day number, name\) tuple, got list"),
    ([(20819, "x", "y")], ValueError, "got 3 items"),
    ([(2**80, "x")], ValueError, "outside 0001-01-01..9999-12-31"),
    ([(-(2**80), "x")], ValueError, "outside 0001-01-01..9999-12-31"),
    ([(20819, "\udc80")], ValueError, "surrogates"),
], ids=["name an int", "day a str", "day a bool", "a list", "three fields", "day past int64",
        "day before int64", "no UTF-8"])
def test_a_tampered_pickle_of_an_official_list_names_the_field(state, error, message):
    # The form of a pickle made before OfficialList was a Python class.
    tampered = pickle.dumps(state).replace(b"\x80\x04", b"", 1)
    with pytest.raises(error, match=message):
        shunshu._core.OfficialList(state)
    with pytest.raises(error, match=message):
        pickle.loads(b"cshunshu._core\nOfficialList\n(" + tampered[:-1] + b"tR.")


@pytest.mark.parametrize("call", [
    lambda: LONG.business_days("0001-01-01", np.datetime64(10**12, "D")),
    lambda: LONG.business_days(np.datetime64(-(10**12), "D"), "2027-01-01"),
    lambda: LONG.business_days(np.datetime64(10**18, "W"), "2027-01-01"),
    lambda: LONG.to_numpy("2027-01-01", np.datetime64(10**12, "D")),
    lambda: LONG.to_numpy(np.datetime64(-(10**12), "D")),
    lambda: LONG.to_pandas(end=np.datetime64("10000-01-02")),
], ids=["business_days to", "business_days from", "weeks", "to_numpy to", "to_numpy from",
        "to_pandas past 9999"])
def test_a_far_out_span_is_refused_before_it_allocates(call):
    with pytest.raises(ValueError, match=r"outside 0001-01-01\.\.9999-12-31|year outside 1\.\.9999"):
        call()


def test_the_whole_calendar_is_a_span_still():
    days = LONG.business_days("0001-01-01", np.datetime64("10000-01-01"))
    assert days[0] == np.datetime64("0001-01-01") and days[-1] == np.datetime64("9999-12-31")


@pytest.mark.parametrize("call", [
    lambda: shunshu.is_holiday(np.ma.masked),
    lambda: shunshu.holiday_on(np.ma.masked),
    lambda: shunshu.is_holiday(np.ma.array(["2026-05-06"], "M8[D]", mask=[True])),
    lambda: shunshu.BusinessCalendar(closed=np.ma.masked),
    lambda: shunshu.BusinessCalendar(open=[np.ma.masked]),
    lambda: CALENDAR.advance(np.ma.masked, 1),
], ids=["is_holiday", "holiday_on", "a masked array", "closed", "open", "advance"])
def test_a_masked_value_is_a_type_error(call):
    with pytest.raises(TypeError, match="masked"):
        call()


@pytest.mark.parametrize("call", [
    lambda: shunshu.holidays("2027-12-31", "2027-01-01"),
    lambda: CALENDAR.business_days("2027-12-31", "2027-01-01"),
    lambda: CALENDAR.to_numpy("2027-12-31", "2027-01-01"),
], ids=["holidays", "business_days", "to_numpy"])
def test_a_reversed_span_is_refused_as_the_command_line_refuses_it(cli, call):
    with pytest.raises(ValueError) as caught:
        call()
    status, _, err = cli("range", "2027-12-31", "2027-01-01")
    assert status == 2
    assert err.splitlines()[0] == f"shunshu-cli: {caught.value}"
    # An empty span is none.
    assert shunshu.holidays("2027-01-02", "2027-01-02") == []
    assert CALENDAR.business_days("2027-01-04", "2027-01-04").size == 0

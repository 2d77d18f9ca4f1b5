"""The government's holiday list: read_official and official=, against
shunshu-cli --official, with the command line's messages."""

import dataclasses
import datetime
import os
import pickle

import numpy as np
import pytest

import shunshu

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
# 2027 without National Foundation Day (a Thursday) and with a day of its
# own (2027-05-10, a Monday): Shift_JIS, CRLF, the header line.
LIST_2027 = os.path.join(ROOT, "cli", "tests", "data", "official-2027.csv")
SJIS_1955 = os.path.join(ROOT, "calendar", "tests", "data", "syukujitsu-1955-2026-sjis.csv")
UTF8_1955 = os.path.join(ROOT, "calendar", "tests", "data", "syukujitsu-1955-2026.csv")

DATES = ["2027-01-01", "2027-02-11", "2027-05-10", "2026-02-11", "2028-03-20"]


@pytest.fixture(scope="module")
def listed():
    return shunshu.read_official(LIST_2027)


def test_the_list_as_downloaded_reads_as_its_utf8_twin():
    sjis = shunshu.read_official(SJIS_1955)
    assert sjis == shunshu.read_official(UTF8_1955)
    assert (len(sjis), sjis.first_year, sjis.last_year) == (1050, 1955, 2026)
    # Under every set, the list and the rules agree on every day of 1955..2026.
    for formula in ("ephemeris", "new", "previous"):
        days = np.arange("1955-01-01", "2027-01-01", dtype="datetime64[D]")
        assert np.array_equal(shunshu.is_holiday(days, formula=formula, official=sjis),
                              shunshu.is_holiday(days, formula=formula))


@pytest.mark.parametrize("date", DATES)
def test_the_functions_answer_as_the_command_line(cli, listed, date):
    status, out, err = cli("day", date, "--official", LIST_2027)
    assert status in (0, 1), err
    name = out.rstrip("\n").split("\t")[2]
    for official in (listed, LIST_2027):
        found = shunshu.holiday_on(date, official=official)
        assert (found.name if found else "祝日ではない") == name
        assert shunshu.is_holiday(date, official=official) == (found is not None)
        assert shunshu.holiday_name(date, official=official) == (found and found.name)


def test_every_query_follows_the_list(listed):
    own = shunshu.holiday_on("2027-05-10", official=listed)
    assert own.kind is shunshu.HolidayKind.LISTED and own.name == "特別の休日"
    assert shunshu.holiday_on("2027-01-01", official=listed).kind is shunshu.HolidayKind.NATIONAL
    assert not shunshu.holiday_on("2027-03-21", official=listed).provisional
    names = [h.date for h in shunshu.holidays(2027, official=listed)]
    assert datetime.date(2027, 5, 10) in names and datetime.date(2027, 2, 11) not in names
    assert shunshu.next_holiday("2027-05-05", official=listed).date == datetime.date(2027, 5, 10)
    assert shunshu.previous_holiday("2027-02-20", official=listed).date == \
        datetime.date(2027, 1, 11)
    calendar = shunshu.BusinessCalendar(banks=True, official=LIST_2027)
    assert calendar.official == listed
    assert calendar.is_business_day("2027-02-11") and not calendar.is_business_day("2027-05-10")
    busdays = calendar.to_numpy("2027-01-01", "2028-01-01")
    assert np.is_busday("2027-02-11", busdaycal=busdays)
    assert not np.is_busday("2027-05-10", busdaycal=busdays)
    import pandas

    step = pandas.Timestamp("2027-05-07") + calendar.to_pandas("2027-01-01", "2028-01-01")
    assert step == pandas.Timestamp("2027-05-11")
    from shunshu.pandas import JapaneseHolidayCalendar

    index = JapaneseHolidayCalendar(official=listed).holidays("2027-05-01", "2027-05-31")
    assert list(index.strftime("%m-%d")) == ["05-03", "05-04", "05-05", "05-10"]


def test_the_list_and_its_calendars_pickle(listed):
    for protocol in range(pickle.HIGHEST_PROTOCOL + 1):
        assert pickle.loads(pickle.dumps(listed, protocol)) == listed
    calendar = shunshu.BusinessCalendar(official=listed)
    again = pickle.loads(pickle.dumps(calendar))
    assert again == calendar and hash(again) == hash(calendar)
    assert again != shunshu.BusinessCalendar()
    assert not again.is_business_day("2027-05-10")


BAD = {
    "the same date twice": b"date,name\n2027-01-01,x\n\n2027/1/1,y\n",
    "a header alone": "国民の祝日・休日月日,国民の祝日・休日名称\r\n".encode("cp932"),
    "neither UTF-8 nor Shift_JIS": b"2027/1/1,\x8c\r\n",
    "an empty name": b"2027/1/1,\r\n",
    "before the law": b"1948/7/19,x\n",
    "a format character in the name": "2027/1/1,a\u202eb\n".encode(),
}


@pytest.mark.parametrize("contents", BAD.values(), ids=BAD.keys())
def test_a_bad_list_gives_the_command_lines_message(tmp_path, cli, contents):
    path = tmp_path / "syukujitsu.csv"
    path.write_bytes(contents)
    with pytest.raises(ValueError) as caught:
        shunshu.read_official(path)
    status, _, err = cli("verify", str(path))
    assert status == 2
    assert err.splitlines()[0] == f"shunshu-cli: {caught.value}"
    with pytest.raises(ValueError):
        shunshu.holiday_on("2027-01-01", official=str(path))


def test_official_takes_a_path_or_a_list():
    with pytest.raises(TypeError, match="official must be a path or an OfficialList"):
        shunshu.is_holiday("2027-01-01", official=2027)
    with pytest.raises(FileNotFoundError, match="no such file"):
        shunshu.read_official("/nonexistent/syukujitsu.csv")


def test_a_pickle_from_before_the_python_class_loads(listed):
    # Such a pickle names shunshu._core.OfficialList with (day number, name) pairs.
    state = [(datetime.date.fromisoformat(day).toordinal() - 719163, name)
             for day, name in [("2027-01-01", "元日"), ("2027-05-10", "特別の休日")]]
    old = b"cshunshu._core\nOfficialList\n(" + pickle.dumps(state, 0)[:-1] + b"tR."
    loaded = pickle.loads(old)
    assert isinstance(loaded, shunshu.OfficialList)
    assert loaded.days == [(datetime.date(2027, 1, 1), "元日"),
                           (datetime.date(2027, 5, 10), "特別の休日")]
    assert shunshu.is_holiday("2027-05-10", official=loaded)
    assert repr(listed) == "shunshu.OfficialList(<17 days, 2027-01-01..2027-11-23>)"


def _up_to(last):
    """The 1955..2026 list up to the day last, inclusive."""
    return shunshu.OfficialList([(day, name) for day, name in shunshu.read_official(UTF8_1955).days
                                 if day <= last])


def test_incomplete_years_are_the_command_lines_warnings(tmp_path, cli):
    one_day = shunshu.OfficialList([(datetime.date(2030, 5, 7), "特別の休日")])
    cut = _up_to(datetime.date(2018, 11, 23))
    cases = {
        "a year with one day": (one_day, "ephemeris", [(2030, 1, 19)]),
        "a list cut short": (cut, "ephemeris", [(2018, 18, 20)]),
        "a list cut short, under new": (cut, "new", [(2018, 18, 20)]),
        "a complete list": (shunshu.read_official(UTF8_1955), "previous", []),
    }
    for tag, (listed, formula, expected) in cases.items():
        found = listed.incomplete_years(formula=formula)
        assert [(y.year, y.listed, y.rules) for y in found] == expected, tag
        path = tmp_path / "list.csv"
        path.write_text("".join(f"{day:%Y/%m/%d},{name}\n" for day, name in listed.days))
        status, _, err = cli("day", "2027-01-01", "--official", str(path), "--formula", formula)
        assert status in (0, 1), err
        warned = [line.split(": ")[-1].split(";")[0] for line in err.splitlines()]
        assert warned == [f"{y.year} has {y.listed} day{'s' if y.listed != 1 else ''} in the "
                          f"list where the rules give {y.rules}" for y in found], tag
    year = one_day.incomplete_years()[0]
    assert year == shunshu.IncompleteYear(2030, 1, 19)
    with pytest.raises(dataclasses.FrozenInstanceError):
        year.listed = 19
    with pytest.raises(ValueError, match="unknown formula set 'old'"):
        one_day.incomplete_years("old")
    # A year the rules cannot give is the list's alone.
    assert shunshu.OfficialList([(datetime.date(2302, 1, 1), "元日")]).incomplete_years() == []

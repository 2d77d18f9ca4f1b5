"""The calendars of the institutions in Python: calendar= and banks=, the
days each closes, and pickles of them."""

import json
import pickle

import numpy as np
import pytest

import shunshu


@pytest.mark.parametrize("day, closed", [
    ("2019-12-30", {"government"}),
    ("2019-12-31", {"banks", "government", "exchange"}),
    ("2020-01-03", {"banks", "government", "exchange"}),
    ("1988-12-29", {"government", "exchange"}),
    ("1989-12-29", {"government"}),
    ("1953-02-09", {"exchange"}),
    ("2020-10-01", {"exchange"}),
    ("2020-10-02", set()),
])
def test_each_calendar_closes_its_days(day, closed):
    for name in ("national", "banks", "government", "exchange"):
        calendar = shunshu.BusinessCalendar(calendar=name)
        assert calendar.calendar == name
        assert calendar.is_business_day(day) == (name not in closed), (day, name)
    assert shunshu.BusinessCalendar(calendar="Exchange").calendar == "exchange"


def test_banks_is_the_banks_calendar():
    banks = shunshu.BusinessCalendar(banks=True)
    assert banks == shunshu.BusinessCalendar(calendar="banks")
    assert banks == shunshu.BusinessCalendar(banks=True, calendar="banks")
    assert banks.calendar == "banks" and banks.banks
    assert not shunshu.BusinessCalendar(calendar="exchange").banks
    assert shunshu.BusinessCalendar().calendar == "national"
    assert "calendar='banks'" in repr(banks)
    with pytest.raises(ValueError, match="banks=True is calendar='banks'"):
        shunshu.BusinessCalendar(banks=True, calendar="exchange")
    with pytest.raises(ValueError, match="unknown calendar 'school'"):
        shunshu.BusinessCalendar(calendar="school")
    with pytest.raises(TypeError, match="calendar must be a str"):
        shunshu.BusinessCalendar(calendar=3)


def test_the_government_moves_a_deadline_past_the_years_end():
    government = shunshu.BusinessCalendar(calendar="government")
    assert str(government.adjust("2026-12-29")) == "2027-01-04"
    days = np.arange(np.datetime64("2026-12-25"), np.datetime64("2027-01-06"))
    assert government.business_days_between(days[0], days[-1]) == 3  # 12-25, 12-28, 01-04


def test_calendars_pickle_and_read_files():
    days = np.arange(np.datetime64("1950-01-01"), np.datetime64("1956-01-01"))
    for name in ("national", "banks", "government", "exchange"):
        calendar = shunshu.BusinessCalendar(calendar=name, closed=["2026-05-07"])
        for protocol in range(2, pickle.HIGHEST_PROTOCOL + 1):
            again = pickle.loads(pickle.dumps(calendar, protocol))
            assert again == calendar and again.calendar == name
            np.testing.assert_array_equal(again.is_business_day(days),
                                          calendar.is_business_day(days))
    assert shunshu.BusinessCalendar.from_files(calendar="exchange").calendar == "exchange"


CALENDARS = ("national", "banks", "government", "exchange")


def _closing(reason):
    """A reason in the terms of the command line's "closure"."""
    source = reason.source
    return {"key": reason.key, "ja": reason.japanese, "en": reason.english,
            "source": {"key": source.key, "ja": source.japanese, "en": source.english}}


@pytest.mark.parametrize("first, last", [("2019-12-25", "2020-01-08"), ("2020-09-30", "2020-10-02"),
                                         ("1953-02-07", "1953-02-10"), ("1988-12-28", "1989-01-09")])
def test_closings_are_the_command_lines(cli, first, last):
    # The institution's closing, its texts and its source, as the command
    # line gives them; test_agreement.py holds every day's reasons' keys and
    # holiday names to the library's.
    for name in CALENDARS:
        calendar = shunshu.BusinessCalendar(calendar=name)
        status, out, err = cli("business", "closed", first, last, "--calendar", name,
                               "--format", "json")
        assert status == 0, err
        want = {row["date"]: row["closure"] for row in json.loads(out) if row["closure"]}
        got = {}
        for day in np.arange(np.datetime64(first), np.datetime64(last)):  # [first, last)
            closings = [reason for reason in calendar.closed_reasons(day)
                        if reason.key not in ("holiday", "weekend", "closed")]
            assert len(closings) <= 1, (day, name)
            if closings:
                got[str(day)] = _closing(closings[0])
        assert got == want, name
        if name == "exchange":
            assert want, "each span holds a closing of the exchange's"


def test_closed_reasons_are_frozen_and_in_order():
    reasons = shunshu.BusinessCalendar(calendar="exchange").closed_reasons("2028-01-01")
    assert [r.key for r in reasons] == ["holiday", "weekend", "market_holiday"]
    assert reasons[1].source is None and reasons[0].source.key == "national_holidays_act"
    with pytest.raises(AttributeError):
        reasons[0].key = "x"
    assert shunshu.BusinessCalendar(open=["2028-01-01"]).closed_reasons("2028-01-01") == \
        shunshu.BusinessCalendar().closed_reasons("2028-01-01")
    with pytest.raises(ValueError, match="NaT"):
        shunshu.BusinessCalendar().closed_reasons(np.datetime64("NaT"))


def test_the_calendar_names_are_the_librarys_and_the_stubs():
    import ast
    import pathlib
    import typing

    names = shunshu._core.INSTITUTIONS  # calendar::InstitutionName of each institution
    assert names == ("national", "banks", "government", "exchange")
    for number, name in enumerate(names):
        assert shunshu.BusinessCalendar(calendar=name).calendar == name
        assert shunshu.BusinessCalendar(calendar=name)._core.calendar == number
    stub = pathlib.Path(shunshu.__file__).with_suffix(".pyi").read_text(encoding="utf-8")
    found, = [node.value for node in ast.parse(stub).body if isinstance(node, ast.Assign)
              and node.targets[0].id == "_Calendar"]
    literal = eval(ast.unparse(found), {"Literal": typing.Literal})
    assert typing.get_args(literal) == names
    with pytest.raises(ValueError, match="expected national, banks, government or exchange"):
        shunshu.BusinessCalendar(calendar="school")

"""The module against the library: every day of 1949..2150 under each
calendar, with its reasons and holiday names, by the rules and under an
official list that moves a day.

The library's answers come from calendar/tests/ConformanceDump.cpp, built,
named by SHUNSHU_CONFORMANCE_DUMP: one line per closed day.
"""

import os
import pathlib
import subprocess

import numpy as np
import pytest

import shunshu

OFFICIAL = pathlib.Path(__file__).resolve().parents[2] / "conformance" / "official-moved.csv"
CALENDARS = ("national", "banks", "government", "exchange")
EVERY_DAY = np.arange(np.datetime64("1949-01-01"), np.datetime64("2151-01-01"))
LISTS = {"rules": None, "official": OFFICIAL}


@pytest.fixture(scope="module", params=list(LISTS))
def dump(request):
    """(official, {calendar: {date: (keys, name, english name)}}) from the library."""
    path = os.environ.get("SHUNSHU_CONFORMANCE_DUMP", "")
    if not path:
        pytest.skip("SHUNSHU_CONFORMANCE_DUMP names no conformance_dump")
    official = LISTS[request.param]
    out = subprocess.run([path, *([str(official)] if official else [])], capture_output=True,
                         text=True, check=True).stdout
    closed = {calendar: {} for calendar in CALENDARS}
    for line in out.splitlines():
        calendar, date, keys, name, english = line.split("\t")
        closed[calendar][date] = (keys.split(","), name or None, english or None)
    return official, closed


def _official(official):
    return None if official is None else str(official)


@pytest.mark.parametrize("calendar", CALENDARS)
def test_business_days_agree(dump, calendar):
    official, closed = dump
    business = shunshu.BusinessCalendar(calendar=calendar, official=_official(official))
    flags = business.is_business_day(EVERY_DAY)
    got = set(EVERY_DAY[~flags].astype(str).tolist())
    assert got == set(closed[calendar])


def test_holiday_names_agree(dump):
    official, closed = dump
    want = {date: names for date, (_, *names) in closed["national"].items() if names[0]}
    for lang, index in (("ja", 0), ("en", 1)):
        names = shunshu.holiday_name(EVERY_DAY, lang=lang, official=_official(official))
        got = {str(day): name for day, name in zip(EVERY_DAY, names) if name is not None}
        assert got == {date: pair[index] for date, pair in want.items()}, lang


@pytest.mark.parametrize("calendar", CALENDARS)
def test_reasons_agree(dump, calendar):
    """Every day's reasons' keys, none on a business day, and a holiday
    reason's names are the library's."""
    official, closed = dump
    business = shunshu.BusinessCalendar(calendar=calendar, official=_official(official))
    wrong = {}
    for date in EVERY_DAY.astype(str).tolist():
        reasons = business.closed_reasons(date)
        keys, name, english = closed[calendar].get(date, ([], None, None))
        got = ([r.key for r in reasons],
               [(r.japanese, r.english) for r in reasons if r.key == "holiday"])
        if got != (keys, [(name, english)] if name else []):
            wrong[date] = got
    assert not wrong, {date: (wrong[date], closed[calendar].get(date)) for date in list(wrong)[:8]}

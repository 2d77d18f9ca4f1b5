"""The calendars of the institutions in Python: calendar= and banks=, the
days each closes, and pickles of them."""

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

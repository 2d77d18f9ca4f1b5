"""Every public function of shunshu, as a user's code calls it: mypy --strict
checks it against the stubs (check_types.py), and Python runs it."""

import datetime
import pathlib
from typing import Literal, assert_type

import numpy as np
import numpy.typing as npt

import shunshu
from shunshu.pandas import JapaneseHolidayCalendar

day = datetime.date(2027, 1, 1)
moment = datetime.datetime(2027, 1, 1, 9, 30)
stamp = np.datetime64("2027-01-01")
days = np.arange("2026-12-28", "2027-01-12", dtype="datetime64[D]")
iso_days: list[str] = ["2027-01-01", "2027-01-04"]
date_days: list[datetime.date] = [day, datetime.date(2027, 1, 4)]

assert_type(shunshu.__version__, str)
assert_type(shunshu.LAST_ANNOUNCED_YEAR, int)

# One date of each kind gives one answer; many dates give an array.
new_year = shunshu.holiday_on(day)
assert_type(new_year, shunshu.Holiday | None)
assert new_year is not None
assert_type(new_year.date, datetime.date)
assert_type(new_year.name, str)
assert_type(new_year.english_name, str)
assert_type(new_year.kind, shunshu.HolidayKind)
assert_type(new_year.substitute_for, datetime.date | None)
assert_type(new_year.provisional, bool)
assert new_year.kind is shunshu.HolidayKind.NATIONAL
assert_type(shunshu.holiday_on("2027-01-01", formula="previous"), shunshu.Holiday | None)
assert_type(shunshu.holiday_on(stamp, formula="new"), shunshu.Holiday | None)
assert_type(shunshu.holiday_on(days), npt.NDArray[np.object_])
assert_type(shunshu.holiday_on(iso_days), npt.NDArray[np.object_])

assert_type(shunshu.is_holiday(moment), bool)
assert_type(shunshu.is_holiday(days), npt.NDArray[np.bool_])
assert_type(shunshu.is_holiday(date_days), npt.NDArray[np.bool_])
assert_type(shunshu.holiday_name("2027-01-11", lang="en"), str | None)
assert_type(shunshu.holiday_name(days, formula="ephemeris"), npt.NDArray[np.object_])

assert_type(shunshu.holidays(2027), list[shunshu.Holiday])
assert_type(shunshu.holidays("2027-01-01", day), list[shunshu.Holiday])
assert_type(shunshu.next_holiday(day), shunshu.Holiday | None)
assert_type(shunshu.next_holiday(day, 2), list[shunshu.Holiday])
assert_type(shunshu.previous_holiday(day, count=2), list[shunshu.Holiday])
assert_type(shunshu.previous_holiday(), shunshu.Holiday | None)
assert_type(shunshu.vernal_equinox_day(2055, formula="previous"), datetime.date)
assert_type(shunshu.autumnal_equinox_day(2055), datetime.date)

banks = shunshu.BusinessCalendar(banks=True, weekend=("Sat", "Sun"),
                                 closed=[("2027-08-10", "2027-08-14"), day],
                                 open=["2027-01-11"], formula="ephemeris")
assert_type(banks.formula, Literal["ephemeris", "new", "previous"])
assert_type(banks.banks, bool)
assert_type(banks.weekend, tuple[str, ...] | None)
assert_type(banks.closed, tuple[tuple[datetime.date, datetime.date], ...])
assert_type(banks.open, tuple[tuple[datetime.date, datetime.date], ...])
assert_type(banks.is_business_day(day), bool)
assert_type(banks.is_business_day(days), npt.NDArray[np.bool_])
assert_type(banks.adjust(day, roll="modified_following"), np.datetime64)
assert_type(banks.adjust(days), npt.NDArray[np.datetime64])
assert_type(banks.advance(day, 1), np.datetime64)
assert_type(banks.advance(day, np.uint8(1)), np.datetime64)
assert_type(banks.advance(days, 2), npt.NDArray[np.datetime64])
assert_type(banks.advance(day, [1, 2, 3]), npt.NDArray[np.datetime64])
assert_type(banks.advance(days, np.arange(len(days))), npt.NDArray[np.datetime64])
assert_type(banks.business_days_between(day, "2027-02-01"), int)
assert_type(banks.business_days_between(days, day), npt.NDArray[np.int64])
assert_type(banks.business_days_between(day, days), npt.NDArray[np.int64])
assert_type(banks.business_days("2027-01-01", "2027-01-31"), npt.NDArray[np.datetime64])
assert_type(banks.to_numpy(), np.busdaycalendar)
assert banks == shunshu.BusinessCalendar(banks=True, closed=[("2027-08-10", "2027-08-14"), day],
                                         open=["2027-01-11"], weekend=("Sat", "Sun"))
assert_type(shunshu.BusinessCalendar(calendar="government", weekend=None).weekend,
            tuple[str, ...] | None)
assert_type(hash(banks), int)
pandas_calendar = JapaneseHolidayCalendar(formula="new")
assert_type(pandas_calendar.formula, Literal["ephemeris", "new", "previous"])
banks.to_pandas()
pandas_calendar.holidays("2027-01-01", "2027-12-31")

try:
    shunshu.BusinessCalendar(weekend=("Sat", "Sun", "Mon", "Tue", "Wed", "Thu", "Fri")).adjust(day)
except shunshu.BusinessDayError as error:
    assert_type(error, shunshu.BusinessDayError)

# The date in Japan of an instant, and the Mapping that python-holidays code ports to.
utc = datetime.timezone.utc
assert_type(shunshu.japan_date(datetime.datetime(2026, 12, 31, 20, tzinfo=utc)),
            datetime.date | None)
assert_type(shunshu.japan_date(days), npt.NDArray[np.datetime64])
jp = shunshu.JapanHolidays(formula="ephemeris")
assert day in jp
assert_type(jp[day], shunshu.Holiday)
assert_type(jp.get("2027-01-04"), shunshu.Holiday | None)

# The government's list over the rules, and the institutions' calendars.
official_path = (pathlib.Path(__file__).resolve().parents[3] / "calendar" / "tests" / "data"
                 / "syukujitsu-1955-2026.csv")
official = shunshu.read_official(official_path)
assert_type(official, shunshu.OfficialList)
assert_type(len(official), int)
assert_type(shunshu.holiday_on("2019-05-01", official=official), shunshu.Holiday | None)
assert_type(shunshu.is_holiday(days, official=str(official_path)), npt.NDArray[np.bool_])
assert_type(shunshu.holidays(2019, official=official), list[shunshu.Holiday])
assert_type(shunshu.JapanHolidays(official=official).get(day), shunshu.Holiday | None)
exchange = shunshu.BusinessCalendar(calendar="exchange", official=official)
assert_type(exchange.calendar, Literal["national", "banks", "government", "exchange"])
assert_type(exchange.official, shunshu.OfficialList | None)
assert_type(exchange.is_business_day("2020-10-01"), bool)
assert_type(JapaneseHolidayCalendar(official=official).official, shunshu.OfficialList | None)

# None is NaT in a sequence of dates, as numpy reads it; count=None is no count.
assert_type(shunshu.is_holiday([day, None]), npt.NDArray[np.bool_])
assert list(shunshu.is_holiday([datetime.date(2026, 5, 5), None])) == [True, False]
assert_type(shunshu.next_holiday(day, None), shunshu.Holiday | None)
assert_type(shunshu.previous_holiday(day, count=None), shunshu.Holiday | None)
assert_type(banks.to_numpy(None, "2028-01-01"), np.busdaycalendar)
assert_type(shunshu.JapanHolidays().get(day, None), shunshu.Holiday | None)

# The closing reasons, the official list's dates, and the forms of other libraries.
reasons = shunshu.BusinessCalendar(calendar="exchange").closed_reasons("2020-10-01")
assert_type(reasons, list[shunshu.ClosedReason])
assert_type(reasons[0].source, shunshu.ReasonSource | None)
listed = shunshu.OfficialList([(datetime.date(2027, 5, 10), "特別の休日")])
assert_type(listed.days, list[tuple[datetime.date, str]])
assert_type(listed.incomplete_years(formula="new")[0].listed, int)
assert_type(shunshu.JapanHolidays(years=[2026], language="en_US"), shunshu.JapanHolidays)
assert_type(shunshu.BusinessCalendar(weekmask="1111100"), shunshu.BusinessCalendar)
assert_type(shunshu.holidays(2026, 5), list[shunshu.Holiday])
first_day, first_name = shunshu.holidays(2026, 5)[0]
assert (first_day, first_name) == (datetime.date(2026, 5, 3), "憲法記念日")

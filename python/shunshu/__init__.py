"""Japan's national holidays and business days, numpy-native.

>>> import shunshu
>>> shunshu.holiday_on("2026-05-06").name
'振替休日'
>>> shunshu.is_holiday(["2026-05-05", "2026-05-07"])
array([ True, False])
>>> banks = shunshu.BusinessCalendar(banks=True)
>>> banks.advance("2026-04-30", 1)
numpy.datetime64('2026-05-01')

Every function takes a scalar date (datetime.date, datetime.datetime,
numpy.datetime64 of any unit, pandas.Timestamp or a str in the command
line's forms: "2027-01-01", "2027/01/01", "2027/1/1") or an array-like of
them (numpy datetime64 arrays of any unit and shape, lists, pandas Series or
DatetimeIndex). A scalar gives a scalar, an array a numpy array of the same
shape, a Series a Series with the same index; NaT gives False, NaT or None.

The date rule: a naive datetime or Timestamp means its wall date; a
tz-aware one (and a tz-aware DatetimeIndex or Series) means its instant, and
the answer is for that instant's date in Japan (UTC+9). japan_date(x) gives
the date any function reads for x.

The equinox days come from the ephemeris (formula="ephemeris", 1800..2300)
unless formula="new" or formula="previous" names one of the two sets of
formulas. Importing shunshu never imports pandas.
"""

from . import _core
from ._business import BusinessCalendar, ClosedReason, ReasonSource
from ._core import BusinessDayError
from ._holidays import (Holiday, HolidayKind, autumnal_equinox_day, holiday_name, holiday_on,
                        holidays, is_holiday, japan_date, next_holiday, previous_holiday,
                        vernal_equinox_day)
from ._mapping import JapanHolidays
from ._official import IncompleteYear, OfficialList, read_official
from ._version import __version__  # noqa: F401

__all__ = [
    "BusinessCalendar", "BusinessDayError", "ClosedReason", "Holiday", "HolidayKind", "JapanHolidays",
    "autumnal_equinox_day", "holiday_name", "holiday_on", "holidays",
    "is_holiday", "japan_date", "next_holiday", "previous_holiday", "vernal_equinox_day",
    "IncompleteYear", "OfficialList", "ReasonSource", "read_official",
]

LAST_ANNOUNCED_YEAR = _core.LAST_ANNOUNCED_YEAR

# The public names are shunshu's, wherever they are defined: their reprs,
# pickles and the reference name them so.
for _name in __all__:
    globals()[_name].__module__ = __name__
del _name


def __dir__():
    """The public names only."""
    return sorted([*__all__, "LAST_ANNOUNCED_YEAR", "__version__"])

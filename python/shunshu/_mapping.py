"""Japan's holidays as a read-only Mapping, as python-holidays gives them."""

import collections.abc
import threading

from . import _core
from ._convert import _NOT_SCALAR, NAT, _scalar_day as _convert_scalar_day, to_date
from ._holidays import _LAST_YEAR, _formula, holiday_on, holidays
from ._official import official_list as _official

class JapanHolidays(collections.abc.Mapping):
    """Japan's holidays as a read-only Mapping[datetime.date, Holiday].

    Every year the formula set answers is in it, built a year at a time on
    first use. A key may be any scalar date shunshu takes (a date, datetime,
    numpy datetime64, pandas Timestamp or str, by the date rule of
    japan_date), so python-holidays code ports by changing one line:

    >>> jp = shunshu.JapanHolidays()          # was: jp = holidays.JP()
    >>> datetime.date(2027, 1, 1) in jp, "2027/1/1" in jp, "2027-01-04" in jp
    (True, True, False)
    >>> str(jp.get("2027-01-01"))             # the Holiday; str() is its name
    '元日'
    >>> jp["2027-01-04"]
    Traceback (most recent call last):
    KeyError: '2027-01-04'

    The mapping's years run from 1948, the first year of the holiday law, to
    the last the formula set reaches (2300 for the ephemeris, 4651 for
    formula="new", 9999 for formula="previous"), with any later year the
    official list names; a key outside them is no key of the mapping, as it
    is not in iter(jp). Iterating, or len(), builds every year:

    >>> datetime.date(2301, 1, 1) in jp, "2301-03-20" in jp, len(jp) == len(list(jp))
    (False, False, True)
    """

    def __init__(self, formula="ephemeris", official=None):
        """A view of the holidays whose equinox days come from formula, with
        official's list (a path or an OfficialList) over them."""
        self._formula = formula
        self._number = _formula(formula)
        self._official = _official(official)
        self._all = None
        self._listed_years = None
        self._lock = threading.Lock()

    def __repr__(self):
        """The call that makes the view."""
        if self._official is None:
            return f"shunshu.JapanHolidays(formula={self._formula!r})"
        return (f"shunshu.JapanHolidays(formula={self._formula!r}, "
                f"official=<a list of {len(self._official)} days>)")

    def _answers(self, year):
        """Whether year is one of the mapping's: 1948 to the formula set's last,
        and any later year the official list names."""
        if year < 1948:
            return False
        if year <= _LAST_YEAR[self._number]:
            return True
        if self._official is None:
            return False
        if self._listed_years is None:
            self._listed_years = frozenset(day.year for day, _ in self._official.days)
        return year in self._listed_years

    def __contains__(self, key):
        """Whether key, a scalar date, is a holiday in the mapping's years."""
        return self.get(key) is not None

    def __getitem__(self, key):
        """The Holiday on key; KeyError when it is none."""
        found = self.get(key)
        if found is None:
            raise KeyError(key)
        return found

    def get(self, key, default=None):
        """The Holiday on key, or default; a key that is no scalar date, or is
        outside the mapping's years, has none. A malformed str raises ValueError."""
        day = _convert_scalar_day(key)
        if day is _NOT_SCALAR or day == NAT or not _core.FIRST_DAY <= day <= _core.LAST_DAY:
            return default
        date = to_date(day)
        if not self._answers(date.year):
            return default
        found = holiday_on(date, self._formula, self._official)
        return default if found is None else found

    def _every_holiday(self):
        with self._lock:
            if self._all is None:
                found = {}
                last = max(_LAST_YEAR[self._number],
                           0 if self._official is None else self._official.last_year)
                for year in range(1948, last + 1):
                    if self._answers(year):
                        listed = holidays(year, formula=self._formula, official=self._official)
                        found.update((h.date, h) for h in listed)
                self._all = found
            return self._all

    def __iter__(self):
        """The dates of the holidays, in date order."""
        return iter(self._every_holiday())

    def __len__(self):
        """How many holidays there are in every year the formula set answers."""
        return len(self._every_holiday())

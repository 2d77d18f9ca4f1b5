"""Japan's holidays as a read-only Mapping, as python-holidays gives them."""

import collections.abc
import copy
import threading

import numpy as np

from . import _core
from ._convert import _NOT_SCALAR, NAT, _scalar_day as _convert_scalar_day, to_date
from ._holidays import _LAST_YEAR, _formula, holiday_on, holidays
from ._official import official_list as _official

# python-holidays' language codes for Japan, and the name each gives.
_LANGUAGES = {"ja": False, "en_US": True, "en": True}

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

    years and language are python-holidays' (holidays.JP(years=..., language=...)):
    with years (a year or an iterable of them), iterating and len() cover
    those years, and each year a look-up reaches joins them, as
    python-holidays' expand=True does; language "en_US" (or "en") makes
    str() of each Holiday its English name, "ja" (the default) its Japanese.

    >>> jp = shunshu.JapanHolidays(years=2026, language="en_US")
    >>> len(jp), str(jp["2026-01-01"])
    (18, "New Year's Day")
    """

    def __init__(self, formula="ephemeris", official=None, years=None, language="ja"):
        """A view of the holidays whose equinox days come from formula, with
        official's list (a path or an OfficialList) over them."""
        self._formula = formula
        self._number = _formula(formula)
        self._official = _official(official)
        if language not in _LANGUAGES:
            raise ValueError(f"unknown language {language!r}: expected 'ja', 'en_US' or 'en'")
        self._language = language
        self._years = None if years is None else self._year_set(years)
        self._all = None
        self._listed_years = None
        self._lock = threading.Lock()

    def _year_set(self, years):
        if isinstance(years, (int, np.integer)) and not isinstance(years, (bool, np.bool_)):
            years = (years,)
        elif isinstance(years, (str, bytes)) or not hasattr(years, "__iter__"):
            raise TypeError(f"years must be an int or an iterable of ints, "
                            f"got {type(years).__name__}")
        found = set()
        for year in years:
            if not isinstance(year, (int, np.integer)) or isinstance(year, (bool, np.bool_)):
                raise TypeError(f"years must be ints, got {type(year).__name__}")
            found.add(int(year))
        return found

    def __repr__(self):
        """The call that makes the view."""
        extra = ""
        if self._years is not None:
            extra += f", years={sorted(self._years)!r}"
        if self._language != "ja":
            extra += f", language={self._language!r}"
        if self._official is None:
            return f"shunshu.JapanHolidays(formula={self._formula!r}{extra})"
        return (f"shunshu.JapanHolidays(formula={self._formula!r}, "
                f"official=<a list of {len(self._official)} days>{extra})")

    def _named(self, holiday):
        """holiday, whose str() is in the mapping's language."""
        if holiday is None or not _LANGUAGES[self._language]:
            return holiday
        english = copy.copy(holiday)  # a Holiday is shared: the copy carries the language
        object.__setattr__(english, "_english", True)
        return english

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
        if self._years is not None and date.year not in self._years:
            with self._lock:  # the year joins the mapping, as python-holidays expands
                self._years.add(date.year)
                self._all = None
        found = holiday_on(date, self._formula, self._official)
        return default if found is None else self._named(found)

    def _every_holiday(self):
        with self._lock:
            if self._all is None:
                found = {}
                last = max(_LAST_YEAR[self._number],
                           0 if self._official is None else self._official.last_year)
                years = range(1948, last + 1) if self._years is None else sorted(self._years)
                for year in years:
                    if self._answers(year):
                        listed = holidays(year, formula=self._formula, official=self._official)
                        found.update((h.date, self._named(h)) for h in listed)
                self._all = found
            return self._all

    def __iter__(self):
        """The dates of the holidays, in date order."""
        return iter(self._every_holiday())

    def __len__(self):
        """How many holidays there are in every year the formula set answers."""
        return len(self._every_holiday())

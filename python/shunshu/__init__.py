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
numpy.datetime64 of any unit, pandas.Timestamp or a "YYYY-MM-DD" string) or
an array-like of them (numpy datetime64 arrays of any unit and shape,
lists, pandas Series or DatetimeIndex). A scalar gives a scalar, an array a
numpy array of the same shape; NaT gives False, NaT or None.

The equinox days come from the ephemeris (formula="ephemeris", 1800..2300)
unless formula="new" or formula="previous" names one of the two sets of
formulas. Importing shunshu never imports pandas.
"""

import dataclasses
import datetime
import enum
import os
import threading

import numpy as np

from . import _core
from ._convert import NAT, as_dates, to_date, to_day, to_days, today_in_japan
from ._core import BusinessDayError

__all__ = [
    "BusinessCalendar", "BusinessDayError", "Holiday", "HolidayKind",
    "autumnal_equinox_day", "holiday_name", "holiday_on", "holidays",
    "is_holiday", "next_holiday", "previous_holiday", "vernal_equinox_day",
    "OfficialList", "read_official",
]
__version__ = "0.1.0"

BusinessDayError.__module__ = __name__

LAST_ANNOUNCED_YEAR = _core.LAST_ANNOUNCED_YEAR

_FORMULAS = {"previous": 0, "new": 1, "ephemeris": 2}
_FORMULA_NAMES = {number: name for name, number in _FORMULAS.items()}


def _formula(name):
    """The number of a formula set's name."""
    if not isinstance(name, str):
        raise TypeError(f"formula must be a str, got {type(name).__name__}")
    try:
        return _FORMULAS[name]
    except KeyError:
        raise ValueError(f"unknown formula set {name!r}: expected "
                         "'ephemeris', 'new' or 'previous'") from None


class HolidayKind(enum.Enum):
    """What makes a day a holiday."""

    NATIONAL = 0     #: a national holiday of its own
    SUBSTITUTE = 1   #: "振替休日", for a national holiday on a Sunday
    CITIZENS = 2     #: "国民の休日", a day between two national holidays
    LISTED = 3       #: a day of an official list that the rules do not have


@dataclasses.dataclass(frozen=True)
class Holiday:
    """One holiday.

    name is the Japanese name ("元日", "振替休日", ...), english_name its
    English one. substitute_for is, for a substitute holiday, the national
    holiday on a Sunday it stands in for. provisional marks a prediction: a
    day after LAST_ANNOUNCED_YEAR that depends on an equinox day.
    """

    date: datetime.date
    name: str
    english_name: str
    kind: HolidayKind
    substitute_for: "datetime.date | None" = None
    provisional: bool = False


_KINDS = tuple(HolidayKind)
_DATE = datetime.date
_EPOCH_ORDINAL = _DATE(1970, 1, 1).toordinal()


def _holiday(values, date=None):
    """The Holiday of a tuple from _core (date: its date, when known), or None."""
    if values is None:
        return None
    day, name, english, kind, substitute_for, provisional = values
    # A frozen dataclass sets its fields one by one through object.__setattr__;
    # filling the instance's dict at once gives the same object faster.
    holiday = object.__new__(Holiday)
    holiday.__dict__.update(
        date=to_date(day) if date is None else date, name=name, english_name=english,
        kind=_KINDS[kind],
        substitute_for=None if substitute_for is None else to_date(substitute_for),
        provisional=provisional)
    return holiday


# The holidays of 1949..2150 by date, one dict per formula set, built on the
# first scalar look-up; a Holiday is immutable, so each is shared.
_TABLE_FIRST = _DATE(1949, 1, 1)
_TABLE_LAST = _DATE(2150, 12, 31)
_HOLIDAY_TABLES = [None, None, None]
_HOLIDAY_TABLES_LOCK = threading.Lock()


def _holiday_table(number):
    with _HOLIDAY_TABLES_LOCK:
        if _HOLIDAY_TABLES[number] is None:
            found = _core.holidays_between(to_day(_TABLE_FIRST), to_day(_TABLE_LAST), number)
            _HOLIDAY_TABLES[number] = {h.date: h for h in map(_holiday, found)}
        return _HOLIDAY_TABLES[number]


# The government's list (read_official, official=): a calendar of the rules
# with the list over them answers through the methods of _core's holiday
# functions, so the functions below call either alike.
OfficialList = _core.OfficialList


def read_official(path):
    """The government's holiday list at path, as the Cabinet Office publishes it.

    Shift_JIS (code page 932) with CRLF line ends and its header line, or
    UTF-8 with or without a byte order mark; lines DATE,NAME with dates
    2027/1/1 or 2027-01-01. A bad file raises ValueError "FILE:LINE: ...",
    as shunshu-cli reports it. The OfficialList it gives is immutable and
    pickles; pass it as official= to read the file once.
    """
    return _core.read_official(os.fsencode(path))


def _official(official):
    """None, or the OfficialList of official: a path or an OfficialList."""
    if official is None or isinstance(official, OfficialList):
        return official
    if isinstance(official, (str, bytes, os.PathLike)):
        return read_official(official)
    raise TypeError("official must be a path or an OfficialList, "
                    f"got {type(official).__name__}")


def _source(official, number):
    """_core, or the calendar of the official list under formula set number."""
    official = _official(official)
    return _core if official is None else official.calendar(number)


def _objects(days, shape, fill):
    """An object array of shape, filled by fill(days, out)."""
    out = np.empty(days.size, dtype=object)
    fill(days, out)
    return out.reshape(shape)


def holiday_on(date, formula="ephemeris", official=None):
    """The Holiday on date, or None.

    >>> shunshu.holiday_on("2026-01-01").english_name
    "New Year's Day"

    An array of dates gives an object array of Holiday or None.
    """
    number = _FORMULAS.get(formula) if type(formula) is str else None
    if number is None:
        number = _formula(formula)
    core = _source(official, number)
    if type(date) is _DATE and official is None:  # one dict look-up for 1949..2150
        table = _HOLIDAY_TABLES[number] or _holiday_table(number)
        found = table.get(date)
        if found is not None or _TABLE_FIRST <= date <= _TABLE_LAST:
            return found
        return _holiday(core.holiday_on(date.toordinal() - _EPOCH_ORDINAL, number), date)
    days, shape, scalar = to_days(date)
    if scalar:
        return None if days[0] == NAT else _holiday(core.holiday_on(int(days[0]), number))
    out = _objects(days, shape, lambda d, o: core.holidays_on(d, o, number))
    for i, values in enumerate(out.flat):
        if values is not None:
            out.flat[i] = _holiday(values)
    return out


def holidays(start, end=None, formula="ephemeris", official=None):
    """The holidays of a year, or from start to end (both included).

    >>> [h.date.isoformat() for h in shunshu.holidays(2026)][:2]
    ['2026-01-01', '2026-01-12']
    >>> len(shunshu.holidays("2026-04-29", "2026-05-06"))
    5
    """
    number = _formula(formula)
    if end is None:
        if not isinstance(start, (int, np.integer)) or isinstance(start, (bool, np.bool_)):
            raise TypeError("holidays() takes a year, or a start and an end date")
        if not 1 <= start <= 9999:
            raise ValueError(f"year {start} is outside 1..9999")
        first = to_day(datetime.date(int(start), 1, 1))
        last = to_day(datetime.date(int(start), 12, 31))
    else:
        first, last = to_day(start), to_day(end)
    found = _source(official, number).holidays_between(first, last, number)
    return [_holiday(h) for h in found]


def _neighbour(find, date, count, formula, official):
    number = _formula(formula)
    find = getattr(_source(official, number), find)
    if not isinstance(count, (int, np.integer)) or isinstance(count, (bool, np.bool_)):
        raise TypeError(f"count must be an int, got {type(count).__name__}")
    if count < 1:
        raise ValueError(f"count {count} is not at least 1")
    if date is None:
        days, shape, scalar = np.array([today_in_japan()]), (), True
    else:
        days, shape, scalar = to_days(date)

    def following(day):
        found = []
        while len(found) < count and day != NAT:
            values = find(day, number)
            if values is None:
                break
            found.append(_holiday(values))
            day = values[0]
        return (found[0] if found else None) if count == 1 else found

    if scalar:
        return following(int(days[0]))
    out = np.empty(days.size, dtype=object)
    for i, day in enumerate(days):
        out[i] = following(int(day))
    return out.reshape(shape)


def next_holiday(date=None, count=1, formula="ephemeris", official=None):
    """The first holiday strictly after date (None: today in Japan).

    With count above 1, a list of the next count holidays (fewer only at
    9999-12-31). None when there is none.

    >>> shunshu.next_holiday("2026-05-06").name
    '海の日'
    """
    return _neighbour("next_holiday", date, count, formula, official)


def previous_holiday(date=None, count=1, formula="ephemeris", official=None):
    """The last holiday strictly before date (None: today in Japan).

    With count above 1, a list of the count holidays before, latest first.
    """
    return _neighbour("previous_holiday", date, count, formula, official)


def is_holiday(dates, formula="ephemeris", official=None):
    """Whether each date is a holiday: a bool, or a bool array of the same shape.

    >>> shunshu.is_holiday(numpy.array(["2026-05-06", "NaT"], "datetime64[D]"))
    array([ True, False])
    """
    number = _formula(formula)
    days, shape, scalar = to_days(dates)
    out = np.empty(days.size, dtype=bool)
    _source(official, number).is_holiday(days, out, number)
    return bool(out[0]) if scalar else out.reshape(shape)


def holiday_name(dates, lang="ja", formula="ephemeris", official=None):
    """The holiday name of each date, or None: a str, or an object array.

    lang is "ja" (振替休日) or "en" (Substitute Holiday).
    """
    if lang not in ("ja", "en"):
        raise ValueError(f"unknown language {lang!r}: expected 'ja' or 'en'")
    number = _formula(formula)
    days, shape, scalar = to_days(dates)
    core = _source(official, number)
    out = _objects(days, shape,
                   lambda d, o: core.holiday_names(d, o, number, lang == "en"))
    return out.flat[0] if scalar else out


def vernal_equinox_day(year, formula="ephemeris"):
    """The vernal equinox day of year, a datetime.date.

    >>> shunshu.vernal_equinox_day(2055, formula="previous")
    datetime.date(2055, 3, 20)
    """
    return to_date(_core.vernal_equinox_day(_formula(formula), _year(year)))


def autumnal_equinox_day(year, formula="ephemeris"):
    """The autumnal equinox day of year, a datetime.date."""
    return to_date(_core.autumnal_equinox_day(_formula(formula), _year(year)))


def _year(year):
    if not isinstance(year, (int, np.integer)) or isinstance(year, (bool, np.bool_)):
        raise TypeError(f"year must be an int, got {type(year).__name__}")
    return int(year)


_ROLLS = {
    "following": 0, "preceding": 1, "modified_following": 2, "modified_preceding": 3,
    "forward": 0, "backward": 1, "modifiedfollowing": 2, "modifiedpreceding": 3,
    "raise": 4,
}
_DAY_NAMES = ("sun", "mon", "tue", "wed", "thu", "fri", "sat")
_FULL_DAY_NAMES = ("sunday", "monday", "tuesday", "wednesday", "thursday",
                   "friday", "saturday")


def _roll(name):
    if not isinstance(name, str):
        raise TypeError(f"roll must be a str, got {type(name).__name__}")
    try:
        return _ROLLS[name]
    except KeyError:
        raise ValueError(
            f"unknown roll {name!r}: expected 'following', 'preceding', "
            "'modified_following' or 'modified_preceding' (or numpy's 'forward', "
            "'backward', 'modifiedfollowing', 'modifiedpreceding', 'raise')") from None


def _weekend_mask(days):
    if isinstance(days, str):
        days = (days,)
    mask = 0
    for day in days:
        if not isinstance(day, str):
            raise TypeError(f"weekend days are names such as 'Sat', got {type(day).__name__}")
        name = day.lower()
        if name in _DAY_NAMES:
            mask |= 1 << _DAY_NAMES.index(name)
        elif name in _FULL_DAY_NAMES:
            mask |= 1 << _FULL_DAY_NAMES.index(name)
        else:
            raise ValueError(f"unknown day {day!r} for weekend: expected Mon, Tue, Wed, "
                             "Thu, Fri, Sat or Sun")
    return mask


def _spans(items, what):
    """(first, last) day numbers of dates and (first, last) ranges."""
    if isinstance(items, (str, datetime.date, np.datetime64)):
        items = [items]
    spans = []
    for item in items:
        if isinstance(item, (tuple, list)):
            if len(item) != 2:
                raise ValueError(f"a {what} range is a (first, last) pair, got {len(item)} items")
            spans.append((to_day(item[0]), to_day(item[1])))
        else:
            day = to_day(item)
            spans.append((day, day))
    return spans


def _broadcast(first, second, second_kind):
    """Two arguments broadcast against each other: flat arrays, shape, scalar."""
    days, shape, scalar = to_days(first)
    if second_kind == "dates":
        other, other_shape, other_scalar = to_days(second)
        other = other.reshape(other_shape)
    else:
        other = np.asarray(second)
        if other.dtype.kind not in "iu":
            raise TypeError(f"offsets must be integers, got {other.dtype}")
        other_scalar = other.ndim == 0
        other = other.astype(np.int64, copy=False)
    a, b = np.broadcast_arrays(days.reshape(shape), other)
    return (np.ascontiguousarray(a.ravel()), np.ascontiguousarray(b.ravel()),
            a.shape, scalar and other_scalar)


def _read_day_files(paths, what):
    """The spans of the command line's files of days; its reader, its messages."""
    if isinstance(paths, (str, bytes, os.PathLike)):
        paths = [paths]
    return _core.read_day_files([os.fsencode(path) for path in paths], what)


def _make_core(banks, weekend, closed, open_, formula, official=None):
    if not isinstance(banks, (bool, np.bool_)):
        raise TypeError(f"banks must be a bool, got {type(banks).__name__}")
    return _core.BusinessCalendar(_formula(formula), bool(banks), _weekend_mask(weekend),
                                  closed, open_, _official(official))


class BusinessCalendar:
    """A calendar of business days: no holiday, no weekend day, not closed.

    >>> banks = shunshu.BusinessCalendar(banks=True)
    >>> banks.is_business_day("2026-01-02")
    False

    banks also closes 12-31, 01-02 and 01-03 (the banks and the exchange);
    weekend names the closed days of the week; closed and open take dates
    and (first, last) ranges, both included. An open day is a business day,
    whatever else says. The calendar is immutable, pickles, and every call is
    thread-safe; the vectorised loops release the GIL. With every day of the
    week closed and no open day, adjust and advance raise BusinessDayError.
    official, the government's list (a path or read_official's OfficialList),
    decides the holidays of the years it names; to_numpy and to_pandas follow.
    """

    __slots__ = ("_core",)

    def __init__(self, banks=False, weekend=("Sat", "Sun"), closed=(), open=(),
                 formula="ephemeris", official=None):
        """Build the calendar; see the class docstring."""
        core = _make_core(banks, weekend, _spans(closed, "closed"), _spans(open, "open"),
                          formula, official)
        object.__setattr__(self, "_core", core)

    @classmethod
    def from_files(cls, closed=(), open=(), banks=False, weekend=("Sat", "Sun"),
                   formula="ephemeris", official=None):
        """A calendar with the days of the command line's closed and open files.

        Each file has one YYYY-MM-DD or YYYY-MM-DD..YYYY-MM-DD per line; "#"
        starts a comment. A bad line raises ValueError "FILE:LINE: ...", as
        shunshu-cli reports it.
        """
        return cls._of(_make_core(banks, weekend, _read_day_files(closed, "closed"),
                                  _read_day_files(open, "open"), formula, official))

    @classmethod
    def _of(cls, core):
        calendar = cls.__new__(cls)
        object.__setattr__(calendar, "_core", core)
        return calendar

    def __setattr__(self, name, value):
        """BusinessCalendar is immutable."""
        raise AttributeError("BusinessCalendar is immutable")

    def __reduce__(self):
        """Pickle the calendar through the extension's state."""
        return (BusinessCalendar._of, (self._core,))

    def _state(self):
        core = self._core
        return (core.formula, core.banks, core.weekend, tuple(core.closed), tuple(core.open),
                core.official)

    def __eq__(self, other):
        """Calendars made of the same settings are equal."""
        if not isinstance(other, BusinessCalendar):
            return NotImplemented
        return self._state() == other._state()

    def __hash__(self):
        """A hash of the settings."""
        return hash(self._state())

    def __repr__(self):
        """The calendar as the call that makes it."""
        return (f"shunshu.BusinessCalendar(banks={self.banks}, weekend={self.weekend}, "
                f"closed=<{len(self._core.closed)} spans>, open=<{len(self._core.open)} spans>, "
                f"formula={self.formula!r})")

    @property
    def formula(self):
        """The source of the equinox days: 'ephemeris', 'new' or 'previous'."""
        return _FORMULA_NAMES[self._core.formula]

    @property
    def official(self):
        """The government's list over the rules, an OfficialList, or None."""
        return self._core.official

    @property
    def banks(self):
        """Whether 12-31, 01-02 and 01-03 are closed."""
        return self._core.banks

    @property
    def weekend(self):
        """The closed days of the week, e.g. ('Sat', 'Sun')."""
        mask = self._core.weekend
        order = (1, 2, 3, 4, 5, 6, 0)
        return tuple(_DAY_NAMES[d].capitalize() for d in order if mask >> d & 1)

    @property
    def closed(self):
        """The closed spans, as (first, last) datetime.date pairs."""
        return tuple((to_date(a), to_date(b)) for a, b in self._core.closed)

    @property
    def open(self):
        """The open spans, as (first, last) datetime.date pairs."""
        return tuple((to_date(a), to_date(b)) for a, b in self._core.open)

    def is_business_day(self, dates):
        """Whether each date is a business day: a bool, or a bool array (NaT: False)."""
        days, shape, scalar = to_days(dates)
        out = np.empty(days.size, dtype=bool)
        self._core.is_business_day(days, out)
        return bool(out[0]) if scalar else out.reshape(shape)

    def adjust(self, dates, roll="following"):
        """Each date, or the business day roll gives when it is none.

        roll is "following", "preceding", "modified_following" or
        "modified_preceding" (the modified rolls stay in the month), or one of
        numpy's spellings. Gives datetime64[D]; NaT stays NaT.
        """
        number = _roll(roll)
        days, shape, scalar = to_days(dates)
        out = np.empty(days.size, dtype=np.int64)
        self._core.adjust(days, number, out)
        return as_dates(out, shape, scalar)

    def advance(self, dates, offsets, roll="following"):
        """Each date rolled, then moved by its offset in business days.

        numpy.busday_offset's convention: advance(friday, 1) is the next
        Monday when both are business days. dates and offsets broadcast.
        """
        number = _roll(roll)
        days, counts, shape, scalar = _broadcast(dates, offsets, "offsets")
        out = np.empty(days.size, dtype=np.int64)
        self._core.advance(days, counts, number, out)
        return as_dates(out, shape, scalar)

    def business_days_between(self, begin, end):
        """The business days in [begin, end); negative, (end, begin], when end < begin.

        numpy.busday_count's convention (numpy 1.25 and later for reversed
        spans); begin and end broadcast. NaT raises ValueError, as in numpy.
        """
        first, last, shape, scalar = _broadcast(begin, end, "dates")
        out = np.empty(first.size, dtype=np.int64)
        self._core.business_days_between(first, last, out)
        return int(out[0]) if scalar else out.reshape(shape)

    def business_days(self, start, end):
        """The business days in [start, end), a datetime64[D] array."""
        first, last = to_day(start), to_day(end)
        days = np.arange(first, max(first, last), dtype=np.int64)
        out = np.empty(days.size, dtype=bool)
        self._core.is_business_day(days, out)
        return days[out].view("datetime64[D]")

    def _weekmask(self):
        mask = self._core.weekend
        return "".join("0" if mask >> ((d + 1) % 7) & 1 else "1" for d in range(7))

    def to_numpy(self, start="1949-01-01", end="2151-01-01"):
        """A numpy.busdaycalendar with the same weekmask and closed days in [start, end).

        numpy cannot open a weekend day: an open day on one raises ValueError.
        """
        first, last = to_day(start), to_day(end)
        days = np.arange(first, max(first, last), dtype=np.int64)
        business = np.empty(days.size, dtype=bool)
        self._core.is_business_day(days, business)
        weekday = (days + 4) % 7  # 0 = Sunday; 1970-01-01 was a Thursday
        weekend = (self._core.weekend >> weekday) & 1 == 1
        if np.any(business & weekend):
            opened = days[business & weekend][0].astype("datetime64[D]")
            raise ValueError(f"numpy.busdaycalendar cannot open the weekend day {opened}")
        holidays = days[~business & ~weekend].view("datetime64[D]")
        return np.busdaycalendar(weekmask=self._weekmask(), holidays=holidays)

    def to_pandas(self, start="1949-01-01", end="2151-01-01"):
        """A pandas.offsets.CustomBusinessDay with the same business days in [start, end)."""
        import pandas

        return pandas.offsets.CustomBusinessDay(calendar=self.to_numpy(start, end))

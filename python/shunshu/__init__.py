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

import collections.abc
import dataclasses
import datetime
import enum
import errno
import os
import threading

import numpy as np

from . import _core
from ._convert import _NOT_SCALAR, _scalar_day as _convert_scalar_day
from ._convert import (NAT, as_dates, datetime_days, offset_array, to_date, to_day,
                       to_days, today_in_japan)
from ._core import BusinessDayError
from ._official import OfficialList, official_list as _official, path_bytes as _path
from ._official import read_official, require_file as _require_file, source as _source

__all__ = [
    "BusinessCalendar", "BusinessDayError", "Holiday", "HolidayKind", "JapanHolidays",
    "autumnal_equinox_day", "holiday_name", "holiday_on", "holidays",
    "is_holiday", "japan_date", "next_holiday", "previous_holiday", "vernal_equinox_day",
    "OfficialList", "read_official",
]
from ._version import __version__  # noqa: E402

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

    def __str__(self):
        """The name, as python-holidays' mappings give it."""
        return self.name


_KINDS = tuple(HolidayKind)
_DATE = datetime.date
# The scalar paths: one call each, NotImplemented for what is no scalar date.
_scalar_day = _core.scalar_day
_is_holiday_at = _core.is_holiday_at
_holiday_name_at = _core.holiday_name_at
_is_business_day_at = _core.is_business_day_at
_adjust_at = _core.adjust_at
_advance_at = _core.advance_at
_business_days_between_at = _core.business_days_between_at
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


# The holidays of 1949..2150 by day number, one dict per formula set, built
# on the first scalar look-up; a Holiday is immutable, so each is shared.
_TABLE_FIRST = _DATE(1949, 1, 1).toordinal() - _EPOCH_ORDINAL
_TABLE_LAST = _DATE(2150, 12, 31).toordinal() - _EPOCH_ORDINAL
_HOLIDAY_TABLES = [None, None, None]
_HOLIDAY_TABLES_LOCK = threading.Lock()


def _holiday_table(number):
    with _HOLIDAY_TABLES_LOCK:
        if _HOLIDAY_TABLES[number] is None:
            found = _core.holidays_between(_TABLE_FIRST, _TABLE_LAST, number)
            _HOLIDAY_TABLES[number] = {values[0]: _holiday(values) for values in found}
        return _HOLIDAY_TABLES[number]


def _is_series(value):
    cls = type(value)
    return cls.__name__ == "Series" and cls.__module__.startswith("pandas")


def _like(value, out, other=None):
    """out as a pandas Series with the index of value (or other) when that is
    a Series of out's shape; out itself otherwise (a DatetimeIndex gives an
    array, as pandas' own predicates do)."""
    for source in (value, other):
        if _is_series(source) and out.shape == source.shape:
            return type(source)(out, index=source.index, name=source.name, copy=False)
    return out


_BLOCK = 1 << 16  # days a block: 512 KiB of day numbers, within a core's cache
_DAYS = np.dtype("datetime64[D]")
# Units of datetime64 a day, for the units the extension divides itself.
_PER_DAY = {"h": 24, "m": 1440, "s": 86_400, "ms": 86_400_000, "us": 86_400 * 10**6,
            "ns": 86_400 * 10**9}  # the extension floors these without wrapping


def _flags_by_block(dates, fill):
    """A bool array for a large numpy datetime64 array of another unit than
    days, without a full-size copy; None for any other input, which to_days
    converts whole (datetime64[D] is viewed as int64 without a copy).

    fill(days, out, per_day=...) gets the array's own counts where a day is a
    whole number of its units, and days a block at a time otherwise."""
    if (type(dates) is not np.ndarray or dates.dtype.kind != "M" or dates.dtype == _DAYS
            or dates.size <= _BLOCK):
        return None
    flat = dates.reshape(-1)  # a view when the array is contiguous
    out = np.empty(flat.size, dtype=bool)
    unit, count = np.datetime_data(dates.dtype)
    per_day = _PER_DAY.get(unit, 0)
    if per_day and per_day % count == 0:
        fill(np.require(flat.view(np.int64), np.int64, "CA"), out, per_day=per_day // count)
    else:
        for start in range(0, flat.size, _BLOCK):
            block = np.require(datetime_days(flat[start:start + _BLOCK]), np.int64, "CA")
            fill(block, out[start:start + _BLOCK])
    return out.reshape(dates.shape)


def _objects(days, shape, fill):
    """An object array of shape, filled by fill(days, out)."""
    out = np.empty(days.size, dtype=object)
    fill(days, out)
    return out.reshape(shape)


def holiday_on(date, formula="ephemeris", official=None):
    """The Holiday on date, or None.

    A naive datetime is its wall date, a tz-aware one its date in Japan
    (UTC+9), as japan_date gives it.

    >>> shunshu.holiday_on("2026-01-01").english_name
    "New Year's Day"
    >>> shunshu.holiday_on("2027/1/1").name
    '元日'

    An array of dates gives an object array of Holiday or None.
    """
    try:
        number = _FORMULAS[formula]
    except (KeyError, TypeError):
        number = _formula(formula)
    core = _source(official, number)
    day = _scalar_day(date) if official is None else NotImplemented
    if day is not NotImplemented:  # one dict look-up for 1949..2150
        if day == NAT:
            return None
        table = _HOLIDAY_TABLES[number] or _holiday_table(number)
        found = table.get(day)
        if found is not None or _TABLE_FIRST <= day <= _TABLE_LAST:
            return found
        return _holiday(core.holiday_on(day, number))
    days, shape, scalar = to_days(date)
    if scalar:
        return None if days[0] == NAT else _holiday(core.holiday_on(int(days[0]), number))
    out = _objects(days, shape, lambda d, o: core.holidays_on(d, o, number))
    for i, values in enumerate(out.flat):
        if values is not None:
            out.flat[i] = _holiday(values)
    return _like(date, out)


def japan_date(instant):
    """The date shunshu answers for: an instant's date in Japan (UTC+9).

    A tz-aware datetime.datetime, pandas.Timestamp, DatetimeIndex or Series
    is an instant, and its date is the date in Japan at that instant, as
    calendar::JapanDate gives it in C++. A naive one, a numpy datetime64 and
    a datetime.date are calendar dates already: their own (wall) date. A str
    is read as the command line reads it. Gives a datetime.date (None for
    NaT), or a datetime64[D] array for an array-like.

    >>> utc = datetime.timezone.utc
    >>> shunshu.japan_date(datetime.datetime(2026, 12, 31, 20, 0, tzinfo=utc))
    datetime.date(2027, 1, 1)
    >>> shunshu.japan_date(datetime.datetime(2026, 12, 31, 20, 0))
    datetime.date(2026, 12, 31)
    """
    days, shape, scalar = to_days(instant)
    _core.check_days(days)
    if scalar:
        return None if days[0] == NAT else to_date(int(days[0]))
    return as_dates(days, shape, False)


def holidays(start, end=None, formula="ephemeris", official=None):
    """The holidays of a year, or from start to end (both included).

    A naive datetime is its wall date, a tz-aware one its date in Japan
    (UTC+9), as japan_date gives it.

    >>> [h.date.isoformat() for h in shunshu.holidays(2026)][:2]
    ['2026-01-01', '2026-01-12']
    >>> len(shunshu.holidays("2026-04-29", "2026-05-06"))
    5
    """
    number = _formula(formula)
    forms = ("holidays() takes a year, holidays(2027), or a first and a last date, "
             "holidays('2027-01-01', '2027-12-31')")
    if end is None:
        if not isinstance(start, (int, np.integer)) or isinstance(start, (bool, np.bool_)):
            raise TypeError(f"{forms}; got {type(start).__name__}")
        if not 1 <= start <= 9999:
            raise ValueError(f"year {start} is outside 1..9999")
        first = to_day(datetime.date(int(start), 1, 1))
        last = to_day(datetime.date(int(start), 12, 31))
    else:
        try:
            first, last = to_day(start), to_day(end)
        except TypeError:
            raise TypeError(f"{forms}; got {type(start).__name__} and "
                            f"{type(end).__name__}") from None
        _require_order(first, last, "range")
    return [_holiday(h) for h in _source(official, number).holidays_between(first, last, number)]


def _require_order(first, last, what):
    """Raises ValueError, as the command line does, when first comes after last."""
    if first > last:
        _core.check_days(np.array([first, last], dtype=np.int64))
        raise ValueError(f"reversed {what}: {to_date(first)} is after {to_date(last)}")


def _neighbour(find, date, count, formula, official):
    number = _formula(formula)
    find = getattr(_source(official, number), find)
    if count is not None:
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
        while len(found) < (1 if count is None else count) and day != NAT:
            values = find(day, number)
            if values is None:
                break
            found.append(_holiday(values))
            day = values[0]
        if count is None:
            return found[0] if found else None
        return sorted(found, key=lambda h: h.date)  # date order, as the command line

    if scalar:
        return following(int(days[0]))
    out = np.empty(days.size, dtype=object)
    for i, day in enumerate(days):
        out[i] = following(int(day))
    return _like(date, out.reshape(shape))


def next_holiday(date=None, count=None, formula="ephemeris", official=None):
    """The first holiday strictly after date (None: today in Japan), or None.

    A naive datetime is its wall date, a tz-aware one its date in Japan
    (UTC+9), as japan_date gives it.

    With count, a list of the next count holidays in date order, even for
    count=1 (fewer only at 9999-12-31).

    >>> shunshu.next_holiday("2026-05-06").name
    '海の日'
    >>> [h.date.isoformat() for h in shunshu.next_holiday("2026-05-06", count=2)]
    ['2026-07-20', '2026-08-11']
    """
    return _neighbour("next_holiday", date, count, formula, official)


def previous_holiday(date=None, count=None, formula="ephemeris", official=None):
    """The last holiday strictly before date (None: today in Japan), or None.

    A naive datetime is its wall date, a tz-aware one its date in Japan
    (UTC+9), as japan_date gives it.

    With count, a list of the count holidays before date, in date order as
    the command line's "previous --count" lists them, even for count=1.

    >>> [h.date.isoformat() for h in shunshu.previous_holiday("2026-05-06", count=2)]
    ['2026-05-04', '2026-05-05']
    """
    return _neighbour("previous_holiday", date, count, formula, official)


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


def is_holiday(dates, formula="ephemeris", official=None):
    """Whether each date is a holiday: a bool, or a bool array of the same shape.

    A naive datetime is its wall date, a tz-aware one its date in Japan
    (UTC+9), as japan_date gives it.

    >>> shunshu.is_holiday(numpy.array(["2026-05-06", "NaT"], "datetime64[D]"))
    array([ True, False])
    """
    try:
        number = _FORMULAS[formula]
    except (KeyError, TypeError):
        number = _formula(formula)
    if official is None:  # the rules alone: one scalar, or a large array by blocks
        found = _is_holiday_at(dates, number)
        if found is not NotImplemented:
            return found
        out = _flags_by_block(dates, lambda d, o, **unit: _core.is_holiday(d, o, number, **unit))
        if out is not None:
            return out
    days, shape, scalar = to_days(dates)
    out = np.empty(days.size, dtype=bool)
    _source(official, number).is_holiday(days, out, number)
    return bool(out[0]) if scalar else _like(dates, out.reshape(shape))


def holiday_name(dates, lang="ja", formula="ephemeris", official=None):
    """The holiday name of each date, or None: a str, or an object array.

    A naive datetime is its wall date, a tz-aware one its date in Japan
    (UTC+9), as japan_date gives it.

    lang is "ja" (振替休日) or "en" (Substitute Holiday).
    """
    if lang != "ja" and lang != "en":
        raise ValueError(f"unknown language {lang!r}: expected 'ja' or 'en'")
    try:
        number = _FORMULAS[formula]
    except (KeyError, TypeError):
        number = _formula(formula)
    found = NotImplemented
    if official is None:
        found = _holiday_name_at(dates, number, lang == "en")
    if found is not NotImplemented:
        return found
    days, shape, scalar = to_days(dates)
    core = _source(official, number)
    out = _objects(days, shape,
                   lambda d, o: core.holiday_names(d, o, number, lang == "en"))
    return out.flat[0] if scalar else _like(dates, out)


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
    if not 1 <= year <= 9999:
        raise ValueError(f"year {year} is outside 1..9999")
    return int(year)


_ROLLS = {
    "following": 0, "preceding": 1, "modified_following": 2, "modified_preceding": 3,
    "forward": 0, "backward": 1, "modifiedfollowing": 2, "modifiedpreceding": 3,
    "raise": 4,
}
_REPR_SPANS = 8
# The day after the last day each formula set answers (previous, new, ephemeris):
# the end of 9999, of 4651 (the new formulas' vernal equinox of 4652 does not
# exist) and of 2300 (the ephemeris table's last year).
_LAST_YEAR = (9999, 4651, 2300)
_LAST_DAY_AFTER = tuple(_DATE(year, 12, 31).toordinal() - _EPOCH_ORDINAL + 1
                        for year in _LAST_YEAR)
_DAY_NAMES = ("sun", "mon", "tue", "wed", "thu", "fri", "sat")
_FULL_DAY_NAMES = ("sunday", "monday", "tuesday", "wednesday", "thursday",
                   "friday", "saturday")


def _half_open(first, end):
    """[first, end) checked: both ends within 0001-01-01..10000-01-01, end not before
    first; ValueError naming the date outside, or the reversed range."""
    _core.check_days(np.array([first, min(end, _core.LAST_DAY)], dtype=np.int64))
    if end > _core.LAST_DAY + 1:
        _core.check_days(np.array([end], dtype=np.int64))
    _require_order(first, end, "range")
    return first, end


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
    if isinstance(items, (str, datetime.date, np.datetime64)) or (
            isinstance(items, np.ndarray) and items.ndim == 0):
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
        other = offset_array(second)
        other_scalar = other.ndim == 0
    a, b = np.broadcast_arrays(days.reshape(shape), other)
    return (np.require(a.ravel(), np.int64, "CA"), np.require(b.ravel(), np.int64, "CA"),
            a.shape, scalar and other_scalar)


def _read_day_files(paths, what):
    """The spans of the command line's files of days; its reader, its messages."""
    if isinstance(paths, (str, bytes, os.PathLike)):
        paths = [paths]
    names = [_path(path) for path in paths]
    for name in names:
        _require_file(lambda one: _core.read_day_files([one], what), name)
    return _core.read_day_files(names, what)


# The calendars of BusinessCalendar(calendar=...), by their number in the core.
_CALENDAR_NAMES = ("national", "banks", "government", "exchange")


def _calendar_number(banks, calendar):
    if not isinstance(banks, (bool, np.bool_)):
        raise TypeError(f"banks must be a bool, got {type(banks).__name__}")
    if calendar is None:
        return 1 if banks else 0
    if not isinstance(calendar, str):
        raise TypeError(f"calendar must be a str, got {type(calendar).__name__}")
    if calendar.lower() not in _CALENDAR_NAMES:
        raise ValueError(f"unknown calendar {calendar!r}: expected national, banks, "
                         "government or exchange")
    number = _CALENDAR_NAMES.index(calendar.lower())
    if banks and number != 1:
        raise ValueError(f"banks=True is calendar='banks'; it cannot go with "
                         f"calendar={calendar!r}")
    return number


def _make_core(banks, weekend, closed, open_, formula, calendar=None, official=None):
    official = _official(official)
    return _core.BusinessCalendar(_formula(formula), _calendar_number(banks, calendar),
                                  _weekend_mask(weekend), closed, open_,
                                  None if official is None else official._core)


class BusinessCalendar:
    """A calendar of business days: no holiday, no weekend day, not closed.

    >>> banks = shunshu.BusinessCalendar(banks=True)
    >>> banks.is_business_day("2026-01-02")
    False

    calendar chooses whose days are closed besides the national holidays:
    "national" (none, the default), "banks" (12-31, 01-02, 01-03), "government"
    (12-29 to 01-03) or "exchange" (the Tokyo Stock Exchange: 12-31, 01-01 to
    01-03, until 1988 12-29 and 12-30 too, and the days it closed of its own);
    banks=True is calendar="banks". weekend names the closed days of the week; closed and open take dates
    and (first, last) ranges, both included. An open day is a business day,
    whatever else says. The calendar is immutable, pickles, and every call is
    thread-safe; the vectorised loops release the GIL. With every day of the
    week closed and no open day, adjust and advance raise BusinessDayError.

    Every method takes dates as the module does: a naive datetime is its
    wall date, a tz-aware one its date in Japan (UTC+9), as japan_date gives
    it; a Series gives a Series with its index.

    official, the government's list (a path or read_official's OfficialList),
    decides the holidays of the years it names; to_numpy and to_pandas follow.
    """

    __slots__ = ("_core",)

    def __init__(self, banks=False, weekend=("Sat", "Sun"), closed=(), open=(),
                 formula="ephemeris", calendar=None, official=None):
        """Build the calendar; see the class docstring."""
        core = _make_core(banks, weekend, _spans(closed, "closed"), _spans(open, "open"),
                          formula, calendar, official)
        object.__setattr__(self, "_core", core)

    @classmethod
    def from_files(cls, closed=(), open=(), banks=False, weekend=("Sat", "Sun"),
                   formula="ephemeris", calendar=None, official=None):
        """A calendar with the days of the command line's closed and open files.

        Each file has one YYYY-MM-DD or YYYY-MM-DD..YYYY-MM-DD per line; "#"
        starts a comment. A bad line raises ValueError "FILE:LINE: ...", as
        shunshu-cli reports it.
        """
        return cls._of(_make_core(banks, weekend, _read_day_files(closed, "closed"),
                                  _read_day_files(open, "open"), formula, calendar, official))

    @classmethod
    def _of(cls, core):
        if type(core) is not _core.BusinessCalendar:
            raise TypeError(f"a BusinessCalendar is made of a shunshu._core.BusinessCalendar, "
                            f"got {type(core).__name__}")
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
        return (core.formula, core.calendar, core.weekend, tuple(core.closed), tuple(core.open),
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
        """The call that makes the calendar; past 8 spans, how many there are."""
        def spans(pairs):
            if len(pairs) > _REPR_SPANS:
                return f"<{len(pairs)} spans>"
            return repr([a.isoformat() if a == b else (a.isoformat(), b.isoformat())
                         for a, b in pairs])

        return (f"shunshu.BusinessCalendar(banks={self.banks}, calendar={self.calendar!r}, "
                f"weekend={self.weekend}, "
                f"closed={spans(self.closed)}, open={spans(self.open)}, "
                f"formula={self.formula!r}, official={self.official!r})")

    @property
    def formula(self):
        """The source of the equinox days: 'ephemeris', 'new' or 'previous'."""
        return _FORMULA_NAMES[self._core.formula]

    @property
    def official(self):
        """The government's list over the rules, an OfficialList, or None."""
        official = self._core.official
        return None if official is None else OfficialList._of(official)

    @property
    def banks(self):
        """Whether this is the banks calendar (12-31, 01-02 and 01-03 closed)."""
        return self._core.banks

    @property
    def calendar(self):
        """Whose days: 'national', 'banks', 'government' or 'exchange'."""
        return _CALENDAR_NAMES[self._core.calendar]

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
        found = _is_business_day_at(self._core, dates)
        if found is not NotImplemented:
            return found
        out = _flags_by_block(dates, self._core.is_business_day)
        if out is not None:
            return out
        days, shape, scalar = to_days(dates)
        out = np.empty(days.size, dtype=bool)
        self._core.is_business_day(days, out)
        return bool(out[0]) if scalar else _like(dates, out.reshape(shape))

    def adjust(self, dates, roll="following"):
        """Each date, or the business day roll gives when it is none.

        roll is "following", "preceding", "modified_following" or
        "modified_preceding" (the modified rolls stay in the month), or one of
        numpy's spellings. Gives datetime64[D]; NaT stays NaT.
        """
        try:
            number = _ROLLS[roll]
        except (KeyError, TypeError):
            number = _roll(roll)
        day = _adjust_at(self._core, dates, number)
        if day is not NotImplemented:
            return day
        days, shape, scalar = to_days(dates)
        out = np.empty(days.size, dtype=np.int64)
        self._core.adjust(days, number, out)
        return _like(dates, as_dates(out, shape, scalar))

    def advance(self, dates, offsets, roll="following"):
        """Each date rolled, then moved by its offset in business days.

        numpy.busday_offset's convention: advance(friday, 1) is the next
        Monday when both are business days. dates and offsets broadcast.
        """
        try:
            number = _ROLLS[roll]
        except (KeyError, TypeError):
            number = _roll(roll)
        day = _advance_at(self._core, dates, offsets, number)
        if day is not NotImplemented:
            return day
        days, counts, shape, scalar = _broadcast(dates, offsets, "offsets")
        out = np.empty(days.size, dtype=np.int64)
        self._core.advance(days, counts, number, out)
        return _like(dates, as_dates(out, shape, scalar), offsets)

    def business_days_between(self, begin, end):
        """The business days in [begin, end); negative, (end, begin], when end < begin.

        numpy.busday_count's convention (numpy 1.25 and later for reversed
        spans); begin and end broadcast. NaT raises ValueError, as in numpy.
        """
        count = _business_days_between_at(self._core, begin, end)
        if count is not NotImplemented:
            return count
        first, last, shape, scalar = _broadcast(begin, end, "dates")
        out = np.empty(first.size, dtype=np.int64)
        self._core.business_days_between(first, last, out)
        return int(out[0]) if scalar else _like(begin, out.reshape(shape), end)

    def business_days(self, start, end):
        """The business days in [start, end), a datetime64[D] array."""
        first, last = _half_open(to_day(start), to_day(end))
        days = np.arange(first, last, dtype=np.int64)
        out = np.empty(days.size, dtype=bool)
        self._core.is_business_day(days, out)
        return days[out].view("datetime64[D]")

    def _weekmask(self):
        mask = self._core.weekend
        return "".join("0" if mask >> ((d + 1) % 7) & 1 else "1" for d in range(7))

    def _span(self, start, end):
        """[first, end) day numbers: by default every year the formula set answers."""
        first = to_day(_DATE(1, 1, 1) if start is None else start)
        last = _LAST_DAY_AFTER[self._core.formula] if end is None else to_day(end)
        return _half_open(first, last)

    def to_numpy(self, start=None, end=None):
        """A numpy.busdaycalendar with the same weekmask and closed days in [start, end).

        By default the span is every year the formula set answers: up to the
        end of 2300 for the ephemeris, of 4651 for formula="new" and of 9999
        for formula="previous", from 0001-01-01. numpy knows only the days
        it is given: with a narrower span, every day outside it that is no
        weekend day is a business day to numpy, whatever this calendar says.
        numpy cannot open a weekend day: an open day on one raises ValueError.

        numpy's busday_offset and this calendar's advance agree: both roll
        first, then move (roll="forward" is roll="following").
        """
        first, last = self._span(start, end)
        days = np.arange(first, last, dtype=np.int64)
        business = np.empty(days.size, dtype=bool)
        self._core.is_business_day(days, business)
        weekday = (days + 4) % 7  # 0 = Sunday; 1970-01-01 was a Thursday
        weekend = (self._core.weekend >> weekday) & 1 == 1
        if np.any(business & weekend):
            opened = days[business & weekend][0].astype("datetime64[D]")
            raise ValueError(f"numpy.busdaycalendar cannot open the weekend day {opened}")
        holidays = days[~business & ~weekend].view("datetime64[D]")
        return np.busdaycalendar(weekmask=self._weekmask(), holidays=holidays)

    def to_pandas(self, start=None, end=None):
        """A pandas.offsets.CustomBusinessDay with the same business days in [start, end).

        The span is to_numpy's, and as there, pandas counts every day outside
        it that is no weekend day as a business day.

        pandas counts a roll as a step: from a day that is no business day,
        d + n * offset lands one business day before advance(d, n), which
        rolls first and then moves n:

        >>> import pandas as pd
        >>> banks = shunshu.BusinessCalendar(banks=True)
        >>> pd.Timestamp("2026-05-03") + banks.to_pandas()   # Sunday, a holiday
        Timestamp('2026-05-07 00:00:00')
        >>> banks.advance("2026-05-03", 1)
        numpy.datetime64('2026-05-08')
        """
        import pandas

        return pandas.offsets.CustomBusinessDay(calendar=self.to_numpy(start, end))

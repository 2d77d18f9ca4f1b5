"""Japan's holidays: Holiday, the holiday functions and the equinox days."""

import calendar
import dataclasses
import datetime
import enum
import threading

import numpy as np

from . import _core
from ._convert import NAT, _like, _flags_by_block, as_dates, to_date, to_day, to_days
from ._convert import today_in_japan
from ._official import source as _source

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
        """The name, as python-holidays' mappings give it: the English one from
        a JapanHolidays(language="en_US")."""
        return self.english_name if self.__dict__.get("_english") else self.name

    def __iter__(self):
        """(date, name), as jpholiday's pairs unpack: date, name = holiday."""
        return iter((self.date, self.name))


_KINDS = tuple(HolidayKind)
_DATE = datetime.date
# The scalar paths: one call each, NotImplemented for what is no scalar date.
_scalar_day = _core.scalar_day
_is_holiday_at = _core.is_holiday_at
_holiday_name_at = _core.holiday_name_at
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
    """The holidays of a year, of a month (a year and a month), or from start
    to end (both included).

    A naive datetime is its wall date, a tz-aware one its date in Japan
    (UTC+9), as japan_date gives it. A Holiday unpacks as (date, name).

    >>> [h.date.isoformat() for h in shunshu.holidays(2026)][:2]
    ['2026-01-01', '2026-01-12']
    >>> len(shunshu.holidays("2026-04-29", "2026-05-06"))
    5
    >>> [(date.day, name) for date, name in shunshu.holidays(2026, 5)]
    [(3, '憲法記念日'), (4, 'みどりの日'), (5, 'こどもの日'), (6, '振替休日')]
    """
    number = _formula(formula)
    forms = ("holidays() takes a year, holidays(2027), a year and a month, holidays(2027, 5), "
             "or a first and a last date, holidays('2027-01-01', '2027-12-31')")
    if end is not None and _is_int(start) and _is_int(end):
        year, month = _year(start), int(end)
        if not 1 <= month <= 12:
            raise ValueError(f"month {month} is outside 1..12")
        first = to_day(datetime.date(year, month, 1))
        last = to_day(datetime.date(year, month, calendar.monthrange(year, month)[1]))
    elif end is None:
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

    With count, a list of the next count holidays in date order, earliest
    first, even for count=1 (fewer only at 9999-12-31).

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

    With count, a list of the count holidays before date, even for count=1,
    in date order, earliest first: as next_holiday's, and as every face
    lists them (the command line's "previous --count", C++, JavaScript).

    >>> [h.date.isoformat() for h in shunshu.previous_holiday("2026-05-06", count=2)]
    ['2026-05-04', '2026-05-05']
    """
    return _neighbour("previous_holiday", date, count, formula, official)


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
    (_core if official is None else _source(official, number)).is_holiday(days, out, number)
    if scalar:
        return bool(out[0])
    return _like(dates, out if len(shape) == 1 else out.reshape(shape))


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


def _is_int(value):
    return isinstance(value, (int, np.integer)) and not isinstance(value, (bool, np.bool_))


def _year(year):
    if not isinstance(year, (int, np.integer)) or isinstance(year, (bool, np.bool_)):
        raise TypeError(f"year must be an int, got {type(year).__name__}")
    if not 1 <= year <= 9999:
        raise ValueError(f"year {year} is outside 1..9999")
    return int(year)


# The day after the last day each formula set answers (previous, new, ephemeris):
# the end of 9999, of 4651 (the new formulas' vernal equinox of 4652 does not
# exist) and of 2300 (the ephemeris table's last year).
_LAST_YEAR = (9999, 4651, 2300)
_LAST_DAY_AFTER = tuple(_DATE(year, 12, 31).toordinal() - _EPOCH_ORDINAL + 1
                        for year in _LAST_YEAR)

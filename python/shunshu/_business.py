"""Business days: BusinessCalendar."""

import dataclasses
import datetime
import os

import numpy as np

from . import _core
from ._convert import _like, _flags_by_block, as_dates, offset_array, to_date, to_day
from ._convert import to_days
from ._holidays import _DATE, _FORMULA_NAMES, _LAST_DAY_AFTER, _formula
from ._holidays import _require_order
from ._official import OfficialList, official_list as _official, path_bytes as _path
from ._official import require_file as _require_file

_is_business_day_at = _core.is_business_day_at
_adjust_at = _core.adjust_at
_advance_at = _core.advance_at
_business_days_between_at = _core.business_days_between_at
# The converted days go to the same entries, as datetime64[D]: one flat,
# contiguous array each, which they take whole (no pybind11 dispatch).
_DAYS = np.dtype("datetime64[D]")

@dataclasses.dataclass(frozen=True)
class ReasonSource:
    """Where a reason comes from: a law or an institution's record.

    key is stable ("banking_act_order_article_5"); japanese and english are
    its names ("銀行法施行令 第5条", "Banking Act Enforcement Order, Article 5").
    """

    key: str
    japanese: str
    english: str


@dataclasses.dataclass(frozen=True)
class ClosedReason:
    """One reason a day is closed, as calendar::TClosedReason gives it.

    key is stable: "holiday", "weekend", "bank_holiday", "government_holiday",
    "market_holiday", "trading_halt", "heavy_snow", "trading_volume",
    "staff_strike" or "closed" ("closed_not_recorded" stays a key; no day
    has it now).
    japanese and english are its texts (a holiday's are its names: "元日",
    "New Year's Day"); source is where it comes from, or None for the
    calendar's own settings (the weekend, a closed day).
    """

    key: str
    japanese: str
    english: str
    source: "ReasonSource | None"


def _reason(key, japanese, english, source_key, source_japanese, source_english):
    source = ReasonSource(source_key, source_japanese, source_english) if source_key else None
    return ClosedReason(key, japanese, english, source)


_ROLLS = {
    "following": 0, "preceding": 1, "modified_following": 2, "modified_preceding": 3,
    "forward": 0, "backward": 1, "modifiedfollowing": 2, "modifiedpreceding": 3,
    "raise": 4,
}
_REPR_SPANS = 8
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


def _weekend_mask(days, weekmask=None):
    """The mask of the closed days of the week (bit 0 Sunday .. 6 Saturday) of
    weekend (names, or the command line's "sat,sun"), or of numpy's weekmask
    of business days ("1111100", "Mon Tue Wed Thu Fri", or seven flags); -1
    for neither, the calendar's own weekend."""
    if weekmask is not None:
        if days is not None:
            raise ValueError("give weekend or weekmask, not both")
        try:
            business = np.busdaycalendar(weekmask=weekmask).weekmask  # Monday first
        except ValueError as error:
            raise ValueError(f"weekmask: {error}") from None
        return sum(1 << ((day + 1) % 7) for day in range(7) if not business[day])
    if days is None:
        return -1
    if isinstance(days, str):
        days = [word.strip() for word in days.split(",")] if days else ()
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
        if other_shape == shape and not scalar:  # flat and contiguous already
            return days, other, shape, False
        other = other.reshape(other_shape)
    else:
        other = offset_array(second)
        other_scalar = other.ndim == 0
        if other.shape == shape and not scalar:
            return days, np.require(other.reshape(-1), np.int64, "CA"), shape, False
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
_CALENDAR_NAMES = _core.INSTITUTIONS


def _calendar_number(banks, calendar):
    if not isinstance(banks, (bool, np.bool_)):
        raise TypeError(f"banks must be a bool, got {type(banks).__name__}")
    if calendar is None:
        return 1 if banks else 0
    if not isinstance(calendar, str):
        raise TypeError(f"calendar must be a str, got {type(calendar).__name__}")
    if calendar.lower() not in _CALENDAR_NAMES:
        raise ValueError(f"unknown calendar {calendar!r}: expected "
                         f"{', '.join(_CALENDAR_NAMES[:-1])} or {_CALENDAR_NAMES[-1]}")
    number = _CALENDAR_NAMES.index(calendar.lower())
    if banks and number != 1:
        raise ValueError(f"banks=True is calendar='banks'; it cannot go with "
                         f"calendar={calendar!r}")
    return number


def _make_core(banks, weekend, closed, open_, formula, calendar=None, official=None,
               weekmask=None):
    official = _official(official)
    return _core.BusinessCalendar(_formula(formula), _calendar_number(banks, calendar),
                                  _weekend_mask(weekend, weekmask), closed, open_,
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
    banks=True is calendar="banks". weekend names the closed days of the week
    for every date (("Sat", "Sun"), or the command line's "sat,sun");
    None, the default, is the calendar's own: Sundays and the Saturdays it
    closed on each date (every one on the national calendar;
    docs/institutions.md gives the others'). weekmask, instead,
    takes numpy's weekmask of the business days ("1111100", "Mon Tue Wed
    Thu Fri" or seven flags). closed and open take dates and (first, last)
    ranges, both included. An open day is a business day,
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

    def __init__(self, banks=False, weekend=None, closed=(), open=(),
                 formula="ephemeris", calendar=None, official=None, weekmask=None):
        """Build the calendar; see the class docstring."""
        core = _make_core(banks, weekend, _spans(closed, "closed"), _spans(open, "open"),
                          formula, calendar, official, weekmask)
        object.__setattr__(self, "_core", core)

    @classmethod
    def from_files(cls, closed=(), open=(), banks=False, weekend=None,
                   formula="ephemeris", calendar=None, official=None, weekmask=None):
        """A calendar with the days of the command line's closed and open files.

        Each file has one YYYY-MM-DD or YYYY-MM-DD..YYYY-MM-DD per line; "#"
        starts a comment. A bad line raises ValueError "FILE:LINE: ...", as
        shunshu-cli reports it.
        """
        return cls._of(_make_core(banks, weekend, _read_day_files(closed, "closed"),
                                  _read_day_files(open, "open"), formula, calendar, official,
                                  weekmask))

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
        """Calendars made of the same settings are equal.

        weekend=None and weekend=("Sat", "Sun") make one calendar on the
        national calendar, whose own weekend is that on every date, and two
        on the others, whose Saturdays go by date under None.
        """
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
        """The closed days of the week, e.g. ('Sat', 'Sun'); None: the calendar's own.

        None is Sundays and the Saturdays the calendar closed on each date, on
        the banks, government and exchange calendars when no weekend is given;
        the national calendar's own is ('Sat', 'Sun').
        """
        mask = self._core.weekend
        if mask < 0:
            return None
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
        out = _is_business_day_at(self._core, days.view(_DAYS))
        return bool(out[0]) if scalar else _like(dates, out.reshape(shape) if len(shape) != 1
                                                 else out)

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
        out = _adjust_at(self._core, days.view(_DAYS), number)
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
        if type(offsets) is int:  # one offset for every date: nothing to broadcast
            days, shape, scalar = to_days(dates)
            out = _advance_at(self._core, days.view(_DAYS), offsets, number)
            return _like(dates, as_dates(out, shape, scalar))
        days, counts, shape, scalar = _broadcast(dates, offsets, "offsets")
        out = _advance_at(self._core, days.view(_DAYS), counts, number)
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
        out = _business_days_between_at(self._core, first.view(_DAYS), last.view(_DAYS))
        return int(out[0]) if scalar else _like(begin, out.reshape(shape) if len(shape) != 1
                                                else out, end)

    def closed_reasons(self, date):
        """What closes date, a list of ClosedReason: its holiday, the weekend,
        the institution's closing, a closed day, in that order; empty when
        nothing does. An open day is a business day whatever its reasons.

        >>> exchange = shunshu.BusinessCalendar(calendar="exchange")
        >>> [(r.key, r.english) for r in exchange.closed_reasons("2026-01-01")]
        [('holiday', "New Year's Day"), ('market_holiday', 'market holiday')]
        >>> exchange.closed_reasons("2020-10-01")[0].source.english
        'Tokyo Stock Exchange'
        """
        return [_reason(*reason) for reason in self._core.closed_reasons(to_day(date))]

    def business_days(self, start, end):
        """The business days in [start, end), a datetime64[D] array."""
        first, last = _half_open(to_day(start), to_day(end))
        days = np.arange(first, last, dtype=np.int64)
        out = np.empty(days.size, dtype=bool)
        self._core.is_business_day(days, out)
        return days[out].view("datetime64[D]")

    @staticmethod
    def _weekmask(mask):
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
        Under the calendar's own weekend (weekend=None), numpy's weekmask
        closes Sunday and Saturday where every one of the span is closed, and
        the other closed days, closed Saturdays included, are its holidays.

        numpy's busday_offset and this calendar's advance agree: both roll
        first, then move (roll="forward" is roll="following").
        """
        first, last = self._span(start, end)
        days = np.arange(first, last, dtype=np.int64)
        business = np.empty(days.size, dtype=bool)
        self._core.is_business_day(days, business)
        weekday = (days + 4) % 7  # 0 = Sunday; 1970-01-01 was a Thursday
        mask = self._core.weekend
        if mask < 0:  # the calendar's own: Sundays, and its Saturdays by date
            mask = sum(1 << day for day in (0, 6) if not np.any(business[weekday == day]))
        weekend = (mask >> weekday) & 1 == 1
        if np.any(business & weekend):
            opened = days[business & weekend][0].astype("datetime64[D]")
            raise ValueError(f"numpy.busdaycalendar cannot open the weekend day {opened}")
        holidays = days[~business & ~weekend].view("datetime64[D]")
        return np.busdaycalendar(weekmask=self._weekmask(mask), holidays=holidays)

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

"""The government's holiday list: OfficialList, read_official and official=."""

import dataclasses
import datetime
import errno
import os

from . import _core
from ._convert import to_date

_DATE = datetime.date
_EPOCH_ORDINAL = _DATE(1970, 1, 1).toordinal()


def path_bytes(path):
    """A file system name as bytes; ValueError for an embedded NUL, as open() gives."""
    name = os.fsencode(path)
    if b"\0" in name:
        raise ValueError("embedded null byte")
    return name


def require_file(read, name):
    """Raises FileNotFoundError (an OSError, as open() gives) when there is no
    file at name, with the message read(name) gives for it, the command
    line's; the reader names anything else that is wrong."""
    try:
        os.stat(name)
    except FileNotFoundError:
        try:
            read(name)
        except ValueError as error:
            missing = FileNotFoundError(str(error))
            missing.errno = errno.ENOENT
            raise missing from None
    except OSError:
        pass


def _day_number(index, day):
    if type(day) is not _DATE:
        raise TypeError(f"official day {index}: the date must be a datetime.date, "
                        f"got {type(day).__name__}")
    return day.toordinal() - _EPOCH_ORDINAL


def _pairs(days):
    """The items of days, each checked to be a pair."""
    if isinstance(days, (str, bytes, dict)) or not hasattr(days, "__iter__"):
        raise TypeError(f"days must be an iterable of (date, name) pairs, "
                        f"got {type(days).__name__}")
    for index, item in enumerate(days):
        if not isinstance(item, (tuple, list)):
            raise TypeError(f"official day {index}: a (date, name) pair, "
                            f"got {type(item).__name__}")
        if len(item) != 2:
            raise ValueError(f"official day {index}: a (date, name) pair, got {len(item)} items")
        yield index, item[0], item[1]


@dataclasses.dataclass(frozen=True)
class IncompleteYear:
    """A year of an official list that looks incomplete against the rules
    (OfficialList.incomplete_years): listed, the list's days in the year;
    rules, the rules' holidays in it."""

    year: int
    listed: int
    rules: int


class OfficialList:
    """The government's holiday list (read_official): for each year it names a
    day of, its days are that year's holidays, whatever the rules say.

    >>> listed = shunshu.OfficialList([(datetime.date(2027, 5, 10), "特別の休日")])
    >>> listed
    shunshu.OfficialList(<1 day, 2027-05-10..2027-05-10>)
    >>> listed.days
    [(datetime.date(2027, 5, 10), '特別の休日')]

    days are (datetime.date, name) pairs in any order. A date before the law
    (1948-07-20), a date given twice, an empty name or no day at all raises
    ValueError; a value of the wrong type TypeError. Immutable; pickles.
    """

    __slots__ = ("_core",)

    def __init__(self, days):
        """The list of days, (datetime.date, name) pairs."""
        state = []
        for index, day, name in _pairs(days):
            if not isinstance(name, str):
                raise TypeError(f"official day {index}: the name must be a str, "
                                f"got {type(name).__name__}")
            state.append((_day_number(index, day), name))
        object.__setattr__(self, "_core", _core.OfficialDays(state))

    @classmethod
    def _of(cls, core):
        official = cls.__new__(cls)
        object.__setattr__(official, "_core", core)
        return official

    def __setattr__(self, name, value):
        """OfficialList is immutable."""
        raise AttributeError("OfficialList is immutable")

    @property
    def days(self):
        """The days as (datetime.date, name) pairs, in date order."""
        return [(to_date(day), name) for day, name in self._core.days]

    @property
    def first_year(self):
        """The first year the list names a day of."""
        return self._core.first_year

    @property
    def last_year(self):
        """The last year the list names a day of."""
        return self._core.last_year

    def incomplete_years(self, formula="ephemeris"):
        """The years of the list that look incomplete against the rules of
        formula, in order, as IncompleteYears: a year in which the list
        names fewer than half as many days as the rules give (a file meant
        to add one day), and its last year when the list ends before the
        rules' last holiday of it (a file cut short). The calendars on the
        list still take its days for such a year; a year the rules cannot
        give (past 2300 under "ephemeris") is never in the answer.

        >>> shunshu.OfficialList([(datetime.date(2027, 5, 10), "特別の休日")]).incomplete_years()
        [IncompleteYear(year=2027, listed=1, rules=17)]
        """
        from ._holidays import _formula  # _holidays imports this module
        return [IncompleteYear(year, listed, rules)
                for year, listed, rules in self._core.incomplete_years(_formula(formula))]

    def __len__(self):
        """How many days the list names."""
        return len(self._core)

    def __eq__(self, other):
        """Lists of the same days are equal."""
        if not isinstance(other, OfficialList):
            return NotImplemented
        return self._core == other._core

    def __hash__(self):
        """A hash of the days."""
        return hash(self._core)

    def __repr__(self):
        """How many days, and the first and last."""
        days = self._core.days
        first, last = to_date(days[0][0]), to_date(days[-1][0])
        return (f"shunshu.OfficialList(<{len(days)} day{'s' if len(days) != 1 else ''}, "
                f"{first}..{last}>)")

    def __reduce__(self):
        """Pickle the days."""
        return (OfficialList, (self.days,))


def _from_day_numbers(days):
    """An OfficialList of (day number, name) pairs, as pickles made before
    OfficialList was a Python class hold it (shunshu._core.OfficialList)."""
    return OfficialList._of(_core.OfficialDays(list(days)))


def read_official(path):
    """The government's holiday list at path, as the Cabinet Office publishes it.

    Shift_JIS (code page 932) with CRLF line ends and its header line, or
    UTF-8 with or without a byte order mark; lines DATE,NAME with dates
    2027/1/1 or 2027-01-01. A bad file raises ValueError "FILE:LINE: ...",
    as shunshu-cli reports it; a missing one FileNotFoundError with the same
    message. The OfficialList it gives is immutable and pickles; pass it as
    official= to read the file once.
    """
    name = path_bytes(path)
    require_file(_core.read_official, name)
    return OfficialList._of(_core.read_official(name))


def official_list(official):
    """None, or the OfficialList of official: a path or an OfficialList."""
    if official is None or isinstance(official, OfficialList):
        return official
    if isinstance(official, (str, bytes, os.PathLike)):
        return read_official(official)
    raise TypeError("official must be a path or an OfficialList, "
                    f"got {type(official).__name__}")


def source(official, number):
    """_core, or the calendar of the official list under formula set number: it
    answers through the methods of _core's holiday functions, so callers call
    either alike."""
    official = official_list(official)
    return _core if official is None else official._core.calendar(number)


# Pickles made before OfficialList was a Python class load through this name.
_core.OfficialList = _from_day_numbers

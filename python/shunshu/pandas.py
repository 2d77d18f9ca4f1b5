"""Japan's holidays as a pandas holiday calendar.

>>> from shunshu.pandas import JapaneseHolidayCalendar
>>> JapaneseHolidayCalendar().holidays("2026-05-01", "2026-05-31")
DatetimeIndex(['2026-05-03', '2026-05-04', '2026-05-05', '2026-05-06'], ...)
>>> pandas.Timestamp("2026-05-01") + pandas.offsets.CustomBusinessDay(
...     calendar=JapaneseHolidayCalendar())
Timestamp('2026-05-07 00:00:00')

Importing this module imports pandas; importing shunshu does not.
"""

import pandas
from pandas.tseries.holiday import AbstractHolidayCalendar

import shunshu
from shunshu._holidays import _formula
from shunshu._official import official_list

__all__ = ["JapaneseHolidayCalendar", "JapaneseHolidayRule"]


# pandas keeps a Timestamp in nanoseconds: 1677-09-21 to 2262-04-11.
_PANDAS_FIRST = pandas.Timestamp.min.ceil("D")
_PANDAS_LAST = pandas.Timestamp.max.floor("D")


class JapaneseHolidayRule:
    """Every holiday of shunshu as one pandas holiday rule, so that pandas'
    AbstractHolidayCalendar.merge_class, which merges calendars by their
    rules, keeps Japan's days:

    >>> from pandas.tseries.holiday import USFederalHolidayCalendar
    >>> class Both(AbstractHolidayCalendar):
    ...     rules = AbstractHolidayCalendar.merge_class(JapaneseHolidayCalendar,
    ...                                                 USFederalHolidayCalendar)
    >>> list(Both().holidays("2026-07-01", "2026-07-31").strftime("%m-%d"))
    ['07-03', '07-20']
    """

    def __init__(self, name="JapaneseHolidayCalendar", formula="ephemeris", official=None):
        """The rule of the holidays whose equinox days come from formula, with
        official's list over them; name is the rule's name in a merge."""
        _formula(formula)
        self.name = name
        self.formula = formula
        self.official = official_list(official)

    def __repr__(self):
        """The rule's name and formula set."""
        return f"JapaneseHolidayRule(name={self.name!r}, formula={self.formula!r})"

    def dates(self, start_date, end_date, return_name=False):
        """The holidays from start_date to end_date (both included), as a pandas
        Holiday's dates gives them: a DatetimeIndex, or with return_name a
        Series of the names indexed by date."""
        start, end = pandas.Timestamp(start_date), pandas.Timestamp(end_date)
        if start.tzinfo is not None or end.tzinfo is not None:
            start, end = shunshu.japan_date(start), shunshu.japan_date(end)
        else:
            start, end = start.date(), end.date()
        found = shunshu.holidays(start, end, formula=self.formula, official=self.official) \
            if start <= end else []
        index = pandas.DatetimeIndex([pandas.Timestamp(h.date) for h in found],
                                     dtype="datetime64[ns]")
        if return_name:
            return pandas.Series([h.name for h in found], index=index, dtype=object)
        return index


class JapaneseHolidayCalendar(AbstractHolidayCalendar):
    """Japan's national, substitute and citizens' holidays.

    The days come from shunshu, not from pandas rules: the equinox days are
    those of formula (by default the ephemeris, 1800..2300), so no year
    needs a rule added by hand. By default the calendar spans every day
    pandas can hold that the formula set answers: 1677-09-22 to 2262-04-11
    (pandas' own limit, inside every set's reach). pandas counts a day
    outside start_date..end_date as no holiday.

    pandas counts a roll as a step: from a holiday, d + n * CustomBusinessDay
    lands one business day before shunshu's advance(d, n), which rolls first
    and then moves n (see shunshu.BusinessCalendar.to_pandas).
    """

    rules = [JapaneseHolidayRule()]
    start_date = _PANDAS_FIRST
    end_date = _PANDAS_LAST

    def __init__(self, name="JapaneseHolidayCalendar", formula="ephemeris", official=None):
        """A calendar whose equinox days come from formula, with official's list over them."""
        rule = JapaneseHolidayRule(formula=formula, official=official)
        super().__init__(name=name, rules=[rule])
        self.formula = formula
        self.official = rule.official

    def holidays(self, start=None, end=None, return_name=False):
        """The holidays from start to end (both included), a DatetimeIndex.

        With return_name, a Series of their names indexed by date. The
        defaults are the class's start_date and end_date.
        """
        start = self.start_date if start is None else start
        end = self.end_date if end is None else end
        return self.rules[0].dates(start, end, return_name=return_name)

"""Japan's holidays as a pandas holiday calendar.

>>> from shunshu.pandas import JapaneseHolidayCalendar
>>> JapaneseHolidayCalendar().holidays("2026-05-01", "2026-05-31")
DatetimeIndex(['2026-05-03', '2026-05-04', '2026-05-05', '2026-05-06'], ...)
>>> pandas.offsets.CustomBusinessDay(calendar=JapaneseHolidayCalendar())

Importing this module imports pandas; importing shunshu does not.
"""

import pandas
from pandas.tseries.holiday import AbstractHolidayCalendar

import shunshu

__all__ = ["JapaneseHolidayCalendar"]


class JapaneseHolidayCalendar(AbstractHolidayCalendar):
    """Japan's national, substitute and citizens' holidays.

    The days come from shunshu, not from pandas rules: the equinox days are
    those of formula (by default the ephemeris, 1800..2300), so no year
    needs a rule added by hand.
    """

    rules = []
    start_date = pandas.Timestamp(1949, 1, 1)
    end_date = pandas.Timestamp(2150, 12, 31)

    def __init__(self, name="JapaneseHolidayCalendar", formula="ephemeris", official=None):
        """A calendar whose equinox days come from formula, with official's list over them."""
        super().__init__(name=name, rules=[])
        shunshu._formula(formula)
        self.formula = formula
        self.official = shunshu._official(official)

    def holidays(self, start=None, end=None, return_name=False):
        """The holidays from start to end (both included), a DatetimeIndex.

        With return_name, a Series of their names indexed by date. The
        defaults are the class's start_date and end_date.
        """
        start = pandas.Timestamp(self.start_date if start is None else start)
        end = pandas.Timestamp(self.end_date if end is None else end)
        found = shunshu.holidays(start.date(), end.date(), formula=self.formula,
                                 official=self.official)
        index = pandas.DatetimeIndex([pandas.Timestamp(h.date) for h in found],
                                     dtype="datetime64[ns]")
        if return_name:
            return pandas.Series([h.name for h in found], index=index, dtype=object)
        return index

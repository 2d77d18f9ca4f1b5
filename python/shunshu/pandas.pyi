from typing import Any, Literal

import pandas

import shunshu
from pandas.tseries.holiday import AbstractHolidayCalendar

class JapaneseHolidayRule:
    name: str
    formula: Literal["ephemeris", "new", "previous"]
    official: shunshu.OfficialList | None
    def __init__(self, name: str = ...,
                 formula: Literal["ephemeris", "new", "previous"] = ...,
                 official: str | shunshu.OfficialList | None = ...) -> None: ...
    def dates(self, start_date: Any, end_date: Any,
              return_name: bool = ...) -> pandas.DatetimeIndex | pandas.Series: ...

class JapaneseHolidayCalendar(AbstractHolidayCalendar):
    rules: list[Any]
    start_date: Any
    end_date: Any
    formula: Literal["ephemeris", "new", "previous"]
    official: shunshu.OfficialList | None
    def __init__(self, name: str = ...,
                 formula: Literal["ephemeris", "new", "previous"] = ...,
                 official: str | shunshu.OfficialList | None = ...) -> None: ...
    def holidays(self, start: Any = ..., end: Any = ...,
                 return_name: bool = ...) -> pandas.DatetimeIndex | pandas.Series: ...

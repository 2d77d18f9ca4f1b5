from typing import Any, Literal

import pandas

import shunshu
from pandas.tseries.holiday import AbstractHolidayCalendar

class JapaneseHolidayCalendar(AbstractHolidayCalendar):
    formula: Literal["ephemeris", "new", "previous"]
    official: shunshu.OfficialList | None
    def __init__(self, name: str = ...,
                 formula: Literal["ephemeris", "new", "previous"] = ...,
                 official: str | shunshu.OfficialList | None = ...) -> None: ...
    def holidays(self, start: Any = ..., end: Any = ...,
                 return_name: bool = ...) -> pandas.DatetimeIndex | pandas.Series: ...

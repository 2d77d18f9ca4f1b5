from typing import Any, Literal

import pandas
from pandas.tseries.holiday import AbstractHolidayCalendar

class JapaneseHolidayCalendar(AbstractHolidayCalendar):
    formula: Literal["ephemeris", "new", "previous"]
    def __init__(self, name: str = ...,
                 formula: Literal["ephemeris", "new", "previous"] = ...) -> None: ...
    def holidays(self, start: Any = ..., end: Any = ...,
                 return_name: bool = ...) -> pandas.DatetimeIndex | pandas.Series: ...

"""pandas: the holiday calendar, and that importing shunshu leaves pandas out."""

import subprocess
import sys

import pandas as pd

import shunshu
from shunshu.pandas import JapaneseHolidayCalendar


def test_importing_shunshu_does_not_import_pandas():
    code = "import sys, shunshu; shunshu.is_holiday('2026-01-01'); print('pandas' in sys.modules)"
    done = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True,
                          check=True)
    assert done.stdout.strip() == "False"


def test_the_holiday_calendar_gives_shunshus_holidays():
    calendar = JapaneseHolidayCalendar()
    got = calendar.holidays("2026-04-29", "2026-05-06")
    assert isinstance(got, pd.DatetimeIndex)
    assert list(got.strftime("%m-%d")) == ["04-29", "05-03", "05-04", "05-05", "05-06"]
    named = calendar.holidays("2026-05-06", "2026-05-06", return_name=True)
    assert named.iloc[0] == "振替休日"
    # The default span, and the equinox days that take other libraries a patch a year.
    every = calendar.holidays()
    assert every[0] == pd.Timestamp("1948-09-23") and every[-1].year == 2262
    assert len(every) == len(shunshu.holidays("1677-09-22", "2262-04-11"))
    assert pd.Timestamp("2032-09-21") in every
    assert pd.Timestamp("2055-03-20") in JapaneseHolidayCalendar(formula="previous").holidays(
        "2055-01-01", "2055-12-31")


def test_custom_business_day_takes_the_calendar():
    offset = pd.offsets.CustomBusinessDay(calendar=JapaneseHolidayCalendar())
    assert pd.Timestamp("2026-05-01") + offset == pd.Timestamp("2026-05-07")
    assert list(pd.bdate_range("2026-05-01", "2026-05-08", freq=offset).day) == [1, 7, 8]
    assert pd.Timestamp("2150-12-30") + 2 * offset == pd.Timestamp("2151-01-04")  # past 2150 too
    assert pd.Timestamp("2026-05-03") + offset == pd.Timestamp("2026-05-07")  # the roll, a step


def test_series_and_index_in_series_out():
    days = pd.Series(pd.date_range("2026-05-01", "2026-05-10"))
    flags = shunshu.is_holiday(days)
    assert flags.sum() == 4 and flags.shape == (10,)
    banks = shunshu.BusinessCalendar(banks=True)
    moved = pd.Series(banks.advance(days, 1), index=days.index)
    assert moved.iloc[0] == pd.Timestamp("2026-05-07")
    names = shunshu.holiday_name(pd.DatetimeIndex(days), lang="en")
    assert names[2] == "Constitution Memorial Day"


def test_a_merge_keeps_the_japanese_days_either_way():
    from pandas.tseries.holiday import AbstractHolidayCalendar, USFederalHolidayCalendar

    merge = AbstractHolidayCalendar.merge_class
    for base, other in [(JapaneseHolidayCalendar, USFederalHolidayCalendar),
                        (USFederalHolidayCalendar, JapaneseHolidayCalendar),
                        (JapaneseHolidayCalendar(formula="previous"), USFederalHolidayCalendar())]:
        class Both(AbstractHolidayCalendar):
            rules = merge(base, other)

        got = Both().holidays("2026-01-01", "2026-12-31", return_name=True)
        japanese = [(pd.Timestamp(h.date), h.name) for h in shunshu.holidays(2026)]
        for day, name in japanese:
            assert name in list(got.loc[[day]])
        assert "Independence Day" in list(got.loc[[pd.Timestamp("2026-07-03")]])
        # Both New Year's Days are kept: the merge goes by rule, not by date.
        assert len(got) == len(japanese) + len(USFederalHolidayCalendar().holidays(
            "2026-01-01", "2026-12-31"))

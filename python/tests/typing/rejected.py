"""Calls the stubs refuse: each line marked "# error: CODE" must fail to
type-check with that error code, and no other line may (check_types.py)."""

import datetime

import shunshu

day = datetime.date(2027, 1, 1)
banks = shunshu.BusinessCalendar(banks=True)

shunshu.holiday_on(20270101)  # error: call-overload
shunshu.is_holiday(20270101)  # error: call-overload
shunshu.is_holiday([20270101, 20270102])  # error: arg-type
shunshu.holiday_name(day, lang="fr")  # error: call-overload
shunshu.holiday_on(day, formula="old")  # error: call-overload
shunshu.holiday_on(day).name  # error: union-attr
shunshu.vernal_equinox_day("2027")  # error: arg-type
one: shunshu.Holiday | None = shunshu.next_holiday(day, count=1)  # error: assignment
banks.advance(day, 1.5)  # error: call-overload
banks.adjust(day, roll="nearest")  # error: call-overload
banks.business_days_between(day, 20270201)  # error: call-overload
shunshu.BusinessCalendar(formula="old")  # error: arg-type

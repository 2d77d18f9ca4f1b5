"""The shared table of cases (conformance/cases.json), row by row."""

import datetime
import json
import pathlib

import numpy as np
import pytest

import shunshu

CONFORMANCE = pathlib.Path(__file__).resolve().parents[2] / "conformance"
CASES = json.loads((CONFORMANCE / "cases.json").read_text(encoding="utf-8"))["cases"]


def _iso(value):
    """YYYY-MM-DD of a date, a datetime64 or None."""
    if value is None:
        return None
    if isinstance(value, np.datetime64):
        return str(value.astype("datetime64[D]"))
    return value.isoformat()


def _spans(items):
    return [tuple(item) if isinstance(item, list) else item for item in items]


def _holiday_options(options):
    kwargs = {}
    if "formula" in options:
        kwargs["formula"] = options["formula"]
    if "official" in options:
        kwargs["official"] = str(CONFORMANCE / options["official"])
    return kwargs


def _calendar(options):
    kwargs = _holiday_options(options)
    for name in ("calendar", "weekend"):
        if name in options:
            kwargs[name] = options[name]
    for name in ("closed", "open"):
        if name in options:
            kwargs[name] = _spans(options[name])
    return shunshu.BusinessCalendar(**kwargs)


def _holiday(holiday):
    if holiday is None:
        return None
    return {"name": holiday.name, "name_en": holiday.english_name,
            "kind": holiday.kind.name.lower(), "substitute_for": _iso(holiday.substitute_for),
            "provisional": holiday.provisional}


def _answer(case):
    """The module's answer to a row, in the table's terms."""
    query, options = case["query"], case.get("options", {})
    roll = options.get("roll", "following")
    if query == "holiday":
        return _holiday(shunshu.holiday_on(case["date"], **_holiday_options(options)))
    if query == "holiday_name":
        return shunshu.holiday_name(case["date"], lang=options.get("lang", "ja"),
                                    **_holiday_options(options))
    if query == "holidays_in":
        return [_iso(h.date) for h in shunshu.holidays(case["year"], **_holiday_options(options))]
    if query in ("next", "previous"):
        find = shunshu.next_holiday if query == "next" else shunshu.previous_holiday
        found = find(case["date"], count=case.get("count"), **_holiday_options(options))
        if "count" in case:
            return [_iso(h.date) for h in found]
        return None if found is None else _iso(found.date)
    calendar = _calendar(options)
    if query == "is_business":
        return bool(calendar.is_business_day(case["date"]))
    if query == "closed_reasons":
        return [reason.key for reason in calendar.closed_reasons(case["date"])]
    if query == "adjust":
        return _iso(calendar.adjust(case["date"], roll))
    if query == "advance":
        return _iso(calendar.advance(case["date"], case["count"], roll))
    if query == "count":
        return int(calendar.business_days_between(case["from"], case["to"]))
    raise AssertionError(f"unknown query {query!r}")


def _error_kind(error):
    """The table's kind of error that error is, as far as the module tells."""
    if isinstance(error, shunshu.BusinessDayError):
        return {"no_business_day"}
    if isinstance(error, ValueError):
        return {"bad_date", "out_of_range", "equinox", "unknown_name"}
    return set()


@pytest.mark.parametrize("case", CASES, ids=[case["tag"] for case in CASES])
def test_case(case):
    if "python" in case.get("skip", {}):
        pytest.skip(case["skip"]["python"])
    if "error" in case:
        with pytest.raises(Exception) as raised:
            _answer(case)
        assert case["error"] in _error_kind(raised.value), repr(raised.value)
    else:
        assert _answer(case) == case["expect"]


def test_tags_are_unique():
    tags = [case["tag"] for case in CASES]
    assert len(tags) == len(set(tags))


# The table against references that are not ours: the government's list of
# holidays for 1955..2026, and numpy's business days on that list's days.
LIST_FILE = CONFORMANCE.parent / "calendar" / "tests" / "data" / "syukujitsu-1955-2026.csv"
LISTED = dict(line.split(",") for line in LIST_FILE.read_text(encoding="utf-8").splitlines()[1:])
LIST_DAYS = np.array(sorted(LISTED), dtype="datetime64[D]")
FIRST, LAST = np.datetime64("1955-01-01"), np.datetime64("2026-12-31")
WEEKDAYS = ["Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"]
# The banks' own Saturdays go by date until they closed every one on
# 1989-02-04 (docs/institutions.md): from then on numpy's Saturday and Sunday.
BANKS_EVERY_SATURDAY = np.datetime64("1989-02-04")
NUMPY_ROLLS = {"following": "forward", "preceding": "backward",
               "modified_following": "modifiedfollowing",
               "modified_preceding": "modifiedpreceding"}


def _numpy_calendar(options):
    """numpy's weekmask and holidays for options, or None where numpy has no match."""
    if set(options) - {"calendar", "weekend", "closed", "roll"}:
        return None
    if options.get("calendar", "national") not in ("national", "banks"):
        return None
    holidays = set(LIST_DAYS.tolist())
    if options.get("calendar") == "banks":  # 銀行法施行令 第5条: 12-31, 01-02, 01-03
        for year in range(1955, 2027):
            holidays |= {datetime.date(year, 12, 31), datetime.date(year, 1, 2),
                         datetime.date(year, 1, 3)}
    for item in options.get("closed", []):
        first, last = (item, item) if isinstance(item, str) else item
        holidays |= set(np.arange(np.datetime64(first), np.datetime64(last) + 1).tolist())
    weekend = options.get("weekend", ["Sat", "Sun"])
    weekmask = [0 if day in weekend else 1 for day in WEEKDAYS]
    return np.busdaycalendar(weekmask=weekmask,
                             holidays=np.array(sorted(holidays), dtype="datetime64[D]"))


def _within(*dates):
    return all(FIRST <= np.datetime64(date) <= LAST for date in dates)


def _reference(case):
    """The reference's answer to a row, or None where it has none."""
    query, options = case["query"], case.get("options", {})
    if "error" in case:
        return None
    if query in ("holiday", "holidays_in", "next", "previous") and not options:
        if query == "holiday" and _within(case["date"]):
            return case["date"] in LISTED
        if query == "holidays_in" and 1955 <= case["year"] <= 2026:
            return [day for day in sorted(LISTED) if day.startswith(f"{case['year']}-")]
        if query in ("next", "previous") and _within(case["date"]):
            count = case.get("count", 1)
            days = sorted(LISTED)
            if query == "next":
                found = [day for day in days if day > case["date"]][:count]
            else:
                found = [day for day in days if day < case["date"]][-count:]
            if not _within(*found) or len(found) < count:
                return None  # the answer may lie outside the list's years
            return found if "count" in case else found[0]
        return None
    calendar = _numpy_calendar(options)
    if calendar is None:
        return None
    if options.get("calendar") == "banks" and "weekend" not in options:
        dates = [case[key] for key in ("date", "from", "to") if key in case]
        dates += [case["expect"]] if query in ("adjust", "advance") else []
        if min(np.datetime64(date) for date in dates) < BANKS_EVERY_SATURDAY:
            return None
    roll = NUMPY_ROLLS[options.get("roll", "following")]
    if query == "is_business" and _within(case["date"]):
        return bool(np.is_busday(case["date"], busdaycal=calendar))
    if query in ("adjust", "advance") and _within(case["date"], case["expect"]):
        moved = np.busday_offset(case["date"], case.get("count", 0), roll=roll, busdaycal=calendar)
        return str(moved)
    if query == "count" and _within(case["from"], case["to"]):
        first, last = np.datetime64(case["from"]), np.datetime64(case["to"])
        if last < first:  # (to, from], negated: numpy before 1.25 counts reversed spans otherwise
            return -int(np.busday_count(last + 1, first + 1, busdaycal=calendar))
        return int(np.busday_count(first, last, busdaycal=calendar))
    return None


REFERENCED = [case for case in CASES if _reference(case) is not None]


@pytest.mark.parametrize("case", REFERENCED, ids=[case["tag"] for case in REFERENCED])
def test_case_against_references(case):
    want = _reference(case)
    if case["query"] == "holiday":
        assert (case["expect"] is not None) == want
    else:
        assert case["expect"] == want


def test_references_check_much_of_the_table():
    # A change to the table that moves its rows out of the references'
    # reach shows here.
    by_query = {query: sum(case["query"] == query for case in REFERENCED)
                for query in ("holiday", "next", "previous", "is_business", "adjust", "advance",
                              "count")}
    assert all(by_query.values()), by_query

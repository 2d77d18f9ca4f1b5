"""Business days: numpy's busday_offset and busday_count as the oracle, the
day tables against the library, pickling and threads."""

import concurrent.futures
import copy
import datetime
import os
import pickle
import pickletools
import subprocess
import sys

import numpy as np
import pandas as pd
import pytest

import shunshu
from hypothesis import given, settings
from hypothesis import strategies as st

from shunshu import _core, _holidays

_CALENDAR_NUMBERS = {"national": 0, "banks": 1, "government": 2, "exchange": 3}
FIRST, END = np.datetime64("1949-01-01"), np.datetime64("2151-01-01")
CALENDARS = {
    "plain": dict(),
    "banks": dict(banks=True, weekend=("Sat", "Sun")),
    "fri-sat weekend, new formulas": dict(weekend=("Fri", "Sat"), formula="new"),
    "closed and open spans": dict(banks=True, weekend=("Sat", "Sun"), closed=["2026-05-07", ("2026-08-10", "2026-08-14")],
                                  open=["2026-05-06", ("2027-12-30", "2027-12-31")]),
    "no weekend, previous formulas": dict(weekend=(), formula="previous"),
}


def numpy_calendar(settings):
    """numpy's calendar for the same settings, worked out without to_numpy."""
    formula = settings.get("formula", "ephemeris")
    closed = [h.date for h in shunshu.holidays("1949-01-01", "2150-12-31", formula=formula)]
    if settings.get("banks"):
        closed += [datetime.date(y, m, d) for y in range(1949, 2151)
                   for m, d in ((1, 2), (1, 3), (12, 31))]
    for item in settings.get("closed", ()):
        first, last = item if isinstance(item, tuple) else (item, item)
        closed += list(np.arange(np.datetime64(first), np.datetime64(last) + 1).astype(object))
    opened = set()
    for item in settings.get("open", ()):
        first, last = item if isinstance(item, tuple) else (item, item)
        opened |= set(np.arange(np.datetime64(first), np.datetime64(last) + 1).astype(object))
    weekend = settings.get("weekend", ("Sat", "Sun"))
    weekmask = [d not in weekend for d in ("Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun")]
    return np.busdaycalendar(weekmask=weekmask,
                             holidays=sorted(set(closed) - opened) or None)


def random_days(rng, size):
    return rng.integers(FIRST.astype(np.int64), END.astype(np.int64), size).view("datetime64[D]")


@pytest.mark.parametrize("settings", CALENDARS.values(), ids=CALENDARS.keys())
def test_offsets_and_counts_equal_numpys(settings):
    ours, theirs = shunshu.BusinessCalendar(**settings), numpy_calendar(settings)
    rng = np.random.default_rng(1)
    begin, end = random_days(rng, 20_000), random_days(rng, 20_000)
    # Short spans and dates around the open and closed days too.
    begin[:2000] = np.datetime64("2026-04-25") + rng.integers(0, 300, 2000)
    end[:4000] = np.clip(begin[:4000] + rng.integers(-40, 40, 4000), FIRST, END - 1)
    forward = begin <= end
    np.testing.assert_array_equal(
        ours.business_days_between(begin[forward], end[forward]),
        np.busday_count(begin[forward], end[forward], busdaycal=theirs))
    # A reversed span counts (end, begin], negated: numpy 1.25 and later; numpy
    # 1.24 counts [end, begin) instead, so the oracle is given the shifted span.
    b, e = begin[~forward], end[~forward]
    np.testing.assert_array_equal(ours.business_days_between(b, e),
                                  -np.busday_count(e + 1, b + 1, busdaycal=theirs))
    if np.lib.NumpyVersion(np.__version__) >= "1.25.0":
        np.testing.assert_array_equal(ours.business_days_between(b, e),
                                      np.busday_count(b, e, busdaycal=theirs))

    offsets = rng.integers(-800, 800, begin.size)
    offsets[:3000] = rng.integers(-3, 4, 3000)
    inside = (begin > FIRST + 1500) & (begin < END - 1500)
    for ours_roll, numpy_roll in [("following", "forward"), ("preceding", "backward"),
                                  ("modified_following", "modifiedfollowing"),
                                  ("modified_preceding", "modifiedpreceding")]:
        np.testing.assert_array_equal(
            ours.advance(begin[inside], offsets[inside], roll=ours_roll),
            np.busday_offset(begin[inside], offsets[inside], roll=numpy_roll, busdaycal=theirs),
            err_msg=ours_roll)
    np.testing.assert_array_equal(ours.is_business_day(begin),
                                  np.is_busday(begin, busdaycal=theirs))
    np.testing.assert_array_equal(ours.business_days("2026-01-01", "2028-01-01"),
                                  [d for d in np.arange(np.datetime64("2026-01-01"),
                                                        np.datetime64("2028-01-01"))
                                   if np.is_busday(d, busdaycal=theirs)])
    converted = ours.to_numpy("1949-01-01", "2151-01-01")
    assert list(converted.weekmask) == list(theirs.weekmask)
    np.testing.assert_array_equal(converted.holidays, theirs.holidays)


@pytest.mark.parametrize("settings", [
    dict(banks=True),
    dict(weekend=("Sun",), closed=[("2300-12-20", "2301-01-10")], formula="new"),
    dict(weekend=("Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"),
         open=["1799-12-30", "2026-05-06", ("2300-12-30", "2301-01-02")], formula="new"),
], ids=["banks", "closed across the table's end", "only open days"])
def test_the_day_tables_agree_with_the_library(settings):
    # The extension answers 1800..2300 from its own table; the library answers
    # every day when asked with table=False. Around and past the table's ends too.
    core = shunshu.BusinessCalendar(**settings)._core
    rng = np.random.default_rng(2)
    edges = [np.datetime64(d).astype(np.int64) for d in ("1800-01-01", "2301-01-01", "2026-05-06")]
    days = np.concatenate([e + np.arange(-60, 60) for e in edges] +
                          [rng.integers(np.datetime64("1700-01-01").astype(np.int64),
                                        np.datetime64("2400-01-01").astype(np.int64), 3000)])
    other = np.concatenate([days[1:], days[:1]])
    counts = rng.integers(-70, 70, days.size)

    def both(method, *args):
        answers = []
        for table in (True, False):
            out = np.empty(days.size, dtype=bool if method == "is_business_day" else np.int64)
            try:
                getattr(core, method)(*args, out, table=table)
                answers.append(out)
            except ValueError as error:
                answers.append(str(error))
        return answers

    fast, slow = both("is_business_day", days)
    np.testing.assert_array_equal(fast, slow)
    fast, slow = both("business_days_between", days, other)
    np.testing.assert_array_equal(fast, slow)
    for roll in range(5):
        for i in range(0, days.size, 250):  # one by one: a search may fail past 9999
            fast, slow = both("adjust", days[i:i + 250], roll)
            assert np.array_equal(fast, slow) if isinstance(fast, np.ndarray) else fast == slow
            fast, slow = both("advance", days[i:i + 250], counts[i:i + 250], roll)
            assert np.array_equal(fast, slow) if isinstance(fast, np.ndarray) else fast == slow


@pytest.mark.parametrize("call, expected", [
    (lambda c: c.adjust("2026-05-02"), "2026-05-07"),
    (lambda c: c.adjust("2026-05-02", roll="preceding"), "2026-05-01"),
    (lambda c: c.adjust("2026-01-31", roll="modified_following"), "2026-01-30"),
    (lambda c: c.adjust("2026-11-01", roll="modified_preceding"), "2026-11-02"),
    (lambda c: c.advance("2026-04-30", 2), "2026-05-07"),
    (lambda c: c.advance("2026-05-03", 0), "2026-05-07"),
    (lambda c: c.advance("2026-05-03", -1, roll="backward"), "2026-04-30"),
    (lambda c: c.business_days_between("2026-05-01", "2026-05-08"), 2),
    (lambda c: c.business_days_between("2026-05-08", "2026-05-01"), -2),
    (lambda c: c.business_days_between("2026-05-07", "2026-05-07"), 0),
    (lambda c: c.business_days_between("9999-12-31", "9999-12-28"), -3),
    (lambda c: c.advance("0001-01-03", -2), "0001-01-01"),
    (lambda c: c.is_business_day("2026-01-02"), True),
    (lambda c: list(c.business_days("2026-05-01", "2026-05-08")), ["2026-05-01", "2026-05-07"]),
], ids=["following", "preceding", "modified following stays in January",
        "modified preceding stays in November", "advance over Golden Week", "advance 0 rolls",
        "advance back", "count", "reversed count: (to, from]", "empty span",
        "reversed at 9999-12-31", "back to 0001-01-01", "business day", "business days"])
def test_rolls_offsets_and_counts(call, expected):
    got = call(shunshu.BusinessCalendar())
    if isinstance(got, list):
        got = [str(d) for d in got]
    elif isinstance(got, np.datetime64):
        got = str(got)
    assert got == expected


def test_settings_read_back_and_the_calendar_is_immutable():
    calendar = shunshu.BusinessCalendar(**dict(CALENDARS["closed and open spans"], weekend="Sun"))
    assert calendar.weekend == ("Sun",) and calendar.banks and calendar.formula == "ephemeris"
    assert calendar.closed[1] == (datetime.date(2026, 8, 10), datetime.date(2026, 8, 14))
    assert calendar.open[0] == (datetime.date(2026, 5, 6),) * 2
    assert calendar.is_business_day("2027-12-31") and not calendar.is_business_day("2028-12-31")
    with pytest.raises(AttributeError):
        calendar.banks = False
    with pytest.raises(AttributeError):
        calendar._core = None
    assert "banks=True" in repr(calendar)


@pytest.mark.parametrize("settings", CALENDARS.values(), ids=CALENDARS.keys())
def test_repr_rebuilds_the_calendar(settings):
    calendar = shunshu.BusinessCalendar(**settings)
    assert eval(repr(calendar), {"shunshu": shunshu}) == calendar
    many = shunshu.BusinessCalendar(closed=[f"2026-06-{d:02}" for d in range(1, 21)])
    assert "closed=<20 spans>" in repr(many)


def test_repr_shows_the_official_list():
    listed = shunshu.OfficialList([(datetime.date(2027, 5, 10), "特別の休日")])
    calendar = shunshu.BusinessCalendar(official=listed)
    assert repr(calendar) != repr(shunshu.BusinessCalendar())
    assert repr(calendar).endswith(
        "official=shunshu.OfficialList(<1 day, 2027-05-10..2027-05-10>))")
    assert repr(shunshu.BusinessCalendar()).endswith("official=None)")


@pytest.mark.parametrize("name", ["banks", "government", "exchange"])
def test_no_weekend_given_keeps_the_calendars_saturdays_by_date(name):
    own, both = (shunshu.BusinessCalendar(calendar=name, weekend=w) for w in (None, ("Sat", "Sun")))
    # 1985-03-02, a first Saturday, was open at every institution.
    assert own.is_business_day("1985-03-02") and not both.is_business_day("1985-03-02")
    assert own.weekend is None and both.weekend == ("Sat", "Sun")
    assert own != both and own == shunshu.BusinessCalendar(calendar=name)
    assert "weekend=None" in repr(own) and eval(repr(own), {"shunshu": shunshu}) == own
    again = pickle.loads(pickle.dumps(own))
    assert again == own and again.weekend is None and again.is_business_day("1985-03-02")
    # A pickle from before holds the mask it set for every date, 65 here.
    old = shunshu.BusinessCalendar._of(_core.BusinessCalendar(2, _CALENDAR_NUMBERS[name], 65, [], []))
    assert old == both and not old.is_business_day("1985-03-02")
    # numpy's weekmask closes only the days closed on every date of the span;
    # the closed Saturdays are its holidays.
    for first, weekmask in [("1949-01-01", [1, 1, 1, 1, 1, 1, 0]), ("1993-01-01", [1] * 5 + [0, 0])]:
        days = np.arange(np.datetime64(first), np.datetime64("2031-01-01"))
        converted = own.to_numpy(first, "2031-01-01")
        assert list(converted.weekmask) == [bool(d) for d in weekmask]
        np.testing.assert_array_equal(np.is_busday(days, busdaycal=converted),
                                      own.is_business_day(days))


def test_the_national_calendars_own_weekend_is_saturday_and_sunday():
    own, both = shunshu.BusinessCalendar(), shunshu.BusinessCalendar(weekend=("Sat", "Sun"))
    assert own == both and hash(own) == hash(both) and own.weekend == ("Sat", "Sun")
    assert not own.is_business_day("1985-03-02")


def test_a_calendar_pickles_and_copies():
    calendar = shunshu.BusinessCalendar(**CALENDARS["closed and open spans"])
    days = random_days(np.random.default_rng(3), 5000)
    expected = calendar.advance(days, 7)
    for protocol in range(pickle.HIGHEST_PROTOCOL + 1):
        again = pickle.loads(pickle.dumps(calendar, protocol))
        assert again == calendar and hash(again) == hash(calendar)
        np.testing.assert_array_equal(again.advance(days, 7), expected)
    np.testing.assert_array_equal(copy.deepcopy(calendar).advance(days, 7), expected)
    assert pickle.loads(pickle.dumps(shunshu.holiday_on("2026-05-06"))).name == "振替休日"
    assert shunshu.BusinessCalendar(banks=True) != shunshu.BusinessCalendar()


def test_threads_share_one_calendar():
    calendar = shunshu.BusinessCalendar(banks=True)  # its day table is built by the first caller
    rng = np.random.default_rng(4)
    chunks = [(random_days(rng, 50_000), random_days(rng, 50_000)) for _ in range(16)]
    with concurrent.futures.ThreadPoolExecutor(8) as pool:
        counts = list(pool.map(lambda c: calendar.business_days_between(*c), chunks))
        holidays = list(pool.map(lambda c: shunshu.is_holiday(c[0], formula="previous"), chunks))
    fresh = shunshu.BusinessCalendar(banks=True)
    for (begin, end), count, flags in zip(chunks, counts, holidays):
        np.testing.assert_array_equal(count, fresh.business_days_between(begin, end))
        np.testing.assert_array_equal(flags, _reference_is_holiday(begin, "previous"))


def _reference_is_holiday(days, formula):
    out = np.empty(days.size, bool)
    _core.is_holiday(days.view(np.int64), out, _holidays._formula(formula), table=False)
    return out


def test_to_numpy_and_to_pandas():
    calendar = shunshu.BusinessCalendar(banks=True, closed=["2026-05-07"])
    numpy_calendar = calendar.to_numpy("2026-01-01", "2027-01-01")
    assert list(numpy_calendar.holidays[:3].astype(str)) == ["2026-01-01", "2026-01-02",
                                                             "2026-01-12"]
    offset = calendar.to_pandas()
    assert isinstance(offset, pd.offsets.CustomBusinessDay)
    assert pd.Timestamp("2026-04-30") + offset == pd.Timestamp("2026-05-01")
    assert pd.Timestamp("2026-05-01") + offset == pd.Timestamp("2026-05-08")
    with pytest.raises(ValueError, match="weekend day 2026-05-09"):
        shunshu.BusinessCalendar(open=["2026-05-09"]).to_numpy()


@pytest.mark.parametrize("formula, last", [
    ("ephemeris", "2300-12-31"), ("new", "4651-12-31"), ("previous", "9999-12-31")])
def test_numpy_and_pandas_cover_every_year_the_formulas_answer(formula, last):
    banks = shunshu.BusinessCalendar(banks=True, formula=formula)
    converted = banks.to_numpy()
    assert converted.holidays[0] == np.datetime64("0001-01-02")  # the banks close 01-02
    assert converted.holidays[-1] == np.datetime64(last)
    assert pd.Timestamp("2150-12-30") + banks.to_pandas() == pd.Timestamp("2151-01-04")
    days = np.array(["2151-01-01", "2300-03-20", "2300-12-31"], "datetime64[D]")
    np.testing.assert_array_equal(np.is_busday(days, busdaycal=converted),
                                  banks.is_business_day(days))
    narrow = banks.to_numpy("2026-01-01", "2027-01-01")  # kept: outside it, numpy's own
    assert np.is_busday(np.datetime64("2028-01-03"), busdaycal=narrow)


def test_pandas_counts_the_roll_as_a_step():
    banks = shunshu.BusinessCalendar(banks=True)
    assert pd.Timestamp("2026-05-03") + banks.to_pandas() == pd.Timestamp("2026-05-07")
    assert banks.advance("2026-05-03", 1) == np.datetime64("2026-05-08")


def test_no_core_calendar_is_left_unmade():
    core = _core.BusinessCalendar
    for make in (lambda: core.__new__(core), lambda: core.__mro__[1].__new__(core),
                 lambda: object.__new__(core)):
        with pytest.raises(TypeError):
            make()
    with pytest.raises(TypeError, match="made of a shunshu._core.BusinessCalendar"):
        shunshu.BusinessCalendar._of(None)
    with pytest.raises(TypeError):
        class Derived(core):  # noqa: F841
            pass


@pytest.mark.parametrize("state, message", [
    ((7, False, 65, [], []), "formula 7 is outside 0..2"),
    (("2", False, 65, [], []), "formula must be an int in 0..2, got str"),
    ((2, 4, 65, [], []), "calendar 4 is outside 0..3"),
    ((2, "banks", 65, [], []), "calendar must be an int in 0..3, got str"),
    ((2, False, 128, [], []), "weekend mask 128 is outside 0..127"),
    ((2, False, 2**70, [], []), "weekend must be an int in 0..127 or -1, got int"),
    ((2, 1, -2, [], []), "weekend mask -2 is outside 0..127"),
    ((2, False, 65, [(-800_000, 3)], []), r"the closed span \(-800000, 3\) reaches outside"),
    ((2, False, 65, [], [(0, 3_000_000)]), r"the open span \(0, 3000000\) reaches outside"),
    ((2, False, 65, [(1, 2, 3)], []), "closed must be a list of"),
    ((2, False, 65, [], None), "open must be a list of"),
], ids=["formula out of range", "formula not an int", "calendar out of range",
        "calendar not an int", "weekend too wide", "weekend past int", "weekend below -1", "closed span before 0001", "open span past 9999", "closed triple",
        "open not a list"])
def test_a_bad_state_names_what_is_wrong(state, message):
    with pytest.raises(ValueError, match="bad BusinessCalendar state: " + message):
        _core.BusinessCalendar(*state)


def _pickles():
    calendar = shunshu.BusinessCalendar(**CALENDARS["closed and open spans"])
    return [pickle.dumps(calendar, p) for p in range(pickle.HIGHEST_PROTOCOL + 1)]


# Loads each pickle and uses what comes out; any exception is a clean outcome,
# a crash of the interpreter is not.
_LOAD_AND_USE = """
import pickle, sys
import shunshu
for data in pickle.load(sys.stdin.buffer):
    try:
        value = pickle.loads(data)
        for target in (value, getattr(value, "_core", None)):
            if isinstance(target, shunshu.BusinessCalendar):
                target.is_business_day("2026-05-07")
                target.advance(["2026-05-02", "2300-12-31"], 3)
                target.business_days_between("1800-01-01", "2026-05-07")
                repr(target), hash(target), pickle.dumps(target, 0)
                target.closed, target.open, target.weekend, target.formula
    except Exception:
        pass
"""


def _load_in_child(pickles):
    env = dict(os.environ)
    # A mutated length may ask for terabytes: MemoryError, not an abort, under ASan too.
    env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + ":allocator_may_return_null=1"
    done = subprocess.run([sys.executable, "-c", _LOAD_AND_USE], input=pickle.dumps(pickles),
                          capture_output=True, env=env, timeout=300, check=False)
    assert done.returncode == 0, done.stderr.decode(errors="replace")[-3000:]


def test_a_pickle_with_build_popped_is_refused_cleanly():
    tampered = []
    for data in _pickles():
        for opcode, _, position in pickletools.genops(data):
            if opcode.name == "BUILD":
                tampered.append(data[:position] + b"0" + data[position + 1:])  # POP
            if opcode.name == "REDUCE":
                tampered.append(data[:position] + b"\x81" + data[position + 1:])  # NEWOBJ
    _load_in_child(tampered)


@settings(max_examples=15, deadline=None)
@given(st.lists(st.tuples(st.integers(0, 5), st.integers(0, 10**6), st.integers(0, 255),
                          st.booleans()), min_size=1, max_size=40))
def test_mutated_pickles_load_cleanly_or_not_at_all(mutations):
    originals = _pickles()
    opcodes = sorted({op.code.encode("latin-1") for op in pickletools.opcodes})
    mutated = []
    for protocol, where, byte, on_an_opcode in mutations:
        data = originals[protocol]
        if on_an_opcode:
            positions = [p for _, _, p in pickletools.genops(data)]
            at = positions[where % len(positions)]
            new = opcodes[byte % len(opcodes)]
        else:
            at, new = where % len(data), bytes([byte])
        mutated.append(data[:at] + new + data[at + 1:])
    _load_in_child(mutated)


@pytest.mark.parametrize("size", [1, 10, 700, 5000])
def test_a_flat_day_array_answers_as_every_other_form(size):
    # A 1-D datetime64[D] ndarray goes straight to the extension; the same
    # days strided, or with a Series or int32 offsets, are converted first.
    calendar = shunshu.BusinessCalendar(**CALENDARS["closed and open spans"])
    rng = np.random.default_rng(size)
    days, other = random_days(rng, size), random_days(rng, size)
    days[::7] = np.datetime64("NaT")
    offsets = rng.integers(-40, 40, size)

    def strided(array):
        wide = np.repeat(array, 2)
        return wide[::2]

    for roll in ("following", "modified_preceding"):
        np.testing.assert_array_equal(calendar.adjust(days, roll),
                                      calendar.adjust(strided(days), roll))
        for offset in (offsets, 3, -2):
            got = calendar.advance(days, offset, roll)
            assert got.dtype == np.dtype("datetime64[D]") and got.shape == (size,)
            np.testing.assert_array_equal(
                got, calendar.advance(strided(days), np.asarray(offset, np.int32), roll))
    got = calendar.is_business_day(days)
    assert got.dtype == np.bool_
    np.testing.assert_array_equal(got, calendar.is_business_day(strided(days)))
    other[::7] = np.datetime64("2026-05-07")
    days[::7] = np.datetime64("2026-05-06")
    got = calendar.business_days_between(days, other)
    assert got.dtype == np.int64
    np.testing.assert_array_equal(got, calendar.business_days_between(strided(days), other))


@pytest.mark.parametrize("call, error, message", [
    (lambda c, d: c.adjust(d, "raise"), ValueError, "2026-05-06 is no business day"),
    (lambda c, d: c.advance(d, 2**63), OverflowError, "does not fit int64"),
    (lambda c, d: c.advance(d, np.array([1, 2])), ValueError, "cannot be broadcast"),
    (lambda c, d: c.business_days_between(d, d), ValueError, "no day"),
    (lambda c, d: c.adjust(np.asarray(d)[:1] + 3_000_000 if isinstance(d, np.ndarray)
                          else [d[0] + 3_000_000]), ValueError, r"10240-01-25 \(year outside"),
], ids=["raise", "offset past int64", "offsets of another size", "NaT", "outside"])
def test_a_flat_day_array_raises_as_the_converted_one(call, error, message):
    days = np.array(["2026-05-06", "NaT", "2026-05-07"], dtype="datetime64[D]")
    for form in (days, list(days)):
        with pytest.raises(error, match=message):
            call(shunshu.BusinessCalendar(), form)


@pytest.mark.parametrize("offset", [
    np.uint8(3), np.uint16(3), np.uint32(3), np.uint64(3), np.array([3, 3], np.uint64),
    np.int8(3), 3, [3, 2**63 - 2**63 + 3],
], ids=["uint8", "uint16", "uint32", "uint64", "uint64 array", "int8", "int", "list of ints"])
def test_integer_offsets_of_every_width(offset):
    # np.uint8 and other numpy integers take the array path; a Python int the scalar one.
    got = shunshu.BusinessCalendar().advance("2026-05-01", offset)
    assert np.all(got == np.datetime64("2026-05-11"))


@pytest.mark.parametrize("offset", [
    2**63, 2**64 - 1, np.uint64(2**64 - 1), np.array([1, 2**63], np.uint64), -2**63 - 1,
    [1, 2**64],
], ids=["2**63", "2**64-1", "uint64 max", "uint64 array", "below int64", "list past uint64"])
def test_an_offset_past_int64_overflows(offset):
    with pytest.raises(OverflowError, match="does not fit int64"):
        shunshu.BusinessCalendar().advance("2026-05-07", offset)


def test_a_series_gives_a_series_with_its_index():
    dates = pd.Series(pd.to_datetime(["2026-05-06", "2026-05-07"]), index=["a", "b"], name="d")
    calendar = shunshu.BusinessCalendar()
    for got, expected in [
            (shunshu.is_holiday(dates), [True, False]),
            (shunshu.holiday_name(dates), ["振替休日", None]),
            (calendar.is_business_day(dates), [False, True]),
            (calendar.adjust(dates), pd.to_datetime(["2026-05-07", "2026-05-07"])),
            (calendar.advance(dates, 1), pd.to_datetime(["2026-05-08", "2026-05-08"])),
            (calendar.business_days_between(dates, "2026-05-11"), [2, 2]),
            (calendar.advance("2026-05-07", pd.Series([1, 2], index=dates.index)),
             pd.to_datetime(["2026-05-08", "2026-05-11"]))]:
        assert isinstance(got, pd.Series) and list(got.index) == ["a", "b"]
        assert list(got) == list(expected)
    assert [h.name for h in shunshu.holiday_on(dates).dropna()] == ["振替休日"]
    assert isinstance(shunshu.is_holiday(pd.DatetimeIndex(dates)), np.ndarray)


@pytest.mark.parametrize("settings", [
    {"weekend": "sat,sun"}, {"weekend": "Sat, Sunday"}, {"weekmask": "1111100"},
    {"weekmask": "Mon Tue Wed Thu Fri"}, {"weekmask": [1, 1, 1, 1, 1, 0, 0]},
], ids=["the command line's", "spaces and a full name", "numpy's digits", "numpy's names",
        "numpy's flags"])
def test_weekend_and_weekmask_take_the_command_lines_and_numpys_forms(settings):
    assert shunshu.BusinessCalendar(**settings) == shunshu.BusinessCalendar()
    assert shunshu.BusinessCalendar.from_files(**settings) == shunshu.BusinessCalendar()


def test_weekend_forms_that_differ():
    assert shunshu.BusinessCalendar(weekend="").weekend == ()
    assert shunshu.BusinessCalendar(weekmask="1111110").weekend == ("Sun",)
    assert shunshu.BusinessCalendar(weekend="fri,sat").weekend == ("Fri", "Sat")
    with pytest.raises(ValueError, match="weekend or weekmask, not both"):
        shunshu.BusinessCalendar(weekend="sun", weekmask="1111110")
    with pytest.raises(ValueError, match="weekmask"):
        shunshu.BusinessCalendar(weekmask="11111")
    with pytest.raises(ValueError, match="unknown day 'sa' for weekend"):
        shunshu.BusinessCalendar(weekend="sa,sun")

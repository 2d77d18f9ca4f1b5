"""The edge between Python's dates and the day numbers of shunshu._core.

Every input becomes a one-dimensional, contiguous int64 array of day
numbers (days since 1970-01-01, numpy's datetime64[D]), with numpy's NaT as
the least int64; the answers go back into the caller's shape.
"""

import datetime

import numpy as np

from ._core import scalar_day as _core_scalar_day

NAT = np.iinfo(np.int64).min
_DAYS = np.dtype("datetime64[D]")
_INT64_MAX = np.iinfo(np.int64).max
_EPOCH_ORDINAL = datetime.date(1970, 1, 1).toordinal()
_JAPAN = datetime.timezone(datetime.timedelta(hours=9), "JST")


def today_in_japan():
    """The day number of today's date in Japan (UTC+9)."""
    return datetime.datetime.now(_JAPAN).date().toordinal() - _EPOCH_ORDINAL


_NOT_SCALAR = object()


def _scalar_day(value):
    """The day number of a scalar date, NAT for NaT, or _NOT_SCALAR.

    A str, date, datetime or Timestamp is read by the extension: a naive
    datetime is its wall date, an aware one its instant's date in Japan.
    """
    day = _core_scalar_day(value)
    if day is not NotImplemented:
        return day
    if isinstance(value, np.datetime64):
        return int(value.astype("datetime64[D]").astype(np.int64))
    if isinstance(value, np.ma.MaskedArray):  # numpy.ma.masked is a 0-d one of itself
        raise TypeError("expected dates, got a numpy masked array: fill it first "
                        "(numpy.ma.filled)")
    if isinstance(value, np.ndarray) and value.ndim == 0:
        return _scalar_day(value[()])
    if isinstance(value, (bool, int, float, complex, bytes, np.number, np.bool_,
                          type(None))):
        raise TypeError(f"expected a date, got {type(value).__name__}")
    return _NOT_SCALAR


def _element_day(value):
    if value is None:  # None in a sequence of dates is NaT, as numpy reads it
        return NAT
    day = _scalar_day(value)
    if day is _NOT_SCALAR:
        raise TypeError(f"expected a date, got {type(value).__name__}")
    return day


# Units of datetime64 a day, for the units shorter than a day.
_PER_DAY = {"h": 24, "m": 1440, "s": 86_400, "ms": 86_400_000, "us": 86_400 * 10**6,
            "ns": 86_400 * 10**9, "ps": 86_400 * 10**12, "fs": 86_400 * 10**15,
            "as": 86_400 * 10**18}
# A month past 30000 years from 1970 is this many days either way, as the
# extension takes a scalar; it names such a day outside the calendar.
_FAR_OUTSIDE = 1 << 40


def _floor_div(counts, divisor):
    """counts // divisor, floored, for a divisor of any size (Python ints past int64)."""
    if divisor <= _INT64_MAX:
        return np.floor_divide(counts, divisor)
    if counts.size == 0:
        return counts
    # floor(floor(x / a) / b) is floor(x / (a * b)) for positive a and b.
    head = 10**18
    return np.floor_divide(np.floor_divide(counts, head), divisor // head)


def datetime_days(array, japan_offset=False):
    """The day numbers of a numpy datetime64 array, floored as astype("datetime64[D]")
    floors them, but without numpy's wrapping near the ends of int64; NaT stays NaT.

    A count whose day is past int64 becomes the least or largest day after NaT
    (a month past 30000 years a day far outside), which the extension refuses
    as it refuses the same scalar. With japan_offset, each count
    is an instant in UTC and its day the date in Japan (UTC+9) at that instant.
    A datetime64 without a unit raises TypeError unless it is NaT, as the scalar does.
    """
    unit, multiplier = np.datetime_data(array.dtype)
    counts = array.view(np.int64)
    if unit == "D" and multiplier == 1 and not japan_offset:
        return counts
    nat = counts == NAT
    if unit == "generic":
        if not nat.all():
            raise TypeError("expected a date, got a datetime64 without a unit")
        return counts
    if unit in ("Y", "M"):
        # The first day of the month, as the extension takes a scalar: months
        # past +-30000 years from 1970 are a day far outside.
        limit = 12 * 30_000 // (multiplier * (12 if unit == "Y" else 1)) + 1
        months = np.clip(counts, -limit, limit) * (multiplier * (12 if unit == "Y" else 1))
        days = months.astype("datetime64[M]").astype("datetime64[D]").view(np.int64)
        days = np.where(np.abs(months) > 12 * 30_000, np.sign(months) * _FAR_OUTSIDE, days)
    elif unit in ("W", "D"):  # past int64, the least or largest day after NaT
        per = multiplier * (7 if unit == "W" else 1)
        limit = _INT64_MAX // per
        days = np.clip(counts, -limit, limit) * per
        days = np.where(counts > limit, _INT64_MAX, np.where(counts < -limit, NAT + 1, days))
    else:
        per_unit = _PER_DAY[unit]  # the units a day
        if multiplier == 1 and (per_unit <= _INT64_MAX or not japan_offset):
            days = _floor_div(counts, per_unit)
            if japan_offset:  # one day more where the rest of the day passes 15:00 UTC
                days = days + (np.remainder(counts, per_unit) >= 15 * per_unit // 24)
        else:  # datetime64[7h], or attoseconds in Japan: in Python's ints
            offset = 9 * per_unit // 24 if japan_offset else 0
            days = np.array([(int(v) * multiplier + offset) // per_unit for v in counts.flat],
                            dtype=object)
            days = np.clip(days, NAT + 1, _INT64_MAX).astype(np.int64)
            days = days.reshape(counts.shape)
    return np.where(nat, NAT, days)


def _datetime_array(value):
    """A pandas Series or Index of datetimes as (numpy datetime64 array, in UTC).

    With a time zone, the instants in UTC, whose dates the caller takes in
    Japan (UTC+9); without one, the wall times as they are.
    """
    tz = getattr(getattr(value, "dtype", None), "tz", None)
    if tz is None:
        return value.to_numpy(), False
    utc = value.dt.tz_convert(None) if hasattr(value, "dt") else value.tz_convert(None)
    return utc.to_numpy(), True


def day_array(value):
    """The day numbers of an array-like of dates, in its own shape."""
    if isinstance(value, np.ma.MaskedArray):
        raise TypeError("expected dates, got a numpy masked array: fill it first "
                        "(numpy.ma.filled)")
    if not isinstance(value, np.ndarray) and hasattr(value, "to_numpy"):
        array, in_utc = _datetime_array(value)
        if array.dtype.kind == "M":
            return datetime_days(array, in_utc)
        value = array
    try:
        array = np.asarray(value)
    except ValueError:
        raise TypeError("expected dates: the sequence has an uneven shape") from None
    kind = array.dtype.kind
    if kind == "M":
        return datetime_days(array)
    if kind in "UO":
        days = np.fromiter((_element_day(v) for v in array.flat), np.int64, array.size)
        return days.reshape(array.shape)
    raise TypeError(f"expected dates, got an array of {array.dtype}")



def offset_array(value):
    """Offsets as an int64 array (0-d for a scalar); OverflowError past int64.

    Integers of every width and signedness are taken, as Python ints, numpy
    integers or arrays of them; numpy would wrap 2**64 - 1 into -1.
    """
    if isinstance(value, (bool, np.bool_)):
        raise TypeError("offsets must be integers, got bool")
    if isinstance(value, int):
        if not -_INT64_MAX - 1 <= value <= _INT64_MAX:
            raise OverflowError(f"offset {value} does not fit int64")
        return np.array(value, dtype=np.int64)
    array = np.asarray(value)
    kind = array.dtype.kind
    if kind == "O" and all(type(v) is int for v in array.flat):
        for v in array.flat:
            if not -_INT64_MAX - 1 <= v <= _INT64_MAX:
                raise OverflowError(f"offset {v} does not fit int64")
        return array.astype(np.int64)
    if kind not in "iu":
        raise TypeError(f"offsets must be integers, got {array.dtype}")
    if kind == "u" and array.dtype.itemsize == 8 and array.size and array.max() > np.uint64(_INT64_MAX):
        raise OverflowError(f"offset {int(array.max())} does not fit int64")
    return array.astype(np.int64, copy=False)


def to_days(value):
    """(days, shape, scalar): the day numbers of value, flat and contiguous.

    A scalar gives one day with shape (); an array-like its own shape.
    """
    kind = type(value)
    if kind is np.ndarray and value.dtype == _DAYS:  # viewed, not copied
        if value.ndim == 1 and value.flags.carray:
            return value.view(np.int64), value.shape, False
    elif kind is list or kind is tuple:
        days = _sequence_days(value)
        if days is not None:
            return days, (len(value),), False
    day = _scalar_day(value)
    if day is not _NOT_SCALAR:
        return np.array([day], dtype=np.int64), (), True
    days = day_array(value)
    # An array that is not contiguous, or not aligned (numpy.frombuffer at an
    # odd offset), is copied: the extension reads whole int64s.
    return np.require(days.ravel(), np.int64, "CA"), days.shape, False


def _sequence_days(values):
    """The day numbers of a flat list of scalar dates that the extension reads
    itself (dates, datetimes, Timestamps, datetime64s, strs), or None for any
    other list, which day_array reads: one C call a date, no object array."""
    try:
        return np.array(list(map(_core_scalar_day, values)), dtype=np.int64)
    except TypeError:  # an element the extension leaves to Python: NotImplemented
        return None


def to_day(value):
    """The day number of one date; raises ValueError for NaT."""
    day = _scalar_day(value)
    if day is _NOT_SCALAR:
        raise TypeError(f"expected a date, got {type(value).__name__}")
    if day == NAT:
        raise ValueError("NaT is no date")
    return day


def to_date(day):
    """The datetime.date of a day number."""
    return datetime.date.fromordinal(day + _EPOCH_ORDINAL)


def as_dates(days, shape, scalar):
    """Day numbers as datetime64[D]: one numpy.datetime64, or an array of shape."""
    dates = days.view(_DAYS)
    if scalar:
        return dates[0]
    return dates if dates.shape == shape else dates.reshape(shape)


def _is_series(value):
    cls = type(value)
    return cls.__name__ == "Series" and cls.__module__.startswith("pandas")


def _like(value, out, other=None):
    """out as a pandas Series with the index of value (or other) when that is
    a Series of out's shape; out itself otherwise (a DatetimeIndex gives an
    array, as pandas' own predicates do)."""
    if type(value) is np.ndarray and other is None:
        return out
    for source in (value, other):
        if _is_series(source) and out.shape == source.shape:
            return type(source)(out, index=source.index, name=source.name, copy=False)
    return out


_BLOCK = 1 << 16  # days a block: 512 KiB of day numbers, within a core's cache
# Units of datetime64 a day, for the units the extension divides itself.
_EXTENSION_PER_DAY = {"h": 24, "m": 1440, "s": 86_400, "ms": 86_400_000,
                      "us": 86_400 * 10**6, "ns": 86_400 * 10**9}  # floored without wrapping


def _flags_by_block(dates, fill):
    """A bool array for a large numpy datetime64 array of another unit than
    days, without a full-size copy; None for any other input, which to_days
    converts whole (datetime64[D] is viewed as int64 without a copy).

    fill(days, out, per_day=...) gets the array's own counts where a day is a
    whole number of its units, and days a block at a time otherwise."""
    if (type(dates) is not np.ndarray or dates.dtype.kind != "M" or dates.dtype == _DAYS
            or dates.size <= _BLOCK):
        return None
    flat = dates.reshape(-1)  # a view when the array is contiguous
    out = np.empty(flat.size, dtype=bool)
    unit, count = np.datetime_data(dates.dtype)
    per_day = _EXTENSION_PER_DAY.get(unit, 0)
    if per_day and per_day % count == 0:
        fill(np.require(flat.view(np.int64), np.int64, "CA"), out, per_day=per_day // count)
    else:
        for start in range(0, flat.size, _BLOCK):
            block = np.require(datetime_days(flat[start:start + _BLOCK]), np.int64, "CA")
            fill(block, out[start:start + _BLOCK])
    return out.reshape(dates.shape)

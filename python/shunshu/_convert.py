"""The edge between Python's dates and the day numbers of shunshu._core.

Every input becomes a one-dimensional, contiguous int64 array of day
numbers (days since 1970-01-01, numpy's datetime64[D]), with numpy's NaT as
the least int64; the answers go back into the caller's shape.
"""

import datetime

import numpy as np

from ._core import scalar_day as _core_scalar_day

NAT = np.iinfo(np.int64).min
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
    if isinstance(value, np.ndarray) and value.ndim == 0:
        return _scalar_day(value[()])
    if isinstance(value, (bool, int, float, complex, bytes, np.number, np.bool_,
                          type(None))):
        raise TypeError(f"expected a date, got {type(value).__name__}")
    return _NOT_SCALAR


def _element_day(value):
    day = _scalar_day(value)
    if day is _NOT_SCALAR:
        raise TypeError(f"expected a date, got {type(value).__name__}")
    return day


_JAPAN_OFFSET = np.timedelta64(9, "h")


def _japan_wall_times(value):
    """A pandas Series or Index of datetimes as numpy datetime64.

    With a time zone, each instant becomes the wall time in Japan (UTC+9), so
    that its date is the instant's date in Japan; without one, as it is.
    """
    tz = getattr(getattr(value, "dtype", None), "tz", None)
    if tz is None:
        return value.to_numpy()
    utc = value.dt.tz_convert(None) if hasattr(value, "dt") else value.tz_convert(None)
    return utc.to_numpy() + _JAPAN_OFFSET


def day_array(value):
    """The day numbers of an array-like of dates, in its own shape."""
    if not isinstance(value, np.ndarray) and hasattr(value, "to_numpy"):
        value = _japan_wall_times(value)
    try:
        array = np.asarray(value)
    except ValueError:
        raise TypeError("expected dates: the sequence has an uneven shape") from None
    kind = array.dtype.kind
    if kind == "M":
        return array.astype("datetime64[D]", copy=False).view(np.int64)
    if kind in "UO":
        days = np.fromiter((_element_day(v) for v in array.flat), np.int64, array.size)
        return days.reshape(array.shape)
    raise TypeError(f"expected dates, got an array of {array.dtype}")


_INT64_MAX = np.iinfo(np.int64).max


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
    day = _scalar_day(value)
    if day is not _NOT_SCALAR:
        return np.array([day], dtype=np.int64), (), True
    days = day_array(value)
    # An array that is not contiguous, or not aligned (numpy.frombuffer at an
    # odd offset), is copied: the extension reads whole int64s.
    return np.require(days.ravel(), np.int64, "CA"), days.shape, False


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
    dates = days.view("datetime64[D]")
    return dates[0] if scalar else dates.reshape(shape)

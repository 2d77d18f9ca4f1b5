// One date given as a Python object, read without building an array: the
// scalar calls of the package take this path, the arrays go through numpy.
//
// A naive datetime (or pandas Timestamp) means its wall date; an aware one
// its instant, whose date in Japan (UTC+9) it gives, as calendar::JapanDate
// does. A str takes the command line's forms, through calendar::ParseDate.
#include "Bind.h"

#include <datetime.h>
// numpy's scalar layout only: no function of numpy's C API is called.
#define NPY_NO_DEPRECATED_API NPY_1_7_API_VERSION
#include <numpy/ndarraytypes.h>
#include <numpy/arrayscalars.h>

#include <climits>
#include <string_view>
#include <vector>

#include "calendar/BusinessCalendar.h"
#include "messages/Escape.h"

namespace shunshu_py {

namespace {

namespace chr = std::chrono;

PyObject* gBusinessDayError = nullptr;

constexpr std::int64_t kMicrosecondsPerDay = 86'400'000'000;
constexpr std::int64_t kJapanOffset = 9 * 3'600'000'000LL;  // UTC+9, in microseconds

std::string QuoteForMessage(std::string_view Text) {
  constexpr std::size_t kMessageChars = 64;  // as the command line cuts a quoted text
  return "'" + messages::EscapeForMessage(Text, kMessageChars) + "'";
}

std::int64_t CivilDayNumber(int Year, int Month, int Day) {
  return chr::sys_days{chr::year{Year} / chr::month{static_cast<unsigned>(Month)} /
                       chr::day{static_cast<unsigned>(Day)}}
      .time_since_epoch()
      .count();
}

bool IsPandasNaT(PyObject* Value) {
  const std::string_view name = Py_TYPE(Value)->tp_name;
  constexpr std::string_view kNaTType = "NaTType";
  return name.size() >= kNaTType.size() && name.substr(name.size() - kNaTType.size()) == kNaTType;
}

std::int64_t FloorDiv(std::int64_t A, std::int64_t B) {
  const std::int64_t q = A / B;  // truncation toward zero
  return q - ((A % B != 0) && ((A < 0) != (B < 0)));
}

// The day number of an aware datetime's instant in Japan. Throws ValueError
// for an offset of a day or more either way, as Python's datetime refuses
// it from a tzinfo (a subclass's own utcoffset() can give any timedelta).
std::int64_t JapanDayOfAware(PyObject* Value, py::handle Offset) {
  auto* delta = Offset.ptr();
  // A timedelta keeps seconds in [0, 86399] and microseconds in [0, 999999],
  // so within a day either way its days are 0, or -1 with a positive rest.
  const int days = PyDateTime_DELTA_GET_DAYS(delta);
  const bool restPositive =
      PyDateTime_DELTA_GET_SECONDS(delta) != 0 || PyDateTime_DELTA_GET_MICROSECONDS(delta) != 0;
  if (days != 0 && !(days == -1 && restPositive)) {
    throw py::value_error("offset must be a timedelta strictly between -timedelta(hours=24) "
                          "and timedelta(hours=24), not " +
                          py::repr(Offset).cast<std::string>());
  }
  const std::int64_t offset =
      (static_cast<std::int64_t>(days) * 86'400 + PyDateTime_DELTA_GET_SECONDS(delta)) *
          1'000'000 +
      PyDateTime_DELTA_GET_MICROSECONDS(delta);  // (-8.64e10, 8.64e10)
  const std::int64_t wall =
      CivilDayNumber(PyDateTime_GET_YEAR(Value), PyDateTime_GET_MONTH(Value),
                     PyDateTime_GET_DAY(Value)) * kMicrosecondsPerDay +
      ((PyDateTime_DATE_GET_HOUR(Value) * 60LL + PyDateTime_DATE_GET_MINUTE(Value)) * 60 +
       PyDateTime_DATE_GET_SECOND(Value)) * 1'000'000 +
      PyDateTime_DATE_GET_MICROSECOND(Value);  // |wall| below 3.2e17
  return FloorDiv(wall - offset + kJapanOffset, kMicrosecondsPerDay);
}

PyTypeObject* gDatetime64Type = nullptr;  // numpy.datetime64

// Wide enough for a datetime64 count times its multiplier, and attoseconds a day.
__extension__ typedef __int128 TWide;

// A day number far outside 0001..9999, for a month past what <chrono> holds;
// CivilOf names it in its error.
constexpr std::int64_t kFarOutside = std::int64_t{1} << 40;

// Days, clamped to the least and largest int64 after NaT, as the package
// clamps an array of them; CivilOf names such a day in its error.
std::int64_t ClampedDays(TWide Days) {
  constexpr std::int64_t kLeast = std::numeric_limits<std::int64_t>::min() + 1;
  constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();
  if (Days < kLeast) return kLeast;
  if (Days > kLargest) return kLargest;
  return static_cast<std::int64_t>(Days);
}

// The first day of the month Months after 1970-01.
std::int64_t DayOfYearMonth(TWide Months) {
  if (Months < -12 * 30000 || Months > 12 * 30000) return Months < 0 ? -kFarOutside : kFarOutside;
  const auto months = static_cast<std::int64_t>(Months);  // [-360000, 360000]
  const std::int64_t years = FloorDiv(months, 12);
  return CivilDayNumber(static_cast<int>(1970 + years), static_cast<int>(months - years * 12) + 1,
                        1);
}

// The day of a numpy.datetime64, as astype("datetime64[D]") floors it.
std::int64_t DatetimeScalarDay(PyObject* Value) {
  const auto* scalar = reinterpret_cast<const PyDatetimeScalarObject*>(Value);
  if (scalar->obval == NPY_DATETIME_NAT) return kNaT;
  const TWide count = static_cast<TWide>(scalar->obval) * scalar->obmeta.num;
  TWide perDay = 0;  // units a day, for the units shorter than a day
  switch (scalar->obmeta.base) {
    case NPY_FR_Y: return DayOfYearMonth(count * 12);
    case NPY_FR_M: return DayOfYearMonth(count);
    case NPY_FR_W: return ClampedDays(count * 7);
    case NPY_FR_D: perDay = 1; break;
    case NPY_FR_h: perDay = 24; break;
    case NPY_FR_m: perDay = 24 * 60; break;
    case NPY_FR_s: perDay = 86'400; break;
    case NPY_FR_ms: perDay = 86'400'000; break;
    case NPY_FR_us: perDay = kMicrosecondsPerDay; break;
    case NPY_FR_ns: perDay = static_cast<TWide>(kMicrosecondsPerDay) * 1'000; break;
    case NPY_FR_ps: perDay = static_cast<TWide>(kMicrosecondsPerDay) * 1'000'000; break;
    case NPY_FR_fs: perDay = static_cast<TWide>(kMicrosecondsPerDay) * 1'000'000'000; break;
    case NPY_FR_as:
      perDay = static_cast<TWide>(kMicrosecondsPerDay) * 1'000'000'000'000; break;
    default: throw py::type_error("expected a date, got a datetime64 without a unit");
  }
  TWide days = count / perDay;  // floor: truncation, then one less for a negative remainder
  if (count % perDay != 0 && count < 0) days -= 1;
  return ClampedDays(days);
}

}  // namespace

std::optional<std::int64_t> ScalarDay(PyObject* Value) {
  if (Py_TYPE(Value) == gDatetime64Type) return DatetimeScalarDay(Value);
  if (PyUnicode_Check(Value)) {
    Py_ssize_t size = 0;
    const char* text = PyUnicode_AsUTF8AndSize(Value, &size);
    py::object bytes;
    if (text == nullptr) {  // lone surrogates: their bytes, which are no UTF-8
      PyErr_Clear();
      bytes = py::reinterpret_steal<py::object>(
          PyUnicode_AsEncodedString(Value, "utf-8", "surrogatepass"));
      if (!bytes) throw py::error_already_set();
      text = PyBytes_AS_STRING(bytes.ptr());
      size = PyBytes_GET_SIZE(bytes.ptr());
    }
    std::string error;
    const auto date = calendar::ParseDate({text, static_cast<std::size_t>(size)}, error,
                                          &QuoteForMessage);
    if (!date) throw std::invalid_argument(error);
    return DayNumberOf(*date);
  }
  if (IsPandasNaT(Value)) return kNaT;  // a datetime too
  if (PyDateTime_Check(Value)) {
    if (PyDateTime_DATE_GET_TZINFO(Value) != Py_None) {
      const auto offset = py::reinterpret_borrow<py::object>(Value).attr("utcoffset")();
      if (!offset.is_none() && PyDelta_Check(offset.ptr())) return JapanDayOfAware(Value, offset);
    }
    return CivilDayNumber(PyDateTime_GET_YEAR(Value), PyDateTime_GET_MONTH(Value),
                          PyDateTime_GET_DAY(Value));
  }
  if (PyDate_Check(Value))
    return CivilDayNumber(PyDateTime_GET_YEAR(Value), PyDateTime_GET_MONTH(Value),
                          PyDateTime_GET_DAY(Value));
  return std::nullopt;
}

PyObject* SetPythonError() noexcept {
  try {
    throw;
  } catch (py::error_already_set& e) {
    e.restore();
  } catch (const calendar::EBusinessDayError& e) {
    PyErr_SetString(gBusinessDayError, e.what());
  } catch (const calendar::EConvertError& e) {
    PyErr_SetString(PyExc_ValueError, ForPython(e).c_str());
  } catch (const std::invalid_argument& e) {
    PyErr_SetString(PyExc_ValueError, e.what());
  } catch (const py::builtin_exception& e) {
    e.set_error();
  } catch (const std::exception& e) {
    PyErr_SetString(PyExc_RuntimeError, e.what());
  } catch (...) {
    PyErr_SetString(PyExc_RuntimeError, "unknown C++ exception");
  }
  return nullptr;
}

std::optional<std::int64_t> ScalarOffset(PyObject* Value) {
  if (!PyLong_Check(Value) || PyBool_Check(Value)) return std::nullopt;
  int overflow = 0;
  const long long value = PyLong_AsLongLongAndOverflow(Value, &overflow);
  if (overflow != 0) {
    const auto text = py::str(py::handle(Value)).cast<std::string>();
    PyErr_SetString(PyExc_OverflowError, ("offset " + text + " does not fit int64").c_str());
    throw py::error_already_set();
  }
  if (value == -1 && PyErr_Occurred()) throw py::error_already_set();
  return value;
}

int IntArgument(PyObject* Value) {
  const long value = PyLong_AsLong(Value);
  if (value == -1 && PyErr_Occurred()) throw py::error_already_set();
  if (value < INT_MIN || value > INT_MAX) throw std::invalid_argument("argument out of range");
  return static_cast<int>(value);
}

namespace {

PyObject* gDatetime64 = nullptr;  // numpy.datetime64

// numpy.datetime64(Day, "D"), made on a call of its own.
PyObject* NewDayScalar(std::int64_t Day) {
  return PyObject_CallFunction(gDatetime64, "Ls", static_cast<long long>(Day), "D");
}

}  // namespace

PyObject* DayScalar(std::int64_t Day) {
  // numpy takes about as long to make a datetime64 as the rest of a scalar
  // call; the days of 1800..2300 are kept once made (immutable, shared).
  constexpr std::int64_t kFirst =
      chr::sys_days{chr::year{1800} / chr::January / 1}.time_since_epoch().count();
  constexpr std::int64_t kEnd =
      chr::sys_days{chr::year{2301} / chr::January / 1}.time_since_epoch().count();
  if (Day < kFirst || Day >= kEnd) return NewDayScalar(Day);
  // Touched under the GIL only.
  static std::vector<PyObject*> kept(static_cast<std::size_t>(kEnd - kFirst), nullptr);
  PyObject*& slot = kept[static_cast<std::size_t>(Day - kFirst)];
  if (slot == nullptr) {
    slot = NewDayScalar(Day);
    if (slot == nullptr) return nullptr;
  }
  Py_INCREF(slot);
  return slot;
}

void AddFastFunction(py::module_& Module, PyMethodDef& Definition) {
  auto function =
      py::reinterpret_steal<py::object>(PyCFunction_NewEx(&Definition, nullptr, nullptr));
  if (!function) throw py::error_already_set();
  Module.add_object(Definition.ml_name, function);
}

namespace {

PyObject* ScalarDayFunction(PyObject*, PyObject* const* Args, Py_ssize_t Count) {
  if (Count != 1) {
    PyErr_SetString(PyExc_TypeError, "scalar_day takes one argument");
    return nullptr;
  }
  try {
    const auto day = ScalarDay(Args[0]);
    if (!day) Py_RETURN_NOTIMPLEMENTED;
    return PyLong_FromLongLong(*day);
  } catch (...) {
    return SetPythonError();
  }
}

PyMethodDef kScalarDay{"scalar_day", AsPyCFunction(ScalarDayFunction),
                       METH_FASTCALL,
                       "The day number of a date, datetime or str (an aware datetime: its date "
                       "in Japan; NaT: NAT), or NotImplemented for another object."};

}  // namespace

void BindScalar(py::module_& Module, PyObject* BusinessDayError) {
  PyDateTime_IMPORT;
  if (PyDateTimeAPI == nullptr) throw py::error_already_set();
  gBusinessDayError = BusinessDayError;
  gDatetime64 = py::object(py::module_::import("numpy").attr("datetime64")).release().ptr();
  gDatetime64Type = reinterpret_cast<PyTypeObject*>(gDatetime64);
  AddFastFunction(Module, kScalarDay);
  Module.def(
      "check_days",
      [](const TDayArray& Days) {
        const std::int64_t* days = Days.data();
        for (py::ssize_t i = 0; i < Days.size(); ++i)
          if (days[i] != kNaT) CivilOf(days[i]);
      },
      py::arg("days"),
      "Raises ValueError naming the first day number outside 0001-01-01..9999-12-31 (NaT "
      "passes).");
}

}  // namespace shunshu_py

// What the binding files of shunshu._core share: day numbers as numpy gives
// them, the checks at the edge, and the arrays the loops write into.
//
// A day number counts days from 1970-01-01, as numpy's datetime64[D] and
// std::chrono::sys_days do; numpy's NaT is the least int64.
#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <exception>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "calendar/HolidayCalendar.h"

namespace shunshu_py {

namespace py = pybind11;

// numpy's Not-a-Time in datetime64[D]'s int64 view.
inline constexpr std::int64_t kNaT = std::numeric_limits<std::int64_t>::min();

// 0001-01-01 and 9999-12-31 as day numbers.
inline constexpr std::int64_t kFirstDayNumber =
    std::chrono::sys_days{std::chrono::year{1} / std::chrono::January / 1}
        .time_since_epoch()
        .count();
inline constexpr std::int64_t kLastDayNumber =
    std::chrono::sys_days{std::chrono::year{9999} / std::chrono::December / 31}
        .time_since_epoch()
        .count();

// The arrays the loops read and write: one-dimensional and contiguous, as
// the Python layer passes them. forcecast is left out, so a wrong dtype is
// a TypeError, not a silent copy.
using TDayArray = py::array_t<std::int64_t, py::array::c_style>;
using TBoolArray = py::array_t<bool, py::array::c_style>;

// Throws EConvertError naming Day when it lies outside 0001-01-01..9999-12-31.
[[noreturn]] void ThrowOutsideCalendar(std::int64_t Day);

// The civil date of a day number, checked against 0001-01-01..9999-12-31.
inline std::chrono::year_month_day CivilOf(std::int64_t Day) {
  if (Day < kFirstDayNumber || Day > kLastDayNumber) ThrowOutsideCalendar(Day);
  return std::chrono::year_month_day{
      std::chrono::sys_days{std::chrono::days{static_cast<std::int32_t>(Day)}}};
}

// The day number of a civil date.
inline std::int64_t DayNumberOf(std::chrono::year_month_day Date) {
  return std::chrono::sys_days{Date}.time_since_epoch().count();
}

// The day of a count of units, PerDay of them a day (1: the count is the
// day), floored as numpy's astype("datetime64[D]") does; NaT stays NaT.
inline std::int64_t DayOfUnits(std::int64_t Count, std::int64_t PerDay) {
  if (PerDay == 1 || Count == kNaT) return Count;
  const std::int64_t q = Count / PerDay;  // truncation toward zero
  return q - (Count % PerDay < 0);
}

// Throws std::invalid_argument unless PerDay is at least 1.
void RequirePerDay(std::int64_t PerDay);

// The formula set of its number (efPrevious, efNew, efEphemeris); throws
// std::invalid_argument for another.
calendar::TEquinoxFormula FormulaOf(int Number);

// Throws std::invalid_argument unless Out is one-dimensional with Size
// elements, each at an address of its alignment; What names the argument in
// the message.
void RequireSize(const py::array& Out, py::ssize_t Size, const char* What);

// The C++ message of an EConvertError, with Python's way past the years of
// the ephemeris (formula="new") after an equinox error of the ephemeris.
std::string ForPython(const calendar::EConvertError& Error);

// The day number of a scalar date: a datetime.date, a datetime.datetime or
// pandas Timestamp (naive: its wall date; aware: its instant's date in Japan,
// UTC+9), or a str in one of the command line's forms; kNaT for pandas' NaT.
// Nothing for another object, which the Python layer reads. Throws
// std::invalid_argument with the command line's message for a bad str.
std::optional<std::int64_t> ScalarDay(PyObject* Value);

// An offset given as a Python int (not a bool); nothing for another object.
// Throws (OverflowError) when it does not fit int64.
std::optional<std::int64_t> ScalarOffset(PyObject* Value);

// numpy.datetime64(Day, "D"), a new reference; nullptr with the Python error set.
PyObject* DayScalar(std::int64_t Day);

// A small Python int as an int.
int IntArgument(PyObject* Value);

// Sets the Python error of the exception being handled and returns nullptr;
// call only in a catch block. The fast functions below take no pybind11
// dispatch, so they translate their exceptions themselves.
PyObject* SetPythonError() noexcept;

// A METH_FASTCALL function as the PyCFunction that PyMethodDef holds.
inline PyCFunction AsPyCFunction(PyObject* (*Function)(PyObject*, PyObject* const*, Py_ssize_t)) {
  return reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(Function));
}

// Adds a METH_FASTCALL function, whose Definition lives as long as the module.
void AddFastFunction(py::module_& Module, PyMethodDef& Definition);

// Runs Body(Begin, End) over [0, Size) in up to four pieces side by side
// when Size is large, else in one; call without the GIL. The exception of
// the first piece that throws is rethrown after every piece has ended.
template <typename TBody>
void ForPieces(py::ssize_t Size, TBody&& Body) {
  constexpr py::ssize_t kLarge = py::ssize_t{1} << 22;  // below, a thread costs more than it saves
  if (Size < kLarge) {
    Body(py::ssize_t{0}, Size);
    return;
  }
  // hardware_concurrency() reads /sys on every call (about 5 us): once is enough.
  static const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const py::ssize_t pieces = std::min<py::ssize_t>(4, cores);
  if (pieces == 1) {
    Body(py::ssize_t{0}, Size);
    return;
  }
  std::vector<std::exception_ptr> errors(static_cast<std::size_t>(pieces));
  const auto run = [&](py::ssize_t Piece) {
    try {
      Body(Size * Piece / pieces, Size * (Piece + 1) / pieces);
    } catch (...) {
      errors[static_cast<std::size_t>(Piece)] = std::current_exception();
    }
  };
  std::vector<std::thread> threads;
  for (py::ssize_t piece = 1; piece < pieces; ++piece) threads.emplace_back(run, piece);
  run(0);
  for (std::thread& thread : threads) thread.join();
  for (const std::exception_ptr& error : errors)
    if (error) std::rethrow_exception(error);
}

void BindScalar(py::module_& Module, PyObject* BusinessDayError);
void BindHolidayList(py::module_& Module);
void BindBusinessCalendar(py::module_& Module);
void BindEquinox(py::module_& Module);
void BindFiles(py::module_& Module);
void BindOfficial(py::module_& Module);

}  // namespace shunshu_py

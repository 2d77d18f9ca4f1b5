// What the binding files of shunshu._core share: day numbers as numpy gives
// them, the checks at the edge, and the arrays the loops write into.
//
// A day number counts days from 1970-01-01, as numpy's datetime64[D] and
// std::chrono::sys_days do; numpy's NaT is the least int64.
#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <string>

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

// The formula set of its number (efPrevious, efNew, efEphemeris); throws
// std::invalid_argument for another.
calendar::TEquinoxFormula FormulaOf(int Number);

// Throws std::invalid_argument unless Out has Size elements; What names the
// argument in the message.
void RequireSize(const py::array& Out, py::ssize_t Size, const char* What);

void BindHolidayList(py::module_& Module);
void BindBusinessCalendar(py::module_& Module);
void BindEquinox(py::module_& Module);
void BindFiles(py::module_& Module);
void BindOfficial(py::module_& Module);

}  // namespace shunshu_py

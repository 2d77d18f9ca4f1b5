// calendar/Equinox.h for Python: the equinox days of a year under each
// formula set.
#include "Bind.h"

namespace shunshu_py {

namespace {

// Casting to int32 drops the fraction of the TDateTime, so a time of day cannot affect the result.
// The whole day then goes through a calendar date to DayNumberOf, so that Python gets the same day
// numbers as from the other bindings.
std::int64_t DayNumberOfDateTime(calendar::TDateTime Value) {
  return DayNumberOf(std::chrono::year_month_day{
      calendar::FromWholeDay(static_cast<std::int32_t>(Value))});
}

std::uint16_t YearOf(int Year) {
  // The range is tested on the int, before the narrowing below: 65537 cast straight to uint16
  // would wrap to 1 and pass as a valid year.
  if (Year < 1 || Year > 9999)
    throw std::invalid_argument("year " + std::to_string(Year) + " is outside 1..9999");
  return static_cast<std::uint16_t>(Year);
}

}  // namespace

void BindEquinox(py::module_& Module) {
  Module.attr("FIRST_EPHEMERIS_YEAR") = calendar::kFirstEphemerisYear;
  Module.attr("LAST_EPHEMERIS_YEAR") = calendar::kLastEphemerisYear;
  Module.attr("LAST_ANNOUNCED_YEAR") = calendar::kLastAnnouncedYear;
  Module.def(
      "vernal_equinox_day",
      [](int Formula, int Year) {
        return DayNumberOfDateTime(calendar::VernalEquinoxDay(FormulaOf(Formula), YearOf(Year)));
      },
      py::arg("formula"), py::arg("year"),
      "The day number of the vernal equinox day of year under the formula set.");
  Module.def(
      "autumnal_equinox_day",
      [](int Formula, int Year) {
        return DayNumberOfDateTime(
            calendar::AutumnalEquinoxDay(FormulaOf(Formula), YearOf(Year)));
      },
      py::arg("formula"), py::arg("year"),
      "The day number of the autumnal equinox day of year under the formula set.");
}

}  // namespace shunshu_py

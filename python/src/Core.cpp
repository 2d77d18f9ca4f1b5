// shunshu._core: Japan's holidays and business days for Python, on numpy
// arrays of day numbers. The package shunshu turns every input into those
// and back; this module checks them again and never reads out of bounds.
#include <string>

#include "Bind.h"
#include "calendar/BusinessCalendar.h"

namespace shunshu_py {

void ThrowOutsideCalendar(std::int64_t Day) {
  // std::chrono's years reach +-32767; past them the day number names the day.
  constexpr std::int64_t kChronoDays = 11'000'000;  // about 30117 years
  if (Day > -kChronoDays && Day < kChronoDays) {
    const std::chrono::year_month_day date{
        std::chrono::sys_days{std::chrono::days{static_cast<std::int32_t>(Day)}}};
    throw calendar::EConvertError("invalid date " + calendar::FormatIsoDate(date) +
                                  " (year outside 1..9999)");
  }
  throw calendar::EConvertError("invalid date: day " + std::to_string(Day) +
                                " after 1970-01-01 lies outside 0001-01-01..9999-12-31");
}

calendar::TEquinoxFormula FormulaOf(int Number) {
  switch (Number) {
    case calendar::efPrevious: return calendar::efPrevious;
    case calendar::efNew: return calendar::efNew;
    case calendar::efEphemeris: return calendar::efEphemeris;
  }
  throw std::invalid_argument("unknown equinox formula set " + std::to_string(Number));
}

void RequirePerDay(std::int64_t PerDay) {
  if (PerDay < 1) throw std::invalid_argument("per_day " + std::to_string(PerDay) + " is below 1");
}

void RequireSize(const py::array& Out, py::ssize_t Size, const char* What) {
  if (Out.ndim() != 1 || Out.size() != Size) {
    throw std::invalid_argument(std::string(What) + " must be one-dimensional with " +
                                std::to_string(Size) + " elements");
  }
  // numpy makes arrays at any address (frombuffer with an offset); the loops
  // read and write whole elements.
  const auto address = reinterpret_cast<std::uintptr_t>(Out.data());
  if (address % static_cast<std::uintptr_t>(Out.itemsize()) != 0)
    throw std::invalid_argument(std::string(What) + " must be aligned");
}

std::string ForPython(const calendar::EConvertError& Error) {
  const auto* equinox = dynamic_cast<const calendar::EEquinoxError*>(&Error);
  // The way past the ephemeris's years, in Python's words.
  if (equinox != nullptr && equinox->Formula() == calendar::efEphemeris)
    return std::string(Error.what()) + " (formula=\"new\")";
  return Error.what();
}

}  // namespace shunshu_py

PYBIND11_MODULE(_core, Module) {
  namespace py = pybind11;
  using namespace shunshu_py;
  Module.doc() = "Japan's holidays and business days on numpy day numbers (days since 1970-01-01).";

  auto& businessDayError = py::register_exception<calendar::EBusinessDayError>(
      Module, "BusinessDayError", PyExc_ValueError);
  businessDayError.attr("__doc__") =
      "No business day can be reached: a calendar whose every day is closed, or a roll or "
      "an offset that would leave 0001-01-01..9999-12-31.";
  py::register_exception_translator([](std::exception_ptr Error) {
    try {
      if (Error) std::rethrow_exception(Error);
    } catch (const calendar::EConvertError& e) {
      PyErr_SetString(PyExc_ValueError, ForPython(e).c_str());
    }
  });

  Module.attr("NAT") = kNaT;
  Module.attr("FIRST_DAY") = kFirstDayNumber;
  Module.attr("LAST_DAY") = kLastDayNumber;
  // The calendars' names by their number, calendar::InstitutionName's.
  py::list institutions;
  for (const auto institution : {calendar::TInstitution::National, calendar::TInstitution::Banks,
                                 calendar::TInstitution::Government,
                                 calendar::TInstitution::Exchange}) {
    const std::string_view name = calendar::InstitutionName(institution);
    institutions.append(py::str(name.data(), name.size()));
  }
  Module.attr("INSTITUTIONS") = py::tuple(institutions);
  BindScalar(Module, businessDayError.ptr());
  BindHolidayList(Module);
  BindBusinessCalendar(Module);
  BindEquinox(Module);
  BindFiles(Module);
  BindOfficial(Module);
}

// The government's holiday list: read_official, OfficialList and
// HolidayCalendar, whose methods take the arguments of the module's holiday
// functions, so that the package calls either alike.
#include "BindOfficial.h"

#include <string>
#include <vector>

#include "readers/Readers.h"

namespace shunshu_py {

std::shared_ptr<const calendar::THolidayCalendar> TPyOfficialList::CalendarOf(
    calendar::TEquinoxFormula Formula) const {
  std::lock_guard<std::mutex> guard(Lock);
  auto& calendar = Calendars[static_cast<std::size_t>(Formula)];
  if (!calendar) calendar = std::make_shared<const calendar::THolidayCalendar>(Formula, List);
  return calendar;
}

py::list TPyOfficialList::State() const {
  py::list state;
  for (const calendar::TOfficialDay& day : List.Days())
    state.append(py::make_tuple(DayNumberOf(day.Date), py::str(day.Name)));
  return state;
}

std::shared_ptr<TPyOfficialList> TPyOfficialList::FromState(const py::list& State) {
  std::vector<calendar::TOfficialDay> days;
  for (const py::handle item : State) {
    // Every type is checked here, so that a tampered pickle gets TypeError
    // or ValueError naming the field, never pybind11's cast error.
    if (!py::isinstance<py::tuple>(item))
      throw py::type_error("an official day is a (day number, name) tuple, got " +
                           std::string(Py_TYPE(item.ptr())->tp_name));
    const auto pair = py::reinterpret_borrow<py::tuple>(item);
    if (pair.size() != 2)
      throw py::value_error("an official day is a (day number, name) pair, got " +
                            std::to_string(pair.size()) + " items");
    PyObject* day = pair[0].ptr();
    PyObject* name = pair[1].ptr();
    if (!PyLong_Check(day) || PyBool_Check(day))
      throw py::type_error("an official day's day number must be an int, got " +
                           std::string(Py_TYPE(day)->tp_name));
    if (!PyUnicode_Check(name))
      throw py::type_error("an official day's name must be a str, got " +
                           std::string(Py_TYPE(name)->tp_name));
    int overflow = 0;
    const long long number = PyLong_AsLongLongAndOverflow(day, &overflow);
    if (number == -1 && PyErr_Occurred()) throw py::error_already_set();
    if (overflow != 0)
      ThrowOutsideCalendar(overflow < 0 ? kNaT + 1 : std::numeric_limits<std::int64_t>::max());
    Py_ssize_t size = 0;
    const char* text = PyUnicode_AsUTF8AndSize(name, &size);  // UnicodeEncodeError: a ValueError
    if (text == nullptr) throw py::error_already_set();
    days.push_back({CivilOf(number), std::string(text, static_cast<std::size_t>(size))});
  }
  return std::make_shared<TPyOfficialList>(calendar::TOfficialList(std::move(days)));
}

namespace {

py::object Tuple(const std::optional<calendar::THoliday>& Holiday) {
  if (!Holiday) return py::none();
  py::object substituteFor = py::none();
  if (Holiday->SubstituteFor) substituteFor = py::int_(DayNumberOf(*Holiday->SubstituteFor));
  return py::make_tuple(DayNumberOf(Holiday->Date),
                        py::str(Holiday->Name.data(), Holiday->Name.size()),
                        py::str(Holiday->EnglishName.data(), Holiday->EnglishName.size()),
                        static_cast<int>(Holiday->Kind), substituteFor, Holiday->Provisional);
}

// A calendar over an official list; the list stays alive with it.
struct TPyHolidayCalendar {
  std::shared_ptr<const TPyOfficialList> Official;
  std::shared_ptr<const calendar::THolidayCalendar> Calendar;
};

void CheckObjects(const py::array& Out, py::ssize_t Size) {
  RequireSize(Out, Size, "out");
  if (Out.dtype().kind() != 'O' || !(Out.flags() & py::array::c_style) || !Out.writeable())
    throw py::type_error("out must be a writeable contiguous object array");
}

template <typename TMake>
void Fill(const TPyHolidayCalendar& Self, const TDayArray& Days, py::array& Out, TMake&& Make) {
  CheckObjects(Out, Days.size());
  const std::int64_t* days = Days.data();
  auto** out = static_cast<PyObject**>(Out.mutable_data());
  for (py::ssize_t i = 0; i < Days.size(); ++i) {
    py::object value = py::none();
    if (days[i] != kNaT) {
      if (const auto holiday = Self.Calendar->HolidayOn(CivilOf(days[i]))) value = Make(*holiday);
    }
    PyObject* old = out[i];
    out[i] = value.release().ptr();
    Py_XDECREF(old);
  }
}

}  // namespace

void BindOfficial(py::module_& Module) {
  py::class_<TPyOfficialList, std::shared_ptr<TPyOfficialList>>(
      Module, "OfficialDays",
      "The government's holiday list (read_official): for each year it names a day of, its "
      "days are that year's holidays. Immutable; pickles.")
      .def(py::init(&TPyOfficialList::FromState), py::arg("days"),
           "From (day number, name) pairs in any order; ValueError for a date outside "
           "1948-07-20..9999-12-31, a date given twice, an empty name or no day at all.")
      .def_property_readonly("days", &TPyOfficialList::State,
                             "The days as (day number, name) pairs in date order.")
      .def_property_readonly("first_year",
                             [](const TPyOfficialList& Self) { return static_cast<int>(Self.Days().FirstYear()); })
      .def_property_readonly("last_year",
                             [](const TPyOfficialList& Self) { return static_cast<int>(Self.Days().LastYear()); })
      .def("__len__", [](const TPyOfficialList& Self) { return Self.Days().Days().size(); })
      .def("__eq__",
           [](const TPyOfficialList& A, const py::object& B) -> py::object {
             if (!py::isinstance<TPyOfficialList>(B))
               return py::reinterpret_borrow<py::object>(Py_NotImplemented);
             return py::bool_(A.Days() == B.cast<const TPyOfficialList&>().Days());
           })
      .def("__hash__", [](const TPyOfficialList& Self) { return py::hash(py::tuple(Self.State())); })
      .def("incomplete_years",
           [](const TPyOfficialList& Self, int Formula) {
             py::list out;
             for (const calendar::TIncompleteYear& year :
                  calendar::IncompleteYears(Self.Days(), FormulaOf(Formula)))
               out.append(py::make_tuple(static_cast<int>(year.Year), year.Listed, year.Rules));
             return out;
           },
           py::arg("formula"),
           "calendar::IncompleteYears: (year, listed, rules) for each year of the list far "
           "short of the rules under a formula set.")
      .def("calendar",
           [](const std::shared_ptr<TPyOfficialList>& Self, int Formula) {
             return TPyHolidayCalendar{Self, Self->CalendarOf(FormulaOf(Formula))};
           },
           py::arg("formula"), "The holiday calendar of the list over the rules of a formula set.")
      // Rebuilt from its days by the constructor, under every pickle protocol.
      .def("__reduce__", [](const py::object& Self) {
        return py::make_tuple(py::type::of(Self),
                              py::make_tuple(Self.cast<const TPyOfficialList&>().State()));
      });

  Module.def(
      "read_official",
      [](const py::bytes& Path) {
        const std::string path = Path;
        std::optional<calendar::TOfficialList> list;
        std::optional<std::string> error;
        {
          py::gil_scoped_release released;
          error = readers::ReadOfficialFile(path, readers::ReadFilePieces, list);
        }
        if (error) throw py::value_error(*error);
        return std::make_shared<TPyOfficialList>(std::move(*list));
      },
      py::arg("path"),
      "Reads the government's list at path (a file system name as bytes); ValueError with "
      "the command line's message \"FILE:LINE: ...\" for a bad one.");

  // The methods take the module functions' formula (and table) arguments
  // and ignore them: the calendar has its own.
  py::class_<TPyHolidayCalendar>(Module, "HolidayCalendar",
                                 "The rules of a formula set with an official list over them.")
      .def("holiday_on",
           [](const TPyHolidayCalendar& Self, std::int64_t Day, int) {
             return Tuple(Self.Calendar->HolidayOn(CivilOf(Day)));
           })
      .def("holidays_between",
           [](const TPyHolidayCalendar& Self, std::int64_t First, std::int64_t Last, int) {
             py::list out;
             for (const auto& holiday : Self.Calendar->HolidaysBetween(CivilOf(First), CivilOf(Last)))
               out.append(Tuple(holiday));
             return out;
           })
      .def("next_holiday",
           [](const TPyHolidayCalendar& Self, std::int64_t Day, int) {
             return Tuple(Self.Calendar->NextHoliday(CivilOf(Day)));
           })
      .def("previous_holiday",
           [](const TPyHolidayCalendar& Self, std::int64_t Day, int) {
             return Tuple(Self.Calendar->PreviousHoliday(CivilOf(Day)));
           })
      .def("is_holiday",
           [](const TPyHolidayCalendar& Self, const TDayArray& Days, TBoolArray& Out, int, bool) {
             RequireSize(Out, Days.size(), "out");
             const std::int64_t* days = Days.data();
             // numpy's bool is a byte of 0 or 1, which the library writes.
             auto* out = reinterpret_cast<std::uint8_t*>(Out.mutable_data());
             const py::ssize_t size = Days.size();
             py::gil_scoped_release release;
             ForPieces(size, [&](py::ssize_t Begin, py::ssize_t End) {
               const auto count = static_cast<std::size_t>(End - Begin);
               Self.Calendar->IsHoliday(std::span(days + Begin, count),
                                        std::span(out + Begin, count), calendar::TNoDay::Least);
             });
           },
           py::arg("days"), py::arg("out"), py::arg("formula"), py::arg("table") = true)
      .def("holiday_names",
           [](const TPyHolidayCalendar& Self, const TDayArray& Days, py::array& Out, int,
              bool English, bool) {
             Fill(Self, Days, Out, [&](const calendar::THoliday& Holiday) {
               const std::string_view name = English ? Holiday.EnglishName : Holiday.Name;
               return py::str(name.data(), name.size());
             });
           },
           py::arg("days"), py::arg("out"), py::arg("formula"), py::arg("english"),
           py::arg("table") = true)
      .def("holidays_on",
           [](const TPyHolidayCalendar& Self, const TDayArray& Days, py::array& Out, int, bool) {
             Fill(Self, Days, Out, [](const calendar::THoliday& Holiday) { return Tuple(Holiday); });
           },
           py::arg("days"), py::arg("out"), py::arg("formula"), py::arg("table") = true);
}

}  // namespace shunshu_py

// calendar/HolidayList.h for Python: the holiday on a day, the holidays of a
// span, the next and previous holiday, and the vectorised is_holiday and
// holiday names over arrays of day numbers, from the library's queries by
// day number.
#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "Bind.h"

namespace shunshu_py {

namespace {

namespace chr = std::chrono;

// Answers holiday questions by day number, along two routes. The scalar functions are raw
// METH_FASTCALL entries: they read one Python object through ScalarDay and turn C++ exceptions
// into Python errors themselves, whereas the other functions leave that to pybind11. The array
// functions check their arguments under the GIL, then release it while the library works on plain
// buffers. Results that are Python objects need a second pass with the GIL held again, which
// FillObjects makes for names and tuples alike.
chr::sys_days SysDay(std::int64_t Day) { return chr::sys_days{chr::days{Day}}; }

// The names are passed with their lengths, so nothing relies on a terminating null. Python callers
// read the fields by position, so their order is part of the interface.
py::object HolidayTuple(const calendar::THoliday& Holiday) {
  py::object substituteFor = py::none();
  if (Holiday.SubstituteFor) substituteFor = py::int_(DayNumberOf(*Holiday.SubstituteFor));
  return py::make_tuple(DayNumberOf(Holiday.Date),
                        py::str(Holiday.Name.data(), Holiday.Name.size()),
                        py::str(Holiday.EnglishName.data(), Holiday.EnglishName.size()),
                        static_cast<int>(Holiday.Kind), substituteFor, Holiday.Provisional);
}

py::object TupleOrNone(const std::optional<calendar::THoliday>& Holiday) {
  return Holiday ? HolidayTuple(*Holiday) : py::none();
}

// Writes Make(holiday) or None for every day of Days into Out, an object
// array: the codes first, then the holiday of each day that has one.
template <typename TMake>
void FillObjects(const TDayArray& Days, py::array& Out, int Formula, TMake&& Make) {
  const calendar::TEquinoxFormula formula = FormulaOf(Formula);
  RequireSize(Days, Days.size(), "days");
  RequireSize(Out, Days.size(), "out");
  // Out's memory is used below as one gapless run of PyObject pointers. Numbers in it would be
  // taken for pointers, and a strided view would put values in the wrong slots. The test comes
  // before the first write, so a rejected array is left as it was.
  if (Out.dtype().kind() != 'O' || !(Out.flags() & py::array::c_style) || !Out.writeable())
    throw py::type_error("out must be a writeable contiguous object array");
  const std::int64_t* days = Days.data();
  const auto size = static_cast<std::size_t>(Days.size());
  std::vector<calendar::THolidayCode> codes(size);
  {
    // Only the int64 input and the codes vector are touched in this scope, no Python object, so
    // other threads may run meanwhile. The scope must end before the loop below, which creates
    // objects and changes reference counts.
    py::gil_scoped_release release;
    calendar::HolidayCodes(std::span(days, size), codes, formula, calendar::TNoDay::Least);
  }
  auto** out = static_cast<PyObject**>(Out.mutable_data());
  for (std::size_t i = 0; i < size; ++i) {
    py::object value = py::none();
    // The code spares the full lookup on ordinary days: for three days with one holiday among
    // them, HolidayOn runs once. A NaT counts as no day, so it gets None here too.
    if (codes[i] != calendar::kNoHoliday) {
      const std::optional<calendar::THoliday> holiday =
          calendar::HolidayOn(chr::year_month_day{SysDay(days[i])}, formula);
      if (holiday) value = Make(*holiday);
    }
    // The new reference goes in before the old one is dropped, because dropping it can run a
    // destructor, and that Python code might look at this array. The old slot may be null in a
    // fresh object array, hence XDECREF. If Make throws midway, the array is still valid: new
    // values before i, old ones from i on.
    PyObject* old = out[i];
    out[i] = value.release().ptr();
    Py_XDECREF(old);
  }
}

// is_holiday_at(value, formula): a bool, or NotImplemented when value is no
// scalar the extension reads.
PyObject* IsHolidayAt(PyObject*, PyObject* const* Args, Py_ssize_t Count) {
  // The interpreter calls this function directly, with no pybind11 layer to translate exceptions,
  // so none may leave it.
  try {
    // METH_FASTCALL leaves the argument count to the callee, so it is checked before Args is
    // indexed.
    if (Count != 2) throw py::type_error("is_holiday_at takes (value, formula)");
    const calendar::TEquinoxFormula formula = FormulaOf(IntArgument(Args[1]));
    const auto day = ScalarDay(Args[0]);
    // NotImplemented is returned, not raised, so the caller can tell an unread kind of object from
    // a day that is no holiday.
    if (!day) Py_RETURN_NOTIMPLEMENTED;
    // To C++ a NaT is just another int64, so it is taken out before SysDay would make a date of
    // it.
    if (*day == kNaT) Py_RETURN_FALSE;
    return PyBool_FromLong(calendar::IsHoliday(SysDay(*day), formula));
  } catch (...) {
    return SetPythonError();
  }
}

// holiday_name_at(value, formula, english): a str or None, or NotImplemented.
PyObject* HolidayNameAt(PyObject*, PyObject* const* Args, Py_ssize_t Count) {
  try {
    if (Count != 3) throw py::type_error("holiday_name_at takes (value, formula, english)");
    const calendar::TEquinoxFormula formula = FormulaOf(IntArgument(Args[1]));
    const bool english = PyObject_IsTrue(Args[2]) == 1;
    const auto day = ScalarDay(Args[0]);
    if (!day) Py_RETURN_NOTIMPLEMENTED;
    if (*day == kNaT) Py_RETURN_NONE;
    const calendar::THolidayCode code = calendar::HolidayCodeOn(SysDay(*day), formula);
    if (code == calendar::kNoHoliday) Py_RETURN_NONE;
    // One str per name, kept for the life of the process; the GIL guards them.
    static std::array<PyObject*, 2 * (calendar::kLastHolidayCode + 1)> names{};
    // Each code has two neighbouring slots: code 3 uses 6 for Name and 7 for EnglishName. The
    // largest index, 2 * kLastHolidayCode + 1, is the array's last.
    PyObject*& found = names[2 * code + (english ? 1 : 0)];
    if (found == nullptr) {
      const calendar::THolidayNames text = calendar::HolidayNamesOf(code);
      const std::string_view name = english ? text.EnglishName : text.Name;
      found = PyUnicode_FromStringAndSize(name.data(), static_cast<Py_ssize_t>(name.size()));
      // A failed creation leaves the slot null, so the next call tries again.
      if (found == nullptr) throw py::error_already_set();
    }
    // The cache keeps its own reference and the caller gets another; without this, the caller's
    // release could free the cached str.
    Py_INCREF(found);
    return found;
  } catch (...) {
    return SetPythonError();
  }
}

// The function object keeps a pointer to this definition, so it must have static storage.
PyMethodDef kIsHolidayAt{"is_holiday_at", AsPyCFunction(IsHolidayAt),
                         METH_FASTCALL,
                         "Whether one scalar date is a holiday, or NotImplemented for an "
                         "object that is no scalar date of the extension's kinds."};
PyMethodDef kHolidayNameAt{"holiday_name_at", AsPyCFunction(HolidayNameAt),
                           METH_FASTCALL,
                           "The holiday name of one scalar date or None, or NotImplemented."};

}  // namespace

void BindHolidayList(py::module_& Module) {
  AddFastFunction(Module, kIsHolidayAt);
  AddFastFunction(Module, kHolidayNameAt);
  Module.def(
      "holiday_on",
      [](std::int64_t Day, int Formula) {
        return TupleOrNone(calendar::HolidayOn(CivilOf(Day), FormulaOf(Formula)));
      },
      py::arg("day"), py::arg("formula"),
      "The holiday on a day number as (day, name, english_name, kind, substitute_for, "
      "provisional), or None.");
  Module.def(
      "holidays_between",
      [](std::int64_t First, std::int64_t Last, int Formula) {
        py::list out;
        for (const auto& holiday :
             calendar::HolidaysBetween(CivilOf(First), CivilOf(Last), FormulaOf(Formula)))
          out.append(HolidayTuple(holiday));
        return out;
      },
      py::arg("first"), py::arg("last"), py::arg("formula"),
      "The holidays from first to last, both included, in date order.");
  Module.def(
      "next_holiday",
      [](std::int64_t Day, int Formula) {
        return TupleOrNone(calendar::NextHoliday(CivilOf(Day), FormulaOf(Formula)));
      },
      py::arg("day"), py::arg("formula"), "The first holiday strictly after day, or None.");
  Module.def(
      "previous_holiday",
      [](std::int64_t Day, int Formula) {
        return TupleOrNone(calendar::PreviousHoliday(CivilOf(Day), FormulaOf(Formula)));
      },
      py::arg("day"), py::arg("formula"), "The last holiday strictly before day, or None.");

  Module.def(
      "is_holiday",
      [](const TDayArray& Days, TBoolArray& Out, int Formula, bool, std::int64_t PerDay) {
        const calendar::TEquinoxFormula formula = FormulaOf(Formula);
        RequireSize(Days, Days.size(), "days");
        RequireSize(Out, Days.size(), "out");
        RequirePerDay(PerDay);
        const std::int64_t* days = Days.data();
        // numpy's bool is a byte of 0 or 1, which the library writes.
        auto* out = reinterpret_cast<std::uint8_t*>(Out.mutable_data());
        const py::ssize_t size = Days.size();
        // The raw pointers were taken while the GIL was held; from here on no Python object may be
        // touched.
        py::gil_scoped_release release;
        ForPieces(size, [&](py::ssize_t Begin, py::ssize_t End) {
          const auto count = static_cast<std::size_t>(End - Begin);
          // Whole days need no conversion, so the library reads the caller's array in place.
          if (PerDay == 1) {
            calendar::IsHoliday(std::span(days + Begin, count), std::span(out + Begin, count),
                                formula, calendar::TNoDay::Least);
            return;
          }
          // Units to days, a block at a time.
          std::array<std::int64_t, 4096> block;
          // A block on the stack avoids a converted copy of the whole input. A piece of 10,000
          // values runs as 4096, 4096 and 1808. The index at counts from the start of the array,
          // not of the piece, so it serves for both days and out.
          for (py::ssize_t at = Begin; at < End; at += py::ssize_t{block.size()}) {
            const auto n = static_cast<std::size_t>(
                std::min<py::ssize_t>(End - at, py::ssize_t{block.size()}));
            // With 24 units a day, 47 becomes day 1. A NaT has to come through as NaT, since the
            // call below recognises it by its value.
            for (std::size_t i = 0; i < n; ++i)
              block[i] = DayOfUnits(days[at + static_cast<py::ssize_t>(i)], PerDay);
            calendar::IsHoliday(std::span(block.data(), n), std::span(out + at, n), formula,
                                calendar::TNoDay::Least);
          }
        });
      },
      py::arg("days"), py::arg("out"), py::arg("formula"), py::arg("table") = true,
      py::arg("per_day") = 1,
      "Writes into out whether each day number is a holiday (NaT: False). With per_day, days "
      "counts units of a datetime64 array, per_day of them a day. table is kept for the "
      "callers that pass it, and does nothing.");
  Module.def(
      "holiday_names",
      [](const TDayArray& Days, py::array& Out, int Formula, bool English, bool) {
        // The key is the address of the text, not its content, so the names must stay in place for
        // the whole call. Equal text at two addresses would only cost a second str.
        std::unordered_map<const char*, py::object> names;  // one str per name
        FillObjects(Days, Out, Formula, [&](const calendar::THoliday& Holiday) {
          const std::string_view name = English ? Holiday.EnglishName : Holiday.Name;
          auto [it, added] = names.try_emplace(name.data());
          if (added) it->second = py::str(name.data(), name.size());
          return it->second;
        });
      },
      py::arg("days"), py::arg("out"), py::arg("formula"), py::arg("english"),
      py::arg("table") = true,
      "Writes into out, an object array, the holiday name of each day number, or None.");
  Module.def(
      "holidays_on",
      [](const TDayArray& Days, py::array& Out, int Formula, bool) {
        FillObjects(Days, Out, Formula, HolidayTuple);
      },
      py::arg("days"), py::arg("out"), py::arg("formula"), py::arg("table") = true,
      "Writes into out, an object array, the holiday tuple of each day number, or None.");
}

}  // namespace shunshu_py

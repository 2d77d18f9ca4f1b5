// calendar/HolidayList.h for Python: the holiday on a day, the holidays of a
// span, the next and previous holiday, and the vectorised is_holiday and
// holiday names over arrays of day numbers.
#include <algorithm>
#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include "Bind.h"

namespace shunshu_py {

namespace {

namespace chr = std::chrono;

// The holidays of 1800..2300 under one formula set, as bits for is_holiday
// and as a sorted list for the names; days outside ask the library.
struct THolidayIndex {
  // Day numbers count from 1970-01-01, so this one is negative: -62091.
  static constexpr std::int64_t kFirst =
      chr::sys_days{chr::year{1800} / chr::January / 1}.time_since_epoch().count();
  // Exclusive end: the first day after 2300, day number 120895.
  static constexpr std::int64_t kEnd =
      chr::sys_days{chr::year{2301} / chr::January / 1}.time_since_epoch().count();

  // The three vectors are filled together in IndexOf and not changed afterwards, which is what
  // lets readers use them without a lock.
  std::vector<std::uint64_t> Bits;  // bit i: day kFirst + i is a holiday; empty: none known
  // Days[n] is the date of List[n], in ascending order. At depends on both facts: it searches Days
  // and uses the position found in List.
  std::vector<std::int64_t> Days;   // the day numbers of List
  std::vector<calendar::THoliday> List;

  bool Covers(std::int64_t Day) const { return !Bits.empty() && Day >= kFirst && Day < kEnd; }
  // Day must satisfy Covers. A day before kFirst would become a huge unsigned offset and read far
  // outside Bits. For day 0 (1970-01-01) the offset is 62091, which is bit 11 of word 970, since
  // 970 * 64 = 62080.
  bool Has(std::int64_t Day) const {
    const auto i = static_cast<std::uint64_t>(Day - kFirst);
    return Bits[i / 64] >> (i % 64) & 1;
  }
  // The holiday on Day, which Covers and Has.
  const calendar::THoliday& At(std::int64_t Day) const {
    // The search yields the first entry not less than Day. It is the holiday itself only when Day
    // is in the list; for another day it would be the next holiday, or one past the end of List.
    return List[static_cast<std::size_t>(std::lower_bound(Days.begin(), Days.end(), Day) -
                                         Days.begin())];
  }
};

// The index of Formula, built on first use; safe from any thread.
const THolidayIndex& IndexOf(calendar::TEquinoxFormula Formula) {
  // One flag and one slot for each formula set, so using one set does not build the others. The
  // formula's value is the subscript and has to stay within 0..2.
  static std::array<std::once_flag, 3> built;
  static std::array<THolidayIndex, 3> indexes;
  // Threads that arrive during a build wait for it to finish. If the build throws, the flag stays
  // unset and the next call tries again; the work is done in a local index, so the shared slot is
  // never left half filled.
  std::call_once(built[Formula], [Formula] {
    THolidayIndex index;
    // HolidaysBetween includes its last day while kEnd is exclusive, hence the - 1.
    index.List = calendar::HolidaysBetween(CivilOf(THolidayIndex::kFirst),
                                           CivilOf(THolidayIndex::kEnd - 1), Formula);
    // Rounds up to whole words: 182986 days need 2860 words, the last of which uses 10 bits.
    index.Bits.assign(static_cast<std::size_t>(THolidayIndex::kEnd - THolidayIndex::kFirst + 63) / 64,
                      0);
    for (const calendar::THoliday& holiday : index.List) {
      const std::int64_t day = DayNumberOf(holiday.Date);
      index.Days.push_back(day);
      const auto i = static_cast<std::uint64_t>(day - THolidayIndex::kFirst);
      index.Bits[i / 64] |= std::uint64_t{1} << (i % 64);
    }
    indexes[Formula] = std::move(index);
  });
  return indexes[Formula];
}

// Builds the tuple whose field order the docstring of holiday_on gives to Python; a change here
// changes holidays_between, next_holiday, previous_holiday and holidays_on too. Dates go out as
// day numbers, and substitute_for is None when the holiday replaces no other.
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

// The holiday on Day through the index where it covers Day; Store receives
// it (or nullptr) and must not outlive the call.
template <typename TStore>
void WithHoliday(const THolidayIndex* Index, calendar::TEquinoxFormula Formula, std::int64_t Day,
                 TStore&& Store) {
  // A null Index means that the caller wants every day answered by the library. Both routes hand
  // Store the same kind of pointer, so callers need not know which was taken.
  if (Index != nullptr && Index->Covers(Day)) {
    // The bit is tested first because At gives a meaningful answer only for a day that is a
    // holiday.
    Store(Index->Has(Day) ? &Index->At(Day) : nullptr);
    return;
  }
  // This local owns the holiday Store sees, so the pointer dangles as soon as the function
  // returns.
  const std::optional<calendar::THoliday> holiday = calendar::HolidayOn(CivilOf(Day), Formula);
  Store(holiday ? &*holiday : nullptr);
}

// Writes Make(holiday) or None for every day of Days into Out, an object array.
template <typename TMake>
void FillObjects(const TDayArray& Days, py::array& Out, int Formula, bool Table, TMake&& Make) {
  const calendar::TEquinoxFormula formula = FormulaOf(Formula);
  RequireSize(Days, Days.size(), "days");
  RequireSize(Out, Days.size(), "out");
  // The loop below writes raw PyObject pointers one after another. In an array of another dtype
  // they would land as plain numbers, and with gaps between elements they would hit the wrong
  // places.
  if (Out.dtype().kind() != 'O' || !(Out.flags() & py::array::c_style) || !Out.writeable())
    throw py::type_error("out must be a writeable contiguous object array");
  const THolidayIndex* index = nullptr;
  if (Table) {
    // The first use of a formula set computes five centuries of holidays without touching a Python
    // object, so other Python threads may run meanwhile. The GIL is back at the end of this block,
    // before the loop creates objects.
    py::gil_scoped_release release;
    index = &IndexOf(formula);
  }
  const std::int64_t* days = Days.data();
  auto** out = static_cast<PyObject**>(Out.mutable_data());
  // If Make throws, the elements already written keep their new values and the rest keep their old
  // ones; every slot still owns a valid reference.
  for (py::ssize_t i = 0; i < Days.size(); ++i) {
    py::object value = py::none();
    if (days[i] != kNaT) {
      WithHoliday(index, formula, days[i], [&](const calendar::THoliday* Holiday) {
        if (Holiday != nullptr) value = Make(*Holiday);
      });
    }
    // The new value is stored before the old one is released, because releasing an object can run
    // Python code that looks at this array. The old slot may be null, as in a fresh object array,
    // hence Py_XDECREF.
    PyObject* old = out[i];
    out[i] = value.release().ptr();
    Py_XDECREF(old);
  }
}

// The holiday on Day (not NaT) under Formula, through its index where it covers Day.
template <typename TStore>
void ScalarHoliday(calendar::TEquinoxFormula Formula, std::int64_t Day, TStore&& Store) {
  WithHoliday(&IndexOf(Formula), Formula, Day, std::forward<TStore>(Store));
}

// is_holiday_at(value, formula): a bool, or NotImplemented when value is no
// scalar the extension reads.
PyObject* IsHolidayAt(PyObject*, PyObject* const* Args, Py_ssize_t Count) {
  // Python calls this function through a C pointer, so no C++ exception may leave it; the handler
  // below turns each into the error return.
  try {
    if (Count != 2) throw py::type_error("is_holiday_at takes (value, formula)");
    // The formula is read before the value, so a bad formula raises even when the value would have
    // given NotImplemented.
    const calendar::TEquinoxFormula formula = FormulaOf(IntArgument(Args[1]));
    const auto day = ScalarDay(Args[0]);
    if (!day) Py_RETURN_NOTIMPLEMENTED;
    // NaT is answered here, before it could reach CivilOf as if it were a day.
    if (*day == kNaT) Py_RETURN_FALSE;
    const THolidayIndex& index = IndexOf(formula);
    if (index.Covers(*day)) return PyBool_FromLong(index.Has(*day));
    return PyBool_FromLong(calendar::HolidayOn(CivilOf(*day), formula).has_value());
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
    // One str per name, kept for the life of the process; the GIL guards the map.
    static std::unordered_map<const char*, PyObject*> names;
    // A borrowed reference throughout: either None or a str that the map owns. The caller's own
    // reference is added just before the return.
    PyObject* found = Py_None;
    ScalarHoliday(formula, *day, [&](const calendar::THoliday* Holiday) {
      if (Holiday == nullptr) return;
      const std::string_view name = english ? Holiday->EnglishName : Holiday->Name;
      // The key is the address of the characters, not the text, which saves hashing the name. This
      // needs the names' storage to stay in place for the life of the map. Japanese and English
      // names have different addresses, so one map serves both.
      auto [it, added] = names.try_emplace(name.data(), nullptr);
      if (added) {
        it->second = PyUnicode_FromStringAndSize(name.data(), static_cast<Py_ssize_t>(name.size()));
        // The empty entry is removed before the throw; otherwise the next call would find it and
        // return a null pointer as a cached name.
        if (it->second == nullptr) {
          names.erase(it);
          throw py::error_already_set();
        }
      }
      found = it->second;
    });
    // The map keeps its reference and the caller receives another. Without this, callers dropping
    // their results would free a str the map still points to.
    Py_INCREF(found);
    return found;
  } catch (...) {
    return SetPythonError();
  }
}

// The function object keeps a pointer to this definition, so it must have static storage.
// METH_FASTCALL passes the arguments as an array and a count, matching the signature of
// IsHolidayAt, and accepts no keywords.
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
      [](const TDayArray& Days, TBoolArray& Out, int Formula, bool Table, std::int64_t PerDay) {
        // The arguments are checked and the raw pointers taken while the GIL is still held, since
        // these steps use Python objects and may raise. After the release only plain memory is
        // touched.
        const calendar::TEquinoxFormula formula = FormulaOf(Formula);
        RequireSize(Days, Days.size(), "days");
        RequireSize(Out, Days.size(), "out");
        RequirePerDay(PerDay);
        const std::int64_t* days = Days.data();
        bool* out = Out.mutable_data();
        const py::ssize_t size = Days.size();
        py::gil_scoped_release release;
        const THolidayIndex* index = Table ? &IndexOf(formula) : nullptr;
        // Each piece writes only its own range of out and just reads the finished index, so no
        // piece depends on another.
        ForPieces(size, [&](py::ssize_t Begin, py::ssize_t End) {
          for (py::ssize_t i = Begin; i < End; ++i) {
            // With PerDay 24, for an array of hours, the value 48 is day 2. NaT has to come
            // through as kNaT, because it is tested only after this conversion.
            const std::int64_t day = DayOfUnits(days[i], PerDay);
            if (index != nullptr && index->Covers(day)) {
              out[i] = index->Has(day);
            } else {
              // The NaT test comes first and short-circuits, so CivilOf is not asked for the date
              // of NaT.
              out[i] = day != kNaT && calendar::HolidayOn(CivilOf(day), formula).has_value();
            }
          }
        });
      },
      py::arg("days"), py::arg("out"), py::arg("formula"), py::arg("table") = true,
      py::arg("per_day") = 1,
      "Writes into out whether each day number is a holiday (NaT: False). table=False asks the "
      "library for every day. With per_day, days counts units of a datetime64 array, per_day "
      "of them a day.");
  Module.def(
      "holiday_names",
      [](const TDayArray& Days, py::array& Out, int Formula, bool English, bool Table) {
        // Keyed by the address of the characters, as in holiday_name_at, but this map lasts for
        // one call and drops its references at the end.
        std::unordered_map<const char*, py::object> names;  // one str per name
        FillObjects(Days, Out, Formula, Table, [&](const calendar::THoliday& Holiday) {
          const std::string_view name = English ? Holiday.EnglishName : Holiday.Name;
          auto [it, added] = names.try_emplace(name.data());
          if (added) it->second = py::str(name.data(), name.size());
          // Returns a copy of the py::object, so each array element gets a reference of its own to
          // the shared str.
          return it->second;
        });
      },
      py::arg("days"), py::arg("out"), py::arg("formula"), py::arg("english"),
      py::arg("table") = true,
      "Writes into out, an object array, the holiday name of each day number, or None.");
  Module.def(
      "holidays_on",
      [](const TDayArray& Days, py::array& Out, int Formula, bool Table) {
        // Makes a new tuple for each holiday found, even where a day occurs twice in days.
        FillObjects(Days, Out, Formula, Table, HolidayTuple);
      },
      py::arg("days"), py::arg("out"), py::arg("formula"), py::arg("table") = true,
      "Writes into out, an object array, the holiday tuple of each day number, or None.");
}

}  // namespace shunshu_py

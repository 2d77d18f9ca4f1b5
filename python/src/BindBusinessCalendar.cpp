// calendar/BusinessCalendar.h for Python: a business calendar that pickles,
// with loops over arrays of day numbers that run without the GIL. The loops
// are the library's bulk queries by day number; numpy's NaT passes through
// them as no day (calendar::TNoDay::Least).
#include <array>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "Bind.h"
#include "BindOfficial.h"

namespace shunshu_py {

namespace {

namespace chr = std::chrono;

// The rolls of Adjust, and numpy's "raise": a day that is no business day is
// an error.
enum class TRollChoice : std::uint8_t { Following, Preceding, ModifiedFollowing, ModifiedPreceding, Raise };

TRollChoice RollOf(int Number) {
  if (Number < 0 || Number > static_cast<int>(TRollChoice::Raise))
    throw std::invalid_argument("unknown roll " + std::to_string(Number));
  return static_cast<TRollChoice>(Number);
}

// The library's roll for a choice; "raise" has checked the day already.
calendar::TRoll LibraryRoll(TRollChoice Roll) {
  switch (Roll) {
    case TRollChoice::Preceding: return calendar::TRoll::Preceding;
    case TRollChoice::ModifiedFollowing: return calendar::TRoll::ModifiedFollowing;
    case TRollChoice::ModifiedPreceding: return calendar::TRoll::ModifiedPreceding;
    case TRollChoice::Following:
    case TRollChoice::Raise: break;
  }
  return calendar::TRoll::Following;
}

using TSpans = std::vector<std::pair<std::int64_t, std::int64_t>>;
constexpr calendar::TNoDay kNaTIsNoDay = calendar::TNoDay::Least;

chr::sys_days SysDay(std::int64_t Day) { return chr::sys_days{chr::days{Day}}; }

// The weekend mask a calendar keeps: Weekend, or for -1 (none set) on the
// national calendar 0x41, Saturday and Sunday, which is its own weekend on
// every date (calendar::TInstitution::National); so the two are one calendar
// and compare equal. The other calendars keep -1: their Saturdays go by date.
constexpr int OwnWeekendOf(int Institution, int Weekend) noexcept {
  return Weekend == -1 && Institution == static_cast<int>(calendar::TInstitution::National) ? 0x41
                                                                                           : Weekend;
}

class TPyBusinessCalendar {
 public:
  // Institution: a calendar::TInstitution, 0 national .. 3 exchange; Weekend:
  // a mask (bit w closes weekday w, 0 = Sunday) set with SetWeekend, or -1 for
  // none set, the institution's own weekend; Official, when given, the
  // government's list over the rules.
  TPyBusinessCalendar(int Formula, int Institution, int Weekend, TSpans Closed, TSpans Open,
                      std::shared_ptr<TPyOfficialList> Official = nullptr)
      : Calendar(Official ? calendar::TBusinessCalendar(*Official->CalendarOf(FormulaOf(Formula)))
                          : calendar::TBusinessCalendar(FormulaOf(Formula))),
        OfficialList(std::move(Official)),
        FormulaNumber(Formula),
        InstitutionNumber(Institution),
        Weekend(OwnWeekendOf(Institution, Weekend)),
        ClosedSpans(std::move(Closed)),
        OpenSpans(std::move(Open)) {
    if (Weekend < -1 || Weekend > 0x7F)
      throw std::invalid_argument("weekend mask " + std::to_string(Weekend) +
                                  " is outside 0..127 (or -1, the calendar's own)");
    if (Institution < 0 || Institution > static_cast<int>(calendar::TInstitution::Exchange))
      throw std::invalid_argument("calendar " + std::to_string(Institution) + " is outside 0..3");
    if (Weekend >= 0) {
      std::vector<chr::weekday> weekend;
      for (unsigned day = 0; day < 7; ++day) {
        if (Weekend >> day & 1) weekend.emplace_back(day);
      }
      Calendar.SetWeekend(weekend);
    }
    Calendar.SetInstitution(static_cast<calendar::TInstitution>(Institution));
    if (!ClosedSpans.empty()) Calendar.AddClosed(RangesOf(ClosedSpans));
    if (!OpenSpans.empty()) Calendar.AddOpen(RangesOf(OpenSpans));
  }

  int Formula() const { return FormulaNumber; }
  int Institution() const { return InstitutionNumber; }
  bool BankHolidays() const {
    return InstitutionNumber == static_cast<int>(calendar::TInstitution::Banks);
  }
  // The mask set, or -1: the institution's own weekend, its Saturdays by date.
  int WeekendMask() const { return Weekend; }
  const TSpans& Closed() const { return ClosedSpans; }
  const TSpans& Open() const { return OpenSpans; }

  py::tuple State() const {
    return py::make_tuple(FormulaNumber, InstitutionNumber, Weekend, ClosedSpans, OpenSpans,
                          OfficialList ? py::object(OfficialList->State()) : py::none());
  }
  const std::shared_ptr<TPyOfficialList>& Official() const { return OfficialList; }
  const calendar::TBusinessCalendar& Library() const { return Calendar; }  // closed_reasons

  bool IsBusinessDay(std::int64_t Day) const {
    return Day != kNaT && Calendar.IsBusinessDay(SysDay(Day));
  }

  // Days into Out, rolled; with "raise", each checked to be a business day.
  void Adjust(std::span<const std::int64_t> Days, std::span<std::int64_t> Out,
              TRollChoice Roll) const {
    if (Roll == TRollChoice::Raise) RequireBusinessDays(Days);
    Calendar.Adjust(Days, Out, LibraryRoll(Roll), kNaTIsNoDay);
  }

  void Advance(std::span<const std::int64_t> Days, std::span<const std::int64_t> Counts,
               std::span<std::int64_t> Out, TRollChoice Roll) const {
    if (Roll == TRollChoice::Raise) RequireBusinessDays(Days);
    Calendar.Advance(Days, Counts, Out, LibraryRoll(Roll), kNaTIsNoDay);
  }

  // The business days in [From, To); when To < From, those in (To, From],
  // negated (numpy 1.25 and later, and QuantLib).
  void Between(std::span<const std::int64_t> From, std::span<const std::int64_t> To,
               std::span<std::int64_t> Out) const {
    Calendar.BusinessDaysBetween(From, To, Out, kNaTIsNoDay);
  }

 private:
  // Throws for the first day that is no business day (NaT passes).
  void RequireBusinessDays(std::span<const std::int64_t> Days) const {
    for (const std::int64_t day : Days) {
      if (day != kNaT && !Calendar.IsBusinessDay(SysDay(day))) ThrowNotBusiness(day);
    }
  }

  [[noreturn]] static void ThrowNotBusiness(std::int64_t Day) {
    throw std::invalid_argument(calendar::FormatIsoDate(CivilOf(Day)) +
                                " is no business day (roll=\"raise\")");
  }

  static std::vector<calendar::TDateRange> RangesOf(const TSpans& Spans) {
    std::vector<calendar::TDateRange> ranges;
    ranges.reserve(Spans.size());
    for (const auto& [first, last] : Spans) ranges.push_back({CivilOf(first), CivilOf(last)});
    return ranges;
  }

  calendar::TBusinessCalendar Calendar;
  std::shared_ptr<TPyOfficialList> OfficialList;  // none: the rules alone
  int FormulaNumber;
  int InstitutionNumber;
  int Weekend;  // bit w closes weekday w, 0 = Sunday; -1: none set (WeekendMask)
  TSpans ClosedSpans, OpenSpans;
};

// Runs Body(Begin, End) over [0, Size) without the GIL; a large array in
// pieces side by side (ForPieces).
template <typename TBody>
void Loop(py::ssize_t Size, TBody&& Body) {
  py::gil_scoped_release release;
  ForPieces(Size, std::forward<TBody>(Body));
}

// The piece [Begin, End) of an array's data.
template <typename T>
std::span<T> Piece(T* Data, py::ssize_t Begin, py::ssize_t End) {
  return {Data + Begin, static_cast<std::size_t>(End - Begin)};
}

// A one-item span of a scalar.
template <typename T>
std::span<T> One(T& Value) {
  return {&Value, 1};
}

// The value of one field of a calendar's state, or ValueError naming it.
template <typename T>
T StateField(const py::handle& Value, const char* What, const char* Expected) {
  try {
    return Value.cast<T>();
  } catch (const py::cast_error&) {
    const std::string type = py::str(py::type::of(Value).attr("__name__"));
    throw py::value_error(std::string("bad BusinessCalendar state: ") + What + " must be " +
                          Expected + ", got " + type);
  }
}

// A calendar of a state as State gives it; ValueError names what is wrong.
// The calendar's slot holds 0 national .. 3 exchange; a pickle from before
// the institutions' calendars holds the bank days' flag, True for banks.
TPyBusinessCalendar FromState(const py::handle& Formula, const py::handle& Calendar,
                              const py::handle& Weekend, const py::handle& Closed,
                              const py::handle& Open, const py::handle& Official) {
  const int institution =
      py::isinstance<py::bool_>(Calendar)
          ? (Calendar.cast<bool>() ? static_cast<int>(calendar::TInstitution::Banks) : 0)
          : StateField<int>(Calendar, "calendar", "an int in 0..3");
  if (institution < 0 || institution > static_cast<int>(calendar::TInstitution::Exchange))
    throw py::value_error("bad BusinessCalendar state: calendar " + std::to_string(institution) +
                          " is outside 0..3");
  const int formula = StateField<int>(Formula, "formula", "an int in 0..2");
  if (formula < 0 || formula > 2)
    throw py::value_error("bad BusinessCalendar state: formula " + std::to_string(formula) +
                          " is outside 0..2");
  // -1: no weekend set, the calendar's own; a pickle from before it holds a mask.
  const int weekend = StateField<int>(Weekend, "weekend", "an int in 0..127 or -1");
  if (weekend < -1 || weekend > 0x7F)
    throw py::value_error("bad BusinessCalendar state: weekend mask " + std::to_string(weekend) +
                          " is outside 0..127 (or -1, the calendar's own)");
  TSpans spans[2] = {StateField<TSpans>(Closed, "closed", "a list of (first, last) day numbers"),
                     StateField<TSpans>(Open, "open", "a list of (first, last) day numbers")};
  for (int which = 0; which < 2; ++which) {
    for (const auto& [first, last] : spans[which]) {
      // A reversed span is the library's to name, in dates.
      if (first < kFirstDayNumber || first > kLastDayNumber || last < kFirstDayNumber ||
          last > kLastDayNumber)
        throw py::value_error(std::string("bad BusinessCalendar state: the ") +
                              (which == 0 ? "closed" : "open") + " span (" + std::to_string(first) +
                              ", " + std::to_string(last) +
                              ") reaches outside the day numbers of 0001-01-01..9999-12-31");
    }
  }
  std::shared_ptr<TPyOfficialList> official;
  if (py::isinstance<TPyOfficialList>(Official)) {
    official = Official.cast<std::shared_ptr<TPyOfficialList>>();
  } else if (!Official.is_none()) {
    const auto days = StateField<py::list>(Official, "official", "None or a list of (day, name)");
    try {
      official = TPyOfficialList::FromState(days);
    } catch (const py::cast_error&) {
      throw py::value_error("bad BusinessCalendar state: official must be a list of "
                            "(day number, name) pairs");
    } catch (const std::exception& Error) {
      throw py::value_error(std::string("bad BusinessCalendar state: official: ") +
                            Error.what());
    }
  }
  return TPyBusinessCalendar(formula, institution, weekend, std::move(spans[0]),
                             std::move(spans[1]), std::move(official));
}

const TPyBusinessCalendar& CalendarArgument(PyObject* Value) {
  return py::handle(Value).cast<const TPyBusinessCalendar&>();
}

void RequireArguments(Py_ssize_t Count, Py_ssize_t Expected, const char* Form) {
  if (Count != Expected) throw py::type_error(std::string("takes ") + Form);
}


// The arrays the fast entries take without pybind11's dispatch: a numpy
// ndarray itself (no subclass, no Series), one-dimensional, contiguous and
// aligned, of datetime64[D] days or int64 counts. Any other value goes to
// the Python layer, which converts it and calls the loops below.
struct TFlatArray {
  const std::int64_t* Data;
  py::ssize_t Size;
};

PyObject* gDaysDescr = nullptr;   // datetime64[D], kept for the module's life
PyObject* gInt64Descr = nullptr;  // int64
PyObject* gBoolDescr = nullptr;   // bool

std::optional<TFlatArray> FlatArray(PyObject* Value, PyObject* Descr) {
  const auto& api = py::detail::npy_api::get();
  if (Py_TYPE(Value) != api.PyArray_Type_) return std::nullopt;
  const auto* array = py::detail::array_proxy(Value);
  constexpr int kFlags = py::detail::npy_api::NPY_ARRAY_C_CONTIGUOUS_ |
                         py::detail::npy_api::NPY_ARRAY_ALIGNED_;
  if (array->nd != 1 || (array->flags & kFlags) != kFlags ||
      !api.PyArray_EquivTypes_(array->descr, Descr))
    return std::nullopt;
  return TFlatArray{reinterpret_cast<const std::int64_t*>(array->data), array->dimensions[0]};
}

// A new one-dimensional array of Size items of Descr; nullptr with the
// Python error set.
PyObject* NewArray(PyObject* Descr, py::ssize_t Size) {
  const auto& api = py::detail::npy_api::get();
  Py_INCREF(Descr);  // PyArray_NewFromDescr takes a reference of it
  Py_intptr_t shape[1] = {Size};
  return api.PyArray_NewFromDescr_(api.PyArray_Type_, Descr, 1, shape, nullptr, nullptr, 0,
                                   nullptr);
}

template <typename T>
T* DataOf(PyObject* Array) {
  return reinterpret_cast<T*>(py::detail::array_proxy(Array)->data);
}

// Body(Begin, End) over [0, Size): a small array under the GIL, whose
// release costs more than the loop; a large one as Loop runs it.
template <typename TBody>
void SmallOrLoop(py::ssize_t Size, TBody&& Body) {
  constexpr py::ssize_t kSmall = 1 << 12;
  if (Size < kSmall) {
    Body(py::ssize_t{0}, Size);
    return;
  }
  Loop(Size, std::forward<TBody>(Body));
}

// Body(Out) with Out a new array of Size items of Descr; the array, or
// nullptr with the Python error set when Body throws.
template <typename T, typename TBody>
PyObject* FilledArray(PyObject* Descr, py::ssize_t Size, TBody&& Body) {
  PyObject* out = NewArray(Descr, Size);
  if (out == nullptr) return nullptr;
  try {
    Body(DataOf<T>(out));
  } catch (...) {
    Py_DECREF(out);
    throw;
  }
  return out;
}

// The scalar twins of the loops: (calendar, value, ...) with value one
// scalar date; NotImplemented when a value is no scalar the extension reads.
PyObject* IsBusinessDayAt(PyObject*, PyObject* const* Args, Py_ssize_t Count) {
  try {
    RequireArguments(Count, 2, "(calendar, value)");
    const TPyBusinessCalendar& self = CalendarArgument(Args[0]);
    const auto day = ScalarDay(Args[1]);
    if (day) return PyBool_FromLong(self.IsBusinessDay(*day));
    const auto days = FlatArray(Args[1], gDaysDescr);
    if (!days) Py_RETURN_NOTIMPLEMENTED;
    return FilledArray<std::uint8_t>(gBoolDescr, days->Size, [&](std::uint8_t* Out) {
      SmallOrLoop(days->Size, [&](py::ssize_t Begin, py::ssize_t End) {
        self.Library().IsBusinessDay(Piece(days->Data, Begin, End), Piece(Out, Begin, End),
                                     kNaTIsNoDay);
      });
    });
  } catch (...) {
    return SetPythonError();
  }
}

PyObject* AdjustAt(PyObject*, PyObject* const* Args, Py_ssize_t Count) {
  try {
    RequireArguments(Count, 3, "(calendar, value, roll)");
    const TPyBusinessCalendar& self = CalendarArgument(Args[0]);
    const TRollChoice roll = RollOf(IntArgument(Args[2]));
    const auto day = ScalarDay(Args[1]);
    if (day) {
      std::int64_t out;
      self.Adjust(One(*day), One(out), roll);
      return DayScalar(out);
    }
    const auto days = FlatArray(Args[1], gDaysDescr);
    if (!days) Py_RETURN_NOTIMPLEMENTED;
    return FilledArray<std::int64_t>(gDaysDescr, days->Size, [&](std::int64_t* Out) {
      SmallOrLoop(days->Size, [&](py::ssize_t Begin, py::ssize_t End) {
        self.Adjust(Piece(days->Data, Begin, End), Piece(Out, Begin, End), roll);
      });
    });
  } catch (...) {
    return SetPythonError();
  }
}

PyObject* AdvanceAt(PyObject*, PyObject* const* Args, Py_ssize_t Count) {
  try {
    RequireArguments(Count, 4, "(calendar, value, offset, roll)");
    const TPyBusinessCalendar& self = CalendarArgument(Args[0]);
    const TRollChoice roll = RollOf(IntArgument(Args[3]));
    const auto offset = ScalarOffset(Args[2]);
    const auto day = ScalarDay(Args[1]);
    if (offset && day) {
      std::int64_t out;
      self.Advance(One(*day), One(*offset), One(out), roll);
      return DayScalar(out);
    }
    if (day) Py_RETURN_NOTIMPLEMENTED;
    // An array of days with one int offset, or with an array of as many.
    const auto days = FlatArray(Args[1], gDaysDescr);
    if (!days) Py_RETURN_NOTIMPLEMENTED;
    std::optional<TFlatArray> counts;
    if (!offset) {
      counts = FlatArray(Args[2], gInt64Descr);
      if (!counts || counts->Size != days->Size) Py_RETURN_NOTIMPLEMENTED;
    }
    return FilledArray<std::int64_t>(gDaysDescr, days->Size, [&](std::int64_t* Out) {
      SmallOrLoop(days->Size, [&](py::ssize_t Begin, py::ssize_t End) {
        if (counts) {
          self.Advance(Piece(days->Data, Begin, End), Piece(counts->Data, Begin, End),
                       Piece(Out, Begin, End), roll);
          return;
        }
        // One offset for every day, a block at a time.
        std::array<std::int64_t, 256> block;
        block.fill(*offset);
        for (py::ssize_t at = Begin; at < End; at += py::ssize_t{block.size()}) {
          const py::ssize_t stop = std::min<py::ssize_t>(End, at + py::ssize_t{block.size()});
          self.Advance(Piece(days->Data, at, stop),
                       std::span<const std::int64_t>(block.data(),
                                                     static_cast<std::size_t>(stop - at)),
                       Piece(Out, at, stop), roll);
        }
      });
    });
  } catch (...) {
    return SetPythonError();
  }
}

PyObject* BetweenAt(PyObject*, PyObject* const* Args, Py_ssize_t Count) {
  try {
    RequireArguments(Count, 3, "(calendar, begin, end)");
    const TPyBusinessCalendar& self = CalendarArgument(Args[0]);
    const auto begin = ScalarDay(Args[1]);
    if (begin) {
      const auto end = ScalarDay(Args[2]);
      if (!end) Py_RETURN_NOTIMPLEMENTED;
      std::int64_t out;
      self.Between(One(*begin), One(*end), One(out));
      return PyLong_FromLongLong(out);
    }
    // Two arrays of days of one size.
    const auto first = FlatArray(Args[1], gDaysDescr);
    if (!first) Py_RETURN_NOTIMPLEMENTED;
    const auto last = FlatArray(Args[2], gDaysDescr);
    if (!last || last->Size != first->Size) Py_RETURN_NOTIMPLEMENTED;
    return FilledArray<std::int64_t>(gInt64Descr, first->Size, [&](std::int64_t* Out) {
      SmallOrLoop(first->Size, [&](py::ssize_t Begin, py::ssize_t End) {
        self.Between(Piece(first->Data, Begin, End), Piece(last->Data, Begin, End),
                     Piece(Out, Begin, End));
      });
    });
  } catch (...) {
    return SetPythonError();
  }
}

PyMethodDef kIsBusinessDayAt{"is_business_day_at", AsPyCFunction(IsBusinessDayAt), METH_FASTCALL,
                             "Whether one scalar date is a business day, or NotImplemented."};
PyMethodDef kAdjustAt{"adjust_at", AsPyCFunction(AdjustAt), METH_FASTCALL,
                      "The numpy.datetime64 one scalar date rolls to, or NotImplemented."};
PyMethodDef kAdvanceAt{"advance_at", AsPyCFunction(AdvanceAt), METH_FASTCALL,
                       "The numpy.datetime64 of one scalar date rolled and moved by an int offset, "
                       "or NotImplemented."};
PyMethodDef kBetweenAt{"business_days_between_at", AsPyCFunction(BetweenAt), METH_FASTCALL,
                       "The business days between two scalar dates, or NotImplemented."};

}  // namespace

void BindBusinessCalendar(py::module_& Module) {
  gDaysDescr = py::dtype("datetime64[D]").release().ptr();
  gInt64Descr = py::dtype::of<std::int64_t>().release().ptr();
  gBoolDescr = py::dtype::of<bool>().release().ptr();
  AddFastFunction(Module, kIsBusinessDayAt);
  AddFastFunction(Module, kAdjustAt);
  AddFastFunction(Module, kAdvanceAt);
  AddFastFunction(Module, kBetweenAt);
  // __new__ builds the whole object, so that no path from Python, a pickle
  // included, leaves one whose C++ calendar was never made; __init__ has
  // nothing left to do (tp_init below). A pickle holds the arguments of
  // __new__.
  py::class_<TPyBusinessCalendar> type(Module, "BusinessCalendar",
                                       "calendar::TBusinessCalendar on day numbers; immutable.",
                                       py::is_final());
  type.def_static(
          "__new__",
          [](const py::handle&, const py::handle& Formula, const py::handle& Calendar,
             const py::handle& Weekend, const py::handle& Closed, const py::handle& Open,
             const py::handle& Official) {
            return FromState(Formula, Calendar, Weekend, Closed, Open, Official);
          },
          py::arg("cls"), py::arg("formula"), py::arg("calendar"), py::arg("weekend"),
          py::arg("closed"), py::arg("open"), py::arg("official") = py::none(),
          "Calendar is 0 national, 1 banks, 2 government, 3 exchange; weekend is a mask, bit "
          "w closing weekday w (0 = Sunday) on every date, or -1 for the calendar's own "
          "(Sunday and its Saturdays by date; 65 on the national calendar); closed and open "
          "are (first, last) day-number pairs, both included; official is None or an "
          "OfficialList, or its days as a pickle holds them. A bad value raises ValueError.")
      .def("__reduce__",
           [](const TPyBusinessCalendar& Self) {
             return py::make_tuple(py::type::of<TPyBusinessCalendar>(), Self.State());
           })
      .def_property_readonly("formula", &TPyBusinessCalendar::Formula)
      .def_property_readonly("calendar", &TPyBusinessCalendar::Institution)
      .def_property_readonly("banks", &TPyBusinessCalendar::BankHolidays)
      .def_property_readonly("weekend", &TPyBusinessCalendar::WeekendMask)
      .def_property_readonly("closed", &TPyBusinessCalendar::Closed)
      .def_property_readonly("open", &TPyBusinessCalendar::Open)
      .def_property_readonly("official", &TPyBusinessCalendar::Official)
      .def(
          "is_business_day",
          [](const TPyBusinessCalendar& Self, const TDayArray& Days, TBoolArray& Out, bool,
             std::int64_t PerDay) {
            RequireSize(Days, Days.size(), "days");
            RequireSize(Out, Days.size(), "out");
            RequirePerDay(PerDay);
            const std::int64_t* days = Days.data();
            // numpy's bool is a byte of 0 or 1, which the library writes.
            auto* out = reinterpret_cast<std::uint8_t*>(Out.mutable_data());
            Loop(Days.size(), [&](py::ssize_t Begin, py::ssize_t End) {
              if (PerDay == 1) {
                Self.Library().IsBusinessDay(Piece(days, Begin, End), Piece(out, Begin, End),
                                             kNaTIsNoDay);
                return;
              }
              // Units to days, a block at a time.
              std::array<std::int64_t, 4096> block;
              for (py::ssize_t at = Begin; at < End; at += py::ssize_t{block.size()}) {
                const auto count = static_cast<std::size_t>(
                    std::min<py::ssize_t>(End - at, py::ssize_t{block.size()}));
                for (std::size_t i = 0; i < count; ++i)
                  block[i] = DayOfUnits(days[at + static_cast<py::ssize_t>(i)], PerDay);
                Self.Library().IsBusinessDay(std::span(block.data(), count),
                                             Piece(out, at, at + static_cast<py::ssize_t>(count)),
                                             kNaTIsNoDay);
              }
            });
          },
          py::arg("days"), py::arg("out"), py::arg("table") = true, py::arg("per_day") = 1,
          "Writes into out whether each day number is a business day (NaT: False). With "
          "per_day, days counts units of a datetime64 array, per_day of them a day. table "
          "is kept for the callers that pass it, and does nothing.")
      .def(
          "adjust",
          [](const TPyBusinessCalendar& Self, const TDayArray& Days, int Roll, TDayArray& Out,
             bool) {
            const TRollChoice roll = RollOf(Roll);
            RequireSize(Days, Days.size(), "days");
            RequireSize(Out, Days.size(), "out");
            const std::int64_t* days = Days.data();
            std::int64_t* out = Out.mutable_data();
            Loop(Days.size(), [&](py::ssize_t Begin, py::ssize_t End) {
              Self.Adjust(Piece(days, Begin, End), Piece(out, Begin, End), roll);
            });
          },
          py::arg("days"), py::arg("roll"), py::arg("out"), py::arg("table") = true,
          "Writes into out each day number rolled to a business day (NaT: NaT).")
      .def(
          "advance",
          [](const TPyBusinessCalendar& Self, const TDayArray& Days, const TDayArray& Counts,
             int Roll, TDayArray& Out, bool) {
            const TRollChoice roll = RollOf(Roll);
            RequireSize(Days, Days.size(), "days");
            RequireSize(Counts, Days.size(), "counts");
            RequireSize(Out, Days.size(), "out");
            const std::int64_t* days = Days.data();
            const std::int64_t* counts = Counts.data();
            std::int64_t* out = Out.mutable_data();
            Loop(Days.size(), [&](py::ssize_t Begin, py::ssize_t End) {
              Self.Advance(Piece(days, Begin, End), Piece(counts, Begin, End),
                           Piece(out, Begin, End), roll);
            });
          },
          py::arg("days"), py::arg("counts"), py::arg("roll"), py::arg("out"),
          py::arg("table") = true,
          "Writes into out each day number rolled, then moved by its count of business days.")
      .def(
          "business_days_between",
          [](const TPyBusinessCalendar& Self, const TDayArray& Begin, const TDayArray& End,
             TDayArray& Out, bool) {
            RequireSize(Begin, Begin.size(), "begin");
            RequireSize(End, Begin.size(), "end");
            RequireSize(Out, Begin.size(), "out");
            const std::int64_t* begin = Begin.data();
            const std::int64_t* end = End.data();
            std::int64_t* out = Out.mutable_data();
            Loop(Begin.size(), [&](py::ssize_t First, py::ssize_t Last) {
              Self.Between(Piece(begin, First, Last), Piece(end, First, Last),
                           Piece(out, First, Last));
            });
          },
          py::arg("begin"), py::arg("end"), py::arg("out"), py::arg("table") = true,
          "Writes into out the business days in [begin, end) of each pair; (end, begin], "
          "negated, when end < begin.");

  // What closes a day: calendar::TBusinessCalendar::ClosedReasons, each as
  // (key, japanese, english, source key, source japanese, source english).
  type.def(
      "closed_reasons",
      [](const TPyBusinessCalendar& Self, std::int64_t Day) {
        const auto text = [](std::string_view Text) { return py::str(Text.data(), Text.size()); };
        py::list reasons;
        for (const calendar::TClosedReason& reason : Self.Library().ClosedReasons(CivilOf(Day)))
          reasons.append(py::make_tuple(text(reason.Key), text(reason.Japanese),
                                        text(reason.English), text(reason.Source.Key),
                                        text(reason.Source.Japanese),
                                        text(reason.Source.English)));
        return reasons;
      },
      py::arg("day"),
      "What closes the day number, in the library's order: (key, japanese, english, "
      "source_key, source_japanese, source_english) tuples; the source's texts are empty "
      "for the calendar's own settings.");

  // The base's __new__, pybind11_object.__new__(BusinessCalendar), would
  // make an instance without its calendar. Python refuses it as "not safe"
  // when the type's own tp_new is a function of its own, not the slot that
  // calls __new__; this one calls the __new__ above all the same.
  auto* object = reinterpret_cast<PyTypeObject*>(type.ptr());
  static newfunc callNew = object->tp_new;
  object->tp_new = [](PyTypeObject* Type, PyObject* Args, PyObject* Kwargs) {
    return callNew(Type, Args, Kwargs);
  };
  object->tp_init = [](PyObject*, PyObject*, PyObject*) { return 0; };
}

}  // namespace shunshu_py

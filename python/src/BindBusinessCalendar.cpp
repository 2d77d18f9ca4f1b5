// calendar/BusinessCalendar.h for Python: a business calendar that pickles,
// with loops over arrays of day numbers that run without the GIL.
//
// Each calendar keeps, for 1800..2300, the rank of every day among its
// business days and the list of those days, so that a count is two loads
// and an offset three. Days outside, and every error, go to
// calendar::TBusinessCalendar itself.
#include <memory>
#include <mutex>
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

bool SameMonth(std::int64_t A, std::int64_t B) {
  const chr::year_month_day a = CivilOf(A), b = CivilOf(B);
  return a.year() == b.year() && a.month() == b.month();
}

using TSpans = std::vector<std::pair<std::int64_t, std::int64_t>>;

// The business days of 1800..2300 by rank.
struct TBusinessTable {
  static constexpr std::int64_t kFirst =
      chr::sys_days{chr::year{1800} / chr::January / 1}.time_since_epoch().count();
  static constexpr std::int64_t kEnd =
      chr::sys_days{chr::year{2301} / chr::January / 1}.time_since_epoch().count();

  std::vector<std::int32_t> Rank;      // Rank[i]: business days in [kFirst, kFirst + i); empty: unused
  std::vector<std::int32_t> Business;  // Business[r]: the offset from kFirst of the r-th one

  explicit TBusinessTable(const calendar::TBusinessCalendar& Calendar) {
    const auto days = static_cast<std::size_t>(kEnd - kFirst);
    try {
      Rank.reserve(days + 1);
      for (std::size_t i = 0; i < days; ++i) {
        Rank.push_back(static_cast<std::int32_t>(Business.size()));
        if (Calendar.IsBusinessDay(CivilOf(kFirst + static_cast<std::int64_t>(i))))
          Business.push_back(static_cast<std::int32_t>(i));
      }
      Rank.push_back(static_cast<std::int32_t>(Business.size()));
    } catch (const calendar::EConvertError&) {
      Rank.clear();  // a formula set that fails within the span: the library answers
      Business.clear();
    }
  }

  // Whether Day lies in [kFirst, kEnd); RankOf takes Day + 1 too.
  bool Covers(std::int64_t Day) const { return !Rank.empty() && Day >= kFirst && Day < kEnd; }
  std::int64_t RankOf(std::int64_t Day) const { return Rank[static_cast<std::size_t>(Day - kFirst)]; }
  std::int64_t Size() const { return static_cast<std::int64_t>(Business.size()); }
  std::int64_t DayOfRank(std::int64_t R) const {
    return kFirst + Business[static_cast<std::size_t>(R)];
  }
  bool IsBusiness(std::int64_t Day) const { return RankOf(Day + 1) != RankOf(Day); }
};

class TPyBusinessCalendar {
 public:
  TPyBusinessCalendar(int Formula, bool Banks, int Weekend, TSpans Closed, TSpans Open,
                      std::shared_ptr<TPyOfficialList> Official = nullptr)
      : Calendar(Official ? calendar::TBusinessCalendar(*Official->CalendarOf(FormulaOf(Formula)))
                          : calendar::TBusinessCalendar(FormulaOf(Formula))),
        OfficialList(std::move(Official)),
        FormulaNumber(Formula),
        Banks(Banks),
        Weekend(Weekend),
        ClosedSpans(std::move(Closed)),
        OpenSpans(std::move(Open)),
        Lazy(std::make_shared<TLazyTable>()) {
    if (Weekend < 0 || Weekend > 0x7F)
      throw std::invalid_argument("weekend mask " + std::to_string(Weekend) + " is outside 0..127");
    std::vector<chr::weekday> weekend;
    for (unsigned day = 0; day < 7; ++day) {
      if (Weekend >> day & 1) weekend.emplace_back(day);
    }
    Calendar.SetWeekend(weekend).SetBankHolidays(Banks);
    if (!ClosedSpans.empty()) Calendar.AddClosed(RangesOf(ClosedSpans));
    if (!OpenSpans.empty()) Calendar.AddOpen(RangesOf(OpenSpans));
  }

  int Formula() const { return FormulaNumber; }
  bool BankHolidays() const { return Banks; }
  int WeekendMask() const { return Weekend; }
  const TSpans& Closed() const { return ClosedSpans; }
  const TSpans& Open() const { return OpenSpans; }

  py::tuple State() const {
    return py::make_tuple(FormulaNumber, Banks, Weekend, ClosedSpans, OpenSpans,
                          OfficialList ? py::object(OfficialList->State()) : py::none());
  }
  const std::shared_ptr<TPyOfficialList>& Official() const { return OfficialList; }

  // The table, built on first use; call without the GIL.
  const TBusinessTable* Table(bool Use) const {
    if (!Use) return nullptr;
    std::call_once(Lazy->Built, [this] { Lazy->Table = std::make_unique<TBusinessTable>(Calendar); });
    return Lazy->Table.get();
  }

  bool IsBusinessDay(std::int64_t Day, const TBusinessTable* Table) const {
    if (Table != nullptr && Table->Covers(Day)) return Table->IsBusiness(Day);
    return Day != kNaT && Calendar.IsBusinessDay(CivilOf(Day));
  }

  std::int64_t Adjust(std::int64_t Day, TRollChoice Roll, const TBusinessTable* Table) const {
    if (Day == kNaT) return kNaT;
    if (Table != nullptr && Table->Covers(Day)) {
      if (Table->IsBusiness(Day)) return Day;
      if (Roll == TRollChoice::Raise) ThrowNotBusiness(Day);
      const std::int64_t after = Table->RankOf(Day);  // the rank of the next business day
      const bool hasNext = after < Table->Size(), hasPrevious = after > 0;
      const auto next = [&] { return Table->DayOfRank(after); };
      const auto previous = [&] { return Table->DayOfRank(after - 1); };
      switch (Roll) {
        case TRollChoice::Following:
        case TRollChoice::Raise:
          if (hasNext) return next();
          break;
        case TRollChoice::Preceding:
          if (hasPrevious) return previous();
          break;
        case TRollChoice::ModifiedFollowing:
          if (hasNext && SameMonth(next(), Day)) return next();
          if (hasNext && hasPrevious) return previous();
          break;
        case TRollChoice::ModifiedPreceding:
          if (hasPrevious && SameMonth(previous(), Day)) return previous();
          if (hasNext && hasPrevious) return next();
          break;
      }
    }
    const chr::year_month_day date = CivilOf(Day);
    if (Roll == TRollChoice::Raise && !Calendar.IsBusinessDay(date)) ThrowNotBusiness(Day);
    return DayNumberOf(Calendar.Adjust(date, LibraryRoll(Roll)));
  }

  std::int64_t Advance(std::int64_t Day, std::int64_t Count, TRollChoice Roll,
                       const TBusinessTable* Table) const {
    if (Day == kNaT) return kNaT;
    const std::int64_t rolled = Adjust(Day, Roll, Table);
    if (Table != nullptr && Table->Covers(rolled)) {
      const std::int64_t rank = Table->RankOf(rolled);
      if (Count >= 0 ? Count < Table->Size() - rank : Count >= -rank)
        return Table->DayOfRank(rank + Count);
    }
    return DayNumberOf(Calendar.Advance(CivilOf(rolled), Count, calendar::TRoll::Following));
  }

  // The business days in [From, To); when To < From, those in (To, From],
  // negated (numpy 1.25 and later, and QuantLib).
  std::int64_t Between(std::int64_t From, std::int64_t To, const TBusinessTable* Table) const {
    if (From == kNaT || To == kNaT)
      throw std::invalid_argument("cannot count business days from or to NaT");
    // Both ways the difference of two ranks, negative when reversed; the shift
    // is a value, not a branch, since random spans are reversed half of the time.
    const bool reversed = To < From;
    if (Table != nullptr && Table->Covers(From) && Table->Covers(To)) {
      const std::int64_t shift = reversed;  // [0, 1]
      return Table->RankOf(To + shift) - Table->RankOf(From + shift);
    }
    return Calendar.BusinessDaysBetween(CivilOf(From), CivilOf(To));
  }

 private:
  struct TLazyTable {
    std::once_flag Built;
    std::unique_ptr<TBusinessTable> Table;
  };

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
  bool Banks;
  int Weekend;  // bit w closes weekday w, 0 = Sunday
  TSpans ClosedSpans, OpenSpans;
  std::shared_ptr<TLazyTable> Lazy;
};

// Runs Body(i) for every i below Size without the GIL, after getting the table.
template <typename TBody>
void Loop(const TPyBusinessCalendar& Self, bool Table, py::ssize_t Size, TBody&& Body) {
  py::gil_scoped_release release;
  const TBusinessTable* table = Self.Table(Table);
  for (py::ssize_t i = 0; i < Size; ++i) Body(i, table);
}

}  // namespace

void BindBusinessCalendar(py::module_& Module) {
  py::class_<TPyBusinessCalendar>(Module, "BusinessCalendar",
                                  "calendar::TBusinessCalendar on day numbers; immutable.")
      .def(py::init<int, bool, int, TSpans, TSpans, std::shared_ptr<TPyOfficialList>>(),
           py::arg("formula"), py::arg("banks"), py::arg("weekend"), py::arg("closed"),
           py::arg("open"), py::arg("official") = nullptr,
           "Weekend is a mask, bit w closing weekday w (0 = Sunday); closed and open are "
           "(first, last) day-number pairs, both included.")
      .def_property_readonly("formula", &TPyBusinessCalendar::Formula)
      .def_property_readonly("banks", &TPyBusinessCalendar::BankHolidays)
      .def_property_readonly("weekend", &TPyBusinessCalendar::WeekendMask)
      .def_property_readonly("closed", &TPyBusinessCalendar::Closed)
      .def_property_readonly("open", &TPyBusinessCalendar::Open)
      .def_property_readonly("official", &TPyBusinessCalendar::Official)
      .def(
          "is_business_day",
          [](const TPyBusinessCalendar& Self, const TDayArray& Days, TBoolArray& Out, bool Table) {
            RequireSize(Out, Days.size(), "out");
            const std::int64_t* days = Days.data();
            bool* out = Out.mutable_data();
            Loop(Self, Table, Days.size(), [&](py::ssize_t I, const TBusinessTable* T) {
              out[I] = Self.IsBusinessDay(days[I], T);
            });
          },
          py::arg("days"), py::arg("out"), py::arg("table") = true,
          "Writes into out whether each day number is a business day (NaT: False).")
      .def(
          "adjust",
          [](const TPyBusinessCalendar& Self, const TDayArray& Days, int Roll, TDayArray& Out,
             bool Table) {
            const TRollChoice roll = RollOf(Roll);
            RequireSize(Out, Days.size(), "out");
            const std::int64_t* days = Days.data();
            std::int64_t* out = Out.mutable_data();
            Loop(Self, Table, Days.size(), [&](py::ssize_t I, const TBusinessTable* T) {
              out[I] = Self.Adjust(days[I], roll, T);
            });
          },
          py::arg("days"), py::arg("roll"), py::arg("out"), py::arg("table") = true,
          "Writes into out each day number rolled to a business day (NaT: NaT).")
      .def(
          "advance",
          [](const TPyBusinessCalendar& Self, const TDayArray& Days, const TDayArray& Counts,
             int Roll, TDayArray& Out, bool Table) {
            const TRollChoice roll = RollOf(Roll);
            RequireSize(Counts, Days.size(), "counts");
            RequireSize(Out, Days.size(), "out");
            const std::int64_t* days = Days.data();
            const std::int64_t* counts = Counts.data();
            std::int64_t* out = Out.mutable_data();
            Loop(Self, Table, Days.size(), [&](py::ssize_t I, const TBusinessTable* T) {
              out[I] = Self.Advance(days[I], counts[I], roll, T);
            });
          },
          py::arg("days"), py::arg("counts"), py::arg("roll"), py::arg("out"),
          py::arg("table") = true,
          "Writes into out each day number rolled, then moved by its count of business days.")
      .def(
          "business_days_between",
          [](const TPyBusinessCalendar& Self, const TDayArray& Begin, const TDayArray& End,
             TDayArray& Out, bool Table) {
            RequireSize(End, Begin.size(), "end");
            RequireSize(Out, Begin.size(), "out");
            const std::int64_t* begin = Begin.data();
            const std::int64_t* end = End.data();
            std::int64_t* out = Out.mutable_data();
            Loop(Self, Table, Begin.size(), [&](py::ssize_t I, const TBusinessTable* T) {
              out[I] = Self.Between(begin[I], end[I], T);
            });
          },
          py::arg("begin"), py::arg("end"), py::arg("out"), py::arg("table") = true,
          "Writes into out the business days in [begin, end) of each pair; (end, begin], "
          "negated, when end < begin.")
      .def(py::pickle(
          [](const TPyBusinessCalendar& Self) { return Self.State(); },
          [](const py::tuple& State) {
            if (State.size() != 5 && State.size() != 6)
              throw std::invalid_argument("bad BusinessCalendar state");
            std::shared_ptr<TPyOfficialList> official;
            if (State.size() == 6 && !State[5].is_none())
              official = TPyOfficialList::FromState(State[5].cast<py::list>());
            return TPyBusinessCalendar(State[0].cast<int>(), State[1].cast<bool>(),
                                       State[2].cast<int>(), State[3].cast<TSpans>(),
                                       State[4].cast<TSpans>(), std::move(official));
          }));
}

}  // namespace shunshu_py

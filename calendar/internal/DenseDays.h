// The business days of 1800..2300 as words (see kDenseFirstDay), with a
// running count of their bits and the day of each business day by its rank:
// built once, on the query that finds them worth building. Internal to the
// library.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "calendar/internal/DayRules.h"

namespace calendar {

// Arrays of fixed size, so that a lookup is one address away from the
// record; the tail of RankToDate past Total is never written (nor touched).
struct TDenseDays {
  std::array<TWord, kDenseWords> Words;
  std::array<std::int32_t, kDenseWords + 1> Counted;  // Counted[k]: business days in Words[0..k)
  // By day: the business days before it (its rank when it is one); one
  // more for kDenseEndDay, Total.
  std::array<std::int32_t, 64 * kDenseWords + 1> CountBefore;
  std::int32_t Total;  // the business days
  // By month of the dense years, 16 to a year (MonthSlot): bit d for day d when
  // it is a business day, bit 32 + d for every day d of the month, so that a
  // query by date needs neither the day number nor a look at the month's
  // length; slots 0 and 13..15 of a year have no days.
  static constexpr unsigned kDenseYears = kDenseLastYear - kDenseFirstYear + 1;
  static constexpr int kValidShift = 32;
  std::array<std::uint64_t, 16 * kDenseYears> MonthBits;
  // By date of the dense years (DateIndex), 32 to a month: the business days
  // before it (CountTo), with kDateBusiness when it is one itself;
  // kNotADate past the month's end.
  static constexpr std::uint32_t kDateBusiness = 0x80000000u;
  static constexpr std::uint32_t kNotADate = 0x7FFFFFFFu;  // above every rank
  std::array<std::uint32_t, 32 * 12 * kDenseYears> RankByDate;
  std::array<std::chrono::year_month_day, 64 * kDenseWords> RankToDate;  // the business days in order
  std::array<std::int32_t, 64 * kDenseWords> RankToDayNumber;  // the same as day numbers

  // The index of a month in MonthBits, from its year less kDenseFirstYear (in range)
  // and its month (below 16).
  static constexpr std::size_t MonthSlot(unsigned Year, unsigned Month) {
    return std::size_t{Year} * 16 + Month;
  }

  // The index of a date in RankByDate, from its year less kDenseFirstYear, month less
  // 1 and day less 1, all in range; in the order of the dates.
  static constexpr std::size_t DateIndex(unsigned Year, unsigned Month, unsigned DayOfMonth) {
    return (std::size_t{Year} * 12 + Month) * 32 + DayOfMonth;
  }

  TDayNumber RankToDay(std::int64_t Rank) const {
    return RankToDayNumber[static_cast<std::size_t>(Rank)];
  }

  bool IsBusiness(TDayNumber Day) const {
    const auto i = static_cast<std::size_t>(Day - kDenseFirstDay);
    return Words[i / 64] >> (i % 64) & 1;
  }

  // Business days in [kDenseFirstDay, Day), kDenseFirstDay <= Day <= kDenseEndDay.
  std::int64_t CountTo(TDayNumber Day) const {
    return CountBefore[static_cast<std::size_t>(Day - kDenseFirstDay)];
  }
};

// A calendar's dense days, built on demand from its rules; only for the
// formula sets of the day table.
class TDenseTable {
 public:
  explicit TDenseTable(const TDayRules& Rules) : Rules(Rules), InDayTable(InTable(Rules.Formula)) {}
  TDenseTable(const TDenseTable&) = delete;
  TDenseTable& operator=(const TDenseTable&) = delete;
  ~TDenseTable() { delete Pointer.load(std::memory_order_relaxed); }

  bool Has() const { return InDayTable; }
  bool Contains(TDayNumber Day) const {
    return Has() && Day >= kDenseFirstDay && Day < kDenseEndDay;
  }

  // The days once built; nullptr before.
  const TDenseDays* Built() const { return Pointer.load(std::memory_order_acquire); }

  const TDenseDays& Get() const {
    const TDenseDays* dense = Built();
    if (dense == nullptr) [[unlikely]] {
      std::call_once(Once, [this] { Pointer.store(Build(Rules), std::memory_order_release); });
      dense = Built();
    }
    return *dense;
  }

  // The dense days once they are worth building: a calendar asked once
  // about 1800..2300 (a command line's one query) answers from the day
  // table, one asked again and again builds them.
  const TDenseDays* IfWorth() const {
    const TDenseDays* dense = Built();
    if (dense != nullptr) [[likely]] return dense;
    return AskedAgain();
  }

 private:
  static constexpr unsigned kAsksBeforeDense = 8;
  static const TDenseDays* Build(const TDayRules& Rules);
  // Counts a query before the days are built; builds them on the
  // kAsksBeforeDense-th. Out of line: the queries inline IfWorth.
  const TDenseDays* AskedAgain() const;

  const TDayRules& Rules;
  const bool InDayTable;  // the formula set is one of the day table's
  mutable std::once_flag Once;
  mutable std::atomic<const TDenseDays*> Pointer{nullptr};
  mutable std::atomic<unsigned> Asks{0};
};

}  // namespace calendar

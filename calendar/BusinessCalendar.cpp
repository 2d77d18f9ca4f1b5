#include "calendar/BusinessCalendar.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "calendar/HolidayList.h"
#include "calendar/OfficialList.h"
#include "calendar/internal/BusinessDays.h"
#include "calendar/internal/DayQueries.h"

namespace calendar {
namespace chr = std::chrono;

namespace {

std::string RangeText(chr::year_month_day First, chr::year_month_day Last) {
  return FormatIsoDate(First) + ".." + FormatIsoDate(Last);
}

}  // namespace

TBusinessCalendar::TBusinessCalendar(TEquinoxFormula Formula) : Formula(Formula) { Rebuild(); }

TBusinessCalendar::TBusinessCalendar(const THolidayCalendar& Holidays)
    : Formula(Holidays.Formula()), HolidaySource(std::make_shared<const THolidayCalendar>(Holidays)) {
  for (const TDateRange& r : Holidays.AddedDays())
    HolidayAdded.push_back({CheckedDay(r.First), CheckedDay(r.Last)});
  for (const TDateRange& r : Holidays.RemovedDays())
    HolidayRemoved.push_back({CheckedDay(r.First), CheckedDay(r.Last)});
  Rebuild();
}

namespace {

// The business days of the calendars with no day of their own (no closed
// or open days, no official list's), by formula set, weekend (and whether
// the user set it) and institution: calendars of the same kind share them, and their dense days
// are built once. Held weakly: they go with the last calendar of the kind.
std::mutex gSharedLock;
std::map<std::uint32_t, std::weak_ptr<const TBusinessDays>> gShared;

}  // namespace

void TBusinessCalendar::Rebuild() {
  const bool plain = Closed.empty() && Open.empty() && HolidayAdded.empty() && HolidayRemoved.empty();
  // Whether the weekend is the user's or the institution's history is part
  // of the kind.
  const std::uint32_t kind = std::uint32_t{OwnWeekend} << 24 | std::uint32_t{Formula} << 16 |
                             std::uint32_t{Weekend} << 8 | static_cast<std::uint32_t>(Whose);
  if (plain) {
    const std::lock_guard<std::mutex> lock(gSharedLock);
    if (std::shared_ptr<const TBusinessDays> shared = gShared[kind].lock()) {
      Days = std::move(shared);
      return;
    }
  }
  TDayRules rules;
  rules.Formula = Formula;
  const TInstitutionRules& institution = RulesOf(Whose);
  rules.Closures = institution.Closures;
  rules.WeekendMask = Weekend;
  // Until the user sets one, the weekend is the institution's: Sunday, and
  // its Saturdays by date.
  const bool history = !OwnWeekend && !institution.Saturdays.empty();
  rules.EarlyMask = history ? Weekend & ~(1u << chr::Saturday.c_encoding()) : Weekend;
  if (history) {
    rules.SaturdaysFirst = institution.Saturdays.front().First;
    rules.SaturdaysFrom = institution.Saturdays.back().First;
    std::vector<TRange> saturdays;
    for (const TDayNumber day : EraSaturdays(institution.Saturdays)) saturdays.push_back({day, day});
    rules.Saturdays = Merged(std::move(saturdays));
  }
  const auto words = [](std::uint8_t Mask, std::array<TWord, 7>& Into) {
    for (unsigned first = 0; first < 7; ++first) {
      TWord bits = 0;
      for (unsigned i = 0; i < 64; ++i) {
        if (Mask >> ((first + i) % 7) & 1) bits |= TWord{1} << i;
      }
      Into[first] = bits;
    }
  };
  words(rules.WeekendMask, rules.Weekend);
  words(rules.EarlyMask, rules.EarlyWeekend);
  std::vector<TRange> closed = Closed;
  for (const TClosedDay& day : institution.Days) closed.push_back({day.Day, day.Day});
  rules.Closed = Merged(std::move(closed));
  rules.Open = Merged(Open);
  rules.Added = Merged(HolidayAdded);
  rules.Removed = Merged(HolidayRemoved);
  rules.OnlyOpen = Weekend == 0x7F;
  auto days = std::make_shared<const TBusinessDays>(std::move(rules));
  if (plain) {
    const std::lock_guard<std::mutex> lock(gSharedLock);
    // Another thread may have made the same meanwhile: one of them is kept.
    if (std::shared_ptr<const TBusinessDays> shared = gShared[kind].lock()) {
      Days = std::move(shared);
      return;
    }
    gShared[kind] = days;
  }
  Days = std::move(days);
}

template <typename TChange>
TBusinessCalendar& TBusinessCalendar::Changed(TChange&& Change) {
  TBusinessCalendar next = *this;
  Change(next);
  next.Rebuild();
  return *this = std::move(next);
}

TBusinessCalendar& TBusinessCalendar::SetWeekend(std::span<const chr::weekday> Days) {
  std::uint8_t mask = 0;
  for (const chr::weekday day : Days) {
    if (!day.ok()) {
      throw std::invalid_argument("weekday " + std::to_string(day.c_encoding()) +
                                  " is not a day of the week");
    }
    mask |= static_cast<std::uint8_t>(1u << day.c_encoding());
  }
  return Changed([mask](TBusinessCalendar& Next) {
    Next.Weekend = mask;
    Next.OwnWeekend = true;
  });
}

TBusinessCalendar& TBusinessCalendar::SetInstitution(TInstitution Institution) {
  if (static_cast<unsigned>(Institution) > static_cast<unsigned>(TInstitution::Exchange)) {
    throw std::invalid_argument("institution " + std::to_string(static_cast<unsigned>(Institution)) +
                                " is none of national, banks, government and exchange");
  }
  return Changed([Institution](TBusinessCalendar& Next) { Next.Whose = Institution; });
}

TBusinessCalendar& TBusinessCalendar::SetBankHolidays(bool Closed) {
  return SetInstitution(Closed ? TInstitution::Banks : TInstitution::National);
}

TBusinessCalendar& TBusinessCalendar::AddClosed(chr::year_month_day Day) {
  return AddClosed(Day, Day);
}

TBusinessCalendar& TBusinessCalendar::AddClosed(chr::year_month_day First,
                                                chr::year_month_day Last) {
  const TDateRange range{First, Last};
  return AddClosed(std::span(&range, 1));
}

TBusinessCalendar& TBusinessCalendar::AddClosed(std::span<const TDateRange> Ranges) {
  return Changed([Ranges](TBusinessCalendar& Next) { Append(Next.Closed, Ranges, "closed"); });
}

TBusinessCalendar& TBusinessCalendar::AddOpen(chr::year_month_day Day) { return AddOpen(Day, Day); }

TBusinessCalendar& TBusinessCalendar::AddOpen(chr::year_month_day First, chr::year_month_day Last) {
  const TDateRange range{First, Last};
  return AddOpen(std::span(&range, 1));
}

TBusinessCalendar& TBusinessCalendar::AddOpen(std::span<const TDateRange> Ranges) {
  return Changed([Ranges](TBusinessCalendar& Next) { Append(Next.Open, Ranges, "open"); });
}

void TBusinessCalendar::Append(std::vector<TRange>& Into, std::span<const TDateRange> Ranges,
                               const char* What) {
  std::vector<TRange> checked;
  checked.reserve(Ranges.size());
  for (const TDateRange& range : Ranges) {
    const TDayNumber first = CheckedDay(range.First), last = CheckedDay(range.Last);
    if (last < first) {
      throw std::invalid_argument(std::string(What) + " range " +
                                  RangeText(range.First, range.Last) + " ends before it begins");
    }
    checked.push_back({first, last});
  }
  Into.insert(Into.end(), checked.begin(), checked.end());
}

namespace {

// IsBusinessDay's every other case, out of line, so that the lookup needs no
// stack frame.
[[gnu::noinline]] bool IsBusinessByRules(const TBusinessDays& Days, chr::year_month_day Day) {
  return Days.IsBusiness(CheckedDay(Day));
}

}  // namespace

bool TBusinessCalendar::IsBusinessDay(chr::year_month_day Day) const {
  // Within 1800..2300, once the dense days are built: one bit of the month's
  // word, after the bit that says the day is in the month. The month below
  // 16 and the day below 32 in one test.
  const unsigned dayOfMonth = static_cast<unsigned>(Day.day());
  const unsigned month = static_cast<unsigned>(Day.month());
  const unsigned year = static_cast<unsigned>(static_cast<int>(Day.year()) - kDenseFirstYear);
  if (((month >> 4) | (dayOfMonth >> 5)) == 0 && year < TDenseDays::kDenseYears) [[likely]] {
    if (const TDenseDays* dense = Days->Dense.Built()) [[likely]] {
      const std::uint64_t bits = dense->MonthBits[TDenseDays::MonthSlot(year, month)];
      if (bits >> (TDenseDays::kValidShift + dayOfMonth) & 1) [[likely]]
        return bits >> dayOfMonth & 1;
    }
  }
  return IsBusinessByRules(*Days, Day);
}

std::vector<TClosedReason> TBusinessCalendar::ClosedReasons(chr::year_month_day Day) const {
  const TDayNumber day = CheckedDay(Day);
  std::vector<TClosedReason> reasons;
  const std::optional<THoliday> holiday =
      HolidaySource ? HolidaySource->HolidayOn(Day) : HolidayOn(Day, Formula);
  if (holiday) {
    reasons.push_back({TClosedReasonKind::Holiday, "holiday", holiday->Name, holiday->EnglishName,
                       {"national_holidays_act", "国民の祝日に関する法律",
                        "Act on National Holidays"}});
  }
  if (Days->IsWeekendDay(day))
    reasons.push_back({TClosedReasonKind::Weekend, "weekend", "週末", "weekend", {}});
  const TInstitutionRules& institution = RulesOf(Whose);
  if (Days->IsYearClosure(day))
    reasons.push_back(YearReasonIn(institution, static_cast<int>(Day.year())));
  for (const TClosedDay& closed : institution.Days) {
    if (closed.Day == day) reasons.push_back(closed.Reason);
  }
  const bool added = std::any_of(
      Closed.begin(), Closed.end(), [day](const TRange& Range) { return Range.First <= day && day <= Range.Last; });
  if (added) reasons.push_back({TClosedReasonKind::Closed, "closed", "休業日", "closed day", {}});
  return reasons;
}

chr::year_month_day TBusinessCalendar::Adjust(chr::year_month_day Day, TRoll Roll) const {
  const TDayNumber day = CheckedDay(Day);
  if (Weekend == 0x7F && Open.empty()) {
    throw EBusinessDayError("the calendar has no business days: every day of the week is closed");
  }
  if (Days->IsBusiness(day)) return Day;
  const TSearch what{Day, 0};
  const auto inMonth = [&](TDayNumber D) {
    const chr::year_month_day date = CivilDay(D);
    return date.year() == Day.year() && date.month() == Day.month();
  };
  // A modified roll that finds no day in the month, or none at all, takes the other way.
  const auto modified = [&](auto First, auto Second) {
    try {
      const TDayNumber found = First();
      if (inMonth(found)) return found;
    } catch (const EBusinessDayError&) {
    }
    return Second();
  };
  const auto following = [&] { return Days->After(day, 1, what); };
  const auto preceding = [&] { return Days->Before(day, 1, what); };
  switch (Roll) {
    case TRoll::Following:
      return CivilDay(following());
    case TRoll::Preceding:
      return CivilDay(preceding());
    case TRoll::ModifiedFollowing:
      return CivilDay(modified(following, preceding));
    case TRoll::ModifiedPreceding:
      return CivilDay(modified(preceding, following));
  }
  throw std::invalid_argument("unknown roll convention " + std::to_string(static_cast<int>(Roll)));
}

namespace {

// Advance's every other case, out of line, so that the lookup needs no
// stack frame.
[[gnu::noinline]] chr::year_month_day AdvanceBySearch(const TBusinessCalendar& Calendar,
                                                      const TBusinessDays& Days,
                                                      chr::year_month_day Day, std::int64_t Count,
                                                      TRoll Roll) {
  const TDayNumber day = CheckedDay(Calendar.Adjust(Day, Roll));
  const TSearch what{Day, Count};
  // More business days than days left: no need to look.
  if (Count > kLastDay - day || Count < kFirstDay - day) ThrowNoBusinessDay(what, Count > 0);
  if (Count > 0) return CivilDay(Days.After(day, Count, what));
  if (Count < 0) return CivilDay(Days.Before(day, -Count, what));
  return CivilDay(day);
}

}  // namespace

chr::year_month_day TBusinessCalendar::Advance(chr::year_month_day Day, std::int64_t Count,
                                               TRoll Roll) const {
  // Within 1800..2300, once the dense days are built: the rank of the rolled
  // day, then the date Count ranks on.
  const unsigned dayOfMonth = static_cast<unsigned>(Day.day()) - 1;
  const unsigned month = static_cast<unsigned>(Day.month()) - 1;
  const unsigned year = static_cast<unsigned>(static_cast<int>(Day.year()) - kDenseFirstYear);
  const bool inDense = (year < TDenseDays::kDenseYears) & (month < 12) & (dayOfMonth < 31);
  if (inDense) [[likely]] {
    const TDenseDays* dense = Days->Dense.Built();
    if (dense != nullptr) [[likely]] {
      const std::uint32_t byDate =
          dense->RankByDate[TDenseDays::DateIndex(year, month, dayOfMonth)];
      // The business days before Day: the rank of Day when it is one, of
      // the business day after it otherwise; kNotADate, above every rank,
      // for a day past the month's end.
      std::int64_t rank = byDate & ~TDenseDays::kDateBusiness;
      if (!(byDate & TDenseDays::kDateBusiness)) {
        // The roll, where the day it gives lies in the dense days; -1 sends
        // the rest to the search.
        const auto inMonth = [&](std::int64_t Rank) {
          const chr::year_month_day date = dense->RankToDate[static_cast<std::size_t>(Rank)];
          return date.year() == Day.year() && date.month() == Day.month();
        };
        const bool hasAfter = rank < dense->Total, hasBefore = rank > 0;
        switch (Roll) {
          case TRoll::Following:
            break;
          case TRoll::Preceding:
            rank = hasBefore ? rank - 1 : -1;
            break;
          case TRoll::ModifiedFollowing:
            if (!hasAfter || !hasBefore) rank = -1;
            else if (!inMonth(rank)) --rank;
            break;
          case TRoll::ModifiedPreceding:
            if (!hasAfter || !hasBefore) rank = -1;
            else if (inMonth(rank - 1)) --rank;
            break;
          default:
            rank = -1;
        }
      }
      // Any int64 may come: the sum is taken without a sign, where it wraps
      // instead of overflowing. A rank is below 2^31, so the sum is below
      // Total exactly when rank + Count lies in [0, Total).
      const std::uint64_t target =
          static_cast<std::uint64_t>(rank) + static_cast<std::uint64_t>(Count);
      const auto total = static_cast<std::uint64_t>(dense->Total);
      if (static_cast<std::uint64_t>(rank) < total && target < total)
        [[likely]] return dense->RankToDate[target];
    }
  }
  return AdvanceBySearch(*this, *Days, Day, Count, Roll);
}

std::int64_t TBusinessCalendar::BusinessDaysBetween(chr::year_month_day From,
                                                    chr::year_month_day To) const {
  // Both within 1800..2300, once the dense days are built: two ranks.
  const unsigned fromYear = static_cast<unsigned>(static_cast<int>(From.year()) - kDenseFirstYear);
  const unsigned fromMonth = static_cast<unsigned>(From.month()) - 1;
  const unsigned fromDay = static_cast<unsigned>(From.day()) - 1;
  const unsigned toYear = static_cast<unsigned>(static_cast<int>(To.year()) - kDenseFirstYear);
  const unsigned toMonth = static_cast<unsigned>(To.month()) - 1;
  const unsigned toDay = static_cast<unsigned>(To.day()) - 1;
  const bool inDense = (fromYear < TDenseDays::kDenseYears) & (fromMonth < 12) & (fromDay < 31) &
                       (toYear < TDenseDays::kDenseYears) & (toMonth < 12) & (toDay < 31);
  if (inDense) [[likely]] {
    const TDenseDays* dense = Days->Dense.Built();
    if (dense != nullptr) [[likely]] {
      const std::size_t i = TDenseDays::DateIndex(fromYear, fromMonth, fromDay);
      const std::size_t j = TDenseDays::DateIndex(toYear, toMonth, toDay);
      const std::uint32_t a = dense->RankByDate[i], b = dense->RankByDate[j];
      constexpr std::uint32_t kRank = ~TDenseDays::kDateBusiness;
      if (((a & kRank) != TDenseDays::kNotADate) & ((b & kRank) != TDenseDays::kNotADate))
          [[likely]] {
        const std::int64_t count = std::int64_t{b & kRank} - std::int64_t{a & kRank};
        // Reversed: (To, From] counts To and not From, as below.
        if (j < i) return count + std::int64_t{b >> 31} - std::int64_t{a >> 31};
        return count;
      }
    }
  }
  const TDayNumber from = CheckedDay(From), to = CheckedDay(To);
  // Reversed: the days of (To, From], negated, so that the first of the two
  // days counts and the second does not, whichever comes first.
  if (to < from) return -Days->Count(to + 1, from + 1);
  return Days->Count(from, to);
}

}  // namespace calendar

// The queries by day number. Within 1800..2300, once the dense days are
// built, a day is a bit, a count two ranks, an offset a rank and the day of
// a rank; every other day goes to the queries by date above, which answer
// and throw alike.
namespace calendar {

namespace {

enum TBulkKind : int { kIsBusiness, kAdjust, kAdvance, kBetween };

// Day's index in the dense days; one at or past kDenseDays outside
// them. Without a sign, in the width of the day, so that nothing overflows.
template <typename TDay>
inline auto DenseIndex(TDay Day) {
  using TIndex = std::make_unsigned_t<TDay>;
  return static_cast<TIndex>(static_cast<TIndex>(Day) - static_cast<TIndex>(TDay{kDenseFirstDay}));
}
inline constexpr std::uint64_t kDenseDays = static_cast<std::uint64_t>(kDenseEndDay - kDenseFirstDay);

// The rank of the business day that Roll gives for day I of the dense
// days (Day), which is none; -1 where the dense days cannot tell (the roll
// leaves them).
std::int64_t RolledRank(const TDenseDays& Dense, std::size_t I, TDayNumber Day, TRoll Roll) {
  const std::int64_t rank = Dense.CountBefore[I];  // the rank of the business day after Day
  const bool hasAfter = rank < Dense.Total, hasBefore = rank > 0;
  const auto inMonth = [&](std::int64_t Rank) {
    const chr::year_month_day date = Dense.RankToDate[static_cast<std::size_t>(Rank)];
    const chr::year_month_day day = CivilDay(Day);
    return date.year() == day.year() && date.month() == day.month();
  };
  switch (Roll) {
    case TRoll::Following:
      return hasAfter ? rank : -1;
    case TRoll::Preceding:
      return hasBefore ? rank - 1 : -1;
    case TRoll::ModifiedFollowing:
      if (!hasAfter || !hasBefore) return -1;
      return inMonth(rank) ? rank : rank - 1;
    case TRoll::ModifiedPreceding:
      if (!hasAfter || !hasBefore) return -1;
      return inMonth(rank - 1) ? rank - 1 : rank;
  }
  return -1;
}

void RequireRoll(TRoll Roll) {
  if (static_cast<unsigned>(Roll) > static_cast<unsigned>(TRoll::ModifiedPreceding))
    throw std::invalid_argument("unknown roll convention " + std::to_string(static_cast<int>(Roll)));
}

}  // namespace

template <typename TDay, typename TOut>
void TBusinessCalendar::Bulk(int Kind, std::span<const TDay> Items, std::span<const TDay> Second,
                             std::span<TOut> Out, TRoll Roll, TNoDay NoDay) const {
  const std::size_t size = Items.size();
  RequireRoom(size, Out.size(), "out");
  if (Kind == kAdvance) RequireRoom(size, Second.size(), "counts");
  if (Kind == kBetween) RequireRoom(size, Second.size(), "to");
  if (Kind == kAdjust || Kind == kAdvance) RequireRoll(Roll);
  if (size == 0) return;
  const TDenseDays* dense = nullptr;
  if (Days->Dense.Has()) dense = size >= 8 ? &Days->Dense.Get() : Days->Dense.IfWorth();
  // The one item that the dense days do not answer, by the queries by date.
  const auto byDate = [&](std::size_t I) __attribute__((noinline)) -> TOut {
    const TDay day = Items[I];
    switch (Kind) {
      case kIsBusiness:
        if (IsNoDay(day, NoDay)) return 0;
        return Days->IsBusiness(CheckedDayNumber(day));
      case kAdjust:
        if (IsNoDay(day, NoDay)) return static_cast<TOut>(day);
        return static_cast<TOut>(DayNumber(chr::sys_days{
            Adjust(CivilDay(CheckedDayNumber(day)), Roll)}));
      case kAdvance:
        if (IsNoDay(day, NoDay)) return static_cast<TOut>(day);
        return static_cast<TOut>(DayNumber(chr::sys_days{
            Advance(CivilDay(CheckedDayNumber(day)), Second[I], Roll)}));
      default:
        if (IsNoDay(day, NoDay) || IsNoDay(Second[I], NoDay))
          throw std::invalid_argument(
              "cannot count business days from or to no day (the least day number, numpy's NaT)");
        return static_cast<TOut>(BusinessDaysBetween(CivilDay(CheckedDayNumber(day)),
                                                     CivilDay(CheckedDayNumber(Second[I]))));
    }
  };
  const TDay* items = Items.data();
  const TDay* second = Second.data();
  TOut* out = Out.data();
  if constexpr (std::is_same_v<TOut, std::uint8_t>) {
    if (Kind == kIsBusiness) {
      // A run of 64 days or more one after another beyond the dense days
      // (a span's days, as the command line's lists ask) is walked 64 days
      // at a time.
      const auto beyondDense = [&](std::size_t I) {
        const TDay day = items[I];
        return day >= TDay{kFirstDay} && day <= TDay{kLastDay} &&
               (dense == nullptr || DenseIndex(day) >= kDenseDays);
      };
      for (std::size_t i = 0; i < size;) {
        if (dense != nullptr) {
          for (auto at = DenseIndex(items[i]); at < kDenseDays; at = DenseIndex(items[i])) {
            out[i] = static_cast<TOut>(dense->Words[at / 64] >> (at % 64) & 1);
            if (++i == size) return;
          }
        }
        std::size_t end = i;
        while (end < size && beyondDense(end) && (end == i || items[end] == items[end - 1] + 1)) ++end;
        if (end - i >= 64) {
          Days->IsBusinessRun(static_cast<TDayNumber>(items[i]),
                              static_cast<TDayNumber>(items[end - 1]) + 1, out + i);
          i = end;
          continue;
        }
        for (end = std::max(end, i + 1); i < end; ++i) out[i] = byDate(i);
      }
      return;
    }
  }
  if (dense == nullptr) {
    for (std::size_t i = 0; i < size; ++i) out[i] = byDate(i);
    return;
  }
  const auto total = static_cast<std::uint64_t>(dense->Total);
  switch (Kind) {
    case kIsBusiness:
      for (std::size_t i = 0; i < size; ++i) {
        const auto at = DenseIndex(items[i]);
        if (at < kDenseDays) [[likely]] {
          out[i] = static_cast<TOut>(dense->Words[at / 64] >> (at % 64) & 1);
        } else {
          out[i] = byDate(i);
        }
      }
      return;
    case kBetween: {
      // The pairs within the dense days up to the first other one in a
      // tight loop, then pair by pair.
      std::size_t i = 0;
      for (; i < size; ++i) {
        const auto from = DenseIndex(items[i]), to = DenseIndex(second[i]);
        if ((from >= kDenseDays) | (to >= kDenseDays)) [[unlikely]] break;
        const decltype(from) reversed = to < from;
        out[i] = static_cast<TOut>(dense->CountBefore[to + reversed] -
                                   dense->CountBefore[from + reversed]);
      }
      for (; i < size; ++i) {
        const auto from = DenseIndex(items[i]), to = DenseIndex(second[i]);
        if ((from < kDenseDays) & (to < kDenseDays)) [[likely]] {
          // Reversed: (To, From], negated; a value, not a branch, since
          // random spans are reversed half of the time.
          const decltype(from) reversed = to < from;
          out[i] = static_cast<TOut>(dense->CountBefore[to + reversed] -
                                     dense->CountBefore[from + reversed]);
        } else {
          out[i] = byDate(i);
        }
      }
      return;
    }
    default: {
      // Adjust, or Advance with the counts of Second: the rank of the day
      // (the rolled one when it is no business day), Count ranks on.
      const auto move = [&](auto Advancing) {
        for (std::size_t i = 0; i < size; ++i) {
          const auto at = DenseIndex(items[i]);
          if (at < kDenseDays) [[likely]] {
            std::int64_t rank = dense->CountBefore[at];
            if (dense->CountBefore[at + 1] != rank) {  // a business day
              if (!Advancing) {
                out[i] = static_cast<TOut>(items[i]);
                continue;
              }
            } else if (Roll == TRoll::Following) {
              if (rank == dense->Total) rank = -1;
            } else {
              rank = RolledRank(*dense, at, static_cast<TDayNumber>(items[i]), Roll);
            }
            // Any int64 may come: the sum is taken without a sign, where it
            // wraps instead of overflowing; a rank is below 2^31.
            const std::uint64_t target =
                static_cast<std::uint64_t>(rank) +
                (Advancing ? static_cast<std::uint64_t>(std::int64_t{second[i]}) : 0);
            if ((static_cast<std::uint64_t>(rank) < total) & (target < total)) [[likely]] {
              out[i] = static_cast<TOut>(dense->RankToDayNumber[target]);
              continue;
            }
          }
          out[i] = byDate(i);
        }
      };
      if (Kind == kAdvance) {
        move(std::true_type{});
      } else {
        move(std::false_type{});
      }
      return;
    }
  }
}

bool TBusinessCalendar::IsBusinessDay(chr::sys_days Day) const {
  const std::int64_t day = Day.time_since_epoch().count();
  const auto at = DenseIndex(day);
  if (at < kDenseDays) [[likely]] {
    if (const TDenseDays* dense = Days->Dense.Built()) [[likely]]
      return dense->Words[at / 64] >> (at % 64) & 1;
  }
  return Days->IsBusiness(CheckedDayNumber(day));
}

chr::sys_days TBusinessCalendar::Adjust(chr::sys_days Day, TRoll Roll) const {
  const std::int64_t day = Day.time_since_epoch().count();
  std::int64_t out;
  Bulk<std::int64_t, std::int64_t>(kAdjust, {&day, 1}, {}, {&out, 1}, Roll, TNoDay::Refused);
  return chr::sys_days{chr::days{out}};
}

chr::sys_days TBusinessCalendar::Advance(chr::sys_days Day, std::int64_t Count, TRoll Roll) const {
  const std::int64_t day = Day.time_since_epoch().count();
  std::int64_t out;
  Bulk<std::int64_t, std::int64_t>(kAdvance, {&day, 1}, {&Count, 1}, {&out, 1}, Roll,
                                   TNoDay::Refused);
  return chr::sys_days{chr::days{out}};
}

std::int64_t TBusinessCalendar::BusinessDaysBetween(chr::sys_days From, chr::sys_days To) const {
  const std::int64_t from = From.time_since_epoch().count(), to = To.time_since_epoch().count();
  std::int64_t out;
  Bulk<std::int64_t, std::int64_t>(kBetween, {&from, 1}, {&to, 1}, {&out, 1}, TRoll::Following,
                                   TNoDay::Refused);
  return out;
}

void TBusinessCalendar::IsBusinessDay(std::span<const std::int64_t> Items,
                                      std::span<std::uint8_t> Out, TNoDay NoDay) const {
  Bulk<std::int64_t, std::uint8_t>(kIsBusiness, Items, {}, Out, TRoll::Following, NoDay);
}
void TBusinessCalendar::IsBusinessDay(std::span<const std::int32_t> Items,
                                      std::span<std::uint8_t> Out, TNoDay NoDay) const {
  Bulk<std::int32_t, std::uint8_t>(kIsBusiness, Items, {}, Out, TRoll::Following, NoDay);
}
void TBusinessCalendar::Adjust(std::span<const std::int64_t> Items, std::span<std::int64_t> Out,
                               TRoll Roll, TNoDay NoDay) const {
  Bulk<std::int64_t, std::int64_t>(kAdjust, Items, {}, Out, Roll, NoDay);
}
void TBusinessCalendar::Adjust(std::span<const std::int32_t> Items, std::span<std::int32_t> Out,
                               TRoll Roll, TNoDay NoDay) const {
  Bulk<std::int32_t, std::int32_t>(kAdjust, Items, {}, Out, Roll, NoDay);
}
void TBusinessCalendar::Advance(std::span<const std::int64_t> Items,
                                std::span<const std::int64_t> Counts, std::span<std::int64_t> Out,
                                TRoll Roll, TNoDay NoDay) const {
  Bulk<std::int64_t, std::int64_t>(kAdvance, Items, Counts, Out, Roll, NoDay);
}
void TBusinessCalendar::Advance(std::span<const std::int32_t> Items,
                                std::span<const std::int32_t> Counts, std::span<std::int32_t> Out,
                                TRoll Roll, TNoDay NoDay) const {
  Bulk<std::int32_t, std::int32_t>(kAdvance, Items, Counts, Out, Roll, NoDay);
}
void TBusinessCalendar::BusinessDaysBetween(std::span<const std::int64_t> From,
                                            std::span<const std::int64_t> To,
                                            std::span<std::int64_t> Out, TNoDay NoDay) const {
  Bulk<std::int64_t, std::int64_t>(kBetween, From, To, Out, TRoll::Following, NoDay);
}
void TBusinessCalendar::BusinessDaysBetween(std::span<const std::int32_t> From,
                                            std::span<const std::int32_t> To,
                                            std::span<std::int32_t> Out, TNoDay NoDay) const {
  Bulk<std::int32_t, std::int32_t>(kBetween, From, To, Out, TRoll::Following, NoDay);
}

}  // namespace calendar

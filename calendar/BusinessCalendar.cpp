#include "calendar/BusinessCalendar.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "calendar/HolidayList.h"
#include "calendar/OfficialList.h"
#include "calendar/internal/BusinessDays.h"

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

void TBusinessCalendar::Rebuild() {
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
  Days = std::make_shared<const TBusinessDays>(std::move(rules));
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
  // Within 1949..2150, once the dense days are built: one bit of the month's
  // word, after the bit that says the day is in the month. The month below
  // 16 and the day below 32 in one test.
  const unsigned dayOfMonth = static_cast<unsigned>(Day.day());
  const unsigned month = static_cast<unsigned>(Day.month());
  const unsigned year = static_cast<unsigned>(static_cast<int>(Day.year()) - 1949);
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
  if (Count > kLastDay - day || Count < kFirstDay - day) ThrowNoBusinessDay(what);
  if (Count > 0) return CivilDay(Days.After(day, Count, what));
  if (Count < 0) return CivilDay(Days.Before(day, -Count, what));
  return CivilDay(day);
}

}  // namespace

chr::year_month_day TBusinessCalendar::Advance(chr::year_month_day Day, std::int64_t Count,
                                               TRoll Roll) const {
  // Within 1949..2150, once the dense days are built: the rank of the rolled
  // day, then the date Count ranks on.
  const unsigned dayOfMonth = static_cast<unsigned>(Day.day()) - 1;
  const unsigned month = static_cast<unsigned>(Day.month()) - 1;
  const unsigned year = static_cast<unsigned>(static_cast<int>(Day.year()) - 1949);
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
  // Both within 1949..2150, once the dense days are built: two ranks.
  const unsigned fromYear = static_cast<unsigned>(static_cast<int>(From.year()) - 1949);
  const unsigned fromMonth = static_cast<unsigned>(From.month()) - 1;
  const unsigned fromDay = static_cast<unsigned>(From.day()) - 1;
  const unsigned toYear = static_cast<unsigned>(static_cast<int>(To.year()) - 1949);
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

#include "calendar/BusinessCalendar.h"

#include <algorithm>
#include <bit>
#include <string>

#include "calendar/internal/Days.h"
#include "calendar/internal/DayTable.h"
#include "calendar/internal/RuleWalk.h"

namespace calendar {
namespace chr = std::chrono;

namespace {

using TWord = std::uint64_t;
constexpr TWord kAll = ~TWord{0};

constexpr TDayNumber FloorDiv64(TDayNumber X) { return X >= 0 ? X / 64 : -((63 - X) / 64); }

// Weekday of a day number as c_encoding (0 = Sunday).
constexpr unsigned WeekdayOf(TDayNumber Day) { return chr::weekday{SysDay(Day)}.c_encoding(); }

// Bits First..Last (inclusive) of a word, 0 <= First <= Last <= 63.
constexpr TWord BitSpan(unsigned First, unsigned Last) {
  return (kAll >> (63 - Last)) & (kAll << First);
}

// The k-th (0-based) set bit of Word, which has more than k set bits.
unsigned SelectBit(TWord Word, unsigned K) {
  unsigned base = 0;
  for (;;) {
    const unsigned inByte = static_cast<unsigned>(std::popcount(Word & 0xFF));
    if (K < inByte) break;
    K -= inByte;
    Word >>= 8;
    base += 8;
  }
  for (; K > 0; --K) Word &= Word - 1;
  return base + static_cast<unsigned>(std::countr_zero(Word));
}

struct TRangeList {
  struct TSpan {
    TDayNumber First, Last;
  };
  std::vector<TSpan> Spans;  // sorted, disjoint, not adjacent

  bool Contains(TDayNumber Day) const {
    const auto it = std::lower_bound(Spans.begin(), Spans.end(), Day,
                                     [](const TSpan& S, TDayNumber D) { return S.Last < D; });
    return it != Spans.end() && it->First <= Day;
  }
  // Bit i: day Start + i lies in a span.
  TWord Bits(TDayNumber Start) const {
    TWord bits = 0;
    auto it = std::lower_bound(Spans.begin(), Spans.end(), Start,
                               [](const TSpan& S, TDayNumber D) { return S.Last < D; });
    for (; it != Spans.end() && it->First < Start + 64; ++it) {
      const unsigned first = static_cast<unsigned>(std::max(it->First, Start) - Start);
      const unsigned last = static_cast<unsigned>(std::min(it->Last, Start + 63) - Start);
      bits |= BitSpan(first, last);
    }
    return bits;
  }
};

TRangeList Merged(auto Ranges) {
  std::sort(Ranges.begin(), Ranges.end(),
            [](const auto& A, const auto& B) { return A.First < B.First; });
  TRangeList out;
  for (const auto& r : Ranges) {
    if (!out.Spans.empty() && r.First <= out.Spans.back().Last + 1) {
      out.Spans.back().Last = std::max(out.Spans.back().Last, r.Last);
    } else {
      out.Spans.push_back({r.First, r.Last});
    }
  }
  return out;
}

// The days banks and the exchange close besides the holidays.
constexpr chr::month_day kBankDays[] = {chr::January / 2, chr::January / 3, chr::December / 31};

bool IsBankDay(chr::year_month_day Date) {
  return std::ranges::find(kBankDays, chr::month_day{Date.month(), Date.day()}) !=
         std::end(kBankDays);
}

// What a search that fails was doing, for its message; built only when it fails.
struct TSearch {
  chr::year_month_day From;
  std::int64_t Count;  // 0: a roll
};

[[noreturn]] void ThrowNoBusinessDay(const TSearch& What) {
  const std::string what = What.Count == 0 ? "rolling " + FormatIsoDate(What.From)
                                           : "advancing " + std::to_string(What.Count) +
                                                 " business days from " + FormatIsoDate(What.From);
  throw EBusinessDayError(what + " finds no business day within 0001-01-01..9999-12-31");
}

}  // namespace

// The calendar's business days as bits: word k holds the days from
// kTableFirstDay + 64 k, one bit per day, set for a business day. The words
// of the table's years are precomputed with a running count of their bits;
// every other word is worked out when asked for.
struct TBusinessDays {
  TEquinoxFormula Formula;
  bool Bank;
  std::array<TWord, 7> Weekend;  // by the weekday of a word's first day
  TRangeList Closed, Open;
  bool OnlyOpen;  // every day of the week is closed: the open days are the business days
  std::vector<TWord> Words;           // kTableWords words, or none for an unknown formula
  std::vector<std::int64_t> Counted;  // Counted[k]: business days in Words[0..k)

  std::int64_t WordCount() const { return static_cast<std::int64_t>(Words.size()); }
  TDayNumber TableEnd() const {
    return kTableFirstDay + static_cast<TDayNumber>(64 * Words.size());
  }

  // Bit i: day Start + i is a business day. Days outside 0001..9999 are not.
  TWord Compute(TDayNumber Start, const TWord* Holidays) const {
    TWord valid = kAll;
    if (Start < kFirstDay) valid &= Start + 64 <= kFirstDay ? 0 : kAll << (kFirstDay - Start);
    if (Start + 63 > kLastDay) valid &= Start > kLastDay ? 0 : kAll >> (Start + 63 - kLastDay);
    if (valid == 0) return 0;
    TWord closed = Weekend[WeekdayOf(Start)] | Closed.Bits(Start);
    if (Bank) {
      const int year = static_cast<int>(CivilDay(std::max(Start, kFirstDay)).year());
      for (const int y : {year, year + 1}) {
        for (const chr::month_day bankDay : kBankDays) {
          const TDayNumber d = DayNumber(chr::sys_days{chr::year{y} / bankDay});
          if (d >= Start && d < Start + 64) closed |= TWord{1} << (d - Start);
        }
      }
    }
    const TWord open = Open.Bits(Start) & valid;
    TWord undecided = valid & ~closed & ~open;
    TWord holidays = 0;
    if (Holidays != nullptr) {
      holidays = *Holidays;
    } else if (Start + 63 >= kLawStartDay) {
      for (TWord rest = undecided; rest != 0; rest &= rest - 1) {
        const unsigned i = static_cast<unsigned>(std::countr_zero(rest));
        if (HolidayCodeByRules(Formula, Start + static_cast<TDayNumber>(i)) != 0)
          holidays |= TWord{1} << i;
      }
    }
    return open | (undecided & ~holidays);
  }

  TWord Word(std::int64_t K) const {
    if (K >= 0 && K < WordCount()) return Words[static_cast<std::size_t>(K)];
    return Compute(kTableFirstDay + static_cast<TDayNumber>(64 * K), nullptr);
  }

  bool IsBusiness(TDayNumber Day) const {
    const std::int64_t k = FloorDiv64(Day - kTableFirstDay);
    if (k >= 0 && k < WordCount())
      return Words[static_cast<std::size_t>(k)] >> ((Day - kTableFirstDay) & 63) & 1;
    if (Day < kFirstDay || Day > kLastDay) return false;
    if (Open.Contains(Day)) return true;
    if (Weekend[WeekdayOf(Day)] & 1) return false;
    if (Bank && IsBankDay(CivilDay(Day))) return false;
    if (Closed.Contains(Day)) return false;
    return Day < kLawStartDay || HolidayCodeByRules(Formula, Day) == 0;
  }

  // Business days in [kTableFirstDay, Day), for Day within the table's words.
  std::int64_t CountTo(TDayNumber Day) const {
    const auto i = static_cast<std::size_t>(Day - kTableFirstDay);
    const std::size_t k = i / 64, bit = i % 64;
    if (bit == 0) return Counted[k];
    return Counted[k] + std::popcount(Words[k] & ~(kAll << bit));
  }

  // Business days in [From, To), From <= To.
  std::int64_t Count(TDayNumber From, TDayNumber To) const {
    std::int64_t total = 0;
    if (OnlyOpen) {
      for (const auto& span : Open.Spans) {
        const TDayNumber first = std::max(span.First, From), last = std::min(span.Last, To - 1);
        if (first <= last) total += last - first + 1;
      }
      return total;
    }
    const TDayNumber tableEnd = TableEnd();
    for (TDayNumber day = From; day < To;) {
      if (day >= kTableFirstDay && day < tableEnd) {
        const TDayNumber end = std::min(To, tableEnd);
        total += CountTo(end) - CountTo(day);
        day = end;
        continue;
      }
      const TDayNumber start = kTableFirstDay + 64 * FloorDiv64(day - kTableFirstDay);
      TWord word = Word(FloorDiv64(day - kTableFirstDay)) & (kAll << (day - start));
      const TDayNumber end = std::min<TDayNumber>(To, start + 64);
      if (end < start + 64) word &= ~(kAll << (end - start));
      total += std::popcount(word);
      day = end;
    }
    return total;
  }

  // The N-th business day after Day (N >= 1); throws past 9999-12-31.
  TDayNumber After(TDayNumber Day, std::int64_t N, const TSearch& What) const {
    if (OnlyOpen) {
      for (const auto& span : Open.Spans) {
        if (span.Last <= Day) continue;
        const TDayNumber first = std::max(span.First, Day + 1);
        if (span.Last - first + 1 >= N) return first + static_cast<TDayNumber>(N - 1);
        N -= span.Last - first + 1;
      }
      ThrowNoBusinessDay(What);
    }
    const TDayNumber tableEnd = TableEnd();
    for (TDayNumber day = Day + 1;;) {
      if (day > kLastDay) ThrowNoBusinessDay(What);
      if (day >= kTableFirstDay && day < tableEnd) {
        const std::int64_t before = CountTo(day);
        const std::int64_t target = before + N - 1;  // the target's rank in the table
        if (target < Counted.back()) {
          const auto k = static_cast<std::size_t>(
              std::upper_bound(Counted.begin(), Counted.end(), target) - Counted.begin() - 1);
          return kTableFirstDay +
                 static_cast<TDayNumber>(
                     64 * k + SelectBit(Words[k], static_cast<unsigned>(target - Counted[k])));
        }
        N -= Counted.back() - before;
        day = tableEnd;
        continue;
      }
      const std::int64_t k = FloorDiv64(day - kTableFirstDay);
      const TDayNumber start = kTableFirstDay + static_cast<TDayNumber>(64 * k);
      const TWord word = Word(k) & (kAll << (day - start));
      const int count = std::popcount(word);
      if (count >= N)
        return start + static_cast<TDayNumber>(SelectBit(word, static_cast<unsigned>(N - 1)));
      N -= count;
      day = start + 64;
    }
  }

  // The N-th business day before Day (N >= 1); throws before 0001-01-01.
  TDayNumber Before(TDayNumber Day, std::int64_t N, const TSearch& What) const {
    if (OnlyOpen) {
      for (auto it = Open.Spans.rbegin(); it != Open.Spans.rend(); ++it) {
        if (it->First >= Day) continue;
        const TDayNumber last = std::min(it->Last, Day - 1);
        if (last - it->First + 1 >= N) return last - static_cast<TDayNumber>(N - 1);
        N -= last - it->First + 1;
      }
      ThrowNoBusinessDay(What);
    }
    const TDayNumber tableEnd = TableEnd();
    for (TDayNumber day = Day - 1;;) {
      if (day < kFirstDay) ThrowNoBusinessDay(What);
      if (day >= kTableFirstDay && day < tableEnd) {
        const std::int64_t upTo = CountTo(day + 1);  // business days up to and with day
        if (upTo >= N) {
          const std::int64_t target = upTo - N;  // the target's rank in the table
          const auto k = static_cast<std::size_t>(
              std::upper_bound(Counted.begin(), Counted.end(), target) - Counted.begin() - 1);
          return kTableFirstDay +
                 static_cast<TDayNumber>(
                     64 * k + SelectBit(Words[k], static_cast<unsigned>(target - Counted[k])));
        }
        N -= upTo;
        day = kTableFirstDay - 1;
        continue;
      }
      const std::int64_t k = FloorDiv64(day - kTableFirstDay);
      const TDayNumber start = kTableFirstDay + static_cast<TDayNumber>(64 * k);
      const TWord word = Word(k) & ~(kAll << (day - start) << 1);
      const int count = std::popcount(word);
      if (count >= N)
        return start + static_cast<TDayNumber>(SelectBit(word, static_cast<unsigned>(count - N)));
      N -= count;
      day = start - 1;
    }
  }
};

namespace {

std::string RangeText(chr::year_month_day First, chr::year_month_day Last) {
  return FormatIsoDate(First) + ".." + FormatIsoDate(Last);
}

}  // namespace

TBusinessCalendar::TBusinessCalendar(TEquinoxFormula Formula) : Formula(Formula) { Rebuild(); }

void TBusinessCalendar::Rebuild() {
  auto days = std::make_shared<TBusinessDays>();
  days->Formula = Formula;
  days->Bank = BankHolidays;
  for (unsigned first = 0; first < 7; ++first) {
    TWord bits = 0;
    for (unsigned i = 0; i < 64; ++i) {
      if (Weekend >> ((first + i) % 7) & 1) bits |= TWord{1} << i;
    }
    days->Weekend[first] = bits;
  }
  days->Closed = Merged(Closed);
  days->Open = Merged(Open);
  days->OnlyOpen = Weekend == 0x7F;
  if (InTable(Formula)) {
    const auto& holidays = HolidayTable(Formula).HolidayBits;
    days->Words.resize(kTableWords);
    days->Counted.resize(kTableWords + 1);
    days->Counted[0] = 0;
    for (std::size_t k = 0; k < kTableWords; ++k) {
      days->Words[k] =
          days->Compute(kTableFirstDay + static_cast<TDayNumber>(64 * k), &holidays[k]);
      days->Counted[k + 1] = days->Counted[k] + std::popcount(days->Words[k]);
    }
  } else {
    days->Counted.assign(1, 0);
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
  return Changed([mask](TBusinessCalendar& Next) { Next.Weekend = mask; });
}

TBusinessCalendar& TBusinessCalendar::SetBankHolidays(bool Closed) {
  return Changed([Closed](TBusinessCalendar& Next) { Next.BankHolidays = Closed; });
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

bool TBusinessCalendar::IsBusinessDay(chr::year_month_day Day) const {
  return Days->IsBusiness(CheckedDay(Day));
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

chr::year_month_day TBusinessCalendar::Advance(chr::year_month_day Day, std::int64_t Count,
                                               TRoll Roll) const {
  const TDayNumber day = CheckedDay(Adjust(Day, Roll));
  const TSearch what{Day, Count};
  // More business days than days left: no need to look.
  if (Count > kLastDay - day || Count < kFirstDay - day) ThrowNoBusinessDay(what);
  if (Count > 0) return CivilDay(Days->After(day, Count, what));
  if (Count < 0) return CivilDay(Days->Before(day, -Count, what));
  return CivilDay(day);
}

std::int64_t TBusinessCalendar::BusinessDaysBetween(chr::year_month_day From,
                                                    chr::year_month_day To) const {
  const TDayNumber from = CheckedDay(From), to = CheckedDay(To);
  if (to < from) return -Days->Count(to, from);
  return Days->Count(from, to);
}

}  // namespace calendar

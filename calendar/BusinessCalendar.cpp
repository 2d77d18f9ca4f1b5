#include "calendar/BusinessCalendar.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <memory>
#include <mutex>
#include <string>

#include "calendar/OfficialList.h"
#include "calendar/internal/Days.h"
#include "calendar/internal/DayTable.h"

namespace calendar {
namespace chr = std::chrono;

namespace {

using TWord = std::uint64_t;
constexpr TWord kAll = ~TWord{0};

// The set bits of X, inline: without a target that has the instruction,
// std::popcount is a call into the runtime library.
constexpr int PopCount(TWord X) {
  X = X - ((X >> 1) & 0x5555555555555555u);
  X = (X & 0x3333333333333333u) + ((X >> 2) & 0x3333333333333333u);
  X = (X + (X >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
  return static_cast<int>((X * 0x0101010101010101u) >> 56);
}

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
    const unsigned inByte = static_cast<unsigned>(PopCount(Word & 0xFF));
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

// The date after Date.
constexpr chr::year_month_day NextDate(chr::year_month_day Date) {
  const chr::year_month_day next{Date.year(), Date.month(), Date.day() + chr::days{1}};
  if (next.ok()) return next;
  if (Date.month() == chr::December) return {Date.year() + chr::years{1}, chr::January, chr::day{1}};
  return {Date.year(), Date.month() + chr::months{1}, chr::day{1}};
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

// The business days of 1949..2150 as words (see kDenseFirstDay), with a
// running count of their bits and the day of each business day by its rank.
// Arrays of fixed size, so that a lookup is one address away from the
// record; the tail of RankToDate past Total is never written (nor touched).
struct TDenseDays {
  std::array<TWord, kDenseWords> Words;
  std::array<std::int32_t, kDenseWords + 1> Counted;  // Counted[k]: business days in Words[0..k)
  // By day: the business days before it in its word, and kBusinessMark
  // when it is one itself.
  std::array<std::uint8_t, 64 * kDenseWords> RankInWord;
  static constexpr std::uint8_t kBusinessMark = 0x80;
  std::int32_t Total;  // the business days
  std::array<chr::year_month_day, 64 * kDenseWords> RankToDate;  // the business days in order

  TDayNumber RankToDay(std::int64_t Rank) const {
    return DayNumber(chr::sys_days{RankToDate[static_cast<std::size_t>(Rank)]});
  }

  // The rank of Day, kDenseFirstDay <= Day < kDenseEndDay (business days in
  // [kDenseFirstDay, Day)), when Day is a business day; -1 otherwise.
  std::int64_t RankOfBusinessDay(TDayNumber Day) const {
    const auto i = static_cast<std::size_t>(Day - kDenseFirstDay);
    const std::uint8_t inWord = RankInWord[i];
    if (!(inWord & kBusinessMark)) return -1;
    return Counted[i / 64] + (inWord & ~kBusinessMark);
  }

  // Business days in [kDenseFirstDay, Day), kDenseFirstDay <= Day <= kDenseEndDay.
  std::int64_t CountTo(TDayNumber Day) const {
    const auto i = static_cast<std::size_t>(Day - kDenseFirstDay);
    if (i == 64 * kDenseWords) return Total;
    return Counted[i / 64] + (RankInWord[i] & ~kBusinessMark);
  }
};

// A year, or the part of it a search or count covers.
struct TYearSpan {
  int Year;
  TDayNumber First, End;  // the year's first day, the next year's
};

// The calendar's business days. Within 1949..2150 they are words built on
// the first query there; every other day is worked out from the day table a
// year at a time: a whole year that no closed or open range touches from
// its summary, other days 64 at a time from the year's holiday bits, and a
// year whose equinox formula fails day by day by the rules, so that a query
// throws only where its answer depends on a day the formula cannot give.
struct TBusinessDays {
  TEquinoxFormula Formula;
  bool Bank;
  std::uint8_t WeekendMask;       // bit w closes weekday w (c_encoding)
  std::array<TWord, 7> Weekend;  // by the weekday of a word's first day
  TRangeList Closed, Open;
  TRangeList Added, Removed;  // an official list's changes to the holidays
  bool OnlyOpen;  // every day of the week is closed: the open days are the business days

  mutable std::once_flag DenseOnce;
  mutable std::atomic<const TDenseDays*> DensePointer{nullptr};

  TBusinessDays() = default;
  TBusinessDays(const TBusinessDays&) = delete;
  TBusinessDays& operator=(const TBusinessDays&) = delete;
  ~TBusinessDays() { delete DensePointer.load(std::memory_order_relaxed); }

  bool HasDense() const { return InTable(Formula); }

  const TDenseDays& Dense() const {
    const TDenseDays* dense = DensePointer.load(std::memory_order_acquire);
    if (dense == nullptr) [[unlikely]] {
      std::call_once(DenseOnce, [this] {
        std::unique_ptr<TDenseDays> built(new TDenseDays);  // left unset: filled below
        built->Counted[0] = 0;
        for (std::size_t k = 0; k < kDenseWords; ++k) {
          const TDayNumber start = kDenseFirstDay + static_cast<TDayNumber>(64 * k);
          built->Words[k] = Compute(start, HolidayBits(Formula, start, 64));
          built->Counted[k + 1] =
              built->Counted[k] + static_cast<std::int32_t>(PopCount(built->Words[k]));
        }
        built->Total = built->Counted[kDenseWords];
        // Day by day, the date stepped along: ranks, and each business day's date.
        std::int32_t rank = 0;
        chr::year_month_day date = CivilDay(kDenseFirstDay);
        for (std::size_t i = 0; i < 64 * kDenseWords; ++i) {
          const bool business = built->Words[i / 64] >> (i % 64) & 1;
          if (i % 64 == 0) rank = 0;
          built->RankInWord[i] =
              static_cast<std::uint8_t>(rank | (business ? TDenseDays::kBusinessMark : 0));
          if (business) {
            built->RankToDate[static_cast<std::size_t>(built->Counted[i / 64] + rank)] = date;
            ++rank;
          }
          date = NextDate(date);
        }
        DensePointer.store(built.release(), std::memory_order_release);
      });
      dense = DensePointer.load(std::memory_order_acquire);
    }
    return *dense;
  }

  // The dense days once they are worth building: a calendar asked once
  // about 1949..2150 (a command line's one query) answers from the day
  // table, one asked again and again builds them.
  mutable std::atomic<unsigned> DenseAsks{0};
  static constexpr unsigned kAsksBeforeDense = 8;
  const TDenseDays* DenseIfWorth() const {
    const TDenseDays* dense = DensePointer.load(std::memory_order_acquire);
    if (dense != nullptr) [[likely]] return dense;
    if (DenseAsks.fetch_add(1, std::memory_order_relaxed) + 1 < kAsksBeforeDense) return nullptr;
    return &Dense();
  }

  bool InDense(TDayNumber Day) const {
    return HasDense() && Day >= kDenseFirstDay && Day < kDenseEndDay;
  }

  // Bit i: day Start + i is a business day, Holidays giving the holidays
  // among them. Days outside 0001..9999 are not.
  TWord Compute(TDayNumber Start, TWord Holidays) const {
    TWord valid = kAll;
    if (Start < kFirstDay) valid &= Start + 64 <= kFirstDay ? 0 : kAll << (kFirstDay - Start);
    if (Start + 63 > kLastDay) valid &= Start > kLastDay ? 0 : kAll >> (Start + 63 - kLastDay);
    if (valid == 0) return 0;
    Holidays = (Holidays & ~Removed.Bits(Start)) | Added.Bits(Start);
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
    return open | (valid & ~closed & ~open & ~Holidays);
  }

  // Day (0001..9999) by the rules of precedence, its holiday asked last.
  bool IsBusinessByDay(TDayNumber Day) const {
    if (Open.Contains(Day)) return true;
    if (WeekendMask >> WeekdayOf(Day) & 1) return false;
    if (Bank && IsBankDay(CivilDay(Day))) return false;
    if (Closed.Contains(Day)) return false;
    if (Added.Contains(Day)) return false;
    return Removed.Contains(Day) || HolidayCode(Formula, Day) == 0;
  }

  bool IsBusiness(TDayNumber Day) const {
    if (InDense(Day)) {
      if (const TDenseDays* dense = DenseIfWorth()) {
        const auto i = static_cast<std::size_t>(Day - kDenseFirstDay);
        return dense->Words[i / 64] >> (i % 64) & 1;
      }
    }
    if (Day < kFirstDay || Day > kLastDay) return false;
    return IsBusinessByDay(Day);
  }

  // Whether some closed or open range has a day in [First, End).
  bool RangesTouch(TDayNumber First, TDayNumber End) const {
    const auto touches = [&](const TRangeList& List) {
      const auto it = std::lower_bound(List.Spans.begin(), List.Spans.end(), First,
                                       [](const auto& S, TDayNumber D) { return S.Last < D; });
      return it != List.Spans.end() && it->First < End;
    };
    return touches(Closed) || touches(Open) || touches(Added) || touches(Removed);
  }

  // The year's summary where its holidays are known without the rules;
  // kYearFails where they are not.
  TYearSummary Summary(int Year) const {
    if (Year < kCodeFirstYear) return kYearKnown;
    if (!InTable(Formula)) return kYearFails;
    return YearSummary(Formula, Year);
  }

  // The business days of whole years from Y, while they end by To, no range
  // touches them and their holidays are known without the rules; Y and Day
  // move past them.
  std::int64_t CountWholeYears(TYearSpan& Y, TDayNumber& Day, TDayNumber To) const {
    std::int64_t total = 0;
    unsigned first = WeekdayOf(Y.First);
    while (Day == Y.First && Y.End <= To) {
      const TYearSummary summary = Summary(Y.Year);
      if ((summary & kYearFails) != 0) break;
      const unsigned length = static_cast<unsigned>(Y.End - Y.First);
      total += PlainYears[first][length - 365];
      for (unsigned w = 0; w < 7; ++w) {
        total -= HolidaysOnWeekday(summary, w) & -static_cast<unsigned>(!(WeekendMask >> w & 1));
      }
      if (Bank) {
        total += (summary >> kBankShift & 7) != 0 ? BankDays(first, length, summary)
                                                  : BankYears[first][length - 365];
      }
      first = (first + length) % 7;
      Day = Y.End;
      const int next = Y.Year + 1;
      const bool leap = next % 4 == 0 && (next % 100 != 0 || next % 400 == 0);
      Y = {next, Y.End, Y.End + (leap ? 366 : 365)};
    }
    return total;
  }

  // The bank days of a year that are open weekdays and no holiday, negated.
  std::int64_t BankDays(unsigned First, unsigned Length, TYearSummary Summary) const {
    const unsigned weekdays[] = {(First + 1) % 7, (First + 2) % 7, (First + Length - 1) % 7};
    std::int64_t total = 0;
    for (unsigned i = 0; i < 3; ++i) {
      const bool holiday = Summary >> (kBankShift + i) & 1;
      if (!(WeekendMask >> weekdays[i] & 1) && !holiday) --total;
    }
    return total;
  }

  // By the first weekday and the length (365, 366): the days outside the
  // weekend in a year, and the bank days among them (negated) when none is
  // a holiday.
  std::array<std::array<std::int32_t, 2>, 7> PlainYears{};
  std::array<std::array<std::int32_t, 2>, 7> BankYears{};
  void FillYears() {
    for (unsigned first = 0; first < 7; ++first) {
      for (unsigned leap = 0; leap < 2; ++leap) {
        PlainYears[first][leap] = static_cast<std::int32_t>(PlainDays(first, 365 + leap));
        BankYears[first][leap] = static_cast<std::int32_t>(BankDays(first, 365 + leap, 0));
      }
    }
  }

  bool YearFails(int Year) const {
    if (Year < kCodeFirstYear) return false;
    if (!InTable(Formula)) return true;
    return (YearDays(Formula, Year) & kYearFails) != 0;
  }

  // The business days of a whole year that no range touches, from the
  // summary of its holidays.
  std::int64_t WholeYear(const TYearSpan& Y, TYearSummary Summary) const {
    const unsigned first = WeekdayOf(Y.First);
    const unsigned length = static_cast<unsigned>(Y.End - Y.First);
    std::int64_t total = PlainDays(first, length);
    for (unsigned w = 0; w < 7; ++w) {
      if (!(WeekendMask >> w & 1)) total -= HolidaysOnWeekday(Summary, w);
    }
    if (Bank) {
      const unsigned bankWeekdays[] = {(first + 1) % 7, (first + 2) % 7, (first + length - 1) % 7};
      for (unsigned i = 0; i < 3; ++i) {
        const bool holiday = Summary >> (kBankShift + i) & 1;
        if (!(WeekendMask >> bankWeekdays[i] & 1) && !holiday) --total;
      }
    }
    return total;
  }

  // The days outside the weekend among Length days from a day of weekday First.
  std::int64_t PlainDays(unsigned First, std::int64_t Length) const {
    std::int64_t total = Length / 7 * (7 - PopCount(WeekendMask));
    for (std::int64_t i = 0; i < Length % 7; ++i) total += !(WeekendMask >> ((First + i) % 7) & 1);
    return total;
  }

  // Business days in [From, To) before 1948, which has no holiday, where no
  // range touches them.
  std::int64_t CountBeforeHolidays(TDayNumber From, TDayNumber To) const {
    std::int64_t total = PlainDays(WeekdayOf(From), To - From);
    if (Bank) {
      const auto isOpen = [&](TDayNumber Day) {
        return Day >= From && Day < To && !(WeekendMask >> WeekdayOf(Day) & 1);
      };
      const int last = static_cast<int>(CivilDay(To - 1).year());
      for (int y = static_cast<int>(CivilDay(From).year()); y <= last; ++y) {
        const TDayNumber first = FirstDayOfYear(y), next = FirstDayOfYear(y + 1);
        total -= isOpen(first + 1) + isOpen(first + 2) + isOpen(next - 1);
      }
    }
    return total;
  }

  // Up to 64 days from Start, all in one year that does not fail.
  TWord Chunk(TDayNumber Start, unsigned Count) const {
    TWord bits = Compute(Start, HolidayBits(Formula, Start, Count));
    return Count < 64 ? bits & ~(kAll << Count) : bits;
  }

  static TYearSpan YearSpanOf(int Year) {
    return {Year, FirstDayOfYear(Year), FirstDayOfYear(Year + 1)};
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
    if (From == To) return 0;
    if (InDense(From) && To <= kDenseEndDay) {
      if (const TDenseDays* dense = DenseIfWorth()) return dense->CountTo(To) - dense->CountTo(From);
    }
    TDayNumber day = From;
    if (From < kCodeFirstDay) {  // no holiday before 1948
      const TDayNumber end = std::min(To, kCodeFirstDay);
      if (!RangesTouch(From, end)) {
        total += CountBeforeHolidays(From, end);
        day = end;
      }
    }
    if (day == To) return total;
    TYearSpan y = YearSpanOf(YearOf(day).Year);
    const bool noRanges = Closed.Spans.empty() && Open.Spans.empty() && Added.Spans.empty() &&
                          Removed.Spans.empty();
    for (; day < To; y = {y.Year + 1, y.End, FirstDayOfYear(y.Year + 2)}) {
      if (noRanges) {
        total += CountWholeYears(y, day, To);
        if (day >= To) break;
      }
      const TDayNumber end = std::min(To, y.End);
      if (day == y.First && end == y.End && !RangesTouch(y.First, y.End)) {
        const TYearSummary summary = Summary(y.Year);
        if ((summary & kYearFails) == 0) {
          total += WholeYear(y, summary);
          day = end;
          continue;
        }
      }
      if (YearFails(y.Year)) {
        for (; day < end; ++day) total += IsBusinessByDay(day);
        continue;
      }
      for (; day < end; day += 64) {
        total += PopCount(Chunk(day, static_cast<unsigned>(std::min(64, end - day))));
      }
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
    for (TDayNumber day = Day + 1;;) {
      if (day > kLastDay) ThrowNoBusinessDay(What);
      const TDenseDays* dense = InDense(day) ? DenseIfWorth() : nullptr;
      if (dense != nullptr) {
        const std::int64_t rank = dense->CountTo(day);  // the rank of the first candidate
        const std::int64_t total = dense->Total;
        if (rank + N - 1 < total) return dense->RankToDay(rank + N - 1);
        N -= total - rank;
        day = kDenseEndDay;
        continue;
      }
      const TYearSpan y = YearSpanOf(YearOf(day).Year);
      const TDayNumber end = HasDense() && day < kDenseFirstDay ? std::min(y.End, kDenseFirstDay)
                                                                  : y.End;
      if (day == y.First && end == y.End && !RangesTouch(y.First, y.End)) {
        const TYearSummary summary = Summary(y.Year);
        if ((summary & kYearFails) == 0) {
          const std::int64_t count = WholeYear(y, summary);
          if (count < N) {
            N -= count;
            day = end;
            continue;
          }
        }
      }
      if (YearFails(y.Year)) {
        for (; day < end; ++day) {
          if (IsBusinessByDay(day) && --N == 0) return day;
        }
        continue;
      }
      for (; day < end; day += 64) {
        const TWord bits = Chunk(day, static_cast<unsigned>(std::min(64, end - day)));
        const int count = PopCount(bits);
        if (count >= N) return day + static_cast<TDayNumber>(SelectBit(bits, static_cast<unsigned>(N - 1)));
        N -= count;
      }
      day = end;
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
    for (TDayNumber day = Day - 1;;) {
      if (day < kFirstDay) ThrowNoBusinessDay(What);
      const TDenseDays* dense = InDense(day) ? DenseIfWorth() : nullptr;
      if (dense != nullptr) {
        const std::int64_t upTo = dense->CountTo(day + 1);  // business days up to and with day
        if (upTo >= N) return dense->RankToDay(upTo - N);
        N -= upTo;
        day = kDenseFirstDay - 1;
        continue;
      }
      const TYearSpan y = YearSpanOf(YearOf(day).Year);
      const TDayNumber first = HasDense() && day >= kDenseEndDay ? std::max(y.First, kDenseEndDay)
                                                                   : y.First;
      if (first == y.First && day == y.End - 1 && !RangesTouch(y.First, y.End)) {
        const TYearSummary summary = Summary(y.Year);
        if ((summary & kYearFails) == 0) {
          const std::int64_t count = WholeYear(y, summary);
          if (count < N) {
            N -= count;
            day = first - 1;
            continue;
          }
        }
      }
      if (YearFails(y.Year)) {
        for (; day >= first; --day) {
          if (IsBusinessByDay(day) && --N == 0) return day;
        }
        continue;
      }
      for (; day >= first; day -= 64) {
        const TDayNumber low = std::max(first, day - 63);
        const TWord bits = Chunk(low, static_cast<unsigned>(day - low + 1));
        const int count = PopCount(bits);
        if (count >= N)
          return low + static_cast<TDayNumber>(SelectBit(bits, static_cast<unsigned>(count - N)));
        N -= count;
      }
      day = first - 1;
    }
  }
};

namespace {

std::string RangeText(chr::year_month_day First, chr::year_month_day Last) {
  return FormatIsoDate(First) + ".." + FormatIsoDate(Last);
}

}  // namespace

TBusinessCalendar::TBusinessCalendar(TEquinoxFormula Formula) : Formula(Formula) { Rebuild(); }

TBusinessCalendar::TBusinessCalendar(const THolidayCalendar& Holidays)
    : Formula(Holidays.Formula()) {
  for (const TDateRange& r : Holidays.AddedDays())
    HolidayAdded.push_back({CheckedDay(r.First), CheckedDay(r.Last)});
  for (const TDateRange& r : Holidays.RemovedDays())
    HolidayRemoved.push_back({CheckedDay(r.First), CheckedDay(r.Last)});
  Rebuild();
}

void TBusinessCalendar::Rebuild() {
  auto days = std::make_shared<TBusinessDays>();
  days->Formula = Formula;
  days->Bank = BankHolidays;
  days->WeekendMask = Weekend;
  for (unsigned first = 0; first < 7; ++first) {
    TWord bits = 0;
    for (unsigned i = 0; i < 64; ++i) {
      if (Weekend >> ((first + i) % 7) & 1) bits |= TWord{1} << i;
    }
    days->Weekend[first] = bits;
  }
  days->Closed = Merged(Closed);
  days->Open = Merged(Open);
  days->Added = Merged(HolidayAdded);
  days->Removed = Merged(HolidayRemoved);
  days->OnlyOpen = Weekend == 0x7F;
  days->FillYears();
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
  // Within 1949..2150, from a business day: the date Count ranks on.
  const unsigned dayOfMonth = static_cast<unsigned>(Day.day()) - 1;
  const unsigned month = static_cast<unsigned>(Day.month()) - 1;
  const unsigned year = static_cast<unsigned>(static_cast<int>(Day.year()) - 1949);
  if (year <= 2150 - 1949 && month < 12 && (dayOfMonth < 28 || Day.ok()) && Days->HasDense()) {
    const TDenseDays* dense = Days->DensePointer.load(std::memory_order_acquire);
    if (dense != nullptr) [[likely]] {
      const std::int64_t rank = dense->RankOfBusinessDay(DayNumber(chr::sys_days{Day}));
      const std::int64_t target = rank + Count;
      if (rank >= 0 && target >= 0 && target < dense->Total)
        [[likely]] return dense->RankToDate[static_cast<std::size_t>(target)];
    }
  }
  return AdvanceBySearch(*this, *Days, Day, Count, Roll);
}

std::int64_t TBusinessCalendar::BusinessDaysBetween(chr::year_month_day From,
                                                    chr::year_month_day To) const {
  const TDayNumber from = CheckedDay(From), to = CheckedDay(To);
  // Reversed: the days of (To, From], negated, so that the first of the two
  // days counts and the second does not, whichever comes first.
  if (to < from) return -Days->Count(to + 1, from + 1);
  return Days->Count(from, to);
}

}  // namespace calendar

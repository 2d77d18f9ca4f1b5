// The walk through a calendar's days, a year or a day at a time, for the
// counts and searches that the dense days do not answer.
#include <algorithm>
#include <string>

#include "calendar/internal/BusinessDays.h"

namespace calendar {

namespace {

// End is the first day of the next year, so a span is half-open and its End serves as the next
// year's First.
TYearSpan YearSpanOf(int Year) { return {Year, FirstDayOfYear(Year), FirstDayOfYear(Year + 1)}; }

}  // namespace

// The message quotes the request as the caller made it, since the N that the searches count down
// no longer holds it. A Count of 0 is a plain roll, and Forward picks which end of the calendar
// Limit() reports.
void ThrowNoBusinessDay(const TSearch& What, bool Forward) {
  const bool one = What.Count == 1 || What.Count == -1;
  const std::string what = What.Count == 0
                               ? "rolling " + FormatIsoDate(What.From)
                               : "advancing " + std::to_string(What.Count) +
                                     (one ? " business day from " : " business days from ") +
                                     FormatIsoDate(What.From);
  throw EBusinessDayError(what + " finds no business day within 0001-01-01..9999-12-31",
                          Forward ? TBusinessDayLimit::LastDay : TBusinessDayLimit::FirstDay);
}

// A day outside the calendar answers false here instead of throwing.
bool TBusinessWalk::IsBusinessBeyondDense(TDayNumber Day) const {
  if (Day < kFirstDay || Day > kLastDay) return false;
  return IsBusinessByDay(Day);
}

// Writes one byte for each day of [From, To), working year by year because the choice between
// single days and 64-day chunks is made per year.
void TBusinessWalk::IsBusinessRun(TDayNumber From, TDayNumber To, std::uint8_t* Out) const {
  TDayNumber day = From;
  while (day < To) {
    const int year = static_cast<int>(CivilDay(day).year());
    const TDayNumber end = std::min(To, FirstDayOfYear(year + 1));
    // In a year whose equinox fails, asking day by day lets the days that don't depend on it still
    // answer.
    if (Dense.Contains(day) || Years.YearFails(year)) {
      for (; day < end; ++day) *Out++ = IsBusiness(day);
      continue;
    }
    for (; day < end; day += 64) {
      const auto count = static_cast<unsigned>(std::min(64, end - day));
      const TWord bits = Chunk(day, count);
      for (unsigned i = 0; i < count; ++i) *Out++ = static_cast<std::uint8_t>(bits >> i & 1);
    }
    // The chunk loop steps past the end: a 365-day year takes six steps and leaves day at 384 from
    // its start, so it is set back to the year's end.
    day = end;
  }
}

// Counts [From, To) by the cheapest means that fits: open spans, the dense table, whole-year
// totals, then chunks or single days.
std::int64_t TBusinessWalk::Count(TDayNumber From, TDayNumber To) const {
  std::int64_t total = 0;
  if (OnlyOpen) {
    for (const auto& span : Open.Spans) {
      // Spans include their Last while To is excluded, hence To - 1: the span 10..20 asked for
      // [15, 18) gives 15..17, three days. The sum relies on spans that don't overlap.
      const TDayNumber first = std::max(span.First, From), last = std::min(span.Last, To - 1);
      if (first <= last) total += last - first + 1;
    }
    return total;
  }
  if (From == To) return 0;
  // Both ends must lie in the table; To may equal kDenseEndDay because CountTo leaves out the day
  // it is given.
  if (Dense.Contains(From) && To <= kDenseEndDay) {
    if (const TDenseDays* dense = Dense.IfWorth()) return dense->CountTo(To) - dense->CountTo(From);
  }
  TDayNumber day = From;
  if (From < kCodeFirstDay) {  // no holiday before 1948
    const TDayNumber end = std::min(To, kCodeFirstDay);
    if (!RangesTouch(From, end)) {
      total += Years.CountBeforeHolidays(From, end);
      day = end;
    }
  }
  if (day == To) return total;
  TYearSpan y = YearSpanOf(YearOf(day).Year);
  const bool noRanges = Closed.Spans.empty() && Open.Spans.empty() && Added.Spans.empty() &&
                        Removed.Spans.empty();
  for (; day < To; y = {y.Year + 1, y.End, FirstDayOfYear(y.Year + 2)}) {
    if (noRanges) {
      total += Years.CountWholeYears(y, day, To);
      if (day >= To) break;
    }
    const TDayNumber end = std::min(To, y.End);
    // A year's total is usable only when the whole year is asked for and no added, removed, closed
    // or open range touches it.
    if (day == y.First && end == y.End && !RangesTouch(y.First, y.End)) {
      const TYearSummary summary = Years.Summary(y.Year);
      if ((summary & kYearFails) == 0) {
        total += Years.WholeYear(y, summary);
        day = end;
        continue;
      }
    }
    if (Years.YearFails(y.Year)) {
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

// Finds the Nth business day strictly after Day, with N at least 1. N shrinks by the business days
// of each stretch passed over.
TDayNumber TBusinessWalk::After(TDayNumber Day, std::int64_t N, const TSearch& What) const {
  if (OnlyOpen) {
    for (const auto& span : Open.Spans) {
      if (span.Last <= Day) continue;
      const TDayNumber first = std::max(span.First, Day + 1);
      // With Day 10 and N 5, a span 8..12 offers 11 and 12, leaving N at 3; a next span 20..25
      // then gives 22. This needs the spans in ascending order.
      if (span.Last - first + 1 >= N) return first + static_cast<TDayNumber>(N - 1);
      N -= span.Last - first + 1;
    }
    ThrowNoBusinessDay(What, true);
  }
  for (TDayNumber day = Day + 1;;) {
    if (day > kLastDay) ThrowNoBusinessDay(What, true);
    const TDenseDays* dense = Dense.Contains(day) ? Dense.IfWorth() : nullptr;
    if (dense != nullptr) {
      const std::int64_t rank = dense->CountTo(day);  // the rank of the first candidate
      const std::int64_t total = dense->Total;
      // Ranks start at 0, so N = 1 takes the day at rank itself. If 2 days remain in the table and
      // N is 5, the walk goes on after it with N = 3.
      if (N <= total - rank) return dense->RankToDay(rank + N - 1);
      N -= total - rank;
      day = kDenseEndDay;
      continue;
    }
    const TYearSpan y = YearSpanOf(YearOf(day).Year);
    // Stopping at the table's first day lets the next pass use the table instead of walking into
    // it.
    const TDayNumber end = Dense.Has() && day < kDenseFirstDay ? std::min(y.End, kDenseFirstDay)
                                                               : y.End;
    if (day == y.First && end == y.End && !RangesTouch(y.First, y.End)) {
      const TYearSummary summary = Years.Summary(y.Year);
      if ((summary & kYearFails) == 0) {
        const std::int64_t count = Years.WholeYear(y, summary);
        // When count equals N the answer is this year's last business day, so only a smaller count
        // skips the year.
        if (count < N) {
          N -= count;
          day = end;
          continue;
        }
      }
    }
    if (Years.YearFails(y.Year)) {
      for (; day < end; ++day) {
        // N drops only on a business day, because && doesn't reach --N otherwise.
        if (IsBusinessByDay(day) && --N == 0) return day;
      }
      continue;
    }
    for (; day < end; day += 64) {
      const TWord bits = Chunk(day, static_cast<unsigned>(std::min(64, end - day)));
      const int count = PopCount(bits);
      if (count >= N)
        return day + static_cast<TDayNumber>(SelectBit(bits, static_cast<unsigned>(N - 1)));
      N -= count;
    }
    day = end;
  }
}

// The mirror of After: the Nth business day strictly before Day, taking spans, years and chunks
// from the latest back.
TDayNumber TBusinessWalk::Before(TDayNumber Day, std::int64_t N, const TSearch& What) const {
  if (OnlyOpen) {
    for (auto it = Open.Spans.rbegin(); it != Open.Spans.rend(); ++it) {
      if (it->First >= Day) continue;
      const TDayNumber last = std::min(it->Last, Day - 1);
      if (last - it->First + 1 >= N) return last - static_cast<TDayNumber>(N - 1);
      N -= last - it->First + 1;
    }
    ThrowNoBusinessDay(What, false);
  }
  for (TDayNumber day = Day - 1;;) {
    if (day < kFirstDay) ThrowNoBusinessDay(What, false);
    const TDenseDays* dense = Dense.Contains(day) ? Dense.IfWorth() : nullptr;
    if (dense != nullptr) {
      const std::int64_t upTo = dense->CountTo(day + 1);  // business days up to and with day
      // With upTo 100 and N 1 this is rank 99, the last business day up to day.
      if (upTo >= N) return dense->RankToDay(upTo - N);
      N -= upTo;
      day = kDenseFirstDay - 1;
      continue;
    }
    const TYearSpan y = YearSpanOf(YearOf(day).Year);
    const TDayNumber first = Dense.Has() && day >= kDenseEndDay ? std::max(y.First, kDenseEndDay)
                                                                : y.First;
    if (first == y.First && day == y.End - 1 && !RangesTouch(y.First, y.End)) {
      const TYearSummary summary = Years.Summary(y.Year);
      if ((summary & kYearFails) == 0) {
        const std::int64_t count = Years.WholeYear(y, summary);
        if (count < N) {
          N -= count;
          day = first - 1;
          continue;
        }
      }
    }
    if (Years.YearFails(y.Year)) {
      for (; day >= first; --day) {
        if (IsBusinessByDay(day) && --N == 0) return day;
      }
      continue;
    }
    for (; day >= first; day -= 64) {
      // Bit 0 of the chunk is low, so the Nth business day going back is the set bit with count -
      // N below it: of 40 set bits, N = 1 picks index 39.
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

}  // namespace calendar

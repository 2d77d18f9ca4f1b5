/*
 * Turns the rules in a TDayRules into lookup tables over a fixed span of days. Build first
 * computes business-day bits in 64-day words, then steps through the days to number the business
 * days, then indexes the same answers by calendar date, so each pass relies on the bits of the
 * first. AskedAgain withholds the tables until enough asks have been counted.
 */
#include "calendar/internal/DenseDays.h"

#include <algorithm>
#include <memory>

namespace calendar {
namespace chr = std::chrono;

namespace {

// The date after Date.
constexpr chr::year_month_day NextDate(chr::year_month_day Date) {
  // Adding a day does not carry into the month: 28 February 2023 gives an invalid 29th and falls
  // through to 1 March. December goes apart because month addition wraps without raising the year.
  const chr::year_month_day next{Date.year(), Date.month(), Date.day() + chr::days{1}};
  if (next.ok()) return next;
  if (Date.month() == chr::December) return {Date.year() + chr::years{1}, chr::January, chr::day{1}};
  return {Date.year(), Date.month() + chr::months{1}, chr::day{1}};
}

}  // namespace

const TDenseDays* TDenseTable::AskedAgain() const {
  if (Asks.fetch_add(1, std::memory_order_relaxed) + 1 < kAsksBeforeDense) return nullptr;
  return &Get();
}

const TDenseDays* TDenseTable::Build(const TDayRules& Rules) {
  std::unique_ptr<TDenseDays> built(new TDenseDays);  // left unset: filled below
  built->Counted[0] = 0;
  for (std::size_t k = 0; k < kDenseWords; ++k) {
    const TDayNumber start = kDenseFirstDay + static_cast<TDayNumber>(64 * k);
    const auto count = static_cast<unsigned>(std::min<TDayNumber>(64, kDenseEndDay - start));
    built->Words[k] = Rules.Compute(start, HolidayBits(Rules.Formula, start, count));
    // A full word must skip this, since shifting a 64-bit value by 64 is undefined. The cleared
    // bits also keep the rank from rising past the span in the next loop.
    if (count < 64) built->Words[k] &= ~(kAll << count);  // the days past the span
    built->Counted[k + 1] =
        built->Counted[k] + static_cast<std::int32_t>(PopCount(built->Words[k]));
  }
  built->Total = built->Counted[kDenseWords];
  // Day by day, the date stepped along: ranks, and each business day's date.
  std::int32_t rank = 0;
  chr::year_month_day date = CivilDay(kDenseFirstDay);
  for (std::size_t i = 0; i < 64 * kDenseWords; ++i) {
    built->CountBefore[i] = rank;
    if (built->Words[i / 64] >> (i % 64) & 1) {
      built->RankToDate[static_cast<std::size_t>(rank)] = date;
      built->RankToDayNumber[static_cast<std::size_t>(rank)] =
          kDenseFirstDay + static_cast<TDayNumber>(i);
      ++rank;
    }
    date = NextDate(date);
  }
  built->CountBefore[64 * kDenseWords] = rank;
  built->MonthBits.fill(0);
  // Slots the loop never reaches, such as 30 February, keep this mark.
  built->RankByDate.fill(TDenseDays::kNotADate);
  for (TDayNumber day = kDenseFirstDay; day < FirstDayOfYear(kDenseLastYear + 1); ++day) {
    const chr::year_month_day d = CivilDay(day);
    const unsigned year = static_cast<unsigned>(static_cast<int>(d.year()) - kDenseFirstYear);
    const unsigned month = static_cast<unsigned>(d.month()) - 1;
    const unsigned bit = static_cast<unsigned>(d.day()) - 1;
    std::uint64_t& bits = built->MonthBits[TDenseDays::MonthSlot(year, month + 1)];
    const bool business = built->IsBusiness(day);
    // Day n of the month lands on bit n, and its validity mark on kValidShift + n: the 15th has
    // bit = 14 and sets bit 15.
    bits |= std::uint64_t{1} << (TDenseDays::kValidShift + bit + 1);
    if (business) bits |= std::uint64_t{1} << (bit + 1);
    built->RankByDate[TDenseDays::DateIndex(year, month, bit)] =
        static_cast<std::uint32_t>(built->CountTo(day)) | (business ? TDenseDays::kDateBusiness : 0);
  }
  return built.release();
}

}  // namespace calendar

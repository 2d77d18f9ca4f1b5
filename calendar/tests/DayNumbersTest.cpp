// The queries by day number, one day and in bulk, against the queries by
// date: the same answers and the same errors, for both widths of day number.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "calendar/HolidayCalendar.h"

namespace calendar {
namespace {

using namespace std::chrono;

std::int32_t Number(year_month_day Day) {
  return static_cast<std::int32_t>(sys_days{Day}.time_since_epoch().count());
}

sys_days Day(std::int64_t Number) { return sys_days{std::chrono::days{Number}}; }

// Days of every kind: each day of a few Januaries and Mays (the dense span
// and outside it), the edges of the calendar and of the dense span.
std::vector<std::int32_t> SampleDays() {
  std::vector<std::int32_t> days;
  for (const int y : {1, 1799, 1800, 1948, 1949, 1989, 2019, 2026, 2150, 2151, 2300, 2301, 9999}) {
    for (const month m : {January, May, December}) {
      const sys_days first = year{y} / m / 1;
      for (int d = 0; d < 31; ++d) days.push_back(Number(first + std::chrono::days{d}));
    }
  }
  return days;
}

// The calendars a query may be asked of.
std::vector<TBusinessCalendar> Calendars() {
  std::vector<TBusinessCalendar> out;
  for (const TInstitution i : {TInstitution::National, TInstitution::Banks, TInstitution::Exchange})
    out.push_back(TBusinessCalendar(efNew).SetInstitution(i));
  // Past 2300 the ephemeris fails: the dense days end with 2300.
  out.push_back(TBusinessCalendar(efEphemeris).SetInstitution(TInstitution::Banks));
  TBusinessCalendar own(efPrevious);
  own.AddClosed(2026y / May / 7).AddOpen(2026y / May / 3, 2026y / May / 5);
  out.push_back(own);
  const weekday all[] = {Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday};
  TBusinessCalendar onlyOpen(efNew);
  onlyOpen.SetWeekend(all).AddOpen(2026y / May / 12, 2026y / May / 13);
  out.push_back(onlyOpen);
  return out;
}

// The value Call gives, or the message of what it throws.
template <typename TCall>
std::string Outcome(TCall&& Call) {
  try {
    return std::to_string(Call());
  } catch (const std::exception& e) {
    return e.what();
  }
}

template <typename TDay>
std::vector<TDay> As(const std::vector<std::int32_t>& Days) {
  return std::vector<TDay>(Days.begin(), Days.end());
}

// Each query by day number answers as the query by date of the same day,
// in bulk and one at a time, int64 and int32; so do the holidays.
TEST(DayNumbers, AnswerAsTheQueriesByDate) {
  const std::vector<std::int32_t> days = SampleDays();
  const std::vector<std::int64_t> days64 = As<std::int64_t>(days);
  std::vector<std::int32_t> counts, to;
  for (std::size_t i = 0; i < days.size(); ++i) {
    counts.push_back(static_cast<std::int32_t>(i % 41) - 20);
    to.push_back(days[(i * 7919) % days.size()]);
  }
  for (const TBusinessCalendar& calendar : Calendars()) {
    // Twice: before the dense days are built, and after.
    for (int round = 0; round < 2; ++round) {
      std::vector<std::uint8_t> open(days.size()), open64(days.size());
      calendar.IsBusinessDay(days, open);
      calendar.IsBusinessDay(days64, open64);
      for (std::size_t i = 0; i < days.size(); ++i) {
        const year_month_day date{Day(days[i])};
        const year_month_day other{Day(to[i])};
        const std::string what = FormatIsoDate(date) + " to " + FormatIsoDate(other);
        EXPECT_EQ(open[i], calendar.IsBusinessDay(date)) << what;
        EXPECT_EQ(open64[i], open[i]) << what;
        EXPECT_EQ(calendar.IsBusinessDay(sys_days{date}), open[i] != 0) << what;
        // A count may reach a year whose equinox fails: the same error then.
        const std::string count = Outcome([&] { return calendar.BusinessDaysBetween(date, other); });
        EXPECT_EQ(Outcome([&] { return calendar.BusinessDaysBetween(sys_days{date}, sys_days{other}); }),
                  count) << what;
        EXPECT_EQ(Outcome([&] {
                    std::int32_t out = -1;
                    calendar.BusinessDaysBetween(std::span(&days[i], 1), std::span(&to[i], 1),
                                                 std::span(&out, 1));
                    return out;
                  }), count) << what;
      }
      for (const TRoll roll : {TRoll::Following, TRoll::Preceding, TRoll::ModifiedFollowing,
                               TRoll::ModifiedPreceding}) {
        for (std::size_t i = 0; i < days.size(); ++i) {
          const year_month_day date{Day(days[i])};
          const std::string what = FormatIsoDate(date) + " roll " +
                                   std::to_string(static_cast<int>(roll)) + " count " +
                                   std::to_string(counts[i]);
          // One at a time: an item that fails throws alike both ways.
          std::string byDate, byNumber;
          std::int64_t adjusted = 0, advanced = 0;
          try {
            adjusted = Number(calendar.Adjust(date, roll));
            advanced = Number(calendar.Advance(date, counts[i], roll));
          } catch (const std::exception& e) {
            byDate = e.what();
          }
          try {
            EXPECT_EQ(calendar.Adjust(sys_days{date}, roll).time_since_epoch().count(), adjusted)
                << what;
            EXPECT_EQ(calendar.Advance(sys_days{date}, counts[i], roll).time_since_epoch().count(),
                      advanced)
                << what;
            std::int32_t one[2];
            calendar.Adjust(std::span(&days[i], 1), std::span(&one[0], 1), roll);
            calendar.Advance(std::span(&days[i], 1), std::span(&counts[i], 1),
                             std::span(&one[1], 1), roll);
            EXPECT_EQ(one[0], adjusted) << what;
            EXPECT_EQ(one[1], advanced) << what;
          } catch (const std::exception& e) {
            byNumber = e.what();
          }
          EXPECT_EQ(byNumber, byDate) << what;
        }
      }
    }
  }
  for (const TEquinoxFormula formula : {efPrevious, efNew}) {
    const THolidayCalendar holidays(formula);
    std::vector<std::uint8_t> flags(days.size()), codes(days.size()), viaCalendar(days.size());
    IsHoliday(days64, flags, formula);
    HolidayCodes(days, codes, formula);
    holidays.HolidayCodes(days64, viaCalendar);
    for (std::size_t i = 0; i < days.size(); ++i) {
      const year_month_day date{Day(days[i])};
      const auto holiday = HolidayOn(date, formula);
      EXPECT_EQ(flags[i], holiday.has_value()) << FormatIsoDate(date);
      EXPECT_EQ(IsHoliday(sys_days{date}, formula), holiday.has_value()) << FormatIsoDate(date);
      EXPECT_EQ(viaCalendar[i], codes[i]) << FormatIsoDate(date);
      EXPECT_EQ(HolidayNamesOf(codes[i]).Name, holiday ? holiday->Name : "") << FormatIsoDate(date);
      EXPECT_EQ(HolidayNamesOf(codes[i]).EnglishName, holiday ? holiday->EnglishName : "");
    }
  }
}

// The days of a span one after another (as a list over the span asks
// them) answer as the queries by date: across the calendar's edges, a leap
// day, the dense span's edges, and into a year whose equinox fails, where
// the bulk query throws the first failing day's error with every day
// before it written.
TEST(DayNumbers, ASpansDaysAnswerAsTheQueriesByDate) {
  const std::pair<year_month_day, year_month_day> spans[] = {
      {1y / January / 1, 2y / March / 1},          {1600y / January / 20, 1600y / April / 2},
      {1799y / October / 1, 1800y / March / 1},     {2300y / October / 1, 2301y / April / 30},
      {9998y / November / 1, 9999y / December / 31}, {1899y / December / 20, 1901y / January / 10},
  };
  for (const TBusinessCalendar& calendar : Calendars()) {
    for (int round = 0; round < 2; ++round) {
      for (const auto& [first, last] : spans) {
        std::vector<std::int32_t> days;
        for (sys_days d{first}; d <= sys_days{last}; d += std::chrono::days{1})
          days.push_back(Number(year_month_day{d}));
        std::vector<std::uint8_t> open(days.size(), 7);
        const std::string bulk = Outcome([&] {
          calendar.IsBusinessDay(days, open);
          return 0;
        });
        const std::string what = FormatIsoDate(first) + ".." + FormatIsoDate(last);
        std::string failure = "0";
        for (std::size_t i = 0; i < days.size(); ++i) {
          const year_month_day date{Day(days[i])};
          if (failure != "0") {
            EXPECT_EQ(open[i], 7) << what << ": " << FormatIsoDate(date) << " after the failure";
            continue;
          }
          const std::string one = Outcome([&] { return int{calendar.IsBusinessDay(date)}; });
          if (one == "0" || one == "1") {
            EXPECT_EQ(std::to_string(open[i]), one) << what << ": " << FormatIsoDate(date);
          } else {
            failure = one;
            EXPECT_EQ(open[i], 7) << what << ": " << FormatIsoDate(date);
          }
        }
        EXPECT_EQ(bulk, failure) << what;
      }
      // The dense days, built for the second round.
      std::vector<std::uint8_t> flags(SampleDays().size());
      calendar.IsBusinessDay(SampleDays(), flags);
    }
  }
}

// Under an official list, a day the rules also have keeps its code, a day
// only the list names is kListedHoliday, and a day it leaves out is none.
TEST(DayNumbers, AnOfficialListsDaysHaveTheirCodes) {
  std::vector<TOfficialDay> list;
  for (const THoliday& h : HolidaysIn(2027y))
    if (h.Date != 2027y / February / 11) list.push_back({h.Date, std::string(h.Name)});
  list.push_back({2027y / May / 10, "特別の休日"});
  const THolidayCalendar holidays(efEphemeris, TOfficialList(list));
  const std::vector<std::int32_t> days = {Number(2027y / January / 1), Number(2027y / February / 11),
                                          Number(2027y / May / 10), Number(2026y / February / 11),
                                          Number(2027y / May / 11)};
  std::vector<THolidayCode> codes(days.size());
  holidays.HolidayCodes(days, codes);
  EXPECT_EQ(codes, (std::vector<THolidayCode>{1, 0, kListedHoliday, 3, 0}));
  EXPECT_EQ(HolidayNamesOf(kListedHoliday).Name, "");
  std::vector<std::uint8_t> flags(days.size());
  holidays.IsHoliday(days, flags);
  EXPECT_EQ(flags, (std::vector<std::uint8_t>{1, 0, 1, 1, 0}));
  EXPECT_TRUE(holidays.IsHoliday(sys_days{2027y / May / 10}));
  EXPECT_FALSE(holidays.IsHoliday(sys_days{2027y / February / 11}));
}

// A list's bulk answers agree with its one-day answers everywhere: in the
// list's years, between them, in 1949..2150 around them, and in a year the
// list decides past the ephemeris's reach, where the years around it throw.
TEST(DayNumbers, AnOfficialListsBulkAnswersAreItsOneDayAnswers) {
  std::vector<TOfficialDay> list;
  for (const year y : {1960y, 2027y, 2400y}) {
    for (const THoliday& h : HolidaysIn(y, efNew))
      if (h.Date != y / February / 11) list.push_back({h.Date, std::string(h.Name)});
  }
  list.push_back({2027y / May / 10, "特別の休日"});
  const THolidayCalendar holidays(efEphemeris, TOfficialList(list));
  std::vector<std::int64_t> days;
  for (std::int64_t d = Number(1949y / January / 1); d < Number(2151y / January / 1); ++d)
    days.push_back(d);
  for (std::int64_t d = Number(2400y / January / 1); d < Number(2401y / January / 1); ++d)
    days.push_back(d);
  std::vector<THolidayCode> codes(days.size());
  holidays.HolidayCodes(days, codes);
  for (std::size_t i = 0; i < days.size(); ++i)
    ASSERT_EQ(codes[i], holidays.HolidayCodeOn(Day(days[i]))) << FormatIsoDate(year_month_day{Day(days[i])});
  const std::vector<std::int64_t> past = {Number(2401y / March / 20)};
  std::vector<THolidayCode> one(1);
  EXPECT_THROW(holidays.HolidayCodes(past, one), EEquinoxError);
}

// A bulk call that meets a bad item throws the one-day query's error, with
// the items before it written and the rest untouched; the least value is a
// day like any other unless NoDay says it is none.
TEST(DayNumbers, ABadItemThrowsTheOneDayErrorAfterTheItemsBeforeIt) {
  const TBusinessCalendar banks = TBusinessCalendar(efEphemeris).SetInstitution(TInstitution::Banks);
  constexpr std::int64_t kNaT = std::numeric_limits<std::int64_t>::min();
  const std::int64_t ok = Number(2026y / January / 2);
  const std::int64_t past = Number(9999y / December / 31) + 1;
  const std::int64_t equinox = Number(2301y / March / 20);  // past the ephemeris
  const auto message = [](auto Call) {
    try {
      Call();
    } catch (const EConvertError& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  for (const std::int64_t bad : {past, equinox, kNaT}) {
    const std::vector<std::int64_t> days = {ok, bad, ok};
    std::vector<std::uint8_t> flags(3, 7);
    const std::string bulk = message([&] { IsHoliday(days, flags); });
    EXPECT_EQ(bulk, message([&] { IsHoliday(Day(bad)); }));
    EXPECT_NE(bulk, "no error");
    EXPECT_EQ(flags, (std::vector<std::uint8_t>{0, 7, 7}));
    std::vector<std::int64_t> out(3, 7);
    EXPECT_EQ(message([&] { banks.Adjust(days, out, TRoll::Following); }),
              message([&] { banks.Adjust(Day(bad), TRoll::Following); }));
    EXPECT_EQ(out, (std::vector<std::int64_t>{Number(2026y / January / 5), 7, 7}));
  }
  EXPECT_NE(message([] { IsHoliday(Day(Number(9999y / December / 31) + 1)); })
                .find("10000-01-01"),
            std::string::npos);
  // NaT as no day, as numpy has it.
  const std::vector<std::int64_t> days = {kNaT, ok};
  std::vector<std::uint8_t> flags(2);
  IsHoliday(days, flags, efEphemeris, TNoDay::Least);
  EXPECT_EQ(flags, (std::vector<std::uint8_t>{0, 0}));
  banks.IsBusinessDay(days, flags, TNoDay::Least);
  EXPECT_EQ(flags, (std::vector<std::uint8_t>{0, 0}));
  std::vector<std::int64_t> out(2), counts = {5, 1};
  banks.Adjust(days, out, TRoll::Preceding, TNoDay::Least);
  EXPECT_EQ(out, (std::vector<std::int64_t>{kNaT, Number(2025y / December / 30)}));
  banks.Advance(days, counts, out, TRoll::Following, TNoDay::Least);
  EXPECT_EQ(out, (std::vector<std::int64_t>{kNaT, Number(2026y / January / 6)}));
  EXPECT_THROW(banks.BusinessDaysBetween(days, counts, out, TNoDay::Least), std::invalid_argument);
  const std::vector<std::int32_t> days32 = {std::numeric_limits<std::int32_t>::min()};
  std::vector<std::int32_t> out32(1);
  banks.Adjust(days32, out32, TRoll::Following, TNoDay::Least);
  EXPECT_EQ(out32[0], days32[0]);
  // Too small an output is refused before anything is written.
  std::vector<std::uint8_t> small(1, 7);
  EXPECT_THROW(IsHoliday(days, small), std::invalid_argument);
  EXPECT_EQ(small[0], 7);
  EXPECT_THROW(banks.Adjust(days, out, static_cast<TRoll>(9)), std::invalid_argument);
}

// The same in the long arrays that read the tables of 1800..2300: the
// items before the bad one answered, those from it on left as they were.
TEST(DayNumbers, ALongBulkQueryStopsAtItsBadItem) {
  const TBusinessCalendar banks = TBusinessCalendar(efEphemeris).SetInstitution(TInstitution::Banks);
  constexpr std::size_t kSize = 1000, kBad = 900;
  const std::int32_t first = Number(2026y / January / 1);
  for (const std::int32_t bad : {Number(2301y / March / 20), Number(9999y / December / 31) + 1}) {
    std::vector<std::int32_t> days(kSize), ends(kSize);
    for (std::size_t i = 0; i < kSize; ++i) {
      days[i] = first + static_cast<std::int32_t>(i);
      ends[i] = first + static_cast<std::int32_t>(i * 7 % 400);
    }
    days[kBad] = bad;
    std::vector<std::uint8_t> flags(kSize, 7);
    EXPECT_THROW(IsHoliday(days, flags), EConvertError);
    std::vector<std::int32_t> counts(kSize, 7);
    EXPECT_THROW(banks.BusinessDaysBetween(days, ends, counts), EConvertError);
    for (std::size_t i = 0; i < kSize; ++i) {
      const bool before = i < kBad;
      ASSERT_EQ(flags[i], before ? std::uint8_t{IsHoliday(Day(days[i]))} : 7) << i;
      ASSERT_EQ(counts[i], before ? banks.BusinessDaysBetween(Day(days[i]), Day(ends[i])) : 7) << i;
    }
  }
}

}  // namespace
}  // namespace calendar

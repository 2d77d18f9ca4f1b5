/*
 * Checks the equinox day functions against a second computation of the same formulas in 64-bit
 * integers, which cannot round, and against fixed days, year ranges and error details. The Exact
 * functions produce the reference day, and EncodedDay turns the library's date into a day or
 * nullopt, so that a failure compares like a value. EquinoxDayOfMonth is read where the raw number
 * matters, even a 0 or 32 under the two formula sets, and EncodedDay where the day must exist in
 * its month. The tests share no state and need no order.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "calendar/Equinox.h"
#include "calendar/HolidayList.h"

namespace calendar {
namespace {

// Floor division, for the exact evaluation below.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  // Division truncates toward zero, so one is taken off when there is a remainder and the signs
  // differ: -1 / 4 is 0 with remainder -1, which gives -1.
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// The new formulas in exact integer arithmetic, in millionths of a day.
std::int64_t ExactNewDay(int year, bool vernal) {
  const std::int64_t t = year - 1980;
  // Years before 1980 make t negative, so this must round down. For September 1979, q is -1 and
  // the sum 24'016'606, day 24; a truncated q of 0 would give day 23.
  const std::int64_t q = FloorDiv(t, 4);
  std::int64_t offset;  // millionths
  if (year >= 2100) {
    offset = vernal ? 21'851'000 : 24'248'800;
  } else if (year >= 1980) {
    offset = vernal ? 20'843'100 : 23'248'800;
  } else {
    offset = vernal ? 20'835'700 : 23'258'800;
  }
  // September 2107 has t = 127 and q = 31: 30'758'638 + 24'248'800 - 31'000'000 = 24'007'438, day
  // 24. It clears the day boundary by under a hundredth of a day, the sort of margin where
  // rounding could show.
  return FloorDiv(t * 242'194 + offset - q * 1'000'000, 1'000'000);
}

// The previous formulas in exact integer arithmetic, in ten-millionths of a day;
// C++ integer division truncates toward zero, as the formulas do.
std::int64_t ExactPreviousDay(int year, bool vernal) {
  // An exception to the formula, which gives 239'866'256 for this year, hence day 23.
  if (!vernal && year == 1979) return 24;
  std::int64_t leaps = 0;  // leap years 1940..year, counted one by one
  // Before 1940 the loop does not run and leaps stays 0, so the last line adds one whole day.
  // March 1853 then comes to 10'764'352, day 1, and March 1852 to 8'342'448, day 0.
  for (int y = 1940; y <= year; ++y) leaps += y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
  const std::int64_t base = vernal ? 211'470'000 : 235'412'000;
  return (std::int64_t{year - 1940} * 2'421'904 + base - (leaps - 1) * 10'000'000) / 10'000'000;
}

// The day of the equinox as a real date, or nullopt when the library throws EConvertError.
// EEquinoxError has to derive from that class for the range tests to work; an exception of another
// type escapes to the test.
std::optional<int> EncodedDay(TEquinoxFormula f, int year, bool vernal) {
  try {
    const TDateTime d = vernal ? VernalEquinoxDay(f, static_cast<std::uint16_t>(year))
                               : AutumnalEquinoxDay(f, static_cast<std::uint16_t>(year));
    std::uint16_t y, m, day;
    DecodeDate(d, y, m, day);
    // A wrong year or month is reported here, but the day is still returned, so the caller's own
    // comparison also runs.
    EXPECT_TRUE(y == year && m == (vernal ? 3 : 9)) << year;
    return day;
  } catch (const EConvertError&) {
    return std::nullopt;
  }
}

// Binary64 evaluation in the order written gives the exact day in every year
// 1..9999 under both sets, and so the same years fail.
TEST(Equinox, Binary64MatchesExactArithmeticForEveryYear) {
  for (int year = 1; year <= 9999; ++year) {
    for (bool vernal : {true, false}) {
      const std::uint16_t month = vernal ? 3 : 9;
      const int last = vernal ? 31 : 30;
      for (TEquinoxFormula f : {efNew, efPrevious}) {
        const std::int64_t exact = f == efNew ? ExactNewDay(year, vernal)
                                              : ExactPreviousDay(year, vernal);
        // The raw day is compared even when the month has no such day; only the encoded date below
        // has to fail then.
        ASSERT_EQ(EquinoxDayOfMonth(f, static_cast<std::uint16_t>(year), month), exact)
            << FormulaName(f) << ' ' << year << '-' << month;
        const std::optional<int> encoded = EncodedDay(f, year, vernal);
        // Both bounds matter, as the new formulas leave the month at either end: March 643 comes
        // to day 32 and March 4652 to day 0.
        if (exact >= 1 && exact <= last) {
          ASSERT_EQ(encoded, exact) << FormulaName(f) << ' ' << year << '-' << month;
        } else {
          ASSERT_EQ(encoded, std::nullopt) << FormulaName(f) << ' ' << year << '-' << month;
        }
      }
    }
  }
}

// The years in which each formula gives a day of the month, as the header states them.
TEST(Equinox, ValidYears) {
  const auto valid = [](TEquinoxFormula f, int year, bool vernal) {
    return EncodedDay(f, year, vernal).has_value();
  };
  for (int year = 1; year <= 9999; ++year) {
    // Only unbroken runs are asserted. From 4652 to 4747 good and bad years mix, because the
    // result rises by about 0.24 day a year and drops by about 0.76 at every fourth.
    if (year >= 644 && year <= 4651) {
      ASSERT_TRUE(valid(efNew, year, true)) << year;
    }
    if (year >= 4748) {
      ASSERT_FALSE(valid(efNew, year, true)) << year;
    }
    if (year >= 1084 && year <= 4959) {
      ASSERT_TRUE(valid(efNew, year, false)) << year;
    }
    if (year >= 5052) {
      ASSERT_FALSE(valid(efNew, year, false)) << year;
    }
    if (year >= 1853) {
      ASSERT_TRUE(valid(efPrevious, year, true)) << year;
    }
    if (year >= 1843) {
      ASSERT_TRUE(valid(efPrevious, year, false)) << year;
    }
  }
  EXPECT_FALSE(valid(efNew, 643, true));
  EXPECT_FALSE(valid(efNew, 1083, false));
  EXPECT_FALSE(valid(efPrevious, 1852, true));
  EXPECT_FALSE(valid(efPrevious, 1842, false));
  EXPECT_FALSE(valid(efNew, 4652, true));
  // The year after a failing one works again: the sum goes from 993'368 in 4652 to 1'235'562 in
  // 4653, which is day 1.
  EXPECT_EQ(EncodedDay(efNew, 4653, true), 1);
  EXPECT_FALSE(valid(efNew, 4960, false));
}

TEST(Equinox, DaysInTheComparedYears) {
  // One row per year, each equinox with the previous set's day before the new set's. The rows
  // include both sides of 1980 and 2100, where the new set changes its constants.
  struct Case {
    int year;
    int vernalPrevious, vernalNew, autumnalPrevious, autumnalNew;
  };
  const Case cases[] = {
      {1949, 21, 21, 23, 23}, {1951, 21, 21, 24, 24}, {1979, 21, 21, 24, 24},
      {1980, 20, 20, 23, 23}, {2018, 21, 21, 23, 23}, {2020, 20, 20, 22, 22},
      {2055, 20, 21, 23, 23}, {2074, 20, 20, 22, 23}, {2088, 19, 20, 22, 22},
      {2099, 20, 20, 23, 23}, {2100, 20, 20, 23, 23}, {2107, 21, 21, 23, 24},
      {2121, 20, 21, 23, 23}, {2150, 21, 21, 23, 23},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EncodedDay(efPrevious, c.year, true), c.vernalPrevious) << c.year;
    EXPECT_EQ(EncodedDay(efNew, c.year, true), c.vernalNew) << c.year;
    EXPECT_EQ(EncodedDay(efPrevious, c.year, false), c.autumnalPrevious) << c.year;
    EXPECT_EQ(EncodedDay(efNew, c.year, false), c.autumnalNew) << c.year;
  }
}

// Within 1949..2150 the sets disagree in five years only.
TEST(Equinox, SetsDisagreeInFiveYearsOf1949To2150) {
  std::vector<std::pair<int, int>> disagreements;  // year, month
  for (int year = 1949; year <= 2150; ++year) {
    for (bool vernal : {true, false}) {
      // The optionals are compared whole, so a year in which just one set fails would count as a
      // disagreement too. In March 2055 the previous set reaches 20.9989 and the new one 21.0077,
      // hence days 20 and 21.
      if (EncodedDay(efPrevious, year, vernal) != EncodedDay(efNew, year, vernal)) {
        disagreements.emplace_back(year, vernal ? 3 : 9);
      }
    }
  }
  const std::vector<std::pair<int, int>> expected = {
      {2055, 3}, {2074, 9}, {2088, 3}, {2107, 9}, {2121, 3}};
  EXPECT_EQ(disagreements, expected);
}

// The years in which a formula set misses the ephemeris day, year and month.
std::vector<std::pair<int, int>> Misses(TEquinoxFormula Formula, int First, int Last) {
  // First and Last must stay within 1800..2300: outside it the ephemeris throws, and nothing here
  // catches that.
  std::vector<std::pair<int, int>> misses;
  for (int year = First; year <= Last; ++year) {
    for (std::uint16_t month : {3, 9}) {
      const auto y = static_cast<std::uint16_t>(year);
      if (EquinoxDayOfMonth(Formula, y, month) != EquinoxDayOfMonth(efEphemeris, y, month)) {
        misses.emplace_back(year, month);
      }
    }
  }
  return misses;
}

// An independent ephemeris finds the new formulas wrong in 1 of the 404
// equinoxes of 1949..2150 and in 198 of the 300 of 2151..2300, the previous
// ones in 4 and 14; the calendar's table agrees.
TEST(Equinox, FormulasMissTheEphemerisDayWhereAnIndependentEphemerisSaysSo) {
  // Together the two lists are the five disagreements of the test above, so in each of them one
  // set has the ephemeris day.
  const std::vector<std::pair<int, int>> newMisses = {{2107, 9}};
  const std::vector<std::pair<int, int>> previousMisses = {
      {2055, 3}, {2074, 9}, {2088, 3}, {2121, 3}};
  EXPECT_EQ(Misses(efNew, 1949, 2150), newMisses);
  EXPECT_EQ(Misses(efPrevious, 1949, 2150), previousMisses);
  EXPECT_EQ(Misses(efNew, 2151, 2300).size(), 198u);
  EXPECT_EQ(Misses(efPrevious, 2151, 2300).size(), 14u);
}

TEST(Equinox, EphemerisCoversItsYearsOnly) {
  const std::string message =
      ": the ephemeris table covers 1800-2300; the new formulas reach further";
  for (std::uint16_t month : {3, 9}) {
    for (std::uint16_t year : {1, 1799, 2301, 9999}) {
      try {
        // The years tried include those just outside the table, 1799 and 2301. A call that returns
        // must reach ADD_FAILURE, or a missing exception would pass unnoticed.
        EquinoxDayOfMonth(efEphemeris, year, month);
        ADD_FAILURE() << year << " gives no exception";
      } catch (const EEquinoxError& e) {
        EXPECT_EQ(e.what(), "no ephemeris equinox day for " + std::to_string(year) + message);
        EXPECT_EQ(e.Formula(), efEphemeris);
        EXPECT_EQ(e.Year(), year);
        EXPECT_EQ(e.Month(), month);
        EXPECT_EQ(e.FirstYear(), 1800);
        EXPECT_EQ(e.LastYear(), 2300);
      }
    }
  }
  // Both ends of the table, against the reference's days.
  EXPECT_EQ(EncodedDay(efEphemeris, 1800, true), 21);
  EXPECT_EQ(EncodedDay(efEphemeris, 1800, false), 23);
  EXPECT_EQ(EncodedDay(efEphemeris, 2300, true), 21);
  EXPECT_EQ(EncodedDay(efEphemeris, 2300, false), 23);
  EXPECT_EQ(EncodedDay(efEphemeris, 2055, true), 21);
  EXPECT_THROW(AutumnalEquinoxDay(efEphemeris, 2301), EConvertError);
  // The year is in the table, so it is the month that is refused: only 3 and 9 have an equinox.
  EXPECT_THROW(EquinoxDayOfMonth(efEphemeris, 2000, 4), EConvertError);
}

TEST(Equinox, FormulaNames) {
  EXPECT_STREQ(FormulaName(efPrevious), "previous");
  EXPECT_STREQ(FormulaName(efNew), "new");
  EXPECT_STREQ(FormulaName(efEphemeris), "ephemeris");
}

TEST(Equinox, FailureNamesFormulaSetAndYear) {
  try {
    VernalEquinoxDay(efNew, 4652);
    ADD_FAILURE() << "no exception";
  } catch (const EEquinoxError& e) {
    EXPECT_STREQ(e.what(), "the new equinox formulas give day 0 of March 4652, which does not exist");
    EXPECT_EQ(e.Formula(), efNew);
    EXPECT_EQ(e.Year(), 4652);
    EXPECT_EQ(e.Month(), 3);
    // LastYear is the end of the unbroken run, not the last year that gives a day: 4653 works
    // again.
    EXPECT_EQ(e.LastYear(), 4651);
  }
  // The days the set gives, by month, as the header states them; the
  // facts come through the holiday queries too.
  for (const auto& [formula, month, first, last] :
       {std::tuple{efNew, 9, 1084, 4959}, std::tuple{efPrevious, 3, 1853, 9999},
        std::tuple{efPrevious, 9, 1843, 9999}}) {
    // The init-captures make ordinary variables of the structured bindings, which a C++17 lambda
    // cannot capture by name.
    const auto day = [&, formula = formula, month = month](int Year) {
      const auto year = static_cast<std::uint16_t>(Year);
      return month == 3 ? VernalEquinoxDay(formula, year) : AutumnalEquinoxDay(formula, year);
    };
    EXPECT_NO_THROW(day(first));
    EXPECT_NO_THROW(day(last));
    try {
      // The error must carry the whole range of this set and month, not just the year asked.
      // September 1083 under the new set comes to day 31, one more than the month has.
      day(first - 1);
      ADD_FAILURE() << "no exception";
    } catch (const EEquinoxError& e) {
      EXPECT_EQ(e.FirstYear(), first);
      EXPECT_EQ(e.LastYear(), last);
    }
  }
  // No formula set is passed, so this goes through the default one, and the equinox error must
  // arrive with its own type and year rather than as a plain "no holiday".
  try {
    (void)IsHoliday(std::chrono::sys_days{std::chrono::year{2301} / 3 / 20});
    ADD_FAILURE() << "no exception";
  } catch (const EEquinoxError& e) {
    EXPECT_EQ(e.Year(), 2301);
  }
  EXPECT_THROW(EquinoxDayOfMonth(efNew, 2000, 4), EConvertError);
  // A value that names none of the sets has to throw, not fall back to one of them.
  EXPECT_THROW(VernalEquinoxDay(static_cast<TEquinoxFormula>(7), 2000), EConvertError);
  EXPECT_THROW(VernalEquinoxDay(efNew, 0), EConvertError);  // no year 0
}

}  // namespace
}  // namespace calendar

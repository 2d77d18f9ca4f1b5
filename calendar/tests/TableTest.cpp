// The precomputed table and the business days' bits against the rules they
// are built from, day by day.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "calendar/HolidayCalendar.h"
#include "calendar/Text.h"
#include "calendar/internal/DayTable.h"
#include "calendar/internal/RuleWalk.h"

namespace calendar {
namespace {

using namespace std::chrono;

constexpr TDayNumber kTableFirstDay = kDenseFirstDay;
constexpr TDayNumber kTableEndDay = DayNumber(sys_days{2151y / January / 1});

// The summary of a year worked out without its days (the steady years share
// one per first weekday, length and equinox days) is that of its days.
TEST(HolidayTable, SummariesWithoutTheDays) {
  // Before the test below works out every year's days, most years have none yet.
  for (const TEquinoxFormula f : {efPrevious, efNew, efEphemeris}) {
    for (int y = 1; y <= 9999; ++y) {
      const TYearSummary light = YearSummaryOf(f, y);
      if (y < kCodeFirstYear) {
        ASSERT_EQ(light, kYearKnown);
        continue;
      }
      constexpr TYearSummary kMarks = kYearDays | kYearBytes | kYearDates;
      ASSERT_EQ(light & ~kMarks, BuildYearDays(f, y) & ~kMarks) << FormulaName(f) << ' ' << y;
    }
  }
  EXPECT_EQ(YearSummaryOf(efNew, 4652) & kYearFails, kYearFails);
  EXPECT_EQ(YearSummaryOf(efEphemeris, 2301) & kYearFails, kYearFails);
  EXPECT_EQ(YearSummaryOf(efEphemeris, 2300) & kYearFails, 0u);
}

// The years' lists, worked out a year at a time from the rules as data, and
// the bytes by day written from them, against the walk over the rules day
// by day, over every year 1948..9999 under every source; a year whose
// formula fails keeps no days and answers by the rules.
TEST(HolidayTable, EveryYearAgreesWithTheRuleWalk) {
  unsigned most = 0;  // holidays in a year
  for (const TEquinoxFormula f : {efPrevious, efNew, efEphemeris}) {
    for (int y = kCodeFirstYear; y <= kCodeLastYear; ++y) {
      const TYearSummary summary = BuildYearDays(f, y);
      ASSERT_EQ(YearSummaryOf(f, y), summary) << y;
      const TDayNumber first = FirstDayOfYear(y), end = FirstDayOfYear(y + 1);
      if (summary & kYearFails) {
        ASSERT_EQ(summary & (kYearDays | kYearBytes), 0u);
        continue;
      }
      unsigned holidays = 0;
      for (TDayNumber day = first; day < end; ++day) {
        const THolidayCode code = HolidayCodeByRules(f, day);
        holidays += code != 0;
        ASSERT_EQ(ListedCode(f, day), code) << FormulaName(f) << ' ' << FormatIsoDate(CivilDay(day));
      }
      most = std::max(most, holidays);
      for (TDayNumber day = first; day < end; ++day) {
        ASSERT_EQ(HolidayCode(f, day), HolidayCodeByRules(f, day))
            << FormulaName(f) << ' ' << FormatIsoDate(CivilDay(day));
      }
      ASSERT_NE(YearSummaryOf(f, y) & kYearBytes, 0u);
    }
  }
  EXPECT_EQ(most, 22u);  // 2019, as the list's size says
}

TEST(HolidayTable, AgreesWithTheRulesOnEveryDay) {
  for (const TEquinoxFormula f : {efPrevious, efNew, efEphemeris}) {
    // One day more on each side of 1949..2150.
    for (TDayNumber day = kTableFirstDay - 1; day <= kTableEndDay; ++day) {
      const TDateTime value = DateTimeOf(day);
      const year_month_day date = CivilDay(day);
      std::u16string name, national;
      IsHoliday(f, value, name);
      IsNationalHoliday(f, value, national);
      ASSERT_EQ(ToUtf8(name), ToUtf8(HolidayNameByRules(f, value))) << FormatIsoDate(date);
      ASSERT_EQ(ToUtf8(national), ToUtf8(NationalNameByRules(f, value))) << FormatIsoDate(date);
      const auto holiday = HolidayOn(date, f);
      ASSERT_EQ(holiday ? holiday->Name : "", ToUtf8(name)) << FormatIsoDate(date);
      ASSERT_EQ(holiday.has_value(), HolidayCodeByRules(f, day) != 0);
    }
  }
}

// Over 1949..2150 and far years, each list the first query of its years.
TEST(HolidayTable, ListsAgreeWithDayByDay) {
  const struct {
    TEquinoxFormula f;
    year_month_day from, to;
  } spans[] = {
      {efPrevious, 1947y / June / 1, 2153y / February / 1},
      {efNew, 1947y / June / 1, 2153y / February / 1},
      {efEphemeris, 1947y / June / 1, 2153y / February / 1},
      {efNew, 4630y / March / 15, 4651y / December / 31},
      {efPrevious, 9980y / September / 22, 9999y / December / 31},
      {efEphemeris, 2290y / May / 5, 2300y / December / 31},
  };
  for (const auto& [f, from, to] : spans) {
    std::vector<year_month_day> expected;
    const TDayNumber first = DayNumber(sys_days{from});
    const TDayNumber last = DayNumber(sys_days{to});
    for (TDayNumber day = first; day <= last; ++day) {
      if (HolidayCodeByRules(f, day) != 0) expected.push_back(CivilDay(day));
    }
    const auto listed = HolidaysBetween(CivilDay(first), CivilDay(last), f);
    ASSERT_EQ(listed.size(), expected.size());
    // Provisional by the rules: an equinox day, or next to one for a
    // citizens' holiday, or in the run a substitute stands in for.
    const auto isEquinox = [&](TDayNumber Day) {
      const std::u16string_view name = HolidayNameByRules(f, DateTimeOf(Day));
      return name == names::VernalEquinoxDay || name == names::AutumnalEquinoxDay;
    };
    for (std::size_t i = 0; i < listed.size(); ++i) {
      ASSERT_EQ(listed[i].Date, expected[i]);
      const TDayNumber day = DayNumber(sys_days{expected[i]});
      ASSERT_EQ(listed[i].Name, ToUtf8(HolidayNameByRules(f, DateTimeOf(day))));
      bool provisional = false;
      if (int(expected[i].year()) > kLastAnnouncedYear) {
        switch (listed[i].Kind) {
          case THolidayKind::National: provisional = isEquinox(day); break;
          case THolidayKind::Citizens: provisional = isEquinox(day - 1) || isEquinox(day + 1); break;
          case THolidayKind::Substitute:
            for (TDayNumber d = DayNumber(sys_days{*listed[i].SubstituteFor}); d < day; ++d)
              provisional = provisional || isEquinox(d);
            break;
          case THolidayKind::Listed: ADD_FAILURE() << "the rules list no day of a list"; break;
        }
      }
      ASSERT_EQ(listed[i].Provisional, provisional) << FormatIsoDate(expected[i]);
      // The lists and HolidayOn's shortcut give the same record, cause and mark included.
      ASSERT_EQ(listed[i], HolidayOn(expected[i], f)) << FormatIsoDate(expected[i]);
      if (i > 0) {
        ASSERT_EQ(NextHoliday(expected[i - 1], f)->Date, expected[i]);
        ASSERT_EQ(PreviousHoliday(expected[i], f)->Date, expected[i - 1]);
      }
    }
  }
}

// A business calendar's answers against a day-by-day reference built on the
// rules, over days before, in and after the table.
struct TReference {
  std::vector<bool> Business;  // from First
  TDayNumber First;

  TReference(TDayNumber From, TDayNumber To, TEquinoxFormula F, unsigned WeekendMask, bool Bank,
             std::vector<std::pair<TDayNumber, TDayNumber>> Closed,
             std::vector<std::pair<TDayNumber, TDayNumber>> Open)
      : First(From) {
    for (TDayNumber day = From; day < To; ++day) {
      const auto in = [day](const auto& Ranges) {
        for (const auto& [a, b] : Ranges) {
          if (day >= a && day <= b) return true;
        }
        return false;
      };
      const year_month_day date = CivilDay(day);
      const bool bankDay =
          (date.month() == December && date.day() == day_t(31)) ||
          (date.month() == January && (date.day() == day_t(2) || date.day() == day_t(3)));
      bool business = !(WeekendMask >> weekday{SysDay(day)}.c_encoding() & 1) &&
                      !(Bank && bankDay) && !in(Closed) && HolidayCodeByRules(F, day) == 0;
      Business.push_back(business || in(Open));
    }
  }
  using day_t = std::chrono::day;
  bool At(TDayNumber Day) const { return Business[static_cast<std::size_t>(Day - First)]; }
};

TEST(BusinessCalendar, AgreesWithADayByDayReference) {
  const TDayNumber from = DayNumber(sys_days{1947y / September / 1});
  const TDayNumber to = DayNumber(sys_days{2152y / April / 1});
  const TDayNumber tableStart = kDenseFirstDay, tableEnd = kDenseEndDay;
  // Far years, where the days go a year at a time.
  const TDayNumber firstYears = kFirstDay, firstYearsEnd = DayNumber(sys_days{year{12} / March / 1});
  const TDayNumber lastYears = DayNumber(sys_days{9981y / May / 1}), lastYearsEnd = kLastDay + 1;
  const TDayNumber ephemerisEnd = DayNumber(sys_days{2301y / January / 1});
  const struct {
    const char* tag;
    TDayNumber from, to;
    TEquinoxFormula formula;
    std::vector<weekday> weekend;
    bool bank;
    std::vector<std::pair<TDayNumber, TDayNumber>> closed, open;
  } cases[] = {
      {"plain, new formulas", from, to, efNew, {Saturday, Sunday}, false, {}, {}},
      {"plain, ephemeris", from, to, efEphemeris, {Saturday, Sunday}, false, {}, {}},
      {"banks, previous formulas", from, to, efPrevious, {Saturday, Sunday}, true, {}, {}},
      {"Friday weekend, ranges across the table's ends",
       from,
       to,
       efNew,
       {Friday},
       true,
       {{tableStart - 40, tableStart + 30}, {tableEnd - 100, tableEnd + 5}, {from + 3, from + 3}},
       {{tableStart - 5, tableStart + 2}, {tableEnd - 1, tableEnd + 70}}},
      {"no weekend", from, to, efNew, {}, false, {{from + 100, to - 100}}, {{from + 200, from + 300}}},
      {"every day closed, some open",
       from,
       to,
       efPrevious,
       {Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday},
       false,
       {},
       {{tableStart + 1000, tableStart + 1010},
        {tableEnd + 7, tableEnd + 9},
        {from + 1, from + 1}}},
      {"the first years, banks, ranges", firstYears, firstYearsEnd, efNew, {Sunday}, true,
       {{firstYears + 400, firstYears + 800}, {firstYears + 2, firstYears + 2}},
       {{firstYears + 500, firstYears + 520}}},
      {"the last years, banks, ranges", lastYears, lastYearsEnd, efPrevious, {Saturday, Sunday},
       true, {{lastYears + 1000, lastYears + 1400}, {kLastDay - 3, kLastDay}},
       {{lastYears + 1200, lastYears + 1210}, {kLastDay - 1, kLastDay - 1}}},
      {"the last years, banks, no range", lastYears, lastYearsEnd, efPrevious, {Saturday, Sunday},
       true, {}, {}},
      {"the first years, Friday and Saturday", firstYears, firstYearsEnd, efNew, {Friday, Saturday},
       false, {}, {}},
      {"the ephemeris's last years", DayNumber(sys_days{2280y / January / 1}), ephemerisEnd,
       efEphemeris, {Saturday, Sunday}, true, {{ephemerisEnd - 50, ephemerisEnd - 40}}, {}},
  };
  std::mt19937 random(20261222);
  for (const auto& c : cases) {
    unsigned mask = 0;
    for (const weekday w : c.weekend) mask |= 1u << w.c_encoding();
    const auto make = [&] {
      TBusinessCalendar calendar(c.formula);
      calendar.SetWeekend(c.weekend).SetBankHolidays(c.bank);
      for (const auto& [a, b] : c.closed) calendar.AddClosed(CivilDay(a), CivilDay(b));
      for (const auto& [a, b] : c.open) calendar.AddOpen(CivilDay(a), CivilDay(b));
      return calendar;
    };
    const TBusinessCalendar calendar = make();
    const TReference reference(c.from, c.to, c.formula, mask, c.bank, c.closed, c.open);

    std::vector<std::int64_t> counted{0};  // counted[i]: business days in [c.from, c.from + i)
    for (TDayNumber day = c.from; day < c.to; ++day) {
      ASSERT_EQ(calendar.IsBusinessDay(CivilDay(day)), reference.At(day))
          << c.tag << ' ' << FormatIsoDate(CivilDay(day));
      counted.push_back(counted.back() + reference.At(day));
    }
    std::uniform_int_distribution<TDayNumber> pick(c.from, c.to - 1);
    const auto countTo = [&](TDayNumber Day) { return counted[static_cast<std::size_t>(Day - c.from)]; };
    for (int i = 0; i < 3000; ++i) {
      const TDayNumber a = pick(random), b = pick(random);
      // [a, b), or (b, a] negated.
      const std::int64_t expected = a <= b ? countTo(b) - countTo(a) : countTo(b + 1) - countTo(a + 1);
      ASSERT_EQ(calendar.BusinessDaysBetween(CivilDay(a), CivilDay(b)), expected)
          << c.tag << ' ' << FormatIsoDate(CivilDay(a)) << ' ' << FormatIsoDate(CivilDay(b));
      // Advance from a by the count of [a, b) when a and b are business days lands on b.
      if (a < b && reference.At(a) && reference.At(b) && expected > 0) {
        ASSERT_EQ(calendar.Advance(CivilDay(a), expected), CivilDay(b)) << c.tag;
        ASSERT_EQ(calendar.Advance(CivilDay(b), -expected), CivilDay(a)) << c.tag;
      }
      // A calendar's first queries go by the day table, its later ones by
      // the words it builds: a new calendar answers the same.
      if (i % 10 == 0) {
        const TBusinessCalendar fresh = make();
        ASSERT_EQ(fresh.BusinessDaysBetween(CivilDay(a), CivilDay(b)), expected) << c.tag << " new";
        ASSERT_EQ(fresh.IsBusinessDay(CivilDay(a)), reference.At(a)) << c.tag << " new";
        if (a < b && reference.At(a) && reference.At(b) && expected > 0) {
          ASSERT_EQ(fresh.Advance(CivilDay(a), expected), CivilDay(b)) << c.tag << " new";
          ASSERT_EQ(fresh.Advance(CivilDay(b), -expected), CivilDay(a)) << c.tag << " new";
        }
      }
    }
  }
}

}  // namespace
}  // namespace calendar

namespace calendar {
namespace {

// Around years whose equinox formula fails, a count, an offset or a roll
// throws exactly when a day by day walk would: when a day it needs reaches
// the failing equinox. Days that the weekend or a closed range decide need
// no holiday.
TEST(BusinessCalendar, RefusesOnlyWhereTheAnswerNeedsAFailingYear) {
  const struct {
    TEquinoxFormula formula;
    year_month_day from, to;
  } spans[] = {
      {efEphemeris, 2298y / June / 1, 2303y / June / 1},
      {efNew, 4649y / June / 1, 4654y / June / 1},
      {efNew, 4918y / January / 1, 4923y / January / 1},
      {efNew, 4957y / June / 1, 4962y / June / 1},
  };
  std::mt19937 random(4652);
  for (const auto& s : spans) for (const bool closure : {true, false}) {
    TBusinessCalendar calendar(s.formula);
    calendar.SetBankHolidays(true);
    // A closure over one March: its days need no equinox.
    const year_month_day marchFirst = year_month_day{sys_days{s.from} + days{300}}.year() / March / 1;
    if (closure) calendar.AddClosed(marchFirst, marchFirst.year() / March / 31);
    const TDayNumber first = DayNumber(sys_days{s.from}), last = DayNumber(sys_days{s.to});
    // The reference: each day on its own, 1 or 0, or -1 where it throws.
    std::vector<int> day;
    for (TDayNumber d = first; d <= last; ++d) {
      try {
        day.push_back(calendar.IsBusinessDay(CivilDay(d)));
      } catch (const EConvertError&) {
        day.push_back(-1);
      }
    }
    ASSERT_NE(std::count(day.begin(), day.end(), -1), 0);
    ASSERT_NE(std::count(day.begin(), day.end(), 1), 0);
    const auto at = [&](TDayNumber D) { return day[static_cast<std::size_t>(D - first)]; };
    std::uniform_int_distribution<TDayNumber> pick(first + 40, last - 810);
    std::uniform_int_distribution<int> length(0, closure ? 120 : 800), steps(-20, 20);
    for (int i = 0; i < 2000; ++i) {
      const TDayNumber a = pick(random), b = a + length(random);
      // Count [a, b): throws when a day of it does.
      std::int64_t expected = 0;
      bool throws = false;
      for (TDayNumber d = a; d < b; ++d) {
        throws = throws || at(d) < 0;
        expected += at(d) == 1;
      }
      try {
        const std::int64_t counted = calendar.BusinessDaysBetween(CivilDay(a), CivilDay(b));
        ASSERT_FALSE(throws) << FormatIsoDate(CivilDay(a)) << ".." << FormatIsoDate(CivilDay(b));
        ASSERT_EQ(counted, expected) << FormatIsoDate(CivilDay(a));
      } catch (const EConvertError&) {
        ASSERT_TRUE(throws) << "false refusal " << FormatIsoDate(CivilDay(a)) << ".."
                            << FormatIsoDate(CivilDay(b));
      }
      // Advance from a, rolled forwards: the walk stops at the first day that throws.
      const int n = steps(random);
      const int step = n < 0 ? -1 : 1;
      std::optional<TDayNumber> found;
      bool walkThrows = false;
      TDayNumber d = a;
      for (; at(d) == 0; ++d) {}  // the roll
      if (at(d) < 0) {
        walkThrows = true;
      } else {
        for (int left = std::abs(n); left > 0 && !walkThrows;) {
          d += step;
          if (at(d) < 0) walkThrows = true;
          else left -= at(d);
        }
        if (!walkThrows) found = d;
      }
      try {
        const year_month_day result = calendar.Advance(CivilDay(a), n);
        ASSERT_FALSE(walkThrows) << "advance " << FormatIsoDate(CivilDay(a)) << ' ' << n;
        ASSERT_EQ(DayNumber(sys_days{result}), *found) << FormatIsoDate(CivilDay(a)) << ' ' << n;
      } catch (const EConvertError&) {
        ASSERT_TRUE(walkThrows) << "false refusal: advance " << FormatIsoDate(CivilDay(a)) << ' ' << n;
      }
    }
  }
}

}  // namespace
}  // namespace calendar

// THolidayCalendar: an official list over the rules, and TBusinessCalendar
// built on one.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <thread>

#include "calendar/HolidayCalendar.h"

namespace calendar {
namespace {

using namespace std::chrono;

// A list for 2027 that leaves out National Foundation Day (a Thursday),
// renames nothing, and adds a day of its own (a Monday); and one day of
// 2030, so that 2028 and 2029 lie before its last year.
TOfficialList TestList() {
  std::vector<TOfficialDay> days;
  for (const THoliday& h : HolidaysIn(2027y))
    if (h.Date != 2027y / February / 11) days.push_back({h.Date, std::string(h.Name)});
  days.push_back({2027y / May / 10, "特別の休日"});
  days.push_back({2030y / January / 1, "元日"});
  return TOfficialList(days);
}

TEST(HolidayCalendar, TheListDecidesItsYearsAndTheRulesTheOthers) {
  const THolidayCalendar holidays(efEphemeris, TestList());
  // A day of the list that the rules have keeps the law's name and kind.
  const auto newYear = holidays.HolidayOn(2027y / January / 1);
  ASSERT_TRUE(newYear);
  EXPECT_EQ(*newYear, *HolidayOn(2027y / January / 1));
  // A day only in the list keeps the list's name, of its own kind.
  const auto own = holidays.HolidayOn(2027y / May / 10);
  ASSERT_TRUE(own);
  EXPECT_EQ(own->Name, "特別の休日");
  EXPECT_EQ(own->Kind, THolidayKind::Listed);
  // A rules holiday missing from the list is none.
  EXPECT_FALSE(holidays.HolidayOn(2027y / February / 11));
  EXPECT_FALSE(holidays.IsHoliday(2027y / February / 11));
  EXPECT_TRUE(holidays.IsHoliday(2027y / May / 10));
  // 2030 names one day: its other holidays are none.
  EXPECT_FALSE(holidays.IsHoliday(2030y / January / 14));
  // Years the list leaves out follow the rules, provisional marks and all,
  // even between its years: the list announces only the years it names.
  const auto equinox = HolidayOn(2028y / March / 20);
  ASSERT_TRUE(equinox && equinox->Provisional);
  EXPECT_EQ(holidays.HolidayOn(2028y / March / 20), equinox);
  EXPECT_EQ(holidays.HolidaysIn(2029y), HolidaysIn(2029y));
  EXPECT_EQ(holidays.NextHoliday(2028y / March / 1), equinox);
  EXPECT_TRUE(holidays.HolidayOn(2031y / March / 21)->Provisional);
  EXPECT_EQ(holidays.HolidaysIn(2026y), HolidaysIn(2026y));
}

TEST(HolidayCalendar, AListedDayIsNeverProvisional) {
  // The rules' equinox day of 2031 is provisional; a list that names it announces it.
  const auto rules = HolidayOn(2031y / March / 21);
  ASSERT_TRUE(rules && rules->Provisional);
  const THolidayCalendar holidays(efEphemeris, TOfficialList({{2031y / March / 21, "春分の日"}}));
  const auto listed = holidays.HolidayOn(2031y / March / 21);
  ASSERT_TRUE(listed);
  EXPECT_EQ(listed->Kind, THolidayKind::National);
  EXPECT_FALSE(listed->Provisional);
  EXPECT_FALSE(holidays.HolidaysIn(2031y).at(0).Provisional);
  EXPECT_FALSE(holidays.NextHoliday(2031y / March / 1)->Provisional);
  EXPECT_FALSE(holidays.PreviousHoliday(2031y / March / 22)->Provisional);
}

TEST(HolidayCalendar, NextAndPreviousNeverGiveADayTheListTakesAway) {
  // A list that names only 2030, without its New Year's Day.
  const THolidayCalendar holidays(efEphemeris, TOfficialList({{2030y / May / 5, "こどもの日"}}));
  EXPECT_FALSE(holidays.HolidayOn(2030y / January / 1));
  EXPECT_EQ(holidays.NextHoliday(2029y / December / 31)->Date, 2030y / May / 5);
  EXPECT_EQ(holidays.NextHoliday(2029y / November / 24)->Date, 2030y / May / 5);
  EXPECT_EQ(holidays.NextHoliday(2030y / May / 5)->Date, 2031y / January / 1);
  EXPECT_EQ(holidays.PreviousHoliday(2031y / January / 1)->Date, 2030y / May / 5);
  EXPECT_EQ(holidays.PreviousHoliday(2030y / May / 5)->Date, HolidaysIn(2029y).back().Date);
  EXPECT_EQ(holidays.HolidaysBetween(2029y / November / 24, 2031y / January / 1).size(), 2u);
}

TEST(HolidayCalendar, AListOf1948AnswersAlikeWhateverWasAskedBefore) {
  // 1948 from the law's first day, with its Constitution Day left out, and 1950.
  std::vector<TOfficialDay> listed;
  for (const THoliday& h : HolidaysIn(1948y))
    if (h.Date != 1948y / November / 3) listed.push_back({h.Date, std::string(h.Name)});
  listed.push_back({1950y / January / 1, "元日"});
  const TOfficialList list(listed);
  for (const TEquinoxFormula f : {efPrevious, efNew, efEphemeris}) {
    // IsHoliday first, on a calendar nothing has been asked of, then HolidayOn, then IsHoliday
    // again.
    const THolidayCalendar holidays(f, list);
    std::vector<bool> first;
    for (sys_days d = 1947y / January / 1; d <= 1951y / December / 31; d += days{1})
      first.push_back(holidays.IsHoliday(year_month_day{d}));
    std::size_t i = 0;
    for (sys_days d = 1947y / January / 1; d <= 1951y / December / 31; d += days{1}, ++i) {
      const year_month_day day{d};
      ASSERT_EQ(first[i], holidays.HolidayOn(day).has_value()) << FormatIsoDate(day);
      ASSERT_EQ(holidays.IsHoliday(day), first[i]) << FormatIsoDate(day);
      const bool inList = list.Find(day) != nullptr;
      if (day.year() == 1948y || day.year() == 1950y) {
        ASSERT_EQ(first[i], inList) << FormatIsoDate(day);
      }
    }
    EXPECT_FALSE(holidays.IsHoliday(1948y / November / 3));
    EXPECT_TRUE(holidays.IsHoliday(1949y / November / 3));
    EXPECT_FALSE(holidays.IsHoliday(1950y / January / 15));
  }
}

TEST(HolidayCalendar, IncompleteYearsAreThoseFarShortOfTheRulesOrCutShort) {
  std::vector<TOfficialDay> days;
  for (const int y : {2017, 2018}) {
    for (const THoliday& h : HolidaysIn(year{y}))
      if (y == 2017 || h.Date <= 2018y / November / 23)
        days.push_back({h.Date, std::string(h.Name)});
  }
  days.push_back({2030y / May / 10, "特別の休日"});
  const std::size_t in2018 = HolidaysIn(2018y).size();
  const auto kept2018 = static_cast<std::int64_t>(std::count_if(
      days.begin(), days.end(), [](const TOfficialDay& D) { return D.Date.year() == 2018y; }));
  // 2017 is whole; 2018 lacks only its end, yet it is the list's last year but one:
  // only the last year is cut short. 2030 holds one day of the rules' 16.
  EXPECT_EQ(IncompleteYears(TOfficialList(days)),
            (std::vector<TIncompleteYear>{
                {2030y, 1, static_cast<std::int64_t>(HolidaysIn(2030y).size())}}));
  days.pop_back();
  EXPECT_EQ(IncompleteYears(TOfficialList(days)),
            (std::vector<TIncompleteYear>{{2018y, kept2018, static_cast<std::int64_t>(in2018)}}));
  EXPECT_LT(kept2018, static_cast<std::int64_t>(in2018));
  // Half the rules' days (rounded up) is not too few; one fewer is.
  for (const int y : {2016, 2019}) {  // an odd count and an even one
    std::vector<TOfficialDay> half;
    for (const THoliday& h : HolidaysIn(year{y})) half.push_back({h.Date, std::string(h.Name)});
    const std::size_t keep = (half.size() + 1) / 2;
    half.erase(half.begin() + static_cast<std::ptrdiff_t>(keep - 1), half.end() - 1);
    EXPECT_TRUE(IncompleteYears(TOfficialList(half)).empty());
    half.erase(half.begin());
    EXPECT_EQ(IncompleteYears(TOfficialList(half)).size(), 1u);
  }
  EXPECT_TRUE(IncompleteYears(TOfficialList({{2027y / January / 1, "元日"}}), efNew).size() == 1);
  // A year past the ephemeris is the list's alone.
  EXPECT_TRUE(IncompleteYears(TOfficialList({{2400y / January / 1, "元日"}})).empty());
}

TEST(HolidayCalendar, RangesAndSearchesAgreeWithTheDayByDayAnswer) {
  const THolidayCalendar holidays(efEphemeris, TestList());
  std::vector<THoliday> dayByDay;
  for (sys_days d = 2025y / December / 1; d <= 2031y / January / 31; d += days{1})
    if (const auto h = holidays.HolidayOn(year_month_day{d})) dayByDay.push_back(*h);
  EXPECT_EQ(holidays.HolidaysBetween(2025y / December / 1, 2031y / January / 31), dayByDay);
  // Each holiday's next and previous are its neighbours in the list.
  for (std::size_t i = 1; i + 1 < dayByDay.size(); ++i) {
    EXPECT_EQ(holidays.NextHoliday(dayByDay[i].Date), dayByDay[i + 1]) << FormatIsoDate(dayByDay[i].Date);
    EXPECT_EQ(holidays.PreviousHoliday(dayByDay[i].Date), dayByDay[i - 1]) << FormatIsoDate(dayByDay[i].Date);
  }
  // Across the years of 2030 that the list empties: from 2029-12-24 the next is 2030-01-01,
  // and from 2030-01-02 the next is the rules' 2031-01-01.
  EXPECT_EQ(holidays.NextHoliday(2029y / December / 24)->Date, 2030y / January / 1);
  EXPECT_EQ(holidays.NextHoliday(2030y / January / 2)->Date, 2031y / January / 1);
  EXPECT_EQ(holidays.PreviousHoliday(2031y / January / 1)->Date, 2030y / January / 1);
  EXPECT_EQ(holidays.PreviousHoliday(2030y / January / 1)->Date, HolidaysIn(2029y).back().Date);
}

TEST(HolidayCalendar, IsHolidayAnswersAsHolidayOnUnderEverySet) {
  for (const TEquinoxFormula f : {efPrevious, efNew, efEphemeris}) {
    const THolidayCalendar holidays(f, TestList());
    for (sys_days d = 1940y / January / 1; d <= 2160y / December / 31; d += days{1}) {
      const year_month_day day{d};
      bool throws = false;
      std::optional<THoliday> on;
      try {
        on = holidays.HolidayOn(day);
      } catch (const EConvertError&) {
        throws = true;
      }
      if (throws) {
        EXPECT_THROW(holidays.IsHoliday(day), EConvertError) << FormatIsoDate(day);
      } else {
        ASSERT_EQ(holidays.IsHoliday(day), on.has_value()) << FormatIsoDate(day) << " " << FormulaName(f);
      }
    }
  }
}

TEST(HolidayCalendar, WithoutAListItAnswersAsTheFreeFunctions) {
  for (const TEquinoxFormula f : {efPrevious, efNew, efEphemeris}) {
    const THolidayCalendar holidays(f);
    EXPECT_EQ(holidays.HolidaysIn(2055y), HolidaysIn(2055y, f));
    EXPECT_EQ(holidays.HolidayOn(2055y / March / 20), HolidayOn(2055y / March / 20, f));
    EXPECT_EQ(holidays.NextHoliday(2055y / March / 1), NextHoliday(2055y / March / 1, f));
  }
  EXPECT_THROW(THolidayCalendar().HolidayOn(2301y / March / 20), EConvertError);
  EXPECT_THROW(THolidayCalendar().HolidayOn(2027y / February / 30), EConvertError);
}

TEST(HolidayCalendar, TheListRefusesWhatNoListHolds) {
  const std::vector<std::vector<TOfficialDay>> bad = {
      {},
      {{1948y / July / 19, "x"}},
      {{2027y / January / 1, ""}},
      {{2027y / January / 1, "元日"}, {2027y / January / 1, "元日"}},
      {{2027y / February / 30, "x"}},
  };
  for (const auto& days : bad) EXPECT_THROW(TOfficialList{days}, std::invalid_argument);
  EXPECT_NO_THROW(TOfficialList({{1948y / July / 20, "x"}, {9999y / December / 31, "y"}}));
}

TEST(HolidayCalendar, BusinessDaysFollowTheList) {
  const THolidayCalendar holidays(efEphemeris, TestList());
  TBusinessCalendar business(holidays);
  business.SetBankHolidays(true);
  TBusinessCalendar rules;
  rules.SetBankHolidays(true);
  EXPECT_TRUE(business.IsBusinessDay(2027y / February / 11));
  EXPECT_FALSE(business.IsBusinessDay(2027y / May / 10));
  EXPECT_FALSE(business.IsBusinessDay(2030y / January / 1));
  EXPECT_TRUE(business.IsBusinessDay(2030y / January / 14));  // Coming of Age Day, not listed
  EXPECT_FALSE(rules.IsBusinessDay(2030y / January / 14));
  // Counts and offsets against the day-by-day verdict, before and after
  // the calendar builds its dense tables (on its eighth query).
  const auto open = [&](sys_days D) {
    const year_month_day day{D};
    const weekday w{D};
    return w != Saturday && w != Sunday && !IsBankHoliday(day) && !holidays.IsHoliday(day);
  };
  for (int round = 0; round < 10; ++round) {
    std::int64_t count = 0;
    for (sys_days d = 2026y / December / 20; d < 2030y / February / 1; d += days{1}) {
      EXPECT_EQ(business.IsBusinessDay(year_month_day{d}), open(d)) << FormatIsoDate(year_month_day{d});
      count += open(d);
    }
    EXPECT_EQ(business.BusinessDaysBetween(2026y / December / 20, 2030y / February / 1), count);
    EXPECT_EQ(business.Advance(2027y / February / 10, 1), 2027y / February / 11);
    EXPECT_EQ(business.Advance(2027y / May / 7, 1), 2027y / May / 11);
  }
  EXPECT_EQ(business.BusinessDaysBetween(2027y / January / 1, 2028y / January / 1),
            rules.BusinessDaysBetween(2027y / January / 1, 2028y / January / 1));  // one in, one out
}

TEST(HolidayCalendar, CalendarsOnDifferentListsAnswerAtOnce) {
  const THolidayCalendar withList(efEphemeris, TestList());
  const THolidayCalendar without(efEphemeris);
  bool a = false, b = true;
  std::thread one([&] { for (int i = 0; i < 1000; ++i) a = withList.IsHoliday(2027y / May / 10); });
  std::thread two([&] { for (int i = 0; i < 1000; ++i) b = without.IsHoliday(2027y / May / 10); });
  one.join();
  two.join();
  EXPECT_TRUE(a);
  EXPECT_FALSE(b);
}

TEST(HolidayCalendar, TheCabinetOfficeListMatchesTheRules) {
  std::vector<TOfficialDay> days;
  for (int y = 1955; y <= 2026; ++y)
    for (const THoliday& h : HolidaysIn(year{y})) days.push_back({h.Date, std::string(h.Name)});
  const TListComparison same = CompareWithRules(TOfficialList(days));
  EXPECT_EQ(same.Years, 72);
  EXPECT_EQ(same.DaysCompared, 26298);
  EXPECT_TRUE(same.Differences.empty());
  // One day removed, one renamed, one added: three differences in date order.
  days.erase(days.begin());                      // 1955-01-01
  days[0].Name = "休日";                          // 1955-01-15, a national holiday
  days.push_back({1955y / January / 2, "x"});
  const TListComparison differ = CompareWithRules(TOfficialList(days));
  ASSERT_EQ(differ.Differences.size(), 3u);
  EXPECT_EQ(differ.Differences[0].Date, 1955y / January / 1);
  EXPECT_FALSE(differ.Differences[0].Listed);
  EXPECT_EQ(differ.Differences[1].Date, 1955y / January / 2);
  EXPECT_FALSE(differ.Differences[1].Rules);
  EXPECT_EQ(differ.Differences[2].Date, 1955y / January / 15);
  EXPECT_EQ(*differ.Differences[2].Listed, "休日");
}

TEST(HolidayCalendar, TheListsOwnNamesMatchTheLaws) {
  const auto on = [](year_month_day D) { return *HolidayOn(D); };
  EXPECT_TRUE(ListNameMatches("休日", on(2019y / May / 6)));        // 振替休日
  EXPECT_TRUE(ListNameMatches("休日", on(2019y / April / 30)));     // 国民の休日
  EXPECT_FALSE(ListNameMatches("休日", on(2019y / May / 3)));
  EXPECT_TRUE(ListNameMatches("休日（祝日扱い）", on(2019y / May / 1)));
  EXPECT_TRUE(ListNameMatches("結婚の儀", on(1959y / April / 10)));
  EXPECT_TRUE(ListNameMatches("体育の日（スポーツの日）", on(2019y / October / 14)));
  EXPECT_FALSE(ListNameMatches("元日", on(2019y / October / 14)));
}

}  // namespace
}  // namespace calendar

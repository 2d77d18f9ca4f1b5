// The calendars of the institutions: each closed day with its reason and
// source, the year edges of their history, and the counts and searches that
// skip years (from the year summaries) against the days one by one.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "calendar/HolidayCalendar.h"
#include "calendar/tests/SaturdayHistory.h"

namespace calendar {
namespace {

using namespace std::chrono;

constexpr std::array kInstitutions{TInstitution::National, TInstitution::Banks,
                                   TInstitution::Government, TInstitution::Exchange};

TBusinessCalendar CalendarOf(TInstitution Institution, TEquinoxFormula Formula = efEphemeris) {
  TBusinessCalendar calendar(Formula);
  return calendar.SetInstitution(Institution);
}

// The keys of the reasons of Day, joined: "holiday+market_holiday".
std::string KeysOf(const TBusinessCalendar& Calendar, year_month_day Day) {
  std::string keys;
  for (const TClosedReason& reason : Calendar.ClosedReasons(Day)) {
    if (!keys.empty()) keys += '+';
    keys += reason.Key;
  }
  return keys;
}

// Each row: a day, and its reasons under each calendar, in the order of
// kInstitutions ("" for a business day).
struct TRow {
  year_month_day Day;
  std::array<const char*, 4> Keys;
};

TEST(Institutions, EveryClosedDayWithItsReasons) {
  const TRow kRows[] = {
      // Banks: 12-31, 01-02, 01-03; the government also 12-29, 12-30 (the
      // year's end 2019/2020, Monday to Friday); the exchange as banks.
      {2019y / December / 27, {"", "", "", ""}},
      {2019y / December / 30, {"", "", "government_holiday", ""}},
      {2019y / December / 31, {"", "bank_holiday", "government_holiday", "market_holiday"}},
      {2020y / January / 1,
       {"holiday", "holiday", "holiday+government_holiday", "holiday+market_holiday"}},
      {2020y / January / 2, {"", "bank_holiday", "government_holiday", "market_holiday"}},
      {2020y / January / 3, {"", "bank_holiday", "government_holiday", "market_holiday"}},
      {2020y / January / 6, {"", "", "", ""}},
      // 01-02 as a substitute holiday, 2017; a weekend closure, 2022-01-02.
      {2017y / January / 2,
       {"holiday", "holiday+bank_holiday", "holiday+government_holiday", "holiday+market_holiday"}},
      {2022y / January / 2,
       {"weekend", "weekend+bank_holiday", "weekend+government_holiday",
        "weekend+market_holiday"}},
      // The exchange closed 12-29 and 12-30 until 1988, and opened them from 1989.
      {1988y / December / 29, {"", "", "government_holiday", "market_holiday"}},
      {1988y / December / 30, {"", "", "government_holiday", "market_holiday"}},
      {1989y / December / 29, {"", "", "government_holiday", ""}},
      {1947y / December / 29, {"", "", "government_holiday", "market_holiday"}},
      // Before the law of 1948 no day is a holiday: 01-01 is closed by the
      // government and the exchange only. 1949-01-01 is a Saturday, which
      // only the national calendar's weekend closes in 1949.
      {1948y / January / 1, {"", "", "government_holiday", "market_holiday"}},
      {1949y / January / 1,
       {"weekend+holiday", "holiday", "holiday+government_holiday", "holiday+market_holiday"}},
      // The exchange's own days, with the reasons of its record.
      {1951y / February / 15, {"", "", "", "heavy_snow"}},
      {1953y / February / 9, {"", "", "", "trading_volume"}},
      {1954y / October / 26, {"", "", "", "staff_strike"}},
      {2020y / October / 1, {"", "", "", "trading_halt"}},
      {2020y / October / 2, {"", "", "", ""}},
  };
  for (std::size_t i = 0; i < kInstitutions.size(); ++i) {
    const TBusinessCalendar calendar = CalendarOf(kInstitutions[i]);
    for (const TRow& row : kRows) {
      std::string expected = row.Keys[i];
      // Holiday and weekend come first, in that order.
      if (expected.starts_with("weekend+holiday"))
        expected = "holiday+weekend" + expected.substr(15);
      EXPECT_EQ(KeysOf(calendar, row.Day), expected)
          << FormatIsoDate(row.Day) << " " << InstitutionName(kInstitutions[i]);
      EXPECT_EQ(calendar.IsBusinessDay(row.Day), expected.empty())
          << FormatIsoDate(row.Day) << " " << InstitutionName(kInstitutions[i]);
    }
  }
}

TEST(Institutions, ReasonsCarryTheirTextAndSource) {
  const TReasonSource exchange{"tokyo_stock_exchange", "東京証券取引所", "Tokyo Stock Exchange"};
  EXPECT_EQ(CalendarOf(TInstitution::Exchange).ClosedReasons(2020y / October / 1),
            (std::vector<TClosedReason>{
                {TClosedReasonKind::TradingHalt, "trading_halt", "売買停止", "trading halt", exchange}}));
  EXPECT_EQ(CalendarOf(TInstitution::Exchange).ClosedReasons(1951y / February / 15),
            (std::vector<TClosedReason>{
                {TClosedReasonKind::HeavySnow, "heavy_snow", "大雪による臨時休業",
                 "closed for heavy snow",
                 {"nikkei_1951_02_16", "日本経済新聞 1951年2月16日",
                  "Nihon Keizai Shimbun, 1951-02-16"}}}));
  EXPECT_EQ(CalendarOf(TInstitution::Exchange).ClosedReasons(1953y / February / 9).at(0).Source.Key,
            "nikkei_1953_02_10");
  EXPECT_EQ(CalendarOf(TInstitution::Exchange).ClosedReasons(1954y / October / 26).at(0).Kind,
            TClosedReasonKind::StaffStrike);
  EXPECT_EQ(CalendarOf(TInstitution::Banks).ClosedReasons(2019y / December / 31).at(0).Source,
            (TReasonSource{"banking_act_order_article_5", "銀行法施行令 第5条",
                           "Banking Act Enforcement Order, Article 5"}));
  // The government's year-end days cite what was in force in their year:
  // the act from 1989, the decree of 1873 before, and before 1873 a text
  // that says no source is known.
  const TReasonSource act{"administrative_organs_holidays_act_article_1",
                          "行政機関の休日に関する法律 第1条",
                          "Act on Holidays of Administrative Organs, Article 1"};
  const TReasonSource decree{"dajokan_decree_1873_2", "明治6年太政官布告第2号",
                             "Grand Council of State Decree No. 2 of 1873"};
  const struct {
    year_month_day Day;
    TReasonSource Source;
  } kSources[] = {
      {2019y / December / 30, act}, {1989y / January / 3, act}, {1988y / December / 29, decree},
      {1873y / January / 2, decree}, {1872y / December / 30, {"no_source", "出典なし", "no source"}},
  };
  for (const auto& row : kSources) {
    const std::vector<TClosedReason> reasons =
        CalendarOf(TInstitution::Government).ClosedReasons(row.Day);
    ASSERT_FALSE(reasons.empty()) << FormatIsoDate(row.Day);
    EXPECT_EQ(reasons.back().Key, "government_holiday") << FormatIsoDate(row.Day);
    EXPECT_EQ(reasons.back().Source, row.Source) << FormatIsoDate(row.Day);
  }
  const std::vector<TClosedReason> newYear =
      CalendarOf(TInstitution::National).ClosedReasons(2020y / January / 1);
  ASSERT_EQ(newYear.size(), 1u);
  EXPECT_EQ(newYear[0].Japanese, "元日");
  EXPECT_EQ(newYear[0].English, "New Year's Day");
  EXPECT_EQ(newYear[0].Source.Japanese, "国民の祝日に関する法律");

  // A day closed by hand and then opened keeps its reasons, and is a business day.
  TBusinessCalendar opened = CalendarOf(TInstitution::Exchange);
  opened.AddClosed(2020y / October / 1).AddOpen(2020y / October / 1);
  EXPECT_EQ(KeysOf(opened, 2020y / October / 1), "trading_halt+closed");
  EXPECT_TRUE(opened.IsBusinessDay(2020y / October / 1));
}

TEST(Institutions, NamesAndTheBanksSwitch) {
  for (const TInstitution institution : kInstitutions)
    EXPECT_EQ(InstitutionNamed(InstitutionName(institution)), institution);
  EXPECT_EQ(InstitutionNamed("Banks"), std::nullopt);
  EXPECT_EQ(InstitutionNamed(""), std::nullopt);

  TBusinessCalendar calendar;
  EXPECT_EQ(calendar.SetBankHolidays(true).Institution(), TInstitution::Banks);
  EXPECT_EQ(calendar.BusinessDaysBetween(2019y / January / 1, 2020y / January / 1), 241);
  EXPECT_EQ(calendar.SetBankHolidays(false).Institution(), TInstitution::National);
  EXPECT_EQ(calendar.BusinessDaysBetween(2019y / January / 1, 2020y / January / 1), 244);
  EXPECT_THROW(calendar.SetInstitution(static_cast<TInstitution>(4)), std::invalid_argument);
  EXPECT_EQ(calendar.Institution(), TInstitution::National);
}

// Deadlines move to the next day the offices are open (Article 2 of the act).
TEST(Institutions, GovernmentDeadlineMovesPastTheYearsEnd) {
  const TBusinessCalendar government = CalendarOf(TInstitution::Government);
  EXPECT_EQ(government.Adjust(2026y / December / 29, TRoll::Following), 2027y / January / 4);
  EXPECT_EQ(government.Adjust(2025y / December / 28, TRoll::Following), 2026y / January / 5);
  EXPECT_EQ(government.Adjust(2026y / December / 28, TRoll::Following), 2026y / December / 28);
  EXPECT_EQ(government.Advance(2026y / December / 28, 1), 2027y / January / 4);
  EXPECT_EQ(government.BusinessDaysBetween(2026y / December / 28, 2027y / January / 5), 2);
}

// A calendar that has built its dense days, by asking about 1949..2150 often.
TBusinessCalendar Warmed(TBusinessCalendar Calendar) {
  for (int i = 0; i < 16; ++i) (void)Calendar.IsBusinessDay(2000y / January / (i + 1));
  return Calendar;
}

// Each row: a Saturday, and whether each calendar (in the order of
// kInstitutions) closes it: the last Saturday open and the first closed at
// each change of each institution's Saturdays.
struct TSaturdayRow {
  const char* Tag;
  year_month_day Day;
  std::array<bool, 4> Closed;
};

TEST(Institutions, SaturdaysAsTheLawAndPracticeStoodOnEachDay) {
  const TSaturdayRow kRows[] = {
      {"1949: every calendar but the national one opens", 1949y / May / 21, {1, 0, 0, 0}},
      {"exchange: last third Saturday open", 1972y / October / 21, {1, 0, 0, 0}},
      {"exchange: second Saturdays still open", 1972y / November / 11, {1, 0, 0, 0}},
      {"exchange: first third Saturday closed", 1972y / November / 18, {1, 0, 0, 1}},
      {"banks: last second Saturday open", 1983y / July / 9, {1, 0, 0, 0}},
      {"exchange: last third Saturday closed", 1983y / July / 16, {1, 0, 0, 1}},
      {"first Saturdays open in 1983", 1983y / August / 6, {1, 0, 0, 0}},
      {"banks, exchange: first second Saturday closed", 1983y / August / 13, {1, 1, 0, 1}},
      {"exchange: third Saturdays open again", 1983y / August / 20, {1, 0, 0, 0}},
      {"banks, exchange: last third Saturday open", 1986y / July / 19, {1, 0, 0, 0}},
      {"second Saturdays closed in 1986", 1986y / July / 12, {1, 1, 0, 1}},
      {"banks, exchange: first third Saturday closed", 1986y / August / 16, {1, 1, 0, 1}},
      {"government: second Saturdays open before the act", 1988y / December / 10, {1, 1, 0, 1}},
      {"government: fourth Saturdays open before the act", 1988y / December / 24, {1, 0, 0, 0}},
      {"the day of the era's change: a first Saturday", 1989y / January / 7, {1, 0, 0, 0}},
      {"government: first second Saturday closed", 1989y / January / 14, {1, 1, 1, 1}},
      {"government: third Saturdays open", 1989y / January / 21, {1, 1, 0, 1}},
      {"banks, exchange: last Saturday open", 1989y / January / 28, {1, 0, 1, 0}},
      {"banks, exchange: first Saturday closed", 1989y / February / 4, {1, 1, 0, 1}},
      {"government: fifth Saturdays open", 1990y / September / 29, {1, 1, 0, 1}},
      {"government: last Saturday open", 1992y / April / 18, {1, 1, 0, 1}},
      {"government: the act's last fourth Saturday", 1992y / April / 25, {1, 1, 1, 1}},
      {"government: first Saturday closed", 1992y / May / 2, {1, 1, 1, 1}},
      {"every calendar closes every Saturday", 2026y / January / 10, {1, 1, 1, 1}},
  };
  for (std::size_t i = 0; i < kInstitutions.size(); ++i) {
    const TBusinessCalendar calendar = CalendarOf(kInstitutions[i]);
    const TBusinessCalendar warmed = Warmed(CalendarOf(kInstitutions[i]));
    for (const TSaturdayRow& row : kRows) {
      ASSERT_EQ(weekday{sys_days{row.Day}}, Saturday) << row.Tag;
      const std::string what = std::string(row.Tag) + ", " + std::string(InstitutionName(kInstitutions[i]));
      EXPECT_EQ(calendar.IsBusinessDay(row.Day), !row.Closed[i]) << what;
      EXPECT_EQ(warmed.IsBusinessDay(row.Day), !row.Closed[i]) << what;
      // A closed Saturday gives the weekend's reason.
      EXPECT_EQ(KeysOf(calendar, row.Day), row.Closed[i] ? "weekend" : "") << what;
      EXPECT_EQ(ClosesSaturday(kInstitutions[i], row.Day), row.Closed[i]) << what << " (reference)";
    }
  }
}

TEST(Institutions, AWeekendSetByTheUserHoldsForEveryDate) {
  const std::array<weekday, 2> saturdayAndSunday{Saturday, Sunday};
  const std::array<weekday, 1> sunday{Sunday};
  for (const TInstitution institution : kInstitutions) {
    const std::string what(InstitutionName(institution));
    // Sunday alone: every Saturday open, after the history as before it.
    TBusinessCalendar sundays = CalendarOf(institution);
    sundays.SetWeekend(sunday);
    EXPECT_TRUE(sundays.IsBusinessDay(1989y / January / 14)) << what;
    EXPECT_TRUE(sundays.IsBusinessDay(2026y / January / 10)) << what;
    EXPECT_EQ(KeysOf(sundays, 2026y / January / 10), "") << what;
    // Saturday and Sunday, set by the user: every Saturday closed, 1985 as
    // 2026, whichever order the setters come in.
    TBusinessCalendar both(efEphemeris);
    both.SetWeekend(saturdayAndSunday).SetInstitution(institution);
    EXPECT_FALSE(both.IsBusinessDay(1985y / March / 2)) << what;
    EXPECT_EQ(KeysOf(both, 1985y / March / 2), "weekend") << what;
    EXPECT_EQ(Warmed(both).BusinessDaysBetween(1985y / January / 1, 1986y / January / 1),
              both.BusinessDaysBetween(1985y / January / 1, 1986y / January / 1))
        << what;
    // 1985 has 52 Saturdays, one of them a holiday (11-23). The
    // institutions open them all but their closed ones: the government
    // none, banks and the exchange the 12 second Saturdays.
    const std::int64_t opened = CalendarOf(institution).BusinessDaysBetween(
                                    1985y / January / 1, 1986y / January / 1) -
                                both.BusinessDaysBetween(1985y / January / 1, 1986y / January / 1);
    EXPECT_EQ(opened, institution == TInstitution::National ? 0
                      : institution == TInstitution::Government ? 51
                                                                : 51 - 12)
        << what;
  }
}

// Article 2 of the act moves a deadline that falls on a day the offices are
// closed to the next day they are open: before 1989 and on the Saturdays
// the act left open no Saturday moves it.
TEST(Institutions, GovernmentDeadlinesUnderTheActAsItStood) {
  const TBusinessCalendar government = CalendarOf(TInstitution::Government);
  const struct {
    const char* Tag;
    year_month_day Deadline, Moved;
  } kRows[] = {
      {"1988: a second Saturday, before the act", 1988y / December / 10, 1988y / December / 10},
      {"1989: a first Saturday stays", 1989y / January / 7, 1989y / January / 7},
      {"1989: a second Saturday, then a holiday and its substitute", 1989y / January / 14,
       1989y / January / 17},
      {"1991: a first Saturday stays", 1991y / November / 2, 1991y / November / 2},
      {"1991: a second Saturday moves to Monday", 1991y / November / 9, 1991y / November / 11},
      {"1990: a fifth Saturday in the year-end days", 1990y / December / 29, 1991y / January / 4},
      {"1992: the act's last fourth Saturday", 1992y / April / 25, 1992y / April / 27},
      {"1992: a first Saturday under the amended act, then Golden Week", 1992y / May / 2,
       1992y / May / 6},
  };
  for (const auto& row : kRows) {
    EXPECT_EQ(government.Adjust(row.Deadline, TRoll::Following), row.Moved) << row.Tag;
    EXPECT_EQ(Warmed(CalendarOf(TInstitution::Government)).Adjust(row.Deadline, TRoll::Following),
              row.Moved)
        << row.Tag;
  }
  EXPECT_EQ(government.Advance(1991y / November / 1, 1), 1991y / November / 2);
  // 11-01, 11-02, and 11-05 to 11-08 (11-04 is the substitute for Culture Day).
  EXPECT_EQ(government.BusinessDaysBetween(1991y / November / 1, 1991y / November / 11), 6);
}

// Whether the days one calendar closes beyond another's are the expected
// ones, day by day, and the counts and searches over whole years (the year
// summaries) and over spans that end inside years give what the days give.
TEST(Institutions, CalendarsAgreeWhereTheyShould) {
  const auto inYears = [](year_month_day Day, std::initializer_list<month_day> Days) {
    return std::ranges::find(Days, month_day{Day.month(), Day.day()}) != Days.end();
  };
  const auto special = [](year_month_day Day) {
    return Day == 1951y / February / 15 || Day == 1953y / February / 9 ||
           Day == 1954y / October / 26 || Day == 2020y / October / 1;
  };
  const int kYears[] = {1,    1600, 1947, 1948, 1949, 1950, 1951, 1953, 1954, 1955, 1971,
                        1972, 1973, 1983, 1984, 1986, 1987, 1988, 1989, 1990, 1992, 1993,
                        2016, 2017, 2019, 2020, 2022, 2149, 2150, 2151, 2152, 2299, 2300,
                        5000, 9998};
  for (const bool emptyWeekend : {false, true}) {
    for (const TInstitution institution : kInstitutions) {
      const auto make = [&](TInstitution Which) {
        TBusinessCalendar calendar = CalendarOf(Which, efPrevious);
        if (emptyWeekend) calendar.SetWeekend({});
        return calendar;
      };
      // The holidays alone; the weekend from the reference of SaturdayHistory.h.
      TBusinessCalendar holidays = CalendarOf(TInstitution::National, efPrevious);
      holidays.SetWeekend({});
      const TBusinessCalendar plain = make(institution);
      const TBusinessCalendar warmed = Warmed(make(institution));
      for (const int year : kYears) {
        const year_month_day first = std::chrono::year{year} / January / 1;
        const year_month_day next = std::chrono::year{year + 1} / January / 1;
        std::int64_t open = 0;
        std::vector<year_month_day> business;
        for (sys_days d{first}; d < sys_days{next}; d += days{1}) {
          const year_month_day day{d};
          bool closes = false;
          switch (institution) {
            case TInstitution::National: break;
            case TInstitution::Banks:
              closes = inYears(day, {January / 2, January / 3, December / 31});
              break;
            case TInstitution::Government:
              closes = inYears(day, {January / 1, January / 2, January / 3, December / 29,
                                     December / 30, December / 31});
              break;
            case TInstitution::Exchange:
              closes = inYears(day, {January / 1, January / 2, January / 3, December / 31}) ||
                       (year <= 1988 && inYears(day, {December / 29, December / 30})) ||
                       special(day);
              break;
          }
          const bool weekend = !emptyWeekend && IsDefaultWeekend(institution, day);
          const bool expected = holidays.IsBusinessDay(day) && !weekend && !closes;
          ASSERT_EQ(plain.IsBusinessDay(day), expected)
              << FormatIsoDate(day) << " " << InstitutionName(institution);
          ASSERT_EQ(warmed.IsBusinessDay(day), expected) << FormatIsoDate(day);
          ASSERT_EQ(KeysOf(plain, day).empty(), expected) << FormatIsoDate(day);
          open += expected;
          if (expected) business.push_back(day);
        }
        const std::string what = std::to_string(year) + " " + std::string(InstitutionName(institution)) +
                                 (emptyWeekend ? " no weekend" : "");
        // Fresh calendars answer from the year summaries, warmed ones from
        // the dense days within 1949..2150.
        EXPECT_EQ(make(institution).BusinessDaysBetween(first, next), open) << what;
        EXPECT_EQ(warmed.BusinessDaysBetween(first, next), open) << what;
        // Reversed: (first, next], negated.
        EXPECT_EQ(make(institution).BusinessDaysBetween(next, first),
                  -(open - plain.IsBusinessDay(first) + plain.IsBusinessDay(next)))
            << what;
        const year_month_day mid = std::chrono::year{year} / July / 1;
        const auto firstHalf = std::ranges::count_if(
            business, [&](year_month_day D) { return sys_days{D} < sys_days{mid}; });
        EXPECT_EQ(make(institution).BusinessDaysBetween(mid, next), open - firstHalf) << what;
        ASSERT_FALSE(business.empty());
        const std::int64_t last = static_cast<std::int64_t>(business.size()) - 1;
        // From the last business day of the year before, across the whole year.
        if (year > 1) {
          const year_month_day before = make(institution).Adjust(
              year_month_day{sys_days{first} - days{1}}, TRoll::Preceding);
          EXPECT_EQ(make(institution).Advance(before, open), business.back()) << what;
          EXPECT_EQ(make(institution).Advance(business.back(), -open), before) << what;
        }
        EXPECT_EQ(make(institution).Advance(business.back(), -last), business.front()) << what;
        EXPECT_EQ(warmed.Advance(business.front(), last), business.back()) << what;
      }
      // Across centuries: the count of the whole span is the sum of its years'.
      const year_month_day from = 1900y / March / 3, to = 2260y / October / 1;
      std::int64_t byYears = make(institution).BusinessDaysBetween(from, 1901y / January / 1);
      for (int y = 1901; y < 2260; ++y)
        byYears += make(institution).BusinessDaysBetween(std::chrono::year{y} / January / 1,
                                                         std::chrono::year{y + 1} / January / 1);
      byYears += make(institution).BusinessDaysBetween(2260y / January / 1, to);
      EXPECT_EQ(make(institution).BusinessDaysBetween(from, to), byYears);
      EXPECT_EQ(make(institution).Advance(from, byYears - 1, TRoll::Following),
                make(institution).Adjust(year_month_day{sys_days{to} - days{1}}, TRoll::Preceding));
    }
  }
}

}  // namespace
}  // namespace calendar

namespace calendar {
namespace {

// The registry names every institution once, its names parse back, and its
// reasons are exactly those that the institution's closed days give.
TEST(Institutions, TheRegistryListsEachWithItsReasons) {
  using namespace std::chrono;
  const auto registry = Institutions();
  ASSERT_EQ(registry.size(), 4u);
  for (std::size_t i = 0; i < registry.size(); ++i) {
    const TInstitutionInfo& info = registry[i];
    EXPECT_EQ(static_cast<std::size_t>(info.Institution), i);
    EXPECT_EQ(InstitutionName(info.Institution), info.Name);
    EXPECT_EQ(InstitutionNamed(info.Name), info.Institution);
    EXPECT_FALSE(info.Japanese.empty());
    EXPECT_FALSE(info.English.empty());
    const TBusinessCalendar calendar = TBusinessCalendar().SetInstitution(info.Institution);
    // A reason with its source, as one text.
    const auto text = [](const TClosedReason& R) {
      return std::string(R.Key) + " / " + std::string(R.Source.Key);
    };
    std::set<std::string> given, listed;
    for (const TClosedReason& r : info.Reasons) listed.insert(text(r));
    for (sys_days d = year{1} / January / 1; d <= sys_days{2030y / December / 31}; d += days{1}) {
      if (d < sys_days{1800y / January / 1} && d > sys_days{year{1} / December / 31}) {
        d = sys_days{1800y / January / 1};  // the years between answer as these
      }
      for (const TClosedReason& r : calendar.ClosedReasons(d))
        if (r.Kind != TClosedReasonKind::Holiday && r.Kind != TClosedReasonKind::Weekend)
          given.insert(text(r));
    }
    EXPECT_EQ(given, listed) << info.Name;
  }
  EXPECT_EQ(InstitutionNamed("Banks"), std::nullopt);
}

}  // namespace
}  // namespace calendar

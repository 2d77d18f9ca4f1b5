#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "calendar/HolidayCalendar.h"
#include "calendar/Text.h"

namespace calendar {
namespace {

namespace n = names;

enum TSets { Both, PreviousOnly, NewOnly };

struct TCase {
  const char* Tag;
  std::uint16_t Year, Month, Day;
  std::u16string_view Name;  // empty: no holiday
  TSets Sets = Both;         // under which formula sets the name holds
};

std::u16string Holiday(TEquinoxFormula F, TDateTime Date) {
  std::u16string name = u"stale";
  const bool result = IsHoliday(F, Date, name);
  EXPECT_EQ(result, !name.empty());
  return name;
}

std::u16string National(TEquinoxFormula F, TDateTime Date) {
  std::u16string name = u"stale";
  const bool result = IsNationalHoliday(F, Date, name);
  EXPECT_EQ(result, !name.empty());
  return name;
}

void Check(const TCase& Case, std::u16string (*Query)(TEquinoxFormula, TDateTime)) {
  const TDateTime date = EncodeDate(Case.Year, Case.Month, Case.Day);
  for (TEquinoxFormula f : {efPrevious, efNew}) {
    const bool holds = Case.Sets == Both || (Case.Sets == PreviousOnly) == (f == efPrevious);
    const std::u16string expected = holds ? std::u16string(Case.Name) : u"";
    EXPECT_EQ(ToUtf8(Query(f, date)), ToUtf8(expected)) << Case.Tag << " under " << FormulaName(f);
  }
}

TEST(NationalHoliday, Rules) {
  const TCase cases[] = {
      {"1947: before the law", 1947, 1, 1, {}},
      {"1948-01-01: before the law of July 20", 1948, 1, 1, {}},
      {"1948-01-15: before the law", 1948, 1, 15, {}},
      {"1948-04-29: before the law", 1948, 4, 29, {}},
      {"1948-05-03: before the law", 1948, 5, 3, {}},
      {"1948-05-05: before the law", 1948, 5, 5, {}},
      {"1949: New Year's Day, the first under the law", 1949, 1, 1, n::NewYearsDay},
      {"1949: Coming of Age Day, the first under the law", 1949, 1, 15, n::ComingOfAgeDay},
      {"1999: Coming of Age Day on the 15th", 1999, 1, 15, n::ComingOfAgeDay},
      {"2000: Coming of Age Day on the second Monday", 2000, 1, 10, n::ComingOfAgeDay},
      {"2000: the 15th is no longer it", 2000, 1, 15, {}},
      {"1966: no National Foundation Day yet", 1966, 2, 11, {}},
      {"1967: first National Foundation Day", 1967, 2, 11, n::NationalFoundationDay},
      {"1989: state funeral", 1989, 2, 24, n::ShowaStateFuneral},
      {"2020: Emperor's Birthday in February", 2020, 2, 23, n::EmperorsBirthday},
      {"2019: no Emperor's Birthday in February", 2019, 2, 23, {}},
      {"1948: no vernal equinox day yet", 1948, 3, 21, {}},
      {"1949: vernal equinox day", 1949, 3, 21, n::VernalEquinoxDay},
      {"1988: Emperor's Birthday in April", 1988, 4, 29, n::EmperorsBirthday},
      {"2006: Greenery Day in April", 2006, 4, 29, n::GreeneryDay},
      {"2007: Showa Day", 2007, 4, 29, n::ShowaDay},
      {"1959: the Crown Prince's wedding", 1959, 4, 10, n::AkihitoWedding},
      {"2007: Greenery Day moves to May 4", 2007, 5, 4, n::GreeneryDay},
      {"2006: May 4 is no national holiday", 2006, 5, 4, {}},
      {"2019: Enthronement Day", 2019, 5, 1, n::EnthronementDay},
      {"1993: the Crown Prince's wedding", 1993, 6, 9, n::NaruhitoWedding},
      {"2002: Marine Day on the 20th", 2002, 7, 20, n::MarineDay},
      {"2003: Marine Day on the third Monday", 2003, 7, 21, n::MarineDay},
      {"2020: third Monday of July is no holiday", 2020, 7, 20, {}},
      {"2020: Marine Day moved to July 23", 2020, 7, 23, n::MarineDay},
      {"2020: Sports Day moved to July 24", 2020, 7, 24, n::SportsDay},
      {"2021: Marine Day moved to July 22", 2021, 7, 22, n::MarineDay},
      {"2021: third Monday of July is no holiday", 2021, 7, 19, {}},
      {"2021: Sports Day moved to July 23", 2021, 7, 23, n::SportsDay},
      {"2022: Marine Day back on the third Monday", 2022, 7, 18, n::MarineDay},
      {"2015: no Mountain Day yet", 2015, 8, 11, {}},
      {"2016: first Mountain Day", 2016, 8, 11, n::MountainDay},
      {"2020: Mountain Day moved to August 10", 2020, 8, 10, n::MountainDay},
      {"2020: August 11 is no holiday", 2020, 8, 11, {}},
      {"2021: Mountain Day moved to August 8", 2021, 8, 8, n::MountainDay},
      {"2021: August 11 is no holiday", 2021, 8, 11, {}},
      {"2002: Respect for the Aged Day on the 15th", 2002, 9, 15, n::RespectForTheAgedDay},
      {"2032: Respect for the Aged Day on the third Monday", 2032, 9, 20,
       n::RespectForTheAgedDay},
      {"1948: autumnal equinox day from the first year", 1948, 9, 23, n::AutumnalEquinoxDay},
      {"1979: autumnal equinox day fixed at the 24th", 1979, 9, 24, n::AutumnalEquinoxDay},
      {"1999: Health and Sports Day on the 10th", 1999, 10, 10, n::HealthAndSportsDay},
      {"2019: Health and Sports Day on the second Monday", 2019, 10, 14,
       n::HealthAndSportsDay},
      {"2019: enthronement ceremony", 2019, 10, 22, n::EnthronementCeremony},
      {"2020: second Monday of October is no holiday", 2020, 10, 12, {}},
      {"2021: second Monday of October is no holiday", 2021, 10, 11, {}},
      {"2022: Sports Day on the second Monday of October", 2022, 10, 10, n::SportsDay},
      {"1990: enthronement ceremony", 1990, 11, 12, n::EnthronementCeremony},
      {"1948: Labour Thanksgiving Day", 1948, 11, 23, n::LabourThanksgivingDay},
      {"2018: Emperor's Birthday in December", 2018, 12, 23, n::EmperorsBirthday},
      {"2019: December 23 is no holiday", 2019, 12, 23, {}},
      // Both ends of every ranged rule, and the years just outside them.
      {"1998-01-12: second Monday before the Monday rule", 1998, 1, 12, {}},
      {"1949-04-29: Emperor's Birthday, first year", 1949, 4, 29, n::EmperorsBirthday},
      {"1989-04-29: Greenery Day, first year", 1989, 4, 29, n::GreeneryDay},
      {"1949-05-03: Constitution Day, first year", 1949, 5, 3, n::ConstitutionDay},
      {"1949-05-05: Children's Day, first year", 1949, 5, 5, n::ChildrensDay},
      {"1995-07-20: no Marine Day yet", 1995, 7, 20, {}},
      {"1996-07-20: Marine Day, first year", 1996, 7, 20, n::MarineDay},
      {"2003-07-20: no Marine Day on the 20th", 2003, 7, 20, {}},
      {"2002-07-15: third Monday of July before the Monday rule", 2002, 7, 15, {}},
      {"2022-08-11: Mountain Day back on the 11th", 2022, 8, 11, n::MountainDay},
      {"1965-09-15: no Respect for the Aged Day yet", 1965, 9, 15, {}},
      {"1966-09-15: Respect for the Aged Day, first year", 1966, 9, 15, n::RespectForTheAgedDay},
      {"2003-09-15: Respect for the Aged Day, first third Monday", 2003, 9, 15,
       n::RespectForTheAgedDay},
      {"2004-09-15: the 15th is no longer it", 2004, 9, 15, {}},
      {"2002-09-16: third Monday of September before the Monday rule", 2002, 9, 16, {}},
      {"1965-10-10: no Health and Sports Day yet", 1965, 10, 10, {}},
      {"1966-10-10: Health and Sports Day, first year", 1966, 10, 10, n::HealthAndSportsDay},
      {"2000-10-10: the 10th is no longer it", 2000, 10, 10, {}},
      {"2000-10-09: Health and Sports Day, first second Monday", 2000, 10, 9,
       n::HealthAndSportsDay},
      {"1999-10-11: second Monday of October before the Monday rule", 1999, 10, 11, {}},
      {"1988-12-23: no Emperor's Birthday in December yet", 1988, 12, 23, {}},
      {"1989-12-23: Emperor's Birthday in December, first year", 1989, 12, 23, n::EmperorsBirthday},
      {"1960-04-10: the wedding of 1959 was one day", 1960, 4, 10, {}},
      {"1990-02-24: the funeral of 1989 was one day", 1990, 2, 24, {}},
      {"1991-11-12: the ceremony of 1990 was one day", 1991, 11, 12, {}},
      {"1994-06-09: the wedding of 1993 was one day", 1994, 6, 9, {}},
      {"2020-05-01: Enthronement Day was one day", 2020, 5, 1, {}},
      {"2020-10-22: the ceremony of 2019 was one day", 2020, 10, 22, {}},
      {"2055: vernal equinox day, previous formulas", 2055, 3, 20, n::VernalEquinoxDay,
       PreviousOnly},
      {"2055: vernal equinox day, new formulas", 2055, 3, 21, n::VernalEquinoxDay, NewOnly},
  };
  for (const TCase& c : cases) Check(c, National);
}

TEST(Holiday, SubstituteAndCitizensHolidays) {
  const TCase cases[] = {
      {"1973: Monday after a Sunday Emperor's Birthday", 1973, 4, 30, n::SubstituteHoliday},
      {"1973: before substitute holidays", 1973, 2, 12, {}},
      {"1987: Monday after Sunday May 3", 1987, 5, 4, n::SubstituteHoliday},
      {"1998: a substitute Monday is not a citizens' holiday", 1998, 5, 4,
       n::SubstituteHoliday},
      {"1997: a Sunday between two holidays", 1997, 5, 4, {}},
      {"1991: a Saturday between two holidays", 1991, 5, 4, n::CitizensHoliday},
      {"1996: a Saturday between two holidays", 1996, 5, 4, n::CitizensHoliday},
      {"1988: the first citizens' holiday", 1988, 5, 4, n::CitizensHoliday},
      {"2006: a Thursday between two holidays", 2006, 5, 4, n::CitizensHoliday},
      {"1986: a Sunday before citizens' holidays", 1986, 5, 4, {}},
      {"2009: Silver Week", 2009, 9, 22, n::CitizensHoliday},
      {"2015: Silver Week", 2015, 9, 22, n::CitizensHoliday},
      {"2026: Silver Week", 2026, 9, 22, n::CitizensHoliday},
      {"2032: Silver Week", 2032, 9, 21, n::CitizensHoliday},
      {"2008: first extended substitute, on Tuesday", 2008, 5, 6, n::SubstituteHoliday},
      {"2009: extended substitute on Wednesday", 2009, 5, 6, n::SubstituteHoliday},
      {"2014: extended substitute", 2014, 5, 6, n::SubstituteHoliday},
      {"2015: extended substitute", 2015, 5, 6, n::SubstituteHoliday},
      {"2008: May 7 is no substitute day", 2008, 5, 7, {}},
      {"1999: Monday after a Sunday Health and Sports Day", 1999, 10, 11, n::SubstituteHoliday},
      {"2018: Monday after a Sunday Emperor's Birthday", 2018, 12, 24, n::SubstituteHoliday},
      {"2020: Monday after a Sunday Emperor's Birthday", 2020, 2, 24, n::SubstituteHoliday},
      {"2019: Monday after a Sunday Children's Day", 2019, 5, 6, n::SubstituteHoliday},
      {"2019-05-07: a Tuesday after a Monday that is no national holiday", 2019, 5, 7, {}},
      {"2019: citizens' holiday before Enthronement Day", 2019, 4, 30, n::CitizensHoliday},
      {"2019: citizens' holiday after Enthronement Day", 2019, 5, 2, n::CitizensHoliday},
      {"2021: Monday after a Sunday Mountain Day", 2021, 8, 9, n::SubstituteHoliday},
      {"2055: substitute for a Sunday equinox, new formulas", 2055, 3, 22,
       n::SubstituteHoliday, NewOnly},
  };
  for (const TCase& c : cases) Check(c, Holiday);
}

// A time of day counts as the day it falls in, also for computed dates.
TEST(Holiday, TimeOfDayCountsAsItsDay) {
  EXPECT_EQ(Holiday(efNew, EncodeDate(2023, 1, 1) + 0.5), n::NewYearsDay);
  EXPECT_EQ(Holiday(efNew, EncodeDate(2023, 3, 21) + 0.5), n::VernalEquinoxDay);
  EXPECT_EQ(Holiday(efNew, EncodeDate(2023, 1, 9) + 0.25), n::ComingOfAgeDay);
  EXPECT_EQ(Holiday(efNew, EncodeDate(2019, 5, 6) + 0.999), n::SubstituteHoliday);
  EXPECT_EQ(Holiday(efNew, EncodeDate(2026, 9, 22) + 0.1), n::CitizensHoliday);
  EXPECT_EQ(Holiday(efNew, EncodeDate(2008, 5, 6) + 0.5), n::SubstituteHoliday);
}

TEST(Holiday, ValuesOutsideTheCalendarAreNoHolidays) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  for (double v : {kMinDateTime - 1, kMaxDateTime + 1, 1e300, -1e300, inf, -inf, std::nan(""),
                   kMaxDateTime, kMinDateTime}) {
    for (TEquinoxFormula f : {efPrevious, efNew, efEphemeris}) {
      EXPECT_EQ(Holiday(f, v), u"") << v;
      EXPECT_EQ(National(f, v), u"") << v;
    }
  }
  EXPECT_EQ(Holiday(efNew, EncodeDate(9999, 1, 1)), n::NewYearsDay);
}

// A formula that fails for a year throws only for the days that reach its
// rule, and the out parameter is empty when it does.
TEST(Holiday, FailingFormulaThrowsOnlyWhereConsulted) {
  std::u16string name = u"stale";
  EXPECT_THROW(IsNationalHoliday(efNew, EncodeDate(4652, 3, 1), name), EConvertError);
  EXPECT_EQ(name, u"");
  name = u"stale";
  EXPECT_THROW(IsHoliday(efNew, EncodeDate(4652, 3, 31), name), EConvertError);
  EXPECT_EQ(name, u"");
  EXPECT_EQ(Holiday(efPrevious, VernalEquinoxDay(efPrevious, 4652)), n::VernalEquinoxDay);

  // September 4960: the third Monday (the 15th) is Respect for the Aged Day
  // before the equinox rule is reached; every other day throws.
  EXPECT_EQ(National(efNew, EncodeDate(4960, 9, 15)), n::RespectForTheAgedDay);
  EXPECT_THROW(IsNationalHoliday(efNew, EncodeDate(4960, 9, 16), name), EConvertError);

  // Past the ephemeris table, March and September throw, and so do the days
  // that consult them; the other months answer. Before 1949 no equinox rule
  // applies, so the table is not consulted.
  EXPECT_EQ(Holiday(efEphemeris, EncodeDate(2300, 3, 21)), n::VernalEquinoxDay);
  EXPECT_THROW(IsHoliday(efEphemeris, EncodeDate(2301, 3, 1), name), EConvertError);
  EXPECT_THROW(IsHoliday(efEphemeris, EncodeDate(2301, 9, 30), name), EConvertError);
  EXPECT_THROW(IsHoliday(efEphemeris, EncodeDate(2301, 10, 1), name), EConvertError);
  EXPECT_EQ(Holiday(efEphemeris, EncodeDate(2301, 5, 3)), n::ConstitutionDay);
  EXPECT_EQ(Holiday(efEphemeris, EncodeDate(1799, 3, 21)), u"");
}

// Invariants over the years the window lists, under every source.
TEST(Holiday, InvariantsOver1949To2150) {
  const TDateTime substituteFrom = EncodeDate(1973, 4, 12);
  for (TEquinoxFormula f : {efPrevious, efNew, efEphemeris}) {
    for (int year = 1949; year <= 2150; ++year) {
      int vernal = 0, autumnal = 0;
      const auto y = static_cast<std::uint16_t>(year);
      for (TDateTime d = EncodeDate(y, 1, 1); d <= EncodeDate(y, 12, 31); d += 1) {
        const std::u16string name = Holiday(f, d);
        vernal += name == n::VernalEquinoxDay;
        autumnal += name == n::AutumnalEquinoxDay;
        if (name == n::CitizensHoliday) {
          ASSERT_NE(DayOfWeek(d), 1) << ToUtf8(IntToStr(static_cast<std::int64_t>(d)));
        }
        if (d >= substituteFrom && DayOfWeek(d) == 1 && !National(f, d).empty()) {
          // The next day that is no national holiday is a substitute day.
          TDateTime next = d + 1;
          while (!National(f, next).empty()) next += 1;
          ASSERT_EQ(Holiday(f, next), n::SubstituteHoliday)
              << FormulaName(f) << " day " << static_cast<std::int64_t>(d);
        }
      }
      ASSERT_EQ(vernal, 1) << FormulaName(f) << ' ' << year;
      ASSERT_EQ(autumnal, 1) << FormulaName(f) << ' ' << year;
    }
  }
}

TEST(HolidayNames, EnglishMeanings) {
  EXPECT_EQ(n::EnglishName(n::NewYearsDay), "New Year's Day");
  EXPECT_EQ(n::EnglishName(n::EnthronementDay), "Enthronement Day");
  EXPECT_EQ(n::EnglishName(u"not a holiday"), "");
  for (const n::TNameMeaning& entry : n::AllNames()) {
    EXPECT_FALSE(entry.English.empty()) << ToUtf8(entry.Name);
    EXPECT_EQ(entry.English.find('('), std::string_view::npos) << entry.English;
  }
}

TEST(Text, ToUtf8) {
  EXPECT_EQ(ToUtf8(u"元日"), "\xE5\x85\x83\xE6\x97\xA5");
  EXPECT_EQ(ToUtf8(u"a\u00e9"), "a\xC3\xA9");
  EXPECT_EQ(ToUtf8(u"\U0001F5FE"), "\xF0\x9F\x97\xBE");
  EXPECT_EQ(ToUtf8(std::u16string(1, u'\xD800')), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace calendar

// Every day of 1955..2026 against the government's published list of
// holidays (data/syukujitsu-1955-2026.csv), under each source of the equinox
// days; and the years before the list, from the law of 1948 itself.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <string>

#include "calendar/HolidayCalendar.h"

namespace calendar {
namespace {

using namespace std::chrono;

// The list's lines "YYYY-MM-DD,name", by date.
std::map<sys_days, std::string> ReadList() {
  std::ifstream in(CALENDAR_TEST_DATA_DIR "/syukujitsu-1955-2026.csv");
  EXPECT_TRUE(in) << "cannot read " CALENDAR_TEST_DATA_DIR "/syukujitsu-1955-2026.csv";
  std::map<sys_days, std::string> list;
  std::string line;
  std::getline(in, line);  // the header, date,name
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const int y = std::stoi(line.substr(0, 4));
    const unsigned m = static_cast<unsigned>(std::stoi(line.substr(5, 2)));
    const unsigned d = static_cast<unsigned>(std::stoi(line.substr(8, 2)));
    list[sys_days{year{y} / month{m} / day{d}}] = line.substr(11);
  }
  return list;
}

// Whether our holiday matches the list's name. The list writes some days its
// own way: "休日" for substitute and citizens' holidays, "休日（祝日扱い）"
// for the two days of 2019 a special law made holidays, the ceremonies by
// the ceremony alone, and 2019-10-14 under both of its names.
bool SameName(const THoliday& Ours, const std::string& Listed) {
  if (Listed == "休日") return Ours.Kind != THolidayKind::National;
  if (Listed == "休日（祝日扱い）") return Ours.Kind == THolidayKind::National;
  if (Listed == "結婚の儀" || Listed == "大喪の礼") return Ours.Name.ends_with(Listed);
  if (Listed == "体育の日（スポーツの日）") return Ours.Name == "体育の日";
  return Ours.Name == Listed;
}

TEST(OfficialList, EveryDayOf1955To2026) {
  const auto list = ReadList();
  ASSERT_GT(list.size(), 1000u);
  for (const TEquinoxFormula f : {efPrevious, efNew, efEphemeris}) {
    int listed = 0;
    for (sys_days d = 1955y / January / 1; d <= 2026y / December / 31; d += days{1}) {
      const auto ours = HolidayOn(year_month_day{d}, f);
      const auto it = list.find(d);
      const std::string tag = FormatIsoDate(year_month_day{d}) + " under " + FormulaName(f);
      if (it == list.end()) {
        EXPECT_FALSE(ours) << tag << ": ours " << ours->Name << ", not in the list";
        continue;
      }
      ++listed;
      if (!ours) {
        ADD_FAILURE() << tag << ": the list has " << it->second << ", ours none";
      } else {
        EXPECT_TRUE(SameName(*ours, it->second))
            << tag << ": ours " << ours->Name << ", the list " << it->second;
      }
    }
    EXPECT_EQ(listed, static_cast<int>(list.size()));
  }
}

// The holidays of 1948-07-20 to 1954, written here from the text of the law
// of 1948 (国民の祝日に関する法律, in force from 1948-07-20) and the equinox
// days announced for those years, not from the rules table: the list above
// starts in 1955. The law has no substitute holidays yet (they begin in
// 1973), and no other day of these years is a holiday.
TEST(OfficialList, EveryDayOf1948To1954ByTheLaw) {
  struct TLawDay {
    unsigned Month, Day;  // Day 0: the equinox day of the year
    const char* Name;
  };
  constexpr TLawDay kLaw[] = {
      {1, 1, "元日"},          {1, 15, "成人の日"}, {3, 0, "春分の日"},
      {4, 29, "天皇誕生日"},   {5, 3, "憲法記念日"}, {5, 5, "こどもの日"},
      {9, 0, "秋分の日"},      {11, 3, "文化の日"}, {11, 23, "勤労感謝の日"},
  };
  // The vernal and autumnal equinox days in Japan, year by year.
  constexpr struct {
    int Year;
    unsigned Vernal, Autumnal;
  } kEquinoxes[] = {{1948, 21, 23}, {1949, 21, 23}, {1950, 21, 23}, {1951, 21, 24},
                    {1952, 21, 23}, {1953, 21, 23}, {1954, 21, 23}};
  std::map<sys_days, std::string> law;
  for (const auto& e : kEquinoxes) {
    for (const TLawDay& h : kLaw) {
      const unsigned dayOfMonth = h.Day != 0 ? h.Day : h.Month == 3 ? e.Vernal : e.Autumnal;
      const sys_days date = year{e.Year} / month{h.Month} / day{dayOfMonth};
      if (date >= 1948y / July / 20) law[date] = h.Name;
    }
  }
  ASSERT_EQ(law.size(), 3u + 6 * 9);
  for (const TEquinoxFormula f : {efPrevious, efNew, efEphemeris}) {
    for (sys_days d = 1948y / January / 1; d <= 1954y / December / 31; d += days{1}) {
      const auto ours = HolidayOn(year_month_day{d}, f);
      const auto it = law.find(d);
      const std::string tag = FormatIsoDate(year_month_day{d}) + " under " + FormulaName(f);
      if (it == law.end()) {
        EXPECT_FALSE(ours) << tag << ": ours " << ours->Name << ", none by the law";
      } else if (!ours) {
        ADD_FAILURE() << tag << ": the law has " << it->second << ", ours none";
      } else {
        EXPECT_EQ(ours->Name, it->second) << tag;
        EXPECT_EQ(ours->Kind, THolidayKind::National) << tag;
      }
    }
  }
}

}  // namespace
}  // namespace calendar

// The comparison listing: for every year 1949..2150, the day of the month on
// which each formula set places an equinox holiday, side by side.
//
// Qt-free, so the window, the command line and the tests share it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/HolidayCalendar.h"

namespace listing {

inline constexpr std::uint16_t kFirstYear = 1949;
inline constexpr std::uint16_t kLastYear = 2150;

// An ordered list of text lines that can suspend its repainting.
class TLines {
 public:
  virtual ~TLines() = default;
  virtual void Clear() = 0;
  virtual void BeginUpdate() = 0;  // suspend repainting
  virtual void Add(std::u16string_view Line) = 0;
  virtual void EndUpdate() = 0;  // resume repainting
};

// A plain list of lines, for tests and the command line.
class TStringLines final : public TLines {
 public:
  void Clear() override { Lines.clear(); }
  void BeginUpdate() override {}
  void Add(std::u16string_view Line) override { Lines.emplace_back(Line); }
  void EndUpdate() override {}

  std::vector<std::u16string> Lines;
};

// The first day of the month, from 10 to 28, that IsHoliday names
// HolidayName under Formula; 29 when there is none.
int FindEquinoxDay(calendar::TEquinoxFormula Formula, std::uint16_t Year, std::uint16_t Month,
                   std::u16string_view HolidayName);

// The line for one year, e.g. u"2055年 : 20日  21日  Not"; a line whose days
// agree ends in two spaces.
std::u16string ComparisonLine(std::uint16_t Year, int PrevDay, int NewDay);

// Replaces the contents of Lines with the 202 comparison lines for Month
// (3 with "春分の日", 9 with "秋分の日"), between BeginUpdate and EndUpdate.
// Repainting resumes also when a calendar call throws.
void BuildEquinoxComparison(std::uint16_t Month, std::u16string_view HolidayName, TLines& Lines);

// The month of an equinox listing named by Text, for the command lines:
// "3", "03" or "march" (in any case) is 3, "9", "09" or "september" is 9;
// nothing otherwise.
std::optional<std::uint16_t> EquinoxMonth(std::string_view Text);

}  // namespace listing

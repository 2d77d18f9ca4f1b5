#include "listing/EquinoxComparison.h"

namespace listing {
namespace {

// Resumes repainting when the listing ends, also when a calendar call throws.
class TUpdateGuard {
 public:
  explicit TUpdateGuard(TLines& Target) : Lines(Target) { Lines.BeginUpdate(); }
  ~TUpdateGuard() { Lines.EndUpdate(); }
  TUpdateGuard(const TUpdateGuard&) = delete;
  TUpdateGuard& operator=(const TUpdateGuard&) = delete;

 private:
  TLines& Lines;
};

}  // namespace

int FindEquinoxDay(calendar::TEquinoxFormula Formula, std::uint16_t Year, std::uint16_t Month,
                   std::u16string_view HolidayName) {
  std::u16string name;
  for (std::uint16_t day = 10; day <= 28; ++day) {
    if (calendar::IsHoliday(Formula, calendar::EncodeDate(Year, Month, day), name) &&
        name == HolidayName) {
      return day;
    }
  }
  return 29;
}

std::u16string ComparisonLine(std::uint16_t Year, int PrevDay, int NewDay) {
  using calendar::IntToStr;
  std::u16string line = IntToStr(Year);
  line += u"年 : ";
  line += IntToStr(PrevDay);
  line += u"日  ";
  line += IntToStr(NewDay);
  line += u"日  ";
  if (PrevDay != NewDay) line += u"Not";
  return line;
}

void BuildEquinoxComparison(std::uint16_t Month, std::u16string_view HolidayName, TLines& Lines) {
  Lines.Clear();
  const TUpdateGuard guard(Lines);
  for (std::uint16_t year = kFirstYear; year <= kLastYear; ++year) {
    const int prevDay = FindEquinoxDay(calendar::efPrevious, year, Month, HolidayName);
    const int newDay = FindEquinoxDay(calendar::efNew, year, Month, HolidayName);
    Lines.Add(ComparisonLine(year, prevDay, newDay));
  }
}

std::optional<std::uint16_t> EquinoxMonth(std::string_view Text) {
  std::string word(Text);
  for (char& c : word) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  if (word == "3" || word == "03" || word == "march") return 3;
  if (word == "9" || word == "09" || word == "september") return 9;
  return std::nullopt;
}

}  // namespace listing

// The reader of the government's holiday list, on any bytes: a list whose
// every day lies in 1948-07-20..9999-12-31 with a name, or one line
// "LINE: ..."; the same read whole or in pieces of any size; and a
// calendar on the list that answers IsHoliday as HolidayOn does.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "calendar/HolidayCalendar.h"

namespace {

using namespace std::chrono;

// The list in Text, or the error's what() in Error.
std::optional<calendar::TOfficialList> Read(std::string_view Text, std::size_t Step,
                                            std::string& Error) {
  calendar::TOfficialListReader reader;
  try {
    for (std::size_t i = 0; i < Text.size(); i += Step) reader.Take(Text.substr(i, Step));
    return reader.Finish();
  } catch (const calendar::EOfficialListError& e) {
    Error = e.what();
    FUZZ_CHECK(e.Line >= 1 && Error == std::to_string(e.Line) + ": " + e.Message);
    return std::nullopt;
  }
}

void CheckList(std::string_view Text) {
  std::string error;
  const auto list = Read(Text, Text.size() + 1, error);
  if (!list) {
    FUZZ_CHECK(!error.empty() && error.find('\n') == std::string::npos);
  } else {
    FUZZ_CHECK(error.empty() && !list->Days().empty());
    for (const calendar::TOfficialDay& day : list->Days())
      FUZZ_CHECK(day.Date.ok() && day.Date >= calendar::kOfficialFirstDay && !day.Name.empty());
  }
  std::string piecesError;
  const auto pieces = Read(Text, 1 + Text.size() % 7, piecesError);
  FUZZ_CHECK(pieces.has_value() == list.has_value() && piecesError == error);
  if (!list) return;
  FUZZ_CHECK(*pieces == *list);
  for (const calendar::TEquinoxFormula formula : {calendar::efNew, calendar::efEphemeris}) {
    try {
      const calendar::THolidayCalendar holidays(formula, *list);
      for (const calendar::TOfficialDay& day : list->Days()) {
        FUZZ_CHECK(holidays.IsHoliday(day.Date));
        FUZZ_CHECK(holidays.HolidayOn(day.Date).has_value());
        const year_month_day after{sys_days{day.Date} + days{1}};
        if (after.year() <= year{9999})
          FUZZ_CHECK(holidays.IsHoliday(after) == holidays.HolidayOn(after).has_value());
      }
    } catch (const calendar::EConvertError&) {
      // a year of the list that the rules cannot give
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  CheckList(std::string_view(reinterpret_cast<const char*>(Data), Size));
  return 0;
}

// Writes every closed day of 1949..2150 under each institution's calendar,
// as the library has it, for the faces' agreement tests to compare with:
//
//   conformance_dump [OFFICIAL_FILE]
//
// One line per closed day, tab-separated: the calendar's name, the date,
// the keys of its reasons in the library's order (comma-separated), and
// its holiday's Japanese and English names (empty when it is no holiday).
// A day that has no line is a business day. With OFFICIAL_FILE, the
// government's list in it decides the holidays of the years it names.

#include <chrono>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include "calendar/HolidayCalendar.h"
#include "readers/Readers.h"

int main(int Argc, char** Argv) {
  using namespace std::chrono;
  using namespace calendar;
  try {
    if (Argc > 2) {
      std::fputs("usage: conformance_dump [OFFICIAL_FILE]\n", stderr);
      return 2;
    }
    std::optional<TOfficialList> official;
    if (Argc == 2) {
      if (auto error = readers::ReadOfficialFile(Argv[1], {}, official)) {
        std::fprintf(stderr, "conformance_dump: %s\n", error->c_str());
        return 2;
      }
    }
    const THolidayCalendar holidays(efEphemeris, official);
    const sys_days first{1949y / January / 1}, last{2150y / December / 31};
    std::string line;
    for (const TInstitution institution : {TInstitution::National, TInstitution::Banks,
                                           TInstitution::Government, TInstitution::Exchange}) {
      TBusinessCalendar business(holidays);
      business.SetInstitution(institution);
      for (sys_days day = first; day <= last; day += days{1}) {
        if (business.IsBusinessDay(day)) continue;
        line.assign(InstitutionName(institution));
        line += '\t';
        line += FormatIsoDate(year_month_day{day});
        line += '\t';
        const auto reasons = business.ClosedReasons(day);
        for (std::size_t i = 0; i < reasons.size(); ++i) {
          if (i) line += ',';
          line += reasons[i].Key;
        }
        line += '\t';
        if (const auto holiday = holidays.HolidayOn(day)) {
          line += holiday->Name;
          line += '\t';
          line += holiday->EnglishName;
        } else {
          line += '\t';
        }
        line += '\n';
        std::fputs(line.c_str(), stdout);
      }
    }
    return std::fflush(stdout) == 0 ? 0 : 3;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "conformance_dump: %s\n", e.what());
    return 1;
  }
}

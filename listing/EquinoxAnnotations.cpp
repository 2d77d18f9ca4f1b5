#include "listing/EquinoxAnnotations.h"

#include <chrono>
#include <cmath>
#include <stdexcept>
#include <string>

#include "calendar/DateUtils.h"
#include "calendar/HolidayNames.h"
#include "listing/EquinoxComparison.h"

namespace listing {

namespace {

constexpr double kUnixEpochJulianDate = 2440587.5;  // 1970-01-01 00:00 UT
constexpr double kDaySeconds = 86400.0;
constexpr double kJstOffsetSeconds = 9.0 * 3600.0;

// Two decimal digits of Value, 0..99.
std::string TwoDigits(unsigned Value) {
  return {static_cast<char>('0' + Value / 10 % 10), static_cast<char>('0' + Value % 10)};
}

}  // namespace

const char* VerdictName(TVerdict Verdict) noexcept {
  switch (Verdict) {
    case TVerdict::Both: return "both";
    case TVerdict::Previous: return "previous";
    case TVerdict::New: return "new";
    case TVerdict::Neither: return "neither";
  }
  return "neither";
}

bool IsClose(const astronomy::TEquinoxInstant& Instant) {
  // The JST time of day from the UT Julian date, rounded to the millisecond
  // as the instant's JST fields are.
  const double jstSeconds =
      (Instant.JulianDateUT - kUnixEpochJulianDate) * kDaySeconds + kJstOffsetSeconds;
  const std::chrono::sys_time<std::chrono::milliseconds> jst{
      std::chrono::milliseconds{std::llround(jstSeconds * 1000.0)}};
  const double sinceMidnight =
      std::chrono::duration<double>(jst - std::chrono::floor<std::chrono::days>(jst))
          .count();  // [0, 86400)
  return sinceMidnight <= kCloseSeconds || sinceMidnight >= kDaySeconds - kCloseSeconds;
}

TEquinoxAnnotation AnnotateEquinox(std::uint16_t Year, std::uint16_t Month, int PrevDay,
                                   int NewDay) {
  return AnnotateEquinox(astronomy::FindEquinox(Year, Month), PrevDay, NewDay);
}

TEquinoxAnnotation AnnotateEquinox(const astronomy::TEquinoxInstant& Instant, int PrevDay,
                                   int NewDay) {
  TEquinoxAnnotation note;
  note.Day = Instant.Day;
  note.Time = TwoDigits(Instant.Hour) + ':' + TwoDigits(Instant.Minute);
  note.Close = IsClose(Instant);
  const bool previous = PrevDay == Instant.Day;
  const bool latest = NewDay == Instant.Day;
  note.Verdict = previous && latest ? TVerdict::Both
                 : previous         ? TVerdict::Previous
                 : latest           ? TVerdict::New
                                    : TVerdict::Neither;

  const char* event = Instant.Month == 3   ? "Astronomical vernal equinox: "
                      : Instant.Month == 9 ? "Astronomical autumnal equinox: "
                                           : "Astronomical instant: ";
  note.Tooltip = event + calendar::FormatIsoDate(Instant.Year, Instant.Month, Instant.Day) + ' ' +
                 note.Time + " JST.\n";
  switch (note.Verdict) {
    case TVerdict::Both: note.Tooltip += "Both formula sets give this day."; break;
    case TVerdict::Previous: note.Tooltip += "Only the previous formulas give this day."; break;
    case TVerdict::New: note.Tooltip += "Only the new formulas give this day."; break;
    case TVerdict::Neither: note.Tooltip += "Neither formula set gives this day."; break;
  }
  if (note.Close) {
    note.Tooltip +=
        "\nThe instant is within 10 minutes of midnight JST, so the day is uncertain "
        "under this model.";
  }
  return note;
}

std::vector<TEquinoxAnnotation> AnnotateComparison(std::uint16_t Month) {
  if (Month != 3 && Month != 9) {
    throw std::invalid_argument("no equinox listing for month " + std::to_string(Month));
  }
  const std::u16string_view name =
      Month == 3 ? calendar::names::VernalEquinoxDay : calendar::names::AutumnalEquinoxDay;
  std::vector<TEquinoxAnnotation> annotations;
  annotations.reserve(kLastYear - kFirstYear + 1);
  for (std::uint16_t year = kFirstYear; year <= kLastYear; ++year) {
    annotations.push_back(AnnotateEquinox(year, Month,
                                          FindEquinoxDay(calendar::efPrevious, year, Month, name),
                                          FindEquinoxDay(calendar::efNew, year, Month, name)));
  }
  return annotations;
}

}  // namespace listing

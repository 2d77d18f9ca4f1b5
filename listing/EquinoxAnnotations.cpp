#include "listing/EquinoxAnnotations.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <string>

#include "calendar/HolidayNames.h"
#include "listing/EquinoxComparison.h"

namespace listing {

namespace {

constexpr double kDaySeconds = 86400.0;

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

double CloseMarginSeconds(const astronomy::TEquinoxInstant& Instant) {
  return std::max(kCloseSeconds, Instant.UncertaintySeconds);
}

bool IsClose(const astronomy::TEquinoxInstant& Instant) {
  // The JST time of day from the UT Julian date, rounded to the millisecond
  // as the instant's JST fields are.
  const double jstSeconds =
      (Instant.JulianDateUT - astronomy::kUnixEpochJulianDate) * kDaySeconds +
      astronomy::kJstOffsetHours * 3600.0;
  const std::chrono::sys_time<std::chrono::milliseconds> jst{
      std::chrono::milliseconds{std::llround(jstSeconds * 1000.0)}};
  const double sinceMidnight =
      std::chrono::duration<double>(jst - std::chrono::floor<std::chrono::days>(jst))
          .count();  // [0, 86400)
  const double margin = CloseMarginSeconds(Instant);
  return sinceMidnight <= margin || sinceMidnight >= kDaySeconds - margin;
}

int MinutesRoundedUp(double Seconds) {
  // The upper bound keeps the conversion to int defined; no uncertainty of
  // this model comes near it.
  if (!std::isfinite(Seconds) || Seconds < 0.0 || Seconds > 1e9) {
    throw std::invalid_argument("MinutesRoundedUp: " + std::to_string(Seconds) +
                                " s is no uncertainty");
  }
  return static_cast<int>(std::ceil(Seconds / 60.0));
}

std::string FormatUncertainty(double Seconds) {
  return "±" + std::to_string(MinutesRoundedUp(Seconds)) + " min";
}

std::string AstroFields(const TEquinoxAnnotation& Note) {
  std::string fields = std::to_string(Note.Day) + '\t' + Note.Time + '\t' +
                       VerdictName(Note.Verdict) + '\t' +
                       FormatUncertainty(Note.UncertaintySeconds);
  if (Note.Close) fields += "\tclose";
  return fields;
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
  note.UncertaintySeconds = Instant.UncertaintySeconds;
  note.Close = IsClose(Instant);
  const bool previous = PrevDay == Instant.Day;
  const bool latest = NewDay == Instant.Day;
  note.Verdict = previous && latest ? TVerdict::Both
                 : previous         ? TVerdict::Previous
                 : latest           ? TVerdict::New
                                    : TVerdict::Neither;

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

// The astronomical reference beside the comparison listing: for each of its
// lines, the day and time of the astronomical equinox in JST, which formula
// sets give that day, and whether the day is uncertain.
//
// Qt-free, for the window's tooltips and the command line's --astro.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "astronomy/EquinoxReference.h"

namespace listing {

// An instant within this many seconds of a midnight JST, or within its
// uncertainty where that is larger, is close: the model cannot say on which
// side of midnight it falls.
inline constexpr double kCloseSeconds = 600.0;

// Which formula sets give the astronomical day.
enum class TVerdict : std::uint8_t {
  Both,      // both sets give it
  Previous,  // only the previous formulas give it
  New,       // only the new formulas give it
  Neither,   // neither set gives it
};

// The verdict's word: "both", "previous", "new" or "neither".
const char* VerdictName(TVerdict Verdict) noexcept;

// What the listing shows beside one of its lines.
struct TEquinoxAnnotation {
  std::uint16_t Day = 0;  // the astronomical day of the month, JST
  std::string Time;       // the JST time as "HH:MM"
  TVerdict Verdict = TVerdict::Neither;
  double UncertaintySeconds = 0.0;  // how far the instant may be off
  bool Close = false;               // IsClose: the day is uncertain
};

// How near a midnight JST makes Instant close: its uncertainty or
// kCloseSeconds, whichever is larger.
double CloseMarginSeconds(const astronomy::TEquinoxInstant& Instant);

// Whether a midnight JST, before or after, lies within CloseMarginSeconds of
// Instant.
bool IsClose(const astronomy::TEquinoxInstant& Instant);

// Seconds as whole minutes, rounded up so that a bound stays a bound: 0 s is
// 0, 1 s and 60 s are 1, 61 s is 2. Throws std::invalid_argument for a value
// that is negative, not finite or above 10⁹ s.
int MinutesRoundedUp(double Seconds);

// An uncertainty as the listing shows it: FormatUncertainty(83.5) is "±2 min".
// Throws as MinutesRoundedUp.
std::string FormatUncertainty(double Seconds);

// The fields that --astro adds to a listing line, tab-separated: the day, the
// time, the verdict, the uncertainty and, where it applies, "close". For
// September 2074: "23\t00:04\tnew\t±1 min\tclose".
std::string AstroFields(const TEquinoxAnnotation& Note);

// The annotation of the listing line for Year in Month (3 or 9), whose
// previous-formula day is PrevDay and new-formula day NewDay. Throws as
// astronomy::FindEquinox.
TEquinoxAnnotation AnnotateEquinox(std::uint16_t Year, std::uint16_t Month, int PrevDay,
                                   int NewDay);

// The same for an instant already found.
TEquinoxAnnotation AnnotateEquinox(const astronomy::TEquinoxInstant& Instant, int PrevDay,
                                   int NewDay);

// One annotation per line of BuildEquinoxComparison(Month, ...), in the same
// order (years 1949..2150). Month is 3 or 9; other months throw
// std::invalid_argument.
std::vector<TEquinoxAnnotation> AnnotateComparison(std::uint16_t Month);

}  // namespace listing

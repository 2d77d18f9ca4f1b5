#include "calendar/Equinox.h"
#include "calendar/internal/RuleWalk.h"

#include <iterator>
#include <string>

namespace calendar {
namespace {

// New formulas, base year 1980: the day is Floor(T * 0.242194 + offset - Floor(T / 4)).
std::int64_t NewFormulaDay(std::uint16_t Year, bool Vernal) {
  const int t = Year - 1980;             // [-1980, 63555]
  const std::int32_t q = Floor(t / 4.0);  // floor division: -1 for 1976..1979
  double offset;
  if (Year >= 2100) {
    offset = Vernal ? 21.851 : 24.2488;
  } else if (Year >= 1980) {
    offset = Vernal ? 20.8431 : 23.2488;
  } else {
    offset = Vernal ? 20.8357 : 23.2588;
  }
  return Floor((t * 0.242194 + offset) - q);
}

// Previous formulas, base year 1940: rounded toward zero, with the leap years
// after 1940 (up to and including Year) subtracted.
std::int64_t PreviousFormulaDay(std::uint16_t Year, bool Vernal) {
  if (!Vernal && Year == 1979) return 24;  // the expression itself gives 23
  const int leaps = CountLeapYears(1940, Year) - 1;  // -1 before 1940
  const double base = Vernal ? 21.147 : 23.5412;
  return Trunc(((Year - 1940) * 0.2421904 + base) - leaps);
}

// The ephemeris days of March and September, one row per year from
// kFirstEphemerisYear.
struct TEphemerisDays {
  std::uint8_t March;
  std::uint8_t September;
};

constexpr TEphemerisDays kEphemerisDays[] = {
#include "calendar/internal/EphemerisEquinoxDays.inc"
};
static_assert(std::size(kEphemerisDays) == kLastEphemerisYear - kFirstEphemerisYear + 1);

std::int64_t EphemerisDay(std::uint16_t Year, bool Vernal) {
  if (Year < kFirstEphemerisYear || Year > kLastEphemerisYear) {
    throw EEquinoxError("no ephemeris equinox day for " + std::to_string(Year) +
                            ": the ephemeris table covers " + std::to_string(kFirstEphemerisYear) +
                            "-" + std::to_string(kLastEphemerisYear) +
                            "; the new formulas reach further",
                        efEphemeris, Year, Vernal ? 3 : 9);
  }
  const TEphemerisDays days = kEphemerisDays[Year - kFirstEphemerisYear];  // [0, 500]
  return Vernal ? days.March : days.September;
}

}  // namespace

EEquinoxError::EEquinoxError(const std::string& What, TEquinoxFormula Formula, int Year, int Month)
    : EConvertError(What), Set(Formula), Of(Year), In(Month) {}

// The years of each set's valid days (Equinox.h), by month.
int EEquinoxError::FirstYear() const noexcept {
  switch (Set) {
    case efPrevious: return In == 3 ? 1853 : 1843;
    case efNew: return In == 3 ? 644 : 1084;
    case efEphemeris: return kFirstEphemerisYear;
  }
  return 0;
}

int EEquinoxError::LastYear() const noexcept {
  switch (Set) {
    case efPrevious: return 9999;
    case efNew: return In == 3 ? 4651 : 4959;
    case efEphemeris: return kLastEphemerisYear;
  }
  return 0;
}

const char* FormulaName(TEquinoxFormula Formula) noexcept {
  switch (Formula) {
    case efPrevious: return "previous";
    case efNew: return "new";
    case efEphemeris: return "ephemeris";
  }
  return "unknown";
}

std::int64_t EquinoxDayOfMonth(TEquinoxFormula Formula, std::uint16_t Year, std::uint16_t Month) {
  if (Month != 3 && Month != 9) {
    throw EConvertError("no equinox day in month " + std::to_string(Month));
  }
  const bool vernal = Month == 3;
  switch (Formula) {
    case efPrevious: return PreviousFormulaDay(Year, vernal);
    case efNew: return NewFormulaDay(Year, vernal);
    case efEphemeris: return EphemerisDay(Year, vernal);
  }
  throw EConvertError("unknown equinox formula set " +
                      std::to_string(static_cast<int>(Formula)));
}

std::uint16_t EquinoxDay(TEquinoxFormula Formula, std::uint16_t Year, std::uint16_t Month) {
  const std::int64_t day = EquinoxDayOfMonth(Formula, Year, Month);
  const std::int64_t lastDay = Month == 3 ? 31 : 30;
  if (day < 1 || day > lastDay) {
    throw EEquinoxError(std::string("the ") + FormulaName(Formula) + " equinox formulas give day " +
                            std::to_string(day) + " of " + (Month == 3 ? "March " : "September ") +
                            std::to_string(Year) + ", which does not exist",
                        Formula, Year, Month);
  }
  return static_cast<std::uint16_t>(day);
}

TDateTime VernalEquinoxDay(TEquinoxFormula Formula, std::uint16_t Year) {
  return EncodeDate(Year, 3, EquinoxDay(Formula, Year, 3));
}

TDateTime AutumnalEquinoxDay(TEquinoxFormula Formula, std::uint16_t Year) {
  return EncodeDate(Year, 9, EquinoxDay(Formula, Year, 9));
}

}  // namespace calendar

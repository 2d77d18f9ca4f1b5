#include "astronomy/EquinoxReference.h"

#include <erfa.h>
#include <erfam.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <stdexcept>
#include <string>

namespace astronomy {

namespace {

using std::numbers::pi;

// Dates go to ERFA as ERFA_DJ00 + days, which keeps their resolution.
constexpr double kJ2000 = ERFA_DJ00;
constexpr double kUnixEpochFromJ2000 = 2440587.5 - ERFA_DJ00;  // 1970-01-01 00:00, days
constexpr double kJstOffsetDays = 9.0 / 24.0;

// The last year whose ΔT is measured rather than predicted.
constexpr double kLastMeasuredYear = 2005.0;

// The ephemeris and the search: under a second of TT within 1900..2100,
// growing to a few seconds by 1800 and 2300.
double GeometryUncertainty(double DecimalYear) {
  return 1.0 + 2.0 * std::max(0.0, std::abs(DecimalYear - 2000.0) - 100.0) / 200.0;
}

// The Sun's apparent geocentric ecliptic longitude of date, radians in
// (−π, π], at TT = J2000 + Days.
double ApparentSolarLongitude(double Days) {
  double Helio[2][3];
  double Bary[2][3];
  eraEpv00(kJ2000, Days, Helio, Bary);  // status 1 (outside 1900..2100) is expected

  // The Sun as seen from the Earth: its barycentric position one light time
  // earlier, minus the Earth's barycentric position now. Without the light
  // time that is minus the Earth's heliocentric position.
  double Sun[3];
  double Distance = 0.0;
  for (int i = 0; i < 3; ++i) {
    Sun[i] = -Helio[0][i];
  }
  const double LightTime = eraPm(Sun) / ERFA_DC;  // days
  for (int i = 0; i < 3; ++i) {
    Sun[i] -= (Bary[1][i] - Helio[1][i]) * LightTime;
  }
  double Natural[3];
  eraPn(Sun, &Distance, Natural);

  double Velocity[3];  // the Earth's barycentric velocity in units of c
  for (int i = 0; i < 3; ++i) {
    Velocity[i] = Bary[1][i] / ERFA_DC;
  }
  const double Bm1 = std::sqrt(1.0 - eraPdp(Velocity, Velocity));
  double Apparent[3];
  eraAb(Natural, Velocity, eraPm(Helio[0]), Bm1, Apparent);

  double Npb[3][3];
  eraPnm06a(kJ2000, Days, Npb);
  double OfDate[3];
  eraRxp(Npb, Apparent, OfDate);

  double NutLongitude = 0.0;
  double NutObliquity = 0.0;
  eraNut06a(kJ2000, Days, &NutLongitude, &NutObliquity);
  const double Obliquity = eraObl06(kJ2000, Days) + NutObliquity;

  const double Y = OfDate[1] * std::cos(Obliquity) + OfDate[2] * std::sin(Obliquity);
  return std::atan2(Y, OfDate[0]);
}

// Angle reduced to (−π, π].
double Wrapped(double Angle) {
  Angle = std::remainder(Angle, 2.0 * pi);
  return Angle <= -pi ? Angle + 2.0 * pi : Angle;
}

// The mean equinox of Year, days from J2000 (TT), from the linear terms of
// Meeus, Astronomical Algorithms, table 27.B; within a day of the true one.
double MeanEquinox(std::uint16_t Year, std::uint16_t Month) {
  const double Millennia = (Year - 2000.0) / 1000.0;
  return Month == 3 ? 2451623.80984 - kJ2000 + 365242.37404 * Millennia
                    : 2451810.21715 - kJ2000 + 365242.01767 * Millennia;
}

}  // namespace

TEquinoxInstant FindEquinox(std::uint16_t Year, std::uint16_t Month) {
  if (Month != 3 && Month != 9) {
    throw std::invalid_argument("FindEquinox: month " + std::to_string(Month) +
                                " has no equinox; use 3 (March) or 9 (September)");
  }
  if (Year < kFirstYear || Year > kLastYear) {
    throw std::out_of_range("FindEquinox: year " + std::to_string(Year) +
                            " is outside the model's years " + std::to_string(kFirstYear) +
                            ".." + std::to_string(kLastYear));
  }
  const double Target = Month == 3 ? 0.0 : pi;
  const auto Offset = [Target](double Days) {
    return Wrapped(ApparentSolarLongitude(Days) - Target);
  };

  // Secant steps from the mean equinox; the longitude grows smoothly by about
  // 0.0172 rad a day, so each step gains several digits.
  constexpr double kMeanRate = 2.0 * pi / 365.2422;  // rad per day
  constexpr double kTolerance = 1e-7;                 // days, about 0.01 s
  double T0 = MeanEquinox(Year, Month);
  double F0 = Offset(T0);
  double T1 = T0 - F0 / kMeanRate;
  double F1 = Offset(T1);
  for (int Step = 0; Step < 30; ++Step) {
    if (F1 == F0) break;
    const double T2 = T1 - F1 * (T1 - T0) / (F1 - F0);
    T0 = T1;
    F0 = F1;
    T1 = T2;
    F1 = Offset(T1);
    if (std::abs(T1 - T0) < kTolerance) {
      return InstantAt(kJ2000 + T1);
    }
  }
  if (std::abs(F1) / kMeanRate < kTolerance) {
    return InstantAt(kJ2000 + T1);
  }
  throw std::runtime_error("FindEquinox: the search for the equinox of " +
                           std::to_string(Year) + "-" + std::to_string(Month) +
                           " did not converge");
}

TEquinoxInstant InstantAt(double JulianDateTT) {
  if (!std::isfinite(JulianDateTT)) {
    throw std::invalid_argument("InstantAt: the Julian date is not finite");
  }
  // 0001-01-02 and 9999-12-31, a day inside the years 1..9999, so that the
  // JST date stays inside them whatever ΔT is.
  if (JulianDateTT < 1721426.5 || JulianDateTT > 5373483.5) {
    throw std::out_of_range("InstantAt: the Julian date " + std::to_string(JulianDateTT) +
                            " is outside the years 1..9999");
  }
  const double DaysTT = JulianDateTT - kJ2000;
  const double DaysUT = DaysTT - DeltaT(eraEpj(kJ2000, DaysTT)) / ERFA_DAYSEC;

  TEquinoxInstant Instant;
  Instant.JulianDateTT = JulianDateTT;
  Instant.JulianDateUT = kJ2000 + DaysUT;

  // Time since 1970-01-01 00:00 JST, rounded to the millisecond (far below
  // the model's accuracy, far above the rounding noise of a Julian date),
  // then truncated to the second so the date and the time shown always
  // belong to the same day.
  const double JstSeconds = (DaysUT - kUnixEpochFromJ2000 + kJstOffsetDays) * ERFA_DAYSEC;
  const std::chrono::sys_time<std::chrono::milliseconds> JstMs{
      std::chrono::milliseconds{std::llround(JstSeconds * 1000.0)}};
  const auto Jst = std::chrono::floor<std::chrono::seconds>(JstMs);
  const auto Midnight = std::chrono::floor<std::chrono::days>(Jst);
  const std::chrono::year_month_day Date{Midnight};
  const std::chrono::hh_mm_ss Clock{Jst - Midnight};
  Instant.Year = static_cast<std::uint16_t>(static_cast<int>(Date.year()));
  Instant.Month = static_cast<std::uint16_t>(static_cast<unsigned>(Date.month()));
  Instant.Day = static_cast<std::uint16_t>(static_cast<unsigned>(Date.day()));
  Instant.Hour = static_cast<std::uint16_t>(Clock.hours().count());
  Instant.Minute = static_cast<std::uint16_t>(Clock.minutes().count());
  Instant.Second = static_cast<std::uint16_t>(Clock.seconds().count());

  const double SinceMidnight =
      std::chrono::duration<double>(JstMs - Midnight).count();  // [0, 86400)
  Instant.Close =
      SinceMidnight <= kCloseSeconds || SinceMidnight >= ERFA_DAYSEC - kCloseSeconds;
  const double decimalYear = eraEpj(kJ2000, DaysTT);
  Instant.UncertaintySeconds = DeltaTUncertainty(decimalYear) + GeometryUncertainty(decimalYear);
  return Instant;
}

double DeltaT(double DecimalYear) {
  if (!std::isfinite(DecimalYear)) {
    throw std::invalid_argument("DeltaT: the decimal year is not finite");
  }
  const double Y = DecimalYear;
  const auto Parabola = [Y] {
    const double U = (Y - 1820.0) / 100.0;
    return -20.0 + 32.0 * U * U;
  };
  if (Y < -500.0) return Parabola();
  if (Y < 500.0) {
    const double U = Y / 100.0;
    return 10583.6 +
           U * (-1014.41 +
                U * (33.78311 +
                     U * (-5.952053 + U * (-0.1798452 + U * (0.022174192 + U * 0.0090316521)))));
  }
  if (Y < 1600.0) {
    const double U = (Y - 1000.0) / 100.0;
    return 1574.2 +
           U * (-556.01 +
                U * (71.23472 +
                     U * (0.319781 + U * (-0.8503463 + U * (-0.005050998 + U * 0.0083572073)))));
  }
  if (Y < 1700.0) {
    const double T = Y - 1600.0;
    return 120.0 + T * (-0.9808 + T * (-0.01532 + T / 7129.0));
  }
  if (Y < 1800.0) {
    const double T = Y - 1700.0;
    return 8.83 + T * (0.1603 + T * (-0.0059285 + T * (0.00013336 - T / 1174000.0)));
  }
  if (Y < 1860.0) {
    const double T = Y - 1800.0;
    return 13.72 +
           T * (-0.332447 +
                T * (0.0068612 +
                     T * (0.0041116 +
                          T * (-0.00037436 +
                               T * (0.0000121272 + T * (-0.0000001699 + T * 0.000000000875))))));
  }
  if (Y < 1900.0) {
    const double T = Y - 1860.0;
    return 7.62 +
           T * (0.5737 + T * (-0.251754 + T * (0.01680668 + T * (-0.0004473624 + T / 233174.0))));
  }
  if (Y < 1920.0) {
    const double T = Y - 1900.0;
    return -2.79 + T * (1.494119 + T * (-0.0598939 + T * (0.0061966 - T * 0.000197)));
  }
  if (Y < 1941.0) {
    const double T = Y - 1920.0;
    return 21.20 + T * (0.84493 + T * (-0.076100 + T * 0.0020936));
  }
  if (Y < 1961.0) {
    const double T = Y - 1950.0;
    return 29.07 + T * (0.407 + T * (-1.0 / 233.0 + T / 2547.0));
  }
  if (Y < 1986.0) {
    const double T = Y - 1975.0;
    return 45.45 + T * (1.067 + T * (-1.0 / 260.0 - T / 718.0));
  }
  if (Y < 2005.0) {
    const double T = Y - 2000.0;
    return 63.86 +
           T * (0.3345 +
                T * (-0.060374 + T * (0.0017275 + T * (0.000651814 + T * 0.00002373599))));
  }
  if (Y < 2050.0) {
    const double T = Y - 2000.0;
    return 62.92 + T * (0.32217 + T * 0.005589);
  }
  if (Y < 2150.0) return Parabola() - 0.5628 * (2150.0 - Y);
  return Parabola();
}

double DeltaTUncertainty(double DecimalYear) {
  if (!std::isfinite(DecimalYear)) {
    throw std::invalid_argument("DeltaTUncertainty: the decimal year is not finite");
  }
  // Beyond the measured years the error grows as that of a random walk in
  // the rate of ΔT, the decade fluctuations of the length of day.
  const double years = std::max(0.0, DecimalYear - kLastMeasuredYear);
  return 0.1 + 0.08 * years * std::sqrt(years);
}

const char* VerdictName(TVerdict Verdict) noexcept {
  switch (Verdict) {
    case vdBoth: return "both";
    case vdPrevious: return "previous";
    case vdNew: return "new";
    case vdNeither: return "neither";
  }
  return "neither";
}

TEquinoxAnnotation AnnotateEquinox(std::uint16_t Year, std::uint16_t Month, int PrevDay,
                                   int NewDay) {
  return AnnotateEquinox(FindEquinox(Year, Month), PrevDay, NewDay);
}

TEquinoxAnnotation AnnotateEquinox(const TEquinoxInstant& Instant, int PrevDay, int NewDay) {
  TEquinoxAnnotation Note;
  Note.Day = Instant.Day;
  Note.Close = Instant.Close;
  const bool Previous = PrevDay == Instant.Day;
  const bool New = NewDay == Instant.Day;
  Note.Verdict = Previous && New ? vdBoth : Previous ? vdPrevious : New ? vdNew : vdNeither;

  char Time[16];
  std::snprintf(Time, sizeof Time, "%02u:%02u", unsigned{Instant.Hour},
                unsigned{Instant.Minute});
  Note.Time = Time;

  char Date[32];
  std::snprintf(Date, sizeof Date, "%04u-%02u-%02u", unsigned{Instant.Year},
                unsigned{Instant.Month}, unsigned{Instant.Day});
  const char* Event = Instant.Month == 3   ? "Astronomical vernal equinox: "
                      : Instant.Month == 9 ? "Astronomical autumnal equinox: "
                                           : "Astronomical instant: ";
  Note.Tooltip = std::string(Event) + Date + " " + Note.Time + " JST.\n";
  switch (Note.Verdict) {
    case vdBoth: Note.Tooltip += "Both formula sets give this day."; break;
    case vdPrevious: Note.Tooltip += "Only the previous formulas give this day."; break;
    case vdNew: Note.Tooltip += "Only the new formulas give this day."; break;
    case vdNeither: Note.Tooltip += "Neither formula set gives this day."; break;
  }
  if (Note.Close) {
    Note.Tooltip +=
        "\nThe instant is within 10 minutes of midnight JST, so the day is uncertain "
        "under this model.";
  }
  return Note;
}

}  // namespace astronomy

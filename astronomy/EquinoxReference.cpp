#include "astronomy/EquinoxReference.h"

#include <erfa.h>
#include <erfam.h>

#include <algorithm>
#include <chrono>
#include <cmath>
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

// Angle reduced to (−π, π].
double Wrapped(double Angle) {
  Angle = std::remainder(Angle, 2.0 * pi);
  return Angle <= -pi ? Angle + 2.0 * pi : Angle;
}

// The Sun's apparent geocentric ecliptic longitude of date and how fast it
// grows.
struct TSolarLongitude {
  double Angle = 0.0;  // radians in (−π, π]
  double Rate = 0.0;   // radians per day
};

// The Sun's apparent longitude at TT = J2000 + Days: one evaluation of the
// Earth (eraEpv00) and one of the nutation (IAU 2000B).
TSolarLongitude ApparentSolarLongitude(double Days) {
  double helio[2][3];
  double bary[2][3];
  eraEpv00(kJ2000, Days, helio, bary);  // status 1 (outside 1900..2100) is expected

  // The Sun as seen from the Earth: its barycentric position one light time
  // earlier, minus the Earth's barycentric position now. Without the light
  // time that is minus the Earth's heliocentric position.
  double sun[3];
  double sunVelocity[3];  // geometric, au per day
  for (int i = 0; i < 3; ++i) {
    sun[i] = -helio[0][i];
    sunVelocity[i] = -helio[1][i];
  }
  const double lightTime = eraPm(sun) / ERFA_DC;  // days
  for (int i = 0; i < 3; ++i) {
    sun[i] -= (bary[1][i] - helio[1][i]) * lightTime;
  }
  double distance = 0.0;
  double natural[3];
  eraPn(sun, &distance, natural);

  double velocity[3];  // the Earth's barycentric velocity in units of c
  for (int i = 0; i < 3; ++i) {
    velocity[i] = bary[1][i] / ERFA_DC;
  }
  const double bm1 = std::sqrt(1.0 - eraPdp(velocity, velocity));
  double apparent[3];
  eraAb(natural, velocity, eraPm(helio[0]), bm1, apparent);

  // The IAU 2006 bias-precession takes the direction to the mean equator and
  // equinox of date, the mean obliquity to the mean ecliptic of date. The
  // nutation in longitude then moves the equinox along that ecliptic, which
  // is the whole effect of the nutation on an ecliptic longitude of date.
  double biasPrecession[3][3];
  eraPmat06(kJ2000, Days, biasPrecession);
  const double obliquity = eraObl06(kJ2000, Days);
  const double cosObliquity = std::cos(obliquity);
  const double sinObliquity = std::sin(obliquity);
  const auto toEcliptic = [&](double (&Vector)[3], double& X, double& Y) {
    double ofDate[3];
    eraRxp(biasPrecession, Vector, ofDate);
    X = ofDate[0];
    Y = ofDate[1] * cosObliquity + ofDate[2] * sinObliquity;
  };
  double nutLongitude = 0.0;
  double nutObliquity = 0.0;
  eraNut00b(kJ2000, Days, &nutLongitude, &nutObliquity);

  TSolarLongitude longitude;
  double x = 0.0;
  double y = 0.0;
  toEcliptic(apparent, x, y);
  longitude.Angle = Wrapped(std::atan2(y, x) + nutLongitude);

  // The rate from the geometric motion; what it leaves out (aberration,
  // precession and nutation change by under 1e-4 of it) only slows the last
  // digits of the search.
  double vx = 0.0;
  double vy = 0.0;
  toEcliptic(sun, x, y);
  toEcliptic(sunVelocity, vx, vy);
  longitude.Rate = (x * vy - y * vx) / (x * x + y * y);
  return longitude;
}

// A first estimate of the equinox of Year in Month, days from J2000 (TT):
// Meeus, Astronomical Algorithms (2nd ed., 1998), chapter 27, the mean
// equinox of table 27.B corrected by the 24 periodic terms of table 27.C.
// Within about a minute of the true instant.
double EquinoxEstimate(std::uint16_t Year, std::uint16_t Month) {
  struct TPeriodicTerm {
    double A;  // 1e-5 days
    double B;  // degrees
    double C;  // degrees per Julian century
  };
  static constexpr TPeriodicTerm kTerms[] = {
      {485, 324.96, 1934.136},   {203, 337.23, 32964.467}, {199, 342.08, 20.186},
      {182, 27.85, 445267.112},  {156, 73.14, 45036.886},  {136, 171.52, 22518.443},
      {77, 222.54, 65928.934},   {74, 296.72, 3034.906},   {70, 243.58, 9037.513},
      {58, 119.81, 33718.147},   {52, 297.17, 150.678},    {50, 21.02, 2281.226},
      {45, 247.54, 29929.562},   {44, 325.15, 31555.956},  {29, 60.93, 4443.417},
      {18, 155.12, 67555.328},   {17, 288.79, 4562.452},   {16, 198.04, 62894.029},
      {14, 199.76, 31436.921},   {12, 95.39, 14577.848},   {12, 287.11, 31931.756},
      {12, 320.81, 34777.259},   {9, 227.73, 1222.114},    {8, 15.45, 16859.074},
  };
  constexpr double kDegree = pi / 180.0;
  const double m = (Year - 2000.0) / 1000.0;  // millennia
  const double mean =
      Month == 3
          ? 2451623.80984 + m * (365242.37404 + m * (0.05169 + m * (-0.00411 - m * 0.00057)))
          : 2451810.21715 + m * (365242.01767 + m * (-0.11575 + m * (0.00337 + m * 0.00078)));
  const double t = (mean - kJ2000) / 36525.0;  // Julian centuries
  const double w = (35999.373 * t - 2.47) * kDegree;
  const double speed = 1.0 + 0.0334 * std::cos(w) + 0.0007 * std::cos(2.0 * w);
  double sum = 0.0;
  for (const TPeriodicTerm& term : kTerms) {
    sum += term.A * std::cos((term.B + term.C * t) * kDegree);
  }
  return mean - kJ2000 + 1e-5 * sum / speed;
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
  // Newton steps from the estimate. A step shorter than kFinalStep leaves
  // an error below 1e-4 of it (the rate's omissions) plus the curvature of
  // the longitude over the step, together under 0.1 s: the estimate is within
  // a few minutes, so one evaluation usually does.
  constexpr double kFinalStep = 0.01;  // days, 14.4 minutes
  constexpr int kMaxSteps = 8;
  const double target = Month == 3 ? 0.0 : pi;
  double days = EquinoxEstimate(Year, Month);
  for (int step = 0; step < kMaxSteps; ++step) {
    const TSolarLongitude sun = ApparentSolarLongitude(days);
    const double correction = -Wrapped(sun.Angle - target) / sun.Rate;
    days += correction;
    if (std::abs(correction) < kFinalStep) return InstantAt(kJ2000 + days);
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
  const double daysTT = JulianDateTT - kJ2000;
  const double daysUT = daysTT - DeltaT(eraEpj(kJ2000, daysTT)) / ERFA_DAYSEC;

  TEquinoxInstant instant;
  instant.JulianDateTT = JulianDateTT;
  instant.JulianDateUT = kJ2000 + daysUT;

  // Time since 1970-01-01 00:00 JST, rounded to the millisecond (far below
  // the model's accuracy, far above the rounding noise of a Julian date),
  // then truncated to the second so the date and the time shown always
  // belong to the same day.
  const double jstSeconds = (daysUT - kUnixEpochFromJ2000 + kJstOffsetDays) * ERFA_DAYSEC;
  const std::chrono::sys_time<std::chrono::milliseconds> jstMs{
      std::chrono::milliseconds{std::llround(jstSeconds * 1000.0)}};
  const auto jst = std::chrono::floor<std::chrono::seconds>(jstMs);
  const auto midnight = std::chrono::floor<std::chrono::days>(jst);
  const std::chrono::year_month_day date{midnight};
  const std::chrono::hh_mm_ss clock{jst - midnight};
  instant.Year = static_cast<std::uint16_t>(static_cast<int>(date.year()));
  instant.Month = static_cast<std::uint16_t>(static_cast<unsigned>(date.month()));
  instant.Day = static_cast<std::uint16_t>(static_cast<unsigned>(date.day()));
  instant.Hour = static_cast<std::uint16_t>(clock.hours().count());
  instant.Minute = static_cast<std::uint16_t>(clock.minutes().count());
  instant.Second = static_cast<std::uint16_t>(clock.seconds().count());

  const double decimalYear = eraEpj(kJ2000, daysTT);
  instant.UncertaintySeconds = DeltaTUncertainty(decimalYear) + GeometryUncertainty(decimalYear);
  return instant;
}

double DeltaT(double DecimalYear) {
  if (!std::isfinite(DecimalYear)) {
    throw std::invalid_argument("DeltaT: the decimal year is not finite");
  }
  const double y = DecimalYear;
  const auto parabola = [y] {
    const double u = (y - 1820.0) / 100.0;
    return -20.0 + 32.0 * u * u;
  };
  if (y < -500.0) return parabola();
  if (y < 500.0) {
    const double u = y / 100.0;
    return 10583.6 +
           u * (-1014.41 +
                u * (33.78311 +
                     u * (-5.952053 + u * (-0.1798452 + u * (0.022174192 + u * 0.0090316521)))));
  }
  if (y < 1600.0) {
    const double u = (y - 1000.0) / 100.0;
    return 1574.2 +
           u * (-556.01 +
                u * (71.23472 +
                     u * (0.319781 + u * (-0.8503463 + u * (-0.005050998 + u * 0.0083572073)))));
  }
  if (y < 1700.0) {
    const double t = y - 1600.0;
    return 120.0 + t * (-0.9808 + t * (-0.01532 + t / 7129.0));
  }
  if (y < 1800.0) {
    const double t = y - 1700.0;
    return 8.83 + t * (0.1603 + t * (-0.0059285 + t * (0.00013336 - t / 1174000.0)));
  }
  if (y < 1860.0) {
    const double t = y - 1800.0;
    return 13.72 +
           t * (-0.332447 +
                t * (0.0068612 +
                     t * (0.0041116 +
                          t * (-0.00037436 +
                               t * (0.0000121272 + t * (-0.0000001699 + t * 0.000000000875))))));
  }
  if (y < 1900.0) {
    const double t = y - 1860.0;
    return 7.62 +
           t * (0.5737 + t * (-0.251754 + t * (0.01680668 + t * (-0.0004473624 + t / 233174.0))));
  }
  if (y < 1920.0) {
    const double t = y - 1900.0;
    return -2.79 + t * (1.494119 + t * (-0.0598939 + t * (0.0061966 - t * 0.000197)));
  }
  if (y < 1941.0) {
    const double t = y - 1920.0;
    return 21.20 + t * (0.84493 + t * (-0.076100 + t * 0.0020936));
  }
  if (y < 1961.0) {
    const double t = y - 1950.0;
    return 29.07 + t * (0.407 + t * (-1.0 / 233.0 + t / 2547.0));
  }
  if (y < 1986.0) {
    const double t = y - 1975.0;
    return 45.45 + t * (1.067 + t * (-1.0 / 260.0 - t / 718.0));
  }
  if (y < 2005.0) {
    const double t = y - 2000.0;
    return 63.86 +
           t * (0.3345 +
                t * (-0.060374 + t * (0.0017275 + t * (0.000651814 + t * 0.00002373599))));
  }
  if (y < 2050.0) {
    const double t = y - 2000.0;
    return 62.92 + t * (0.32217 + t * 0.005589);
  }
  if (y < 2150.0) return parabola() - 0.5628 * (2150.0 - y);
  return parabola();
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

}  // namespace astronomy

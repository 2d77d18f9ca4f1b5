#include "astronomy/EquinoxReference.h"

#include <erfa.h>
#include <erfam.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iterator>
#include <numbers>
#include <stdexcept>
#include <string>

namespace astronomy {

namespace {

using std::numbers::pi;

// Dates go to ERFA as ERFA_DJ00 + days, which keeps their resolution.
constexpr double kJ2000 = ERFA_DJ00;
constexpr double kUnixEpochFromJ2000 = kUnixEpochJulianDate - ERFA_DJ00;  // days
constexpr double kJstOffsetDays = kJstOffsetHours / 24.0;

// ΔT in seconds at 0h UT on 1 January of each year kFirstMeasuredYear..
// kLastMeasuredYear, the measured values:
//   - 1800..1961: D. D. McCarthy and A. K. Babcock, "The length of day since
//     1656", Physics of the Earth and Planetary Interiors 44 (1986) 281-292,
//     the historic Delta T series of the US Naval Observatory (read from the
//     copy in Debian 12's python3-skyfield, historic_deltat.npy);
//   - 1962..2022: 32.184 s + (TAI − UTC) − (UT1 − UTC) at 0h UTC, with UT1 − UTC
//     from the IERS 14 C04 series of Earth orientation parameters (Paris
//     Observatory, file eopc04_IAU2000.62-now to November 2022, as Debian 12's
//     python3-astropy ships it) and TAI − UTC from ERFA's eraDat, rounded to
//     0.1 ms.
// The two agree within 5 ms where they overlap (1962..1984).
constexpr int kFirstMeasuredYear = 1800;
constexpr int kLastMeasuredYear = 2022;
constexpr double kMeasuredDeltaT[] = {
    12.6, 12.0, 11.8, 11.4, 11.1, 11.1, 11.1, 11.1, 11.2, 11.5,  // 1800..1809
    11.2, 11.7, 11.9, 11.8, 11.8, 11.8, 11.6, 11.5, 11.4, 11.3,  // 1810..1819
    11.13, 10.94, 10.29, 9.94, 9.88, 9.72, 9.66, 9.51, 9.21, 8.6,  // 1820..1829
    7.95, 7.59, 7.36, 7.1, 6.89, 6.73, 6.39, 6.25, 6.25, 6.22,  // 1830..1839
    6.22, 6.3, 6.35, 6.32, 6.33, 6.37, 6.4, 6.46, 6.48, 6.53,  // 1840..1849
    6.55, 6.69, 6.84, 7.03, 7.15, 7.26, 7.23, 7.21, 6.99, 7.19,  // 1850..1859
    7.35, 7.41, 7.36, 6.95, 6.45, 5.92, 5.15, 4.11, 2.94, 1.97,  // 1860..1869
    1.04, 0.11, -0.82, -1.7, -2.48, -3.19, -3.84, -4.43, -4.79, -5.09,  // 1870..1879
    -5.36, -5.37, -5.34, -5.4, -5.58, -5.74, -5.69, -5.67, -5.73, -5.78,  // 1880..1889
    -5.86, -6.01, -6.28, -6.53, -6.5, -6.41, -6.11, -5.63, -4.68, -3.72,  // 1890..1899
    -2.7, -1.48, -0.08, 1.26, 2.59, 3.92, 5.2, 6.29, 7.68, 9.13,  // 1900..1909
    10.38, 11.64, 13.23, 14.69, 16.0, 17.19, 18.19, 19.13, 20.14, 20.86,  // 1910..1919
    21.41, 22.06, 22.51, 23.01, 23.46, 23.63, 23.95, 24.39, 24.34, 24.1,  // 1920..1929
    24.02, 23.98, 23.89, 23.93, 23.88, 23.91, 23.76, 23.91, 23.96, 24.04,  // 1930..1939
    24.35, 24.82, 25.3, 25.77, 26.27, 26.76, 27.27, 27.77, 28.25, 28.7,  // 1940..1949
    29.15, 29.57, 29.97, 30.36, 30.72, 31.07, 31.349, 31.677, 32.166, 32.671,  // 1950..1959
    33.15, 33.584, 33.9972, 34.4735, 35.0307, 35.7424, 36.5444, 37.4320, 38.2952, 39.2049,  // 1960..1969
    40.1806, 41.1695, 42.2295, 43.3734, 44.4847, 45.4761, 46.4582, 47.5200, 48.5347, 49.5856,  // 1970..1979
    50.5390, 51.3804, 52.1665, 52.9566, 53.7883, 54.3426, 54.8706, 55.3223, 55.8195, 56.3001,  // 1980..1989
    56.8553, 57.5652, 58.3092, 59.1219, 59.9845, 60.7853, 61.6287, 62.2951, 62.9659, 63.4675,  // 1990..1999
    63.8286, 64.0908, 64.2999, 64.4734, 64.5737, 64.6877, 64.8451, 65.1464, 65.4573, 65.7769,  // 2000..2009
    66.0700, 66.3246, 66.6030, 66.9069, 67.2810, 67.6440, 68.1025, 68.5927, 68.9676, 69.2201,  // 2010..2019
    69.3611, 69.3594, 69.2945,  // 2020..2022
};
static_assert(std::size(kMeasuredDeltaT) == kLastMeasuredYear - kFirstMeasuredYear + 1);

// Beyond the table ΔT goes on at the rate of its last year plus the long-term
// tidal trend of 32 s per century squared (L. V. Morrison and F. R.
// Stephenson, "Historical values of the Earth's clock error ΔT and the
// calculation of eclipses", Journal for the History of Astronomy 35 (2004)
// 327-336).
constexpr double kLastMeasuredRate =
    kMeasuredDeltaT[std::size(kMeasuredDeltaT) - 1] -
    kMeasuredDeltaT[std::size(kMeasuredDeltaT) - 2];  // seconds per year
constexpr double kTidalTrend = 32.0;                   // seconds per century squared

// How far that extrapolation strays after Years years: 0.3 s × Years^1.3. The
// same extrapolation started from each year 1801..2021 of the table and
// compared with the table's later years stays within this in nine cases out
// of ten at every distance from 1 to 150 years (the 90th percentiles: 0.3 s
// after a year, 5 s after 10, 14 s after 20, 49 s after 50, 103 s after 100).
double ExtrapolationUncertainty(double Years) { return 0.3 * std::pow(Years, 1.3); }

// The ephemeris and the search, in seconds of TT: a second within
// 1900..2100, growing to 2 s by 1800 and 3 s by 2300.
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
// Within a minute of the model's instant (56 s at worst over 1800..2300).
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

// ΔT before 1800 from the polynomials of Espenak and Meeus (see DeltaT).
double EarlyDeltaT(double DecimalYear) {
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
  const double t = y - 1800.0;
  return 13.72 +
         t * (-0.332447 +
              t * (0.0068612 +
                   t * (0.0041116 +
                        t * (-0.00037436 +
                             t * (0.0000121272 + t * (-0.0000001699 + t * 0.000000000875))))));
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
  // a minute, so one evaluation does.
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
  if (y >= kLastMeasuredYear) {
    const double t = y - kLastMeasuredYear;  // years
    return kMeasuredDeltaT[std::size(kMeasuredDeltaT) - 1] + kLastMeasuredRate * t +
           kTidalTrend * (t / 100.0) * (t / 100.0);
  }
  if (y >= kFirstMeasuredYear) {
    const double sinceFirst = y - kFirstMeasuredYear;  // [0, 222)
    const auto index = static_cast<std::size_t>(sinceFirst);  // floor
    const double fraction = sinceFirst - static_cast<double>(index);
    return kMeasuredDeltaT[index] + fraction * (kMeasuredDeltaT[index + 1] - kMeasuredDeltaT[index]);
  }
  // Before the table: the polynomials of F. Espenak and J. Meeus, "Five
  // Millennium Canon of Solar Eclipses: -1999 to +3000" (NASA TP-2006-214141),
  // as given on the NASA eclipse web site under "Polynomial Expressions for
  // Delta T"; before -500 the parabola −20 + 32u², u = (year − 1820)/100.
  // Over 1790..1800 they blend linearly into the table, whose first value
  // they miss by 1.1 s.
  const double early = EarlyDeltaT(y);
  if (y >= kFirstMeasuredYear - 10.0) {
    const double weight = (y - (kFirstMeasuredYear - 10.0)) / 10.0;  // [0, 1)
    return early + weight * (kMeasuredDeltaT[0] - EarlyDeltaT(kFirstMeasuredYear));
  }
  return early;
}

double DeltaTUncertainty(double DecimalYear) {
  if (!std::isfinite(DecimalYear)) {
    throw std::invalid_argument("DeltaTUncertainty: the decimal year is not finite");
  }
  // In the table: the atomic-clock era within 0.1 s, the linear interpolation
  // between years included; the telescopic era by how far the published
  // series differ (the polynomials below 1962 stray from the table by up to
  // 0.3 s after 1900 and 1.6 s before).
  if (DecimalYear > kLastMeasuredYear) {
    return 0.1 + ExtrapolationUncertainty(DecimalYear - kLastMeasuredYear);
  }
  if (DecimalYear >= 1962.0) return 0.1;
  if (DecimalYear >= 1900.0) return 0.5;
  if (DecimalYear >= kFirstMeasuredYear) return 2.0;
  return 2.0 + ExtrapolationUncertainty(kFirstMeasuredYear - DecimalYear);
}

}  // namespace astronomy

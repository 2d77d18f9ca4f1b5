// The astronomical reference for the equinox days: the instant at which the
// Sun's apparent geocentric ecliptic longitude of date reaches 0° (March) or
// 180° (September), and the day of the month it falls on in Japan Standard
// Time (UT + 9 h). The official equinox day is that day.
//
// The model:
//   - the Earth's barycentric and heliocentric position and velocity from
//     ERFA's eraEpv00 (a simplified VSOP2000 fitted to DE405), with TT used
//     for TDB (they differ by under 2 ms);
//   - the Sun's direction corrected for light time and for annual aberration
//     (eraAb);
//   - referred to the mean ecliptic and equinox of date by the IAU 2006
//     bias-precession (eraPmat06) and mean obliquity (eraObl06), then moved
//     by the IAU 2000B nutation in longitude (eraNut00b, within a
//     milliarcsecond of IAU 2000A: under 0.03 s of time);
//   - the instant found by Newton steps, with the longitude's rate from the
//     Earth's velocity, from a first estimate within a minute (Meeus,
//     Astronomical Algorithms, chapter 27): one Earth evaluation per instant,
//     to well within 0.1 s of the model, as a Terrestrial Time Julian date;
//   - UT = TT − ΔT, with DeltaT below.
//
// Limits. The years 1800..2300 are accepted; others throw std::out_of_range.
// The ephemeris is fitted for 1900..2100; its position errors there (under
// 14 km, about 0.02″ of solar longitude, half a second of time) roughly
// double by 1800 and 2200 and grow tenfold by 2500, which still keeps the
// TT instant within a few seconds over the accepted years. The weak part is
// ΔT: it is measured up to 2022 and only estimated beyond it, by about a
// minute in 2100 and several minutes by 2300 (DeltaTUncertainty), so an
// instant close to midnight JST may fall on the other day.
//
// Everything here is Qt-free and uses only the standard library; ERFA stays
// inside the implementation.
#pragma once

#include <cstdint>

namespace astronomy {

// The years FindEquinox accepts.
inline constexpr std::uint16_t kFirstYear = 1800;
inline constexpr std::uint16_t kLastYear = 2300;

// The Julian date of 1970-01-01 00:00 UT, the epoch of std::chrono::sys_days.
inline constexpr double kUnixEpochJulianDate = 2440587.5;
// Japan Standard Time is UT + 9 h all year.
inline constexpr double kJstOffsetHours = 9.0;

// One equinox instant, on both time scales, and its civil date and time in
// Japan Standard Time.
struct TEquinoxInstant {
  double JulianDateTT = 0.0;  // Terrestrial Time Julian date
  double JulianDateUT = 0.0;  // the same instant in UT: TT − ΔT
  std::uint16_t Year = 0;     // JST civil date and time, truncated to the second
  std::uint16_t Month = 0;
  std::uint16_t Day = 0;
  std::uint16_t Hour = 0;
  std::uint16_t Minute = 0;
  std::uint16_t Second = 0;
  // How far the UT instant may be off, in seconds: DeltaTUncertainty of its
  // year plus a few seconds for the ephemeris and the search.
  double UncertaintySeconds = 0.0;
};

// The equinox of Year in Month: 3 for the March equinox (apparent longitude
// 0°), 9 for the September equinox (180°). FindEquinox(2024, 3) is
// 2024-03-20 03:06 UT, 12:06 JST. Throws std::invalid_argument for another
// Month and std::out_of_range for a Year outside kFirstYear..kLastYear.
TEquinoxInstant FindEquinox(std::uint16_t Year, std::uint16_t Month);

// The instant at a TT Julian date: its UT and its JST date and time. Throws
// std::invalid_argument for a value that is not finite and std::out_of_range
// for an instant outside the years 1..9999.
TEquinoxInstant InstantAt(double JulianDateTT);

// ΔT = TT − UT in seconds at a decimal year (2024.5 is mid-2024): the
// measured yearly values 1800..2022 (McCarthy and Babcock's historic series,
// then the IERS C04 Earth orientation series), linearly interpolated; after
// 2022 the last measured rate plus the long-term trend of 32 s per century
// squared; before 1800 the polynomials of Espenak and Meeus. DeltaT(2000.0)
// is 63.83 s. Throws std::invalid_argument for a value that is not finite.
double DeltaT(double DecimalYear);

// How far DeltaT(DecimalYear) may be from the true ΔT, in seconds: 0.1 s
// from 1962 to 2022, 0.5 s in 1900..1961 and 2 s in 1800..1899 where ΔT is
// measured; beyond 2022 it grows as 0.3 s × years^1.3, which bounds nine in
// ten of the errors the same extrapolation made in the past (about 23 s by
// 2050, 87 s by 2100, 165 s by 2150, 450 s by 2300). Throws
// std::invalid_argument for a value that is not finite.
double DeltaTUncertainty(double DecimalYear);

}  // namespace astronomy

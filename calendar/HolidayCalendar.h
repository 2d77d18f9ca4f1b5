// Japan's national holidays: fixed days, Happy Mondays, the equinox days from
// the ephemeris or either set of formulas, state ceremonies, substitute
// holidays and citizens' holidays; and business-day arithmetic over them.
// This header is the one include; each part has its own:
//
//   calendar/HolidayList.h       the holidays as std::chrono dates, UTF-8 names
//   calendar/BusinessCalendar.h  business days: weekends, bank days, closings
//   calendar/DayNumbers.h        days as numbers: the queries on one day and in bulk
//   calendar/Holidays.h          the holidays by TDateTime, UTF-16 names
//   calendar/DateUtils.h         TDateTime, EncodeDate and FormatIsoDate
//   calendar/Equinox.h           the equinox days of each formula set
//   calendar/HolidayNames.h      the names, with their English meanings
//   calendar/OfficialList.h      the official list of holidays, and a calendar on it
//   calendar/Text.h              UTF-16 names to UTF-8 (ToUtf8) and back
//
//   using namespace std::chrono;
//   if (auto h = calendar::HolidayOn(2019y / May / 6))
//     std::cout << calendar::FormatIsoDate(h->Date) << ' ' << h->Name << '\n';
//     // 2019-05-06 振替休日
//
// Print a date with calendar::FormatIsoDate: GCC 12's standard library has
// no operator<< for the chrono calendar types.
#pragma once

#include "calendar/BusinessCalendar.h"
#include "calendar/DateUtils.h"
#include "calendar/DayNumbers.h"
#include "calendar/Equinox.h"
#include "calendar/HolidayList.h"
#include "calendar/HolidayNames.h"
#include "calendar/Holidays.h"
#include "calendar/OfficialList.h"
#include "calendar/Text.h"

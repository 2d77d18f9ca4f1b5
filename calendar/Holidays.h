// The holidays by TDateTime and UTF-16 name, as the original interface has
// them:
//
//   std::u16string name;
//   if (calendar::IsHoliday(calendar::efNew, calendar::EncodeDate(2019, 5, 6), name))
//     ...  // name == u"振替休日"
//
// Every query is a pure function: no state, no input or output. The out
// parameter Name is emptied before anything else, also when an exception
// passes. A value with a time of day counts as the day it falls in. Days
// before 0001-01-01, after 9999-12-31, or not finite are no holidays.
#pragma once

#include <string>

#include "calendar/DateUtils.h"
#include "calendar/Equinox.h"
#include "calendar/Export.h"

namespace calendar {

// True when Date is a national holiday (not a substitute or citizens'
// holiday), with Name set to its name; false with Name empty otherwise.
// Throws EConvertError when Date reaches an equinox rule whose formula fails
// for the year (e.g. any March date of 4652 under efNew).
SHUNSHU_CALENDAR_EXPORT bool IsNationalHoliday(TEquinoxFormula Formula, TDateTime Date,
                                               std::u16string& Name);

// True when Date is a holiday: a national holiday, a substitute holiday
// ("振替休日") or a citizens' holiday ("国民の休日"), with Name set; false with
// Name empty otherwise. Throws as IsNationalHoliday, for Date or the
// neighbouring days it consults.
SHUNSHU_CALENDAR_EXPORT bool IsHoliday(TEquinoxFormula Formula, TDateTime Date,
                                       std::u16string& Name);

}  // namespace calendar

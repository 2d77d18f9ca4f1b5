// The government's own list of holidays, and a holiday calendar that takes
// it over the rules.
//
// TOfficialList holds the days of the Cabinet Office's list (one name per
// date; the reader of its file is in the command line and the Python
// module). THolidayCalendar is the rules under a formula set, with an
// optional list on top: for each year that appears in the list, the list's
// days are that year's holidays. A day the rules also have keeps the law's
// name and kind; a day only in the list keeps the list's name, of kind
// THolidayKind::Listed; a rules holiday missing from the list is none.
// Years the list does not name follow the rules, and through the list's last
// year no holiday is provisional.
//
//   calendar::TOfficialList list({{2027y / January / 1, "元日"}, ...});
//   calendar::THolidayCalendar holidays(calendar::efEphemeris, list);
//   holidays.IsHoliday(2027y / January / 1);  // true
//   calendar::TBusinessCalendar banks(holidays);
//
// Both are small values, cheap to copy, with no global state: calendars on
// different lists can be used at once, from any thread. The names of a
// THoliday that a calendar gives stay valid while the calendar, or a copy
// of it or of its list, lives.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/BusinessCalendar.h"
#include "calendar/Equinox.h"
#include "calendar/Export.h"
#include "calendar/HolidayList.h"

namespace calendar {

// The first and last day an official list may name: the law's first day and
// the calendar's last.
inline constexpr std::chrono::year_month_day kOfficialFirstDay{
    std::chrono::year{1948}, std::chrono::July, std::chrono::day{20}};
inline constexpr std::chrono::year_month_day kOfficialLastDay{
    std::chrono::year{9999}, std::chrono::December, std::chrono::day{31}};

// One day of the list: its date and its name as the list writes it (UTF-8).
struct TOfficialDay {
  std::chrono::year_month_day Date;
  std::string Name;
  friend bool operator==(const TOfficialDay&, const TOfficialDay&) = default;
};

// The days of an official list, in date order.
class SHUNSHU_CALENDAR_EXPORT TOfficialList {
 public:
  // Days in any order. Throws std::invalid_argument naming the day for a
  // date that is not ok() or lies outside kOfficialFirstDay..kOfficialLastDay,
  // a date given twice or an empty name, and for no day at all: a list
  // never reads as a calendar without holidays.
  explicit TOfficialList(std::vector<TOfficialDay> Days);

  std::span<const TOfficialDay> Days() const;
  // The first and last year that the list names a day of.
  std::chrono::year FirstYear() const;
  std::chrono::year LastYear() const;
  // The years that the list names a day of: the years it decides.
  std::int64_t YearCount() const;
  bool Covers(std::chrono::year Year) const;
  // The list's day on Day, or nullptr.
  const TOfficialDay* Find(std::chrono::year_month_day Day) const;

  friend SHUNSHU_CALENDAR_EXPORT bool operator==(const TOfficialList& A, const TOfficialList& B);

 private:
  friend class THolidayCalendar;
  struct TData;
  std::shared_ptr<const TData> Data;
};

// A day on which an official list and the rules disagree: one of them has
// no holiday there, or their names differ beyond the list's own way of
// writing them (ListNameMatches).
struct TListDifference {
  std::chrono::year_month_day Date;
  std::optional<std::string> Listed;  // the list's name; none: not in the list
  // The rules' holiday; none: not a holiday. Its names stay valid while the
  // calendar compared with lives.
  std::optional<THoliday> Rules;
};

// The list checked against the rules, for every year the list covers.
struct TListComparison {
  std::int64_t Years = 0;         // the years the list covers
  std::int64_t DaysCompared = 0;  // every day of those years
  std::vector<TListDifference> Differences;  // in date order
};

// Whether the list's name Listed stands for Holiday, the rules' holiday on
// the same day. The list writes some days its own way: "休日" for a
// substitute or citizens' holiday, "休日（祝日扱い）" for a day a special
// law made a national holiday, a state ceremony by the ceremony's name
// alone (the end of the law's name), and "A（B）" for a day named A in the
// year of its renaming to B.
SHUNSHU_CALENDAR_EXPORT bool ListNameMatches(std::string_view Listed, const THoliday& Holiday);

class THolidayCalendar;

// Compares List with the rules under Formula, day by day. Throws
// EConvertError where the rules cannot give a covered year (a year past
// 2300 under efEphemeris).
SHUNSHU_CALENDAR_EXPORT TListComparison CompareWithRules(const TOfficialList& List,
                                                         TEquinoxFormula Formula = efEphemeris);
// Compares List with Calendar (a calendar that may have a list of its own).
SHUNSHU_CALENDAR_EXPORT TListComparison CompareWithCalendar(const TOfficialList& List,
                                                            const THolidayCalendar& Calendar);

// The holidays of the rules under a formula set, with an optional official
// list that overrides them in the years it names. Its queries answer as the
// free functions of HolidayList.h do (and throw where they throw) in the
// years the list does not name.
class SHUNSHU_CALENDAR_EXPORT THolidayCalendar {
 public:
  explicit THolidayCalendar(TEquinoxFormula Formula = efEphemeris,
                            std::optional<TOfficialList> Official = std::nullopt);

  TEquinoxFormula Formula() const { return EquinoxFormula; }
  const std::optional<TOfficialList>& Official() const { return List; }

  std::optional<THoliday> HolidayOn(std::chrono::year_month_day Day) const;
  bool IsHoliday(std::chrono::year_month_day Day) const;
  std::vector<THoliday> HolidaysBetween(std::chrono::year_month_day From,
                                        std::chrono::year_month_day To) const;
  std::vector<THoliday> HolidaysIn(std::chrono::year Year) const;
  std::optional<THoliday> NextHoliday(std::chrono::year_month_day Day) const;
  std::optional<THoliday> PreviousHoliday(std::chrono::year_month_day Day) const;

  // By day number (calendar/DayNumbers.h), as HolidayOn has them: whether
  // Day is a holiday, and its code (kListedHoliday for a day only the list
  // names: HolidayOn gives its name). Throws as the free IsHoliday.
  bool IsHoliday(std::chrono::sys_days Day) const;
  THolidayCode HolidayCodeOn(std::chrono::sys_days Day) const;
  // The same for each day number of Days, into Out (1 for a holiday, 0 for
  // none, or the code); NoDay and the errors as DayNumbers.h says.
  void IsHoliday(std::span<const std::int64_t> Days, std::span<std::uint8_t> Out,
                 TNoDay NoDay = TNoDay::Refused) const;
  void IsHoliday(std::span<const std::int32_t> Days, std::span<std::uint8_t> Out,
                 TNoDay NoDay = TNoDay::Refused) const;
  void HolidayCodes(std::span<const std::int64_t> Days, std::span<THolidayCode> Out,
                    TNoDay NoDay = TNoDay::Refused) const;
  void HolidayCodes(std::span<const std::int32_t> Days, std::span<THolidayCode> Out,
                    TNoDay NoDay = TNoDay::Refused) const;

  // The days where the list's holidays differ from the rules' as dates:
  // Added, the list's days the rules have no holiday on; Removed, the
  // rules' holidays missing from the list. Both empty without a list.
  std::span<const TDateRange> AddedDays() const;
  std::span<const TDateRange> RemovedDays() const;

  friend bool operator==(const THolidayCalendar& A, const THolidayCalendar& B) {
    return A.EquinoxFormula == B.EquinoxFormula && A.List == B.List;
  }

 private:
  struct TDiffs;
  bool InListYear(std::int32_t Day) const;
  std::optional<THoliday> FromList(const TOfficialDay& Listed) const;
  std::optional<THoliday> FromRules(std::optional<THoliday> Holiday) const;
  std::vector<THoliday> ListedBetween(std::int32_t First, std::int32_t Last) const;
  // The code of Day (kFirstDay..kLastDay) in a year of the list.
  THolidayCode ListedCodeOn(std::int32_t Day) const;
  // Whether Day is a day of a year the list decides, cheaply ruled out first.
  bool InListSpan(std::int64_t Day) const;
  template <typename TDay, typename TOut>
  void Bulk(std::span<const TDay> Days, std::span<TOut> Out, TNoDay NoDay, bool Codes) const;

  TEquinoxFormula EquinoxFormula;
  std::optional<TOfficialList> List;
  std::shared_ptr<const TDiffs> Diffs;  // also holds the bytes ListByDate points into
  // IsHoliday's table, a byte per date of the list's years and of
  // 1949..2150, indexed ((year - ListFirstYear) * 12 + month - 1) * 32 +
  // day - 1: 1 for a holiday, 2 for none, 0 where the rules answer (a date
  // that does not exist, a year whose formula fails). Empty without a list.
  const std::uint8_t* ListByDate;
  int ListFirstYear = 0;
  unsigned ListYears = 0;
};

}  // namespace calendar

// Business days: a day that is no holiday, no weekend day and not closed,
// with the roll conventions of the finance libraries and the offsets and
// counts of numpy's busday_offset and busday_count.
//
//   using namespace std::chrono;
//   calendar::TBusinessCalendar banks;
//   banks.SetInstitution(calendar::TInstitution::Banks);
//   banks.IsBusinessDay(2026y / January / 2);                     // false
//   banks.Adjust(2026y / May / 3, calendar::TRoll::Following);    // 2026-05-07
//   banks.Advance(2026y / April / 30, 1);                         // 2026-05-01
//   banks.BusinessDaysBetween(2026y / January / 1, 2027y / January / 1);
//   for (const calendar::TClosedReason& r : banks.ClosedReasons(2026y / January / 2))
//     std::cout << r.Key << ' ' << r.English << " (" << r.Source.English << ")\n";
//     // bank_holiday bank holiday (Banking Act Enforcement Order, Article 5)
//
// Which days are closed, in order of precedence:
//   1. an open day added with AddOpen is a business day, whatever else says;
//   2. a holiday (IsHoliday under the calendar's formula set), a weekend day
//      (the institution's Saturdays by date until SetWeekend sets another
//      weekend), a day the calendar's institution closes (TInstitution) or
//      a day added with AddClosed is closed;
//   3. every other day is a business day.
// Dates run from 0001-01-01 to 9999-12-31. Where the answer depends on a
// holiday in a year whose equinox formula fails, the query throws
// EConvertError as IsHoliday does: only there, so a span that needs no day
// reaching the failing equinox (a summer past 2300 under efEphemeris, a
// weekend day of such a March) answers.
//
// The holidays of a year are worked out on the first query that needs them,
// and kept: a program's memory grows only with the years it asks about.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/DateUtils.h"
#include "calendar/DayNumbers.h"
#include "calendar/Equinox.h"
#include "calendar/Export.h"

namespace calendar {

// How Adjust moves a day that is no business day.
enum class TRoll : std::uint8_t {
  Following,          // the first business day on or after it
  Preceding,          // the last business day on or before it
  ModifiedFollowing,  // Following, unless that leaves the month: then Preceding
  ModifiedPreceding,  // Preceding, unless that leaves the month: then Following
};

// What stopped a search for a business day.
enum class TBusinessDayLimit : std::uint8_t {
  NoBusinessDays,  // every day of the week is closed, and no open day is added
  FirstDay,        // the search reached 0001-01-01 going back
  LastDay,         // the search reached 9999-12-31 going on
};

// Thrown when no business day can be reached: a calendar whose every weekday
// is closed (and no open day helps), or an Advance or Adjust that would leave
// 0001-01-01..9999-12-31. Limit() says which.
class SHUNSHU_CALENDAR_EXPORT EBusinessDayError : public std::runtime_error {
 public:
  explicit EBusinessDayError(const std::string& What,
                             TBusinessDayLimit Limit = TBusinessDayLimit::NoBusinessDays)
      : std::runtime_error(What), Bound(Limit) {}
  TBusinessDayLimit Limit() const noexcept { return Bound; }

 private:
  TBusinessDayLimit Bound;
};

struct TBusinessDays;  // the calendar's closed and open days as bits
class THolidayCalendar;  // calendar/OfficialList.h

// Whose calendar: the national holidays, and the days an institution closes
// besides them. Each rule applies to every year of 0001..9999 unless it says
// otherwise. Under its own weekend, the default, each institution closes
// Sundays and the Saturdays its law or practice closed on that date; a
// weekend set with SetWeekend holds for every date instead.
// docs/institutions.md gives the source of each date.
enum class TInstitution : std::uint8_t {
  National,  // the national holidays alone; every Saturday closed
  // Also 12-31, 01-02 and 01-03 (銀行法施行令 第5条). Saturdays open until
  // 1983-08-12, the second closed from 1983-08-13, the second and third
  // from 1986-08-09, every one from 1989-02-04.
  Banks,
  // Also 12-29 to 01-03 (行政機関の休日に関する法律 第1条; before 1989 the
  // decree of 1873). Saturdays open until 1988, the second and fourth
  // closed from 1989 (the act as enacted), every one from 1992-05-01.
  Government,
  // The Tokyo Stock Exchange's cash market: also 12-31 and 01-01 to 01-03,
  // 12-29 and 12-30 until 1988, and the days its record shows closed:
  // 1951-02-15 (heavy snow), 1953-02-09 (trading volume), 1954-10-26 (the
  // staff's strike) and 2020-10-01 (the trading halt after the system
  // failure). Saturday sessions until 1972-11-11; third Saturdays closed
  // from 1972-11-18, second ones instead from 1983-08-13, second and third
  // from 1986-08-09, every one from 1989-02-04.
  Exchange,
};

// "national", "banks", "government", "exchange": the name the command line
// and the Python module use, from Institutions() (below).
SHUNSHU_CALENDAR_EXPORT std::string_view InstitutionName(TInstitution Institution) noexcept;
// The institution of such a name (exact, lower case); none for other text.
SHUNSHU_CALENDAR_EXPORT std::optional<TInstitution> InstitutionNamed(std::string_view Name) noexcept;

// What closes a day.
enum class TClosedReasonKind : std::uint8_t {
  Holiday,            // a national holiday; its name is the text
  Weekend,            // a day of the calendar's weekend
  BankHoliday,        // a day banks close (TInstitution::Banks)
  GovernmentHoliday,  // a day government offices close (TInstitution::Government)
  MarketHoliday,      // a day the exchange closes every year (TInstitution::Exchange)
  TradingHalt,        // the exchange closed after a failure of its trading system
  NotRecorded,        // the exchange closed, and no reason is recorded (no day, now)
  Closed,             // a day added with AddClosed
  HeavySnow,          // the exchange closed for heavy snow (1951-02-15)
  TradingVolume,      // the exchanges could not handle the trading volume (1953-02-09)
  StaffStrike,        // the exchange staff's strike stopped the session (1954-10-26)
};

// Where a reason comes from: a law, an institution's record, or (all empty)
// the calendar's own settings.
struct TReasonSource {
  std::string_view Key;       // stable, e.g. "banking_act_order_article_5"
  std::string_view Japanese;  // UTF-8, e.g. "銀行法施行令 第5条"
  std::string_view English;   // e.g. "Banking Act Enforcement Order, Article 5"
  friend bool operator==(const TReasonSource&, const TReasonSource&) = default;
};

// One reason a day is closed. The texts are UTF-8 and live as long as the
// program: a holiday's are its names (THoliday::Name, EnglishName).
struct TClosedReason {
  TClosedReasonKind Kind;
  std::string_view Key;       // stable: "holiday", "weekend", "bank_holiday", ...
  std::string_view Japanese;  // "元日", "週末", "銀行休業日", "売買停止", ...
  std::string_view English;   // "New Year's Day", "weekend", "bank holiday", ...
  TReasonSource Source;
  friend bool operator==(const TClosedReason&, const TClosedReason&) = default;
};

// One institution of the registry: its name, its titles and the reasons
// (with their sources) that its closures give, besides the holidays and
// the weekend.
struct TInstitutionInfo {
  TInstitution Institution;
  std::string_view Name;      // "banks": the name the faces take
  std::string_view Japanese;  // UTF-8, e.g. "銀行"
  std::string_view English;   // e.g. "banks"
  // Every reason ClosedReasons gives for a day the institution closes, the
  // reason of its days closed every year first; empty for National.
  std::span<const TClosedReason> Reasons;
};

// Every institution, in the order of TInstitution: what the faces list,
// parse and describe the calendars from.
SHUNSHU_CALENDAR_EXPORT std::span<const TInstitutionInfo> Institutions() noexcept;

// An inclusive span of days, First..Last; one day when they are equal.
struct TDateRange {
  std::chrono::year_month_day First, Last;
  friend bool operator==(const TDateRange&, const TDateRange&) = default;
};

// A calendar of business days: a small value type, cheap to copy; its const
// operations are thread-safe.
class SHUNSHU_CALENDAR_EXPORT TBusinessCalendar {
 public:
  // The national calendar, whose weekend is Saturday and Sunday; no closed
  // or open days.
  // The holidays are those of HolidayOn under Formula, by default the
  // ephemeris (1800..2300; a query that reaches past it throws EConvertError).
  explicit TBusinessCalendar(TEquinoxFormula Formula = efEphemeris);
  // The holidays are those of Holidays: its formula set, and its official
  // list where it has one.
  explicit TBusinessCalendar(const THolidayCalendar& Holidays);

  // The days of the week that are closed; any set, also none. Until it is
  // called the weekend is the institution's: Sunday, and the Saturdays it
  // closed on each date (TInstitution). The set given here holds for every
  // date and replaces the institution's Saturday history, also when it is
  // Saturday and Sunday.
  TBusinessCalendar& SetWeekend(std::span<const std::chrono::weekday> Days);
  // Also close the days Institution closes (TInstitution); by default National.
  TBusinessCalendar& SetInstitution(TInstitution Institution);
  TInstitution Institution() const noexcept { return Whose; }
  // SetInstitution(Banks) when Closed; SetInstitution(National) otherwise.
  TBusinessCalendar& SetBankHolidays(bool Closed);
  // Close Day, or First..Last (inclusive).
  TBusinessCalendar& AddClosed(std::chrono::year_month_day Day);
  TBusinessCalendar& AddClosed(std::chrono::year_month_day First, std::chrono::year_month_day Last);
  // Close every range of Ranges at once: a company's file of closing days.
  // Each call that adds days rebuilds the calendar's bits, so many ranges go
  // in one call. When one range is bad, none is added.
  TBusinessCalendar& AddClosed(std::span<const TDateRange> Ranges);
  // Open Day, or First..Last (inclusive), whatever else says.
  TBusinessCalendar& AddOpen(std::chrono::year_month_day Day);
  TBusinessCalendar& AddOpen(std::chrono::year_month_day First, std::chrono::year_month_day Last);
  TBusinessCalendar& AddOpen(std::span<const TDateRange> Ranges);

  bool IsBusinessDay(std::chrono::year_month_day Day) const;

  // Day when it is a business day; otherwise the business day Roll gives.
  std::chrono::year_month_day Adjust(std::chrono::year_month_day Day, TRoll Roll) const;

  // Rolls Day with Roll first, then moves Count business days (numpy's
  // busday_offset): Advance(Friday, 1) is the Monday after when both are
  // business days; Count 0 gives the rolled day.
  std::chrono::year_month_day Advance(std::chrono::year_month_day Day, std::int64_t Count,
                                      TRoll Roll = TRoll::Following) const;

  // The business days in [From, To). When To < From, the business days in
  // (To, From], negated: the first of the two days counts and the second
  // does not, whichever comes first, as numpy's busday_count (since numpy
  // 1.25) and QuantLib's businessDaysBetween(From, To, true, false) count.
  std::int64_t BusinessDaysBetween(std::chrono::year_month_day From,
                                   std::chrono::year_month_day To) const;

  // What closes Day, in this order: its holiday, the weekend, the
  // institution's closing, a closed day; empty when nothing does. An open
  // day (AddOpen) is a business day whatever its reasons: IsBusinessDay
  // gives the verdict. Throws EConvertError as HolidayOn does.
  std::vector<TClosedReason> ClosedReasons(std::chrono::year_month_day Day) const;

  // By day number (calendar/DayNumbers.h): the same queries on
  // std::chrono::sys_days, which answer and throw as those above. A day
  // outside 0001-01-01..9999-12-31 throws EConvertError naming it.
  bool IsBusinessDay(std::chrono::sys_days Day) const;
  std::chrono::sys_days Adjust(std::chrono::sys_days Day, TRoll Roll) const;
  std::chrono::sys_days Advance(std::chrono::sys_days Day, std::int64_t Count,
                                TRoll Roll = TRoll::Following) const;
  std::int64_t BusinessDaysBetween(std::chrono::sys_days From, std::chrono::sys_days To) const;

  // The same for each day number of Days (and its count, or the pair
  // From[i], To[i]), into Out: 1 for a business day and 0 for none, the
  // adjusted or advanced day numbers, the counts. NoDay and the errors as
  // DayNumbers.h says.
  void IsBusinessDay(std::span<const std::int64_t> Days, std::span<std::uint8_t> Out,
                     TNoDay NoDay = TNoDay::Refused) const;
  void IsBusinessDay(std::span<const std::int32_t> Days, std::span<std::uint8_t> Out,
                     TNoDay NoDay = TNoDay::Refused) const;
  void Adjust(std::span<const std::int64_t> Days, std::span<std::int64_t> Out, TRoll Roll,
              TNoDay NoDay = TNoDay::Refused) const;
  void Adjust(std::span<const std::int32_t> Days, std::span<std::int32_t> Out, TRoll Roll,
              TNoDay NoDay = TNoDay::Refused) const;
  void Advance(std::span<const std::int64_t> Days, std::span<const std::int64_t> Counts,
               std::span<std::int64_t> Out, TRoll Roll = TRoll::Following,
               TNoDay NoDay = TNoDay::Refused) const;
  void Advance(std::span<const std::int32_t> Days, std::span<const std::int32_t> Counts,
               std::span<std::int32_t> Out, TRoll Roll = TRoll::Following,
               TNoDay NoDay = TNoDay::Refused) const;
  void BusinessDaysBetween(std::span<const std::int64_t> From, std::span<const std::int64_t> To,
                           std::span<std::int64_t> Out, TNoDay NoDay = TNoDay::Refused) const;
  void BusinessDaysBetween(std::span<const std::int32_t> From, std::span<const std::int32_t> To,
                           std::span<std::int32_t> Out, TNoDay NoDay = TNoDay::Refused) const;

  // Not-ok dates throw EConvertError; a range whose Last is before First
  // throws std::invalid_argument. Both name the dates.

 private:
  struct TRange {
    std::int32_t First, Last;  // days since 1970-01-01, inclusive
  };

  void Rebuild();
  // The bulk queries' one loop: Kind says which.
  template <typename TDay, typename TOut>
  void Bulk(int Kind, std::span<const TDay> Days, std::span<const TDay> Second,
            std::span<TOut> Out, TRoll Roll, TNoDay NoDay) const;
  // Applies Change to a copy and rebuilds the copy's bits; the calendar takes
  // the copy only when all of that worked, so a bad argument or memory
  // running out leaves it as it was.
  template <typename TChange>
  TBusinessCalendar& Changed(TChange&& Change);
  // Appends Ranges to Into, checked first so that a bad one adds nothing;
  // What ("closed" or "open") names them in the message.
  static void Append(std::vector<TRange>& Into, std::span<const TDateRange> Ranges,
                     const char* What);

  TEquinoxFormula Formula;
  // Bit w closes weekday w (c_encoding: 0 = Sunday). Until SetWeekend sets
  // OwnWeekend, the weekend is the institution's: Saturday and Sunday, with
  // the Saturdays by its history on each date (every one on the national
  // calendar); a weekend the user set holds for every date.
  std::uint8_t Weekend = 0x41;
  bool OwnWeekend = false;
  TInstitution Whose = TInstitution::National;
  std::vector<TRange> Closed;
  std::vector<TRange> Open;
  // An official list's changes to the rules' holidays: the days it adds, the
  // days it takes away.
  std::vector<TRange> HolidayAdded, HolidayRemoved;
  // The calendar of holidays it was built on, which names them; none for a
  // formula set alone.
  std::shared_ptr<const THolidayCalendar> HolidaySource;
  std::shared_ptr<const TBusinessDays> Days;  // shared between copies; rebuilt on change
};

// Whether Day is one of the days that the banks calendar closes besides the
// holidays: 12-31, 01-02 and 01-03.
constexpr bool IsBankHoliday(std::chrono::year_month_day Day) noexcept {
  using namespace std::chrono;
  const month_day monthDay{Day.month(), Day.day()};
  return monthDay == December / 31 || monthDay == January / 2 || monthDay == January / 3;
}

}  // namespace calendar

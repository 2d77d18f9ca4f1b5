// The government's own list of holidays, and a holiday calendar that takes
// it over the rules.
//
// TOfficialList holds the days of the Cabinet Office's list (one name per
// date); ReadOfficialList reads its file, syukujitsu.csv, as published.
// THolidayCalendar is the rules under a formula set, with an
// optional list on top: for each year that appears in the list, the list's
// days are that year's holidays. A day the rules also have keeps the law's
// name and kind; a day only in the list keeps the list's name, of kind
// THolidayKind::Listed; a rules holiday missing from the list is none.
// Years the list does not name follow the rules, provisional marks and all;
// in the years it names, no holiday is provisional. IncompleteYears finds
// the years where a list holds far fewer days than the rules.
//
//   calendar::TOfficialList list({{2027y / January / 1, "元日"}, ...});
//   calendar::TOfficialList read = calendar::ReadOfficialList(bytesOfTheFile);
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
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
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
  // a date given twice, an empty name or one that is not valid UTF-8, and
  // for no day at all: a list never reads as a calendar without holidays.
  explicit TOfficialList(std::vector<TOfficialDay> Days);

  std::span<const TOfficialDay> Days() const;
  // The first and last year that the list names a day of.
  std::chrono::year FirstYear() const;
  std::chrono::year LastYear() const;
  // The years that the list names a day of: the years it decides.
  std::int64_t YearCount() const;
  // The calendar days of those years, which a comparison with the rules covers.
  std::int64_t DaysOfItsYears() const;
  bool Covers(std::chrono::year Year) const;
  // The list's day on Day, or nullptr.
  const TOfficialDay* Find(std::chrono::year_month_day Day) const;

  friend SHUNSHU_CALENDAR_EXPORT bool operator==(const TOfficialList& A, const TOfficialList& B);

 private:
  friend class THolidayCalendar;
  struct TData;
  std::shared_ptr<const TData> Data;
};

// The largest file ReadOfficialList takes, and the longest name in it: the
// published list is some 20 KiB, its names a few dozen bytes. A line may
// hold 4096 bytes, without its line end.
inline constexpr std::size_t kMostOfficialBytes = std::size_t{16} << 20;
inline constexpr std::size_t kMostOfficialNameBytes = 256;

// A file of an official list that ReadOfficialList refuses: the line (from
// 1) and what is wrong there. what() is "LINE: message"; a program that
// reads a file puts its name in front: "syukujitsu.csv:3: ...".
class SHUNSHU_CALENDAR_EXPORT EOfficialListError : public std::runtime_error {
 public:
  EOfficialListError(std::size_t Line, const std::string& Message);
  std::size_t Line;
  std::string Message;
};

// Reads the Cabinet Office's list, syukujitsu.csv, from the bytes of the
// file as downloaded. Each line is DATE,NAME:
// - the date YYYY/M/D, YYYY/MM/DD or YYYY-MM-DD, on or after 1948-07-20;
// - the name as the list writes it. A line that is valid UTF-8 is kept; any
//   other is decoded from Shift_JIS (code page 932, as published).
// A field may be quoted as RFC 4180 has it ("1955/1/1","元日", with "" for
// a quote inside), and empty fields after the name are ignored, as a
// spreadsheet writes the file back. Blanks (spaces, tabs) around a field,
// blank lines, LF or CRLF line ends and a UTF-8 byte order mark are
// allowed. The first line that is not blank may be a header: two fields
// with no digit in either (国民の祝日・休日月日,国民の祝日・休日名称 as
// published, date,name); any other first line is read as a day.
//
// Throws EOfficialListError naming the first bad line: a line that is not
// two fields or has a bad quote, a bad date or one before 1948-07-20, the
// same date twice (at its second line), a line neither UTF-8 nor Shift_JIS,
// a line that holds a CR, U+0085, U+2028 or U+2029 (a file whose lines end
// in other ways than LF or CRLF), an empty name or one longer than
// kMostOfficialNameBytes or with a control or format character, a line
// longer than 4096 bytes, a file longer than kMostOfficialBytes, and a file
// with no day at all.
//
//   const calendar::TOfficialList list = calendar::ReadOfficialList(bytes);
SHUNSHU_CALENDAR_EXPORT TOfficialList ReadOfficialList(std::string_view Bytes);
SHUNSHU_CALENDAR_EXPORT TOfficialList ReadOfficialList(std::span<const std::byte> Bytes);

struct TOfficialListReading;  // a reader's state (OfficialFile.cpp)

// ReadOfficialList a piece at a time, as a file is read: the same list, or
// the same error, whatever the pieces. Memory stays within the file limit.
//   calendar::TOfficialListReader reader;
//   reader.Take(piece);  // for each piece; throws EOfficialListError
//   calendar::TOfficialList list = reader.Finish();  // throws EOfficialListError
// Once it has thrown, every call throws the same error.
class SHUNSHU_CALENDAR_EXPORT TOfficialListReader {
 public:
  TOfficialListReader();
  ~TOfficialListReader();
  TOfficialListReader(const TOfficialListReader&) = delete;
  TOfficialListReader& operator=(const TOfficialListReader&) = delete;

  // Takes the next piece of the file's bytes.
  void Take(std::string_view Piece);
  // The end of the file: the list.
  TOfficialList Finish();

 private:
  std::unique_ptr<TOfficialListReading> State;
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

// A year of an official list that looks incomplete against the rules.
struct TIncompleteYear {
  std::chrono::year Year;
  std::int64_t Listed = 0;  // the list's days in the year
  std::int64_t Rules = 0;   // the rules' holidays in it
  friend bool operator==(const TIncompleteYear&, const TIncompleteYear&) = default;
};

// The years of List that look incomplete against the rules under Formula,
// in order: a year in which the list names fewer than half as many days as
// the rules give (a file meant to add one day), and the list's last year
// when the list ends before the rules' last holiday of it (a file cut
// short). A calendar on the list still takes the list's days for such a
// year; this tells a program to say so. A year the rules cannot give (past
// 2300 under efEphemeris) is the list's alone and never in the answer.
SHUNSHU_CALENDAR_EXPORT std::vector<TIncompleteYear> IncompleteYears(
    const TOfficialList& List, TEquinoxFormula Formula = efEphemeris);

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
// CompareWithCalendar without keeping the differences, for a list of any
// length: each goes to OnDifference in date order as it is found, until
// OnDifference returns false. Returns the years and days compared (no
// Differences), which depend on the list alone; throws as CompareWithCalendar,
// perhaps after some differences have gone out.
SHUNSHU_CALENDAR_EXPORT TListComparison CompareWithCalendar(
    const TOfficialList& List, const THolidayCalendar& Calendar,
    const std::function<bool(const TListDifference& Difference)>& OnDifference);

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

  // Without a list, the free HolidayOn itself, inline.
  std::optional<THoliday> HolidayOn(std::chrono::year_month_day Day) const {
    if (!List) return calendar::HolidayOn(Day, EquinoxFormula);
    return HolidayOnWithList(Day);
  }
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
  std::optional<THoliday> HolidayOnWithList(std::chrono::year_month_day Day) const;
  std::optional<THoliday> FromList(const TOfficialDay& Listed) const;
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

// The parts of the command line that its source files share; not installed.
//   Help.cpp      the help texts, the words of the answers and the command table
//   Args.cpp      argument parsing
//   Writers.cpp   the output writers
//   Commands.cpp  the commands and RunCli
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/BusinessCalendar.h"
#include "calendar/HolidayList.h"
#include "cli/Cli.h"

namespace cli::detail {

inline constexpr std::string_view kProgram = "shunshu-cli";

// The UTF-8 byte order mark that --bom puts before csv: a spreadsheet then
// reads the file as UTF-8.
inline constexpr std::string_view kUtf8Bom = "\xef\xbb\xbf";

// The options a command takes, as bits.
enum TOption : unsigned {
  opFormula = 1,
  opLang = 2,
  opFormat = 4,     // --format text|csv|json, and --bom
  opIcs = 8,        // --format ics
  opAstro = 16,
  opCount = 32,     // --count
  opRoll = 64,      // --roll
  opBusiness = 128, // --calendar, --banks, --weekend, --closed-file, --open-file
  opOfficial = 256, // --official
};

// The largest --count: more than the calendar's holidays, so that any count
// up to it gives every holiday there is.
inline constexpr std::int64_t kMostHolidays = 1'000'000;
// The largest business day count, the days from 0001-01-01 to 9999-12-31:
// no larger count stays inside the calendar.
inline constexpr std::int64_t kMostBusinessDays = 3'652'059;

// Reads a command's arguments, MinArgs..MaxArgs of them, into Options; a
// one-line message when one is bad. Now is the instant that "today" means.
using TReadArgs = std::optional<std::string> (*)(std::span<const std::string_view> Args,
                                                 std::chrono::system_clock::time_point Now,
                                                 TCliOptions& Options);

// What a command, or an action of business, accepts.
struct TSyntax {
  std::string_view Name;  // "range", "business add": in messages
  unsigned Options;       // the TOption bits that apply
  std::size_t MinArgs, MaxArgs;
  std::array<std::string_view, 2> ArgNames;  // for "missing ..." messages
  TReadArgs ReadArgs;
};

// An action of business: "business WORD ARGS".
struct TActionInfo {
  TBusinessAction Action;
  std::string_view Word;
  TSyntax Syntax;
};

// A command of the table. One with Actions takes the syntax of the action
// that its first argument names; Syntax then names that argument.
struct TCommandInfo {
  TCommand Command;
  std::string_view Word;
  TSyntax Syntax;
  std::span<const TActionInfo> Actions;
  std::string_view Usage;
  std::string_view Help;
};

// The readers of the commands' arguments (Args.cpp).
std::optional<std::string> ReadListingArgs(std::span<const std::string_view> Args,
                                           std::chrono::system_clock::time_point Now,
                                           TCliOptions& Options);
// day [DATE...|-]: no DATE is today in Japan; many are kept as texts.
std::optional<std::string> ReadDayArgs(std::span<const std::string_view> Args,
                                       std::chrono::system_clock::time_point Now,
                                       TCliOptions& Options);
// year [YEAR] and month [YYYY-MM]: From and To, its first and last day; by
// default this year or month in Japan.
std::optional<std::string> ReadYearArgs(std::span<const std::string_view> Args,
                                        std::chrono::system_clock::time_point Now,
                                        TCliOptions& Options);
std::optional<std::string> ReadMonthArgs(std::span<const std::string_view> Args,
                                         std::chrono::system_clock::time_point Now,
                                         TCliOptions& Options);
// range FROM TO, FROM not after TO.
std::optional<std::string> ReadRangeArgs(std::span<const std::string_view> Args,
                                         std::chrono::system_clock::time_point Now,
                                         TCliOptions& Options);
// next and previous [DATE]: by default today in Japan.
std::optional<std::string> ReadNextArgs(std::span<const std::string_view> Args,
                                        std::chrono::system_clock::time_point Now,
                                        TCliOptions& Options);
// verify FILE.
std::optional<std::string> ReadVerifyArgs(std::span<const std::string_view> Args,
                                          std::chrono::system_clock::time_point Now,
                                          TCliOptions& Options);
// business is DATE; add DATE N; count, list and closed FROM TO.
std::optional<std::string> ReadBusinessDate(std::span<const std::string_view> Args,
                                            std::chrono::system_clock::time_point Now,
                                            TCliOptions& Options);
std::optional<std::string> ReadBusinessAdd(std::span<const std::string_view> Args,
                                           std::chrono::system_clock::time_point Now,
                                           TCliOptions& Options);
std::optional<std::string> ReadBusinessSpan(std::span<const std::string_view> Args,
                                            std::chrono::system_clock::time_point Now,
                                            TCliOptions& Options);

// The words of the answers, in each language.
enum class TPhrase : std::uint8_t {
  NoHoliday,          // day
  BusinessDay,        // business is
  NoBusinessDay,
  Weekend,            // the reasons that close a day, besides a holiday's name
  BankHoliday,
  ClosedFile,
  HolidaysCalendar,   // the names of the ics calendars
  ClosedDaysCalendar,
  NotInList,          // verify
};
std::string_view PhraseIn(TPhrase Phrase, TLang Lang);

// Every institution the library has, in its order (calendar::TInstitution).
std::vector<calendar::TInstitution> AllInstitutions();
// Their names (calendar::InstitutionName), joined by Separator, the last two
// by LastSeparator: "national, banks, government or exchange".
std::string InstitutionNames(std::string_view Separator, std::string_view LastSeparator);
// Text, a help text or a usage line, with each @CALENDARS@ written out as
// the institutions' names, "national|banks|government|exchange", and each
// @CALENDARS_OR@ as "national, banks, government or exchange".
std::string FilledIn(std::string_view Text);

extern const std::string_view kTopUsage;
extern const std::string_view kTopHelp;

// The command named Word; nullptr when there is none.
const TCommandInfo* FindCommand(std::string_view Word);
// The table's entry for Command, which must be one of the table's commands.
const TCommandInfo& InfoOf(TCommand Command);

using readers::Quote;
using readers::TLineSplitter;
using readers::LongLineError;
using readers::TDayFileReader;
using readers::TDaySpanSet;
using readers::IsUtf8Continuation;

// The holidays in Format: text (Lang's names), csv, json or ics (Lang's
// names, DTSTAMP at Stamp seconds since 1970-01-01 UTC).
std::string WriteHolidays(std::span<const calendar::THoliday> Holidays, TFormat Format, TLang Lang,
                          std::int64_t Stamp);

// WriteHolidays a run of holidays at a time, so that a long span goes out in
// pieces: Begin, then Add for each run in date order, then End, each
// appending to Out. The pieces together are WriteHolidays's text.
class THolidayWriter {
 public:
  // Bom: csv starts with a UTF-8 byte order mark.
  THolidayWriter(TFormat Format, TLang Lang, std::int64_t Stamp, bool Bom = false);
  // What comes before the first holiday: the byte order mark and the csv
  // header, json's "[", the ics calendar's start.
  void Begin(std::string& Out) const;
  void Add(std::string& Out, std::span<const calendar::THoliday> Holidays);
  // What comes after the last holiday.
  void End(std::string& Out) const;

 private:
  TFormat OutFormat;
  TLang NameLang;
  std::string StampLine;  // ics: the DTSTAMP line with its CRLF
  bool NoneYet = true;    // json: no holiday has been added yet
  bool CsvBom = false;
};

// Why a day is or is not a business day: each thing that closes it.
struct TDayReasons {
  std::chrono::year_month_day Date;
  bool BusinessDay = false;  // the verdict: an open day is one whatever closes it
  std::optional<calendar::THoliday> Holiday;
  bool Weekend = false;
  bool BankHoliday = false;  // a day of the banks calendar's own (csv, json: bank_holiday)
  // The institution's reason, with its source: "売買停止 (東京証券取引所)".
  std::optional<calendar::TClosedReason> Closure;
  bool ClosedFile = false;
};

// The reasons, in Lang: "元日, 週末", "weekend, bank holiday"; empty when none.
std::string ReasonsIn(const TDayReasons& Day, TLang Lang);

// business is: text "DATE TAB weekday TAB business day" or "... no business
// day: REASONS"; csv and json with a column or member for each reason.
std::string WriteBusinessDay(const TDayReasons& Day, TFormat Format, TLang Lang);
// business list: the business days, written in pieces so that a long span
// goes out as it is worked out: Begin, then Add for each business day (or
// block of days) in date order, then End, each appending to Out; with Bom,
// csv starts with a UTF-8 byte order mark.
class TBusinessDatesWriter {
 public:
  explicit TBusinessDatesWriter(TFormat Format, bool Bom = false);
  void Begin(std::string& Out) const;
  void Add(std::string& Out, std::chrono::year_month_day Day);
  // Add for each day First + i days whose Business[i] is not 0, in order.
  void Add(std::string& Out, std::chrono::year_month_day First,
           std::span<const std::uint8_t> Business);
  void End(std::string& Out) const;

 private:
  TFormat OutFormat;
  bool NoneYet = true;  // json: no day has been added yet
  bool CsvBom = false;
};

// business closed: a line, row, object or all-day event per closed day, in
// pieces as TBusinessDatesWriter writes.
class TClosedDaysWriter {
 public:
  TClosedDaysWriter(TFormat Format, TLang Lang, std::int64_t Stamp, bool Bom = false);
  void Begin(std::string& Out) const;
  void Add(std::string& Out, const TDayReasons& Day);
  void End(std::string& Out) const;

 private:
  TFormat OutFormat;
  TLang ReasonLang;
  std::string StampLine;  // ics: the DTSTAMP line with its CRLF
  bool NoneYet = true;    // json: no day has been added yet
  bool CsvBom = false;
};
// business add: Start moved Count business days with Roll gives Date.
std::string WriteAdvance(std::chrono::year_month_day Start, std::int64_t Count,
                         calendar::TRoll Roll, std::chrono::year_month_day Date, TFormat Format);
// business adjust: Day rolled with Roll gives Date.
std::string WriteAdjust(std::chrono::year_month_day Day, calendar::TRoll Roll,
                        std::chrono::year_month_day Date, TFormat Format);
// business count: Count business days in [From, To).
std::string WriteBusinessCount(std::chrono::year_month_day From, std::chrono::year_month_day To,
                               std::int64_t Count, TFormat Format);

// One content line of an iCalendar file with its CRLF, folded (RFC 5545,
// 3.1): no line is longer than 75 octets, and a fold never splits a UTF-8
// character; each continuation starts with a space.
std::string FoldIcsLine(std::string_view Line);
// FoldIcsLine(Line), appended to Out.
void AppendFoldedIcsLine(std::string& Out, std::string_view Line);

// "Mon".."Sun".
std::string_view WeekdayName(std::chrono::year_month_day Day);

// The holiday's name in Lang: English for TLang::En, Japanese otherwise.
std::string_view NameIn(const calendar::THoliday& Holiday, TLang Lang);

// Text as a JSON string, quotes included, appended to Out.
void AppendJsonString(std::string& Out, std::string_view Text);
// Text as one CSV field (RFC 4180), quoted where it needs to be, appended to Out.
void AppendCsvField(std::string& Out, std::string_view Text);

}  // namespace cli::detail

// shunshu-cli: the holiday calendar and the equinox comparison listing from
// the command line.
//
//   shunshu-cli listing MONTH
//   shunshu-cli day [DATE...|-]
//   shunshu-cli year [YEAR]
//   shunshu-cli month [YYYY-MM]
//   shunshu-cli range FROM TO
//   shunshu-cli next|previous [DATE] [--count N]
//   shunshu-cli business is|add|count|list|closed ...
//
// Everything here runs in-process: no function exits, reads the environment
// or touches a global stream. The clock, standard input, the files that
// options name and SOURCE_DATE_EPOCH come in through TCliEnv, so the same
// code serves main(), the tests and fuzzing.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <istream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/BusinessCalendar.h"
#include "calendar/Equinox.h"
#include "calendar/OfficialList.h"
#include "readers/Readers.h"

namespace cli {

// Exit statuses of RunCli.
inline constexpr int kExitOk = 0;             // success; day: a holiday; business is: a business day
inline constexpr int kExitNoHoliday = 1;      // day: no holiday (with many dates: some date)
inline constexpr int kExitNoBusinessDay = 1;  // business is: no business day
inline constexpr int kExitDiffer = 1;         // verify: the list and the rules differ
inline constexpr int kExitUsage = 2;          // bad usage or input; nothing on stdout but the good
                                              // answers of day with many dates
inline constexpr int kExitWrite = 3;          // the output could not be written
inline constexpr int kExitNoMemory = 4;       // memory ran out; nothing on stdout

// The readers of files and dates, shared with the Python module
// (readers/Readers.h): the longest line a --closed-file, an --open-file or
// the standard input of "day -" may hold, the file reader, the date parser,
// the day files and the escaper of messages.
using readers::kMostLineBytes;
using readers::TFileSink;
using readers::ReadFilePieces;
using readers::ParseDate;
using readers::ParseDayFile;
using readers::EscapeForMessage;

enum class TLang : std::uint8_t { Ja, En };

// The language of text output for a locale, as the window chooses its own:
// Japanese for ja_* and for C and POSIX (also with a codeset, C.UTF-8),
// English for en_*; for another locale, the first of ja and en that
// Language (the LANGUAGE list, "fr:en") names, and English where it names
// neither. The locale is the first of LcAll, LcMessages and Lang that is
// set and not empty, and C when none is.
TLang LangForLocale(std::string_view LcAll, std::string_view LcMessages, std::string_view Lang,
                    std::string_view Language);

// What RunCli needs from the outside world.
struct TCliEnv {
  // The current time; "today" is the calendar day in Japan (UTC+9) at this instant.
  std::function<std::chrono::system_clock::time_point()> Now = std::chrono::system_clock::now;
  // Reads the files that --closed-file and --open-file name, as ReadFilePieces does.
  std::function<std::optional<std::string>(const std::string& Path, const TFileSink& Sink)>
      ReadFile = ReadFilePieces;
  // Standard input, for "day -"; null reads nothing. Its lines are answered
  // as they come, and a stream it is tied to (std::cin's std::cout) is
  // flushed before each read, so that a terminal gets each answer at once.
  // A read error is a std::ios_base::failure from its buffer, whose code
  // says why (libstdc++'s file buffers throw one).
  std::istream* In = nullptr;
  // The value of SOURCE_DATE_EPOCH, when it is set: the DTSTAMP of ics output.
  std::optional<std::string> SourceDateEpoch;
  // The language of text output without --lang (LangForLocale's). csv, json
  // and ics never follow it: without --lang they are in Japanese.
  TLang TextLang = TLang::Ja;
};

enum class TCommand : std::uint8_t {
  Help, Version, Listing, Day, Year, Month, Range, Next, Previous, Business, Verify
};
enum class TFormat : std::uint8_t { Text, Csv, Json, Ics };
enum class TBusinessAction : std::uint8_t { Is, Add, Count, List, Closed, Adjust };

// A day or an inclusive span of days, from a --closed-file or --open-file line.
using TDaySpan = readers::TDaySpan;

// A command line that parsed: the command with its arguments and options.
struct TCliOptions {
  TCommand Command = TCommand::Help;
  // The command whose help to show, for TCommand::Help; Help itself for the top-level help.
  TCommand HelpTopic = TCommand::Help;
  // The source of the equinox days; the ephemeris covers 1800..2300 only.
  calendar::TEquinoxFormula Formula = calendar::efEphemeris;
  // The language in effect: --lang's; without it, RunCli sets TextLang's
  // for text output and Japanese for csv, json and ics.
  TLang Lang = TLang::Ja;
  bool LangGiven = false;                              // --lang was given
  TFormat Format = TFormat::Text;
  bool Bom = false;                                    // csv: start with a UTF-8 byte order mark
  std::uint16_t Month = 0;                             // listing: 3 or 9
  bool Astro = false;                                  // listing: add the astronomical reference
  // day (with one date or none), next, previous, business is and add
  std::optional<std::chrono::year_month_day> Date;
  // day with more than one date: the texts, each checked when it is answered
  std::vector<std::string> DateTexts;
  bool DatesFromInput = false;                         // day -
  // year, month and range (inclusive); business count, list and closed ([From, To))
  std::chrono::year_month_day From{}, To{};
  std::int64_t Count = 1;                              // next, previous: --count; business add: N
  TBusinessAction Action = TBusinessAction::Is;        // business
  calendar::TRoll Roll = calendar::TRoll::Following;   // business add: --roll
  // business: --calendar (--banks is --calendar banks)
  calendar::TInstitution Institution = calendar::TInstitution::National;
  bool Banks = false;                                  // business: --banks given
  bool InstitutionGiven = false;                       // business: --calendar given
  // business: --weekend; none given, the institution's own (its Saturdays by date)
  std::optional<std::vector<std::chrono::weekday>> Weekend;
  std::vector<std::string> ClosedFiles, OpenFiles;     // business: --closed-file, --open-file
  // The government's list that overrides the rules in its years: --official.
  std::optional<std::string> OfficialFile;
  std::string VerifyFile;                              // verify FILE
  // The calendar that every command answers from: the rules under Formula,
  // and the list of OfficialFile over them. RunCli sets it once it has read
  // the list.
  std::shared_ptr<const calendar::THolidayCalendar> Holidays;
};

// The result of ParseArgs: Options when the command line is good, otherwise
// Error (one line naming the problem) and Usage (the usage line to show).
struct TParseResult {
  std::optional<TCliOptions> Options;
  std::string Error;
  std::string Usage;
};

// Parses the arguments after the program name. Options may come before or
// after the command's arguments, as "--opt value" or "--opt=value"; "--"
// ends the options. ParseArgs({"range", "2019-01-01", "2019-12-31",
// "--format", "csv"}, now) gives Command Range with Format Csv. A DATE may be
// "today", and a command without its DATE, YEAR or month means today: the
// day in Japan at the instant Now.
TParseResult ParseArgs(std::span<const std::string> Args,
                       std::chrono::system_clock::time_point Now);

// Parses a month written YYYY-MM, e.g. "2027-05", or YYYY/M ("2027/5").
// Returns nothing, with Error naming the problem, otherwise.
std::optional<std::chrono::year_month> ParseYearMonth(std::string_view Text, std::string& Error);

// Parses a year in decimal, 1..9999. Returns nothing, with Error set, otherwise.
std::optional<std::uint16_t> ParseYear(std::string_view Text, std::string& Error);

// Parses the month of a listing: "3" or "march" gives 3, "9" or "september"
// gives 9 (names in any case). Returns nothing, with Error set, otherwise.
std::optional<std::uint16_t> ParseListingMonth(std::string_view Text, std::string& Error);

// Parses a whole number with an optional sign, e.g. "-3". Returns nothing,
// with Error naming What, for other text or a number outside Min..Max.
std::optional<std::int64_t> ParseCount(std::string_view Text, std::int64_t Min, std::int64_t Max,
                                       std::string_view What, std::string& Error);

// Parses a comma list of mon, tue, wed, thu, fri, sat and sun, e.g.
// "fri,sat"; "" is the empty list. Returns nothing, with Error set, otherwise.
std::optional<std::vector<std::chrono::weekday>> ParseWeekend(std::string_view Text,
                                                              std::string& Error);

// Parses "ephemeris", "new" or "previous". Returns nothing, with Error set, otherwise.
std::optional<calendar::TEquinoxFormula> ParseFormula(std::string_view Text, std::string& Error);

// Runs one command line (the arguments after the program name), writing the
// answer to Out and any message to Err; returns the exit status (kExit...).
int RunCli(std::span<const std::string> Args, std::ostream& Out, std::ostream& Err,
           const TCliEnv& Env);

}  // namespace cli

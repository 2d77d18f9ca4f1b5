// shunshu-cli: the holiday calendar and the equinox comparison listing from
// the command line.
//
//   shunshu-cli listing MONTH
//   shunshu-cli day [DATE]
//   shunshu-cli year YEAR
//   shunshu-cli range FROM TO
//
// Everything here runs in-process: no function exits, reads the environment
// or touches a global stream. The clock is passed in through TCliEnv, so the
// same code serves main(), the tests and fuzzing.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "calendar/Equinox.h"

namespace cli {

// Exit statuses of RunCli.
inline constexpr int kExitOk = 0;         // success; for day: the day is a holiday
inline constexpr int kExitNoHoliday = 1;  // day: the day is no holiday
inline constexpr int kExitUsage = 2;      // bad usage or bad input; nothing on stdout
inline constexpr int kExitWrite = 3;      // the output could not be written

// What RunCli needs from the outside world.
struct TCliEnv {
  // The current time; "today" is the calendar day in Japan (UTC+9) at this instant.
  std::function<std::chrono::system_clock::time_point()> Now = std::chrono::system_clock::now;
};

enum class TCommand : std::uint8_t { Help, Version, Listing, Day, Year, Range };
enum class TLang : std::uint8_t { Ja, En };
enum class TFormat : std::uint8_t { Text, Csv, Json };

// A command line that parsed: the command with its arguments and options.
struct TCliOptions {
  TCommand Command = TCommand::Help;
  // The command whose help to show, for TCommand::Help; Help itself for the top-level help.
  TCommand HelpTopic = TCommand::Help;
  calendar::TEquinoxFormula Formula = calendar::efNew;
  TLang Lang = TLang::Ja;
  TFormat Format = TFormat::Text;
  std::uint16_t Month = 0;                             // listing: 3 or 9
  bool Astro = false;                                  // listing: add the astronomical reference
  std::optional<std::chrono::year_month_day> Date;     // day; empty means today in Japan
  std::chrono::year_month_day From{}, To{};            // year and range, inclusive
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
// "--format", "csv"}) gives Command Range with Format Csv.
TParseResult ParseArgs(std::span<const std::string> Args);

// Parses a date written YYYY-MM-DD, e.g. "2019-05-06". Returns nothing, with
// Error naming the problem, for malformed text, a year outside 1..9999 or a
// day the month does not have ("2019-02-30").
std::optional<std::chrono::year_month_day> ParseDate(std::string_view Text, std::string& Error);

// Parses a year in decimal, 1..9999. Returns nothing, with Error set, otherwise.
std::optional<std::uint16_t> ParseYear(std::string_view Text, std::string& Error);

// Parses the month of a listing: "3" or "march" gives 3, "9" or "september"
// gives 9 (names in any case). Returns nothing, with Error set, otherwise.
std::optional<std::uint16_t> ParseListingMonth(std::string_view Text, std::string& Error);

// Parses "new" or "previous". Returns nothing, with Error set, otherwise.
std::optional<calendar::TEquinoxFormula> ParseFormula(std::string_view Text, std::string& Error);

// The calendar day in Japan (UTC+9, no daylight saving time) at the instant Now.
std::chrono::year_month_day TodayInJapan(std::chrono::system_clock::time_point Now);

// Runs one command line (the arguments after the program name), writing the
// answer to Out and any message to Err; returns the exit status (kExit...).
int RunCli(std::span<const std::string> Args, std::ostream& Out, std::ostream& Err,
           const TCliEnv& Env);

}  // namespace cli

// The parts of the command line that its source files share; not installed.
//   Help.cpp      the help texts and the command table
//   Args.cpp      argument parsing
//   Writers.cpp   the output writers
//   Commands.cpp  the commands and RunCli
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "calendar/HolidayList.h"
#include "cli/Cli.h"

namespace cli::detail {

inline constexpr std::string_view kProgram = "shunshu-cli";

// The options a command takes, as bits.
enum TOption : unsigned {
  opFormula = 1,
  opLang = 2,
  opFormat = 4,
  opAstro = 8,
  opCount = 16,     // --count
  opRoll = 32,      // --roll
  opBusiness = 64,  // --banks, --weekend, --closed-file, --open-file
};

// The largest --count: more than the calendar's holidays, so that any count
// up to it gives every holiday there is.
inline constexpr std::int64_t kMostHolidays = 1'000'000;
// The largest business day count, the days from 0001-01-01 to 9999-12-31:
// no larger count stays inside the calendar.
inline constexpr std::int64_t kMostBusinessDays = 3'652'059;

struct TCommandInfo {
  TCommand Command;
  std::string_view Word;
  unsigned Options;  // the TOption bits that apply
  std::size_t MinArgs, MaxArgs;
  std::array<std::string_view, 2> ArgNames;  // for "missing ..." messages
  std::string_view Usage;
  std::string_view Help;
};

extern const std::string_view kTopUsage;
extern const std::string_view kTopHelp;

// The command named Word; nullptr when there is none.
const TCommandInfo* FindCommand(std::string_view Word);
// The table's entry for Command, which must be one of the table's commands.
const TCommandInfo& InfoOf(TCommand Command);

// Text from the command line, quoted for a one-line message.
std::string Quote(std::string_view Text);

// The holidays in Format: text (Lang's names), csv, json or ics (Lang's
// names, DTSTAMP at Stamp seconds since 1970-01-01 UTC).
std::string WriteHolidays(std::span<const calendar::THoliday> Holidays, TFormat Format, TLang Lang,
                          std::int64_t Stamp);

// WriteHolidays a run of holidays at a time, so that a long span goes out in
// pieces: Begin, then Add for each run in date order, then End, each
// appending to Out. The pieces together are WriteHolidays's text.
class THolidayWriter {
 public:
  THolidayWriter(TFormat Format, TLang Lang, std::int64_t Stamp);
  // What comes before the first holiday: the csv header, json's "[", the ics calendar's start.
  void Begin(std::string& Out) const;
  void Add(std::string& Out, std::span<const calendar::THoliday> Holidays);
  // What comes after the last holiday.
  void End(std::string& Out) const;

 private:
  TFormat OutFormat;
  TLang NameLang;
  std::string StampLine;  // ics: the DTSTAMP line with its CRLF
  bool NoneYet = true;    // json: no holiday has been added yet
};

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

// The parts of the command line that its source files share; not installed.
//   Help.cpp      the help texts and the command table
//   Args.cpp      argument parsing
//   Writers.cpp   the output writers
//   Commands.cpp  the commands and RunCli
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

#include "cli/Cli.h"

namespace cli::detail {

inline constexpr std::string_view kProgram = "shunshu-cli";

// The options a command takes, as bits.
enum TOption : unsigned { opFormula = 1, opLang = 2, opFormat = 4, opAstro = 8 };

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

// Text as a JSON string, quotes included, appended to Out.
void AppendJsonString(std::string& Out, std::string_view Text);
// Text as one CSV field (RFC 4180), quoted where it needs to be, appended to Out.
void AppendCsvField(std::string& Out, std::string_view Text);

}  // namespace cli::detail

// Fuzz entry point for the command line: ParseArgs, the date, year, month and
// formula parsers, and RunCli in-process with its output in string streams.
//
// The input is 8 bytes for the clock (nanoseconds since 1970, for "day"
// without a date), then the arguments, separated by NUL bytes.
//
// Any exception out of these functions, a crash, a sanitizer report or a
// broken invariant below is a finding.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <exception>
#include <limits>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Cli.h"
#include "fuzz/FuzzCheck.h"

namespace {

using namespace std::chrono;

// "range" works out every day of its span; longer spans only cost time.
constexpr days kLongestRange{800};
constexpr std::size_t kMostArgs = 16;

bool OneLine(std::string_view Text) {
  return !Text.empty() && Text.find('\n') == std::string_view::npos;
}

// How many lines Text has, each ending in '\n'; 0 when the last does not.
std::size_t LineCount(std::string_view Text) {
  if (Text.empty() || Text.back() != '\n') return 0;
  std::size_t count = 0;
  for (const char c : Text) count += c == '\n';
  return count;
}

std::string Padded(unsigned Value, std::size_t Width) {
  std::string digits = std::to_string(Value);
  return std::string(Width > digits.size() ? Width - digits.size() : 0, '0') + digits;
}

void CheckParsers(const std::string& Arg) {
  std::string error;
  if (const auto date = cli::ParseDate(Arg, error)) {
    FUZZ_CHECK(date->ok() && error.empty());
    const int year = static_cast<int>(date->year());
    FUZZ_CHECK(year >= 1 && year <= 9999);
    // Only YYYY-MM-DD parses, so the date writes back as the same text.
    FUZZ_CHECK(Arg == Padded(static_cast<unsigned>(year), 4) + "-" +
                          Padded(static_cast<unsigned>(date->month()), 2) + "-" +
                          Padded(static_cast<unsigned>(date->day()), 2));
  } else {
    FUZZ_CHECK(OneLine(error));
  }

  error.clear();
  if (const auto year = cli::ParseYear(Arg, error)) {
    FUZZ_CHECK(*year >= 1 && *year <= 9999 && error.empty());
    FUZZ_CHECK(Arg.ends_with(std::to_string(*year)));
    FUZZ_CHECK(Arg.find_first_not_of('0') == Arg.size() - std::to_string(*year).size());
  } else {
    FUZZ_CHECK(OneLine(error));
  }

  error.clear();
  if (const auto month = cli::ParseListingMonth(Arg, error))
    FUZZ_CHECK((*month == 3 || *month == 9) && error.empty());
  else
    FUZZ_CHECK(OneLine(error));

  error.clear();
  if (const auto formula = cli::ParseFormula(Arg, error))
    FUZZ_CHECK((*formula == calendar::efNew || *formula == calendar::efPrevious) && error.empty());
  else
    FUZZ_CHECK(OneLine(error));
}

// Whether running the parsed command line would take long without reaching
// more code: a range of many years.
bool Slow(const cli::TParseResult& Parsed) {
  return Parsed.Options && Parsed.Options->Command == cli::TCommand::Range &&
         sys_days{Parsed.Options->To} - sys_days{Parsed.Options->From} > kLongestRange;
}

void CheckRun(const std::vector<std::string>& Args, system_clock::time_point Now) {
  const cli::TParseResult parsed = cli::ParseArgs(Args);
  if (parsed.Options) {
    FUZZ_CHECK(parsed.Error.empty());
  } else {
    FUZZ_CHECK(OneLine(parsed.Error) && OneLine(parsed.Usage));
  }
  if (Slow(parsed)) return;

  cli::TCliEnv env;
  env.Now = [Now] { return Now; };
  std::ostringstream out, err;
  const int status = cli::RunCli(Args, out, err, env);
  const std::string outText = out.str(), errText = err.str();

  switch (status) {
    case cli::kExitOk:
    case cli::kExitNoHoliday:
      // A year or range without holidays prints nothing in text form.
      FUZZ_CHECK(parsed.Options && errText.empty() && (outText.empty() || LineCount(outText) > 0));
      if (status == cli::kExitNoHoliday) FUZZ_CHECK(parsed.Options->Command == cli::TCommand::Day);
      break;
    case cli::kExitUsage:
      // A bad command line gets its message and the usage line; a refused
      // one (an equinox the formulas cannot give) the message alone.
      FUZZ_CHECK(outText.empty() && errText.starts_with("shunshu-cli: "));
      FUZZ_CHECK(LineCount(errText) == (parsed.Options ? 1u : 2u));
      break;
    default:
      // A string stream does not fail to take the output.
      fuzz::Fail(("exit status " + std::to_string(status)).c_str(), __FILE__, __LINE__);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  fuzz::TReader input(Data, Size);
  // Any instant the clock can hold, up to its end in 2262.
  const system_clock::time_point now{system_clock::duration{input.Take<std::int64_t>()}};

  std::vector<std::string> args;
  if (!input.Empty()) args.emplace_back();
  while (!input.Empty() && args.size() <= kMostArgs) {
    const auto c = input.Take<char>();
    if (c == '\0')
      args.emplace_back();
    else
      args.back() += c;
  }
  if (args.size() > kMostArgs) args.pop_back();

  try {
    for (const std::string& arg : args) CheckParsers(arg);
    CheckRun(args, now);
  } catch (const std::exception& e) {
    fuzz::Fail(e.what(), __FILE__, __LINE__);
  }
  return 0;
}

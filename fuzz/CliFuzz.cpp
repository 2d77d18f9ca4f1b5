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
  std::size_t Count = 0;
  for (const char C : Text) Count += C == '\n';
  return Count;
}

std::string Padded(unsigned Value, std::size_t Width) {
  std::string Digits = std::to_string(Value);
  return std::string(Width > Digits.size() ? Width - Digits.size() : 0, '0') + Digits;
}

void CheckParsers(const std::string& Arg) {
  std::string Error;
  if (const auto Date = cli::ParseDate(Arg, Error)) {
    FUZZ_CHECK(Date->ok() && Error.empty());
    const int Year = static_cast<int>(Date->year());
    FUZZ_CHECK(Year >= 1 && Year <= 9999);
    // Only YYYY-MM-DD parses, so the date writes back as the same text.
    FUZZ_CHECK(Arg == Padded(static_cast<unsigned>(Year), 4) + "-" +
                          Padded(static_cast<unsigned>(Date->month()), 2) + "-" +
                          Padded(static_cast<unsigned>(Date->day()), 2));
  } else {
    FUZZ_CHECK(OneLine(Error));
  }

  Error.clear();
  if (const auto Year = cli::ParseYear(Arg, Error)) {
    FUZZ_CHECK(*Year >= 1 && *Year <= 9999 && Error.empty());
    FUZZ_CHECK(Arg.ends_with(std::to_string(*Year)));
    FUZZ_CHECK(Arg.find_first_not_of('0') == Arg.size() - std::to_string(*Year).size());
  } else {
    FUZZ_CHECK(OneLine(Error));
  }

  Error.clear();
  if (const auto Month = cli::ParseListingMonth(Arg, Error))
    FUZZ_CHECK((*Month == 3 || *Month == 9) && Error.empty());
  else
    FUZZ_CHECK(OneLine(Error));

  Error.clear();
  if (const auto Formula = cli::ParseFormula(Arg, Error))
    FUZZ_CHECK((*Formula == calendar::efNew || *Formula == calendar::efPrevious) && Error.empty());
  else
    FUZZ_CHECK(OneLine(Error));
}

// Whether running the parsed command line would take long without reaching
// more code: a range of many years.
bool Slow(const cli::TParseResult& Parsed) {
  return Parsed.Options && Parsed.Options->Command == cli::TCommand::Range &&
         sys_days{Parsed.Options->To} - sys_days{Parsed.Options->From} > kLongestRange;
}

void CheckRun(const std::vector<std::string>& Args, system_clock::time_point Now) {
  const cli::TParseResult Parsed = cli::ParseArgs(Args);
  if (Parsed.Options) {
    FUZZ_CHECK(Parsed.Error.empty());
  } else {
    FUZZ_CHECK(OneLine(Parsed.Error) && OneLine(Parsed.Usage));
  }
  if (Slow(Parsed)) return;

  cli::TCliEnv Env;
  Env.Now = [Now] { return Now; };
  std::ostringstream Out, Err;
  const int Status = cli::RunCli(Args, Out, Err, Env);
  const std::string OutText = Out.str(), ErrText = Err.str();

  switch (Status) {
    case cli::kExitOk:
    case cli::kExitNoHoliday:
      // A year or range without holidays prints nothing in text form.
      FUZZ_CHECK(Parsed.Options && ErrText.empty() && (OutText.empty() || LineCount(OutText) > 0));
      if (Status == cli::kExitNoHoliday) FUZZ_CHECK(Parsed.Options->Command == cli::TCommand::Day);
      break;
    case cli::kExitUsage:
      // A bad command line gets its message and the usage line; a refused
      // one (an equinox the formulas cannot give) the message alone.
      FUZZ_CHECK(OutText.empty() && ErrText.starts_with("shunshu-cli: "));
      FUZZ_CHECK(LineCount(ErrText) == (Parsed.Options ? 1u : 2u));
      break;
    default:
      // A string stream does not fail to take the output.
      fuzz::Fail(("exit status " + std::to_string(Status)).c_str(), __FILE__, __LINE__);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  fuzz::TReader Input(Data, Size);
  // Any instant the clock can hold, up to its end in 2262.
  const system_clock::time_point Now{system_clock::duration{Input.Take<std::int64_t>()}};

  std::vector<std::string> Args;
  if (!Input.Empty()) Args.emplace_back();
  while (!Input.Empty() && Args.size() <= kMostArgs) {
    const auto C = Input.Take<char>();
    if (C == '\0')
      Args.emplace_back();
    else
      Args.back() += C;
  }
  if (Args.size() > kMostArgs) Args.pop_back();

  try {
    for (const std::string& Arg : Args) CheckParsers(Arg);
    CheckRun(Args, Now);
  } catch (const std::exception& E) {
    fuzz::Fail(E.what(), __FILE__, __LINE__);
  }
  return 0;
}

// Fuzz entry point for the command line: ParseArgs, the date, year, month,
// formula, count and weekend parsers, the message escaping (cut and whole),
// the parser of --closed-file and --open-file texts, and RunCli in-process
// with its output in string streams.
//
// The input is 8 bytes for the clock (nanoseconds since 1970, for commands
// without a date), then the arguments, separated by NUL bytes; then,
// optionally, a byte 0x1e and the text that every file the command line
// names holds, which is also standard input (for "day -"). The files come
// to the command line in pieces of 1 to 13 bytes, and the text is parsed
// again after a UTF-8 byte order mark and in pieces: the answer must not
// change.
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
#include "cli/CliInternal.h"
#include "fuzz/FuzzCheck.h"
#include "messages/Escape.h"

namespace {

using namespace std::chrono;

// "range" and business days work out every day of their span; longer spans,
// larger counts and longer files only cost time.
constexpr days kLongestRange{800};
constexpr std::int64_t kMostCount = 800;
constexpr std::size_t kMostArgs = 16;
constexpr std::size_t kMostFileBytes = 256;
constexpr char kFileSeparator = '\x1e';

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

// Text that is valid UTF-8 without controls.
void CheckReadable(std::string_view Text) {
  for (std::size_t i = 0; i < Text.size();) {
    const auto b = static_cast<unsigned char>(Text[i]);
    FUZZ_CHECK(b >= 0x20 && b != 0x7f);
    const std::size_t length = b < 0x80 ? 1 : b < 0xe0 ? 2 : b < 0xf0 ? 3 : 4;
    FUZZ_CHECK(b < 0x80 || (b >= 0xc2 && b <= 0xf4 && i + length <= Text.size()));
    if (b == 0xc2) FUZZ_CHECK(static_cast<unsigned char>(Text[i + 1]) >= 0xa0);  // no C1
    for (std::size_t k = 1; k < length; ++k)
      FUZZ_CHECK((static_cast<unsigned char>(Text[i + k]) & 0xc0) == 0x80);
    i += length;
  }
}

// An escaped text is valid UTF-8 without controls; the command line's is at
// most 64 characters (each at most 4 octets, or 4 for an escaped byte) and
// "...", and the start of the whole text escaped as the window escapes it.
void CheckEscaped(std::string_view Text) {
  const std::string escaped = cli::EscapeForMessage(Text);
  const std::string whole = messages::EscapeForMessage(Text);
  FUZZ_CHECK(escaped.size() <= 64 * 4 + 3);
  CheckReadable(escaped);
  CheckReadable(whole);
  FUZZ_CHECK(escaped == whole ||
             (escaped.ends_with("...") && escaped.size() - 3 < whole.size() &&
              whole.starts_with(std::string_view(escaped).substr(0, escaped.size() - 3))));
}

constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";

// Text in pieces of Step bytes, the last one shorter.
std::vector<std::string_view> Pieces(std::string_view Text, std::size_t Step) {
  std::vector<std::string_view> pieces;
  for (std::size_t i = 0; i < Text.size(); i += Step) pieces.push_back(Text.substr(i, Step));
  return pieces;
}

// The piece size the command line's file reads take for Text: any from 1 to 13.
std::size_t PieceStep(std::string_view Text) { return 1 + Text.size() % 13; }

// The parser of --closed-file texts: spans in order, or one line naming the
// bad line. A byte order mark before the text changes nothing, nor does the
// text coming in pieces of any size.
void CheckDayFile(std::string_view Contents) {
  std::string error;
  const auto spans = cli::ParseDayFile("f", Contents, error);
  if (spans) {
    FUZZ_CHECK(error.empty());
    for (const cli::TDaySpan& span : *spans)
      FUZZ_CHECK(span.First.ok() && span.Last.ok() && sys_days{span.First} <= sys_days{span.Last});
  } else {
    FUZZ_CHECK(OneLine(error) && error.starts_with("f:"));
  }

  if (!Contents.starts_with(kByteOrderMark)) {  // else the mark before it would be text
    std::string markedError;
    const auto marked =
        cli::ParseDayFile("f", std::string(kByteOrderMark) + std::string(Contents), markedError);
    FUZZ_CHECK(marked == spans && markedError == error);
  }

  for (const std::size_t step : {std::size_t{1}, PieceStep(Contents)}) {
    std::vector<cli::TDaySpan> pieceSpans;
    cli::detail::TDayFileReader reader(
        "f", [&pieceSpans](const cli::TDaySpan& Span) { pieceSpans.push_back(Span); });
    bool good = true;
    for (const std::string_view piece : Pieces(Contents, step))
      if (!(good = reader.Take(piece))) break;
    good = good && reader.Finish();
    FUZZ_CHECK(good == spans.has_value() && reader.Error() == error);
    if (good) FUZZ_CHECK(pieceSpans == *spans);
  }
}

void CheckParsers(const std::string& Arg) {
  std::string error;
  if (const auto date = cli::ParseDate(Arg, error)) {
    FUZZ_CHECK(date->ok() && error.empty());
    const int year = static_cast<int>(date->year());
    FUZZ_CHECK(year >= 1 && year <= 9999);
    // Only YYYY-MM-DD and YYYY/M/D (one or two digits each) parse, so the
    // date writes back as the same text.
    const unsigned monthValue = static_cast<unsigned>(date->month());
    const unsigned dayValue = static_cast<unsigned>(date->day());
    const std::string yearText = Padded(static_cast<unsigned>(year), 4);
    bool writesBack = Arg == yearText + "-" + Padded(monthValue, 2) + "-" + Padded(dayValue, 2);
    for (const std::size_t monthWidth : {1, 2})
      for (const std::size_t dayWidth : {1, 2})
        writesBack = writesBack || Arg == yearText + "/" + Padded(monthValue, monthWidth) + "/" +
                                              Padded(dayValue, dayWidth);
    FUZZ_CHECK(writesBack);
  } else {
    FUZZ_CHECK(OneLine(error));
  }

  error.clear();
  if (const auto yearMonth = cli::ParseYearMonth(Arg, error)) {
    FUZZ_CHECK(yearMonth->ok() && error.empty());
    FUZZ_CHECK(static_cast<int>(yearMonth->year()) >= 1 && static_cast<int>(yearMonth->year()) <= 9999);
  } else {
    FUZZ_CHECK(OneLine(error));
  }

  error.clear();
  if (const auto year = cli::ParseYear(Arg, error)) {
    FUZZ_CHECK(*year >= 1 && *year <= 9999 && error.empty());
    FUZZ_CHECK(Arg.ends_with(std::to_string(*year)));
    FUZZ_CHECK(Arg.find_first_not_of('0') == Arg.size() - std::to_string(*year).size());
    FUZZ_CHECK(Arg.size() <= 4);
  } else {
    FUZZ_CHECK(OneLine(error));
  }

  error.clear();
  if (const auto count = cli::ParseCount(Arg, -1000, 1000, "count", error)) {
    FUZZ_CHECK(*count >= -1000 && *count <= 1000 && error.empty());
  } else {
    FUZZ_CHECK(OneLine(error));
  }

  error.clear();
  if (const auto weekend = cli::ParseWeekend(Arg, error))
    FUZZ_CHECK(weekend->size() ==
               (Arg.empty() ? 0 : static_cast<std::size_t>(std::count(Arg.begin(), Arg.end(), ',')) + 1));
  else
    FUZZ_CHECK(OneLine(error));

  CheckEscaped(Arg);

  error.clear();
  if (const auto month = cli::ParseListingMonth(Arg, error))
    FUZZ_CHECK((*month == 3 || *month == 9) && error.empty());
  else
    FUZZ_CHECK(OneLine(error));

  error.clear();
  if (const auto formula = cli::ParseFormula(Arg, error))
    FUZZ_CHECK((*formula == calendar::efEphemeris || *formula == calendar::efNew ||
                *formula == calendar::efPrevious) &&
               error.empty());
  else
    FUZZ_CHECK(OneLine(error));
}

// Whether running the parsed command line would take long without reaching
// more code: a range of many years, many business days, many holidays.
bool Slow(const cli::TParseResult& Parsed) {
  if (!Parsed.Options) return false;
  const cli::TCliOptions& options = *Parsed.Options;
  const days span = sys_days{options.To} - sys_days{options.From};
  switch (options.Command) {
    case cli::TCommand::Range:
      return span > kLongestRange;
    case cli::TCommand::Next:
    case cli::TCommand::Previous:
      return options.Count > kMostCount;
    case cli::TCommand::Business:
      return span > kLongestRange || span < -kLongestRange || options.Count > kMostCount ||
             options.Count < -kMostCount;
    default:
      return false;
  }
}

// Whether the command answers many dates, each on its own: then a bad one
// leaves the others' answers on stdout.
bool ManyDays(const cli::TParseResult& Parsed) {
  return Parsed.Options && Parsed.Options->Command == cli::TCommand::Day &&
         (Parsed.Options->DatesFromInput || !Parsed.Options->DateTexts.empty());
}

void CheckRun(const std::vector<std::string>& Args, system_clock::time_point Now,
              const std::string& File) {
  const cli::TParseResult parsed = cli::ParseArgs(Args, Now);
  if (parsed.Options) {
    FUZZ_CHECK(parsed.Error.empty());
  } else {
    FUZZ_CHECK(OneLine(parsed.Error) && OneLine(parsed.Usage));
  }
  if (Slow(parsed)) return;

  cli::TCliEnv env;
  env.Now = [Now] { return Now; };
  env.ReadFile = [&File](const std::string&, const cli::TFileSink& Sink) {
    for (const std::string_view piece : Pieces(File, PieceStep(File)))
      if (!Sink(piece)) break;
    return std::optional<std::string>{};
  };
  std::istringstream in(File);
  env.In = &in;
  std::ostringstream out, err;
  const int status = cli::RunCli(Args, out, err, env);
  const std::string outText = out.str(), errText = err.str();

  switch (status) {
    case cli::kExitOk:
    case cli::kExitNoHoliday:
      // A year or range without holidays prints nothing in text form; one
      // wholly before the law of 1948-07-20 adds a note on stderr.
      FUZZ_CHECK(parsed.Options && (outText.empty() || LineCount(outText) > 0));
      if (!errText.empty()) {
        using namespace std::chrono;
        const cli::TCommand command = parsed.Options->Command;
        FUZZ_CHECK((command == cli::TCommand::Year || command == cli::TCommand::Month ||
                    command == cli::TCommand::Range) &&
                   sys_days{parsed.Options->To} < sys_days{year{1948} / July / 20} &&
                   OneLine(errText.substr(0, errText.size() - 1)) && errText.back() == '\n' &&
                   errText.find("note: ") != std::string::npos);
      }
      if (status == cli::kExitNoHoliday)
        FUZZ_CHECK(parsed.Options->Command == cli::TCommand::Day ||
                   (parsed.Options->Command == cli::TCommand::Business &&
                    parsed.Options->Action == cli::TBusinessAction::Is));
      break;
    case cli::kExitUsage:
      if (ManyDays(parsed)) {
        // A message per bad date, each on a line of its own.
        FUZZ_CHECK(errText.starts_with("shunshu-cli: ") && LineCount(errText) > 0);
        FUZZ_CHECK(outText.empty() || LineCount(outText) > 0);
        break;
      }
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
  std::string file;
  if (!input.Empty()) args.emplace_back();
  while (!input.Empty() && args.size() <= kMostArgs) {
    const auto c = input.Take<char>();
    if (c == kFileSeparator) break;
    if (c == '\0')
      args.emplace_back();
    else
      args.back() += c;
  }
  if (args.size() > kMostArgs) args.pop_back();
  while (!input.Empty() && file.size() < kMostFileBytes) file += input.Take<char>();

  try {
    for (const std::string& arg : args) CheckParsers(arg);
    CheckDayFile(file);
    CheckRun(args, now, file);
  } catch (const std::exception& e) {
    fuzz::Fail(e.what(), __FILE__, __LINE__);
  }
  return 0;
}

#include "cli/Cli.h"

#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/EquinoxComparison.h"
#include "calendar/HolidayCalendar.h"
#include "calendar/HolidayNames.h"
#include "calendar/Text.h"
#ifdef SHUNSHU_HAVE_ASTRONOMY
#include "app/EquinoxAnnotations.h"
#endif

#ifndef SHUNSHU_VERSION
#error "SHUNSHU_VERSION must be defined by the build"
#endif

namespace cli {
namespace {

using namespace std::chrono;

constexpr std::string_view kProgram = "shunshu-cli";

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

constexpr std::string_view kTopUsage =
    "usage: shunshu-cli listing|day|year|range [ARGS] [OPTIONS]  (shunshu-cli --help for more)";

constexpr std::string_view kTopHelp =
    R"(usage: shunshu-cli COMMAND [ARGS] [OPTIONS]

Japan's national holidays, and the two sets of equinox formulas side by side.

Commands:
  listing MONTH    the 202 lines of the equinox comparison for 1949..2150
                   (MONTH: 3, 9, march or september)
  day [DATE]       the holiday on DATE (YYYY-MM-DD); no DATE means today in Japan
  year YEAR        every holiday of YEAR (1..9999)
  range FROM TO    every holiday from FROM to TO, both included

Options (where they apply):
  --formula new|previous   the set of equinox formulas (default: new)
  --lang ja|en             the language of the names in text output (default: ja)
  --format text|csv|json   the output of year and range (default: text)
  -h, --help               show this help; after a command, that command's help
  --version                show the version

Exit status: 0 success (for day: a holiday), 1 day: no holiday,
2 bad usage or input (nothing is printed on stdout), 3 the output could not be written.
)";

constexpr std::array<TCommandInfo, 4> kCommands{{
    {TCommand::Listing, "listing", opAstro, 1, 1, {"MONTH"},
     "usage: shunshu-cli listing MONTH [--astro]",
     R"(usage: shunshu-cli listing MONTH [--astro]

Prints the equinox comparison for every year 1949..2150, one line per year:
the day of MONTH on which the previous formulas place the equinox holiday,
then the day under the new formulas, and "Not" where they disagree.
MONTH is 3 or march (春分の日), 9 or september (秋分の日).
The 202 lines are those the window shows, in UTF-8.

--astro adds to each line, after a tab each, the day of the month on which
the astronomical equinox falls in Japan Standard Time, its time as HH:MM,
which formula sets give that day (both, previous, new or neither), and
"close" where the instant lies within 10 minutes of midnight, so that the
day is uncertain under the model.

Example:
  shunshu-cli listing march | grep Not
)"},
    {TCommand::Day, "day", opFormula | opLang, 0, 1, {"DATE"},
     "usage: shunshu-cli day [DATE] [--formula new|previous] [--lang ja|en]",
     R"(usage: shunshu-cli day [DATE] [--formula new|previous] [--lang ja|en]

Prints one line: the date, a tab, and the holiday's name, or "no holiday".
DATE is YYYY-MM-DD, years 1..9999; without it, today's date in Japan (UTC+9),
whatever the machine's time zone.

Options:
  --formula new|previous   the set of equinox formulas (default: new)
  --lang ja|en             the language of the name (default: ja)

Exit status: 0 a holiday, 1 no holiday, 2 bad usage or input.

Example:
  shunshu-cli day 2019-05-06 --lang en
)"},
    {TCommand::Year, "year", opFormula | opLang | opFormat, 1, 1, {"YEAR"},
     "usage: shunshu-cli year YEAR [--formula new|previous] [--lang ja|en] [--format text|csv|json]",
     R"(usage: shunshu-cli year YEAR [--formula new|previous] [--lang ja|en] [--format text|csv|json]

Prints every holiday of YEAR (1..9999) in date order, with substitute and
citizens' holidays.

Options:
  --formula new|previous   the set of equinox formulas (default: new)
  --lang ja|en             the language of the names in text output (default: ja)
  --format text|csv|json   text: date TAB name, one holiday per line;
                           csv: header "date,name,name_en", then one row each;
                           json: an array of objects with date, name and name_en
                           (csv and json always carry both names)

If the formulas give no equinox day for YEAR, nothing is printed: the error
goes to stderr and the exit status is 2.

Example:
  shunshu-cli year 2019 --format csv
)"},
    {TCommand::Range, "range", opFormula | opLang | opFormat, 2, 2, {"FROM", "TO"},
     "usage: shunshu-cli range FROM TO [--formula new|previous] [--lang ja|en] [--format text|csv|json]",
     R"(usage: shunshu-cli range FROM TO [--formula new|previous] [--lang ja|en] [--format text|csv|json]

Prints every holiday from FROM to TO (YYYY-MM-DD, both included) in date
order, with substitute and citizens' holidays.

Options:
  --formula new|previous   the set of equinox formulas (default: new)
  --lang ja|en             the language of the names in text output (default: ja)
  --format text|csv|json   text: date TAB name, one holiday per line;
                           csv: header "date,name,name_en", then one row each;
                           json: an array of objects with date, name and name_en
                           (csv and json always carry both names)

The whole range is worked out before anything is printed: if the formulas
give no equinox day for some year of it, nothing is printed, the error goes
to stderr and the exit status is 2.

Example:
  shunshu-cli range 2019-04-27 2019-05-06 --lang en
)"},
}};

const TCommandInfo* FindCommand(std::string_view Word) {
  for (const TCommandInfo& Info : kCommands)
    if (Info.Word == Word) return &Info;
  return nullptr;
}

const TCommandInfo& InfoOf(TCommand Command) {
  for (const TCommandInfo& Info : kCommands)
    if (Info.Command == Command) return Info;
  return kCommands[0];  // unreachable for the four commands in the table
}

// Text from the command line, quoted for a one-line message: control bytes
// are shown as \xNN so that no message spans two lines.
std::string Quote(std::string_view Text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string Result = "'";
  for (const char C : Text) {
    const auto B = static_cast<unsigned char>(C);
    if (B < 0x20 || B == 0x7f) {
      Result += "\\x";
      Result += kHex[B >> 4];
      Result += kHex[B & 0xf];
    } else {
      Result += C;
    }
  }
  Result += '\'';
  return Result;
}

bool AllDigits(std::string_view Text) {
  if (Text.empty()) return false;
  for (const char C : Text)
    if (C < '0' || C > '9') return false;
  return true;
}

// The value of a run of decimal digits, capped at Cap + 1 so it cannot overflow.
unsigned DigitsValue(std::string_view Digits, unsigned Cap) {
  unsigned Value = 0;
  for (const char C : Digits) {
    Value = Value * 10 + static_cast<unsigned>(C - '0');  // [0, 10 * Cap + 19]
    if (Value > Cap) return Cap + 1;
  }
  return Value;
}

std::string Lower(std::string_view Text) {
  std::string Result(Text);
  for (char& C : Result)
    if (C >= 'A' && C <= 'Z') C = static_cast<char>(C - 'A' + 'a');
  return Result;
}

constexpr std::array<std::string_view, 12> kMonthNames{
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

calendar::TDateTime ToDateTime(const year_month_day& Date) {
  return calendar::EncodeDate(static_cast<std::uint16_t>(static_cast<int>(Date.year())),
                              static_cast<std::uint16_t>(static_cast<unsigned>(Date.month())),
                              static_cast<std::uint16_t>(static_cast<unsigned>(Date.day())));
}

// The message for an EConvertError raised while asking about Day: the
// equinox the formulas could not give. A query consults Day, the day after
// it and the days back to the Sunday that opens its week, so the failing
// equinox lies in that span.
std::string EquinoxFailure(calendar::TEquinoxFormula Formula, sys_days Day, const char* What) {
  for (sys_days Candidate = Day - days{6}; Candidate <= Day + days{1}; Candidate += days{1}) {
    const year_month_day Date{Candidate};
    const int Year = static_cast<int>(Date.year());
    const unsigned Month = static_cast<unsigned>(Date.month());
    if (Year < 1 || Year > 9999 || (Month != 3 && Month != 9)) continue;
    try {
      if (Month == 3)
        calendar::VernalEquinoxDay(Formula, static_cast<std::uint16_t>(Year));
      else
        calendar::AutumnalEquinoxDay(Formula, static_cast<std::uint16_t>(Year));
    } catch (const calendar::EConvertError&) {
      return "the " + std::string(calendar::FormulaName(Formula)) + " equinox formulas give no " +
             (Month == 3 ? "vernal" : "autumnal") + " equinox day for " + std::to_string(Year);
    }
  }
  return "cannot work out " + calendar::FormatIsoDate(year_month_day{Day}) + ": " + What;
}

std::string_view EnglishOf(std::u16string_view Name) {
  return calendar::names::EnglishName(Name);
}

void AppendJsonString(std::string& Out, std::string_view Text) {
  static constexpr char kHex[] = "0123456789abcdef";
  Out += '"';
  for (const char C : Text) {
    const auto B = static_cast<unsigned char>(C);
    switch (C) {
      case '"': Out += "\\\""; break;
      case '\\': Out += "\\\\"; break;
      case '\n': Out += "\\n"; break;
      case '\r': Out += "\\r"; break;
      case '\t': Out += "\\t"; break;
      default:
        if (B < 0x20) {
          Out += "\\u00";
          Out += kHex[B >> 4];
          Out += kHex[B & 0xf];
        } else {
          Out += C;
        }
    }
  }
  Out += '"';
}

void AppendCsvField(std::string& Out, std::string_view Text) {
  if (Text.find_first_of(",\"\r\n") == std::string_view::npos) {
    Out += Text;
    return;
  }
  Out += '"';
  for (const char C : Text) {
    if (C == '"') Out += '"';
    Out += C;
  }
  Out += '"';
}

// The holidays from From to To, formatted; or, when a formula fails for a
// year of the span, nothing but Error.
struct TSpanOutput {
  std::string Text;
  std::string Error;
};

TSpanOutput HolidaysInSpan(const TCliOptions& Options) {
  TSpanOutput Result;
  std::string& Out = Result.Text;
  bool First = true;
  if (Options.Format == TFormat::Csv) Out += "date,name,name_en\n";
  if (Options.Format == TFormat::Json) Out += "[";

  const sys_days Last{Options.To};
  calendar::TDateTime Value = ToDateTime(Options.From);
  std::u16string Name;
  for (sys_days Day{Options.From}; Day <= Last; Day += days{1}, Value += 1) {
    try {
      if (!calendar::IsHoliday(Options.Formula, Value, Name)) continue;
    } catch (const calendar::EConvertError& E) {
      Result.Text.clear();
      Result.Error = EquinoxFailure(Options.Formula, Day, E.what());
      return Result;
    }
    const std::string Date = calendar::FormatIsoDate(year_month_day{Day});
    const std::string Japanese = calendar::ToUtf8(Name);
    const std::string_view English = EnglishOf(Name);
    switch (Options.Format) {
      case TFormat::Text:
        Out += Date;
        Out += '\t';
        Out += Options.Lang == TLang::En && !English.empty() ? std::string(English) : Japanese;
        Out += '\n';
        break;
      case TFormat::Csv:
        AppendCsvField(Out, Date);
        Out += ',';
        AppendCsvField(Out, Japanese);
        Out += ',';
        AppendCsvField(Out, English);
        Out += '\n';
        break;
      case TFormat::Json:
        Out += First ? "\n  {\"date\": " : ",\n  {\"date\": ";
        AppendJsonString(Out, Date);
        Out += ", \"name\": ";
        AppendJsonString(Out, Japanese);
        Out += ", \"name_en\": ";
        AppendJsonString(Out, English);
        Out += '}';
        break;
    }
    First = false;
  }
  if (Options.Format == TFormat::Json) Out += First ? "]\n" : "\n]\n";
  return Result;
}

TParseResult Fail(std::string Error, std::string_view Usage) {
  TParseResult Result;
  Result.Error = std::move(Error);
  Result.Usage = std::string(Usage);
  return Result;
}

TParseResult Succeed(TCliOptions Options) {
  TParseResult Result;
  Result.Options = std::move(Options);
  return Result;
}

std::optional<TLang> ParseLang(std::string_view Text, std::string& Error) {
  if (Text == "ja") return TLang::Ja;
  if (Text == "en") return TLang::En;
  Error = "unknown language " + Quote(Text) + " for --lang: expected ja or en";
  return std::nullopt;
}

std::optional<TFormat> ParseFormat(std::string_view Text, std::string& Error) {
  if (Text == "text") return TFormat::Text;
  if (Text == "csv") return TFormat::Csv;
  if (Text == "json") return TFormat::Json;
  Error = "unknown format " + Quote(Text) + " for --format: expected text, csv or json";
  return std::nullopt;
}

}  // namespace

std::optional<year_month_day> ParseDate(std::string_view Text, std::string& Error) {
  if (Text.empty()) {
    Error = "empty date: expected YYYY-MM-DD";
    return std::nullopt;
  }
  const std::size_t Dash1 = Text.find('-');
  const std::size_t Dash2 = Dash1 == std::string_view::npos ? Dash1 : Text.find('-', Dash1 + 1);
  const std::string_view YearText = Text.substr(0, Dash1);
  if (Dash2 == std::string_view::npos || !AllDigits(YearText) || YearText.size() < 4 ||
      Dash2 - Dash1 != 3 || Text.size() - Dash2 != 3 ||
      !AllDigits(Text.substr(Dash1 + 1, 2)) || !AllDigits(Text.substr(Dash2 + 1, 2))) {
    Error = "malformed date " + Quote(Text) + ": expected YYYY-MM-DD";
    return std::nullopt;
  }
  const unsigned Year = DigitsValue(YearText, 9999);
  if (YearText.size() > 4 && Year <= 9999) {  // leading zeros past four digits
    Error = "malformed date " + Quote(Text) + ": expected YYYY-MM-DD";
    return std::nullopt;
  }
  if (Year < 1 || Year > 9999) {
    Error = "invalid date " + Quote(Text) + ": the year is outside 1..9999";
    return std::nullopt;
  }
  const unsigned Month = DigitsValue(Text.substr(Dash1 + 1, 2), 99);
  const unsigned Day = DigitsValue(Text.substr(Dash2 + 1, 2), 99);
  if (Month < 1 || Month > 12) {
    Error = "invalid date " + Quote(Text) + ": there is no month " + std::to_string(Month);
    return std::nullopt;
  }
  const year_month_day Date{year{static_cast<int>(Year)}, month{Month}, day{Day}};
  if (Day < 1) {
    Error = "invalid date " + Quote(Text) + ": there is no day 0";
    return std::nullopt;
  }
  if (!Date.ok()) {
    const unsigned Length = static_cast<unsigned>(
        year_month_day_last{Date.year(), month_day_last{Date.month()}}.day());
    Error = "invalid date " + Quote(Text) + ": " + std::string(kMonthNames[Month - 1]) + " " +
            std::to_string(Year) + " has " + std::to_string(Length) + " days";
    return std::nullopt;
  }
  return Date;
}

std::optional<std::uint16_t> ParseYear(std::string_view Text, std::string& Error) {
  if (!AllDigits(Text)) {
    Error = "malformed year " + Quote(Text) + ": expected a number 1..9999";
    return std::nullopt;
  }
  const unsigned Year = DigitsValue(Text, 9999);
  if (Year < 1 || Year > 9999) {
    Error = "year " + Quote(Text) + " is outside 1..9999";
    return std::nullopt;
  }
  return static_cast<std::uint16_t>(Year);
}

std::optional<std::uint16_t> ParseListingMonth(std::string_view Text, std::string& Error) {
  const std::string Word = Lower(Text);
  if (Word == "3" || Word == "03" || Word == "march") return 3;
  if (Word == "9" || Word == "09" || Word == "september") return 9;
  Error = "unknown month " + Quote(Text) + " for listing: expected 3, 9, march or september";
  return std::nullopt;
}

std::optional<calendar::TEquinoxFormula> ParseFormula(std::string_view Text, std::string& Error) {
  if (Text == "new") return calendar::efNew;
  if (Text == "previous") return calendar::efPrevious;
  Error = "unknown formula set " + Quote(Text) + " for --formula: expected new or previous";
  return std::nullopt;
}

year_month_day TodayInJapan(system_clock::time_point Now) {
  // In whole seconds first: nine hours more fit a count of seconds at any
  // instant, where they would overflow the clock's count of nanoseconds.
  return year_month_day{floor<days>(floor<seconds>(Now) + hours{9})};
}

namespace {

// The listing's lines, each followed by the astronomical reference's fields:
// day, HH:MM, verdict, and "close" where it applies, separated by tabs.
std::optional<std::string> AnnotateListing(std::uint16_t Month, const listing::TStringLines& Lines,
                                           std::ostream& Err) {
#ifdef SHUNSHU_HAVE_ASTRONOMY
  std::string Text;
  try {
    const std::vector<astronomy::TEquinoxAnnotation> Notes = listing::AnnotateComparison(Month);
    for (std::size_t I = 0; I < Lines.Lines.size(); ++I) {
      const astronomy::TEquinoxAnnotation& A = Notes.at(I);
      Text += calendar::ToUtf8(Lines.Lines[I]);
      Text += '\t' + std::to_string(A.Day) + '\t' + A.Time + '\t' + astronomy::VerdictName(A.Verdict);
      if (A.Close) Text += "\tclose";
      Text += '\n';
    }
  } catch (const std::exception& E) {
    Err << kProgram << ": cannot compute the astronomical reference: " << E.what() << '\n';
    return std::nullopt;
  }
  return Text;
#else
  (void)Month;
  (void)Lines;
  Err << kProgram << ": --astro is not available: this build has no astronomical reference\n";
  return std::nullopt;
#endif
}

}  // namespace

TParseResult ParseArgs(std::span<const std::string> Args) {
  const TCommandInfo* Info = nullptr;
  std::vector<std::string_view> Positional;
  struct TGiven {
    std::string_view Name;
    std::optional<std::string_view> Value;
    TOption Bit;
  };
  std::array<TGiven, 3> Given{{{"--formula", {}, opFormula},
                               {"--lang", {}, opLang},
                               {"--format", {}, opFormat}}};
  const auto UsageNow = [&] { return Info ? Info->Usage : kTopUsage; };
  bool OptionsEnded = false;
  bool Astro = false;

  for (std::size_t I = 0; I < Args.size(); ++I) {
    const std::string_view Arg = Args[I];
    if (!OptionsEnded && Arg == "--") {
      OptionsEnded = true;
      continue;
    }
    if (!OptionsEnded && Arg.size() > 1 && Arg[0] == '-') {
      const std::size_t Equals = Arg.find('=');
      const std::string_view Name = Arg.substr(0, Equals);
      if (Name == "-h" || Name == "--help" || Name == "--version") {
        if (Equals != std::string_view::npos)
          return Fail("option " + std::string(Name) + " takes no value", UsageNow());
        TCliOptions Options;
        Options.Command = Name == "--version" ? TCommand::Version : TCommand::Help;
        Options.HelpTopic = Info ? Info->Command : TCommand::Help;
        return Succeed(Options);
      }
      if (Name == "--astro") {
        if (Equals != std::string_view::npos)
          return Fail("option --astro takes no value", UsageNow());
        Astro = true;
        continue;
      }
      TGiven* Option = nullptr;
      for (TGiven& G : Given)
        if (G.Name == Name) Option = &G;
      if (!Option) return Fail("unknown option " + Quote(Name), UsageNow());
      if (Equals != std::string_view::npos) {
        Option->Value = Arg.substr(Equals + 1);
      } else if (I + 1 < Args.size() && !Args[I + 1].starts_with("--")) {
        Option->Value = std::string_view(Args[++I]);
      } else {
        return Fail("option " + std::string(Name) + " needs a value", UsageNow());
      }
      continue;
    }
    if (!Info) {
      Info = FindCommand(Arg);
      if (!Info) return Fail("unknown command " + Quote(Arg), kTopUsage);
      continue;
    }
    Positional.push_back(Arg);
  }

  if (!Info) return Fail("missing command", kTopUsage);
  for (const TGiven& G : Given)
    if (G.Value && !(Info->Options & G.Bit))
      return Fail("option " + std::string(G.Name) + " does not apply to " +
                      std::string(Info->Word),
                  Info->Usage);

  if (Astro && !(Info->Options & opAstro))
    return Fail("option --astro does not apply to " + std::string(Info->Word), Info->Usage);

  TCliOptions Options;
  Options.Command = Info->Command;
  Options.Astro = Astro;
  std::string Error;
  if (Given[0].Value) {
    const auto Formula = ParseFormula(*Given[0].Value, Error);
    if (!Formula) return Fail(Error, Info->Usage);
    Options.Formula = *Formula;
  }
  if (Given[1].Value) {
    const auto Lang = ParseLang(*Given[1].Value, Error);
    if (!Lang) return Fail(Error, Info->Usage);
    Options.Lang = *Lang;
  }
  if (Given[2].Value) {
    const auto Format = ParseFormat(*Given[2].Value, Error);
    if (!Format) return Fail(Error, Info->Usage);
    Options.Format = *Format;
  }

  if (Positional.size() < Info->MinArgs)
    return Fail("missing " + std::string(Info->ArgNames[Positional.size()]) + " for " +
                    std::string(Info->Word),
                Info->Usage);
  if (Positional.size() > Info->MaxArgs)
    return Fail("unexpected argument " + Quote(Positional[Info->MaxArgs]) + " for " +
                    std::string(Info->Word),
                Info->Usage);

  switch (Info->Command) {
    case TCommand::Listing: {
      const auto Month = ParseListingMonth(Positional[0], Error);
      if (!Month) return Fail(Error, Info->Usage);
      Options.Month = *Month;
      break;
    }
    case TCommand::Day:
      if (!Positional.empty()) {
        Options.Date = ParseDate(Positional[0], Error);
        if (!Options.Date) return Fail(Error, Info->Usage);
      }
      break;
    case TCommand::Year: {
      const auto Year = ParseYear(Positional[0], Error);
      if (!Year) return Fail(Error, Info->Usage);
      Options.From = year{*Year} / January / 1;
      Options.To = year{*Year} / December / 31;
      break;
    }
    case TCommand::Range: {
      const auto From = ParseDate(Positional[0], Error);
      if (!From) return Fail(Error, Info->Usage);
      const auto To = ParseDate(Positional[1], Error);
      if (!To) return Fail(Error, Info->Usage);
      if (sys_days{*From} > sys_days{*To})
        return Fail("reversed range: " + calendar::FormatIsoDate(*From) + " is after " + calendar::FormatIsoDate(*To),
                    Info->Usage);
      Options.From = *From;
      Options.To = *To;
      break;
    }
    case TCommand::Help:
    case TCommand::Version:
      break;
  }
  return Succeed(Options);
}

int RunCli(std::span<const std::string> Args, std::ostream& Out, std::ostream& Err,
           const TCliEnv& Env) {
  const TParseResult Parsed = ParseArgs(Args);
  if (!Parsed.Options) {
    Err << kProgram << ": " << Parsed.Error << '\n' << Parsed.Usage << '\n';
    return kExitUsage;
  }
  const TCliOptions& Options = *Parsed.Options;

  std::string Text;
  int Status = kExitOk;
  const auto Refuse = [&](const std::string& Message) {
    Err << kProgram << ": " << Message << '\n';
    return kExitUsage;
  };

  switch (Options.Command) {
    case TCommand::Help:
      Text = Options.HelpTopic == TCommand::Help ? kTopHelp : InfoOf(Options.HelpTopic).Help;
      break;
    case TCommand::Version:
      Text = std::string(kProgram) + " " + SHUNSHU_VERSION + "\n";
      break;
    case TCommand::Listing: {
      listing::TStringLines Lines;
      try {
        listing::BuildEquinoxComparison(Options.Month,
                                        Options.Month == 3 ? calendar::names::VernalEquinoxDay
                                                           : calendar::names::AutumnalEquinoxDay,
                                        Lines);
      } catch (const calendar::EConvertError& E) {
        return Refuse(std::string("cannot build the listing: ") + E.what());
      }
      if (Options.Astro) {
        const std::optional<std::string> Annotated = AnnotateListing(Options.Month, Lines, Err);
        if (!Annotated) return kExitUsage;
        Text = *Annotated;
        break;
      }
      for (const std::u16string& Line : Lines.Lines) {
        Text += calendar::ToUtf8(Line);
        Text += '\n';
      }
      break;
    }
    case TCommand::Day: {
      year_month_day Date;
      if (Options.Date) {
        Date = *Options.Date;
      } else {
        Date = TodayInJapan(Env.Now ? Env.Now() : system_clock::now());
        const int Year = static_cast<int>(Date.year());
        if (!Date.ok() || Year < 1 || Year > 9999)
          return Refuse("today's date in Japan is outside the years 1..9999");
      }
      std::u16string Name;
      bool Holiday = false;
      try {
        Holiday = calendar::IsHoliday(Options.Formula, ToDateTime(Date), Name);
      } catch (const calendar::EConvertError& E) {
        return Refuse(EquinoxFailure(Options.Formula, sys_days{Date}, E.what()));
      }
      Text = calendar::FormatIsoDate(Date) + '\t';
      if (Holiday) {
        const std::string_view English = EnglishOf(Name);
        Text += Options.Lang == TLang::En && !English.empty() ? std::string(English)
                                                              : calendar::ToUtf8(Name);
      } else {
        Text += "no holiday";
        Status = kExitNoHoliday;
      }
      Text += '\n';
      break;
    }
    case TCommand::Year:
    case TCommand::Range: {
      TSpanOutput Span = HolidaysInSpan(Options);
      if (!Span.Error.empty()) return Refuse(Span.Error);
      Text = std::move(Span.Text);
      break;
    }
  }

  Out << Text;
  Out.flush();
  if (!Out) {
    Err << kProgram << ": cannot write the output\n";
    return kExitWrite;
  }
  return Status;
}

}  // namespace cli

// Argument parsing: the command line into TCliOptions, and the parsers of
// its values.
#include <string>
#include <vector>

#include "calendar/DateUtils.h"
#include "cli/CliInternal.h"

namespace cli {

using namespace std::chrono;
using namespace detail;

namespace detail {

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

}  // namespace detail

namespace {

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

}  // namespace cli

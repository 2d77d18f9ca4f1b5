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
  std::string result = "'";
  for (const char c : Text) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7f) {
      result += "\\x";
      result += kHex[b >> 4];
      result += kHex[b & 0xf];
    } else {
      result += c;
    }
  }
  result += '\'';
  return result;
}

}  // namespace detail

namespace {

bool AllDigits(std::string_view Text) {
  if (Text.empty()) return false;
  for (const char c : Text)
    if (c < '0' || c > '9') return false;
  return true;
}

// The value of a run of decimal digits, capped at Cap + 1 so it cannot overflow.
unsigned DigitsValue(std::string_view Digits, unsigned Cap) {
  unsigned value = 0;
  for (const char c : Digits) {
    value = value * 10 + static_cast<unsigned>(c - '0');  // [0, 10 * Cap + 19]
    if (value > Cap) return Cap + 1;
  }
  return value;
}

std::string Lower(std::string_view Text) {
  std::string result(Text);
  for (char& c : result)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return result;
}

constexpr std::array<std::string_view, 12> kMonthNames{
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

TParseResult Fail(std::string Error, std::string_view Usage) {
  TParseResult result;
  result.Error = std::move(Error);
  result.Usage = std::string(Usage);
  return result;
}

TParseResult Succeed(TCliOptions Options) {
  TParseResult result;
  result.Options = std::move(Options);
  return result;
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
  const std::size_t dash1 = Text.find('-');
  const std::size_t dash2 = dash1 == std::string_view::npos ? dash1 : Text.find('-', dash1 + 1);
  const std::string_view yearText = Text.substr(0, dash1);
  if (dash2 == std::string_view::npos || !AllDigits(yearText) || yearText.size() < 4 ||
      dash2 - dash1 != 3 || Text.size() - dash2 != 3 ||
      !AllDigits(Text.substr(dash1 + 1, 2)) || !AllDigits(Text.substr(dash2 + 1, 2))) {
    Error = "malformed date " + Quote(Text) + ": expected YYYY-MM-DD";
    return std::nullopt;
  }
  const unsigned yearValue = DigitsValue(yearText, 9999);
  if (yearText.size() > 4 && yearValue <= 9999) {  // leading zeros past four digits
    Error = "malformed date " + Quote(Text) + ": expected YYYY-MM-DD";
    return std::nullopt;
  }
  if (yearValue < 1 || yearValue > 9999) {
    Error = "invalid date " + Quote(Text) + ": the year is outside 1..9999";
    return std::nullopt;
  }
  const unsigned monthValue = DigitsValue(Text.substr(dash1 + 1, 2), 99);
  const unsigned dayValue = DigitsValue(Text.substr(dash2 + 1, 2), 99);
  if (monthValue < 1 || monthValue > 12) {
    Error = "invalid date " + Quote(Text) + ": there is no month " + std::to_string(monthValue);
    return std::nullopt;
  }
  const year_month_day date{year{static_cast<int>(yearValue)}, month{monthValue}, day{dayValue}};
  if (dayValue < 1) {
    Error = "invalid date " + Quote(Text) + ": there is no day 0";
    return std::nullopt;
  }
  if (!date.ok()) {
    const unsigned length = static_cast<unsigned>(
        year_month_day_last{date.year(), month_day_last{date.month()}}.day());
    Error = "invalid date " + Quote(Text) + ": " + std::string(kMonthNames[monthValue - 1]) + " " +
            std::to_string(yearValue) + " has " + std::to_string(length) + " days";
    return std::nullopt;
  }
  return date;
}

std::optional<std::uint16_t> ParseYear(std::string_view Text, std::string& Error) {
  if (!AllDigits(Text)) {
    Error = "malformed year " + Quote(Text) + ": expected a number 1..9999";
    return std::nullopt;
  }
  const unsigned yearValue = DigitsValue(Text, 9999);
  if (yearValue < 1 || yearValue > 9999) {
    Error = "year " + Quote(Text) + " is outside 1..9999";
    return std::nullopt;
  }
  return static_cast<std::uint16_t>(yearValue);
}

std::optional<std::uint16_t> ParseListingMonth(std::string_view Text, std::string& Error) {
  const std::string word = Lower(Text);
  if (word == "3" || word == "03" || word == "march") return 3;
  if (word == "9" || word == "09" || word == "september") return 9;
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
  const TCommandInfo* info = nullptr;
  std::vector<std::string_view> positional;
  struct TGiven {
    std::string_view Name;
    std::optional<std::string_view> Value;
    TOption Bit;
  };
  std::array<TGiven, 3> given{{{"--formula", {}, opFormula},
                               {"--lang", {}, opLang},
                               {"--format", {}, opFormat}}};
  const auto usageNow = [info] { return info ? info->Usage : kTopUsage; };
  bool optionsEnded = false;
  bool astro = false;

  for (std::size_t i = 0; i < Args.size(); ++i) {
    const std::string_view arg = Args[i];
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
      const std::size_t equals = arg.find('=');
      const std::string_view name = arg.substr(0, equals);
      if (name == "-h" || name == "--help" || name == "--version") {
        if (equals != std::string_view::npos)
          return Fail("option " + std::string(name) + " takes no value", usageNow());
        TCliOptions options;
        options.Command = name == "--version" ? TCommand::Version : TCommand::Help;
        options.HelpTopic = info ? info->Command : TCommand::Help;
        return Succeed(options);
      }
      if (name == "--astro") {
        if (equals != std::string_view::npos)
          return Fail("option --astro takes no value", usageNow());
        astro = true;
        continue;
      }
      TGiven* option = nullptr;
      for (TGiven& g : given)
        if (g.Name == name) option = &g;
      if (!option) return Fail("unknown option " + Quote(name), usageNow());
      if (equals != std::string_view::npos) {
        option->Value = arg.substr(equals + 1);
      } else if (i + 1 < Args.size() && !Args[i + 1].starts_with("--")) {
        option->Value = std::string_view(Args[++i]);
      } else {
        return Fail("option " + std::string(name) + " needs a value", usageNow());
      }
      continue;
    }
    if (!info) {
      info = FindCommand(arg);
      if (!info) return Fail("unknown command " + Quote(arg), kTopUsage);
      continue;
    }
    positional.push_back(arg);
  }

  if (!info) return Fail("missing command", kTopUsage);
  for (const TGiven& g : given)
    if (g.Value && !(info->Options & g.Bit))
      return Fail("option " + std::string(g.Name) + " does not apply to " +
                      std::string(info->Word),
                  info->Usage);

  if (astro && !(info->Options & opAstro))
    return Fail("option --astro does not apply to " + std::string(info->Word), info->Usage);

  TCliOptions options;
  options.Command = info->Command;
  options.Astro = astro;
  std::string error;
  if (given[0].Value) {
    const auto formula = ParseFormula(*given[0].Value, error);
    if (!formula) return Fail(error, info->Usage);
    options.Formula = *formula;
  }
  if (given[1].Value) {
    const auto lang = ParseLang(*given[1].Value, error);
    if (!lang) return Fail(error, info->Usage);
    options.Lang = *lang;
  }
  if (given[2].Value) {
    const auto format = ParseFormat(*given[2].Value, error);
    if (!format) return Fail(error, info->Usage);
    options.Format = *format;
  }

  if (positional.size() < info->MinArgs)
    return Fail("missing " + std::string(info->ArgNames[positional.size()]) + " for " +
                    std::string(info->Word),
                info->Usage);
  if (positional.size() > info->MaxArgs)
    return Fail("unexpected argument " + Quote(positional[info->MaxArgs]) + " for " +
                    std::string(info->Word),
                info->Usage);

  switch (info->Command) {
    case TCommand::Listing: {
      const auto listingMonth = ParseListingMonth(positional[0], error);
      if (!listingMonth) return Fail(error, info->Usage);
      options.Month = *listingMonth;
      break;
    }
    case TCommand::Day:
      if (!positional.empty()) {
        options.Date = ParseDate(positional[0], error);
        if (!options.Date) return Fail(error, info->Usage);
      }
      break;
    case TCommand::Year: {
      const auto yearValue = ParseYear(positional[0], error);
      if (!yearValue) return Fail(error, info->Usage);
      options.From = year{*yearValue} / January / 1;
      options.To = year{*yearValue} / December / 31;
      break;
    }
    case TCommand::Range: {
      const auto from = ParseDate(positional[0], error);
      if (!from) return Fail(error, info->Usage);
      const auto to = ParseDate(positional[1], error);
      if (!to) return Fail(error, info->Usage);
      if (sys_days{*from} > sys_days{*to})
        return Fail("reversed range: " + calendar::FormatIsoDate(*from) + " is after " + calendar::FormatIsoDate(*to),
                    info->Usage);
      options.From = *from;
      options.To = *to;
      break;
    }
    case TCommand::Help:
    case TCommand::Version:
      break;
  }
  return Succeed(options);
}

}  // namespace cli

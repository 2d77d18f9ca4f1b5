// Argument parsing: the command line into TCliOptions, and the parsers of
// its values.
#include <algorithm>
#include <string>
#include <vector>

#include "calendar/DateUtils.h"
#include "cli/CliInternal.h"
#include "listing/EquinoxComparison.h"

namespace cli {

using namespace std::chrono;
using namespace detail;

namespace {

constexpr std::size_t kMessageChars = 64;  // the most characters of a quoted text

// The length of the UTF-8 sequence at the start of Text that encodes a
// character other than a C1 control or a format character; 0 when none does
// (one of those, a bad or cut sequence, an overlong form, a surrogate or a
// value past U+10FFFF).
std::size_t PrintableSequence(std::string_view Text) {
  const auto byteAt = [&](std::size_t I) { return static_cast<unsigned char>(Text[I]); };
  const unsigned lead = byteAt(0);
  std::size_t length = 0;
  char32_t value = 0;
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
    value = lead & 0x1f;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    value = lead & 0x0f;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    value = lead & 0x07;
  } else {
    return 0;
  }
  if (Text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byteAt(i) & 0xc0) != 0x80) return 0;
    value = (value << 6) | (byteAt(i) & 0x3f);
  }
  static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < kLeast[length] || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff)) return 0;
  if (value < 0xa0) return 0;  // U+0080..U+009F
  if (IsFormatCharacter(value)) return 0;
  return length;
}

}  // namespace

std::string EscapeForMessage(std::string_view Text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string result;
  std::size_t chars = 0;
  for (std::size_t i = 0; i < Text.size(); ++chars) {
    if (chars == kMessageChars) {
      result += "...";
      break;
    }
    const auto b = static_cast<unsigned char>(Text[i]);
    if (b >= 0x20 && b < 0x7f) {
      result += Text[i++];
      continue;
    }
    const std::size_t length = b < 0x80 ? 0 : PrintableSequence(Text.substr(i));
    if (length == 0) {
      result += "\\x";
      result += kHex[b >> 4];
      result += kHex[b & 0xf];
      ++i;
    } else {
      result += Text.substr(i, length);
      i += length;
    }
  }
  return result;
}

namespace detail {

std::string Quote(std::string_view Text) { return "'" + EscapeForMessage(Text) + "'"; }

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
  if (Text == "ics") return TFormat::Ics;
  Error = "unknown format " + Quote(Text) + " for --format: expected text, csv, json or ics";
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
  if (Text.size() > 4 && yearValue <= 9999) {  // leading zeros past four digits
    Error = "malformed year " + Quote(Text) + ": expected a number 1..9999";
    return std::nullopt;
  }
  if (yearValue < 1 || yearValue > 9999) {
    Error = "year " + Quote(Text) + " is outside 1..9999";
    return std::nullopt;
  }
  return static_cast<std::uint16_t>(yearValue);
}

std::optional<std::uint16_t> ParseListingMonth(std::string_view Text, std::string& Error) {
  if (const auto month = listing::EquinoxMonth(Text)) return month;
  Error = "unknown month " + Quote(Text) + " for listing: expected 3, 9, march or september";
  return std::nullopt;
}

std::optional<calendar::TEquinoxFormula> ParseFormula(std::string_view Text, std::string& Error) {
  if (Text == "ephemeris") return calendar::efEphemeris;
  if (Text == "new") return calendar::efNew;
  if (Text == "previous") return calendar::efPrevious;
  Error = "unknown formula set " + Quote(Text) + " for --formula: expected ephemeris, new or previous";
  return std::nullopt;
}

std::optional<std::int64_t> ParseCount(std::string_view Text, std::int64_t Min, std::int64_t Max,
                                       std::string_view What, std::string& Error) {
  const bool negative = Text.starts_with('-');
  const std::string_view digits = Text.substr(negative || Text.starts_with('+') ? 1 : 0);
  const auto outside = [&] {
    Error = std::string(What) + " " + Quote(Text) + " is outside " + std::to_string(Min) + ".." +
            std::to_string(Max);
    return std::nullopt;
  };
  if (!AllDigits(digits)) {
    Error = "malformed " + std::string(What) + " " + Quote(Text) + ": expected a whole number";
    return std::nullopt;
  }
  // Past 18 digits the value may not fit; it is outside any bound we take anyway.
  if (digits.find_first_not_of('0') != std::string_view::npos &&
      digits.size() - digits.find_first_not_of('0') > 18)
    return outside();
  std::int64_t value = 0;
  for (const char c : digits) value = value * 10 + (c - '0');  // [0, 10^18)
  if (negative) value = -value;
  if (value < Min || value > Max) return outside();
  return value;
}

std::optional<std::vector<weekday>> ParseWeekend(std::string_view Text, std::string& Error) {
  static constexpr std::array<std::string_view, 7> kDays{"sun", "mon", "tue", "wed",
                                                         "thu", "fri", "sat"};
  std::vector<weekday> days;
  if (Text.empty()) return days;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = Text.find(',', start);
    const std::string_view word = Text.substr(start, comma - start);
    const auto found = std::find(kDays.begin(), kDays.end(), Lower(word));
    if (found == kDays.end()) {
      Error = "unknown day " + Quote(word) + " for --weekend: expected a comma list of mon..sun";
      return std::nullopt;
    }
    days.emplace_back(static_cast<unsigned>(found - kDays.begin()));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return days;
}

namespace {

std::optional<calendar::TRoll> ParseRoll(std::string_view Text, std::string& Error) {
  if (Text == "following") return calendar::TRoll::Following;
  if (Text == "preceding") return calendar::TRoll::Preceding;
  if (Text == "modified-following") return calendar::TRoll::ModifiedFollowing;
  if (Text == "modified-preceding") return calendar::TRoll::ModifiedPreceding;
  Error = "unknown roll " + Quote(Text) +
          " for --roll: expected following, preceding, modified-following or modified-preceding";
  return std::nullopt;
}

// The actions of business, with the names of their arguments.
struct TActionInfo {
  TBusinessAction Action;
  std::string_view Word;
  std::span<const std::string_view> ArgNames;
};

constexpr std::array<std::string_view, 1> kIsArgs{"DATE"};
constexpr std::array<std::string_view, 2> kAddArgs{"DATE", "N"}, kSpanArgs{"FROM", "TO"};
constexpr std::array<TActionInfo, 4> kActions{{{TBusinessAction::Is, "is", kIsArgs},
                                               {TBusinessAction::Add, "add", kAddArgs},
                                               {TBusinessAction::Count, "count", kSpanArgs},
                                               {TBusinessAction::List, "list", kSpanArgs}}};

const TActionInfo* FindAction(std::string_view Word) {
  for (const TActionInfo& action : kActions)
    if (action.Word == Word) return &action;
  return nullptr;
}

// Whether an argument that starts with "-" is a value, not an option: "-"
// (standard input) and negative numbers such as "-3".
bool LooksLikeValue(std::string_view Arg) {
  return Arg == "-" || (Arg.size() > 1 && Arg[1] >= '0' && Arg[1] <= '9');
}

}  // namespace

TParseResult ParseArgs(std::span<const std::string> Args) {
  const TCommandInfo* info = nullptr;
  std::vector<std::string_view> positional;
  // The options that take a value; those marked Many may be given more than once.
  struct TGiven {
    std::string_view Name;
    TOption Bit;
    bool Many = false;
    std::vector<std::string_view> Values{};
  };
  enum : std::size_t { kFormula, kLang, kFormat, kCount, kRoll, kWeekend, kClosed, kOpen };
  std::array<TGiven, 8> given{{{"--formula", opFormula},
                               {"--lang", opLang},
                               {"--format", opFormat},
                               {"--count", opCount},
                               {"--roll", opRoll},
                               {"--weekend", opBusiness},
                               {"--closed-file", opBusiness, true},
                               {"--open-file", opBusiness, true}}};
  struct TFlag {
    std::string_view Name;
    TOption Bit;
    bool Set = false;
  };
  enum : std::size_t { kAstro, kBanks };
  std::array<TFlag, 2> flags{{{"--astro", opAstro}, {"--banks", opBusiness}}};
  const auto usageNow = [&info] { return info ? info->Usage : kTopUsage; };
  bool optionsEnded = false;

  for (std::size_t i = 0; i < Args.size(); ++i) {
    const std::string_view arg = Args[i];
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (!optionsEnded && arg.starts_with('-') && !LooksLikeValue(arg)) {
      const std::size_t equals = arg.find('=');
      const std::string_view name = arg.substr(0, equals);
      const bool hasValue = equals != std::string_view::npos;
      if (name == "-h" || name == "--help" || name == "--version") {
        if (hasValue) return Fail("option " + std::string(name) + " takes no value", usageNow());
        TCliOptions options;
        options.Command = name == "--version" ? TCommand::Version : TCommand::Help;
        options.HelpTopic = info ? info->Command : TCommand::Help;
        return Succeed(options);
      }
      const auto flag = std::find_if(flags.begin(), flags.end(),
                                     [&](const TFlag& F) { return F.Name == name; });
      if (flag != flags.end()) {
        if (hasValue) return Fail("option " + std::string(name) + " takes no value", usageNow());
        flag->Set = true;
        continue;
      }
      const auto option = std::find_if(given.begin(), given.end(),
                                       [&](const TGiven& G) { return G.Name == name; });
      if (option == given.end()) return Fail("unknown option " + Quote(arg), usageNow());
      if (!option->Many) option->Values.clear();  // the last one counts
      if (hasValue) {
        option->Values.push_back(arg.substr(equals + 1));
      } else if (i + 1 < Args.size() && !Args[i + 1].starts_with("--")) {
        option->Values.push_back(Args[++i]);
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
  const auto doesNotApply = [&](std::string_view Name) {
    return Fail("option " + std::string(Name) + " does not apply to " + std::string(info->Word),
                info->Usage);
  };
  for (const TGiven& g : given)
    if (!g.Values.empty() && !(info->Options & g.Bit)) return doesNotApply(g.Name);
  for (const TFlag& f : flags)
    if (f.Set && !(info->Options & f.Bit)) return doesNotApply(f.Name);

  TCliOptions options;
  options.Command = info->Command;
  options.Astro = flags[kAstro].Set;
  options.Banks = flags[kBanks].Set;
  std::string error;
  const auto valueOf = [&](std::size_t Index) -> std::optional<std::string_view> {
    if (given[Index].Values.empty()) return std::nullopt;
    return given[Index].Values.back();
  };
  if (const auto text = valueOf(kFormula)) {
    const auto formula = ParseFormula(*text, error);
    if (!formula) return Fail(error, info->Usage);
    options.Formula = *formula;
  }
  if (const auto text = valueOf(kLang)) {
    const auto lang = ParseLang(*text, error);
    if (!lang) return Fail(error, info->Usage);
    options.Lang = *lang;
  }
  if (const auto text = valueOf(kFormat)) {
    const auto format = ParseFormat(*text, error);
    if (!format) return Fail(error, info->Usage);
    options.Format = *format;
  }
  if (const auto text = valueOf(kCount)) {
    const auto count = ParseCount(*text, 1, kMostHolidays, "count", error);
    if (!count) return Fail(error, info->Usage);
    options.Count = *count;
  }
  if (const auto text = valueOf(kRoll)) {
    const auto roll = ParseRoll(*text, error);
    if (!roll) return Fail(error, info->Usage);
    options.Roll = *roll;
  }
  if (const auto text = valueOf(kWeekend)) {
    const auto weekend = ParseWeekend(*text, error);
    if (!weekend) return Fail(error, info->Usage);
    options.Weekend = *weekend;
  }
  for (const std::string_view file : given[kClosed].Values) options.ClosedFiles.emplace_back(file);
  for (const std::string_view file : given[kOpen].Values) options.OpenFiles.emplace_back(file);

  if (info->Command == TCommand::Business) {
    if (positional.empty()) return Fail("missing ACTION for business", info->Usage);
    const TActionInfo* action = FindAction(positional[0]);
    if (!action)
      return Fail("unknown action " + Quote(positional[0]) +
                      " for business: expected is, add, count or list",
                  info->Usage);
    options.Action = action->Action;
    const std::string forAction = " for business " + std::string(action->Word);
    if (action->Action != TBusinessAction::Add && !given[kRoll].Values.empty())
      return Fail("option --roll does not apply to business " + std::string(action->Word),
                  info->Usage);
    positional.erase(positional.begin());
    if (positional.size() < action->ArgNames.size())
      return Fail("missing " + std::string(action->ArgNames[positional.size()]) + forAction,
                  info->Usage);
    if (positional.size() > action->ArgNames.size())
      return Fail("unexpected argument " + Quote(positional[action->ArgNames.size()]) + forAction,
                  info->Usage);
    const auto first = ParseDate(positional[0], error);
    if (!first) return Fail(error, info->Usage);
    if (action->Action == TBusinessAction::Is || action->Action == TBusinessAction::Add) {
      options.Date = first;
      if (action->Action == TBusinessAction::Add) {
        const auto count = ParseCount(positional[1], -kMostBusinessDays, kMostBusinessDays,
                                      "count of business days", error);
        if (!count) return Fail(error, info->Usage);
        options.Count = *count;
      }
    } else {
      const auto last = ParseDate(positional[1], error);
      if (!last) return Fail(error, info->Usage);
      options.From = *first;
      options.To = *last;
    }
    return Succeed(options);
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
      if (positional.size() == 1 && positional[0] == "-") {
        options.DatesFromInput = true;
      } else if (positional.size() == 1) {
        options.Date = ParseDate(positional[0], error);
        if (!options.Date) return Fail(error, info->Usage);
      } else {
        for (const std::string_view text : positional) options.DateTexts.emplace_back(text);
      }
      break;
    case TCommand::Next:
    case TCommand::Previous:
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
        return Fail("reversed range: " + calendar::FormatIsoDate(*from) + " is after " +
                        calendar::FormatIsoDate(*to),
                    info->Usage);
      options.From = *from;
      options.To = *to;
      break;
    }
    case TCommand::Business:
    case TCommand::Help:
    case TCommand::Version:
      break;
  }
  return Succeed(options);
}

}  // namespace cli

// Argument parsing: the command line into TCliOptions, and the parsers of
// its values. Two tables say what is accepted: kOptions here, each option
// with the bit of the commands it applies to and how its value is read, and
// the command table (Help.cpp), each command or business action with its
// option bits, its number of arguments and the reader of its arguments.
// ParseArgs only sorts the words, picks the syntax and hands them over.
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "calendar/DateUtils.h"
#include "calendar/internal/Digits.h"
#include "cli/CliInternal.h"
#include "listing/EquinoxComparison.h"
#include "messages/Escape.h"

namespace cli {

using namespace std::chrono;
using namespace detail;

namespace {

using calendar::AllDigits;
using calendar::DigitsValue;

std::string Lower(std::string_view Text) {
  std::string result(Text);
  for (char& c : result)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return result;
}

std::optional<TLang> ParseLang(std::string_view Text, std::string& Error) {
  if (Text == "ja") return TLang::Ja;
  if (Text == "en") return TLang::En;
  Error = "unknown language " + Quote(Text) + " for --lang: expected ja or en";
  return std::nullopt;
}

// Japanese or English for a locale or language name ("ja_JP.UTF-8", "C",
// "en"); nothing for another.
std::optional<TLang> LangOfName(std::string_view Name) {
  const std::string_view base = Name.substr(0, Name.find_first_of(".@"));
  if (base == "C" || base == "POSIX") return TLang::Ja;
  const auto is = [&](std::string_view Code) {
    return base.substr(0, 2) == Code && (base.size() == 2 || base[2] == '_' || base[2] == '-');
  };
  if (is("ja")) return TLang::Ja;
  if (is("en")) return TLang::En;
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

TLang LangForLocale(std::string_view LcAll, std::string_view LcMessages, std::string_view Lang,
                    std::string_view Language) {
  std::string_view locale = !LcAll.empty() ? LcAll : !LcMessages.empty() ? LcMessages : Lang;
  if (locale.empty()) locale = "C";
  if (const auto lang = LangOfName(locale)) return *lang;
  while (!Language.empty()) {
    const std::size_t colon = Language.find(':');
    if (const auto lang = LangOfName(Language.substr(0, colon))) return *lang;
    Language = colon == std::string_view::npos ? std::string_view() : Language.substr(colon + 1);
  }
  return TLang::En;
}

namespace {

// The Count fields of Text between the Separators; none when there are more or fewer.
template <std::size_t Count>
std::optional<std::array<std::string_view, Count>> Fields(std::string_view Text, char Separator) {
  std::array<std::string_view, Count> fields;
  for (std::size_t i = 0; i + 1 < Count; ++i) {
    const std::size_t at = Text.find(Separator);
    if (at == std::string_view::npos) return std::nullopt;
    fields[i] = Text.substr(0, at);
    Text.remove_prefix(at + 1);
  }
  if (Text.find(Separator) != std::string_view::npos) return std::nullopt;
  fields[Count - 1] = Text;
  return fields;
}

// The year of a date or month: at least four digits, no leading zeros past
// four, 1..9999. Its problem in Error otherwise, What and Form naming the text.
std::optional<int> YearField(std::string_view Digits, const std::string& What,
                             std::string_view Form, std::string& Error) {
  const unsigned value = DigitsValue(Digits, 9999);
  if (Digits.size() > 4 && value <= 9999) {  // leading zeros past four digits
    Error = "malformed " + What + ": expected " + std::string(Form);
    return std::nullopt;
  }
  if (value < 1 || value > 9999) {
    Error = "invalid " + What + ": the year is outside 1..9999";
    return std::nullopt;
  }
  return static_cast<int>(value);
}

// Whether Field is the month or day of a date written with Separator: two
// digits after "-", one or two after "/".
bool MonthOrDayField(std::string_view Field, char Separator) {
  return AllDigits(Field) && Field.size() <= 2 && (Separator == '/' || Field.size() == 2);
}

}  // namespace

std::optional<year_month> ParseYearMonth(std::string_view Text, std::string& Error) {
  const char separator = Text.find('/') == std::string_view::npos ? '-' : '/';
  // The forms the month is read in, for the messages.
  const std::string_view form = "YYYY-MM, YYYY/MM or YYYY/M";
  const std::string what = "month " + Quote(Text);
  const auto fields = Fields<2>(Text, separator);
  if (!fields || !AllDigits((*fields)[0]) || (*fields)[0].size() < 4 ||
      !MonthOrDayField((*fields)[1], separator)) {
    Error = "malformed " + what + ": expected " + std::string(form);
    return std::nullopt;
  }
  const auto yearValue = YearField((*fields)[0], what, form, Error);
  if (!yearValue) return std::nullopt;
  const unsigned monthValue = DigitsValue((*fields)[1], 99);
  if (monthValue < 1 || monthValue > 12) {
    Error = "invalid " + what + ": there is no month " + std::to_string(monthValue);
    return std::nullopt;
  }
  return year{*yearValue} / month{monthValue};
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

std::optional<calendar::TInstitution> ParseInstitution(std::string_view Text, std::string& Error) {
  if (const auto institution = calendar::InstitutionNamed(Lower(Text))) return institution;
  Error = "unknown calendar " + Quote(Text) + " for --calendar: expected " +
          InstitutionNames(", ", " or ");
  return std::nullopt;
}

std::optional<calendar::TRoll> ParseRoll(std::string_view Text, std::string& Error) {
  if (Text == "following") return calendar::TRoll::Following;
  if (Text == "preceding") return calendar::TRoll::Preceding;
  if (Text == "modified-following") return calendar::TRoll::ModifiedFollowing;
  if (Text == "modified-preceding") return calendar::TRoll::ModifiedPreceding;
  Error = "unknown roll " + Quote(Text) +
          " for --roll: expected following, preceding, modified-following or modified-preceding";
  return std::nullopt;
}

using TError = std::optional<std::string>;

// An option's value read with Parse into the member Field of the options.
template <auto Parse, auto Field>
TError Set(std::string_view Value, TCliOptions& Options) {
  std::string error;
  const auto value = Parse(Value, error);
  if (!value) return error;
  Options.*Field = *value;
  return std::nullopt;
}

TError SetLang(std::string_view Value, TCliOptions& Options) {
  std::string error;
  const auto lang = ParseLang(Value, error);
  if (!lang) return error;
  Options.Lang = *lang;
  Options.LangGiven = true;
  return std::nullopt;
}

TError SetCount(std::string_view Value, TCliOptions& Options) {
  std::string error;
  const auto count = ParseCount(Value, 1, kMostHolidays, "count", error);
  if (!count) return error;
  Options.Count = *count;
  return std::nullopt;
}

template <auto Field>
TError SetFlag(std::string_view, TCliOptions& Options) {
  Options.*Field = true;
  return std::nullopt;
}

TError SetInstitution(std::string_view Value, TCliOptions& Options) {
  std::string error;
  const auto institution = ParseInstitution(Value, error);
  if (!institution) return error;
  Options.Institution = *institution;
  Options.InstitutionGiven = true;
  return std::nullopt;
}

// --banks: the same as --calendar banks, and refused beside another
// calendar, whichever comes first (--calendar is applied before it).
TError SetBanks(std::string_view, TCliOptions& Options) {
  if (Options.InstitutionGiven && Options.Institution != calendar::TInstitution::Banks)
    return "option --banks is --calendar banks; it cannot go with --calendar " +
           std::string(calendar::InstitutionName(Options.Institution));
  Options.Banks = true;
  Options.Institution = calendar::TInstitution::Banks;
  return std::nullopt;
}

TError SetOfficial(std::string_view Value, TCliOptions& Options) {
  Options.OfficialFile = std::string(Value);
  return std::nullopt;
}

template <auto Field>
TError AddFile(std::string_view Value, TCliOptions& Options) {
  (Options.*Field).emplace_back(Value);
  return std::nullopt;
}

// What an option takes: nothing (a flag), a value where the last one given
// counts, or a value each time, all of which count.
enum class TTakes : std::uint8_t { Nothing, One, Many };

struct TOptionInfo {
  std::string_view Name;
  TOption Bit;  // the commands it applies to have it
  TTakes Takes;
  TError (*Apply)(std::string_view Value, TCliOptions& Options);
};

// Every option but --help and --version, applied in this order: the first
// bad value in it is the one reported.
constexpr std::array<TOptionInfo, 13> kOptions{{
    {"--formula", opFormula, TTakes::One, Set<ParseFormula, &TCliOptions::Formula>},
    {"--lang", opLang, TTakes::One, SetLang},
    {"--format", opFormat, TTakes::One, Set<ParseFormat, &TCliOptions::Format>},
    {"--count", opCount, TTakes::One, SetCount},
    {"--roll", opRoll, TTakes::One, Set<ParseRoll, &TCliOptions::Roll>},
    {"--weekend", opBusiness, TTakes::One, Set<ParseWeekend, &TCliOptions::Weekend>},
    {"--closed-file", opBusiness, TTakes::Many, AddFile<&TCliOptions::ClosedFiles>},
    {"--open-file", opBusiness, TTakes::Many, AddFile<&TCliOptions::OpenFiles>},
    {"--official", opOfficial, TTakes::One, SetOfficial},
    {"--astro", opAstro, TTakes::Nothing, SetFlag<&TCliOptions::Astro>},
    {"--calendar", opBusiness, TTakes::One, SetInstitution},
    {"--banks", opBusiness, TTakes::Nothing, SetBanks},
    {"--bom", opFormat, TTakes::Nothing, SetFlag<&TCliOptions::Bom>},
}};

// Whether an argument that starts with "-" is a value, not an option: "-"
// (standard input) and negative numbers such as "-3".
bool LooksLikeValue(std::string_view Arg) {
  return Arg == "-" || (Arg.size() > 1 && Arg[1] >= '0' && Arg[1] <= '9');
}

// A DATE argument: a date as ParseDate reads it, or "today", the day in Japan at Now.
std::optional<year_month_day> ReadDate(std::string_view Text, system_clock::time_point Now,
                                       std::string& Error) {
  if (Text == "today") return calendar::JapanDate(Now);
  return ParseDate(Text, Error);
}

// FROM and TO.
TError ReadSpan(std::string_view FromText, std::string_view ToText, system_clock::time_point Now,
                TCliOptions& Options) {
  std::string error;
  const auto from = ReadDate(FromText, Now, error);
  if (!from) return error;
  const auto to = ReadDate(ToText, Now, error);
  if (!to) return error;
  Options.From = *from;
  Options.To = *to;
  return std::nullopt;
}

}  // namespace

namespace detail {

TError ReadListingArgs(std::span<const std::string_view> Args, system_clock::time_point,
                       TCliOptions& Options) {
  std::string error;
  const auto listingMonth = ParseListingMonth(Args[0], error);
  if (!listingMonth) return error;
  Options.Month = *listingMonth;
  return std::nullopt;
}

TError ReadDayArgs(std::span<const std::string_view> Args, system_clock::time_point Now,
                   TCliOptions& Options) {
  if (Args.size() == 1 && Args[0] == "-") {
    Options.DatesFromInput = true;
  } else if (Args.size() <= 1) {
    std::string error;
    Options.Date = Args.empty() ? calendar::JapanDate(Now) : ReadDate(Args[0], Now, error);
    if (!Options.Date) return error;
  } else {
    // Each is read when it is answered, so that a bad one leaves the others' answers.
    for (const std::string_view text : Args)
      Options.DateTexts.push_back(text == "today"
                                      ? calendar::FormatIsoDate(calendar::JapanDate(Now))
                                      : std::string(text));
  }
  return std::nullopt;
}

TError ReadYearArgs(std::span<const std::string_view> Args, system_clock::time_point Now,
                    TCliOptions& Options) {
  year whole = calendar::JapanDate(Now).year();
  if (!Args.empty()) {
    std::string error;
    const auto yearValue = ParseYear(Args[0], error);
    if (!yearValue) return error;
    whole = year{*yearValue};
  }
  Options.From = whole / January / 1;
  Options.To = whole / December / 31;
  return std::nullopt;
}

TError ReadMonthArgs(std::span<const std::string_view> Args, system_clock::time_point Now,
                     TCliOptions& Options) {
  const year_month_day today = calendar::JapanDate(Now);
  year_month whole = today.year() / today.month();
  if (!Args.empty()) {
    std::string error;
    const auto yearMonth = ParseYearMonth(Args[0], error);
    if (!yearMonth) return error;
    whole = *yearMonth;
  }
  Options.From = whole / 1;
  Options.To = year_month_day{whole / last};
  return std::nullopt;
}

TError ReadRangeArgs(std::span<const std::string_view> Args, system_clock::time_point Now,
                     TCliOptions& Options) {
  if (auto error = ReadSpan(Args[0], Args[1], Now, Options)) return error;
  if (sys_days{Options.From} > sys_days{Options.To})
    return "reversed range: " + calendar::FormatIsoDate(Options.From) + " is after " +
           calendar::FormatIsoDate(Options.To);
  return std::nullopt;
}

TError ReadNextArgs(std::span<const std::string_view> Args, system_clock::time_point Now,
                    TCliOptions& Options) {
  if (Args.empty()) {
    Options.Date = calendar::JapanDate(Now);
    return std::nullopt;
  }
  std::string error;
  Options.Date = ReadDate(Args[0], Now, error);
  if (Options.Date) return std::nullopt;
  // "next 5" means five holidays more often than a date.
  std::string unused;
  if (ParseCount(Args[0], 1, kMostHolidays, "count", unused))
    error += "; for the " + std::string(Options.Command == TCommand::Next ? "next " : "previous ") +
             std::string(Args[0]) + " holidays, write --count " + std::string(Args[0]);
  return error;
}

TError ReadBusinessDate(std::span<const std::string_view> Args, system_clock::time_point Now,
                        TCliOptions& Options) {
  std::string error;
  Options.Date = ReadDate(Args[0], Now, error);
  if (!Options.Date) return error;
  return std::nullopt;
}

TError ReadVerifyArgs(std::span<const std::string_view> Args, system_clock::time_point,
                      TCliOptions& Options) {
  Options.VerifyFile = std::string(Args[0]);
  return std::nullopt;
}

TError ReadBusinessAdd(std::span<const std::string_view> Args, system_clock::time_point Now,
                       TCliOptions& Options) {
  if (auto error = ReadBusinessDate(Args, Now, Options)) return error;
  std::string error;
  const auto count =
      ParseCount(Args[1], -kMostBusinessDays, kMostBusinessDays, "count of business days", error);
  if (!count) return error;
  Options.Count = *count;
  return std::nullopt;
}

TError ReadBusinessSpan(std::span<const std::string_view> Args, system_clock::time_point Now,
                        TCliOptions& Options) {
  return ReadSpan(Args[0], Args[1], Now, Options);
}

}  // namespace detail

namespace {

TParseResult Fail(std::string Error, std::string_view Usage) {
  TParseResult result;
  result.Error = std::move(Error);
  result.Usage = FilledIn(Usage);
  return result;
}

// "is, add, count or list".
std::string Alternatives(std::span<const TActionInfo> Actions) {
  std::string text;
  for (std::size_t i = 0; i < Actions.size(); ++i) {
    if (i > 0) text += i + 1 == Actions.size() ? " or " : ", ";
    text += Actions[i].Word;
  }
  return text;
}

// A command line sorted into its command, the command's arguments and the
// options given, each with its values (the last one for an option that
// takes one, every one for an option that takes many).
struct TSorted {
  const TCommandInfo* Info = nullptr;
  std::vector<std::string_view> Positional;
  std::array<std::optional<std::vector<std::string_view>>, kOptions.size()> Values;
};

// Sorts Args into Sorted; a result to return at once for --help, --version
// and a word that is no command or option.
std::optional<TParseResult> Sort(std::span<const std::string> Args, TSorted& Sorted) {
  const auto usageNow = [&] { return Sorted.Info ? Sorted.Info->Usage : kTopUsage; };
  bool optionsEnded = false;
  for (std::size_t i = 0; i < Args.size(); ++i) {
    const std::string_view arg = Args[i];
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (optionsEnded || !arg.starts_with('-') || LooksLikeValue(arg)) {
      if (Sorted.Info) {
        Sorted.Positional.push_back(arg);
        continue;
      }
      Sorted.Info = FindCommand(arg);
      if (!Sorted.Info) return Fail("unknown command " + Quote(arg), kTopUsage);
      continue;
    }
    const std::size_t equals = arg.find('=');
    const std::string_view name = arg.substr(0, equals);
    const bool hasValue = equals != std::string_view::npos;
    const bool takesNoValue = name == "-h" || name == "--help" || name == "--version";
    const auto option = std::find_if(kOptions.begin(), kOptions.end(),
                                     [&](const TOptionInfo& O) { return O.Name == name; });
    if (!takesNoValue && option == kOptions.end())
      return Fail("unknown option " + Quote(arg), usageNow());
    if (hasValue && (takesNoValue || option->Takes == TTakes::Nothing))
      return Fail("option " + std::string(name) + " takes no value", usageNow());
    if (takesNoValue) {
      TParseResult result;
      result.Options.emplace();
      result.Options->Command = name == "--version" ? TCommand::Version : TCommand::Help;
      result.Options->HelpTopic = Sorted.Info ? Sorted.Info->Command : TCommand::Help;
      return result;
    }
    auto& values = Sorted.Values[static_cast<std::size_t>(option - kOptions.begin())];
    if (!values || option->Takes != TTakes::Many) values.emplace();  // the last one counts
    if (option->Takes == TTakes::Nothing) continue;
    if (hasValue)
      values->push_back(arg.substr(equals + 1));
    else if (i + 1 < Args.size() && !Args[i + 1].starts_with("--"))
      values->push_back(Args[++i]);
    else
      return Fail("option " + std::string(name) + " needs a value", usageNow());
  }
  if (!Sorted.Info) return Fail("missing command", kTopUsage);
  return std::nullopt;
}

// The syntax of the command, or of the action its first argument names
// (which it then takes off the arguments, into Options); an error otherwise.
std::variant<const TSyntax*, std::string> SyntaxOf(TSorted& Sorted, TCliOptions& Options) {
  const TCommandInfo& info = *Sorted.Info;
  if (info.Actions.empty()) return &info.Syntax;
  const std::string forCommand = " for " + std::string(info.Syntax.Name);
  if (Sorted.Positional.empty())
    return "missing " + std::string(info.Syntax.ArgNames[0]) + forCommand;
  const std::string_view word = Sorted.Positional.front();
  const auto action = std::find_if(info.Actions.begin(), info.Actions.end(),
                                   [&](const TActionInfo& A) { return A.Word == word; });
  if (action == info.Actions.end())
    return "unknown action " + Quote(word) + forCommand + ": expected " +
           Alternatives(info.Actions);
  Options.Action = action->Action;
  Sorted.Positional.erase(Sorted.Positional.begin());
  return &action->Syntax;
}

// Applies the options given to Options, checking that Syntax takes each.
TError ApplyOptions(const TSorted& Sorted, const TSyntax& Syntax, TCliOptions& Options) {
  for (std::size_t i = 0; i < kOptions.size(); ++i) {
    if (!Sorted.Values[i] || (Syntax.Options & kOptions[i].Bit)) continue;
    std::string error = "option " + std::string(kOptions[i].Name) + " does not apply to " +
                        std::string(Syntax.Name);
    // "year 2027 --banks" asks for the days banks close.
    if (kOptions[i].Bit == opBusiness)
      error += "; the business commands take it (business closed FROM TO lists the closed days)";
    return error;
  }
  for (std::size_t i = 0; i < kOptions.size(); ++i) {
    if (!Sorted.Values[i]) continue;
    if (kOptions[i].Takes == TTakes::Nothing)
      if (auto error = kOptions[i].Apply({}, Options)) return error;
    for (const std::string_view value : *Sorted.Values[i])
      if (auto error = kOptions[i].Apply(value, Options)) return error;
  }
  if (Options.Format == TFormat::Ics && !(Syntax.Options & opIcs))
    return "format 'ics' does not apply to " + std::string(Syntax.Name) +
           ": expected text, csv or json";
  if (Options.Bom && Options.Format != TFormat::Csv) return "option --bom needs --format csv";
  return std::nullopt;
}

// Reads the arguments with the syntax's reader, once there are as many as it takes.
TError ReadArgs(std::span<const std::string_view> Args, const TSyntax& Syntax,
                system_clock::time_point Now, TCliOptions& Options) {
  const std::string forCommand = " for " + std::string(Syntax.Name);
  if (Args.size() < Syntax.MinArgs)
    return "missing " + std::string(Syntax.ArgNames[Args.size()]) + forCommand;
  if (Args.size() > Syntax.MaxArgs)
    return "unexpected argument " + Quote(Args[Syntax.MaxArgs]) + forCommand;
  return Syntax.ReadArgs(Args, Now, Options);
}

}  // namespace

TParseResult ParseArgs(std::span<const std::string> Args, system_clock::time_point Now) {
  TSorted sorted;
  if (auto early = Sort(Args, sorted)) return std::move(*early);
  TCliOptions options;
  options.Command = sorted.Info->Command;
  const auto syntax = SyntaxOf(sorted, options);
  const std::string_view usage = sorted.Info->Usage;
  if (const auto* error = std::get_if<std::string>(&syntax)) return Fail(*error, usage);
  const TSyntax& chosen = *std::get<const TSyntax*>(syntax);
  if (auto error = ApplyOptions(sorted, chosen, options)) return Fail(std::move(*error), usage);
  if (auto error = ReadArgs(sorted.Positional, chosen, Now, options))
    return Fail(std::move(*error), usage);
  TParseResult result;
  result.Options = std::move(options);
  return result;
}

}  // namespace cli

// The commands, and RunCli, which parses a command line and runs its command.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/EquinoxComparison.h"
#include "calendar/HolidayCalendar.h"
#include "calendar/HolidayNames.h"
#include "calendar/Text.h"
#include "cli/CliInternal.h"
#ifdef SHUNSHU_HAVE_ASTRONOMY
#include "app/EquinoxAnnotations.h"
#endif

#ifndef SHUNSHU_VERSION
#error "SHUNSHU_VERSION must be defined by the build"
#endif

namespace cli {
namespace {

using namespace std::chrono;
using namespace detail;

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
  for (sys_days candidate = Day - days{6}; candidate <= Day + days{1}; candidate += days{1}) {
    const year_month_day date{candidate};
    const int year = static_cast<int>(date.year());
    const unsigned month = static_cast<unsigned>(date.month());
    if (year < 1 || year > 9999 || (month != 3 && month != 9)) continue;
    try {
      if (month == 3)
        calendar::VernalEquinoxDay(Formula, static_cast<std::uint16_t>(year));
      else
        calendar::AutumnalEquinoxDay(Formula, static_cast<std::uint16_t>(year));
    } catch (const calendar::EConvertError&) {
      return "the " + std::string(calendar::FormulaName(Formula)) + " equinox formulas give no " +
             (month == 3 ? "vernal" : "autumnal") + " equinox day for " + std::to_string(year);
    }
  }
  return "cannot work out " + calendar::FormatIsoDate(year_month_day{Day}) + ": " + What;
}

std::string_view EnglishOf(std::u16string_view Name) {
  return calendar::names::EnglishName(Name);
}

// The holidays from From to To, formatted; or, when a formula fails for a
// year of the span, nothing but Error.
struct TSpanOutput {
  std::string Text;
  std::string Error;
};

TSpanOutput HolidaysInSpan(const TCliOptions& Options) {
  TSpanOutput result;
  std::string& out = result.Text;
  bool first = true;
  if (Options.Format == TFormat::Csv) out += "date,name,name_en\n";
  if (Options.Format == TFormat::Json) out += "[";

  const sys_days last{Options.To};
  calendar::TDateTime value = ToDateTime(Options.From);
  std::u16string name;
  for (sys_days day{Options.From}; day <= last; day += days{1}, value += 1) {
    try {
      if (!calendar::IsHoliday(Options.Formula, value, name)) continue;
    } catch (const calendar::EConvertError& e) {
      result.Text.clear();
      result.Error = EquinoxFailure(Options.Formula, day, e.what());
      return result;
    }
    const std::string date = calendar::FormatIsoDate(year_month_day{day});
    const std::string japanese = calendar::ToUtf8(name);
    const std::string_view english = EnglishOf(name);
    switch (Options.Format) {
      case TFormat::Text:
        out += date;
        out += '\t';
        out += Options.Lang == TLang::En && !english.empty() ? std::string(english) : japanese;
        out += '\n';
        break;
      case TFormat::Csv:
        AppendCsvField(out, date);
        out += ',';
        AppendCsvField(out, japanese);
        out += ',';
        AppendCsvField(out, english);
        out += '\n';
        break;
      case TFormat::Json:
        out += first ? "\n  {\"date\": " : ",\n  {\"date\": ";
        AppendJsonString(out, date);
        out += ", \"name\": ";
        AppendJsonString(out, japanese);
        out += ", \"name_en\": ";
        AppendJsonString(out, english);
        out += '}';
        break;
    }
    first = false;
  }
  if (Options.Format == TFormat::Json) out += first ? "]\n" : "\n]\n";
  return result;
}


// The listing's lines, each followed by the astronomical reference's fields:
// day, HH:MM, verdict, and "close" where it applies, separated by tabs.
std::optional<std::string> AnnotateListing(std::uint16_t Month, const listing::TStringLines& Lines,
                                           std::ostream& Err) {
#ifdef SHUNSHU_HAVE_ASTRONOMY
  std::string text;
  try {
    const std::vector<astronomy::TEquinoxAnnotation> notes = listing::AnnotateComparison(Month);
    for (std::size_t i = 0; i < Lines.Lines.size(); ++i) {
      const astronomy::TEquinoxAnnotation& a = notes.at(i);
      text += calendar::ToUtf8(Lines.Lines[i]);
      text += '\t' + std::to_string(a.Day) + '\t' + a.Time + '\t' + astronomy::VerdictName(a.Verdict);
      if (a.Close) text += "\tclose";
      text += '\n';
    }
  } catch (const std::exception& e) {
    Err << kProgram << ": cannot compute the astronomical reference: " << e.what() << '\n';
    return std::nullopt;
  }
  return text;
#else
  (void)Month;
  (void)Lines;
  Err << kProgram << ": --astro is not available: this build has no astronomical reference\n";
  return std::nullopt;
#endif
}

}  // namespace

year_month_day TodayInJapan(system_clock::time_point Now) {
  // In whole seconds first: nine hours more fit a count of seconds at any
  // instant, where they would overflow the clock's count of nanoseconds.
  return year_month_day{floor<days>(floor<seconds>(Now) + hours{9})};
}

int RunCli(std::span<const std::string> Args, std::ostream& Out, std::ostream& Err,
           const TCliEnv& Env) {
  const TParseResult parsed = ParseArgs(Args);
  if (!parsed.Options) {
    Err << kProgram << ": " << parsed.Error << '\n' << parsed.Usage << '\n';
    return kExitUsage;
  }
  const TCliOptions& options = *parsed.Options;

  std::string text;
  int status = kExitOk;
  const auto refuse = [&](const std::string& Message) {
    Err << kProgram << ": " << Message << '\n';
    return kExitUsage;
  };

  switch (options.Command) {
    case TCommand::Help:
      text = options.HelpTopic == TCommand::Help ? kTopHelp : InfoOf(options.HelpTopic).Help;
      break;
    case TCommand::Version:
      text = std::string(kProgram) + " " + SHUNSHU_VERSION + "\n";
      break;
    case TCommand::Listing: {
      listing::TStringLines lines;
      try {
        listing::BuildEquinoxComparison(options.Month,
                                        options.Month == 3 ? calendar::names::VernalEquinoxDay
                                                           : calendar::names::AutumnalEquinoxDay,
                                        lines);
      } catch (const calendar::EConvertError& e) {
        return refuse(std::string("cannot build the listing: ") + e.what());
      }
      if (options.Astro) {
        const std::optional<std::string> annotated = AnnotateListing(options.Month, lines, Err);
        if (!annotated) return kExitUsage;
        text = *annotated;
        break;
      }
      for (const std::u16string& line : lines.Lines) {
        text += calendar::ToUtf8(line);
        text += '\n';
      }
      break;
    }
    case TCommand::Day: {
      year_month_day date;
      if (options.Date) {
        date = *options.Date;
      } else {
        date = TodayInJapan(Env.Now ? Env.Now() : system_clock::now());
        const int year = static_cast<int>(date.year());
        if (!date.ok() || year < 1 || year > 9999)
          return refuse("today's date in Japan is outside the years 1..9999");
      }
      std::u16string name;
      bool holiday = false;
      try {
        holiday = calendar::IsHoliday(options.Formula, ToDateTime(date), name);
      } catch (const calendar::EConvertError& e) {
        return refuse(EquinoxFailure(options.Formula, sys_days{date}, e.what()));
      }
      text = calendar::FormatIsoDate(date) + '\t';
      if (holiday) {
        const std::string_view english = EnglishOf(name);
        text += options.Lang == TLang::En && !english.empty() ? std::string(english)
                                                              : calendar::ToUtf8(name);
      } else {
        text += "no holiday";
        status = kExitNoHoliday;
      }
      text += '\n';
      break;
    }
    case TCommand::Year:
    case TCommand::Range: {
      TSpanOutput span = HolidaysInSpan(options);
      if (!span.Error.empty()) return refuse(span.Error);
      text = std::move(span.Text);
      break;
    }
  }

  Out << text;
  Out.flush();
  if (!Out) {
    Err << kProgram << ": cannot write the output\n";
    return kExitWrite;
  }
  return status;
}

}  // namespace cli

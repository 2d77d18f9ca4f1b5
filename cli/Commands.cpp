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

year_month_day TodayInJapan(system_clock::time_point Now) {
  // In whole seconds first: nine hours more fit a count of seconds at any
  // instant, where they would overflow the clock's count of nanoseconds.
  return year_month_day{floor<days>(floor<seconds>(Now) + hours{9})};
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

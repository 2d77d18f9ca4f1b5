// The commands, and RunCli, which parses a command line and runs its command.
#include <algorithm>
#include <array>
#include <cstdint>
#include <exception>
#include <ios>
#include <istream>
#include <iterator>
#include <new>
#include <optional>
#include <ostream>
#include <span>
#include <streambuf>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include "calendar/BusinessCalendar.h"
#include "calendar/HolidayCalendar.h"
#include "calendar/HolidayList.h"
#include "calendar/HolidayNames.h"
#include "calendar/Text.h"
#include "cli/CliInternal.h"
#include "listing/EquinoxComparison.h"
#ifdef SHUNSHU_HAVE_ASTRONOMY
#include "listing/EquinoxAnnotations.h"
#endif

#ifndef SHUNSHU_VERSION
#error "SHUNSHU_VERSION must be defined by the build"
#endif

namespace cli {
namespace {

using namespace std::chrono;
using namespace detail;

constexpr year_month_day kFirstDay = year{1} / January / 1;
constexpr year_month_day kLastDay = year{9999} / December / 31;
// The latest SOURCE_DATE_EPOCH: 9999-12-31T23:59:59Z.
constexpr std::int64_t kLastStamp = 253'402'300'799;

// A command's answer: the text for stdout and the exit status; or, with
// Error set, a message and status 2 with nothing on stdout.
struct TAnswer {
  std::string Text;
  int Status = kExitOk;
  std::string Error;
};

TAnswer Refused(std::string Error) {
  TAnswer answer;
  answer.Error = std::move(Error);
  answer.Status = kExitUsage;
  return answer;
}

// No equinox rule applies before the holiday law of 1948-07-20: the
// calendar never asks for an equinox day before it.
constexpr sys_days kFirstEquinoxQuery{1948y / July / 20};

// The message for an EConvertError raised while asking about the days from
// First to Last: the equinox the source could not give. A query about a
// day consults the day after it and the days back to the Sunday that opens
// its week, so the failing equinox lies between First - 6 and Last + 1; the
// one nearest First (Backwards: nearest Last) is named.
std::string EquinoxFailure(const calendar::THolidayCalendar& Holidays, sys_days First,
                           sys_days Last, const char* What, bool Backwards = false) {
  const calendar::TEquinoxFormula Formula = Holidays.Formula();
  const sys_days from = std::max(First - days{6}, kFirstEquinoxQuery);
  const sys_days to = std::min(Last + days{1}, sys_days{kLastDay});
  const int firstYear = static_cast<int>(year_month_day{from}.year());
  const int lastYear = static_cast<int>(year_month_day{to}.year());
  for (int i = 0; i <= 2 * (lastYear - firstYear) + 1; ++i) {  // each year's March and September
    const int step = Backwards ? 2 * (lastYear - firstYear) + 1 - i : i;
    const int yearValue = firstYear + step / 2;
    const unsigned monthValue = step % 2 == 0 ? 3 : 9;
    const year_month ym = year{yearValue} / month{monthValue};
    if (sys_days{ym / last} < from || sys_days{ym / 1} > to) continue;
    // A year of the official list asks nothing of the formulas.
    if (Holidays.Official() && Holidays.Official()->Covers(year{yearValue})) continue;
    try {
      const auto yearNumber = static_cast<std::uint16_t>(yearValue);
      // The day of the month first: most years have one, and asking for it
      // costs no date and no exception.
      if (Formula != calendar::efEphemeris || (yearNumber >= calendar::kFirstEphemerisYear &&
                                              yearNumber <= calendar::kLastEphemerisYear)) {
        const std::int64_t day = calendar::EquinoxDayOfMonth(Formula, yearNumber, monthValue);
        if (day >= 1 && day <= (monthValue == 3 ? 31 : 30)) continue;
      }
      if (monthValue == 3)
        calendar::VernalEquinoxDay(Formula, yearNumber);
      else
        calendar::AutumnalEquinoxDay(Formula, yearNumber);
    } catch (const calendar::EConvertError& E) {
      // The ephemeris's own message names the years it covers and the way
      // past them, which the command line spells as its option.
      if (Formula == calendar::efEphemeris) return std::string(E.what()) + " (--formula new)";
      return "the " + std::string(calendar::FormulaName(Formula)) + " equinox formulas give no " +
             (monthValue == 3 ? "vernal" : "autumnal") + " equinox day for " +
             std::to_string(yearValue);
    }
  }
  return std::string("cannot work out the holidays: ") + What;
}

// The answer goes to Out in pieces of about this size as it is written.
constexpr std::size_t kPieceBytes = std::size_t{1} << 16;

// Sends Buffer to Out once it holds a piece; false once Out has failed.
bool SendPiece(std::string& Buffer, std::ostream& Out) {
  if (Buffer.size() < kPieceBytes) return true;
  Out.write(Buffer.data(), static_cast<std::streamsize>(Buffer.size()));
  Buffer.clear();
  return static_cast<bool>(Out);
}

// The DTSTAMP of ics output: SOURCE_DATE_EPOCH when it is set, else 0; or
// nothing, with Error set, for a value that is no count of seconds from
// 1970 to 9999-12-31.
std::optional<std::int64_t> IcsStamp(const TCliOptions& Options, const TCliEnv& Env,
                                     std::string& Error) {
  if (Options.Format != TFormat::Ics || !Env.SourceDateEpoch) return 0;
  const std::string& text = *Env.SourceDateEpoch;
  if (text.size() > 1 && text[0] == '-' &&
      text.find_first_not_of("0123456789", 1) == std::string::npos) {
    Error = "SOURCE_DATE_EPOCH " + Quote(text) + " must not be negative";
    return std::nullopt;
  }
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
    Error = "malformed SOURCE_DATE_EPOCH " + Quote(text) + ": expected a whole number";
    return std::nullopt;
  }
  return ParseCount(text, 0, kLastStamp, "SOURCE_DATE_EPOCH", Error);
}

// Writes the holidays that Produce gives to Out in the options' format, a
// piece at a time: Produce calls its argument with each run of holidays in
// date order, and stops when that returns false (Out has failed). What is
// left after the last whole piece is the answer's text.
template <typename TProduce>
TAnswer WriteHolidayList(const TCliOptions& Options, std::int64_t Stamp, std::ostream& Out,
                         TProduce&& Produce) {
  THolidayWriter writer(Options.Format, Options.Lang, Stamp, Options.Bom);
  TAnswer answer;
  writer.Begin(answer.Text);
  bool sending = true;
  Produce([&](std::span<const calendar::THoliday> Holidays) {
    if (!sending) return false;
    writer.Add(answer.Text, Holidays);
    sending = SendPiece(answer.Text, Out);
    return sending;
  });
  if (sending) writer.End(answer.Text);
  return answer;
}

// Whether asking for the holidays of From..To may fail on an equinox: some
// year from the one before From's to the one after To's, from 1948 on, has
// an equinox day the source cannot give. Whole years, and a year more on
// each side than any day of the span consults, so that a span this finds
// safe fails in no year.
bool SpanMayFail(calendar::TEquinoxFormula Formula, sys_days From, sys_days To) {
  const int first = std::max(static_cast<int>(year_month_day{From}.year()) - 1, 1948);
  const int last = std::min(static_cast<int>(year_month_day{To}.year()) + 1, 9999);
  for (int y = first; y <= last; ++y) {
    try {
      calendar::VernalEquinoxDay(Formula, static_cast<std::uint16_t>(y));
      calendar::AutumnalEquinoxDay(Formula, static_cast<std::uint16_t>(y));
    } catch (const calendar::EConvertError&) {
      return true;
    }
  }
  return false;
}

// Calls Take with the holidays of From..To, a calendar year at a time,
// until Take returns false.
template <typename TTake>
void ForEachYearOf(sys_days From, sys_days To, const calendar::THolidayCalendar& Holidays,
                   TTake&& Take) {
  for (sys_days first = From; first <= To;) {
    const sys_days last = std::min(sys_days{year_month_day{first}.year() / December / 31}, To);
    if (!Take(Holidays.HolidaysBetween(year_month_day{first}, year_month_day{last})))
      return;
    first = last + days{1};
  }
}

// year and range. The holidays go out a year at a time, so memory stays
// flat whatever the span. A refusal still prints nothing: where the span
// comes near a year whose equinox day the source cannot give, every year is
// worked out once without writing first.
TAnswer RunSpan(const TCliOptions& Options, const TCliEnv& Env, std::ostream& Out,
                std::ostream& Err) {
  const sys_days from{Options.From}, to{Options.To};
  // A span wholly before the law has no holiday; say why, for "year 27"
  // meant as 2027.
  constexpr sys_days kLawStart{year{1948} / July / 20};
  if (to < kLawStart)
    Err << kProgram << ": note: the law on national holidays begins on 1948-07-20; "
        << "there is no holiday before it\n";
  std::string error;
  const std::optional<std::int64_t> stamp = IcsStamp(Options, Env, error);
  if (!stamp) return Refused(error);
  try {
    if (SpanMayFail(Options.Formula, from, to))
      ForEachYearOf(from, to, *Options.Holidays, [](const std::vector<calendar::THoliday>&) {
        return true;
      });
    return WriteHolidayList(Options, *stamp, Out, [&](const auto& Add) {
      ForEachYearOf(from, to, *Options.Holidays, Add);
    });
  } catch (const calendar::EConvertError& E) {
    return Refused(EquinoxFailure(*Options.Holidays, from, to, E.what()));
  }
}

// next and previous. Where no year on the way can fail, the holidays go out
// as they are found (previous first finds the earliest of them, then writes
// the days from it on as range does), so memory stays flat whatever the
// count. Otherwise they are all found first, so that a refusal prints nothing.
TAnswer RunNextOrPrevious(const TCliOptions& Options, year_month_day Start, const TCliEnv& Env,
                          std::ostream& Out) {
  const bool next = Options.Command == TCommand::Next;
  std::string error;
  const std::optional<std::int64_t> stamp = IcsStamp(Options, Env, error);
  if (!stamp) return Refused(error);
  std::vector<calendar::THoliday> holidays;
  year_month_day from = Start;
  try {
    if (next && !SpanMayFail(Options.Formula, sys_days{Start}, sys_days{kLastDay})) {
      return WriteHolidayList(Options, *stamp, Out, [&](const auto& Add) {
        constexpr std::size_t kRun = 256;
        for (std::int64_t count = 0; count < Options.Count; ++count) {
          const std::optional<calendar::THoliday> found = Options.Holidays->NextHoliday(from);
          if (!found) break;
          holidays.push_back(*found);
          from = found->Date;
          if (holidays.size() == kRun) {
            if (!Add(holidays)) return;
            holidays.clear();
          }
        }
        Add(holidays);
      });
    }
    if (!next && !SpanMayFail(Options.Formula, sys_days{kFirstDay}, sys_days{Start})) {
      std::int64_t count = 0;
      for (; count < Options.Count; ++count) {
        const std::optional<calendar::THoliday> found =
            Options.Holidays->PreviousHoliday(from);
        if (!found) break;
        from = found->Date;
      }
      return WriteHolidayList(Options, *stamp, Out, [&](const auto& Add) {
        if (count > 0) ForEachYearOf(sys_days{from}, sys_days{Start} - days{1}, *Options.Holidays,
                                     Add);
      });
    }
    while (static_cast<std::int64_t>(holidays.size()) < Options.Count) {
      const std::optional<calendar::THoliday> found =
          next ? Options.Holidays->NextHoliday(from)
               : Options.Holidays->PreviousHoliday(from);
      if (!found) break;
      holidays.push_back(*found);
      from = found->Date;
    }
  } catch (const calendar::EConvertError& E) {
    return Refused(next ? EquinoxFailure(*Options.Holidays, sys_days{from}, sys_days{kLastDay},
                                         E.what())
                        : EquinoxFailure(*Options.Holidays, sys_days{kFirstDay}, sys_days{from},
                                         E.what(), true));
  }
  if (!next) std::reverse(holidays.begin(), holidays.end());
  return WriteHolidayList(Options, *stamp, Out, [&](const auto& Add) {
    constexpr std::size_t kRun = 256;
    const std::span<const calendar::THoliday> all = holidays;
    for (std::size_t i = 0; i < all.size(); i += kRun)
      if (!Add(all.subspan(i, std::min(kRun, all.size() - i)))) return;
  });
}

// One line of day's answer, and whether the day is a holiday; or Error.
struct TDayLine {
  std::string Text;
  bool Holiday = false;
  std::string Error;
};

TDayLine AnswerDay(year_month_day Date, const TCliOptions& Options) {
  TDayLine line;
  std::optional<calendar::THoliday> holiday;
  try {
    holiday = Options.Holidays->HolidayOn(Date);
  } catch (const calendar::EConvertError& E) {
    line.Error = EquinoxFailure(*Options.Holidays, sys_days{Date}, sys_days{Date}, E.what());
    return line;
  }
  line.Text = calendar::FormatIsoDate(Date) + '\t' + std::string(WeekdayName(Date)) + '\t';
  if (holiday) {
    line.Holiday = true;
    line.Text += NameIn(*holiday, Options.Lang);
  } else {
    line.Text += PhraseIn(TPhrase::NoHoliday, Options.Lang);
  }
  line.Text += '\n';
  return line;
}

// Gives each line of In, without its line end ("\n" or "\r\n"), to Answer
// as ("line", NUMBER, LINE), reading as much as In has at a time, until
// Answer returns false. A stream tied to In is flushed before each read, as
// std::istream's own reads do, and the reading stops once Out has failed, so
// that an output that cannot be written ends an endless input. Returns
// nothing, or the message that ends the reading: a read error or a line
// longer than kMostLineBytes.
template <typename TAnswerLine>
std::optional<std::string> ReadDateLines(std::istream& In, const std::ostream& Out,
                                         TAnswerLine&& Answer) {
  TLineSplitter lines(
      [&](std::size_t Number, std::string_view Line) { return Answer("line", Number, Line); });
  std::streambuf* const buffer = In.rdbuf();
  std::vector<char> piece(std::size_t{1} << 16);
  try {
    while (buffer) {
      if (std::ostream* tied = In.tie()) tied->flush();
      if (!Out) return std::nullopt;
      if (std::char_traits<char>::eq_int_type(buffer->sgetc(), std::char_traits<char>::eof()))
        break;
      const std::streamsize ready = std::clamp<std::streamsize>(
          buffer->in_avail(), 1, static_cast<std::streamsize>(piece.size()));
      const std::streamsize got = buffer->sgetn(piece.data(), ready);
      if (got <= 0) break;
      if (!lines.Take(std::string_view(piece.data(), static_cast<std::size_t>(got)))) break;
    }
  } catch (const std::ios_base::failure& E) {
    return "cannot read the dates from standard input: " + E.code().message();
  }
  if (lines.Finish() || lines.LongLine() == 0) return std::nullopt;
  return "line " + std::to_string(lines.LongLine()) + ": " + LongLineError(lines.LongLineStart());
}

// day with many dates: Texts named "argument N", or the lines of In named
// "line N". Each is answered in order on Out as it comes, a bad one with a
// message on Err (after what Out has so far, so that a terminal shows them
// in order). The first write to Out that fails ends the answering; RunCli
// then reports it.
TAnswer RunManyDays(const TCliOptions& Options, const TCliEnv& Env, std::ostream& Out,
                    std::ostream& Err) {
  TAnswer answer;
  bool anyBad = false, allHolidays = true, anyAnswered = false;
  // Whether to go on: false once Out has failed.
  const auto answerOne = [&](std::string_view Where, std::size_t Number,
                             std::string_view Text) -> bool {
    if (!Out) return false;
    std::string error;
    TDayLine line;
    if (const auto date = ParseDate(Text, error))
      line = AnswerDay(*date, Options);
    else
      line.Error = error;
    if (!line.Error.empty()) {
      if (!Out.flush()) return false;
      Err << kProgram << ": " << Where << ' ' << Number << ": " << line.Error << '\n';
      anyBad = true;
      return true;
    }
    Out << line.Text;
    anyAnswered = true;
    allHolidays = allHolidays && line.Holiday;
    return static_cast<bool>(Out);
  };
  if (Options.DatesFromInput) {
    if (!Env.In) return Refused("no standard input to read the dates from");
    if (auto error = ReadDateLines(*Env.In, Out, answerOne)) {
      Out.flush();
      Err << kProgram << ": " << *error << '\n';
      anyBad = true;
    }
  } else {
    for (std::size_t i = 0; i < Options.DateTexts.size(); ++i)
      if (!answerOne("argument", i + 1, Options.DateTexts[i])) break;
  }
  // No date at all is no holiday: a script's "if" must not take the holiday branch.
  answer.Status = anyBad                       ? kExitUsage
                  : anyAnswered && allHolidays ? kExitOk
                                               : kExitNoHoliday;
  return answer;
}

// Adds the days of each file in Files to Calendar, as closed days or open ones,
// all in one call: the calendar rebuilds its bits on each. Each file is
// parsed as it is read, and its days are kept merged; Spans gets them.
std::optional<std::string> AddDayFiles(calendar::TBusinessCalendar& Calendar,
                                       const std::vector<std::string>& Files, bool Open,
                                       const TCliEnv& Env, std::vector<TDaySpan>& Spans) {
  if (auto error = readers::ReadDayFiles(Files, Open ? "open" : "closed", Env.ReadFile, Spans))
    return error;
  if (Spans.empty()) return std::nullopt;
  if (Open)
    Calendar.AddOpen(Spans);
  else
    Calendar.AddClosed(Spans);
  return std::nullopt;
}

// The days of the closed files, as sorted spans that neither overlap nor touch.
class TClosedDays {
 public:
  explicit TClosedDays(std::vector<TDaySpan> Spans) {
    std::sort(Spans.begin(), Spans.end(), [](const TDaySpan& A, const TDaySpan& B) {
      return sys_days{A.First} < sys_days{B.First};
    });
    for (const TDaySpan& span : Spans) {
      const sys_days first{span.First}, last{span.Last};
      if (!Merged.empty() && first <= Merged.back().second + days{1})
        Merged.back().second = std::max(Merged.back().second, last);
      else
        Merged.emplace_back(first, last);
    }
  }

  bool Contains(sys_days Day) const {
    // The last span that starts on or before Day.
    const auto after = std::upper_bound(
        Merged.begin(), Merged.end(), Day,
        [](sys_days D, const std::pair<sys_days, sys_days>& Span) { return D < Span.first; });
    return after != Merged.begin() && Day <= std::prev(after)->second;
  }

 private:
  std::vector<std::pair<sys_days, sys_days>> Merged;
};

// Why Day is or is not a business day: the calendar's verdict, and each of
// the things it was given that closes the day.
// Holiday is Day's holiday when the caller has it already (Known).
TDayReasons ReasonsFor(year_month_day Day, const calendar::TBusinessCalendar& Calendar,
                       const TCliOptions& Options, const TClosedDays& Closed,
                       std::optional<std::optional<calendar::THoliday>> Known = std::nullopt) {
  TDayReasons reasons;
  reasons.Date = Day;
  reasons.BusinessDay = Calendar.IsBusinessDay(Day);
  reasons.Holiday = Known ? std::move(*Known) : Options.Holidays->HolidayOn(Day);
  if (Calendar.Institution() == calendar::TInstitution::National) {
    // The national calendar closes no day of its own and its weekend is the
    // same on every date: --weekend's days, or Saturday and Sunday (every
    // Saturday is its own). Its reasons are the holiday and that weekend.
    const weekday dayOfWeek{sys_days{Day}};
    reasons.Weekend = Options.Weekend
                          ? std::find(Options.Weekend->begin(), Options.Weekend->end(),
                                      dayOfWeek) != Options.Weekend->end()
                          : dayOfWeek == Saturday || dayOfWeek == Sunday;
  } else {
    for (const calendar::TClosedReason& reason : Calendar.ClosedReasons(Day)) {
      using enum calendar::TClosedReasonKind;
      if (reason.Kind == Weekend) reasons.Weekend = true;
      if (reason.Kind != Holiday && reason.Kind != Weekend && reason.Kind != Closed)
        reasons.Closure = reason;
    }
  }
  reasons.BankHoliday =
      reasons.Closure && reasons.Closure->Kind == calendar::TClosedReasonKind::BankHoliday;
  reasons.ClosedFile = Closed.Contains(sys_days{Day});
  return reasons;
}

// The day after Day, which is ok().
year_month_day NextDay(year_month_day Day) {
  if (Day.day() < day{28} || Day.day() < (Day.year() / Day.month() / last).day())
    return Day.year() / Day.month() / (Day.day() + days{1});
  if (Day.month() < December) return Day.year() / (Day.month() + months{1}) / 1;
  return (Day.year() + years{1}) / January / 1;
}

// The days the calendar is asked about at a time.
constexpr std::ptrdiff_t kBlockDays = 4096;

// Calls Take(First, Business) for each block of up to kBlockDays days of
// [From, To) in date order, Business[i] 1 when First + i days is a business
// day and 0 when not, until Take returns false. Throws as IsBusinessDay
// throws for the first day it cannot answer.
template <typename TTake>
void ForEachBlockOf(const calendar::TBusinessCalendar& Calendar, year_month_day From,
                    year_month_day To, TTake&& Take) {
  std::array<std::int32_t, kBlockDays> numbers;
  std::array<std::uint8_t, kBlockDays> business;
  for (sys_days first{From}; first < sys_days{To}; first += days{kBlockDays}) {
    const auto count = static_cast<std::size_t>(std::min(kBlockDays, (sys_days{To} - first).count()));
    for (std::size_t i = 0; i < count; ++i)
      numbers[i] = static_cast<std::int32_t>(first.time_since_epoch().count()) + static_cast<std::int32_t>(i);
    const std::span<std::uint8_t> answers(business.data(), count);
    Calendar.IsBusinessDay(std::span<const std::int32_t>(numbers.data(), count), answers);
    if (!Take(year_month_day{first}, std::span<const std::uint8_t>(answers))) return;
  }
}

// Calls Take(Day, BusinessDay) with each day of [From, To) in date order,
// until Take returns false; the calendar answers a block of days at a time.
template <typename TTake>
void ForEachVerdictOf(const calendar::TBusinessCalendar& Calendar, year_month_day From,
                      year_month_day To, TTake&& Take) {
  ForEachBlockOf(Calendar, From, To,
                 [&](year_month_day First, std::span<const std::uint8_t> Business) {
                   year_month_day day = First;
                   for (const std::uint8_t business : Business) {
                     if (!Take(day, business != 0)) return false;
                     day = NextDay(day);
                   }
                   return true;
                 });
}

// The holidays of the days of a walk in date order through [From, To), a
// year's part of the span at a time, as range finds them: looking each day
// up by its date instead would fill the library's tables by date, 3 MB
// over 0001..9999.
class TWalkHolidays {
 public:
  TWalkHolidays(const calendar::THolidayCalendar& Holidays, year_month_day From, year_month_day To)
      : Calendar(Holidays), First(From), End(To) {}

  std::optional<calendar::THoliday> On(year_month_day Day) {
    if (!Year || Day.year() != *Year) {
      Year = Day.year();
      const sys_days first = std::max(sys_days{*Year / January / 1}, sys_days{First});
      const sys_days last = std::min(sys_days{*Year / December / 31}, sys_days{End} - days{1});
      Holidays = Calendar.HolidaysBetween(year_month_day{first}, year_month_day{last});
      Next = 0;
    }
    while (Next < Holidays.size() && sys_days{Holidays[Next].Date} < sys_days{Day}) ++Next;
    if (Next < Holidays.size() && Holidays[Next].Date == Day) return Holidays[Next];
    return std::nullopt;
  }

 private:
  const calendar::THolidayCalendar& Calendar;
  year_month_day First, End;
  std::optional<year> Year;
  std::vector<calendar::THoliday> Holidays;
  std::size_t Next = 0;
};

// business list and closed: the days of [From, To) go out as they are
// found, a piece at a time, so memory stays flat whatever the span. As for
// range, a refusal still prints nothing: where the span comes near a year
// whose equinox day the source cannot give, every day is worked out once
// without writing first. What is left after the last whole piece is the
// answer's text.
TAnswer WriteBusinessSpan(const TCliOptions& Options, const calendar::TBusinessCalendar& Calendar,
                          const TClosedDays& Closed, std::int64_t Stamp, std::ostream& Out) {
  const bool list = Options.Action == TBusinessAction::List;
  TWalkHolidays dryHolidays(*Options.Holidays, Options.From, Options.To);
  if (sys_days{Options.From} < sys_days{Options.To} &&
      SpanMayFail(Options.Formula, sys_days{Options.From}, sys_days{Options.To} - days{1}))
    ForEachVerdictOf(Calendar, Options.From, Options.To, [&](year_month_day Day, bool BusinessDay) {
      if (!BusinessDay && !list) ReasonsFor(Day, Calendar, Options, Closed, dryHolidays.On(Day));
      return true;
    });
  TAnswer answer;
  std::string& text = answer.Text;
  text.reserve(kPieceBytes + 4096);
  if (list) {
    TBusinessDatesWriter writer(Options.Format, Options.Bom);
    writer.Begin(text);
    bool sending = true;
    ForEachBlockOf(Calendar, Options.From, Options.To,
                   [&](year_month_day First, std::span<const std::uint8_t> Business) {
                     writer.Add(text, First, Business);
                     return sending = SendPiece(text, Out);
                   });
    if (sending) writer.End(text);
    return answer;
  }
  TClosedDaysWriter writer(Options.Format, Options.Lang, Stamp, Options.Bom);
  TWalkHolidays holidays(*Options.Holidays, Options.From, Options.To);
  writer.Begin(text);
  bool sending = true;
  ForEachVerdictOf(Calendar, Options.From, Options.To, [&](year_month_day Day, bool BusinessDay) {
    if (BusinessDay) return true;
    writer.Add(text, ReasonsFor(Day, Calendar, Options, Closed, holidays.On(Day)));
    return sending = SendPiece(text, Out);
  });
  if (sending) writer.End(text);
  return answer;
}

TAnswer RunBusiness(const TCliOptions& Options, const TCliEnv& Env, std::ostream& Out) {
  calendar::TBusinessCalendar businessDays(*Options.Holidays);
  if (Options.Weekend) businessDays.SetWeekend(*Options.Weekend);
  businessDays.SetInstitution(Options.Institution);
  std::vector<TDaySpan> closedSpans, openSpans;
  if (auto error = AddDayFiles(businessDays, Options.ClosedFiles, false, Env, closedSpans))
    return Refused(std::move(*error));
  if (auto error = AddDayFiles(businessDays, Options.OpenFiles, true, Env, openSpans))
    return Refused(std::move(*error));
  const TClosedDays closed(std::move(closedSpans));

  TAnswer answer;
  try {
    switch (Options.Action) {
      case TBusinessAction::Is: {
        const TDayReasons reasons = ReasonsFor(*Options.Date, businessDays, Options, closed);
        answer.Text = WriteBusinessDay(reasons, Options.Format, Options.Lang);
        answer.Status = reasons.BusinessDay ? kExitOk : kExitNoBusinessDay;
        break;
      }
      case TBusinessAction::Adjust:
        answer.Text = WriteAdjust(*Options.Date, Options.Roll,
                                  businessDays.Adjust(*Options.Date, Options.Roll), Options.Format);
        break;
      case TBusinessAction::Add:
        answer.Text = WriteAdvance(*Options.Date, Options.Count, Options.Roll,
                                   businessDays.Advance(*Options.Date, Options.Count, Options.Roll),
                                   Options.Format);
        break;
      case TBusinessAction::Count:
        answer.Text = WriteBusinessCount(Options.From, Options.To,
                                         businessDays.BusinessDaysBetween(Options.From, Options.To),
                                         Options.Format);
        break;
      case TBusinessAction::List:
      case TBusinessAction::Closed: {
        std::string error;
        const std::optional<std::int64_t> stamp = IcsStamp(Options, Env, error);
        if (!stamp) return Refused(std::move(error));
        return WriteBusinessSpan(Options, businessDays, closed, *stamp, Out);
      }
    }
  } catch (const calendar::EBusinessDayError& E) {
    return Refused(E.what());
  } catch (const calendar::EConvertError& E) {
    sys_days first{Options.Date ? *Options.Date : Options.From};
    sys_days lastDay{Options.Date ? *Options.Date : Options.To};
    bool backwards = false;
    if (Options.Action == TBusinessAction::Add || Options.Action == TBusinessAction::Adjust) {
      // Advance walks away from DATE: forwards for a count of 0 or more;
      // Adjust as its roll goes first.
      const bool forwards = Options.Action == TBusinessAction::Add
                                ? Options.Count >= 0
                                : Options.Roll == calendar::TRoll::Following ||
                                      Options.Roll == calendar::TRoll::ModifiedFollowing;
      if (forwards) {
        lastDay = sys_days{kLastDay};
      } else {
        first = sys_days{kFirstDay};
        backwards = true;
      }
    }
    return Refused(EquinoxFailure(*Options.Holidays, std::min(first, lastDay),
                                  std::max(first, lastDay), E.what(), backwards));
  }
  if (Options.Bom && Options.Format == TFormat::Csv) answer.Text.insert(0, kUtf8Bom);
  return answer;
}

// "1 year", "2 years".
std::string Counted(std::uint64_t Count, std::string_view One, std::string_view Many) {
  return std::to_string(Count) + ' ' + std::string(Count == 1 ? One : Many);
}

// verify FILE: the list's differences from the calendar of the options,
// written a piece at a time as they are found, so that memory stays flat
// whatever the list's length. A refusal still prints nothing: where a year
// of the list may lie past the formula set's reach, the list is compared
// once without writing first.
TAnswer RunVerify(const TCliOptions& Options, const TCliEnv& Env, std::ostream& Out) {
  std::optional<calendar::TOfficialList> list;
  if (auto error = readers::ReadOfficialFile(Options.VerifyFile, Env.ReadFile, list))
    return Refused(std::move(*error));
  const calendar::THolidayCalendar& holidays = *Options.Holidays;
  const auto refusal = [&](const calendar::EConvertError& E) {
    return Refused("cannot compare " + Quote(Options.VerifyFile) + " with the rules: " + E.what());
  };
  try {
    if (SpanMayFail(holidays.Formula(), sys_days{list->FirstYear() / January / 1},
                    sys_days{list->LastYear() / December / 31}))
      calendar::CompareWithCalendar(*list, holidays,
                                    [](const calendar::TListDifference&) { return true; });
  } catch (const calendar::EConvertError& E) {
    return refusal(E);
  }
  const auto rulesName = [&](const calendar::TListDifference& D) -> std::string_view {
    return D.Rules ? NameIn(*D.Rules, Options.Lang) : PhraseIn(TPhrase::NoHoliday, Options.Lang);
  };
  const auto listedName = [&](const calendar::TListDifference& D) -> std::string_view {
    return D.Listed ? std::string_view(*D.Listed) : PhraseIn(TPhrase::NotInList, Options.Lang);
  };
  TAnswer answer;
  std::string& out = answer.Text;
  std::size_t differences = 0;
  bool sending = true;
  const auto write = [&](const calendar::TListDifference& d) {
    switch (Options.Format) {
      case TFormat::Csv:
        out += calendar::FormatIsoDate(d.Date) + ',';
        AppendCsvField(out, d.Listed ? std::string_view(*d.Listed) : std::string_view{});
        out += ',';
        AppendCsvField(out, d.Rules ? NameIn(*d.Rules, Options.Lang) : std::string_view{});
        out += '\n';
        break;
      case TFormat::Json:
        out += differences == 0 ? "\n  " : ",\n  ";
        out += "{\"date\": \"" + calendar::FormatIsoDate(d.Date) + "\", \"listed\": ";
        if (d.Listed) AppendJsonString(out, *d.Listed); else out += "null";
        out += ", \"rules\": ";
        if (d.Rules) AppendJsonString(out, NameIn(*d.Rules, Options.Lang)); else out += "null";
        out += '}';
        break;
      default:
        out += calendar::FormatIsoDate(d.Date) + '\t';
        out += listedName(d);
        out += '\t';
        out += rulesName(d);
        out += '\n';
        break;
    }
    ++differences;
    sending = SendPiece(out, Out);
    return sending;
  };
  const std::int64_t years = list->YearCount(), daysCompared = list->DaysOfItsYears();
  if (Options.Format == TFormat::Csv) {
    if (Options.Bom) out += kUtf8Bom;
    out += "date,listed,rules\n";
  } else if (Options.Format == TFormat::Json) {
    out += "{\"years\": " + std::to_string(years) +
           ", \"days_compared\": " + std::to_string(daysCompared) + ", \"differences\": [";
  }
  try {
    calendar::CompareWithCalendar(*list, holidays, write);
  } catch (const calendar::EConvertError& E) {  // SpanMayFail said no year would fail
    return refusal(E);
  }
  if (!sending) return answer;  // RunCli reports the output that failed
  if (Options.Format == TFormat::Json) {
    out += differences == 0 ? "]}\n" : "\n]}\n";
  } else if (Options.Format != TFormat::Csv) {
    if (Options.Lang == TLang::En) {
      out += Counted(static_cast<std::uint64_t>(years), "year", "years") + ", " +
             Counted(static_cast<std::uint64_t>(daysCompared), "day", "days") + " compared, " +
             Counted(differences, "difference", "differences") + '\n';
    } else {
      out += std::to_string(years) + "年分、" + std::to_string(daysCompared) + "日を比較、相違 " +
             std::to_string(differences) + "件\n";
    }
  }
  answer.Status = differences == 0 ? kExitOk : kExitDiffer;
  return answer;
}

// The listing's lines, each followed by a tab and the astronomical
// reference's fields (listing::AstroFields).
std::optional<std::string> AnnotateListing(std::uint16_t Month, const listing::TStringLines& Lines,
                                           std::ostream& Err) {
#ifdef SHUNSHU_HAVE_ASTRONOMY
  std::string text;
  try {
    const std::vector<listing::TEquinoxAnnotation> notes = listing::AnnotateComparison(Month);
    for (std::size_t i = 0; i < Lines.Lines.size(); ++i) {
      const listing::TEquinoxAnnotation& a = notes.at(i);
      text += calendar::ToUtf8(Lines.Lines[i]);
      text += '\t' + listing::AstroFields(a);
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

TAnswer RunListing(const TCliOptions& Options, std::ostream& Err) {
  listing::TStringLines lines;
  try {
    listing::BuildEquinoxComparison(Options.Month,
                                    Options.Month == 3 ? calendar::names::VernalEquinoxDay
                                                       : calendar::names::AutumnalEquinoxDay,
                                    lines);
  } catch (const calendar::EConvertError& E) {
    return Refused(std::string("cannot build the listing: ") + E.what());
  }
  TAnswer answer;
  if (Options.Astro) {
    const std::optional<std::string> annotated = AnnotateListing(Options.Month, lines, Err);
    if (!annotated) answer.Status = kExitUsage;  // AnnotateListing wrote the message
    else answer.Text = *annotated;
    return answer;
  }
  for (const std::u16string& line : lines.Lines) {
    answer.Text += calendar::ToUtf8(line);
    answer.Text += '\n';
  }
  return answer;
}

// Runs the command; its answer, or for day with many dates the status alone,
// the answers having gone to Out already.
TAnswer Run(const TCliOptions& Options, const TCliEnv& Env, std::ostream& Out, std::ostream& Err) {
  switch (Options.Command) {
    case TCommand::Help: {
      TAnswer answer;
      answer.Text =
          FilledIn(Options.HelpTopic == TCommand::Help ? kTopHelp : InfoOf(Options.HelpTopic).Help);
      return answer;
    }
    case TCommand::Version: {
      TAnswer answer;
      answer.Text = std::string(kProgram) + " " + SHUNSHU_VERSION + "\n";
      return answer;
    }
    case TCommand::Listing:
      return RunListing(Options, Err);
    case TCommand::Day: {
      if (Options.DatesFromInput || !Options.DateTexts.empty()) return RunManyDays(Options, Env, Out, Err);
      const TDayLine line = AnswerDay(*Options.Date, Options);
      if (!line.Error.empty()) return Refused(line.Error);
      TAnswer answer;
      answer.Text = line.Text;
      answer.Status = line.Holiday ? kExitOk : kExitNoHoliday;
      return answer;
    }
    case TCommand::Year:
    case TCommand::Month:
    case TCommand::Range:
      return RunSpan(Options, Env, Out, Err);
    case TCommand::Next:
    case TCommand::Previous:
      return RunNextOrPrevious(Options, *Options.Date, Env, Out);
    case TCommand::Business:
      return RunBusiness(Options, Env, Out);
    case TCommand::Verify:
      return RunVerify(Options, Env, Out);
  }
  return Refused("unknown command");
}

}  // namespace

int RunCli(std::span<const std::string> Args, std::ostream& Out, std::ostream& Err,
           const TCliEnv& Env) {
  TAnswer answer;
  try {
    TParseResult parsed = ParseArgs(Args, Env.Now ? Env.Now() : system_clock::now());
    if (!parsed.Options) {
      Err << kProgram << ": " << parsed.Error << '\n' << parsed.Usage << '\n';
      return kExitUsage;
    }
    TCliOptions options = *parsed.Options;
    if (!options.LangGiven)
      options.Lang = options.Format == TFormat::Text ? Env.TextLang : TLang::Ja;
    std::optional<calendar::TOfficialList> official;
    if (options.OfficialFile) {
      if (auto error = readers::ReadOfficialFile(*options.OfficialFile, Env.ReadFile, official)) {
        Err << kProgram << ": " << *error << '\n';
        return kExitUsage;
      }
      // The list decides its years even where it holds far fewer days than
      // the rules: say so once, a line a year.
      for (const calendar::TIncompleteYear& y : calendar::IncompleteYears(*official, options.Formula))
        Err << kProgram << ": warning: " << EscapeForMessage(*options.OfficialFile) << ": "
            << static_cast<int>(y.Year) << " has " << y.Listed << (y.Listed == 1 ? " day" : " days")
            << " in the list where the rules give " << y.Rules
            << "; the list's days are that year's holidays\n";
    }
    options.Holidays =
        std::make_shared<const calendar::THolidayCalendar>(options.Formula, std::move(official));
    answer = Run(options, Env, Out, Err);
  } catch (const std::bad_alloc&) {
    Err << kProgram << ": out of memory\n";
    return kExitNoMemory;
  }
  if (!answer.Error.empty()) {
    Err << kProgram << ": " << answer.Error << '\n';
    return answer.Status;
  }
  Out << answer.Text;
  Out.flush();
  if (!Out) {
    Err << kProgram << ": cannot write the output\n";
    return kExitWrite;
  }
  return answer.Status;
}

}  // namespace cli

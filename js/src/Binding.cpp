// The functions the JavaScript wrapper calls: plain C functions over day
// numbers (days since 1970-01-01) and int32 records in the module's memory.
// No exception leaves them: each catches, keeps the message and its kind for
// ss_error_message and ss_error_kind, and returns its failure value, so that
// the module keeps answering after any error.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "calendar/BusinessCalendar.h"
#include "calendar/HolidayList.h"
#include "calendar/OfficialList.h"
#include "calendar/internal/DayTable.h"
#include "calendar/internal/Days.h"
#include "calendar/internal/NameTable.h"

#define SS_EXPORT extern "C" __attribute__((used, visibility("default")))
// The bulk calls' loops four items a step, which runs them a few per cent
// (up to 10%) faster in node than the compiler's own choice.
#define SS_UNROLL_4 _Pragma("clang loop unroll_count(4)")

namespace {

namespace chr = std::chrono;
using namespace calendar;

// The kinds of error the wrapper maps to JavaScript's errors.
enum class TErrorKind : std::int32_t {
  None,
  Range,    // a date outside 0001..9999 or impossible, no business day to be found: RangeError
  Equinox,  // a day that needs an equinox the formula set cannot give: EquinoxError
  Memory,   // memory ran out
  Other,
};

TErrorKind gErrorKind = TErrorKind::None;
std::string gErrorMessage;

constexpr std::int32_t kNoDay = std::numeric_limits<std::int32_t>::min();

// The message and kind of the exception in flight.
void KeepError() noexcept {
  try {
    throw;
  } catch (const EConvertError& e) {
    // The dates are checked before a query, so a query's EConvertError is an
    // equinox the formula set cannot give; only a date's own check says "invalid date".
    const std::string_view what = e.what();
    gErrorKind = what.find("equinox") != std::string_view::npos ? TErrorKind::Equinox
                                                                  : TErrorKind::Range;
    gErrorMessage = what;
  } catch (const std::bad_alloc&) {
    gErrorKind = TErrorKind::Memory;
    gErrorMessage = "memory ran out";
  } catch (const std::exception& e) {
    // EBusinessDayError (no business day within 0001..9999), and
    // std::invalid_argument (a range whose last day is before its first).
    gErrorKind = TErrorKind::Range;
    gErrorMessage = e.what();
  } catch (...) {
    gErrorKind = TErrorKind::Other;
    gErrorMessage = "unknown error";
  }
}

// Runs Body, which returns T; on an exception keeps it and returns Failure.
template <typename T, typename TBody>
T Guard(T Failure, TBody&& Body) noexcept {
  try {
    return Body();
  } catch (...) {
    KeepError();
    return Failure;
  }
}

constexpr bool InRange(std::int32_t Day) noexcept { return Day >= kFirstDay && Day <= kLastDay; }

// Throws EConvertError for a day number outside 0001-01-01..9999-12-31.
void CheckDay(std::int32_t Day) {
  if (!InRange(Day)) {
    throw EConvertError("day number " + std::to_string(Day) +
                        " is outside 0001-01-01..9999-12-31");
  }
}

chr::year_month_day Civil(std::int32_t Day) { return CivilDay(Day); }

TEquinoxFormula FormulaOf(std::int32_t Formula) { return static_cast<TEquinoxFormula>(Formula); }

// Results of the calls that give lists: int32 records, read by the wrapper
// right after the call.
std::vector<std::int32_t> gResult;
// The buffer the wrapper copies bulk arguments into and reads answers from.
std::vector<std::uint8_t> gBuffer;

// What the buffer and the results keep between calls; more is given back
// after the call that needed it.
constexpr std::size_t kKeptBytes = std::size_t{1} << 20;

// Empties gResult for Size int32, giving back a large one's memory.
void ResetResult(std::size_t Size = 0) {
  if (gResult.capacity() * sizeof(std::int32_t) > kKeptBytes && Size * sizeof(std::int32_t) <= kKeptBytes) {
    std::vector<std::int32_t>().swap(gResult);
  }
  gResult.assign(Size, 0);
}

void TrimBuffer() {
  if (gBuffer.capacity() > kKeptBytes) std::vector<std::uint8_t>().swap(gBuffer);
}

// Text in the module's memory, as two int32: address and length in bytes.
void PutText(std::string_view Text, std::int32_t* Out) {
  Out[0] = static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(Text.data()));
  Out[1] = static_cast<std::int32_t>(Text.size());
}

// A holiday as 15 int32: day number, name number (kNameMeanings; -1 for a
// name of an official list that the table has not), kind, the day it stands
// in for (kNoDay when none), provisional, the name and the English name as
// PutText writes them, then the year, month and day of the date and of the
// day it stands in for (0 when none), which the wrapper writes out as text.
constexpr std::size_t kRecordSize = 15;

void PutDate(std::optional<chr::year_month_day> Date, std::int32_t* Out) {
  Out[0] = Date ? static_cast<int>(Date->year()) : 0;
  Out[1] = Date ? static_cast<std::int32_t>(static_cast<unsigned>(Date->month())) : 0;
  Out[2] = Date ? static_cast<std::int32_t>(static_cast<unsigned>(Date->day())) : 0;
}

void Put(const THoliday& Holiday, std::int32_t* Out) {
  std::int32_t name = -1;
  // The rules' names are views of the table itself.
  for (std::size_t i = 0; i < kNameCount && name < 0; ++i) {
    if (kUtf8Names[i].Data == Holiday.Name.data()) name = static_cast<std::int32_t>(i);
  }
  for (std::size_t i = 0; i < kNameCount && name < 0; ++i) {
    if (kUtf8Names[i].View() == Holiday.Name) name = static_cast<std::int32_t>(i);
  }
  Out[0] = DayNumber(chr::sys_days{Holiday.Date});
  Out[1] = name;
  Out[2] = static_cast<std::int32_t>(Holiday.Kind);
  Out[3] = Holiday.SubstituteFor ? DayNumber(chr::sys_days{*Holiday.SubstituteFor}) : kNoDay;
  Out[4] = Holiday.Provisional ? 1 : 0;
  PutText(Holiday.Name, Out + 5);
  PutText(Holiday.EnglishName, Out + 7);
  PutDate(Holiday.Date, Out + 9);
  PutDate(Holiday.SubstituteFor, Out + 12);
}

void PutAll(const std::vector<THoliday>& Holidays) {
  ResetResult(Holidays.size() * kRecordSize);
  for (std::size_t i = 0; i < Holidays.size(); ++i) Put(Holidays[i], &gResult[i * kRecordSize]);
}

// The holidays of the rules alone under each formula set, for the calls
// made without an official list.
const THolidayCalendar& RulesCalendar(TEquinoxFormula Formula) {
  static const THolidayCalendar kCalendars[kFormulaCount] = {
      THolidayCalendar(static_cast<TEquinoxFormula>(0)), THolidayCalendar(static_cast<TEquinoxFormula>(1)),
      THolidayCalendar(static_cast<TEquinoxFormula>(2))};
  return kCalendars[static_cast<std::size_t>(Formula)];
}

// Checks every day of a bulk call before it writes anything.
void CheckDays(const std::int32_t* Days, std::int32_t Count) {
  bool all = true;
  for (std::int32_t i = 0; i < Count; ++i) all &= InRange(Days[i]);
  if (all) [[likely]] return;
  for (std::int32_t i = 0; i < Count; ++i) CheckDay(Days[i]);
}

// The days 1949..2150 of the bulk calls' tables, kWordsDays days from
// kWordsFirst: a byte a day for the holidays (74 KB, in the second-level
// cache, and a load and a store a day where bits took a shift and a mask
// more); a calendar's business days in 64-day words, and its running count
// of business days.
constexpr TDayNumber kWordsFirst = FirstDayOfYear(1949);
constexpr std::uint32_t kWordsDays = static_cast<std::uint32_t>(FirstDayOfYear(2151) - kWordsFirst);
constexpr std::size_t kWordCount = kWordsDays / 64 + 1;  // of 64 days

// The index of Day in the tables, or a number past kWordsDays for a day outside them.
constexpr std::uint32_t WordIndex(std::int32_t Day) noexcept {
  return static_cast<std::uint32_t>(Day) - static_cast<std::uint32_t>(kWordsFirst);
}

// The holidays of 1949..2150 under each formula, 1 for a holiday and 0 for
// none, worked out on the first bulk call of the formula.
std::vector<std::uint8_t> gHolidayBytes[kFormulaCount];

const std::uint8_t* HolidayBytes(TEquinoxFormula Formula) {
  std::vector<std::uint8_t>& bytes = gHolidayBytes[static_cast<std::size_t>(Formula)];
  if (bytes.empty()) {
    std::vector<std::uint8_t> fresh(kWordsDays);
    for (std::uint32_t i = 0; i < kWordsDays; ++i) {
      fresh[i] = HolidayCode(Formula, kWordsFirst + static_cast<TDayNumber>(i)) != 0;
    }
    bytes = std::move(fresh);
  }
  return bytes.data();
}

// The settings a calendar is made from, kept so that it can be made again.
struct TSettings {
  THolidayCalendar Holidays;
  // None: the institution's own weekend, its Saturdays by date.
  std::optional<std::vector<chr::weekday>> Weekend;
  TInstitution Institution = TInstitution::National;
  std::vector<TDateRange> Closed, Open;

  TBusinessCalendar Make() const {
    TBusinessCalendar days(Holidays);
    if (Weekend) days.SetWeekend(*Weekend);
    days.SetInstitution(Institution);
    if (!Closed.empty()) days.AddClosed(Closed);
    if (!Open.empty()) days.AddOpen(Open);
    return days;
  }
};

// A calendar, with the running count of its business days over 1949..2150
// that the bulk counts read: Prefix[i] is the number of business days in
// [kWordsFirst, kWordsFirst + i), i <= kWordsDays, filled from IsBusinessDay
// on the first bulk count, and the same days as words for the bulk tests.
// These tables, and those the library builds for a calendar that is asked
// much, take some 1 MB; only the kLiveCalendars calendars used last keep
// them (Use), so that memory stays bounded however many calendars the
// collector has not yet freed.
struct TCalendar {
  TSettings Settings;
  TBusinessCalendar Days;
  std::vector<std::int32_t> Prefix;
  std::vector<std::uint64_t> Words;
  std::uint32_t Asks = 0;  // the calls since it last joined the live calendars

  // The library builds a calendar's tables of 1949..2150 on its 8th query
  // (calendar/internal/DenseDays.h); a calendar asked fewer times while it
  // was live, and without tables of its own, is kept as it is, so that
  // calendars used in turn are not made again and again.
  static constexpr std::uint32_t kAsksForTables = 8;
  bool Heavy() const { return Asks >= kAsksForTables || !Prefix.empty() || !Words.empty(); }

  explicit TCalendar(TSettings From) : Settings(std::move(From)), Days(Settings.Make()) {}

  void Fill() {
    std::vector<std::int32_t> prefix(kWordsDays + 1);
    std::vector<std::uint64_t> words(kWordCount);
    for (std::uint32_t i = 0; i < kWordsDays; ++i) {
      const bool open = Days.IsBusinessDay(CivilDay(kWordsFirst + static_cast<TDayNumber>(i)));
      prefix[i + 1] = prefix[i] + (open ? 1 : 0);
      if (open) words[i / 64] |= std::uint64_t{1} << (i % 64);
    }
    Prefix = std::move(prefix);
    Words = std::move(words);
  }
  const std::int32_t* Counts() {
    if (Prefix.empty()) Fill();
    return Prefix.data();
  }
  const std::uint64_t* BusinessWords() {
    if (Words.empty()) Fill();
    return Words.data();
  }
  // Gives back the memory of the tables: the calendar is made again from
  // its settings, which cannot fail, as they made it once.
  void MakeSlim() {
    std::vector<std::int32_t>().swap(Prefix);
    std::vector<std::uint64_t>().swap(Words);
    Days = Settings.Make();
  }
};

// The calendars used last, the latest first.
constexpr std::size_t kLiveCalendars = 8;
TCalendar* gLive[kLiveCalendars] = {};

// Marks Calendar as used: it joins the live calendars, and the one it
// pushes out of them gives back its tables' memory.
TCalendar* Use(TCalendar* Calendar) {
  if (Calendar->Asks < TCalendar::kAsksForTables) ++Calendar->Asks;
  if (gLive[0] == Calendar) return Calendar;
  TCalendar* out = Calendar;
  for (TCalendar*& live : gLive) {
    std::swap(live, out);
    if (out == Calendar || out == nullptr) break;
  }
  if (out != nullptr && out != Calendar) {
    if (out->Heavy()) out->MakeSlim();
    out->Asks = 0;
  }
  return Calendar;
}

void Forget(TCalendar* Calendar) {
  for (TCalendar*& live : gLive) {
    if (live == Calendar) live = nullptr;
  }
}

// A pair's business days from a calendar's running count: those of
// [From, To), or of (To, From] = [To + 1, From + 1) negated, are
// Prefix[Last] - Prefix[First] either way, with First and Last the indices
// of From + R and To + R, R 1 when To < From and 0 otherwise. R comes from
// the sign of To - From, without a branch on the order, which is as random
// as the spans; in unsigned arithmetic, which wraps only where a day is far
// outside the count.
struct TSpan {
  std::uint32_t First, Last;
  constexpr bool InCount() const noexcept { return First <= kWordsDays && Last <= kWordsDays; }
};

constexpr TSpan SpanOf(std::int32_t From, std::int32_t To) noexcept {
  const std::uint32_t r = (static_cast<std::uint32_t>(To) - static_cast<std::uint32_t>(From)) >> 31;
  return {WordIndex(From) + r, WordIndex(To) + r};
}

TRoll RollOf(std::int32_t Roll) {
  if (Roll < 0 || Roll > 3) throw std::invalid_argument("unknown roll " + std::to_string(Roll));
  return static_cast<TRoll>(Roll);
}

}  // namespace

// The error of the last call that failed: its kind (TErrorKind) and message.
SS_EXPORT std::int32_t ss_error_kind() { return static_cast<std::int32_t>(gErrorKind); }
SS_EXPORT const char* ss_error_message() { return gErrorMessage.c_str(); }

// A buffer of at least Bytes bytes (null when memory runs out); valid until
// the next ss_buffer.
SS_EXPORT void* ss_buffer(std::uint32_t Bytes) {
  return Guard<void*>(nullptr, [&]() -> void* {
    if (gBuffer.size() < Bytes || gBuffer.empty()) gBuffer.resize(std::max<std::size_t>(Bytes, 64));
    return gBuffer.data();
  });
}
SS_EXPORT const std::int32_t* ss_result() { return gResult.data(); }

// The names: Number 0..ss_name_count()-1, as UTF-8 bytes at a pointer with
// a length.
SS_EXPORT std::int32_t ss_name_count() { return static_cast<std::int32_t>(kNameCount); }
SS_EXPORT const char* ss_name(std::int32_t Number) { return kUtf8Names[Number].Data; }
SS_EXPORT std::int32_t ss_name_size(std::int32_t Number) { return kUtf8Names[Number].Size; }
SS_EXPORT const char* ss_english_name(std::int32_t Number) {
  return kNameMeanings[Number].English.data();
}
SS_EXPORT std::int32_t ss_english_name_size(std::int32_t Number) {
  return static_cast<std::int32_t>(kNameMeanings[Number].English.size());
}
SS_EXPORT std::int32_t ss_last_announced_year() { return kLastAnnouncedYear; }

// The day number of Year-Month-Day; kNoDay with the library's message when
// the date is impossible or outside 0001..9999.
SS_EXPORT std::int32_t ss_day(std::int32_t Year, std::int32_t Month, std::int32_t Day) {
  return Guard(kNoDay, [&] {
    // What std::chrono's year, month and day hold; the library names the rest.
    if (Year < -32767 || Year > 32767 || Month < 0 || Month > 255 || Day < 0 || Day > 255) {
      throw EConvertError("invalid date: year " + std::to_string(Year) + ", month " +
                          std::to_string(Month) + ", day " + std::to_string(Day) +
                          " is outside 0001-01-01..9999-12-31");
    }
    return CheckedDay(chr::year{Year} / chr::month{static_cast<unsigned>(Month)} /
                      chr::day{static_cast<unsigned>(Day)});
  });
}

// The date of Day, 0001-01-01..9999-12-31, as year << 9 | month << 5 | day.
SS_EXPORT std::int32_t ss_civil(std::int32_t Day) {
  const chr::year_month_day date = Civil(Day);
  return static_cast<int>(date.year()) << 9 | static_cast<std::int32_t>(static_cast<unsigned>(date.month())) << 5 |
         static_cast<std::int32_t>(static_cast<unsigned>(date.day()));
}

// The holiday code of Day (0: none, otherwise name number + 1); -1 on error.
SS_EXPORT std::int32_t ss_code(std::int32_t Formula, std::int32_t Day) {
  return Guard<std::int32_t>(-1, [&] {
    CheckDay(Day);
    return static_cast<std::int32_t>(HolidayCode(FormulaOf(Formula), Day));
  });
}

// The codes of Count days into Out; with Flags 1, 1 for a holiday and 0 for
// none instead. 0, or -1 on error (Out then partly written, when a day
// reaches an equinox the formula set cannot give).
SS_EXPORT std::int32_t ss_codes(std::int32_t Formula, const std::int32_t* Days, std::uint8_t* Out,
                                std::int32_t Count, std::int32_t Flags) {
  return Guard<std::int32_t>(-1, [&] {
    const TEquinoxFormula formula = FormulaOf(Formula);
    // The days of 1949..2150 from the bytes in one pass; the others, when
    // there are any, after all days are checked.
    bool others = false;
    if (Flags == 1) {
      const std::uint8_t* const holidays = HolidayBytes(formula);
      SS_UNROLL_4
      for (std::int32_t i = 0; i < Count; ++i) {
        const std::uint32_t at = WordIndex(Days[i]);
        if (at < kWordsDays) [[likely]] {
          Out[i] = holidays[at];
        } else {
          others = true;
        }
      }
    } else {
      others = true;
    }
    if (others) {
      CheckDays(Days, Count);
      for (std::int32_t i = 0; i < Count; ++i) {
        if (Flags == 1 && WordIndex(Days[i]) < kWordsDays) continue;
        const THolidayCode code = HolidayCode(formula, Days[i]);
        Out[i] = Flags == 1 ? code != 0 : code;
      }
    }
    return 0;
  });
}

// The holidays of the rules under Formula, for the calls below that take a
// holiday calendar.
SS_EXPORT const THolidayCalendar* ss_rules_calendar(std::int32_t Formula) {
  return &RulesCalendar(FormulaOf(Formula));
}

// The holiday on Day into ss_result() (one record): 1, 0 for none, -1 on error.
SS_EXPORT std::int32_t ss_holiday_on(const THolidayCalendar* Holidays, std::int32_t Day) {
  return Guard<std::int32_t>(-1, [&] {
    CheckDay(Day);
    const std::optional<THoliday> found = Holidays->HolidayOn(Civil(Day));
    ResetResult(kRecordSize);
    if (!found) return 0;
    Put(*found, gResult.data());
    return 1;
  });
}

// 1 when Day is a holiday, 0 when not, -1 on error.
SS_EXPORT std::int32_t ss_is_holiday(const THolidayCalendar* Holidays, std::int32_t Day) {
  return Guard<std::int32_t>(-1, [&] {
    CheckDay(Day);
    return static_cast<std::int32_t>(Holidays->IsHoliday(Civil(Day)));
  });
}

// For each of Count days, 1 for a holiday and 0 for none into Out; 0, or -1
// on error (Out then partly written). Days are checked before any is looked up.
SS_EXPORT std::int32_t ss_is_holidays(const THolidayCalendar* Holidays, const std::int32_t* Days,
                                      std::uint8_t* Out, std::int32_t Count) {
  return Guard<std::int32_t>(-1, [&] {
    CheckDays(Days, Count);
    for (std::int32_t i = 0; i < Count; ++i) Out[i] = Holidays->IsHoliday(Civil(Days[i]));
    return 0;
  });
}

// The holidays of From..To (both included) into ss_result(): their number,
// -1 on error (To before From among them).
SS_EXPORT std::int32_t ss_holidays_between(const THolidayCalendar* Holidays, std::int32_t From,
                                           std::int32_t To) {
  return Guard<std::int32_t>(-1, [&] {
    CheckDay(From);
    CheckDay(To);
    if (To < From) {
      throw std::invalid_argument("reversed range: " + FormatIsoDate(Civil(From)) + " is after " +
                                  FormatIsoDate(Civil(To)));
    }
    PutAll(Holidays->HolidaysBetween(Civil(From), Civil(To)));
    return static_cast<std::int32_t>(gResult.size() / kRecordSize);
  });
}

// Up to Count holidays after Day (Direction 1) or before it (-1), in date
// order, into ss_result(): their number (fewer at the ends of 0001..9999),
// -1 on error.
SS_EXPORT std::int32_t ss_neighbours(const THolidayCalendar* Holidays, std::int32_t Day,
                                     std::int32_t Count, std::int32_t Direction) {
  return Guard<std::int32_t>(-1, [&] {
    CheckDay(Day);
    std::vector<THoliday> found;
    chr::year_month_day at = Civil(Day);
    while (static_cast<std::int32_t>(found.size()) < Count) {
      const std::optional<THoliday> next =
          Direction > 0 ? Holidays->NextHoliday(at) : Holidays->PreviousHoliday(at);
      if (!next) break;
      found.push_back(*next);
      at = next->Date;
    }
    if (Direction < 0) std::reverse(found.begin(), found.end());
    PutAll(found);
    return static_cast<std::int32_t>(found.size());
  });
}

// The Cabinet Office's list from the bytes of its file, as the command line
// reads it; a refused file throws std::invalid_argument with the reader's
// message, "official list:LINE: ...".
TOfficialList ReadOfficialBytes(std::string_view Bytes) {
  try {
    return calendar::ReadOfficialList(Bytes);
  } catch (const calendar::EOfficialListError& E) {
    throw std::invalid_argument(std::string("official list:") + E.what());
  }
}

SS_EXPORT TOfficialList* ss_official_read(const char* Bytes, std::uint32_t Size) {
  return Guard<TOfficialList*>(nullptr, [&] {
    auto list = std::make_unique<TOfficialList>(ReadOfficialBytes({Bytes, Size}));
    TrimBuffer();
    return list.release();
  });
}

SS_EXPORT void ss_official_free(TOfficialList* List) { delete List; }

// The list's days into ss_result() as records of 3 int32, the day number and
// the name as PutText writes it: their number, -1 on error.
SS_EXPORT std::int32_t ss_official_days(const TOfficialList* List) {
  return Guard<std::int32_t>(-1, [&] {
    const std::span<const TOfficialDay> days = List->Days();
    ResetResult(days.size() * 3);
    for (std::size_t i = 0; i < days.size(); ++i) {
      gResult[3 * i] = DayNumber(chr::sys_days{days[i].Date});
      PutText(days[i].Name, &gResult[3 * i + 1]);
    }
    return static_cast<std::int32_t>(days.size());
  });
}

// calendar::IncompleteYears of List under Formula into ss_result() as
// records of 3 int32, the year and the list's and the rules' counts (a
// year's, 366 at most): their number, -1 on error.
SS_EXPORT std::int32_t ss_official_incomplete_years(std::int32_t Formula, const TOfficialList* List) {
  return Guard<std::int32_t>(-1, [&] {
    const std::vector<calendar::TIncompleteYear> years = calendar::IncompleteYears(*List, FormulaOf(Formula));
    ResetResult(years.size() * 3);
    for (std::size_t i = 0; i < years.size(); ++i) {
      gResult[3 * i] = static_cast<int>(years[i].Year);
      gResult[3 * i + 1] = static_cast<std::int32_t>(years[i].Listed);
      gResult[3 * i + 2] = static_cast<std::int32_t>(years[i].Rules);
    }
    return static_cast<std::int32_t>(years.size());
  });
}

// The holidays of the rules under Formula with List over them; null on error.
SS_EXPORT THolidayCalendar* ss_listed_calendar(std::int32_t Formula, const TOfficialList* List) {
  return Guard<THolidayCalendar*>(nullptr, [&] {
    return std::make_unique<THolidayCalendar>(FormulaOf(Formula), *List).release();
  });
}

SS_EXPORT void ss_listed_calendar_free(THolidayCalendar* Holidays) { delete Holidays; }

// The institutions, Number 0.. as TInstitution numbers them, while
// ss_institution_size is not 0: their names as UTF-8 at an address.
namespace {
std::optional<TInstitution> InstitutionOf(std::int32_t Number) {
  if (Number < 0 || Number > 255) return std::nullopt;
  const auto institution = static_cast<TInstitution>(Number);
  // InstitutionName names a value outside the enumeration as its first one.
  if (InstitutionNamed(InstitutionName(institution)) != institution) return std::nullopt;
  return institution;
}
}  // namespace

SS_EXPORT const char* ss_institution_name(std::int32_t Number) {
  const std::optional<TInstitution> institution = InstitutionOf(Number);
  return institution ? InstitutionName(*institution).data() : nullptr;
}
SS_EXPORT std::int32_t ss_institution_size(std::int32_t Number) {
  const std::optional<TInstitution> institution = InstitutionOf(Number);
  return institution ? static_cast<std::int32_t>(InstitutionName(*institution).size()) : 0;
}

// Checks Count day numbers: 0, or -1 with the message of the first outside
// 0001-01-01..9999-12-31.
SS_EXPORT std::int32_t ss_check_days(const std::int32_t* Days, std::int32_t Count) {
  return Guard<std::int32_t>(-1, [&] {
    CheckDays(Days, Count);
    return 0;
  });
}

// A business calendar on the holidays of Holidays: Weekend a mask (bit w
// closes weekday w, 0 = Sunday) for every date, or -1 for the calendar's
// own, its Saturdays by date; Ranges holds ClosedCount closed then
// OpenCount open (first, last) day-number pairs. Null on error.
SS_EXPORT TCalendar* ss_calendar_new(const THolidayCalendar* Holidays, std::int32_t Weekend,
                                     std::int32_t Institution, const std::int32_t* Ranges,
                                     std::int32_t ClosedCount, std::int32_t OpenCount) {
  return Guard<TCalendar*>(nullptr, [&] {
    const std::optional<TInstitution> institution = InstitutionOf(Institution);
    if (!institution) throw std::invalid_argument("unknown institution " + std::to_string(Institution));
    TSettings settings{*Holidays, {}, *institution, {}, {}};
    if (Weekend < -1 || Weekend > 0x7F)
      throw std::invalid_argument("weekend mask " + std::to_string(Weekend) +
                                  " is outside 0..127 (or -1, the calendar's own)");
    if (Weekend >= 0) {
      settings.Weekend.emplace();
      for (unsigned w = 0; w < 7; ++w) {
        if ((Weekend >> w & 1) != 0) settings.Weekend->emplace_back(w);
      }
    }
    for (std::int32_t i = 0; i < ClosedCount + OpenCount; ++i) {
      CheckDay(Ranges[2 * i]);
      CheckDay(Ranges[2 * i + 1]);
      (i < ClosedCount ? settings.Closed : settings.Open)
          .push_back({Civil(Ranges[2 * i]), Civil(Ranges[2 * i + 1])});
    }
    auto calendar = std::make_unique<TCalendar>(std::move(settings));
    TrimBuffer();
    return Use(calendar.release());
  });
}

SS_EXPORT void ss_calendar_free(TCalendar* Calendar) {
  Forget(Calendar);
  delete Calendar;
}

// The reasons Day is closed into ss_result(), as records of 13 int32: the
// kind (TClosedReasonKind), then the key, the Japanese and the English text,
// the source's key, Japanese and English text, each as PutText writes it.
// Their number, -1 on error.
SS_EXPORT std::int32_t ss_closed_reasons(TCalendar* Calendar, std::int32_t Day) {
  return Guard<std::int32_t>(-1, [&] {
    CheckDay(Day);
    const std::vector<TClosedReason> reasons = Use(Calendar)->Days.ClosedReasons(Civil(Day));
    ResetResult(reasons.size() * 13);
    for (std::size_t i = 0; i < reasons.size(); ++i) {
      std::int32_t* out = &gResult[13 * i];
      const TClosedReason& r = reasons[i];
      out[0] = static_cast<std::int32_t>(r.Kind);
      PutText(r.Key, out + 1);
      PutText(r.Japanese, out + 3);
      PutText(r.English, out + 5);
      PutText(r.Source.Key, out + 7);
      PutText(r.Source.Japanese, out + 9);
      PutText(r.Source.English, out + 11);
    }
    return static_cast<std::int32_t>(reasons.size());
  });
}

// 1 for a business day, 0 for none, -1 on error.
SS_EXPORT std::int32_t ss_is_business_day(TCalendar* Calendar, std::int32_t Day) {
  return Guard<std::int32_t>(-1, [&] {
    CheckDay(Day);
    return static_cast<std::int32_t>(Use(Calendar)->Days.IsBusinessDay(Civil(Day)));
  });
}

SS_EXPORT std::int32_t ss_adjust(TCalendar* Calendar, std::int32_t Day,
                                 std::int32_t Roll) {
  return Guard(kNoDay, [&] {
    CheckDay(Day);
    return DayNumber(chr::sys_days{Use(Calendar)->Days.Adjust(Civil(Day), RollOf(Roll))});
  });
}

// Count is a whole number in a double, as JavaScript gives it.
SS_EXPORT std::int32_t ss_advance(TCalendar* Calendar, std::int32_t Day, double Count,
                                  std::int32_t Roll) {
  return Guard(kNoDay, [&] {
    CheckDay(Day);
    const double clamped = std::fmax(std::fmin(Count, 9.0e18), -9.0e18);
    return DayNumber(chr::sys_days{
        Use(Calendar)->Days.Advance(Civil(Day), static_cast<std::int64_t>(clamped), RollOf(Roll))});
  });
}

// The business days in [From, To), negated (To, From] when To < From; NaN on error.
SS_EXPORT double ss_between(TCalendar* Calendar, std::int32_t From, std::int32_t To) {
  return Guard(std::nan(""), [&] {
    CheckDay(From);
    CheckDay(To);
    return static_cast<double>(Use(Calendar)->Days.BusinessDaysBetween(Civil(From), Civil(To)));
  });
}

// The bulk forms: Count days (and counts or second days) in, Count answers
// out; 0, or -1 on error.
SS_EXPORT std::int32_t ss_is_business_days(TCalendar* Calendar, const std::int32_t* Days,
                                           std::uint8_t* Out, std::int32_t Count) {
  return Guard<std::int32_t>(-1, [&] {
    const std::uint64_t* const words = Use(Calendar)->BusinessWords();
    bool others = false;
    for (std::int32_t i = 0; i < Count; ++i) {
      const std::uint32_t at = WordIndex(Days[i]);
      if (at < kWordsDays) [[likely]] {
        Out[i] = static_cast<std::uint8_t>(words[at / 64] >> (at % 64) & 1);
      } else {
        others = true;
      }
    }
    if (others) {
      CheckDays(Days, Count);
      for (std::int32_t i = 0; i < Count; ++i) {
        if (WordIndex(Days[i]) >= kWordsDays) Out[i] = Use(Calendar)->Days.IsBusinessDay(Civil(Days[i]));
      }
    }
    return 0;
  });
}

SS_EXPORT std::int32_t ss_adjust_days(TCalendar* Calendar, const std::int32_t* Days,
                                      std::int32_t* Out, std::int32_t Count, std::int32_t Roll) {
  return Guard<std::int32_t>(-1, [&] {
    CheckDays(Days, Count);
    const TRoll roll = RollOf(Roll);
    std::vector<std::int32_t> out(static_cast<std::size_t>(Count));
    for (std::int32_t i = 0; i < Count; ++i) {
      out[i] = DayNumber(chr::sys_days{Use(Calendar)->Days.Adjust(Civil(Days[i]), roll)});
    }
    std::memcpy(Out, out.data(), out.size() * sizeof(std::int32_t));
    return 0;
  });
}

SS_EXPORT std::int32_t ss_advance_days(TCalendar* Calendar, const std::int32_t* Days,
                                       const std::int32_t* Counts, std::int32_t* Out,
                                       std::int32_t Count, std::int32_t Roll) {
  return Guard<std::int32_t>(-1, [&] {
    CheckDays(Days, Count);
    const TRoll roll = RollOf(Roll);
    std::vector<std::int32_t> out(static_cast<std::size_t>(Count));
    for (std::int32_t i = 0; i < Count; ++i) {
      out[i] = DayNumber(chr::sys_days{Use(Calendar)->Days.Advance(Civil(Days[i]), Counts[i], roll)});
    }
    std::memcpy(Out, out.data(), out.size() * sizeof(std::int32_t));
    return 0;
  });
}

SS_EXPORT std::int32_t ss_between_days(TCalendar* Calendar, const std::int32_t* From,
                                       const std::int32_t* To, std::int32_t* Out,
                                       std::int32_t Count) {
  return Guard<std::int32_t>(-1, [&] {
    const std::int32_t* const prefix = Use(Calendar)->Counts();
    // The spans within 1949..2150 from the running count in one pass; the
    // others, when there are any, after all days are checked.
    bool others = false;
    SS_UNROLL_4
    for (std::int32_t i = 0; i < Count; ++i) {
      const TSpan span = SpanOf(From[i], To[i]);
      if (span.InCount()) [[likely]] {
        Out[i] = prefix[span.Last] - prefix[span.First];
      } else {
        others = true;
      }
    }
    if (others) {
      CheckDays(From, Count);
      CheckDays(To, Count);
      // Out may be partly written when a span outside 1949..2150 throws.
      for (std::int32_t i = 0; i < Count; ++i) {
        if (SpanOf(From[i], To[i]).InCount()) continue;
        Out[i] = static_cast<std::int32_t>(
            Use(Calendar)->Days.BusinessDaysBetween(Civil(From[i]), Civil(To[i])));
      }
    }
    return 0;
  });
}

// The business days of [From, To) into ss_result(): their number, -1 on error.
SS_EXPORT std::int32_t ss_business_days(TCalendar* Calendar, std::int32_t From,
                                        std::int32_t To) {
  return Guard<std::int32_t>(-1, [&] {
    CheckDay(From);
    CheckDay(To);
    ResetResult();
    for (std::int32_t day = From; day < To; ++day) {
      if (Use(Calendar)->Days.IsBusinessDay(Civil(day))) gResult.push_back(day);
    }
    return static_cast<std::int32_t>(gResult.size());
  });
}

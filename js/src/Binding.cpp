// The functions the JavaScript wrapper calls: plain C functions over day
// numbers (days since 1970-01-01) and int32 records in the module's memory.
// No exception leaves them: each catches, keeps the message and its kind for
// ss_error_message and ss_error_kind, and returns its failure value, so that
// the module keeps answering after any error.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "calendar/BusinessCalendar.h"
#include "calendar/DateUtils.h"
#include "calendar/DayNumbers.h"
#include "calendar/Equinox.h"
#include "calendar/HolidayList.h"
#include "calendar/OfficialList.h"

#define SS_EXPORT extern "C" __attribute__((used, visibility("default")))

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

// The message and kind of the exception in flight, the kind by its type.
void KeepError() noexcept {
  try {
    throw;
  } catch (const EEquinoxError& e) {
    gErrorKind = TErrorKind::Equinox;
    gErrorMessage = e.what();
    // The ephemeris's way past its years, in the wrapper's own words.
    if (e.Formula() == efEphemeris) gErrorMessage += " ({formula: \"new\"})";
  } catch (const std::bad_alloc&) {
    gErrorKind = TErrorKind::Memory;
    gErrorMessage = "memory ran out";
  } catch (const std::exception& e) {
    // EConvertError (a date outside 0001..9999 or impossible),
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

constexpr std::int32_t NumberOf(chr::sys_days Day) noexcept {
  return static_cast<std::int32_t>(Day.time_since_epoch().count());
}
constexpr std::int32_t NumberOf(chr::year_month_day Day) noexcept { return NumberOf(chr::sys_days{Day}); }
constexpr chr::sys_days SysDay(std::int32_t Day) noexcept { return chr::sys_days{chr::days{Day}}; }

constexpr std::int32_t kFirstDay = NumberOf(chr::year{1} / chr::January / 1);
constexpr std::int32_t kLastDay = NumberOf(chr::year{9999} / chr::December / 31);

constexpr bool InRange(std::int32_t Day) noexcept { return Day >= kFirstDay && Day <= kLastDay; }

// Throws the library's EConvertError for a day number outside
// 0001-01-01..9999-12-31, which its day-number queries throw before they
// look at the day's year.
void CheckDay(std::int32_t Day) {
  if (InRange(Day)) [[likely]] return;
  HolidayCodeOn(SysDay(Day), efNew);
  throw std::invalid_argument("day number " + std::to_string(Day) + " is outside 0001..9999");
}

// The date of Day, 0001-01-01..9999-12-31.
chr::year_month_day Civil(std::int32_t Day) { return chr::year_month_day{SysDay(Day)}; }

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

// A holiday as 15 int32: day number, name number (its holiday code less 1,
// as HolidayNamesOf numbers the names; -1 for a name of an official list
// that the rules have not), kind, the day it stands in for (kNoDay when
// none), provisional, the name and the English name as
// PutText writes them, then the year, month and day of the date and of the
// day it stands in for (0 when none), which the wrapper writes out as text.
constexpr std::size_t kRecordSize = 15;

void PutDate(std::optional<chr::year_month_day> Date, std::int32_t* Out) {
  Out[0] = Date ? static_cast<int>(Date->year()) : 0;
  Out[1] = Date ? static_cast<std::int32_t>(static_cast<unsigned>(Date->month())) : 0;
  Out[2] = Date ? static_cast<std::int32_t>(static_cast<unsigned>(Date->day())) : 0;
}

// Holiday, one of Holidays.
void Put(const THolidayCalendar& Holidays, const THoliday& Holiday, std::int32_t* Out) {
  // The code of the day, where its name is the code's: a list may name a
  // day of the rules in its own words.
  const THolidayCode code = Holidays.HolidayCodeOn(chr::sys_days{Holiday.Date});
  const bool named = code != kNoHoliday && code <= kLastHolidayCode &&
                     HolidayNamesOf(code).Name == Holiday.Name;
  Out[0] = NumberOf(Holiday.Date);
  Out[1] = named ? static_cast<std::int32_t>(code) - 1 : -1;
  Out[2] = static_cast<std::int32_t>(Holiday.Kind);
  Out[3] = Holiday.SubstituteFor ? NumberOf(*Holiday.SubstituteFor) : kNoDay;
  Out[4] = Holiday.Provisional ? 1 : 0;
  PutText(Holiday.Name, Out + 5);
  PutText(Holiday.EnglishName, Out + 7);
  PutDate(Holiday.Date, Out + 9);
  PutDate(Holiday.SubstituteFor, Out + 12);
}

void PutAll(const THolidayCalendar& Holidays, const std::vector<THoliday>& Found) {
  ResetResult(Found.size() * kRecordSize);
  for (std::size_t i = 0; i < Found.size(); ++i) Put(Holidays, Found[i], &gResult[i * kRecordSize]);
}

// The holidays of the rules alone under each formula set, for the calls
// made without an official list.
const THolidayCalendar& RulesCalendar(TEquinoxFormula Formula) {
  static const THolidayCalendar kCalendars[] = {
      THolidayCalendar(static_cast<TEquinoxFormula>(0)), THolidayCalendar(static_cast<TEquinoxFormula>(1)),
      THolidayCalendar(static_cast<TEquinoxFormula>(2))};
  return kCalendars[static_cast<std::size_t>(Formula)];
}

// Throws the library's EConvertError for the first day of Days outside
// 0001-01-01..9999-12-31, if there is one.
void CheckDays(std::span<const std::int32_t> Days) {
  bool all = true;
  for (const std::int32_t day : Days) all &= InRange(day);
  if (all) [[likely]] return;
  for (const std::int32_t day : Days) CheckDay(day);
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

// A calendar and the settings it is made from. The library shares the
// tables of 1949..2150 between calendars without closed or open days of
// their own; one with its own builds its tables (some 3 MB) on its 8th
// query (calendar/BusinessCalendar.h). Only the kLiveCalendars calendars
// used last keep them (Use), so that memory stays bounded however many
// calendars the collector has not yet freed.
struct TCalendar {
  TSettings Settings;
  TBusinessCalendar Days;
  std::uint32_t Asks = 0;  // the calls since it last joined the live calendars

  // A calendar asked fewer times than the library waits for before it
  // builds tables, while it was live, is kept as it is, so that calendars
  // used in turn are not made again and again.
  static constexpr std::uint32_t kAsksForTables = 8;
  bool Heavy() const { return Asks >= kAsksForTables; }

  explicit TCalendar(TSettings From) : Settings(std::move(From)), Days(Settings.Make()) {}

  // Gives back the memory of the tables: the calendar is made again from
  // its settings, which cannot fail, as they made it once.
  void MakeSlim() { Days = Settings.Make(); }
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

// The names: Number 0..ss_name_count()-1, the holiday code less 1, as
// UTF-8 bytes at a pointer with a length.
namespace {
THolidayNames NamesOf(std::int32_t Number) {
  return HolidayNamesOf(static_cast<THolidayCode>(Number + 1));
}
}  // namespace
SS_EXPORT std::int32_t ss_name_count() { return kLastHolidayCode; }
SS_EXPORT const char* ss_name(std::int32_t Number) { return NamesOf(Number).Name.data(); }
SS_EXPORT std::int32_t ss_name_size(std::int32_t Number) {
  return static_cast<std::int32_t>(NamesOf(Number).Name.size());
}
SS_EXPORT const char* ss_english_name(std::int32_t Number) {
  return NamesOf(Number).EnglishName.data();
}
SS_EXPORT std::int32_t ss_english_name_size(std::int32_t Number) {
  return static_cast<std::int32_t>(NamesOf(Number).EnglishName.size());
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
    const chr::year_month_day date{chr::year{Year}, chr::month{static_cast<unsigned>(Month)},
                                   chr::day{static_cast<unsigned>(Day)}};
    if (!date.ok()) throw EConvertError("invalid date " + FormatIsoDate(date));
    CheckDay(NumberOf(date));
    return NumberOf(date);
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
    return static_cast<std::int32_t>(HolidayCodeOn(SysDay(Day), FormulaOf(Formula)));
  });
}

// The codes of Count days into Out; with Flags 1, 1 for a holiday and 0 for
// none instead. 0, or -1 on error (Out then partly written).
SS_EXPORT std::int32_t ss_codes(std::int32_t Formula, const std::int32_t* Days, std::uint8_t* Out,
                                std::int32_t Count, std::int32_t Flags) {
  return Guard<std::int32_t>(-1, [&] {
    const TEquinoxFormula formula = FormulaOf(Formula);
    const std::span<const std::int32_t> days(Days, static_cast<std::size_t>(Count));
    const std::span<std::uint8_t> out(Out, days.size());
    if (Flags == 1) {
      IsHoliday(days, out, formula);
    } else {
      HolidayCodes(days, out, formula);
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
    Put(*Holidays, *found, gResult.data());
    return 1;
  });
}

// 1 when Day is a holiday, 0 when not, -1 on error.
SS_EXPORT std::int32_t ss_is_holiday(const THolidayCalendar* Holidays, std::int32_t Day) {
  return Guard<std::int32_t>(-1, [&] {
    return static_cast<std::int32_t>(Holidays->IsHoliday(SysDay(Day)));
  });
}

// For each of Count days, 1 for a holiday and 0 for none into Out; 0, or -1
// on error (Out then partly written).
SS_EXPORT std::int32_t ss_is_holidays(const THolidayCalendar* Holidays, const std::int32_t* Days,
                                      std::uint8_t* Out, std::int32_t Count) {
  return Guard<std::int32_t>(-1, [&] {
    const std::span<const std::int32_t> days(Days, static_cast<std::size_t>(Count));
    Holidays->IsHoliday(days, {Out, days.size()});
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
    PutAll(*Holidays, Holidays->HolidaysBetween(Civil(From), Civil(To)));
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
    PutAll(*Holidays, found);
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
      gResult[3 * i] = NumberOf(days[i].Date);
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
    CheckDays({Days, static_cast<std::size_t>(Count)});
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
    return static_cast<std::int32_t>(Use(Calendar)->Days.IsBusinessDay(SysDay(Day)));
  });
}

SS_EXPORT std::int32_t ss_adjust(TCalendar* Calendar, std::int32_t Day,
                                 std::int32_t Roll) {
  return Guard(kNoDay, [&] {
    const TRoll roll = RollOf(Roll);
    return NumberOf(Use(Calendar)->Days.Adjust(SysDay(Day), roll));
  });
}

// Count is a whole number in a double, as JavaScript gives it.
SS_EXPORT std::int32_t ss_advance(TCalendar* Calendar, std::int32_t Day, double Count,
                                  std::int32_t Roll) {
  return Guard(kNoDay, [&] {
    const TRoll roll = RollOf(Roll);
    const double clamped = std::fmax(std::fmin(Count, 9.0e18), -9.0e18);
    return NumberOf(
        Use(Calendar)->Days.Advance(SysDay(Day), static_cast<std::int64_t>(clamped), roll));
  });
}

// The business days in [From, To), negated (To, From] when To < From; NaN on error.
SS_EXPORT double ss_between(TCalendar* Calendar, std::int32_t From, std::int32_t To) {
  return Guard(std::nan(""), [&] {
    CheckDay(From);
    CheckDay(To);
    return static_cast<double>(Use(Calendar)->Days.BusinessDaysBetween(SysDay(From), SysDay(To)));
  });
}

// The bulk forms: Count days (and counts or second days) in, Count answers
// out; 0, or -1 on error, with Out written up to the failing item (the
// wrapper looks for a day outside 0001..9999 with ss_check_days then).
SS_EXPORT std::int32_t ss_is_business_days(TCalendar* Calendar, const std::int32_t* Days,
                                           std::uint8_t* Out, std::int32_t Count) {
  return Guard<std::int32_t>(-1, [&] {
    const std::span<const std::int32_t> days(Days, static_cast<std::size_t>(Count));
    const TBusinessCalendar& calendar = Use(Calendar)->Days;
    calendar.IsBusinessDay(days, {Out, days.size()});
    return 0;
  });
}

SS_EXPORT std::int32_t ss_adjust_days(TCalendar* Calendar, const std::int32_t* Days,
                                      std::int32_t* Out, std::int32_t Count, std::int32_t Roll) {
  return Guard<std::int32_t>(-1, [&] {
    const TRoll roll = RollOf(Roll);
    const std::span<const std::int32_t> days(Days, static_cast<std::size_t>(Count));
    const TBusinessCalendar& calendar = Use(Calendar)->Days;
    calendar.Adjust(days, {Out, days.size()}, roll);
    return 0;
  });
}

SS_EXPORT std::int32_t ss_advance_days(TCalendar* Calendar, const std::int32_t* Days,
                                       const std::int32_t* Counts, std::int32_t* Out,
                                       std::int32_t Count, std::int32_t Roll) {
  return Guard<std::int32_t>(-1, [&] {
    const TRoll roll = RollOf(Roll);
    const std::span<const std::int32_t> days(Days, static_cast<std::size_t>(Count));
    const TBusinessCalendar& calendar = Use(Calendar)->Days;
    calendar.Advance(days, {Counts, days.size()}, {Out, days.size()}, roll);
    return 0;
  });
}

SS_EXPORT std::int32_t ss_between_days(TCalendar* Calendar, const std::int32_t* From,
                                       const std::int32_t* To, std::int32_t* Out,
                                       std::int32_t Count) {
  return Guard<std::int32_t>(-1, [&] {
    const std::span<const std::int32_t> from(From, static_cast<std::size_t>(Count));
    const std::span<const std::int32_t> to(To, from.size());
    const TBusinessCalendar& calendar = Use(Calendar)->Days;
    calendar.BusinessDaysBetween(from, to, {Out, from.size()});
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
      if (Use(Calendar)->Days.IsBusinessDay(SysDay(day))) gResult.push_back(day);
    }
    return static_cast<std::int32_t>(gResult.size());
  });
}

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
#include <string>
#include <vector>

#include "calendar/BusinessCalendar.h"
#include "calendar/HolidayList.h"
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

// A holiday as 5 int32: day number, name number (kNameMeanings), kind, the
// day it stands in for (kNoDay when none), provisional.
constexpr std::size_t kRecordSize = 5;

void Put(const THoliday& Holiday, std::int32_t* Out) {
  std::int32_t name = -1;
  for (std::size_t i = 0; i < kNameCount; ++i) {
    if (kUtf8Names[i].View() == Holiday.Name) name = static_cast<std::int32_t>(i);
  }
  Out[0] = DayNumber(chr::sys_days{Holiday.Date});
  Out[1] = name;
  Out[2] = static_cast<std::int32_t>(Holiday.Kind);
  Out[3] = Holiday.SubstituteFor ? DayNumber(chr::sys_days{*Holiday.SubstituteFor}) : kNoDay;
  Out[4] = Holiday.Provisional ? 1 : 0;
}

void PutAll(const std::vector<THoliday>& Holidays) {
  gResult.assign(Holidays.size() * kRecordSize, 0);
  for (std::size_t i = 0; i < Holidays.size(); ++i) Put(Holidays[i], &gResult[i * kRecordSize]);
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

// A calendar, with the running count of its business days over 1949..2150
// that the bulk counts read: Prefix[i] is the number of business days in
// [kWordsFirst, kWordsFirst + i), i <= kWordsDays, filled from IsBusinessDay
// on the first bulk count, and the same days as words for the bulk tests.
struct TCalendar {
  TBusinessCalendar Days;
  std::vector<std::int32_t> Prefix;
  std::vector<std::uint64_t> Words;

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
};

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

// The holiday on Day into Out (one record): 1, 0 for none, -1 on error.
SS_EXPORT std::int32_t ss_holiday_on(std::int32_t Formula, std::int32_t Day, std::int32_t* Out) {
  return Guard<std::int32_t>(-1, [&] {
    CheckDay(Day);
    const std::optional<THoliday> found = HolidayOn(Civil(Day), FormulaOf(Formula));
    if (!found) return 0;
    Put(*found, Out);
    return 1;
  });
}

// The holidays of From..To (both included) into ss_result(): their number, -1 on error.
SS_EXPORT std::int32_t ss_holidays_between(std::int32_t Formula, std::int32_t From,
                                           std::int32_t To) {
  return Guard<std::int32_t>(-1, [&] {
    CheckDay(From);
    CheckDay(To);
    PutAll(HolidaysBetween(Civil(From), Civil(To), FormulaOf(Formula)));
    return static_cast<std::int32_t>(gResult.size() / kRecordSize);
  });
}

// Up to Count holidays after Day (Direction 1) or before it (-1), nearest
// first, into ss_result(): their number (fewer at the ends of 0001..9999),
// -1 on error.
SS_EXPORT std::int32_t ss_neighbours(std::int32_t Formula, std::int32_t Day, std::int32_t Count,
                                     std::int32_t Direction) {
  return Guard<std::int32_t>(-1, [&] {
    CheckDay(Day);
    std::vector<THoliday> found;
    chr::year_month_day at = Civil(Day);
    while (static_cast<std::int32_t>(found.size()) < Count) {
      const std::optional<THoliday> next = Direction > 0 ? NextHoliday(at, FormulaOf(Formula))
                                                         : PreviousHoliday(at, FormulaOf(Formula));
      if (!next) break;
      found.push_back(*next);
      at = next->Date;
    }
    PutAll(found);
    return static_cast<std::int32_t>(found.size());
  });
}

// A business calendar: Ranges holds ClosedCount closed then OpenCount open
// (first, last) day-number pairs. Null on error.
SS_EXPORT TCalendar* ss_calendar_new(std::int32_t Formula, std::int32_t Weekend,
                                             std::int32_t Banks, const std::int32_t* Ranges,
                                             std::int32_t ClosedCount, std::int32_t OpenCount) {
  return Guard<TCalendar*>(nullptr, [&] {
    std::vector<chr::weekday> weekend;
    for (unsigned w = 0; w < 7; ++w) {
      if ((Weekend >> w & 1) != 0) weekend.emplace_back(w);
    }
    std::vector<TDateRange> closed, open;
    for (std::int32_t i = 0; i < ClosedCount + OpenCount; ++i) {
      CheckDay(Ranges[2 * i]);
      CheckDay(Ranges[2 * i + 1]);
      (i < ClosedCount ? closed : open).push_back({Civil(Ranges[2 * i]), Civil(Ranges[2 * i + 1])});
    }
    auto calendar = std::make_unique<TCalendar>(TCalendar{TBusinessCalendar(FormulaOf(Formula)), {}, {}});
    calendar->Days.SetWeekend(weekend).SetBankHolidays(Banks != 0);
    if (!closed.empty()) calendar->Days.AddClosed(closed);
    if (!open.empty()) calendar->Days.AddOpen(open);
    return calendar.release();
  });
}

SS_EXPORT void ss_calendar_free(TCalendar* Calendar) { delete Calendar; }

// 1 for a business day, 0 for none, -1 on error.
SS_EXPORT std::int32_t ss_is_business_day(const TCalendar* Calendar, std::int32_t Day) {
  return Guard<std::int32_t>(-1, [&] {
    CheckDay(Day);
    return static_cast<std::int32_t>(Calendar->Days.IsBusinessDay(Civil(Day)));
  });
}

SS_EXPORT std::int32_t ss_adjust(const TCalendar* Calendar, std::int32_t Day,
                                 std::int32_t Roll) {
  return Guard(kNoDay, [&] {
    CheckDay(Day);
    return DayNumber(chr::sys_days{Calendar->Days.Adjust(Civil(Day), RollOf(Roll))});
  });
}

// Count is a whole number in a double, as JavaScript gives it.
SS_EXPORT std::int32_t ss_advance(const TCalendar* Calendar, std::int32_t Day, double Count,
                                  std::int32_t Roll) {
  return Guard(kNoDay, [&] {
    CheckDay(Day);
    const double clamped = std::fmax(std::fmin(Count, 9.0e18), -9.0e18);
    return DayNumber(chr::sys_days{
        Calendar->Days.Advance(Civil(Day), static_cast<std::int64_t>(clamped), RollOf(Roll))});
  });
}

// The business days in [From, To), negated (To, From] when To < From; NaN on error.
SS_EXPORT double ss_between(const TCalendar* Calendar, std::int32_t From, std::int32_t To) {
  return Guard(std::nan(""), [&] {
    CheckDay(From);
    CheckDay(To);
    return static_cast<double>(Calendar->Days.BusinessDaysBetween(Civil(From), Civil(To)));
  });
}

// The bulk forms: Count days (and counts or second days) in, Count answers
// out; 0, or -1 on error.
SS_EXPORT std::int32_t ss_is_business_days(TCalendar* Calendar, const std::int32_t* Days,
                                           std::uint8_t* Out, std::int32_t Count) {
  return Guard<std::int32_t>(-1, [&] {
    const std::uint64_t* const words = Calendar->BusinessWords();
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
        if (WordIndex(Days[i]) >= kWordsDays) Out[i] = Calendar->Days.IsBusinessDay(Civil(Days[i]));
      }
    }
    return 0;
  });
}

SS_EXPORT std::int32_t ss_adjust_days(const TCalendar* Calendar, const std::int32_t* Days,
                                      std::int32_t* Out, std::int32_t Count, std::int32_t Roll) {
  return Guard<std::int32_t>(-1, [&] {
    CheckDays(Days, Count);
    const TRoll roll = RollOf(Roll);
    std::vector<std::int32_t> out(static_cast<std::size_t>(Count));
    for (std::int32_t i = 0; i < Count; ++i) {
      out[i] = DayNumber(chr::sys_days{Calendar->Days.Adjust(Civil(Days[i]), roll)});
    }
    std::memcpy(Out, out.data(), out.size() * sizeof(std::int32_t));
    return 0;
  });
}

SS_EXPORT std::int32_t ss_advance_days(const TCalendar* Calendar, const std::int32_t* Days,
                                       const std::int32_t* Counts, std::int32_t* Out,
                                       std::int32_t Count, std::int32_t Roll) {
  return Guard<std::int32_t>(-1, [&] {
    CheckDays(Days, Count);
    const TRoll roll = RollOf(Roll);
    std::vector<std::int32_t> out(static_cast<std::size_t>(Count));
    for (std::int32_t i = 0; i < Count; ++i) {
      out[i] = DayNumber(chr::sys_days{Calendar->Days.Advance(Civil(Days[i]), Counts[i], roll)});
    }
    std::memcpy(Out, out.data(), out.size() * sizeof(std::int32_t));
    return 0;
  });
}

SS_EXPORT std::int32_t ss_between_days(TCalendar* Calendar, const std::int32_t* From,
                                       const std::int32_t* To, std::int32_t* Out,
                                       std::int32_t Count) {
  return Guard<std::int32_t>(-1, [&] {
    const std::int32_t* const prefix = Calendar->Counts();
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
            Calendar->Days.BusinessDaysBetween(Civil(From[i]), Civil(To[i])));
      }
    }
    return 0;
  });
}

// The business days of [From, To) into ss_result(): their number, -1 on error.
SS_EXPORT std::int32_t ss_business_days(const TCalendar* Calendar, std::int32_t From,
                                        std::int32_t To) {
  return Guard<std::int32_t>(-1, [&] {
    CheckDay(From);
    CheckDay(To);
    gResult.clear();
    for (std::int32_t day = From; day < To; ++day) {
      if (Calendar->Days.IsBusinessDay(Civil(day))) gResult.push_back(day);
    }
    return static_cast<std::int32_t>(gResult.size());
  });
}

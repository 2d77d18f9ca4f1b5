// The calendar for the two database extensions, behind a C interface: the
// PostgreSQL module is C, so that no C++ frame is ever on the stack when
// PostgreSQL's errors jump (longjmp) out of a call. Every function here is
// noexcept: a C++ exception ends in a ShunshuError, never crosses into C.
//
// Days are numbers: days since 1970-01-01 (std::chrono::sys_days). Texts are
// bytes with a length, not NUL-terminated. Rows that a call gives (holidays,
// reasons, the days of an official list) live in the cache until the next
// call on it that gives rows of that kind.
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// What went wrong; the database maps each to its own kind of error.
typedef enum ShunshuErrorKind {
  SHUNSHU_OK = 0,
  SHUNSHU_DATE_RANGE,  // a date or year the calendar cannot answer
  SHUNSHU_BAD_VALUE,   // an unknown name, a malformed official list
  SHUNSHU_OUT_OF_MEMORY,
  SHUNSHU_INTERNAL,  // anything else the core threw
} ShunshuErrorKind;

typedef struct ShunshuError {
  ShunshuErrorKind Kind;
  char Message[512];  // the core's message, NUL-terminated, cut to fit
} ShunshuError;

typedef struct ShunshuText {
  const char* Data;
  size_t Size;
} ShunshuText;

// The calendar a query asks about. Formula: "ephemeris", "new" or
// "previous". Official: the bytes of an official list file, or none (Size
// 0). Calendar: "national", "banks", "government" or "exchange". Closed and
// Open: days added to the calendar.
typedef struct ShunshuCalendarArgs {
  ShunshuText Formula;
  ShunshuText Official;
  ShunshuText Calendar;
  const int64_t* Closed;
  size_t ClosedCount;
  const int64_t* Open;
  size_t OpenCount;
} ShunshuCalendarArgs;

// The calendars last built, kept for the next call with the same calendar, and
// the rows last given. Not thread-safe: one per caller (a call site in
// PostgreSQL, a function of a connection in SQLite).
typedef struct ShunshuCache ShunshuCache;

ShunshuCache* ShunshuCacheNew(void);  // NULL when memory runs out
void ShunshuCacheFree(ShunshuCache* Cache);

typedef struct ShunshuHolidayRow {
  int64_t Day;
  ShunshuText Name;         // UTF-8, "元日"
  ShunshuText EnglishName;  // "New Year's Day"
  const char* Kind;         // "national", "substitute", "citizens", "listed"
  bool HasSubstituteFor;
  int64_t SubstituteFor;
  bool Provisional;
} ShunshuHolidayRow;

typedef struct ShunshuReasonRow {
  const char* Key;     // "holiday", "weekend", "bank_holiday", ...
  ShunshuText Text;    // in the language asked for
  ShunshuText Source;  // the law or record, in that language; Size 0: none
} ShunshuReasonRow;

typedef struct ShunshuOfficialRow {
  int64_t Day;
  ShunshuText Name;
} ShunshuOfficialRow;

typedef struct ShunshuIncompleteYearRow {
  int64_t Year;
  int64_t Listed;  // the list's days in the year
  int64_t Rules;   // the rules' holidays in it
} ShunshuIncompleteYearRow;

// Lang: "ja" or "en". Each returns false with Error set when the call
// fails.
bool ShunshuIsHoliday(ShunshuCache* Cache, const ShunshuCalendarArgs* Args, int64_t Day,
                      bool* Result, ShunshuError* Error);
// Found is false on a day that is no holiday.
bool ShunshuHolidayName(ShunshuCache* Cache, const ShunshuCalendarArgs* Args, int64_t Day,
                        ShunshuText Lang, bool* Found, ShunshuText* Name, ShunshuError* Error);
bool ShunshuHolidaysIn(ShunshuCache* Cache, const ShunshuCalendarArgs* Args, int64_t Year,
                       const ShunshuHolidayRow** Rows, size_t* Count, ShunshuError* Error);
bool ShunshuHolidaysBetween(ShunshuCache* Cache, const ShunshuCalendarArgs* Args, int64_t First,
                            int64_t Last, const ShunshuHolidayRow** Rows, size_t* Count,
                            ShunshuError* Error);
// Direction > 0: the next holiday after Day; otherwise the previous one.
// Found is false when there is none in 0001..9999.
bool ShunshuNearHoliday(ShunshuCache* Cache, const ShunshuCalendarArgs* Args, int64_t Day,
                        int Direction, bool* Found, int64_t* Result, ShunshuError* Error);
bool ShunshuIsBusinessDay(ShunshuCache* Cache, const ShunshuCalendarArgs* Args, int64_t Day,
                          bool* Result, ShunshuError* Error);
// Roll: "following", "preceding", "modified_following", "modified_preceding"
// (or with a hyphen, as the command line writes them).
bool ShunshuBusinessAdjust(ShunshuCache* Cache, const ShunshuCalendarArgs* Args, int64_t Day,
                           ShunshuText Roll, int64_t* Result, ShunshuError* Error);
bool ShunshuBusinessAdd(ShunshuCache* Cache, const ShunshuCalendarArgs* Args, int64_t Day,
                        int64_t Count, ShunshuText Roll, int64_t* Result, ShunshuError* Error);
bool ShunshuBusinessDaysBetween(ShunshuCache* Cache, const ShunshuCalendarArgs* Args, int64_t From,
                                int64_t To, int64_t* Result, ShunshuError* Error);
bool ShunshuClosedReasons(ShunshuCache* Cache, const ShunshuCalendarArgs* Args, int64_t Day,
                          ShunshuText Lang, const ShunshuReasonRow** Rows, size_t* Count,
                          ShunshuError* Error);
// The days of the official list File, as its reader reads them.
bool ShunshuReadOfficial(ShunshuCache* Cache, ShunshuText File, const ShunshuOfficialRow** Rows,
                         size_t* Count, ShunshuError* Error);
// calendar::IncompleteYears of the official list File under Formula: the
// years it holds far short of the rules, in order.
bool ShunshuOfficialIncompleteYears(ShunshuCache* Cache, ShunshuText File, ShunshuText Formula,
                                    const ShunshuIncompleteYearRow** Rows, size_t* Count,
                                    ShunshuError* Error);

// The ISO text of Day, "2027-01-01", into Text (at least 16 bytes); false
// for a day outside 0001-01-01..9999-12-31.
bool ShunshuFormatDay(int64_t Day, char* Text);
// Parses a date as the command line reads one (YYYY-MM-DD, YYYY/M/D).
bool ShunshuParseDay(ShunshuText Text, int64_t* Day, ShunshuError* Error);

#ifdef __cplusplus
}
#endif

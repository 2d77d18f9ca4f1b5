// The SQLite extension shunshu: the calendar's functions under a shunshu_
// prefix, over the C interface of sql/common/SqlCalendar.h.
//
//   .load ./shunshu                 (the sqlite3 shell)
//   SELECT shunshu_is_holiday('2027-01-01');
//   SELECT * FROM shunshu_holidays(2027);
//
// Dates are text, as SQLite's own date functions write them: YYYY-MM-DD
// (and YYYY/M/D, as the government's list writes them); any other text, a
// number or a blob is an error. A null argument gives null. Closed and open
// days are text too: dates separated by commas, or a JSON array of them (as
// json_group_array makes). Each function answers from its arguments alone,
// so each is registered SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS.
#include <sqlite3ext.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "sql/common/SqlCalendar.h"

// Registers scalar SQL functions and read-only table-valued functions that hand their work to the
// Shunshu calls of SqlCalendar.h. A scalar call passes through Call, which deals with nulls and
// exceptions, into a body that gathers its arguments with BuildCalendar, calls the library and
// sets one result. A table call is planned by BestIndex, which maps hidden columns to arguments,
// and run by Filter, which has the table's Produce function copy its rows into the cursor; Next,
// Eof and Column then walk that copy. Errors travel inside as thrown TFailure values and are
// turned into SQLite errors in Call and Filter, before control returns to C code. Each registered
// scalar and each connected table owns a ShunshuCache. The entry point at the end must run first,
// since it sets up the API table and registers it all.
SQLITE_EXTENSION_INIT1

namespace {

// A failure of an argument or of the calendar, with its message.
struct TFailure {
  // Not derived from std::exception, so the handlers in Call and Filter need a catch clause of its
  // own for it.
  std::string Message;
};

// Borrows the characters without copying, so whatever owns them must outlive the use of the
// result.
ShunshuText Text(std::string_view Value) { return {Value.data(), Value.size()}; }

// Size alone decides whether the text is empty; Data is not used when Size is 0.
std::string_view View(ShunshuText Value) {
  return Value.Size == 0 ? std::string_view{} : std::string_view{Value.Data, Value.Size};
}

// Callers write Check(SomeCall(..., &error), error). The error is bound by reference and read only
// in here, after the call has filled it in. The message is copied into the exception, so it
// survives the caller's local ShunshuError.
void Check(bool Ok, const ShunshuError& Error) {
  if (!Ok) throw TFailure{Error.Message};
}

// The view points into SQLite's own buffer and holds only while that value stays alive and
// unconverted. Numbers are converted to text here, so callers that insist on text check the type
// first.
std::string_view TextOf(sqlite3_value* Value) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(Value));
  // Asked for after sqlite3_value_text, since that call may convert the value and so change its
  // length in bytes.
  const int size = sqlite3_value_bytes(Value);
  return text == nullptr ? std::string_view{}
                         : std::string_view{text, static_cast<std::size_t>(size)};
}

// The one conversion of an SQLite date, text, to the calendar's day number.
std::int64_t DayOf(sqlite3_value* Value, const char* What) {
  // Without this test SQLite would quietly turn a number such as 20270101 into text and the parser
  // would see that instead.
  if (sqlite3_value_type(Value) != SQLITE_TEXT)
    throw TFailure{std::string(What) + " is no date: expected text such as '2027-01-01'"};
  std::int64_t day = 0;
  ShunshuError error;
  Check(ShunshuParseDay(Text(TextOf(Value)), &day, &error), error);
  return day;
}

// The inverse of DayOf: a day number goes out as text, and one the library can't format becomes an
// error of the call. The buffer is read up to its terminating zero.
std::string DayText(std::int64_t Day) {
  char text[16];
  if (!ShunshuFormatDay(Day, text)) throw TFailure{"date out of range"};
  return text;
}

// Dates separated by commas, or a JSON array of date strings; blanks around
// each are allowed, and '' or '[]' holds none.
std::vector<std::int64_t> DaysOf(sqlite3_value* Value, const char* What) {
  // What is 'closed' or 'open' and goes into the message, so that the user can tell which of the
  // two lists is at fault.
  if (sqlite3_value_type(Value) != SQLITE_TEXT)
    throw TFailure{std::string("the ") + What +
                   " days are no text: expected dates such as "
                   "'2027-01-04,2027-01-05'"};
  std::string_view text = TextOf(Value);
  // For ' 2027-01-04 ' first is 1 and the last non-blank is at 10, so 10 - 1 + 1 = 10 characters
  // are kept. A part of blanks only becomes empty, which has to be caught before first is used in
  // the subtraction.
  const auto trim = [](std::string_view Part) {
    const auto first = Part.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return std::string_view{};
    return Part.substr(first, Part.find_last_not_of(" \t\r\n") - first + 1);
  };
  text = trim(text);
  // Only the outer brackets are dropped; no JSON parser is involved. '["2027-01-04",
  // "2027-01-05"]' becomes '"2027-01-04", "2027-01-05"', which the loop splits at the comma, trims
  // and strips of its quotes. Both forms of list thus share one path.
  if (text.size() >= 2 && text.front() == '[' && text.back() == ']')
    text = trim(text.substr(1, text.size() - 2));
  std::vector<std::int64_t> days;
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    // When no comma is left, comma is npos and substr takes the whole rest as the last part.
    std::string_view part = trim(text.substr(0, comma));
    if (part.size() >= 2 && part.front() == '"' && part.back() == '"')
      part = part.substr(1, part.size() - 2);
    std::int64_t day = 0;
    ShunshuError error;
    if (!ShunshuParseDay(Text(part), &day, &error))
      throw TFailure{std::string("the ") + What + " days: " + error.Message};
    days.push_back(day);
    // Must come before the next step: npos + 1 wraps round to 0, so substr would return the same
    // text and the loop would never end.
    if (comma == std::string_view::npos) break;
    text = text.substr(comma + 1);
  }
  // Days are kept in the order given, duplicates included.
  return days;
}

// The calendar a call names, with what its pointers point into.
struct TCalendar {
  // After BuildCalendar this points into the two vectors below, as well as into SQLite's argument
  // values. Copying the struct or changing a vector afterwards would leave Args pointing at the
  // wrong storage, so it is built in place and passed by reference.
  ShunshuCalendarArgs Args{};
  std::vector<std::int64_t> Closed, Open;
};

// Positions of the calendar's arguments in a call (-1: not taken); those
// past the call's arguments take their defaults.
struct TArgPositions {
  // Formula and Official have no default, so each caller has to place them. The order in braces is
  // that of the fields, not of the SQL call: {4, 5, 1, 2, 3} means calendar, closed and open at 1
  // to 3, then formula at 4 and official at 5.
  int Formula, Official, Calendar = -1, Closed = -1, Open = -1;
};

// Args has a value, or nullptr for one not given, at each position.
void BuildCalendar(TCalendar& Out, sqlite3_value* const* Args, const TArgPositions& Positions) {
  // Gives nullptr both for a position of -1 and for an argument that was not given, so the lines
  // below test for one case only.
  const auto at = [&](int Position) { return Position >= 0 ? Args[Position] : nullptr; };
  // The default is a string literal, which lives as long as the program, so keeping a pointer to
  // it is fine.
  Out.Args.Formula =
      at(Positions.Formula) ? Text(TextOf(at(Positions.Formula))) : Text("ephemeris");
  // The file is passed as raw bytes, with no text conversion. Braces evaluate from left to right,
  // so the blob is fetched before its size is asked for. With no file, Official keeps its empty
  // value from Args{}.
  if (sqlite3_value* file = at(Positions.Official))
    Out.Args.Official = {static_cast<const char*>(sqlite3_value_blob(file)),
                         static_cast<std::size_t>(sqlite3_value_bytes(file))};
  Out.Args.Calendar =
      at(Positions.Calendar) ? Text(TextOf(at(Positions.Calendar))) : Text("national");
  if (sqlite3_value* closed = at(Positions.Closed)) Out.Closed = DaysOf(closed, "closed");
  if (sqlite3_value* open = at(Positions.Open)) Out.Open = DaysOf(open, "open");
  // Taken only after both vectors are filled, because push_back may move their storage. An empty
  // list has count 0.
  Out.Args.Closed = Out.Closed.data();
  Out.Args.ClosedCount = Out.Closed.size();
  Out.Args.Open = Out.Open.data();
  Out.Args.OpenCount = Out.Open.size();
}

// Has to be at least the largest MaxArgs in kScalars, which is 8 for shunshu_business_add;
// arguments past it would be dropped by TArgs.
constexpr int kMostArgs = 8;

// A call's arguments at their positions, nullptr past the last one given.
struct TArgs {
  explicit TArgs(int Argc, sqlite3_value** Argv) {
    for (int i = 0; i < Argc && i < kMostArgs; ++i) Values[i] = Argv[i];
  }
  sqlite3_value* Values[kMostArgs] = {};
};

// The scalar form: pads the arguments with nullptr so that any position below kMostArgs can be
// read. The temporary TArgs lives until the inner call returns, and what is kept from it are
// pointers into the SQLite values, not into the array.
void BuildCalendar(TCalendar& Out, int Argc, sqlite3_value** Argv, const TArgPositions& Positions) {
  BuildCalendar(Out, TArgs(Argc, Argv).Values, Positions);
}

// For optional text that is no part of the calendar, such as the language of a name or the
// adjusting convention.
ShunshuText TextArg(int Argc, sqlite3_value** Argv, int At, std::string_view Default) {
  return At < Argc ? Text(TextOf(Argv[At])) : Text(Default);
}

// The user data is the cache given at registration, so calls of the same function with the same
// number of arguments share one.
ShunshuCache* CacheOf(sqlite3_context* Context) {
  return static_cast<ShunshuCache*>(sqlite3_user_data(Context));
}

// The scalar functions: each takes the call and sets its result, or throws.
using TScalar = void (*)(sqlite3_context*, int, sqlite3_value**);

void IsHoliday(sqlite3_context* Context, int Argc, sqlite3_value** Argv) {
  TCalendar calendar;
  // The call is (day, formula, official); the three calendar fields not named stay -1 and take
  // their defaults.
  BuildCalendar(calendar, Argc, Argv, {1, 2});
  bool result = false;
  ShunshuError error;
  Check(ShunshuIsHoliday(CacheOf(Context), &calendar.Args, DayOf(Argv[0], "day"), &result, &error),
        error);
  sqlite3_result_int(Context, result);
}

void HolidayName(sqlite3_context* Context, int Argc, sqlite3_value** Argv) {
  TCalendar calendar;
  BuildCalendar(calendar, Argc, Argv, {2, 3});
  bool found = false;
  ShunshuText name{};
  ShunshuError error;
  Check(ShunshuHolidayName(CacheOf(Context), &calendar.Args, DayOf(Argv[0], "day"),
                           TextArg(Argc, Argv, 1, "ja"), &found, &name, &error),
        error);
  // A day without a holiday is an ordinary answer, null, and not an error. SQLITE_TRANSIENT makes
  // SQLite copy the name before this returns, so the result doesn't depend on how long the library
  // keeps it.
  if (found)
    sqlite3_result_text(Context, name.Data, static_cast<int>(name.Size), SQLITE_TRANSIENT);
  else
    sqlite3_result_null(Context);
}

// Shared by the next and previous functions, which differ only in Direction, 1 or -1. If the
// library finds no such holiday the result is null.
void NearHoliday(sqlite3_context* Context, int Argc, sqlite3_value** Argv, int Direction) {
  TCalendar calendar;
  BuildCalendar(calendar, Argc, Argv, {1, 2});
  bool found = false;
  std::int64_t day = 0;
  ShunshuError error;
  Check(ShunshuNearHoliday(CacheOf(Context), &calendar.Args, DayOf(Argv[0], "day"), Direction,
                           &found, &day, &error),
        error);
  if (found)
    sqlite3_result_text(Context, DayText(day).c_str(), -1, SQLITE_TRANSIENT);
  else
    sqlite3_result_null(Context);
}

void NextHoliday(sqlite3_context* Context, int Argc, sqlite3_value** Argv) {
  NearHoliday(Context, Argc, Argv, 1);
}

void PreviousHoliday(sqlite3_context* Context, int Argc, sqlite3_value** Argv) {
  NearHoliday(Context, Argc, Argv, -1);
}

void IsBusinessDay(sqlite3_context* Context, int Argc, sqlite3_value** Argv) {
  TCalendar calendar;
  BuildCalendar(calendar, Argc, Argv, {4, 5, 1, 2, 3});
  bool result = false;
  ShunshuError error;
  Check(ShunshuIsBusinessDay(CacheOf(Context), &calendar.Args, DayOf(Argv[0], "day"), &result,
                             &error),
        error);
  sqlite3_result_int(Context, result);
}

void BusinessAdjust(sqlite3_context* Context, int Argc, sqlite3_value** Argv) {
  TCalendar calendar;
  // Position 1 holds the convention, read by TextArg below, so the calendar's arguments start at
  // 2.
  BuildCalendar(calendar, Argc, Argv, {5, 6, 2, 3, 4});
  std::int64_t day = 0;
  ShunshuError error;
  Check(ShunshuBusinessAdjust(CacheOf(Context), &calendar.Args, DayOf(Argv[0], "day"),
                              TextArg(Argc, Argv, 1, "following"), &day, &error),
        error);
  sqlite3_result_text(Context, DayText(day).c_str(), -1, SQLITE_TRANSIENT);
}

void BusinessAdd(sqlite3_context* Context, int Argc, sqlite3_value** Argv) {
  // sqlite3_value_int64 would convert '3' or 2.7 without complaint, so anything but a stored
  // integer is refused first.
  if (sqlite3_value_type(Argv[1]) != SQLITE_INTEGER) throw TFailure{"n is no whole number"};
  TCalendar calendar;
  // The convention sits at 3, between calendar at 2 and closed at 4, which is why the positions
  // skip it. Official at 7 is the last place TArgs has room for.
  BuildCalendar(calendar, Argc, Argv, {6, 7, 2, 4, 5});
  std::int64_t day = 0;
  ShunshuError error;
  Check(ShunshuBusinessAdd(CacheOf(Context), &calendar.Args, DayOf(Argv[0], "day"),
                           sqlite3_value_int64(Argv[1]), TextArg(Argc, Argv, 3, "following"), &day,
                           &error),
        error);
  sqlite3_result_text(Context, DayText(day).c_str(), -1, SQLITE_TRANSIENT);
}

void BusinessDaysBetween(sqlite3_context* Context, int Argc, sqlite3_value** Argv) {
  TCalendar calendar;
  BuildCalendar(calendar, Argc, Argv, {5, 6, 2, 3, 4});
  std::int64_t count = 0;
  ShunshuError error;
  Check(ShunshuBusinessDaysBetween(CacheOf(Context), &calendar.Args, DayOf(Argv[0], "from_day"),
                                   DayOf(Argv[1], "to_day"), &count, &error),
        error);
  sqlite3_result_int64(Context, count);
}

// Makes one plain function per body, with the signature SQLite expects. C++ exceptions must not
// unwind through SQLite's C frames, so they are turned into error results here.
template <TScalar Body>
void Call(sqlite3_context* Context, int Argc, sqlite3_value** Argv) {
  // A null in any place, optional arguments included, makes the whole result null and the body is
  // not run. Bodies can therefore take each argument as non-null. The tables differ: there a null
  // optional argument means its default.
  for (int i = 0; i < Argc; ++i)
    if (sqlite3_value_type(Argv[i]) == SQLITE_NULL) return sqlite3_result_null(Context);
  try {
    Body(Context, Argc, Argv);
  } catch (const TFailure& failure) {
    sqlite3_result_error(Context, failure.Message.c_str(), -1);
  } catch (const std::bad_alloc&) {
    sqlite3_result_error_nomem(Context);
  } catch (const std::exception& e) {
    sqlite3_result_error(Context, e.what(), -1);
  }
}

struct TScalarEntry {
  const char* Name;
  // Each count from MinArgs to MaxArgs is registered separately, so SQLite itself rejects other
  // counts. Bodies read Argv[0] up to MinArgs - 1 without checking.
  int MinArgs, MaxArgs;
  void (*Function)(sqlite3_context*, int, sqlite3_value**);
};

constexpr TScalarEntry kScalars[] = {
    {"shunshu_is_holiday", 1, 3, Call<IsHoliday>},
    {"shunshu_holiday_name", 1, 4, Call<HolidayName>},
    {"shunshu_next_holiday", 1, 3, Call<NextHoliday>},
    {"shunshu_previous_holiday", 1, 3, Call<PreviousHoliday>},
    {"shunshu_is_business_day", 1, 6, Call<IsBusinessDay>},
    {"shunshu_business_adjust", 1, 7, Call<BusinessAdjust>},
    {"shunshu_business_add", 2, 8, Call<BusinessAdd>},
    {"shunshu_business_days_between", 2, 7, Call<BusinessDaysBetween>},
};

// The table-valued functions: eponymous virtual tables whose hidden columns
// are the arguments.
using TCell = std::variant<std::monostate, std::int64_t, std::string>;
using TRows = std::vector<std::vector<TCell>>;

// Ties a table's schema to its row producer. The schema must list exactly Columns visible columns
// before the hidden ones, and the required arguments must be the first hidden ones, since
// BestIndex and Filter compute with both facts.
struct TTableKind {
  const char* Name;
  const char* Schema;
  int Columns;   // the visible ones; the hidden arguments follow
  int Required;  // the arguments every call must give
  const char* Usage;
  // Args has a value or nullptr for each hidden column.
  void (*Produce)(ShunshuCache* Cache, sqlite3_value** Args, TRows& Rows);
};

// Copies the characters, so a row no longer depends on the library's memory.
TCell TextCell(ShunshuText Value) { return std::string(View(Value)); }

void Holidays(ShunshuCache* Cache, sqlite3_value** Args, TRows& Rows) {
  // first, last, formula, official
  TCalendar calendar;
  BuildCalendar(calendar, Args, {2, 3});
  const ShunshuHolidayRow* rows = nullptr;
  std::size_t count = 0;
  ShunshuError error;
  // With one argument the first is a year; with two, both are days. A null last has already become
  // nullptr in Filter, so shunshu_holidays(2027, NULL) also means the year 2027.
  if (Args[1] == nullptr) {
    if (sqlite3_value_type(Args[0]) != SQLITE_INTEGER)
      throw TFailure{"shunshu_holidays takes a year (a whole number), or first and last days"};
    Check(ShunshuHolidaysIn(Cache, &calendar.Args, sqlite3_value_int64(Args[0]), &rows, &count,
                            &error),
          error);
  } else {
    Check(ShunshuHolidaysBetween(Cache, &calendar.Args, DayOf(Args[0], "first"),
                                 DayOf(Args[1], "last"), &rows, &count, &error),
          error);
  }
  for (std::size_t i = 0; i < count; ++i) {
    const ShunshuHolidayRow& h = rows[i];
    // Cells follow the visible columns of the schema in order. An empty TCell holds monostate,
    // which Column reports as null, here for a holiday that substitutes for no other.
    Rows.push_back({DayText(h.Day), TextCell(h.Name), TextCell(h.EnglishName), std::string(h.Kind),
                    h.HasSubstituteFor ? TCell{DayText(h.SubstituteFor)} : TCell{},
                    std::int64_t{h.Provisional}});
  }
}

void ClosedReasons(ShunshuCache* Cache, sqlite3_value** Args, TRows& Rows) {
  // day, calendar, lang, closed, open, formula, official
  TCalendar calendar;
  BuildCalendar(calendar, Args, {5, 6, 1, 3, 4});
  const ShunshuReasonRow* rows = nullptr;
  std::size_t count = 0;
  ShunshuError error;
  Check(ShunshuClosedReasons(Cache, &calendar.Args, DayOf(Args[0], "day"),
                             Args[2] ? Text(TextOf(Args[2])) : Text("ja"), &rows, &count, &error),
        error);
  // An empty source is shown as null rather than as ''.
  for (std::size_t i = 0; i < count; ++i)
    Rows.push_back({std::string(rows[i].Key), TextCell(rows[i].Text),
                    rows[i].Source.Size != 0 ? TextCell(rows[i].Source) : TCell{}});
}

void ReadOfficial(ShunshuCache* Cache, sqlite3_value** Args, TRows& Rows) {
  // Args[0] can be read unchecked because it is required: Filter doesn't get as far as Produce
  // when it is missing or null.
  const ShunshuText file{static_cast<const char*>(sqlite3_value_blob(Args[0])),
                         static_cast<std::size_t>(sqlite3_value_bytes(Args[0]))};
  const ShunshuOfficialRow* rows = nullptr;
  std::size_t count = 0;
  ShunshuError error;
  Check(ShunshuReadOfficial(Cache, file, &rows, &count, &error), error);
  for (std::size_t i = 0; i < count; ++i)
    Rows.push_back({DayText(rows[i].Day), TextCell(rows[i].Name)});
}

void OfficialIncompleteYears(ShunshuCache* Cache, sqlite3_value** Args, TRows& Rows) {
  // official, formula
  const ShunshuText file{static_cast<const char*>(sqlite3_value_blob(Args[0])),
                         static_cast<std::size_t>(sqlite3_value_bytes(Args[0]))};
  const ShunshuIncompleteYearRow* rows = nullptr;
  std::size_t count = 0;
  ShunshuError error;
  Check(ShunshuOfficialIncompleteYears(Cache, file, Args[1] ? Text(TextOf(Args[1])) : Text("ephemeris"),
                                       &rows, &count, &error),
        error);
  for (std::size_t i = 0; i < count; ++i) Rows.push_back({rows[i].Year, rows[i].Listed, rows[i].Rules});
}

// The size of the argument arrays in BestIndex and Filter. It must cover the table with the most
// hidden columns, shunshu_closed_reasons with 7.
constexpr int kMostHidden = 7;

// In the first entry 6 visible columns come first, so the hidden column first is number 6 in
// SQLite's count and argument 0 here, and official is number 9 and argument 3. Adding a visible
// column means changing Columns and the producer's rows with it.
constexpr TTableKind kTables[] = {
    {"shunshu_holidays",
     "CREATE TABLE x(day TEXT, name TEXT, english_name TEXT, kind TEXT, substitute_for TEXT, "
     "provisional INTEGER, first HIDDEN, last HIDDEN, formula HIDDEN, official HIDDEN)",
     6, 1, "shunshu_holidays(year) or shunshu_holidays(first, last[, formula[, official]])",
     Holidays},
    {"shunshu_closed_reasons",
     "CREATE TABLE x(key TEXT, text TEXT, source TEXT, day HIDDEN, calendar HIDDEN, lang HIDDEN, "
     "closed HIDDEN, open HIDDEN, formula HIDDEN, official HIDDEN)",
     3, 1,
     "shunshu_closed_reasons(day[, calendar[, lang[, closed[, open[, formula[, official]]]]]])",
     ClosedReasons},
    {"shunshu_read_official", "CREATE TABLE x(day TEXT, name TEXT, file HIDDEN)", 2, 1,
     "shunshu_read_official(file)", ReadOfficial},
    {"shunshu_official_incomplete_years",
     "CREATE TABLE x(year INTEGER, listed INTEGER, rules INTEGER, official HIDDEN, formula HIDDEN)", 3,
     1, "shunshu_official_incomplete_years(official[, formula])", OfficialIncompleteYears},
};

struct TTable {
  // Must stay the first member: SQLite holds a pointer to Base, and the methods cast it back to
  // the whole TTable. The same goes for Base in TCursor.
  sqlite3_vtab Base{};
  const TTableKind* Kind = nullptr;
  ShunshuCache* Cache = nullptr;
};

struct TCursor {
  sqlite3_vtab_cursor Base{};
  // Each cursor has its own copy of the result, so several cursors on one table, as in a
  // self-join, share only the table's cache.
  TRows Rows;
  std::size_t At = 0;
};

// Aux is the kTables entry given at registration. The schema is declared before anything is
// allocated, so a failure there has nothing to release.
int Connect(sqlite3* Db, void* Aux, int, const char* const*, sqlite3_vtab** Table, char** Error) {
  const auto* kind = static_cast<const TTableKind*>(Aux);
  if (const int status = sqlite3_declare_vtab(Db, kind->Schema); status != SQLITE_OK) return status;
  sqlite3_vtab_config(Db, SQLITE_VTAB_INNOCUOUS);
  auto* table = new (std::nothrow) TTable;
  if (table == nullptr) return SQLITE_NOMEM;
  table->Kind = kind;
  table->Cache = ShunshuCacheNew();
  if (table->Cache == nullptr) {
    // SQLite has not been given the table yet and won't call Disconnect for it, so it is deleted
    // here.
    delete table;
    return SQLITE_NOMEM;
  }
  *Table = &table->Base;
  (void)Error;
  return SQLITE_OK;
}

int Disconnect(sqlite3_vtab* Table) {
  auto* table = reinterpret_cast<TTable*>(Table);
  ShunshuCacheFree(table->Cache);
  delete table;
  return SQLITE_OK;
}

// Takes the equality constraints on the hidden columns as the arguments:
// idxNum has a bit for each one given, in the order of argv.
int BestIndex(sqlite3_vtab* Table, sqlite3_index_info* Info) {
  const TTableKind& kind = *reinterpret_cast<TTable*>(Table)->Kind;
  int given = 0, unusable = 0;
  int constraintOf[kMostHidden];
  for (int& c : constraintOf) c = -1;
  for (int i = 0; i < Info->nConstraint; ++i) {
    const auto& c = Info->aConstraint[i];
    // Negative for visible columns and for the rowid, whose number is -1. Such constraints are
    // left for SQLite to check on the rows.
    const int hidden = c.iColumn - kind.Columns;
    if (hidden < 0 || c.op != SQLITE_INDEX_CONSTRAINT_EQ) continue;
    // Unusable means that the value comes from a table this plan has not reached yet, as in a join
    // whose order is still open.
    if (!c.usable) {
      unusable |= 1 << hidden;
      continue;
    }
    constraintOf[hidden] = i;
    given |= 1 << hidden;
  }
  const int required = (1 << kind.Required) - 1;
  // A required argument that exists but is unusable rules out this plan, so SQLite tries another
  // join order. One that is not there at all lets the plan through, and Filter then reports the
  // usage text.
  if ((given & required) != required && (unusable & required) != 0) return SQLITE_CONSTRAINT;
  int argv = 0;
  for (int hidden = 0; hidden < kMostHidden; ++hidden)
    if (constraintOf[hidden] >= 0) {
      // Numbers the arguments from 1 in order of hidden column, the order in which Filter unpacks
      // them. If first and official are given, idxNum is 1 + 8 = 9, first is argument 1 and
      // official argument 2.
      Info->aConstraintUsage[constraintOf[hidden]].argvIndex = ++argv;
      // SQLite must not check the equality again: Column returns null for hidden columns, so each
      // row would fail the test.
      Info->aConstraintUsage[constraintOf[hidden]].omit = 1;
    }
  Info->idxNum = given;
  // Fixed guesses, the same for each plan that is accepted.
  Info->estimatedCost = 100;
  Info->estimatedRows = 20;
  return SQLITE_OK;
}

int Open(sqlite3_vtab*, sqlite3_vtab_cursor** Cursor) {
  auto* cursor = new (std::nothrow) TCursor;
  if (cursor == nullptr) return SQLITE_NOMEM;
  *Cursor = &cursor->Base;
  return SQLITE_OK;
}

int Close(sqlite3_vtab_cursor* Cursor) {
  delete reinterpret_cast<TCursor*>(Cursor);
  return SQLITE_OK;
}

int Filter(sqlite3_vtab_cursor* Cursor, int IdxNum, const char*, int Argc, sqlite3_value** Argv) {
  auto* cursor = reinterpret_cast<TCursor*>(Cursor);
  auto* table = reinterpret_cast<TTable*>(Cursor->pVtab);
  const TTableKind& kind = *table->Kind;
  // SQLite may run Filter again on an open cursor, for instance once per outer row of a join, so
  // the earlier result is dropped first.
  cursor->Rows.clear();
  cursor->At = 0;
  sqlite3_value* args[kMostHidden] = {};
  int next = 0;
  // Undoes the packing of BestIndex: with IdxNum 9, Argv[0] goes to args[0] and Argv[1] to
  // args[3], while args[1] and args[2] stay nullptr.
  for (int hidden = 0; hidden < kMostHidden && next < Argc; ++hidden)
    if (IdxNum & (1 << hidden)) args[hidden] = Argv[next++];
  const auto fail = [&](const std::string& Message) {
    // SQLite expects zErrMsg to come from its own allocator and frees it itself; an older message
    // still there is released before it is replaced.
    sqlite3_free(table->Base.zErrMsg);
    table->Base.zErrMsg = sqlite3_mprintf("%s", Message.c_str());
    return SQLITE_ERROR;
  };
  for (int i = 0; i < kind.Required; ++i)
    if (args[i] == nullptr) return fail(std::string("missing argument: ") + kind.Usage);
  // A null argument takes its default; a null required one gives no rows.
  for (int i = 0; i < kMostHidden; ++i)
    if (args[i] != nullptr && sqlite3_value_type(args[i]) == SQLITE_NULL) {
      // Rows is empty at this point, so Eof is true at once.
      if (i < kind.Required) return SQLITE_OK;
      args[i] = nullptr;
    }
  try {
    kind.Produce(table->Cache, args, cursor->Rows);
  } catch (const TFailure& failure) {
    // Rows produced before the failure are discarded, so no partial result stays behind.
    cursor->Rows.clear();
    return fail(failure.Message);
  } catch (const std::bad_alloc&) {
    cursor->Rows.clear();
    return SQLITE_NOMEM;
  } catch (const std::exception& e) {
    cursor->Rows.clear();
    return fail(e.what());
  }
  return SQLITE_OK;
}

int Next(sqlite3_vtab_cursor* Cursor) {
  ++reinterpret_cast<TCursor*>(Cursor)->At;
  return SQLITE_OK;
}

int Eof(sqlite3_vtab_cursor* Cursor) {
  const auto* cursor = reinterpret_cast<TCursor*>(Cursor);
  // SQLite asks this after Filter and after each Next, and calls Column and RowId only while it is
  // false. That keeps the index into Rows valid.
  return cursor->At >= cursor->Rows.size();
}

int Column(sqlite3_vtab_cursor* Cursor, sqlite3_context* Context, int Column) {
  const auto* cursor = reinterpret_cast<TCursor*>(Cursor);
  const auto& row = cursor->Rows[cursor->At];
  // Rows hold the visible cells only, so a hidden column lies past the end: selecting first from
  // shunshu_holidays asks for column 6 of a row with cells 0 to 5 and gets null.
  if (Column < 0 || static_cast<std::size_t>(Column) >= row.size()) {
    sqlite3_result_null(Context);
    return SQLITE_OK;
  }
  const TCell& cell = row[static_cast<std::size_t>(Column)];
  if (const auto* number = std::get_if<std::int64_t>(&cell))
    sqlite3_result_int64(Context, *number);
  else if (const auto* text = std::get_if<std::string>(&cell))
    sqlite3_result_text(Context, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
  else
    sqlite3_result_null(Context);
  return SQLITE_OK;
}

// Counts from 1 within one scan; the same number may stand for another row in a scan with other
// arguments.
int RowId(sqlite3_vtab_cursor* Cursor, sqlite3_int64* Row) {
  *Row = static_cast<sqlite3_int64>(reinterpret_cast<TCursor*>(Cursor)->At) + 1;
  return SQLITE_OK;
}

sqlite3_module MakeModule() {
  // Methods not set below stay null. Without xUpdate the tables are read-only.
  sqlite3_module module{};
  module.iVersion = 0;
  module.xCreate = nullptr;  // eponymous only: no CREATE VIRTUAL TABLE
  module.xConnect = Connect;
  module.xBestIndex = BestIndex;
  module.xDisconnect = Disconnect;
  module.xDestroy = Disconnect;
  module.xOpen = Open;
  module.xClose = Close;
  module.xFilter = Filter;
  module.xNext = Next;
  module.xEof = Eof;
  module.xColumn = Column;
  module.xRowid = RowId;
  return module;
}

// SQLite keeps the pointer to the module and doesn't copy it, so it needs static lifetime.
const sqlite3_module kModule = MakeModule();

// Gives ShunshuCacheFree the void* signature SQLite wants for a destructor; it runs when a
// function is replaced or its connection closes.
void FreeCache(void* Cache) { ShunshuCacheFree(static_cast<ShunshuCache*>(Cache)); }

}  // namespace

extern "C" {

#ifdef _WIN32
__declspec(dllexport)
#else
__attribute__((visibility("default")))
#endif
    int sqlite3_shunshu_init(sqlite3* Db, char** Error, const sqlite3_api_routines* Api) {
  // Stores the API table through which the sqlite3_ calls of an extension go, so it must come
  // before any of them.
  SQLITE_EXTENSION_INIT2(Api);
  constexpr int kFlags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
  for (const TScalarEntry& scalar : kScalars)
    for (int n = scalar.MinArgs; n <= scalar.MaxArgs; ++n) {
      // A fresh cache for each name and argument count, because each registration frees its own.
      // shunshu_is_holiday takes 1 to 3 arguments and so gets three; one shared cache would be
      // freed three times.
      ShunshuCache* cache = ShunshuCacheNew();
      if (cache == nullptr) return SQLITE_NOMEM;
      // On failure SQLite calls FreeCache itself.
      const int status = sqlite3_create_function_v2(Db, scalar.Name, n, kFlags, cache,
                                                    scalar.Function, nullptr, nullptr, FreeCache);
      if (status != SQLITE_OK) {
        *Error = sqlite3_mprintf("shunshu: cannot register %s", scalar.Name);
        return status;
      }
    }
  for (const TTableKind& table : kTables) {
    const int status =
        sqlite3_create_module(Db, table.Name, &kModule, const_cast<TTableKind*>(&table));
    if (status != SQLITE_OK) {
      *Error = sqlite3_mprintf("shunshu: cannot register %s", table.Name);
      return status;
    }
  }
  return SQLITE_OK;
}

}  // extern "C"

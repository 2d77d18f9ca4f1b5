// The calendar behind the C interface of SqlCalendar.h: the names of the SQL
// faces turned into the core's values, day numbers into dates, and the
// core's answers and exceptions into rows and error kinds. Nothing here
// decides a holiday or a business day.
#include "sql/common/SqlCalendar.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/HolidayCalendar.h"
#include "sql/common/SqlReaders.h"

using namespace std::chrono;

namespace {

// A date or year outside what the calendar answers.
class ERange : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An unknown name, or a malformed official list.
class EBadValue : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The range every day number is checked against, worked out at compile time: 0001-01-01 is day
// -719162 and 9999-12-31 is day 2932896, both allowed.
constexpr std::int64_t kFirstDay = sys_days{year{1} / January / 1}.time_since_epoch().count();
constexpr std::int64_t kLastDay = sys_days{year{9999} / December / 31}.time_since_epoch().count();

// Borrows the caller's bytes without copying. Size 0 gives an empty view whatever Data holds, so a
// null Data is fine there.
std::string_view View(ShunshuText Text) {
  return Text.Size == 0 ? std::string_view{} : std::string_view{Text.Data, Text.Size};
}

// The way back from View. The result only points at Text's bytes, so whatever owns them must
// outlive the caller's use of it.
ShunshuText Bytes(std::string_view Text) { return {Text.data(), Text.size()}; }

// The proleptic Gregorian date of any day number, for a message about a day
// too far off for std::chrono's years (PostgreSQL's dates reach 5874897).
std::string FarDayText(std::int64_t Day) {
  // Moves day 0 to 0000-03-01. With years that start in March the leap day comes last, so month
  // lengths follow one formula.
  const std::int64_t z = Day + 719468;
  // Eras are blocks of 400 years, 146097 days each. C++ division rounds toward zero, so a negative
  // z is first lowered by 146096 to round down; doe then stays in 0..146096.
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  // The year within the era, 0..399: the leap days passed so far are taken out before dividing by
  // 365.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months count from March = 0, and five of them span 153 days. For day -719163, z is 305, doy
  // 305 and mp 9, so d is 31 and m is 12.
  const std::int64_t mp = (5 * doy + 2) / 153;
  const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
  // January and February belong to the March-based year before, hence the added one. Day -719163
  // is in December and stays in year 0: "0000-12-31".
  const std::int64_t y = yoe + era * 400 + (m <= 2);
  char text[64];
  // The sign is written apart from the number, so that %04 pads the digits alone and a negative
  // year still gets four of them.
  std::snprintf(text, sizeof text, "%s%04lld-%02d-%02d", y < 0 ? "-" : "",
                static_cast<long long>(y < 0 ? -y : y), static_cast<int>(m), static_cast<int>(d));
  return text;
}

// The one conversion of a day number to the core's dates.
year_month_day ToDate(std::int64_t Day) {
  // Checked while Day is still 64 bits wide, before it goes into the narrower types of
  // std::chrono. Day 2932897 is refused, with 10000-01-01 in the message.
  if (Day < kFirstDay || Day > kLastDay)
    throw ERange("date " + FarDayText(Day) + " is outside 0001-01-01..9999-12-31");
  return year_month_day{sys_days{days{Day}}};
}

// The inverse of ToDate. It checks no range, as its dates come from the core or its parser.
std::int64_t ToDay(year_month_day Date) { return sys_days{Date}.time_since_epoch().count(); }

// Compares with the core's own names for the formula sets, exactly and with case, so a name
// changed there changes here too; only the message spells them out.
calendar::TEquinoxFormula FormulaNamed(std::string_view Name) {
  for (const auto formula : {calendar::efEphemeris, calendar::efNew, calendar::efPrevious})
    if (Name == calendar::FormulaName(formula)) return formula;
  throw EBadValue("unknown formula set " + sql::QuoteText(Name) +
                  ": expected ephemeris, new or previous");
}

calendar::TInstitution InstitutionNamed(std::string_view Name) {
  if (const auto institution = calendar::InstitutionNamed(Name)) return *institution;
  throw EBadValue("unknown calendar " + sql::QuoteText(Name) +
                  ": expected national, banks, government or exchange");
}

calendar::TRoll RollNamed(std::string_view Name) {
  using enum calendar::TRoll;
  // Each modified roll is listed twice, with an underscore and with a hyphen. The message below
  // offers only the underscored spelling.
  static constexpr std::array<std::pair<std::string_view, calendar::TRoll>, 6> kRolls{{
      {"following", Following},
      {"preceding", Preceding},
      {"modified_following", ModifiedFollowing},
      {"modified_preceding", ModifiedPreceding},
      {"modified-following", ModifiedFollowing},
      {"modified-preceding", ModifiedPreceding},
  }};
  for (const auto& [name, roll] : kRolls)
    if (Name == name) return roll;
  throw EBadValue("unknown roll " + sql::QuoteText(Name) +
                  ": expected following, preceding, modified_following or modified_preceding");
}

// True for English, false for Japanese.
bool EnglishNamed(std::string_view Lang) {
  if (Lang == "ja") return false;
  if (Lang == "en") return true;
  throw EBadValue("unknown language " + sql::QuoteText(Lang) + ": expected ja or en");
}

// The names are string literals, so a row may keep the pointer with no regard to the cache's
// lifetime.
const char* KindName(calendar::THolidayKind Kind) {
  switch (Kind) {
    case calendar::THolidayKind::National:
      return "national";
    case calendar::THolidayKind::Substitute:
      return "substitute";
    case calendar::THolidayKind::Citizens:
      return "citizens";
    case calendar::THolidayKind::Listed:
      return "listed";
  }
  // Reached only by a value that is none of the enumerators. The switch has no default, which lets
  // a compiler warn when a new kind lacks a name.
  return "national";
}

// Turns the reader's empty result and message into an EBadValue, which Guard reports as
// SHUNSHU_BAD_VALUE.
calendar::TOfficialList ParseOfficial(std::string_view File) {
  std::string error;
  auto list = sql::ParseOfficialBytes(File, error);
  if (!list) throw EBadValue(error);
  return std::move(*list);
}

// Compares sizes first, so memcmp runs only on equal lengths, and not at all on empty ones, where
// Data may be null.
bool Same(const std::string& Stored, ShunshuText Text) {
  return Stored.size() == Text.Size &&
         (Text.Size == 0 || std::memcmp(Stored.data(), Text.Data, Text.Size) == 0);
}

// Compares the days in order: the same days given in another order count as a different calendar
// and cause a rebuild. Days may be null when Count is 0.
bool Same(const std::vector<std::int64_t>& Stored, const std::int64_t* Days, std::size_t Count) {
  return Stored.size() == Count &&
         (Count == 0 || std::memcmp(Stored.data(), Days, Count * sizeof(std::int64_t)) == 0);
}

}  // namespace

struct ShunshuCache {
  // The calendars last built, and the arguments that named them, compared
  // with the next call's in place: a call with the same ones allocates
  // nothing.
  std::string Formula, Official, Calendar;
  std::vector<std::int64_t> Closed, Open;
  std::optional<calendar::THolidayCalendar> Holidays;
  // Built from Holidays, so it is dropped whenever Holidays is. An empty optional means that the
  // stored arguments beside it count for nothing.
  std::optional<calendar::TBusinessCalendar> Business;
  // The rows last given, and what they point into.
  std::vector<calendar::THoliday> HolidayValues;
  std::vector<ShunshuHolidayRow> HolidayRows;
  std::vector<ShunshuReasonRow> ReasonRows;
  std::optional<calendar::TOfficialList> List;
  std::vector<ShunshuOfficialRow> OfficialRows;
  std::vector<ShunshuIncompleteYearRow> IncompleteRows;

  // Returns the kept calendar when formula and list bytes are unchanged, otherwise builds a new
  // one. The reference holds until a call with other arguments.
  const calendar::THolidayCalendar& HolidaysFor(const ShunshuCalendarArgs& Args) {
    if (Holidays && Same(Formula, Args.Formula) && Same(Official, Args.Official)) return *Holidays;
    // Both calendars go before anything here can throw. If the name or list is bad, or a copy
    // below runs out of memory, the next call finds no calendar and rebuilds, whatever the stored
    // arguments say.
    Holidays.reset();
    Business.reset();
    const auto formula = FormulaNamed(View(Args.Formula));
    std::optional<calendar::TOfficialList> list;
    // Size 0 means no official list, so nothing is parsed and the calendar is given an empty
    // optional.
    if (Args.Official.Size != 0) list = ParseOfficial(View(Args.Official));
    Formula.assign(View(Args.Formula));
    Official.assign(View(Args.Official));
    Holidays.emplace(formula, std::move(list));
    return *Holidays;
  }

  // Calls HolidaysFor first, because a new formula or list resets Business there. That is why the
  // test below need not compare those two arguments again.
  const calendar::TBusinessCalendar& BusinessFor(const ShunshuCalendarArgs& Args) {
    const calendar::THolidayCalendar& holidays = HolidaysFor(Args);
    if (Business && Same(Calendar, Args.Calendar) && Same(Closed, Args.Closed, Args.ClosedCount) &&
        Same(Open, Args.Open, Args.OpenCount))
      return *Business;
    Business.reset();
    // Built in a local and moved into the cache at the end: an unknown institution or a day out of
    // range throws midway and leaves Business empty, not half configured.
    calendar::TBusinessCalendar business = holidays.Official()
                                               ? calendar::TBusinessCalendar(holidays)
                                               : calendar::TBusinessCalendar(holidays.Formula());
    business.SetInstitution(InstitutionNamed(View(Args.Calendar)));
    // Makes each day a span that starts and ends on it. ToDate throws ERange for a day outside the
    // calendar, so one bad day fails the whole call.
    const auto ranges = [](const std::int64_t* Days, std::size_t Count) {
      std::vector<calendar::TDateRange> spans;
      spans.reserve(Count);
      for (std::size_t i = 0; i < Count; ++i) spans.push_back({ToDate(Days[i]), ToDate(Days[i])});
      return spans;
    };
    if (Args.ClosedCount != 0) business.AddClosed(ranges(Args.Closed, Args.ClosedCount));
    if (Args.OpenCount != 0) business.AddOpen(ranges(Args.Open, Args.OpenCount));
    // The arguments are stored only once the calendar has been built in full, and Business is
    // filled last.
    Calendar.assign(View(Args.Calendar));
    Closed.assign(Args.Closed, Args.Closed + Args.ClosedCount);
    Open.assign(Args.Open, Args.Open + Args.OpenCount);
    Business.emplace(std::move(business));
    return *Business;
  }

  // Replaces the holiday rows of the call before, whose pointers end here. Values moves into the
  // cache before the rows are made, so that they borrow from the member and not from a parameter
  // that ends with this call.
  void SetHolidayRows(std::vector<calendar::THoliday> Values) {
    HolidayRows.clear();
    HolidayValues = std::move(Values);
    HolidayRows.reserve(HolidayValues.size());
    // Without a substituted day SubstituteFor is 0, which is also 1970-01-01, so a reader must
    // look at HasSubstituteFor first.
    for (const calendar::THoliday& h : HolidayValues)
      HolidayRows.push_back({ToDay(h.Date), Bytes(h.Name), Bytes(h.EnglishName), KindName(h.Kind),
                             h.SubstituteFor.has_value(),
                             h.SubstituteFor ? ToDay(*h.SubstituteFor) : 0, h.Provisional});
  }
};

namespace {

void SetError(ShunshuError* Error, ShunshuErrorKind Kind, const char* Message) {
  Error->Kind = Kind;
  // Keeps one byte for the NUL, so at most 511 bytes of the message fit.
  std::size_t size = std::min(std::strlen(Message), sizeof Error->Message - 1);
  // Cut at a character's start, so that the message stays UTF-8.
  if (size < std::strlen(Message))
    while (size > 0 && (static_cast<unsigned char>(Message[size]) & 0xC0) == 0x80) --size;
  std::memcpy(Error->Message, Message, size);
  Error->Message[size] = '\0';
}

// Runs Body, turning what it throws into Error.
template <typename TBody>
bool Guard(ShunshuError* Error, TBody&& Body) noexcept {
  try {
    Body();
    Error->Kind = SHUNSHU_OK;
    Error->Message[0] = '\0';
    return true;
  } catch (const ERange& e) {
    SetError(Error, SHUNSHU_DATE_RANGE, e.what());
  } catch (const calendar::EEquinoxError& e) {
    // The way past the ephemeris's years, in the functions' own words.
    const std::string hint = e.Formula() == calendar::efEphemeris ? " (formula 'new')" : "";
    SetError(Error, SHUNSHU_DATE_RANGE, (e.what() + hint).c_str());
  } catch (const calendar::EConvertError& e) {
    SetError(Error, SHUNSHU_DATE_RANGE, e.what());
  } catch (const calendar::EBusinessDayError& e) {
    SetError(Error, SHUNSHU_DATE_RANGE, e.what());
  } catch (const EBadValue& e) {
    SetError(Error, SHUNSHU_BAD_VALUE, e.what());
  } catch (const std::invalid_argument& e) {
    SetError(Error, SHUNSHU_BAD_VALUE, e.what());
  } catch (const std::bad_alloc&) {
    SetError(Error, SHUNSHU_OUT_OF_MEMORY, "out of memory");
  } catch (const std::exception& e) {
    SetError(Error, SHUNSHU_INTERNAL, e.what());
  } catch (...) {
    SetError(Error, SHUNSHU_INTERNAL, "unknown error");
  }
  return false;
}

}  // namespace

extern "C" {

// The nothrow form gives NULL when the allocation fails, where plain new would throw into the C
// caller.
ShunshuCache* ShunshuCacheNew(void) { return new (std::nothrow) ShunshuCache; }

void ShunshuCacheFree(ShunshuCache* Cache) { delete Cache; }

bool ShunshuIsHoliday(ShunshuCache* Cache, const ShunshuCalendarArgs* Args, int64_t Day,
                      bool* Result, ShunshuError* Error) {
  return Guard(Error, [&] { *Result = Cache->HolidaysFor(*Args).IsHoliday(ToDate(Day)); });
}

// The language is checked before the calendar is built. When Found is false, Name is left as the
// caller set it.
bool ShunshuHolidayName(ShunshuCache* Cache, const ShunshuCalendarArgs* Args, int64_t Day,
                        ShunshuText Lang, bool* Found, ShunshuText* Name, ShunshuError* Error) {
  return Guard(Error, [&] {
    const bool english = EnglishNamed(View(Lang));
    const auto holiday = Cache->HolidaysFor(*Args).HolidayOn(ToDate(Day));
    *Found = holiday.has_value();
    if (holiday) *Name = Bytes(english ? holiday->EnglishName : holiday->Name);
  });
}

bool ShunshuHolidaysIn(ShunshuCache* Cache, const ShunshuCalendarArgs* Args, int64_t Year,
                       const ShunshuHolidayRow** Rows, size_t* Count, ShunshuError* Error) {
  return Guard(Error, [&] {
    // Checked before the cast to int, which could wrap: 4294969323 would otherwise pass for the
    // year 2027.
    if (Year < 1 || Year > 9999)
      throw ERange("year " + std::to_string(Year) + " is outside 1..9999");
    Cache->SetHolidayRows(Cache->HolidaysFor(*Args).HolidaysIn(year{static_cast<int>(Year)}));
    *Rows = Cache->HolidayRows.data();
    *Count = Cache->HolidayRows.size();
  });
}

bool ShunshuHolidaysBetween(ShunshuCache* Cache, const ShunshuCalendarArgs* Args, int64_t First,
                            int64_t Last, const ShunshuHolidayRow** Rows, size_t* Count,
                            ShunshuError* Error) {
  return Guard(Error, [&] {
    Cache->SetHolidayRows(Cache->HolidaysFor(*Args).HolidaysBetween(ToDate(First), ToDate(Last)));
    *Rows = Cache->HolidayRows.data();
    *Count = Cache->HolidayRows.size();
  });
}

bool ShunshuNearHoliday(ShunshuCache* Cache, const ShunshuCalendarArgs* Args, int64_t Day,
                        int Direction, bool* Found, int64_t* Result, ShunshuError* Error) {
  return Guard(Error, [&] {
    const calendar::THolidayCalendar& holidays = Cache->HolidaysFor(*Args);
    // A Direction of 0 searches backwards, like a negative one. Result is written only when a
    // holiday is found.
    const auto holiday =
        Direction > 0 ? holidays.NextHoliday(ToDate(Day)) : holidays.PreviousHoliday(ToDate(Day));
    *Found = holiday.has_value();
    if (holiday) *Result = ToDay(holiday->Date);
  });
}

bool ShunshuIsBusinessDay(ShunshuCache* Cache, const ShunshuCalendarArgs* Args, int64_t Day,
                          bool* Result, ShunshuError* Error) {
  return Guard(Error, [&] { *Result = Cache->BusinessFor(*Args).IsBusinessDay(ToDate(Day)); });
}

bool ShunshuBusinessAdjust(ShunshuCache* Cache, const ShunshuCalendarArgs* Args, int64_t Day,
                           ShunshuText Roll, int64_t* Result, ShunshuError* Error) {
  return Guard(Error, [&] {
    // Read before the calendar is looked up, so an unknown roll fails without building anything or
    // touching the cache.
    const calendar::TRoll roll = RollNamed(View(Roll));
    *Result = ToDay(Cache->BusinessFor(*Args).Adjust(ToDate(Day), roll));
  });
}

bool ShunshuBusinessAdd(ShunshuCache* Cache, const ShunshuCalendarArgs* Args, int64_t Day,
                        int64_t Count, ShunshuText Roll, int64_t* Result, ShunshuError* Error) {
  return Guard(Error, [&] {
    const calendar::TRoll roll = RollNamed(View(Roll));
    *Result = ToDay(Cache->BusinessFor(*Args).Advance(ToDate(Day), Count, roll));
  });
}

bool ShunshuBusinessDaysBetween(ShunshuCache* Cache, const ShunshuCalendarArgs* Args, int64_t From,
                                int64_t To, int64_t* Result, ShunshuError* Error) {
  return Guard(Error, [&] {
    *Result = Cache->BusinessFor(*Args).BusinessDaysBetween(ToDate(From), ToDate(To));
  });
}

bool ShunshuClosedReasons(ShunshuCache* Cache, const ShunshuCalendarArgs* Args, int64_t Day,
                          ShunshuText Lang, const ShunshuReasonRow** Rows, size_t* Count,
                          ShunshuError* Error) {
  return Guard(Error, [&] {
    const bool english = EnglishNamed(View(Lang));
    // The earlier rows end here, even if the calendar or the day then turns out bad; an unknown
    // language is refused before that and leaves them standing.
    Cache->ReasonRows.clear();
    for (const calendar::TClosedReason& r : Cache->BusinessFor(*Args).ClosedReasons(ToDate(Day)))
      Cache->ReasonRows.push_back({r.Key.data(), Bytes(english ? r.English : r.Japanese),
                                   Bytes(english ? r.Source.English : r.Source.Japanese)});
    *Rows = Cache->ReasonRows.data();
    *Count = Cache->ReasonRows.size();
  });
}

bool ShunshuReadOfficial(ShunshuCache* Cache, ShunshuText File, const ShunshuOfficialRow** Rows,
                         size_t* Count, ShunshuError* Error) {
  return Guard(Error, [&] {
    // The rows go before the list whose names they point into. The list stays in the cache for the
    // new rows, apart from the one HolidaysFor uses, so reading a file leaves the kept calendars
    // alone.
    Cache->OfficialRows.clear();
    Cache->List.reset();
    // An empty File is handed to the reader too, unlike in HolidaysFor, where Size 0 means that
    // there is no list.
    Cache->List.emplace(ParseOfficial(View(File)));
    for (const calendar::TOfficialDay& day : Cache->List->Days())
      Cache->OfficialRows.push_back({ToDay(day.Date), Bytes(day.Name)});
    *Rows = Cache->OfficialRows.data();
    *Count = Cache->OfficialRows.size();
  });
}

bool ShunshuOfficialIncompleteYears(ShunshuCache* Cache, ShunshuText File, ShunshuText Formula,
                                    const ShunshuIncompleteYearRow** Rows, size_t* Count,
                                    ShunshuError* Error) {
  return Guard(Error, [&] {
    const auto formula = FormulaNamed(View(Formula));
    Cache->IncompleteRows.clear();
    // The rows hold numbers only, so the parsed list need not be kept in the cache. It is parsed
    // again on each call.
    for (const calendar::TIncompleteYear& y : calendar::IncompleteYears(ParseOfficial(View(File)), formula))
      Cache->IncompleteRows.push_back({static_cast<int>(y.Year), y.Listed, y.Rules});
    *Rows = Cache->IncompleteRows.data();
    *Count = Cache->IncompleteRows.size();
  });
}

// Needs neither cache nor Guard: a day out of range gives false and leaves Text untouched. In
// range the text is ten characters and a NUL, within the 16 bytes.
bool ShunshuFormatDay(int64_t Day, char* Text) {
  if (Day < kFirstDay || Day > kLastDay) return false;
  const year_month_day date{sys_days{days{Day}}};
  std::snprintf(Text, 16, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return true;
}

bool ShunshuParseDay(ShunshuText Text, int64_t* Day, ShunshuError* Error) {
  return Guard(Error, [&] {
    std::string error;
    const auto date = calendar::ParseDate(View(Text), error, &sql::QuoteText);
    // Text that is no date at all is also reported as SHUNSHU_DATE_RANGE, not as
    // SHUNSHU_BAD_VALUE, with the parser's message.
    if (!date) throw ERange(error);
    *Day = ToDay(*date);
  });
}

}  // extern "C"

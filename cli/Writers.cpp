// The output writers: text, csv, json and ics.
//
// Each line is written straight into the output string: Room makes space for
// the most a line can take, the line is put there byte by byte, and Trim cuts
// the string back to what was written. Dates are put digit by digit, and one
// look-up table per format says which bytes of a name need quoting or
// escaping, so a name is scanned once.
#include <array>
#include <cstring>
#include <initializer_list>

#include "calendar/DateUtils.h"
#include "cli/CliInternal.h"

namespace cli::detail {

using namespace std::chrono;

namespace {

constexpr std::string_view kCsvHeader = "date,name,name_en,weekday,kind,substitute_for,provisional\n";

std::string_view KindName(calendar::THolidayKind Kind) {
  switch (Kind) {
    case calendar::THolidayKind::National: return "national";
    case calendar::THolidayKind::Substitute: return "substitute";
    case calendar::THolidayKind::Citizens: return "citizens";
    case calendar::THolidayKind::Listed: return "listed";
  }
  return "national";
}

// Which bytes a format treats specially: one flag per byte value.
using TByteSet = std::array<bool, 256>;

constexpr TByteSet ByteSet(std::string_view Bytes, bool Controls) {
  TByteSet set{};
  for (const char c : Bytes) set[static_cast<unsigned char>(c)] = true;
  if (Controls)
    for (std::size_t b = 0; b < 0x20; ++b) set[b] = true;
  return set;
}

constexpr TByteSet kCsvSpecial = ByteSet(",\"\r\n", false);
constexpr TByteSet kJsonSpecial = ByteSet("\"\\", true);
constexpr TByteSet kIcsSpecial = ByteSet("\\;,\n", false);

// The index of the first byte of Text in Set; Text.size() when there is none.
std::size_t FirstIn(std::string_view Text, const TByteSet& Set) {
  std::size_t i = 0;
  while (i < Text.size() && !Set[static_cast<unsigned char>(Text[i])]) ++i;
  return i;
}

// Space for Most more bytes at the end of Out: where to put them. Trim(Out,
// End) then cuts Out back to the bytes put before End.
char* Room(std::string& Out, std::size_t Most) {
  const std::size_t size = Out.size();
  Out.resize(size + Most);
  return Out.data() + size;
}

void Trim(std::string& Out, const char* End) {
  Out.resize(static_cast<std::size_t>(End - Out.data()));
}

char* Put(char* At, std::string_view Text) {
  if (!Text.empty()) std::memcpy(At, Text.data(), Text.size());  // an empty view may hold no pointer
  return At + Text.size();
}

// "00".."99".
constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (std::size_t i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

char* PutTwoDigits(char* At, unsigned Value) {  // Value in [0, 99]
  std::memcpy(At, &kDigitPairs[2 * Value], 2);
  return At + 2;
}

// The most bytes a date takes: FormatIsoDate's for any year_month_day.
constexpr std::size_t kMostDateBytes = 16;

// Date as YYYY-MM-DD, or YYYYMMDD (an iCalendar DATE) without Dashes. A
// holiday's year is in 1..9999; any other year is put as FormatIsoDate puts it.
char* PutDate(char* At, year_month_day Date, bool Dashes = true) {
  const int yearValue = static_cast<int>(Date.year());
  if (yearValue < 0 || yearValue > 9999) {
    std::string iso = calendar::FormatIsoDate(Date);
    if (!Dashes) {
      iso.erase(7, 1);
      iso.erase(4, 1);
    }
    return Put(At, iso);
  }
  At = PutTwoDigits(At, static_cast<unsigned>(yearValue) / 100);
  At = PutTwoDigits(At, static_cast<unsigned>(yearValue) % 100);
  if (Dashes) *At++ = '-';
  At = PutTwoDigits(At, static_cast<unsigned>(Date.month()) % 100);
  if (Dashes) *At++ = '-';
  return PutTwoDigits(At, static_cast<unsigned>(Date.day()) % 100);
}

std::string_view WeekdayOf(sys_days Day) {
  static constexpr std::array<std::string_view, 7> kNames{"Sun", "Mon", "Tue", "Wed",
                                                          "Thu", "Fri", "Sat"};
  return kNames[weekday{Day}.c_encoding()];
}

// Text as one CSV field: at most 2 * Text.size() + 2 bytes.
char* PutCsvField(char* At, std::string_view Text) {
  std::size_t special = FirstIn(Text, kCsvSpecial);
  if (special == Text.size()) return Put(At, Text);
  *At++ = '"';
  while (true) {
    const std::size_t quote = Text.find('"', special);
    if (quote == std::string_view::npos) break;
    At = Put(At, Text.substr(0, quote + 1));
    *At++ = '"';
    Text.remove_prefix(quote + 1);
    special = 0;
  }
  At = Put(At, Text);
  *At++ = '"';
  return At;
}

// Text as a JSON string, quotes included: at most 6 * Text.size() + 2 bytes.
char* PutJsonString(char* At, std::string_view Text) {
  static constexpr char kHex[] = "0123456789abcdef";
  *At++ = '"';
  for (std::size_t special = FirstIn(Text, kJsonSpecial); special < Text.size();
       special = FirstIn(Text, kJsonSpecial)) {
    At = Put(At, Text.substr(0, special));
    const char c = Text[special];
    Text.remove_prefix(special + 1);
    *At++ = '\\';
    switch (c) {
      case '"': *At++ = '"'; break;
      case '\\': *At++ = '\\'; break;
      case '\n': *At++ = 'n'; break;
      case '\r': *At++ = 'r'; break;
      case '\t': *At++ = 't'; break;
      default: {
        const auto b = static_cast<unsigned char>(c);  // [0, 0x1f]
        At = Put(At, "u00");
        *At++ = kHex[b >> 4];
        *At++ = kHex[b & 0xf];
      }
    }
  }
  At = Put(At, Text);
  *At++ = '"';
  return At;
}

// An iCalendar TEXT value, backslash, semicolon, comma and newline escaped:
// at most 2 * Text.size() bytes.
char* PutIcsText(char* At, std::string_view Text) {
  for (std::size_t special = FirstIn(Text, kIcsSpecial); special < Text.size();
       special = FirstIn(Text, kIcsSpecial)) {
    At = Put(At, Text.substr(0, special));
    const char c = Text[special];
    Text.remove_prefix(special + 1);
    *At++ = '\\';
    *At++ = c == '\n' ? 'n' : c;
  }
  return Put(At, Text);
}

// The day after Day, which is ok().
year_month_day NextDay(year_month_day Day) {
  if (Day.day() < year_month_day_last{Day.year(), month_day_last{Day.month()}}.day())
    return Day.year() / Day.month() / (Day.day() + days{1});
  if (Day.month() < December) return Day.year() / (Day.month() + months{1}) / 1;
  return (Day.year() + years{1}) / January / 1;
}

constexpr std::size_t kMostIcsLineBytes = 75;

// Folds the content line that Out holds from Start on and ends it with CRLF.
void EndIcsLine(std::string& Out, std::size_t Start) {
  if (Out.size() - Start <= kMostIcsLineBytes) {
    Out += "\r\n";
    return;
  }
  const std::string line = Out.substr(Start);
  Out.resize(Start);
  AppendFoldedIcsLine(Out, line);
}

void AppendText(std::string& Out, std::span<const calendar::THoliday> Holidays, TLang Lang) {
  for (const calendar::THoliday& h : Holidays) {
    const std::string_view name = NameIn(h, Lang);
    char* at = Room(Out, kMostDateBytes + 6 + name.size());
    at = PutDate(at, h.Date);
    *at++ = '\t';
    at = Put(at, WeekdayOf(sys_days{h.Date}));
    *at++ = '\t';
    at = Put(at, name);
    *at++ = '\n';
    Trim(Out, at);
  }
}

void AppendCsv(std::string& Out, std::span<const calendar::THoliday> Holidays) {
  for (const calendar::THoliday& h : Holidays) {
    char* at = Room(Out, 2 * (h.Name.size() + h.EnglishName.size()) + 2 * kMostDateBytes + 36);
    at = PutDate(at, h.Date);
    *at++ = ',';
    at = PutCsvField(at, h.Name);
    *at++ = ',';
    at = PutCsvField(at, h.EnglishName);
    *at++ = ',';
    at = Put(at, WeekdayOf(sys_days{h.Date}));
    *at++ = ',';
    at = Put(at, KindName(h.Kind));
    *at++ = ',';
    if (h.SubstituteFor) at = PutDate(at, *h.SubstituteFor);
    at = Put(at, h.Provisional ? ",true\n" : ",false\n");
    Trim(Out, at);
  }
}

// First: whether no holiday has gone out yet; false once one has.
void AppendJson(std::string& Out, std::span<const calendar::THoliday> Holidays, bool& First) {
  for (const calendar::THoliday& h : Holidays) {
    char* at = Room(Out, 6 * (h.Name.size() + h.EnglishName.size()) + 2 * kMostDateBytes + 160);
    at = Put(at, First ? "\n  {\"date\": \"" : ",\n  {\"date\": \"");
    First = false;
    at = PutDate(at, h.Date);
    at = Put(at, "\", \"name\": ");
    at = PutJsonString(at, h.Name);
    at = Put(at, ", \"name_en\": ");
    at = PutJsonString(at, h.EnglishName);
    at = Put(at, ", \"weekday\": \"");
    at = Put(at, WeekdayOf(sys_days{h.Date}));
    at = Put(at, "\", \"kind\": \"");
    at = Put(at, KindName(h.Kind));
    at = Put(at, "\", \"substitute_for\": ");
    if (h.SubstituteFor) {
      *at++ = '"';
      at = PutDate(at, *h.SubstituteFor);
      *at++ = '"';
    } else {
      at = Put(at, "null");
    }
    at = Put(at, h.Provisional ? ", \"provisional\": true}" : ", \"provisional\": false}");
    Trim(Out, at);
  }
}

// The calendar's start, up to its first event; CalendarName is its X-WR-CALNAME.
void AppendIcsHead(std::string& Out, std::string_view CalendarName) {
  Out += "BEGIN:VCALENDAR\r\n"
         "VERSION:2.0\r\n"
         "PRODID:-//Shunshu//shunshu-cli//EN\r\n"
         "CALSCALE:GREGORIAN\r\n";
  const std::size_t start = Out.size();
  char* at = Room(Out, 13 + 2 * CalendarName.size());
  at = Put(at, "X-WR-CALNAME:");
  at = PutIcsText(at, CalendarName);
  Trim(Out, at);
  EndIcsLine(Out, start);
}

// An all-day event's opening lines, through its SUMMARY: the UID is the date
// in basic form followed by UidSuffix; StampLine is the DTSTAMP content line
// with its CRLF.
void AppendIcsEventHead(std::string& Out, year_month_day Date, std::string_view UidSuffix,
                        std::string_view StampLine, std::string_view Summary) {
  char* at = Room(Out, 3 * kMostDateBytes + UidSuffix.size() + StampLine.size() + 100);
  at = Put(at, "BEGIN:VEVENT\r\nUID:");
  at = PutDate(at, Date, false);
  at = Put(at, UidSuffix);
  at = Put(at, "\r\n");
  at = Put(at, StampLine);
  at = Put(at, "DTSTART;VALUE=DATE:");
  at = PutDate(at, Date, false);
  at = Put(at, "\r\nDTEND;VALUE=DATE:");
  at = PutDate(at, NextDay(Date), false);
  at = Put(at, "\r\n");
  Trim(Out, at);

  const std::size_t start = Out.size();
  at = Room(Out, 8 + 2 * Summary.size());
  at = Put(at, "SUMMARY:");
  at = PutIcsText(at, Summary);
  Trim(Out, at);
  EndIcsLine(Out, start);
}

// StampLine: the DTSTAMP content line with its CRLF.
void AppendIcs(std::string& Out, std::span<const calendar::THoliday> Holidays, TLang Lang,
               std::string_view StampLine) {
  for (const calendar::THoliday& h : Holidays) {
    AppendIcsEventHead(Out, h.Date, "-holiday@shunshu", StampLine, NameIn(h, Lang));

    // Both names, English first, the day a substitute holiday stands in for,
    // and whether the day is a prediction.
    const std::size_t start = Out.size();
    char* at = Room(Out, 2 * (h.EnglishName.size() + h.Name.size()) + kMostDateBytes + 50);
    at = Put(at, "DESCRIPTION:");
    at = PutIcsText(at, h.EnglishName);
    at = Put(at, " / ");
    at = PutIcsText(at, h.Name);
    if (h.SubstituteFor) {
      at = Put(at, " (for ");
      at = PutDate(at, *h.SubstituteFor);
      *at++ = ')';
    }
    if (h.Provisional) at = Put(at, " (provisional)");
    Trim(Out, at);
    EndIcsLine(Out, start);

    Out += "TRANSP:TRANSPARENT\r\nEND:VEVENT\r\n";
  }
}

// Stamp (seconds since 1970-01-01 UTC) as the DTSTAMP content line, with its CRLF.
std::string IcsStampLine(std::int64_t Stamp) {
  const sys_seconds instant{seconds{Stamp}};
  const sys_days day = floor<days>(instant);
  const hh_mm_ss<seconds> time{instant - day};
  std::string line = "DTSTAMP:";
  char* at = Room(line, kMostDateBytes + 10);
  at = PutDate(at, year_month_day{day}, false);
  *at++ = 'T';
  at = PutTwoDigits(at, static_cast<unsigned>(time.hours().count()));
  at = PutTwoDigits(at, static_cast<unsigned>(time.minutes().count()));
  at = PutTwoDigits(at, static_cast<unsigned>(time.seconds().count()));
  *at++ = 'Z';
  Trim(line, at);
  // The stamp is at most "DTSTAMP:" and 16 characters: it needs no fold.
  line += "\r\n";
  return line;
}

}  // namespace

std::string_view NameIn(const calendar::THoliday& Holiday, TLang Lang) {
  return Lang == TLang::En && !Holiday.EnglishName.empty() ? Holiday.EnglishName : Holiday.Name;
}

std::string_view WeekdayName(year_month_day Day) { return WeekdayOf(sys_days{Day}); }

void AppendFoldedIcsLine(std::string& Out, std::string_view Line) {
  std::size_t room = kMostIcsLineBytes;  // the first line; each continuation has a space already
  while (Line.size() > room) {
    std::size_t cut = room;
    while (cut > 0 && IsUtf8Continuation(Line[cut])) --cut;
    if (cut == 0) cut = room;  // not UTF-8: a line of continuation bytes still ends
    Out += Line.substr(0, cut);
    Out += "\r\n ";
    Line.remove_prefix(cut);
    room = kMostIcsLineBytes - 1;
  }
  Out += Line;
  Out += "\r\n";
}

std::string FoldIcsLine(std::string_view Line) {
  std::string result;
  AppendFoldedIcsLine(result, Line);
  return result;
}

THolidayWriter::THolidayWriter(TFormat Format, TLang Lang, std::int64_t Stamp, bool Bom)
    : OutFormat(Format), NameLang(Lang), CsvBom(Bom) {
  if (Format == TFormat::Ics) StampLine = IcsStampLine(Stamp);
}

void THolidayWriter::Begin(std::string& Out) const {
  switch (OutFormat) {
    case TFormat::Text: break;
    case TFormat::Csv:
      if (CsvBom) Out += kUtf8Bom;
      Out += kCsvHeader;
      break;
    case TFormat::Json: Out += '['; break;
    case TFormat::Ics: AppendIcsHead(Out, PhraseIn(TPhrase::HolidaysCalendar, NameLang)); break;
  }
}

void THolidayWriter::Add(std::string& Out, std::span<const calendar::THoliday> Holidays) {
  switch (OutFormat) {
    case TFormat::Text: AppendText(Out, Holidays, NameLang); break;
    case TFormat::Csv: AppendCsv(Out, Holidays); break;
    case TFormat::Json: AppendJson(Out, Holidays, NoneYet); break;
    case TFormat::Ics: AppendIcs(Out, Holidays, NameLang, StampLine); break;
  }
}

void THolidayWriter::End(std::string& Out) const {
  switch (OutFormat) {
    case TFormat::Text:
    case TFormat::Csv: break;
    case TFormat::Json: Out += NoneYet ? "]\n" : "\n]\n"; break;
    case TFormat::Ics: Out += "END:VCALENDAR\r\n"; break;
  }
}

std::string WriteHolidays(std::span<const calendar::THoliday> Holidays, TFormat Format, TLang Lang,
                          std::int64_t Stamp) {
  std::string out;
  THolidayWriter writer(Format, Lang, Stamp);
  writer.Begin(out);
  writer.Add(out, Holidays);
  writer.End(out);
  return out;
}

void AppendJsonString(std::string& Out, std::string_view Text) {
  Trim(Out, PutJsonString(Room(Out, 6 * Text.size() + 2), Text));
}

void AppendCsvField(std::string& Out, std::string_view Text) {
  Trim(Out, PutCsvField(Room(Out, 2 * Text.size() + 2), Text));
}

// The business writers. The rows of closed days append with the helpers
// above; the lines of business list and the ics events are put with Put
// and PutDate.

namespace {

std::string_view TrueFalse(bool Value) { return Value ? "true" : "false"; }

std::string_view RollName(calendar::TRoll Roll) {
  switch (Roll) {
    case calendar::TRoll::Following: return "following";
    case calendar::TRoll::Preceding: return "preceding";
    case calendar::TRoll::ModifiedFollowing: return "modified-following";
    case calendar::TRoll::ModifiedPreceding: return "modified-preceding";
  }
  return "following";
}

constexpr std::string_view kReasonColumns =
    "holiday,holiday_en,weekend,bank_holiday,closed_file,"
    "closure,closure_ja,closure_en,source,source_ja,source_en";

// The reason columns of a day's csv row, after a comma.
void AppendReasonFields(std::string& Out, const TDayReasons& Day) {
  Out += ',';
  if (Day.Holiday) AppendCsvField(Out, Day.Holiday->Name);
  Out += ',';
  if (Day.Holiday) AppendCsvField(Out, Day.Holiday->EnglishName);
  for (const bool reason : {Day.Weekend, Day.BankHoliday, Day.ClosedFile}) {
    Out += ',';
    Out += TrueFalse(reason);
  }
  // The institution's reason: its key and texts, its source's key and texts.
  for (const std::string_view field :
       Day.Closure ? std::array{Day.Closure->Key, Day.Closure->Japanese, Day.Closure->English,
                                Day.Closure->Source.Key, Day.Closure->Source.Japanese,
                                Day.Closure->Source.English}
                   : std::array<std::string_view, 6>{}) {
    Out += ',';
    AppendCsvField(Out, field);
  }
}

// The reason members of a day's json object, after the members before them.
void AppendReasonMembers(std::string& Out, const TDayReasons& Day) {
  Out += ", \"holiday\": ";
  if (Day.Holiday)
    AppendJsonString(Out, Day.Holiday->Name);
  else
    Out += "null";
  Out += ", \"holiday_en\": ";
  if (Day.Holiday)
    AppendJsonString(Out, Day.Holiday->EnglishName);
  else
    Out += "null";
  Out += ", \"weekend\": ";
  Out += TrueFalse(Day.Weekend);
  Out += ", \"bank_holiday\": ";
  Out += TrueFalse(Day.BankHoliday);
  Out += ", \"closed_file\": ";
  Out += TrueFalse(Day.ClosedFile);
  Out += ", \"closure\": ";
  if (!Day.Closure) {
    Out += "null";
    return;
  }
  const calendar::TClosedReason& closure = *Day.Closure;
  const auto keyAndTexts = [&](std::string_view Key, std::string_view Japanese,
                               std::string_view English) {
    Out += "{\"key\": ";
    AppendJsonString(Out, Key);
    Out += ", \"ja\": ";
    AppendJsonString(Out, Japanese);
    Out += ", \"en\": ";
    AppendJsonString(Out, English);
  };
  keyAndTexts(closure.Key, closure.Japanese, closure.English);
  Out += ", \"source\": ";
  keyAndTexts(closure.Source.Key, closure.Source.Japanese, closure.Source.English);
  Out += "}}";
}

void AppendDateAndWeekday(std::string& Out, year_month_day Day, TFormat Format) {
  char* at = Room(Out, kMostDateBytes + 32);
  if (Format == TFormat::Json) {
    at = Put(at, "{\"date\": \"");
    at = PutDate(at, Day);
    at = Put(at, "\", \"weekday\": \"");
    at = Put(at, WeekdayOf(sys_days{Day}));
    *at++ = '"';
  } else {
    at = PutDate(at, Day);
    *at++ = Format == TFormat::Csv ? ',' : '\t';
    at = Put(at, WeekdayOf(sys_days{Day}));
  }
  Trim(Out, at);
}

}  // namespace

std::string ReasonsIn(const TDayReasons& Day, TLang Lang) {
  std::string text;
  const auto add = [&](std::string_view Reason) {
    if (!text.empty()) text += ", ";
    text += Reason;
  };
  if (Day.Holiday) add(NameIn(*Day.Holiday, Lang));
  if (Day.Weekend) add(PhraseIn(TPhrase::Weekend, Lang));
  if (Day.Closure) {
    const bool en = Lang == TLang::En;
    add(en ? Day.Closure->English : Day.Closure->Japanese);
    text += " (";
    text += en ? Day.Closure->Source.English : Day.Closure->Source.Japanese;
    text += ')';
  }
  if (Day.ClosedFile) add(PhraseIn(TPhrase::ClosedFile, Lang));
  return text;
}

std::string WriteBusinessDay(const TDayReasons& Day, TFormat Format, TLang Lang) {
  std::string out;
  switch (Format) {
    case TFormat::Csv:
      out = "date,weekday,business_day,";
      out += kReasonColumns;
      out += '\n';
      AppendDateAndWeekday(out, Day.Date, Format);
      out += ',';
      out += TrueFalse(Day.BusinessDay);
      AppendReasonFields(out, Day);
      out += '\n';
      break;
    case TFormat::Json:
      AppendDateAndWeekday(out, Day.Date, Format);
      out += ", \"business_day\": ";
      out += TrueFalse(Day.BusinessDay);
      AppendReasonMembers(out, Day);
      out += "}\n";
      break;
    case TFormat::Text:
    case TFormat::Ics:
      AppendDateAndWeekday(out, Day.Date, TFormat::Text);
      out += '\t';
      if (Day.BusinessDay) {
        out += PhraseIn(TPhrase::BusinessDay, Lang);
      } else {
        out += PhraseIn(TPhrase::NoBusinessDay, Lang);
        out += ": ";
        out += ReasonsIn(Day, Lang);
      }
      out += '\n';
      break;
  }
  return out;
}

TClosedDaysWriter::TClosedDaysWriter(TFormat Format, TLang Lang, std::int64_t Stamp, bool Bom)
    : OutFormat(Format), ReasonLang(Lang), CsvBom(Bom) {
  if (Format == TFormat::Ics) StampLine = IcsStampLine(Stamp);
}

void TClosedDaysWriter::Begin(std::string& Out) const {
  switch (OutFormat) {
    case TFormat::Text: break;
    case TFormat::Csv:
      if (CsvBom) Out += kUtf8Bom;
      Out += "date,weekday,";
      Out += kReasonColumns;
      Out += '\n';
      break;
    case TFormat::Json: Out += '['; break;
    case TFormat::Ics: AppendIcsHead(Out, PhraseIn(TPhrase::ClosedDaysCalendar, ReasonLang)); break;
  }
}

void TClosedDaysWriter::Add(std::string& Out, const TDayReasons& Day) {
  switch (OutFormat) {
    case TFormat::Text:
      AppendDateAndWeekday(Out, Day.Date, OutFormat);
      Out += '\t';
      Out += ReasonsIn(Day, ReasonLang);
      Out += '\n';
      break;
    case TFormat::Csv:
      AppendDateAndWeekday(Out, Day.Date, OutFormat);
      AppendReasonFields(Out, Day);
      Out += '\n';
      break;
    case TFormat::Json:
      Out += NoneYet ? "\n  " : ",\n  ";
      NoneYet = false;
      AppendDateAndWeekday(Out, Day.Date, OutFormat);
      AppendReasonMembers(Out, Day);
      Out += '}';
      break;
    case TFormat::Ics:
      AppendIcsEventHead(Out, Day.Date, "-closed@shunshu", StampLine, ReasonsIn(Day, ReasonLang));
      Out += "TRANSP:TRANSPARENT\r\nEND:VEVENT\r\n";
      break;
  }
}

void TClosedDaysWriter::End(std::string& Out) const {
  switch (OutFormat) {
    case TFormat::Text:
    case TFormat::Csv: break;
    case TFormat::Json: Out += NoneYet ? "]\n" : "\n]\n"; break;
    case TFormat::Ics: Out += "END:VCALENDAR\r\n"; break;
  }
}

TBusinessDatesWriter::TBusinessDatesWriter(TFormat Format, bool Bom)
    : OutFormat(Format), CsvBom(Bom) {}

void TBusinessDatesWriter::Begin(std::string& Out) const {
  switch (OutFormat) {
    case TFormat::Csv:
      if (CsvBom) Out += kUtf8Bom;
      Out += "date,weekday\n";
      break;
    case TFormat::Json: Out += '['; break;
    case TFormat::Text:
    case TFormat::Ics: break;
  }
}

void TBusinessDatesWriter::Add(std::string& Out, year_month_day Day) {
  // The line is put byte by byte: a long span is millions of them.
  char* at = Room(Out, kMostDateBytes + 40);
  switch (OutFormat) {
    case TFormat::Csv:
      at = PutDate(at, Day);
      *at++ = ',';
      at = Put(at, WeekdayOf(sys_days{Day}));
      *at++ = '\n';
      break;
    case TFormat::Json:
      at = Put(at, NoneYet ? "\n  {\"date\": \"" : ",\n  {\"date\": \"");
      NoneYet = false;
      at = PutDate(at, Day);
      at = Put(at, "\", \"weekday\": \"");
      at = Put(at, WeekdayOf(sys_days{Day}));
      at = Put(at, "\"}");
      break;
    case TFormat::Text:
    case TFormat::Ics:
      at = PutDate(at, Day);
      *at++ = '\n';
      break;
  }
  Trim(Out, at);
}

namespace {

// The days First + i days whose Business[i] is not 0 as rows of RowBytes
// bytes each, the date at DateAt and the weekday's name at WeekdayAt (none
// when WeekdayAt is RowBytes), the other bytes Row's. Every day's row is
// put, and kept only for a business day: no branch to guess wrong. The
// date moves on a day at a time, "YYYY-MM-" held in a word that changes
// only with the month. First's year is in 1..9999.
template <std::size_t RowBytes, std::size_t DateAt, std::size_t WeekdayAt>
void AppendDateRows(std::string& Out, year_month_day First, std::span<const std::uint8_t> Business,
                    const std::array<char, RowBytes>& Row) {
  static constexpr std::string_view kWeekdays = "SunMonTueWedThuFriSat";
  char* at = Room(Out, Business.size() * RowBytes);
  unsigned yearValue = static_cast<unsigned>(static_cast<int>(First.year()));
  unsigned monthValue = static_cast<unsigned>(First.month());
  unsigned dayValue = static_cast<unsigned>(First.day());
  unsigned lastDay = 0;
  unsigned weekdayIndex = weekday{sys_days{First}}.c_encoding();
  std::uint64_t yearMonth = 0;  // the bytes "YYYY-MM-"
  const auto putMonth = [&] {
    char text[8] = {0, 0, 0, 0, '-', 0, 0, '-'};
    PutTwoDigits(PutTwoDigits(text, yearValue / 100), yearValue % 100);
    PutTwoDigits(text + 5, monthValue);
    std::memcpy(&yearMonth, text, 8);
    lastDay = static_cast<unsigned>(
        (year{static_cast<int>(yearValue)} / month{monthValue} / last).day());
  };
  putMonth();
  for (const std::uint8_t business : Business) {
    std::memcpy(at, Row.data(), RowBytes);
    std::memcpy(at + DateAt, &yearMonth, 8);
    PutTwoDigits(at + DateAt + 8, dayValue);
    if constexpr (WeekdayAt < RowBytes)
      std::memcpy(at + WeekdayAt, &kWeekdays[3 * weekdayIndex], 3);
    at += business ? RowBytes : 0;
    if (++weekdayIndex == 7) weekdayIndex = 0;
    if (++dayValue <= lastDay) continue;
    dayValue = 1;
    if (++monthValue > 12) {
      monthValue = 1;
      if (++yearValue > 9999) break;  // past the last day a year_month_day of the span can be
    }
    putMonth();
  }
  Trim(Out, at);
}

// The bytes of a row with the date and the weekday to fill in.
template <std::size_t RowBytes>
constexpr std::array<char, RowBytes> RowOf(std::string_view Text) {
  std::array<char, RowBytes> row{};
  for (std::size_t i = 0; i < RowBytes; ++i) row[i] = Text[i];
  return row;
}

// business list's rows.
constexpr auto kTextRow = RowOf<11>("YYYY-MM-DD\n");
constexpr auto kCsvRow = RowOf<15>("YYYY-MM-DD,Www\n");
constexpr auto kJsonRow = RowOf<44>(",\n  {\"date\": \"YYYY-MM-DD\", \"weekday\": \"Www\"}");

}  // namespace

void TBusinessDatesWriter::Add(std::string& Out, year_month_day First,
                               std::span<const std::uint8_t> Business) {
  const int yearValue = static_cast<int>(First.year());
  if (yearValue < 1 || yearValue > 9999) {  // as Add puts a day: no span of the command's reaches it
    sys_days day{First};
    for (const std::uint8_t business : Business) {
      if (business) Add(Out, year_month_day{day});
      day += days{1};
    }
    return;
  }
  switch (OutFormat) {
    case TFormat::Csv:
      AppendDateRows<15, 0, 11>(Out, First, Business, kCsvRow);
      break;
    case TFormat::Json: {
      if (NoneYet) {  // the first row has no comma before it
        std::size_t first = 0;
        while (first < Business.size() && !Business[first]) ++first;
        if (first == Business.size()) return;
        const sys_days day = sys_days{First} + days{first};
        Add(Out, year_month_day{day});
        First = year_month_day{day + days{1}};
        Business = Business.subspan(first + 1);
        if (static_cast<int>(First.year()) > 9999) return;
      }
      AppendDateRows<44, 14, 39>(Out, First, Business, kJsonRow);
      break;
    }
    case TFormat::Text:
    case TFormat::Ics:
      AppendDateRows<11, 0, 11>(Out, First, Business, kTextRow);
      break;
  }
}

void TBusinessDatesWriter::End(std::string& Out) const {
  if (OutFormat == TFormat::Json) Out += NoneYet ? "]\n" : "\n]\n";
}

std::string WriteAdjust(year_month_day Day, calendar::TRoll Roll, year_month_day Date,
                        TFormat Format) {
  switch (Format) {
    case TFormat::Csv:
      return "date,roll,adjusted\n" + calendar::FormatIsoDate(Day) + ',' +
             std::string(RollName(Roll)) + ',' + calendar::FormatIsoDate(Date) + '\n';
    case TFormat::Json: {
      std::string out = "{\"date\": ";
      AppendJsonString(out, calendar::FormatIsoDate(Day));
      out += ", \"roll\": ";
      AppendJsonString(out, RollName(Roll));
      out += ", \"adjusted\": ";
      AppendJsonString(out, calendar::FormatIsoDate(Date));
      return out + "}\n";
    }
    case TFormat::Text:
    case TFormat::Ics: break;
  }
  return calendar::FormatIsoDate(Date) + '\n';
}

std::string WriteAdvance(year_month_day Start, std::int64_t Count, calendar::TRoll Roll,
                         year_month_day Date, TFormat Format) {
  switch (Format) {
    case TFormat::Csv:
      return "start,count,roll,date\n" + calendar::FormatIsoDate(Start) + ',' +
             std::to_string(Count) + ',' + std::string(RollName(Roll)) + ',' +
             calendar::FormatIsoDate(Date) + '\n';
    case TFormat::Json: {
      std::string out = "{\"start\": ";
      AppendJsonString(out, calendar::FormatIsoDate(Start));
      out += ", \"count\": " + std::to_string(Count) + ", \"roll\": ";
      AppendJsonString(out, RollName(Roll));
      out += ", \"date\": ";
      AppendJsonString(out, calendar::FormatIsoDate(Date));
      return out + "}\n";
    }
    case TFormat::Text:
    case TFormat::Ics:
      break;
  }
  return calendar::FormatIsoDate(Date) + '\n';
}

std::string WriteBusinessCount(year_month_day From, year_month_day To, std::int64_t Count,
                               TFormat Format) {
  switch (Format) {
    case TFormat::Csv:
      return "from,to,business_days\n" + calendar::FormatIsoDate(From) + ',' +
             calendar::FormatIsoDate(To) + ',' + std::to_string(Count) + '\n';
    case TFormat::Json: {
      std::string out = "{\"from\": ";
      AppendJsonString(out, calendar::FormatIsoDate(From));
      out += ", \"to\": ";
      AppendJsonString(out, calendar::FormatIsoDate(To));
      return out + ", \"business_days\": " + std::to_string(Count) + "}\n";
    }
    case TFormat::Text:
    case TFormat::Ics:
      break;
  }
  return std::to_string(Count) + '\n';
}

}  // namespace cli::detail

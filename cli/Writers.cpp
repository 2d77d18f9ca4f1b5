// The output writers: text, csv, json and ics.
#include <array>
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
  }
  return "national";
}

// YYYYMMDD, the form of an iCalendar DATE.
std::string IcsDate(year_month_day Day) {
  std::string iso = calendar::FormatIsoDate(Day);
  iso.erase(7, 1);
  iso.erase(4, 1);
  return iso;
}

// An iCalendar TEXT value: backslash, semicolon, comma and newline escaped.
std::string IcsText(std::string_view Text) {
  std::string result;
  for (const char c : Text) {
    if (c == '\\' || c == ';' || c == ',') result += '\\';
    if (c == '\n') {
      result += "\\n";
      continue;
    }
    result += c;
  }
  return result;
}

// Stamp (seconds since 1970-01-01 UTC) as an iCalendar UTC DATE-TIME.
std::string IcsStamp(std::int64_t Stamp) {
  const sys_seconds instant{seconds{Stamp}};
  const sys_days day = floor<days>(instant);
  const hh_mm_ss<seconds> time{instant - day};
  const auto two = [](long Value) {
    return std::string(1, static_cast<char>('0' + Value / 10)) +
           static_cast<char>('0' + Value % 10);
  };
  return IcsDate(year_month_day{day}) + "T" + two(time.hours().count()) +
         two(time.minutes().count()) + two(time.seconds().count()) + "Z";
}

void AppendText(std::string& Out, std::span<const calendar::THoliday> Holidays, TLang Lang) {
  for (const calendar::THoliday& h : Holidays) {
    Out += calendar::FormatIsoDate(h.Date);
    Out += '\t';
    Out += WeekdayName(h.Date);
    Out += '\t';
    Out += NameIn(h, Lang);
    Out += '\n';
  }
}

void AppendCsv(std::string& Out, std::span<const calendar::THoliday> Holidays) {
  Out += kCsvHeader;
  for (const calendar::THoliday& h : Holidays) {
    AppendCsvField(Out, calendar::FormatIsoDate(h.Date));
    Out += ',';
    AppendCsvField(Out, h.Name);
    Out += ',';
    AppendCsvField(Out, h.EnglishName);
    Out += ',';
    Out += WeekdayName(h.Date);
    Out += ',';
    Out += KindName(h.Kind);
    Out += ',';
    if (h.SubstituteFor) Out += calendar::FormatIsoDate(*h.SubstituteFor);
    Out += h.Provisional ? ",true\n" : ",false\n";
  }
}

void AppendJson(std::string& Out, std::span<const calendar::THoliday> Holidays) {
  Out += '[';
  for (std::size_t i = 0; i < Holidays.size(); ++i) {
    const calendar::THoliday& h = Holidays[i];
    Out += i == 0 ? "\n  {\"date\": " : ",\n  {\"date\": ";
    AppendJsonString(Out, calendar::FormatIsoDate(h.Date));
    Out += ", \"name\": ";
    AppendJsonString(Out, h.Name);
    Out += ", \"name_en\": ";
    AppendJsonString(Out, h.EnglishName);
    Out += ", \"weekday\": ";
    AppendJsonString(Out, WeekdayName(h.Date));
    Out += ", \"kind\": ";
    AppendJsonString(Out, KindName(h.Kind));
    Out += ", \"substitute_for\": ";
    if (h.SubstituteFor)
      AppendJsonString(Out, calendar::FormatIsoDate(*h.SubstituteFor));
    else
      Out += "null";
    Out += h.Provisional ? ", \"provisional\": true}" : ", \"provisional\": false}";
  }
  Out += Holidays.empty() ? "]\n" : "\n]\n";
}

void AppendIcs(std::string& Out, std::span<const calendar::THoliday> Holidays, TLang Lang,
               std::int64_t Stamp) {
  const std::string stamp = "DTSTAMP:" + IcsStamp(Stamp);
  Out += FoldIcsLine("BEGIN:VCALENDAR");
  Out += FoldIcsLine("VERSION:2.0");
  Out += FoldIcsLine("PRODID:-//Shunshu//shunshu-cli//EN");
  Out += FoldIcsLine("CALSCALE:GREGORIAN");
  Out += FoldIcsLine("X-WR-CALNAME:" + IcsText(PhraseIn(TPhrase::HolidaysCalendar, Lang)));
  for (const calendar::THoliday& h : Holidays) {
    const std::string date = IcsDate(h.Date);
    Out += FoldIcsLine("BEGIN:VEVENT");
    Out += FoldIcsLine("UID:" + date + "-holiday@shunshu");
    Out += FoldIcsLine(stamp);
    Out += FoldIcsLine("DTSTART;VALUE=DATE:" + date);
    Out += FoldIcsLine("DTEND;VALUE=DATE:" + IcsDate(year_month_day{sys_days{h.Date} + days{1}}));
    Out += FoldIcsLine("SUMMARY:" + IcsText(NameIn(h, Lang)));
    // Both names, English first, the day a substitute holiday stands in for,
    // and whether the day is a prediction.
    std::string description = std::string(h.EnglishName) + " / " + std::string(h.Name);
    if (h.SubstituteFor) description += " (for " + calendar::FormatIsoDate(*h.SubstituteFor) + ")";
    if (h.Provisional) description += " (provisional)";
    Out += FoldIcsLine("DESCRIPTION:" + IcsText(description));
    Out += FoldIcsLine("TRANSP:TRANSPARENT");
    Out += FoldIcsLine("END:VEVENT");
  }
  Out += FoldIcsLine("END:VCALENDAR");
}

}  // namespace

std::string_view NameIn(const calendar::THoliday& Holiday, TLang Lang) {
  return Lang == TLang::En && !Holiday.EnglishName.empty() ? Holiday.EnglishName : Holiday.Name;
}

std::string_view WeekdayName(year_month_day Day) {
  static constexpr std::array<std::string_view, 7> kNames{"Sun", "Mon", "Tue", "Wed",
                                                          "Thu", "Fri", "Sat"};
  return kNames[weekday{sys_days{Day}}.c_encoding()];
}

std::string FoldIcsLine(std::string_view Line) {
  constexpr std::size_t kMostOctets = 75;
  std::string result;
  std::size_t room = kMostOctets;  // the first line; each continuation has a space already
  while (Line.size() > room) {
    std::size_t cut = room;
    while (cut > 0 && (static_cast<unsigned char>(Line[cut]) & 0xc0) == 0x80) --cut;
    if (cut == 0) cut = room;  // not UTF-8: a line of continuation bytes still ends
    result += Line.substr(0, cut);
    result += "\r\n ";
    Line.remove_prefix(cut);
    room = kMostOctets - 1;
  }
  result += Line;
  result += "\r\n";
  return result;
}

std::string WriteHolidays(std::span<const calendar::THoliday> Holidays, TFormat Format, TLang Lang,
                          std::int64_t Stamp) {
  std::string out;
  switch (Format) {
    case TFormat::Text: AppendText(out, Holidays, Lang); break;
    case TFormat::Csv: AppendCsv(out, Holidays); break;
    case TFormat::Json: AppendJson(out, Holidays); break;
    case TFormat::Ics: AppendIcs(out, Holidays, Lang, Stamp); break;
  }
  return out;
}

void AppendJsonString(std::string& Out, std::string_view Text) {
  static constexpr char kHex[] = "0123456789abcdef";
  Out += '"';
  for (const char c : Text) {
    const auto b = static_cast<unsigned char>(c);
    switch (c) {
      case '"': Out += "\\\""; break;
      case '\\': Out += "\\\\"; break;
      case '\n': Out += "\\n"; break;
      case '\r': Out += "\\r"; break;
      case '\t': Out += "\\t"; break;
      default:
        if (b < 0x20) {
          Out += "\\u00";
          Out += kHex[b >> 4];
          Out += kHex[b & 0xf];
        } else {
          Out += c;
        }
    }
  }
  Out += '"';
}

void AppendCsvField(std::string& Out, std::string_view Text) {
  if (Text.find_first_of(",\"\r\n") == std::string_view::npos) {
    Out += Text;
    return;
  }
  Out += '"';
  for (const char c : Text) {
    if (c == '"') Out += '"';
    Out += c;
  }
  Out += '"';
}

// The business writers.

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

constexpr std::string_view kReasonColumns = "holiday,holiday_en,weekend,bank_holiday,closed_file";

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
}

void AppendDateAndWeekday(std::string& Out, year_month_day Day, TFormat Format) {
  if (Format == TFormat::Json) {
    Out += "{\"date\": ";
    AppendJsonString(Out, calendar::FormatIsoDate(Day));
    Out += ", \"weekday\": ";
    AppendJsonString(Out, WeekdayName(Day));
    return;
  }
  Out += calendar::FormatIsoDate(Day);
  Out += Format == TFormat::Csv ? ',' : '\t';
  Out += WeekdayName(Day);
}

// A json array of the items that Append writes, one per line.
template <typename TItems, typename TAppend>
void AppendJsonArray(std::string& Out, const TItems& Items, TAppend Append) {
  Out += '[';
  bool first = true;
  for (const auto& item : Items) {
    Out += first ? "\n  " : ",\n  ";
    first = false;
    Append(item);
  }
  Out += first ? "]\n" : "\n]\n";
}

void AppendClosedIcs(std::string& Out, std::span<const TDayReasons> Days, TLang Lang,
                     std::int64_t Stamp) {
  const std::string stamp = "DTSTAMP:" + IcsStamp(Stamp);
  Out += FoldIcsLine("BEGIN:VCALENDAR");
  Out += FoldIcsLine("VERSION:2.0");
  Out += FoldIcsLine("PRODID:-//Shunshu//shunshu-cli//EN");
  Out += FoldIcsLine("CALSCALE:GREGORIAN");
  Out += FoldIcsLine("X-WR-CALNAME:" + IcsText(PhraseIn(TPhrase::ClosedDaysCalendar, Lang)));
  for (const TDayReasons& day : Days) {
    const std::string date = IcsDate(day.Date);
    Out += FoldIcsLine("BEGIN:VEVENT");
    Out += FoldIcsLine("UID:" + date + "-closed@shunshu");
    Out += FoldIcsLine(stamp);
    Out += FoldIcsLine("DTSTART;VALUE=DATE:" + date);
    Out += FoldIcsLine("DTEND;VALUE=DATE:" + IcsDate(year_month_day{sys_days{day.Date} + days{1}}));
    Out += FoldIcsLine("SUMMARY:" + IcsText(ReasonsIn(day, Lang)));
    Out += FoldIcsLine("TRANSP:TRANSPARENT");
    Out += FoldIcsLine("END:VEVENT");
  }
  Out += FoldIcsLine("END:VCALENDAR");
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
  if (Day.BankHoliday) add(PhraseIn(TPhrase::BankHoliday, Lang));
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

std::string WriteClosedDays(std::span<const TDayReasons> Days, TFormat Format, TLang Lang,
                            std::int64_t Stamp) {
  std::string out;
  switch (Format) {
    case TFormat::Text:
      for (const TDayReasons& day : Days) {
        AppendDateAndWeekday(out, day.Date, Format);
        out += '\t';
        out += ReasonsIn(day, Lang);
        out += '\n';
      }
      break;
    case TFormat::Csv:
      out = "date,weekday,";
      out += kReasonColumns;
      out += '\n';
      for (const TDayReasons& day : Days) {
        AppendDateAndWeekday(out, day.Date, Format);
        AppendReasonFields(out, day);
        out += '\n';
      }
      break;
    case TFormat::Json:
      AppendJsonArray(out, Days, [&](const TDayReasons& Day) {
        AppendDateAndWeekday(out, Day.Date, Format);
        AppendReasonMembers(out, Day);
        out += '}';
      });
      break;
    case TFormat::Ics: AppendClosedIcs(out, Days, Lang, Stamp); break;
  }
  return out;
}

std::string WriteBusinessDates(std::span<const year_month_day> Days, TFormat Format) {
  std::string out;
  switch (Format) {
    case TFormat::Csv:
      out = "date,weekday\n";
      for (const year_month_day day : Days) {
        AppendDateAndWeekday(out, day, Format);
        out += '\n';
      }
      break;
    case TFormat::Json:
      AppendJsonArray(out, Days, [&](year_month_day Day) {
        AppendDateAndWeekday(out, Day, Format);
        out += '}';
      });
      break;
    case TFormat::Text:
    case TFormat::Ics:
      for (const year_month_day day : Days) {
        out += calendar::FormatIsoDate(day);
        out += '\n';
      }
      break;
  }
  return out;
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

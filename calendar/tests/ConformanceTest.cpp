// The shared table of cases (conformance/cases.json), row by row, against the
// library itself. The table is read by the small JSON reader below: it
// takes the whole of JSON but numbers, which are integers here.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/HolidayCalendar.h"
#include "readers/Readers.h"

namespace {

using namespace std::chrono;
using namespace calendar;

// A JSON value.
struct TJson {
  // Type says which of the fields below holds the value; the others keep their defaults, so a
  // default TJson is a JSON null.
  enum class TType { Null, Bool, Number, String, Array, Object };
  TType Type = TType::Null;
  bool Bool = false;
  std::int64_t Number = 0;
  std::string String;
  // For an object, Items[i] is the value of Keys[i], so the two vectors must grow together; Put
  // does that. An array leaves Keys empty, so Find on it gives nullptr.
  std::vector<TJson> Items;        // an array's items, an object's values
  std::vector<std::string> Keys;   // an object's keys, in the order of Items

  // Searches linearly and returns the first match, so with a key written twice the earlier value
  // wins. The pointer goes into Items and is good until Items changes.
  const TJson* Find(std::string_view Key) const {
    for (std::size_t i = 0; i < Keys.size(); ++i)
      if (Keys[i] == Key) return &Items[i];
    return nullptr;
  }
  // For members that a row must have: a missing one throws a runtime_error, which KindsOf maps to
  // no kind, so a malformed row fails instead of passing as an expected error.
  const TJson& operator[](std::string_view Key) const {
    if (const TJson* found = Find(Key)) return *found;
    throw std::runtime_error("no member '" + std::string(Key) + "'");
  }
  // A member whose value is null still counts as present.
  bool Has(std::string_view Key) const { return Find(Key) != nullptr; }

  // Objects are equal with their members in any order.
  friend bool operator==(const TJson& A, const TJson& B) {
    if (A.Type != B.Type) return false;
    switch (A.Type) {
      case TType::Null: return true;
      case TType::Bool: return A.Bool == B.Bool;
      case TType::Number: return A.Number == B.Number;
      case TType::String: return A.String == B.String;
      // Vector comparison calls this operator again for each item, so arrays, unlike objects, must
      // agree in order too.
      case TType::Array: return A.Items == B.Items;
      case TType::Object:
        // Equal sizes and every key of A found in B with an equal value are enough when keys are
        // distinct: {"a": 1, "b": 2} equals {"b": 2, "a": 1}, while an extra member on either side
        // is caught by the size.
        if (A.Keys.size() != B.Keys.size()) return false;
        for (std::size_t i = 0; i < A.Keys.size(); ++i) {
          const TJson* other = B.Find(A.Keys[i]);
          if (!other || !(*other == A.Items[i])) return false;
        }
        return true;
    }
    return false;
  }
};

TJson Null() { return {}; }
TJson Bool(bool Value) { TJson j; j.Type = TJson::TType::Bool; j.Bool = Value; return j; }
TJson Number(std::int64_t Value) { TJson j; j.Type = TJson::TType::Number; j.Number = Value; return j; }
TJson String(std::string Value) {
  TJson j;
  j.Type = TJson::TType::String;
  j.String = std::move(Value);
  return j;
}
TJson Array() { TJson j; j.Type = TJson::TType::Array; return j; }
TJson Object() { TJson j; j.Type = TJson::TType::Object; return j; }
void Put(TJson& Into, std::string Key, TJson Value) {
  Into.Keys.push_back(std::move(Key));
  Into.Items.push_back(std::move(Value));
}

// Writes a code point in one to four bytes: the lead byte carries the high bits and each following
// byte six more under 0x80. For example 0x65E5 takes the third branch and gives E6 97 A5.
void AppendUtf8(std::string& Out, std::uint32_t Code) {
  if (Code < 0x80) {
    Out += static_cast<char>(Code);
  } else if (Code < 0x800) {
    Out += static_cast<char>(0xC0 | (Code >> 6));
    Out += static_cast<char>(0x80 | (Code & 0x3F));
  } else if (Code < 0x10000) {
    Out += static_cast<char>(0xE0 | (Code >> 12));
    Out += static_cast<char>(0x80 | ((Code >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (Code & 0x3F));
  } else {
    Out += static_cast<char>(0xF0 | (Code >> 18));
    Out += static_cast<char>(0x80 | ((Code >> 12) & 0x3F));
    Out += static_cast<char>(0x80 | ((Code >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (Code & 0x3F));
  }
}

// A recursive descent reader over one cursor, At, which every method moves forward and none moves
// back. It holds a view of the text, so the text must outlive the reader; the values it returns
// own their strings.
class TJsonReader {
 public:
  explicit TJsonReader(std::string_view Text) : Text(Text) {}

  TJson ReadAll() {
    TJson value = Read();
    // Blanks are skipped first so that a newline at the end of the file is no error, while a
    // second value is.
    SkipBlanks();
    if (At != Text.size()) Fail("text after the value");
    return value;
  }

 private:
  [[noreturn]] void Fail(const std::string& What) const {
    throw std::runtime_error("cases.json, byte " + std::to_string(At) + ": " + What);
  }
  void SkipBlanks() {
    while (At < Text.size() && (Text[At] == ' ' || Text[At] == '\n' || Text[At] == '\r' ||
                                Text[At] == '\t'))
      ++At;
  }
  // Skips blanks even when it then returns false, which is harmless between tokens but makes it
  // unfit for use inside a string.
  bool Take(char C) {
    SkipBlanks();
    if (At < Text.size() && Text[At] == C) {
      ++At;
      return true;
    }
    return false;
  }
  void Expect(char C) {
    if (!Take(C)) Fail(std::string("expected '") + C + "'");
  }
  // Skips no blanks, because ReadString uses it in the middle of a string, where a blank is
  // content. It tests a prefix alone: "truex" yields true, and the x then fails in the caller's
  // Expect or in ReadAll.
  bool TakeWord(std::string_view Word) {
    if (Text.substr(At, Word.size()) != Word) return false;
    At += Word.size();
    return true;
  }
  std::uint32_t Hex4() {
    // Checked once before the loop, so the four reads below stay inside the text.
    if (At + 4 > Text.size()) Fail("a short \\u escape");
    std::uint32_t code = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = Text[At++];
      // Shifts in four bits per digit, the most significant first: "00e9" goes 0, 0, 0xE, 0xE9.
      // Both letter cases are taken.
      code <<= 4;
      if (c >= '0' && c <= '9') code |= static_cast<std::uint32_t>(c - '0');
      else if (c >= 'a' && c <= 'f') code |= static_cast<std::uint32_t>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') code |= static_cast<std::uint32_t>(c - 'A' + 10);
      else Fail("a bad \\u escape");
    }
    return code;
  }
  // Expect skips blanks before the opening quote; from there on each byte counts. The cursor ends
  // just past the closing quote.
  std::string ReadString() {
    Expect('"');
    std::string out;
    while (true) {
      if (At >= Text.size()) Fail("an unterminated string");
      const char c = Text[At++];
      if (c == '"') return out;
      // Bytes other than a quote or backslash are copied as they are, so UTF-8 text in the table
      // passes through without decoding.
      if (c != '\\') {
        out += c;
        continue;
      }
      if (At >= Text.size()) Fail("an unterminated escape");
      switch (const char e = Text[At++]) {
        case '"': case '\\': case '/': out += e; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          std::uint32_t code = Hex4();
          // Code points above 0xFFFF are written in JSON as two escapes, a high surrogate and a
          // low one, that must be joined before encoding. D83D then DE00 gives 0x10000 + (0x3D <<
          // 10) + 0x200 = 0x1F600, which AppendUtf8 writes in four bytes.
          if (code >= 0xD800 && code < 0xDC00 && TakeWord("\\u")) {
            const std::uint32_t low = Hex4();
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
          }
          AppendUtf8(out, code);
          break;
        }
        default: Fail("a bad escape");
      }
    }
  }
  // Chooses the kind of value from its first character, which is looked at but not consumed, and
  // calls itself for nested values. On return the cursor stands right after the value, with any
  // blanks behind it unread.
  TJson Read() {
    SkipBlanks();
    if (At >= Text.size()) Fail("no value");
    const char c = Text[At];
    if (c == '"') return String(ReadString());
    if (c == '{') {
      ++At;
      TJson object = Object();
      // The empty object is taken here because the loop below demands a key. For the same reason a
      // comma before the closing brace fails, in ReadString.
      if (Take('}')) return object;
      do {
        SkipBlanks();
        std::string key = ReadString();
        Expect(':');
        Put(object, std::move(key), Read());
      } while (Take(','));
      Expect('}');
      return object;
    }
    if (c == '[') {
      ++At;
      TJson array = Array();
      if (Take(']')) return array;
      do array.Items.push_back(Read());
      while (Take(','));
      Expect(']');
      return array;
    }
    if (TakeWord("true")) return Bool(true);
    if (TakeWord("false")) return Bool(false);
    if (TakeWord("null")) return Null();
    if (c == '-' || (c >= '0' && c <= '9')) {
      const std::size_t start = At;
      if (c == '-') ++At;
      while (At < Text.size() && Text[At] >= '0' && Text[At] <= '9') ++At;
      // Without this check 1.5 would be read as 1 and fail later with a message about the text
      // after it.
      if (At < Text.size() && (Text[At] == '.' || Text[At] == 'e' || Text[At] == 'E'))
        Fail("a number that is no integer");
      // std::stoll throws its own exception, without the byte position that Fail gives, for a lone
      // minus sign or a value beyond long long.
      return Number(std::stoll(std::string(Text.substr(start, At - start))));
    }
    Fail("no value");
  }

  std::string_view Text;
  std::size_t At = 0;
};

// Renders a value for the test's failure messages. Strings are not escaped, so the result is for
// reading and need not parse again.
std::string Print(const TJson& Value) {
  switch (Value.Type) {
    case TJson::TType::Null: return "null";
    case TJson::TType::Bool: return Value.Bool ? "true" : "false";
    case TJson::TType::Number: return std::to_string(Value.Number);
    case TJson::TType::String: return '"' + Value.String + '"';
    case TJson::TType::Array: {
      std::string out = "[";
      for (std::size_t i = 0; i < Value.Items.size(); ++i)
        out += (i ? ", " : "") + Print(Value.Items[i]);
      return out + "]";
    }
    case TJson::TType::Object: {
      std::string out = "{";
      for (std::size_t i = 0; i < Value.Keys.size(); ++i)
        out += (i ? ", \"" : "\"") + Value.Keys[i] + "\": " + Print(Value.Items[i]);
      return out + "}";
    }
  }
  return "?";
}

TJson ReadCases() {
  // Binary mode keeps the bytes untranslated, so the positions in the reader's messages are those
  // of the file.
  std::ifstream file(CONFORMANCE_DIR "/cases.json", std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " CONFORMANCE_DIR "/cases.json");
  std::ostringstream text;
  text << file.rdbuf();
  // The string from text.str() is a temporary that lives to the end of this statement. The reader
  // views it just that long; keeping the reader in a variable would need the string kept as well.
  return TJsonReader(text.str()).ReadAll();
}

// What the library does with a row that a caller would see as an error of
// one of the table's kinds, beyond its own exceptions: text that is no date,
// and a name that it has no value for.
struct EBadText : std::runtime_error {
  using std::runtime_error::runtime_error;
};
struct EUnknownName : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Turns a failed parse into EBadText, so that KindsOf can tell a bad date in a row from other
// failures.
year_month_day Date(const TJson& Text) {
  std::string error;
  if (auto day = calendar::ParseDate(Text.String, error)) return *day;
  throw EBadText(error);
}

TEquinoxFormula FormulaNamed(const std::string& Name) {
  // Compares with the library's own FormulaName, so the table must spell formulas as the library
  // does.
  for (const TEquinoxFormula formula : {efPrevious, efNew, efEphemeris})
    if (Name == FormulaName(formula)) return formula;
  throw EUnknownName("formula " + Name);
}

// The table's roll and weekday names: the library takes the values.
TRoll RollNamed(const std::string& Name) {
  static const std::map<std::string, TRoll, std::less<>> kRolls{
      {"following", TRoll::Following},
      {"preceding", TRoll::Preceding},
      {"modified_following", TRoll::ModifiedFollowing},
      {"modified_preceding", TRoll::ModifiedPreceding}};
  if (auto found = kRolls.find(Name); found != kRolls.end()) return found->second;
  throw EUnknownName("roll " + Name);
}

weekday WeekdayNamed(const std::string& Name) {
  // The position in this array is the value given to std::chrono::weekday, where Sunday is 0 and
  // Saturday is 6, so the order must stay.
  static constexpr std::array<std::string_view, 7> kNames{"Sun", "Mon", "Tue", "Wed",
                                                          "Thu", "Fri", "Sat"};
  for (unsigned i = 0; i < kNames.size(); ++i)
    if (Name == kNames[i]) return weekday{i};
  throw EUnknownName("weekday " + Name);
}

const TOfficialList& OfficialNamed(const std::string& Name) {
  // Keeps each list once read, so rows that name the same file share one reading. References into
  // a std::map stay valid as others are added, which lets the function return one. A failed
  // reading is not stored and throws a plain runtime_error, which matches none of the table's
  // kinds.
  static std::map<std::string, TOfficialList> lists;
  if (auto found = lists.find(Name); found != lists.end()) return found->second;
  std::optional<TOfficialList> list;
  if (auto error = readers::ReadOfficialFile(CONFORMANCE_DIR "/" + Name, {}, list))
    throw std::runtime_error(*error);
  return lists.emplace(Name, *list).first->second;
}

THolidayCalendar HolidaysOf(const TJson& Options) {
  // A row that names no formula gets efEphemeris, so changing this default changes what such rows
  // test.
  const TEquinoxFormula formula =
      Options.Has("formula") ? FormulaNamed(Options["formula"].String) : efEphemeris;
  if (Options.Has("official")) return THolidayCalendar(formula, OfficialNamed(Options["official"].String));
  return THolidayCalendar(formula);
}

std::vector<TDateRange> Spans(const TJson& Items) {
  std::vector<TDateRange> spans;
  for (const TJson& item : Items.Items) {
    // An item is either a pair of dates or a single date, which becomes a range with the same day
    // at both ends. A pair with fewer than two items makes at() throw.
    if (item.Type == TJson::TType::Array) spans.push_back({Date(item.Items.at(0)), Date(item.Items.at(1))});
    else spans.push_back({Date(item), Date(item)});
  }
  return spans;
}

TBusinessCalendar BusinessOf(const TJson& Options) {
  TBusinessCalendar business(HolidaysOf(Options));
  if (Options.Has("calendar")) {
    const auto institution = InstitutionNamed(Options["calendar"].String);
    if (!institution) throw EUnknownName("calendar " + Options["calendar"].String);
    business.SetInstitution(*institution);
  }
  // An empty list still calls SetWeekend, with no days, which is a different request from leaving
  // the option out and keeping the calendar's own weekend.
  if (Options.Has("weekend")) {
    std::vector<weekday> days;
    for (const TJson& name : Options["weekend"].Items) days.push_back(WeekdayNamed(name.String));
    business.SetWeekend(days);
  }
  if (Options.Has("closed")) business.AddClosed(Spans(Options["closed"]));
  if (Options.Has("open")) business.AddOpen(Spans(Options["open"]));
  return business;
}

TJson DateJson(year_month_day Day) { return String(FormatIsoDate(Day)); }

TJson HolidayJson(const std::optional<THoliday>& Holiday) {
  if (!Holiday) return Null();
  // Indexed by the numeric value of Kind, so the names must follow the order of the library's
  // enumeration. A value past the fourth makes at() throw rather than read beyond the array.
  static constexpr std::array<const char*, 4> kKinds{"national", "substitute", "citizens", "listed"};
  TJson out = Object();
  Put(out, "name", String(std::string(Holiday->Name)));
  Put(out, "name_en", String(std::string(Holiday->EnglishName)));
  Put(out, "kind", String(kKinds.at(static_cast<std::size_t>(Holiday->Kind))));
  Put(out, "substitute_for", Holiday->SubstituteFor ? DateJson(*Holiday->SubstituteFor) : Null());
  Put(out, "provisional", Bool(Holiday->Provisional));
  return out;
}

// The library's answer to a row, in the table's terms.
TJson Answer(const TJson& Row) {
  // Static, so that the reference below has something lasting to bind to when a row has no
  // options.
  static const TJson kNoOptions = Object();
  const std::string& query = Row["query"].String;
  const TJson& options = Row.Has("options") ? Row["options"] : kNoOptions;
  // Read for every query, so an unknown roll name is an error even where the query makes no use of
  // a roll.
  const TRoll roll = options.Has("roll") ? RollNamed(options["roll"].String) : TRoll::Following;
  if (query == "holiday") return HolidayJson(HolidaysOf(options).HolidayOn(Date(Row["date"])));
  if (query == "holiday_name") {
    const auto holiday = HolidaysOf(options).HolidayOn(Date(Row["date"]));
    if (!holiday) return Null();
    const bool english = options.Has("lang") && options["lang"].String == "en";
    return String(std::string(english ? holiday->EnglishName : holiday->Name));
  }
  if (query == "holidays_in") {
    TJson out = Array();
    const auto y = static_cast<int>(Row["year"].Number);
    for (const THoliday& h : HolidaysOf(options).HolidaysIn(year{y})) out.Items.push_back(DateJson(h.Date));
    return out;
  }
  if (query == "next" || query == "previous") {
    const THolidayCalendar holidays = HolidaysOf(options);
    const bool next = query == "next";
    const std::int64_t count = Row.Has("count") ? Row["count"].Number : 1;
    std::vector<year_month_day> found;
    year_month_day day = Date(Row["date"]);
    // Each holiday found becomes the start of the next search, so this relies on NextHoliday and
    // PreviousHoliday not returning the day they are given. When the library has no more, the
    // answer is shorter than count.
    while (static_cast<std::int64_t>(found.size()) < count) {
      const auto holiday = next ? holidays.NextHoliday(day) : holidays.PreviousHoliday(day);
      if (!holiday) break;
      found.push_back(day = holiday->Date);
    }
    if (!next) std::reverse(found.begin(), found.end());  // earliest first
    // The shape of the answer depends on whether count is given, not on its value: without it a
    // date or null, with it an array, even for a count of 1, and an empty one for 0.
    if (!Row.Has("count")) return found.empty() ? Null() : DateJson(found.front());
    TJson out = Array();
    for (const year_month_day d : found) out.Items.push_back(DateJson(d));
    return out;
  }
  // The queries above need the holidays alone; those below share this calendar, so an unknown
  // calendar or weekday name throws here, before the row's dates are read.
  const TBusinessCalendar business = BusinessOf(options);
  if (query == "is_business") return Bool(business.IsBusinessDay(Date(Row["date"])));
  if (query == "closed_reasons") {
    TJson out = Array();
    for (const TClosedReason& reason : business.ClosedReasons(Date(Row["date"])))
      out.Items.push_back(String(std::string(reason.Key)));
    return out;
  }
  if (query == "adjust") return DateJson(business.Adjust(Date(Row["date"]), roll));
  if (query == "advance") return DateJson(business.Advance(Date(Row["date"]), Row["count"].Number, roll));
  if (query == "count") return Number(business.BusinessDaysBetween(Date(Row["from"]), Date(Row["to"])));
  throw std::runtime_error("unknown query " + query);
}

// The table's kinds of error that an exception of the library stands for.
std::set<std::string> KindsOf(const std::exception_ptr& Error) {
  // Rethrows to sort the exception by its type. The result is a set because one type can stand for
  // several kinds: an EConvertError satisfies a row that expects either out_of_range or equinox.
  // Anything unrecognised gives the empty set, so it can't satisfy an error row.
  try {
    std::rethrow_exception(Error);
  } catch (const EBadText&) {
    return {"bad_date", "out_of_range"};
  } catch (const EUnknownName&) {
    return {"unknown_name"};
  } catch (const EBusinessDayError&) {
    return {"no_business_day"};
  } catch (const EConvertError&) {
    return {"out_of_range", "equinox"};
  } catch (...) {
    return {};
  }
}

// Runs each row through Answer and compares the result, or the kind of exception, with what the
// row expects. Failures are recorded with EXPECT, so one bad row does not hide the rest.
TEST(Conformance, EveryRowOfTheTable) {
  const TJson table = ReadCases();
  const TJson& cases = table["cases"];
  // Guards against a table cut short or emptied, with which the loop would pass having tested
  // little or nothing.
  ASSERT_GE(cases.Items.size(), 300u);
  std::set<std::string> tags;
  std::size_t skipped = 0;
  for (const TJson& row : cases.Items) {
    const std::string& tag = row["tag"].String;
    SCOPED_TRACE(tag);
    // Done before the skip check, so the tags of skipped rows must be unique too.
    EXPECT_TRUE(tags.insert(tag).second) << "the tag is used twice";
    if (row.Has("skip") && row["skip"].Has("cpp")) {
      ++skipped;
      continue;
    }
    std::exception_ptr error;
    TJson got;
    // The exception is kept rather than judged here, since whether it is a failure depends on the
    // row.
    try {
      got = Answer(row);
    } catch (...) {
      error = std::current_exception();
    }
    if (row.Has("error")) {
      // The test of error comes first because KindsOf must not be given a null pointer: rethrowing
      // one is undefined. A row that expected an error but got an answer therefore fails here and
      // prints the answer.
      EXPECT_TRUE(error && KindsOf(error).count(row["error"].String))
          << (error ? "another kind of error" : "answers " + Print(got));
    } else if (error) {
      // Rethrown just to reach the message, which an exception_ptr does not give directly.
      try {
        std::rethrow_exception(error);
      } catch (const std::exception& e) {
        ADD_FAILURE() << "throws: " << e.what();
      }
    } else {
      EXPECT_TRUE(got == row["expect"]) << "got " << Print(got) << ", expected " << Print(row["expect"]);
    }
  }
  std::cout << "[          ] " << cases.Items.size() - skipped << " rows, " << skipped << " skipped\n";
}

}  // namespace

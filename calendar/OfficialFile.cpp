// The Cabinet Office's list of holidays, read as it is published:
// Shift_JIS with CRLF line ends and a header line, or UTF-8 with or
// without a byte order mark; dates YYYY/M/D or YYYY-MM-DD; fields plain or
// quoted, as a spreadsheet writes them back.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "calendar/DateUtils.h"
#include "calendar/OfficialList.h"
#include "calendar/internal/Cp932.h"
#include "calendar/internal/Escape.h"
#include "calendar/internal/Lines.h"
#include "calendar/internal/Utf8.h"

namespace calendar {

static_assert(kMostLineBytes == 4096, "OfficialList.h states the longest line");

namespace {

// The index of a lead or trail byte in kCp932Double; -1 for another byte.
int LeadIndex(unsigned char B) {
  if (B >= 0x81 && B <= 0x9F) return B - 0x81;
  if (B >= 0xE0 && B <= 0xFC) return B - 0xE0 + 0x1F;
  return -1;
}
int TrailIndex(unsigned char B) {
  if (B >= 0x40 && B <= 0x7E) return B - 0x40;
  if (B >= 0x80 && B <= 0xFC) return B - 0x80 + 0x3F;
  return -1;
}

constexpr std::string_view kBlanks = " \t";

// Text without the blanks around it.
std::string_view Trimmed(std::string_view Text) {
  const std::size_t first = Text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return Text.substr(first, Text.find_last_not_of(kBlanks) + 1 - first);
}

// The separators that end lines in other files than the list's LF and
// CRLF, each with its name for the message; CR is looked for apart.
struct TForeignEnd {
  std::string_view Bytes, Name;
};
constexpr TForeignEnd kForeignEnds[] = {
    {"\xc2\x85", "U+0085 NEXT LINE"},
    {"\xe2\x80\xa8", "U+2028 LINE SEPARATOR"},
    {"\xe2\x80\xa9", "U+2029 PARAGRAPH SEPARATOR"},
};

// What ends the lines of a text whose lines hold Text, when that is not
// LF or CRLF: a CR alone or a Unicode separator; empty when none is there.
std::string_view ForeignLineEnd(std::string_view Text) {
  if (Text.find('\r') != std::string_view::npos) return "CR";
  for (const TForeignEnd& end : kForeignEnds)
    if (Text.find(end.Bytes) != std::string_view::npos) return end.Name;
  return {};
}

std::string ForeignLineEndError(std::string_view End) {
  return "the line holds a " + std::string(End) + ": the file's lines end in it, not in LF or CRLF";
}

// Whether Text holds a digit, ASCII or full-width (U+FF10..U+FF19: EF BC 90..99).
bool HoldsDigit(std::string_view Text) {
  if (Text.find_first_of("0123456789") != std::string_view::npos) return true;
  for (std::size_t at = Text.find("\xef\xbc"); at != std::string_view::npos;
       at = Text.find("\xef\xbc", at + 1)) {
    if (at + 2 < Text.size() && static_cast<unsigned char>(Text[at + 2]) >= 0x90 &&
        static_cast<unsigned char>(Text[at + 2]) <= 0x99)
      return true;
  }
  return false;
}

// The fields of a line, as RFC 4180 writes them: separated by commas, each
// plain or in double quotes (a "" inside standing for one "), with blanks
// around it trimmed. Empty fields after the second are dropped. Nothing,
// with Error set, for a quote that is not closed or text after one.
std::optional<std::vector<std::string>> SplitFields(std::string_view Line, std::string& Error) {
  std::vector<std::string> fields;
  std::size_t at = 0;
  while (true) {
    while (at < Line.size() && kBlanks.find(Line[at]) != std::string_view::npos) ++at;
    std::string field;
    if (at < Line.size() && Line[at] == '"') {
      ++at;
      while (true) {
        const std::size_t quote = Line.find('"', at);
        if (quote == std::string_view::npos) {
          Error = "malformed line " + QuoteForMessage(Line) + ": a quoted field is not closed";
          return std::nullopt;
        }
        field.append(Line.substr(at, quote - at));
        at = quote + 1;
        if (at < Line.size() && Line[at] == '"') {
          field += '"';
          ++at;
          continue;
        }
        break;
      }
      while (at < Line.size() && kBlanks.find(Line[at]) != std::string_view::npos) ++at;
      if (at < Line.size() && Line[at] != ',') {
        Error = "malformed line " + QuoteForMessage(Line) + ": text after a quoted field";
        return std::nullopt;
      }
      field = std::string(Trimmed(field));
    } else {
      const std::size_t comma = std::min(Line.find(',', at), Line.size());
      field = std::string(Trimmed(Line.substr(at, comma - at)));
      at = comma;
    }
    fields.push_back(std::move(field));
    if (at >= Line.size()) break;
    ++at;  // the comma
  }
  while (fields.size() > 2 && fields.back().empty()) fields.pop_back();
  return fields;
}

}  // namespace

std::optional<std::string> DecodeCp932(std::string_view Text) {
  std::string out;
  out.reserve(Text.size() * 3 / 2);
  for (std::size_t i = 0; i < Text.size(); ++i) {
    const auto b = static_cast<unsigned char>(Text[i]);
    if (b < 0x80) {
      out += static_cast<char>(b);
    } else if (b >= 0xA1 && b <= 0xDF) {
      AppendUtf8(out, 0xFF61 + (b - 0xA1));  // half-width katakana
    } else {
      const int lead = LeadIndex(b);
      if (lead < 0 || i + 1 == Text.size()) return std::nullopt;
      const int trail = TrailIndex(static_cast<unsigned char>(Text[++i]));
      if (trail < 0) return std::nullopt;
      const char16_t c = kCp932Double[lead][trail];
      if (c == 0) return std::nullopt;
      AppendUtf8(out, c);
    }
  }
  return out;
}

EOfficialListError::EOfficialListError(std::size_t Line, const std::string& Message)
    : std::runtime_error(std::to_string(Line) + ": " + Message), Line(Line), Message(Message) {}

// Not marked for export, so that none of it leaves the library.
struct TOfficialListReading {
  TOfficialListReading()
      : Lines(
            [this](std::size_t Number, std::string_view Line) { return TakeLine(Number, Line); }) {}

  bool Fail(std::size_t Number, std::string What) {  // false
    Error.emplace(Number, What);
    return false;
  }

  bool TakeLine(std::size_t Number, std::string_view Line) {
    LastLine = Number;
    // A CR at either end is a blank, as a CRLF's CR was; one inside ends lines.
    const std::size_t first = Line.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return true;
    Line = Line.substr(first, Line.find_last_not_of(" \t\r") + 1 - first);
    std::string decoded;
    if (!IsUtf8(Line)) {
      std::optional<std::string> fromShiftJis = DecodeCp932(Line);
      if (!fromShiftJis)
        return Fail(Number, "the line is neither UTF-8 nor Shift_JIS: " + QuoteForMessage(Line));
      decoded = std::move(*fromShiftJis);
      Line = decoded;
    }
    if (const std::string_view end = ForeignLineEnd(Line); !end.empty())
      return Fail(Number, ForeignLineEndError(end));
    std::string what;
    const std::optional<std::vector<std::string>> fields = SplitFields(Line, what);
    if (!fields) return Fail(Number, what);
    // The first line may be the header: two fields, neither of which holds a
    // digit ("国民の祝日・休日月日,国民の祝日・休日名称", "date,name").
    if (!SeenLine) {
      SeenLine = true;
      if (fields->size() == 2 && !HoldsDigit((*fields)[0]) && !HoldsDigit((*fields)[1]))
        return true;
    }
    if (fields->size() != 2)
      return Fail(Number, "malformed line " + QuoteForMessage(Line) + ": expected DATE,NAME");
    const auto date = ParseDate((*fields)[0], what, &QuoteForMessage);
    if (!date) return Fail(Number, what);
    if (*date < kOfficialFirstDay)
      return Fail(Number,
                  "date " + FormatIsoDate(*date) + " is before 1948-07-20, the law's first day");
    const std::string_view name = (*fields)[1];
    if (name.empty()) return Fail(Number, "empty name for " + FormatIsoDate(*date));
    if (name.size() > kMostOfficialNameBytes)
      return Fail(Number, "name " + QuoteForMessage(name) + " is longer than " +
                              std::to_string(kMostOfficialNameBytes) + " bytes");
    if (EscapeForMessage(name) != name)
      return Fail(Number, "name " + QuoteForMessage(name) + " holds a control or format character");
    Days.push_back({*date, std::string(name)});
    DayLines.push_back(Number);
    return true;
  }

  // Throws the error; after a long line, the one that names it.
  [[noreturn]] void Refuse() {
    if (!Error && Lines.LongLine() != 0) {
      const std::string_view start = Lines.LongLineStart();
      const std::string_view end = ForeignLineEnd(start);
      Error.emplace(Lines.LongLine(),
                    end.empty() ? LongLineError(start) : ForeignLineEndError(end));
    }
    throw *Error;
  }

  TOfficialList Finish() {
    if (Error || !Lines.Finish()) Refuse();
    if (Days.empty()) {
      Fail(std::max<std::size_t>(LastLine, 1), "no holiday in the file: it is no holiday list");
      Refuse();
    }
    // The same date twice: the line of its second mention, the earliest such line.
    std::vector<std::size_t> order(Days.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t A, std::size_t B) { return Days[A].Date < Days[B].Date; });
    std::size_t bad = Days.size(), firstOfBad = 0;  // indexes into Days
    for (std::size_t k = 1; k < order.size(); ++k) {
      if (Days[order[k]].Date == Days[order[k - 1]].Date &&
          (bad == Days.size() || order[k] < bad)) {
        bad = order[k];
        firstOfBad = order[k - 1];
      }
    }
    if (bad != Days.size()) {
      Fail(DayLines[bad], "the date " + FormatIsoDate(Days[bad].Date) +
                              " is listed twice, first on line " +
                              std::to_string(DayLines[firstOfBad]));
      Refuse();
    }
    try {
      return TOfficialList(std::move(Days));
    } catch (const std::invalid_argument& e) {  // checked above line by line; kept for safety
      Fail(LastLine, e.what());
      Refuse();
    }
  }

  std::optional<EOfficialListError> Error;
  std::vector<TOfficialDay> Days;
  std::vector<std::size_t> DayLines;  // the line of each day
  std::size_t LastLine = 0;
  std::size_t Bytes = 0;
  bool SeenLine = false;  // a line that is not blank
  TLineSplitter Lines;
};

TOfficialListReader::TOfficialListReader() : State(std::make_unique<TOfficialListReading>()) {}
TOfficialListReader::~TOfficialListReader() = default;

void TOfficialListReader::Take(std::string_view Piece) {
  if (State->Error) State->Refuse();
  // The bytes within the limit are read first, so that the error names the
  // line the limit falls in, whatever the pieces.
  const std::size_t room = kMostOfficialBytes - State->Bytes;
  if (!State->Lines.Take(Piece.substr(0, room))) State->Refuse();
  State->Bytes += std::min(Piece.size(), room);
  if (Piece.size() > room) {
    State->Fail(State->LastLine + 1, "the file goes on past " + std::to_string(kMostOfficialBytes) +
                                         " bytes: it is no holiday list");
    State->Refuse();
  }
}

TOfficialList TOfficialListReader::Finish() { return State->Finish(); }

TOfficialList ReadOfficialList(std::string_view Bytes) {
  TOfficialListReader reader;
  reader.Take(Bytes);
  return reader.Finish();
}

TOfficialList ReadOfficialList(std::span<const std::byte> Bytes) {
  return ReadOfficialList(
      std::string_view(reinterpret_cast<const char*>(Bytes.data()), Bytes.size()));
}

}  // namespace calendar

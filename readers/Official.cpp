// The government's holiday list, read as it is published: Shift_JIS with
// CRLF line ends and a header line, or UTF-8 with or without a byte order
// mark; dates YYYY/M/D or YYYY-MM-DD.
#include <algorithm>
#include <stdexcept>

#include "messages/Escape.h"
#include "readers/Cp932.h"
#include "readers/Readers.h"

namespace readers {

using namespace std::chrono;

namespace {

void PutUtf8(std::string& Out, char32_t C) {
  if (C < 0x80) {
    Out += static_cast<char>(C);
  } else if (C < 0x800) {
    Out += static_cast<char>(0xC0 | (C >> 6));
    Out += static_cast<char>(0x80 | (C & 0x3F));
  } else {
    Out += static_cast<char>(0xE0 | (C >> 12));
    Out += static_cast<char>(0x80 | ((C >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (C & 0x3F));
  }
}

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

// The parts of a line of the list, blanks around them trimmed.
std::string_view Trimmed(std::string_view Text) {
  const std::size_t first = Text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return Text.substr(first, Text.find_last_not_of(" \t\r") + 1 - first);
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
      PutUtf8(out, 0xFF61 + (b - 0xA1));  // half-width katakana
    } else {
      const int lead = LeadIndex(b);
      if (lead < 0 || i + 1 == Text.size()) return std::nullopt;
      const int trail = TrailIndex(static_cast<unsigned char>(Text[++i]));
      if (trail < 0) return std::nullopt;
      const char16_t c = kCp932Double[lead][trail];
      if (c == 0) return std::nullopt;
      PutUtf8(out, c);
    }
  }
  return out;
}

bool IsUtf8(std::string_view Text) {
  for (std::size_t i = 0; i < Text.size();) {
    const auto lead = static_cast<unsigned char>(Text[i]);
    std::size_t length = 0;
    char32_t value = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      value = lead & 0x07;
    } else {
      return false;
    }
    if (Text.size() - i < length) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto b = static_cast<unsigned char>(Text[i + k]);
      if ((b & 0xC0) != 0x80) return false;
      value = (value << 6) | (b & 0x3F);
    }
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < kLeast[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
      return false;
    i += length;
  }
  return true;
}

TOfficialFileReader::TOfficialFileReader(std::string_view Name)
    : Name(Name),
      Lines([this](std::size_t Number, std::string_view Line) { return TakeLine(Number, Line); }) {}

bool TOfficialFileReader::Fail(std::size_t Number, const std::string& What) {
  ErrorText = EscapeForMessage(Name) + ":" + std::to_string(Number) + ": " + What;
  return false;
}

bool TOfficialFileReader::TakeLine(std::size_t Number, std::string_view Line) {
  LastLine = Number;
  Line = Trimmed(Line);
  if (Line.empty()) return true;
  std::string decoded;
  if (!IsUtf8(Line)) {
    std::optional<std::string> fromShiftJis = DecodeCp932(Line);
    if (!fromShiftJis) return Fail(Number, "the line is neither UTF-8 nor Shift_JIS: " + Quote(Line));
    decoded = std::move(*fromShiftJis);
    Line = decoded;
  }
  const std::size_t comma = Line.find(',');
  const std::string_view dateText = Trimmed(Line.substr(0, comma));
  // A first line whose first field holds no digit is the header,
  // "国民の祝日・休日月日,国民の祝日・休日名称" or "date,name".
  if (!SeenLine) {
    SeenLine = true;
    if (dateText.find_first_of("0123456789") == std::string_view::npos) return true;
  }
  if (comma == std::string_view::npos || Line.find(',', comma + 1) != std::string_view::npos)
    return Fail(Number, "malformed line " + Quote(Line) + ": expected DATE,NAME");
  std::string what;
  const auto date = ParseDate(dateText, what);
  if (!date) return Fail(Number, what);
  if (*date < calendar::kOfficialFirstDay)
    return Fail(Number, "date " + calendar::FormatIsoDate(*date) +
                            " is before 1948-07-20, the law's first day");
  const std::string_view name = Trimmed(Line.substr(comma + 1));
  if (name.empty()) return Fail(Number, "empty name for " + calendar::FormatIsoDate(*date));
  if (name.size() > kMostNameBytes)
    return Fail(Number, "name " + Quote(name) + " is longer than " +
                            std::to_string(kMostNameBytes) + " bytes");
  if (messages::EscapeForMessage(name) != name)
    return Fail(Number, "name " + Quote(name) + " holds a control or format character");
  Days.push_back({*date, std::string(name)});
  DayLines.push_back(Number);
  return true;
}

bool TOfficialFileReader::Refuse() {
  if (Lines.LongLine() != 0 && ErrorText.empty())
    ErrorText = EscapeForMessage(Name) + ":" + std::to_string(Lines.LongLine()) + ": " +
                LongLineError(Lines.LongLineStart());
  return false;
}

bool TOfficialFileReader::Take(std::string_view Piece) {
  if (!ErrorText.empty()) return false;
  Bytes += Piece.size();
  if (Bytes > kMostOfficialBytes) {
    ErrorText = EscapeForMessage(Name) + ":" + std::to_string(LastLine + 1) +
                ": the file goes on past " + std::to_string(kMostOfficialBytes) +
                " bytes: it is no holiday list";
    return false;
  }
  return Lines.Take(Piece) || Refuse();
}

std::optional<calendar::TOfficialList> TOfficialFileReader::Finish() {
  if (!ErrorText.empty()) return std::nullopt;
  if (!Lines.Finish()) {
    Refuse();
    return std::nullopt;
  }
  if (Days.empty()) {
    Fail(std::max<std::size_t>(LastLine, 1), "no holiday in the file: it is no holiday list");
    return std::nullopt;
  }
  // The same date twice: the line of its second mention.
  std::vector<std::size_t> order(Days.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t A, std::size_t B) { return Days[A].Date < Days[B].Date; });
  std::size_t badLine = 0, firstLine = 0;
  for (std::size_t k = 1; k < order.size(); ++k) {
    if (Days[order[k]].Date == Days[order[k - 1]].Date &&
        (badLine == 0 || DayLines[order[k]] < badLine)) {
      badLine = DayLines[order[k]];
      firstLine = DayLines[order[k - 1]];
    }
  }
  if (badLine != 0) {
    const std::size_t at = static_cast<std::size_t>(
        std::find(DayLines.begin(), DayLines.end(), badLine) - DayLines.begin());
    Fail(badLine, "the date " + calendar::FormatIsoDate(Days[at].Date) +
                      " is listed twice, first on line " + std::to_string(firstLine));
    return std::nullopt;
  }
  try {
    return calendar::TOfficialList(std::move(Days));
  } catch (const std::invalid_argument& e) {  // checked above line by line; kept for safety
    Fail(LastLine, e.what());
    return std::nullopt;
  }
}

std::optional<calendar::TOfficialList> ParseOfficialFile(std::string_view Name,
                                                         std::string_view Contents,
                                                         std::string& Error) {
  TOfficialFileReader reader(Name);
  std::optional<calendar::TOfficialList> list;
  if (reader.Take(Contents)) list = reader.Finish();
  if (!list) Error = reader.Error();
  return list;
}

std::optional<std::string> ReadOfficialFile(const std::string& Path, const TReadFile& ReadFile,
                                            std::optional<calendar::TOfficialList>& List) {
  TOfficialFileReader reader(Path);
  const TFileSink take = [&reader](std::string_view Piece) { return reader.Take(Piece); };
  const std::optional<std::string> readError =
      ReadFile ? ReadFile(Path, take) : ReadFilePieces(Path, take);
  if (readError) return "cannot read the official list " + Quote(Path) + ": " + *readError;
  if (!reader.Error().empty()) return reader.Error();
  List = reader.Finish();
  if (!List) return reader.Error();
  return std::nullopt;
}

}  // namespace readers

// The lines of any text that comes a piece at a time.
#include "calendar/internal/Lines.h"

#include <algorithm>

#include "calendar/internal/Escape.h"

namespace calendar {

namespace {

constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";
// The start of a long line that is kept for its message: 64 characters of
// at most four bytes.
constexpr std::size_t kLongLineStart = 256;

}  // namespace

TLineSplitter::TLineSplitter(TOnLine OnLine) : OnLine(std::move(OnLine)) {}

bool TLineSplitter::Emit(std::string_view Line) {
  if (Line.ends_with('\r')) Line.remove_suffix(1);
  ++Number;
  if (OnLine(Number, Line)) return true;
  Stopped = true;
  return false;
}

bool TLineSplitter::Take(std::string_view Piece) {
  if (Stopped) return false;
  while (AtStart && !Piece.empty()) {
    if (Piece[0] != kByteOrderMark[BomMatched]) {
      // Not a byte order mark after all: what looked like its start is text.
      Pending.assign(kByteOrderMark.substr(0, BomMatched));
      AtStart = false;
      break;
    }
    Piece.remove_prefix(1);
    if (++BomMatched == kByteOrderMark.size()) AtStart = false;
  }
  while (!Piece.empty()) {
    const std::size_t end = Piece.find('\n');
    const std::string_view part = Piece.substr(0, end);
    // The line so far, without the CR of a CRLF: one byte more is allowed
    // while that byte is a CR, which a "\n" may still follow.
    const std::size_t length = Pending.size() + part.size();
    const char last = !part.empty() ? part.back() : !Pending.empty() ? Pending.back() : '\0';
    if (length > kMostLineBytes + (last == '\r' ? 1 : 0)) {
      Pending.append(part.substr(0, kLongLineStart - std::min(Pending.size(), kLongLineStart)));
      Pending.resize(std::min(Pending.size(), kLongLineStart));
      LongNumber = Number + 1;
      Stopped = true;
      return false;
    }
    if (end == std::string_view::npos) {
      Pending.append(part);
      return true;
    }
    Piece.remove_prefix(end + 1);
    if (Pending.empty()) {
      if (!Emit(part)) return false;
    } else {
      Pending.append(part);
      if (!Emit(Pending)) return false;
      Pending.clear();
    }
  }
  return true;
}

bool TLineSplitter::Finish() {
  if (Stopped) return false;
  if (AtStart) {
    Pending.assign(kByteOrderMark.substr(0, BomMatched));  // a text too short for a whole mark
    AtStart = false;
  }
  if (Pending.empty()) return true;
  const std::string line = std::move(Pending);
  Pending.clear();
  return Emit(line);
}

std::string LongLineError(std::string_view Start) {
  return "line too long: " + QuoteForMessage(Start) + " goes on past " +
         std::to_string(kMostLineBytes) + " bytes";
}

}  // namespace calendar

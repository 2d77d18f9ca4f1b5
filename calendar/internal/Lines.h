// The lines of a text that comes a piece at a time, for every reader of
// lines: the official list's, the files of closed and open days and the
// standard input of "day -". Memory stays flat whatever the text's length.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace calendar {

// The longest line that a file of days, an official list or the standard
// input of "day -" may hold, in bytes without its line end ("\n" or
// "\r\n"). A longer line stops the reading with a message: the text is no
// list of dates.
inline constexpr std::size_t kMostLineBytes = 4096;

// Splits a text that comes a piece at a time into lines, numbered from 1,
// each without its line end: "\n", or "\r\n" (a CR at the very end of the
// text goes too). A UTF-8 byte order mark at the start of the text is
// skipped. A line longer than kMostLineBytes stops the splitting.
//   TLineSplitter lines([](std::size_t Number, std::string_view Line) { ...; return true; });
//   lines.Take(piece) for each piece, then lines.Finish().
class TLineSplitter {
 public:
  // Takes each line; returns false to stop the splitting.
  using TOnLine = std::function<bool(std::size_t Number, std::string_view Line)>;
  explicit TLineSplitter(TOnLine OnLine);

  // Takes the next piece of the text; false once the splitting has stopped.
  bool Take(std::string_view Piece);
  // The end of the text, and of its last line when no "\n" ends it; false
  // when the splitting had stopped.
  bool Finish();
  // After a stop on a long line: its number; 0 otherwise.
  std::size_t LongLine() const { return LongNumber; }
  // The first bytes of that long line, enough for a quote in a message.
  std::string_view LongLineStart() const { return Pending; }

 private:
  bool Emit(std::string_view Line);

  TOnLine OnLine;
  std::string Pending;         // the start of a line that the next piece goes on with
  std::size_t Number = 0;      // the lines so far
  std::size_t BomMatched = 0;  // the bytes of a byte order mark at the start so far
  bool AtStart = true;         // no byte but those of a byte order mark yet
  bool Stopped = false;
  std::size_t LongNumber = 0;
};

// The message for a line longer than kMostLineBytes that starts with Start.
std::string LongLineError(std::string_view Start);

}  // namespace calendar

// The readers of the text files that the command line and the Python module
// take: files of closed and open days, and their dates and messages. Both
// link this one library, so that a file reads, and a bad one is refused with
// the same message, wherever it is given. Internal: not installed.
//   Dates.cpp     ParseDate, EscapeForMessage, Quote
//   DayFiles.cpp  reading files a piece at a time, lines, the day files
//   Official.cpp  the government's holiday list (Cp932.h: its Shift_JIS)
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/BusinessCalendar.h"
#include "calendar/OfficialList.h"

namespace readers {

// The longest line that a file of days, an official list or the standard
// input of "day -" may hold, in bytes without its line end. A longer line
// stops the reading with a message: the text is no list of dates.
inline constexpr std::size_t kMostLineBytes = 4096;

// Parses a date written YYYY-MM-DD, e.g. "2019-05-06", or with slashes and
// one or two digits for the month and the day, as the government's own
// lists write it: "2019/05/06", "2019/5/6". Returns nothing, with Error
// naming the problem, for other text, a year outside 1..9999 or a day the
// month does not have ("2019-02-30").
std::optional<std::chrono::year_month_day> ParseDate(std::string_view Text, std::string& Error);

// Text for a one-line message, escaped as the window escapes its own
// (messages::EscapeForMessage: controls, bytes that are no UTF-8 and format
// characters are written \xNN, a byte at a time); text past 64 characters
// is cut, with "...".
std::string EscapeForMessage(std::string_view Text);

// EscapeForMessage(Text) in single quotes.
std::string Quote(std::string_view Text);

// Takes the bytes of a file in order, a piece at a time; returns false to
// stop the reading.
using TFileSink = std::function<bool(std::string_view Piece)>;

// Reads the file at Path from the file system, giving its bytes to Sink a
// piece at a time (64 KiB at most) until the end or until Sink returns
// false. Returns nothing, or why the file cannot be read, in one line: "no
// such file", "it is a directory", "Permission denied", "Input/output
// error"; then Sink may have had the file's first pieces.
std::optional<std::string> ReadFilePieces(const std::string& Path, const TFileSink& Sink);

// A reader of files such as ReadFilePieces.
using TReadFile =
    std::function<std::optional<std::string>(const std::string& Path, const TFileSink& Sink)>;

// A day or an inclusive span of days, from a line of a file of days.
using TDaySpan = calendar::TDateRange;

// Splits a text that comes a piece at a time into lines, numbered from 1,
// each without its "\n"; a UTF-8 byte order mark at the start of the text
// is skipped. A line longer than kMostLineBytes stops the splitting.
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

// The text of a file of closed or open days, parsed a piece at a time as it
// is read: each day or span goes to OnSpan as its line ends. One DATE or
// DATE..DATE per line, each as ParseDate reads it; "#" starts a comment,
// blanks around a line (a CR of a CRLF among them) and blank lines are
// allowed, and a UTF-8 byte order mark at the start is skipped.
class TDayFileReader {
 public:
  TDayFileReader(std::string_view Name, std::function<void(const TDaySpan&)> OnSpan);
  TDayFileReader(const TDayFileReader&) = delete;
  TDayFileReader& operator=(const TDayFileReader&) = delete;

  // Takes the next piece; false once a line was bad.
  bool Take(std::string_view Piece);
  // The end of the text; false when a line was bad.
  bool Finish();
  // "FILE:LINE: what is wrong" for the bad line; empty while none is.
  const std::string& Error() const { return ErrorText; }

 private:
  bool TakeLine(std::size_t Number, std::string_view Line);
  bool Refuse();  // sets the message for a long line; false

  std::string Name;
  std::function<void(const TDaySpan&)> OnSpan;
  std::string ErrorText;
  TLineSplitter Lines;
};

// Days gathered from spans in any order, as a bit per day of 0001..9999
// (457 KiB) and a list of the long spans, kept merged: memory stays the
// same however many spans are added.
class TDaySpanSet {
 public:
  void Add(const TDaySpan& Span);
  // The days as spans in date order, none overlapping or touching another;
  // the set is empty afterwards.
  std::vector<TDaySpan> Spans();

 private:
  void SetBits(std::size_t First, std::size_t Last);
  void MergeLongSpans();

  std::vector<std::uint64_t> Bits;  // from 0001-01-01 on; empty until a short span comes
  std::vector<TDaySpan> LongSpans;
  std::size_t Merged = 0;  // how many long spans the last merge left
};

// Parses the whole text of a file of days called Name. Returns nothing,
// with Error set to "FILE:LINE: what is wrong" (FILE being Name), for a bad
// line or one longer than kMostLineBytes.
std::optional<std::vector<TDaySpan>> ParseDayFile(std::string_view Name, std::string_view Contents,
                                                  std::string& Error);

// Reads every file of Paths with ReadFile, each parsed as it is read, into
// Spans: their days in date order, merged. What ("closed" or "open") names
// the files in the message "cannot read the closed file 'F': why"; a bad
// line gives "F:LINE: what is wrong". Returns the message, or nothing.
std::optional<std::string> ReadDayFiles(std::span<const std::string> Paths, std::string_view What,
                                        const TReadFile& ReadFile, std::vector<TDaySpan>& Spans);

// The largest official list, and the longest name in one: the published
// list is some 20 KiB, its names a few dozen bytes. A larger file stops the
// reading with a message, so that memory stays bounded.
inline constexpr std::size_t kMostOfficialBytes = std::size_t{16} << 20;
inline constexpr std::size_t kMostNameBytes = 256;

// The government's holiday list, parsed a piece at a time as it is read.
// Each line is DATE,NAME: the date as ParseDate reads it (2027/1/1,
// 2027-01-01), the name as the list writes it; a line in Shift_JIS (code
// page 932) is decoded to UTF-8, one that is valid UTF-8 is kept. A first
// line whose first field holds no digit is the header; blank lines, blanks
// around the fields, CRLF line ends and a UTF-8 byte order mark are
// allowed. Every bad line gives "FILE:LINE: what is wrong": a malformed
// line, a bad date or one before 1948-07-20, the same date twice, a line
// neither UTF-8 nor Shift_JIS, an empty or overlong name or one with a
// control or format character, a line longer than kMostLineBytes, a file
// longer than kMostOfficialBytes, and a file with no day at all.
class TOfficialFileReader {
 public:
  explicit TOfficialFileReader(std::string_view Name);
  TOfficialFileReader(const TOfficialFileReader&) = delete;
  TOfficialFileReader& operator=(const TOfficialFileReader&) = delete;

  // Takes the next piece; false once the text was bad.
  bool Take(std::string_view Piece);
  // The end of the text: the list, or nothing with Error() set.
  std::optional<calendar::TOfficialList> Finish();
  const std::string& Error() const { return ErrorText; }

 private:
  bool TakeLine(std::size_t Number, std::string_view Line);
  bool Fail(std::size_t Number, const std::string& What);  // false
  bool Refuse();

  std::string Name;
  std::string ErrorText;
  std::vector<calendar::TOfficialDay> Days;
  std::vector<std::size_t> DayLines;  // the line of each day
  std::size_t LastLine = 0;
  std::size_t Bytes = 0;
  bool SeenLine = false;  // a line that is not blank
  TLineSplitter Lines;
};

// Parses the whole text of an official list called Name; nothing, with
// Error set to "FILE:LINE: what is wrong", for a bad one.
std::optional<calendar::TOfficialList> ParseOfficialFile(std::string_view Name,
                                                         std::string_view Contents,
                                                         std::string& Error);

// Reads the official list at Path with ReadFile (ReadFilePieces when it is
// empty) into List. Returns the message, or nothing: "cannot read the
// official list 'F': why", or the reader's "F:LINE: ...".
std::optional<std::string> ReadOfficialFile(const std::string& Path, const TReadFile& ReadFile,
                                            std::optional<calendar::TOfficialList>& List);

}  // namespace readers

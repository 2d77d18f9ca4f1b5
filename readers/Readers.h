// The readers of the text files that the command line and the Python module
// take: files of closed and open days, and their dates and messages; and
// the file of an official list, which the calendar's own reader reads
// (calendar::ReadOfficialList). Both link this one library, so that a file
// reads, and a bad one is refused with the same message, wherever it is
// given. Internal: not installed.
//   Dates.cpp     ParseDate, EscapeForMessage, Quote
//   DayFiles.cpp  reading files a piece at a time, the day files, the official list's file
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
#include "calendar/internal/Lines.h"
#include "calendar/internal/Utf8.h"

namespace readers {

// The lines of a text that comes a piece at a time (calendar/internal/Lines.h),
// for every reader of lines, and the longest line, in bytes without its end.
using calendar::kMostLineBytes;
using calendar::LongLineError;
using calendar::TLineSplitter;
// Whether a byte continues a UTF-8 sequence: no character starts there.
using calendar::IsUtf8Continuation;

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
// such file", "it is a directory", "it is a FIFO, not a regular file" (or
// a socket: a FIFO with no writer would block the reading for ever),
// "Permission denied", "Input/output error"; then Sink may have had the
// file's first pieces. A device is read: the readers' limits end it.
std::optional<std::string> ReadFilePieces(const std::string& Path, const TFileSink& Sink);

// A reader of files such as ReadFilePieces.
using TReadFile =
    std::function<std::optional<std::string>(const std::string& Path, const TFileSink& Sink)>;

// A day or an inclusive span of days, from a line of a file of days.
using TDaySpan = calendar::TDateRange;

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

// Reads the official list at Path with ReadFile (ReadFilePieces when it is
// empty) into List, as calendar::TOfficialListReader reads it. Returns the
// message, or nothing: "cannot read the official list 'F': why", or the
// reader's "F:LINE: ..." (calendar::EOfficialListError with F in front).
std::optional<std::string> ReadOfficialFile(const std::string& Path, const TReadFile& ReadFile,
                                            std::optional<calendar::TOfficialList>& List);

}  // namespace readers

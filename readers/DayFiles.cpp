// Reading files a piece at a time: memory stays flat whatever a file's
// length. The files of days, and the file of an official list.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "calendar/DateUtils.h"
#include "readers/Readers.h"

namespace readers {

using namespace std::chrono;

std::optional<std::string> ReadFilePieces(const std::string& Path, const TFileSink& Sink) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(Path, error);
  if (status.type() == std::filesystem::file_type::not_found) return "no such file";
  if (error) return error.message();
  if (std::filesystem::is_directory(status)) return "it is a directory";
  // A FIFO with no writer blocks the opening for ever, and a socket cannot
  // be opened: both are refused. A device is read, within the readers'
  // limits (the longest line, the largest official list).
  switch (status.type()) {
    case std::filesystem::file_type::fifo: return "it is a FIFO, not a regular file";
    case std::filesystem::file_type::socket: return "it is a socket, not a regular file";
    default: break;
  }
  const auto reason = [](int Errno, const char* Otherwise) {
    return Errno != 0 ? std::generic_category().message(Errno) : std::string(Otherwise);
  };
  errno = 0;
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(Path.c_str(), "rb"),
                                                              &std::fclose);
  if (!file) return reason(errno, "it cannot be opened for reading");
  std::vector<char> buffer(std::size_t{1} << 16);
  while (true) {
    errno = 0;
    const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file.get());
    if (got > 0 && !Sink(std::string_view(buffer.data(), got))) return std::nullopt;
    if (got == buffer.size()) continue;
    if (std::ferror(file.get())) return reason(errno, "it cannot be read");
    return std::nullopt;
  }
}

TDayFileReader::TDayFileReader(std::string_view Name, std::function<void(const TDaySpan&)> OnSpan)
    : Name(Name),
      OnSpan(std::move(OnSpan)),
      Lines([this](std::size_t Number, std::string_view Line) { return TakeLine(Number, Line); }) {}

bool TDayFileReader::TakeLine(std::size_t Number, std::string_view Line) {
  const auto fail = [&](const std::string& What) {
    ErrorText = EscapeForMessage(Name) + ":" + std::to_string(Number) + ": " + What;
    return false;
  };
  Line = Line.substr(0, Line.find('#'));
  const std::size_t first = Line.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return true;
  Line = Line.substr(first, Line.find_last_not_of(" \t\r") + 1 - first);
  const std::size_t dots = Line.find("..");
  std::string what;
  const auto firstDay = ParseDate(Line.substr(0, dots), what);
  if (!firstDay) return fail(what);
  auto lastDay = firstDay;
  if (dots != std::string_view::npos) {
    lastDay = ParseDate(Line.substr(dots + 2), what);
    if (!lastDay) return fail(what);
    if (sys_days{*lastDay} < sys_days{*firstDay})
      return fail("reversed range: " + calendar::FormatIsoDate(*firstDay) + " is after " +
                  calendar::FormatIsoDate(*lastDay));
  }
  OnSpan({*firstDay, *lastDay});
  return true;
}

bool TDayFileReader::Refuse() {
  if (Lines.LongLine() != 0 && ErrorText.empty())
    ErrorText = EscapeForMessage(Name) + ":" + std::to_string(Lines.LongLine()) + ": " +
                LongLineError(Lines.LongLineStart());
  return false;
}

bool TDayFileReader::Take(std::string_view Piece) { return Lines.Take(Piece) || Refuse(); }

bool TDayFileReader::Finish() { return Lines.Finish() || Refuse(); }

namespace {

constexpr sys_days kFirstDay{year{1} / January / 1};
constexpr sys_days kLastDay{year{9999} / December / 31};
constexpr std::size_t kDayCount = static_cast<std::size_t>((kLastDay - kFirstDay).count()) + 1;
// Spans longer than this go to a list, where setting their bits would cost
// more than keeping them: at most kDayCount / kLongSpan of them stay apart.
constexpr std::int64_t kLongSpan = 4096;

std::size_t DayIndex(year_month_day Day) {  // [0, kDayCount)
  return static_cast<std::size_t>((sys_days{Day} - kFirstDay).count());
}

}  // namespace

void TDaySpanSet::SetBits(std::size_t First, std::size_t Last) {
  const std::size_t firstWord = First / 64, lastWord = Last / 64;
  const std::uint64_t all = ~std::uint64_t{0};
  const std::uint64_t head = all << (First % 64), tail = all >> (63 - Last % 64);
  if (firstWord == lastWord) {
    Bits[firstWord] |= head & tail;
    return;
  }
  Bits[firstWord] |= head;
  for (std::size_t w = firstWord + 1; w < lastWord; ++w) Bits[w] = all;
  Bits[lastWord] |= tail;
}

void TDaySpanSet::Add(const TDaySpan& Span) {
  if (sys_days{Span.Last} - sys_days{Span.First} < days{kLongSpan}) {
    if (Bits.empty()) Bits.assign((kDayCount + 63) / 64, 0);
    SetBits(DayIndex(Span.First), DayIndex(Span.Last));
    return;
  }
  LongSpans.push_back(Span);
  // Merged again once the list has doubled, so each span is sorted a
  // bounded number of times on average.
  if (LongSpans.size() >= std::max<std::size_t>(2 * Merged, 1024)) MergeLongSpans();
}

void TDaySpanSet::MergeLongSpans() {
  std::sort(LongSpans.begin(), LongSpans.end(),
            [](const TDaySpan& A, const TDaySpan& B) { return A.First < B.First; });
  std::size_t kept = 0;
  for (const TDaySpan& span : LongSpans) {
    if (kept > 0 && sys_days{span.First} <= sys_days{LongSpans[kept - 1].Last} + days{1}) {
      if (LongSpans[kept - 1].Last < span.Last) LongSpans[kept - 1].Last = span.Last;
    } else {
      LongSpans[kept++] = span;
    }
  }
  LongSpans.resize(kept);
  Merged = kept;
}

std::vector<TDaySpan> TDaySpanSet::Spans() {
  if (!LongSpans.empty() && Bits.empty()) Bits.assign((kDayCount + 63) / 64, 0);
  MergeLongSpans();
  for (const TDaySpan& span : LongSpans) SetBits(DayIndex(span.First), DayIndex(span.Last));
  LongSpans.clear();
  Merged = 0;
  // Each run of set bits is a span.
  std::vector<TDaySpan> spans;
  const auto dayAt = [](std::size_t Index) {
    return year_month_day{kFirstDay + days{static_cast<std::int64_t>(Index)}};
  };
  const std::size_t bitCount = Bits.size() * 64;
  std::size_t i = 0;
  while (i < bitCount) {
    const std::size_t word = i / 64;
    const std::uint64_t ones = Bits[word] >> (i % 64);
    if (ones == 0) {
      i = (word + 1) * 64;
      continue;
    }
    i += static_cast<std::size_t>(std::countr_zero(ones));  // the start of a run
    const std::size_t first = i;
    while (i < bitCount) {
      const std::uint64_t rest = ~Bits[i / 64] >> (i % 64);  // zeros ahead, as ones
      if (rest == 0) {
        i = (i / 64 + 1) * 64;
        continue;
      }
      i += static_cast<std::size_t>(std::countr_zero(rest));
      break;
    }
    spans.push_back({dayAt(first), dayAt(std::min(i, kDayCount) - 1)});
  }
  Bits.clear();
  return spans;
}

std::optional<std::vector<TDaySpan>> ParseDayFile(std::string_view Name, std::string_view Contents,
                                                  std::string& Error) {
  std::vector<TDaySpan> spans;
  TDayFileReader reader(Name, [&spans](const TDaySpan& Span) { spans.push_back(Span); });
  if (!reader.Take(Contents) || !reader.Finish()) {
    Error = reader.Error();
    return std::nullopt;
  }
  return spans;
}

std::optional<std::string> ReadDayFiles(std::span<const std::string> Paths, std::string_view What,
                                        const TReadFile& ReadFile, std::vector<TDaySpan>& Spans) {
  TDaySpanSet days;
  for (const std::string& file : Paths) {
    TDayFileReader reader(file, [&days](const TDaySpan& Span) { days.Add(Span); });
    const TFileSink take = [&reader](std::string_view Piece) { return reader.Take(Piece); };
    const std::optional<std::string> readError =
        ReadFile ? ReadFile(file, take) : ReadFilePieces(file, take);
    if (readError)
      return "cannot read the " + std::string(What) + " file " + Quote(file) + ": " + *readError;
    if (!reader.Error().empty() || !reader.Finish()) return reader.Error();
  }
  Spans = days.Spans();
  return std::nullopt;
}

std::optional<std::string> ReadOfficialFile(const std::string& Path, const TReadFile& ReadFile,
                                            std::optional<calendar::TOfficialList>& List) {
  calendar::TOfficialListReader reader;
  std::optional<calendar::EOfficialListError> refused;
  const TFileSink take = [&](std::string_view Piece) {
    try {
      reader.Take(Piece);
      return true;
    } catch (const calendar::EOfficialListError& E) {
      refused = E;
      return false;
    }
  };
  const std::optional<std::string> readError =
      ReadFile ? ReadFile(Path, take) : ReadFilePieces(Path, take);
  if (readError) return "cannot read the official list " + Quote(Path) + ": " + *readError;
  if (!refused) {
    try {
      List = reader.Finish();
      return std::nullopt;
    } catch (const calendar::EOfficialListError& E) {
      refused = E;
    }
  }
  return EscapeForMessage(Path) + ":" + refused->what();
}

}  // namespace readers

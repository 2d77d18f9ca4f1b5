// The command line's writers alone, in process: the 3,317 holidays of
// 1949..2150 in each format. The figure to read is per_line, the time per
// holiday in seconds (a csv or json line, a text line, an ics event of 9 or
// more lines); beside it, its floor, the time to copy the same bytes
// (memcpy_per_line).
//
// BM_RangeStreamed is the whole command in process, the holidays worked out
// a year at a time and written to a stream that discards them.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "calendar/HolidayList.h"
#include "cli/CliInternal.h"

namespace {

using namespace std::chrono;

const std::vector<calendar::THoliday>& Holidays1949To2150() {
  static const std::vector<calendar::THoliday> holidays =
      calendar::HolidaysBetween(1949y / January / 1, 2150y / December / 31);
  return holidays;
}

// The time to copy Bytes once, in ns, measured over many rounds.
double MemcpyNs(const std::string& Bytes) {
  std::string copy(Bytes.size(), '\0');
  constexpr int kRounds = 200;
  const auto start = steady_clock::now();
  for (int i = 0; i < kRounds; ++i) {
    std::memcpy(copy.data(), Bytes.data(), Bytes.size());
    benchmark::ClobberMemory();
  }
  const duration<double, std::nano> spent = steady_clock::now() - start;
  return spent.count() / kRounds;
}

void BM_Writer(benchmark::State& State) {
  const auto format = static_cast<cli::TFormat>(State.range(0));
  const auto lang = static_cast<cli::TLang>(State.range(1));
  const std::vector<calendar::THoliday>& holidays = Holidays1949To2150();
  std::string out;
  for (auto _ : State) {
    out.clear();  // keeps its capacity, as the streamed command's buffer does
    cli::detail::THolidayWriter writer(format, lang, 1'700'000'000);
    writer.Begin(out);
    writer.Add(out, holidays);
    writer.End(out);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  const double lines = static_cast<double>(holidays.size());
  State.counters["per_line"] = benchmark::Counter(
      lines, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  State.counters["memcpy_per_line"] = MemcpyNs(out) / lines * 1e-9;
  State.counters["bytes_per_line"] = static_cast<double>(out.size()) / lines;
  State.SetBytesProcessed(static_cast<std::int64_t>(out.size()) * State.iterations());
  static const char* const kFormats[] = {"text", "csv", "json", "ics"};
  State.SetLabel(std::string(kFormats[State.range(0)]) + (lang == cli::TLang::En ? " en" : " ja"));
}

void WriterArgs(benchmark::internal::Benchmark* B) {
  for (const cli::TFormat format :
       {cli::TFormat::Text, cli::TFormat::Csv, cli::TFormat::Json, cli::TFormat::Ics})
    for (const cli::TLang lang : {cli::TLang::Ja, cli::TLang::En})
      B->Args({static_cast<int>(format), static_cast<int>(lang)});
}
BENCHMARK(BM_Writer)->Apply(WriterArgs);

// A stream that counts what it is given and keeps nothing.
class TNullBuffer : public std::streambuf {
 protected:
  std::streamsize xsputn(const char*, std::streamsize Count) override { return Count; }
  int_type overflow(int_type C) override { return traits_type::not_eof(C); }
};

void BM_RangeStreamed(benchmark::State& State) {
  static const char* const kFormats[] = {"text", "csv", "json", "ics"};
  const std::vector<std::string> args{"range", "1949-01-01", "2150-12-31", "--format",
                                      kFormats[State.range(0)]};
  TNullBuffer sink;
  std::ostream out(&sink);
  std::ostringstream err;
  for (auto _ : State) benchmark::DoNotOptimize(cli::RunCli(args, out, err, {}));
  State.counters["per_line"] =
      benchmark::Counter(static_cast<double>(Holidays1949To2150().size()),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  State.SetLabel(kFormats[State.range(0)]);
}
BENCHMARK(BM_RangeStreamed)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace

// business list and business closed, the whole command in process, written
// to a stream that discards them, beside range over the same span: 0 is
// 1949..2150, 1 is 0001..9999 (under the previous formulas, which reach
// it). bytes_per_second is the output's rate.
void BusinessSpanStreamed(benchmark::State& State, std::vector<std::string> Args) {
  const bool whole = State.range(1) == 1;
  static const char* const kFormats[] = {"text", "csv", "json", "ics"};
  Args.insert(Args.end(), {whole ? "0001-01-01" : "1949-01-01",
                           whole ? "9999-12-31" : "2151-01-01", "--formula", "previous",
                           "--format", kFormats[State.range(0)]});
  TNullBuffer sink;
  std::ostream out(&sink);
  std::ostringstream err;
  std::ostringstream once;
  cli::RunCli(Args, once, err, {});
  for (auto _ : State) benchmark::DoNotOptimize(cli::RunCli(Args, out, err, {}));
  State.SetBytesProcessed(static_cast<std::int64_t>(once.str().size()) * State.iterations());
  State.SetLabel(std::string(kFormats[State.range(0)]) + (whole ? " 0001..9999" : " 1949..2150"));
}

void BM_BusinessListStreamed(benchmark::State& State) {
  BusinessSpanStreamed(State, {"business", "list"});
}
BENCHMARK(BM_BusinessListStreamed)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

void BM_BusinessClosedStreamed(benchmark::State& State) {
  BusinessSpanStreamed(State, {"business", "closed"});
}
BENCHMARK(BM_BusinessClosedStreamed)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// range over the same spans, the floor the two above are read against.
void BM_RangeSpanStreamed(benchmark::State& State) {
  BusinessSpanStreamed(State, {"range"});
}
BENCHMARK(BM_RangeSpanStreamed)->ArgsProduct({{0, 1, 2, 3}, {0, 1}})->Unit(benchmark::kMillisecond);

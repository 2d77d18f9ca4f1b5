// Whole runs of shunshu-cli, each command interleaved with the same binary's
// --version, its own floor: round after round, one run of --version, then
// one of the command, each timed from posix_spawn to its exit, so that a
// change in the machine's load touches both alike. Prints the median of each
// and the command's ratio to --version, with the goal it is held to.
//
//   cold_start_bench PATH/TO/shunshu-cli [ROUNDS]
//
// Before any timing, each command runs once with its output captured: it
// must exit 0 and print what it is expected to print, or nothing is timed.
// Exits 1 when a command misses its goal, 2 on bad arguments or a command
// that does not run or answers wrong; the ratios are figures to read, not a
// test.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct TCommand {
  std::vector<std::string> Args;
  std::vector<std::string> Expected;  // each must appear in its standard output
  double Goal;                        // the ratio to --version it is held to
};

const TCommand kCommands[] = {
    {{"day", "2026-05-06", "--lang", "ja"}, {"2026-05-06", "振替休日"}, 1.2},
    {{"year", "2026", "--format", "json"}, {"\"2026-01-01\"", "\"2026-11-23\""}, 1.2},
    {{"range", "1949-01-01", "2150-12-31", "--format", "csv"}, {"1949-01-01", "2150-11-23"}, 1.6},
    {{"business", "count", "0001-01-01", "9999-12-31", "--formula", "previous"}, {"2493238\n"}, 1.3},
};

std::string Joined(const std::vector<std::string>& Args) {
  std::string text;
  for (const std::string& a : Args) text += (text.empty() ? "" : " ") + a;
  return text;
}

// Runs Program with Args once, its standard output read into Output and
// its standard error to /dev/null. True when it exits 0.
bool CapturedRun(const std::string& Program, const std::vector<std::string>& Args,
                 std::string& Output) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(Program.c_str()));
  for (const std::string& a : Args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, Program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  Output.clear();
  char buffer[65536];
  for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
    Output.append(buffer, static_cast<std::size_t>(got));
  close(pipeEnds[0]);
  if (spawned != 0) return false;
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// An empty string when Command exits 0 and prints all it is expected to;
// otherwise what is wrong.
std::string Check(const std::string& Program, const TCommand& Command) {
  std::string output;
  if (!CapturedRun(Program, Command.Args, output)) return "does not exit 0";
  for (const std::string& e : Command.Expected)
    if (output.find(e) == std::string::npos) return "prints no \"" + e + "\"";
  return {};
}

// Seconds from spawning the program with Args to its exit; stdout and
// stderr go to /dev/null. Negative when it cannot run or does not exit 0.
double TimedRun(const std::string& Program, const std::vector<std::string>& Args) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(Program.c_str()));
  for (const std::string& a : Args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, Program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> Values) {
  std::sort(Values.begin(), Values.end());
  const std::size_t n = Values.size();
  return n % 2 == 1 ? Values[n / 2] : (Values[n / 2 - 1] + Values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: %s PATH/TO/shunshu-cli [ROUNDS]\n", argv[0]);
    return 2;
  }
  const std::string program = argv[1];
  const int rounds = argc == 3 ? std::atoi(argv[2]) : 300;
  if (rounds < 1) {
    std::fprintf(stderr, "%s: ROUNDS must be a positive number\n", argv[0]);
    return 2;
  }
  const std::vector<std::string> version = {"--version"};
  std::vector<TCommand> checked(std::begin(kCommands), std::end(kCommands));
  checked.push_back({version, {"shunshu"}, 0});
  bool allCorrect = true;
  for (const TCommand& command : checked) {
    const std::string wrong = Check(program, command);
    if (!wrong.empty()) {
      std::fprintf(stderr, "%s: %s %s: %s; nothing is timed\n", argv[0], program.c_str(),
                   Joined(command.Args).c_str(), wrong.c_str());
      allCorrect = false;
    }
  }
  if (!allCorrect) return 2;
  bool allMet = true;
  std::printf("%-60s %10s %10s %7s %5s\n", "command", "median", "--version", "ratio", "goal");
  for (const TCommand& command : kCommands) {
    std::vector<double> floors, runs;
    for (int i = 0; i < 10; ++i) {  // warm the page cache first
      TimedRun(program, version);
      TimedRun(program, command.Args);
    }
    for (int i = 0; i < rounds; ++i) {
      const double floor = TimedRun(program, version);
      const double run = TimedRun(program, command.Args);
      if (floor < 0 || run < 0) {
        std::fprintf(stderr, "%s: %s %s stopped running correctly\n", argv[0], program.c_str(),
                     Joined(floor < 0 ? version : command.Args).c_str());
        return 2;
      }
      floors.push_back(floor);
      runs.push_back(run);
    }
    const std::string text = Joined(command.Args);
    const double floor = Median(floors), run = Median(runs), ratio = run / floor;
    allMet = allMet && ratio <= command.Goal;
    std::printf("%-60s %8.3f ms %8.3f ms %6.2fx %4.1fx\n", text.c_str(), run * 1e3, floor * 1e3,
                ratio, command.Goal);
  }
  return allMet ? 0 : 1;
}

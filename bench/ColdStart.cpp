// Whole runs of shunshu-cli, each command interleaved with the same binary's
// --version, its own floor: round after round, one run of --version, then
// one of the command, each timed from posix_spawn to its exit, so that a
// change in the machine's load touches both alike. Prints the median of each
// and the command's ratio to --version, with the goal it is held to.
//
//   cold_start_bench PATH/TO/shunshu-cli [ROUNDS]
//
// Exits 1 when a command misses its goal, 2 on bad arguments or a command
// that does not run; the ratios are figures to read, not a test.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct TCommand {
  std::vector<std::string> Args;
  double Goal;  // the ratio to --version it is held to
};

const TCommand kCommands[] = {
    {{"day", "2026-05-06"}, 1.2},
    {{"year", "2026", "--format", "json"}, 1.2},
    {{"range", "1949-01-01", "2150-12-31", "--format", "csv"}, 1.6},
    {{"business", "count", "0001-01-01", "9999-12-31", "--formula", "new"}, 1.3},
};

// Seconds from spawning the program with Args to its exit; stdout and
// stderr go to /dev/null. Negative when it cannot run or is killed.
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
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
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
        std::fprintf(stderr, "%s: %s does not run\n", argv[0], program.c_str());
        return 2;
      }
      floors.push_back(floor);
      runs.push_back(run);
    }
    std::string text;
    for (const std::string& a : command.Args) text += (text.empty() ? "" : " ") + a;
    const double floor = Median(floors), run = Median(runs), ratio = run / floor;
    allMet = allMet && ratio <= command.Goal;
    std::printf("%-60s %8.3f ms %8.3f ms %6.2fx %4.1fx\n", text.c_str(), run * 1e3, floor * 1e3,
                ratio, command.Goal);
  }
  return allMet ? 0 : 1;
}

// From a process's start to the first painted frame of its window, as whole
// processes on the X display in DISPLAY: the main form against its floor, a
// minimal Qt window that shows the same label, both from this binary and
// interleaved. Run it pinned to the cores to measure, with the display on
// them too, e.g.
//   xvfb-run -a taskset -c 0 build/bench/window_start_bench [RUNS]
//   xvfb-run -a taskset -c 0-2 build/bench/window_start_bench [RUNS]
// It prints the median and the quartiles of each, and the ratio of the
// medians. A frame counts as painted once the top-level window's first paint
// event is handled, the frame flushed, and the X server has caught up
// (QGuiApplication::sync()).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QMetaObject>
#include <QWidget>

#include "app/Application.h"
#include "app/Unit1.h"

extern char** environ;

namespace {

long long NowNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// Prints the instant of the first painted frame of Window and ends the
// process at once, as if the frame were all that was asked for.
class TFirstFrame : public QObject {
 public:
  explicit TFirstFrame(QWidget* Window) : QObject(Window) { Window->installEventFilter(this); }

 protected:
  bool eventFilter(QObject*, QEvent* Event) override {
    if (Event->type() == QEvent::Paint && !Seen) {
      Seen = true;
      // Queued: it runs once this paint, the children's and the flush are done.
      QMetaObject::invokeMethod(
          qApp,
          [] {
            QGuiApplication::sync();
            std::printf("%lld\n", NowNs());
            std::fflush(stdout);
            std::_Exit(0);
          },
          Qt::QueuedConnection);
    }
    return false;
  }

 private:
  bool Seen = false;
};

int RunChild(bool Form, int Argc, char** Argv) {
  if (Form) {
    TApplication application(Argc, Argv);
    TForm1 form;
    new TFirstFrame(&form);
    form.show();
    return application.exec();
  }
  // The floor: a plain application object, and a window of the form's size
  // with the form's label in the font the form gets for it.
  QApplication application(Argc, Argv);
  QWidget window;
  window.resize(284, 424);
  auto* label = new QLabel(QStringLiteral("左が以前の式による値\n右が新しい式での値"), &window);
  label->setFont(QFont(QStringLiteral("Noto Sans CJK JP"), 9));
  label->move(101, 9);
  label->adjustSize();
  new TFirstFrame(&window);
  window.show();
  return application.exec();
}

// Starts this binary as a child of kind Kind; returns the milliseconds from
// just before the start to its first painted frame, or a negative number.
double TimeChild(const char* Self, const char* Kind) {
  int out[2];
  if (pipe(out) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  char* const arguments[] = {const_cast<char*>(Self), const_cast<char*>("--child"),
                             const_cast<char*>(Kind), nullptr};
  pid_t pid = 0;
  const long long start = NowNs();
  const int failed = posix_spawn(&pid, Self, &actions, nullptr, arguments, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string text;
  char buffer[64];
  ssize_t got = 0;
  while (!failed && (got = read(out[0], buffer, sizeof buffer)) > 0) text.append(buffer, got);
  close(out[0]);
  int status = 0;
  if (!failed) waitpid(pid, &status, 0);
  if (failed || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || text.empty()) return -1;
  return static_cast<double>(std::atoll(text.c_str()) - start) / 1e6;
}

struct TSummary {
  double Median, Low, High;
};

TSummary Summarise(std::vector<double> Times) {
  std::sort(Times.begin(), Times.end());
  const auto at = [&](double q) { return Times[static_cast<std::size_t>(q * (Times.size() - 1))]; };
  return {at(0.5), at(0.25), at(0.75)};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "--child") == 0) {
    int childArgc = 1;
    return RunChild(std::strcmp(argv[2], "form") == 0, childArgc, argv);
  }
  if (!std::getenv("DISPLAY")) {
    std::fprintf(stderr, "window_start_bench: needs an X display (e.g. xvfb-run -a)\n");
    return 1;
  }
  const int runs = argc >= 2 ? std::max(3, std::atoi(argv[1])) : 30;
  char self[4096];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return 1;
  self[length] = '\0';
  // A runtime directory of the benchmark's own, so that neither child's
  // application object warns about or makes one.
  char runtime[] = "/tmp/window_start_bench.XXXXXX";
  if (!mkdtemp(runtime)) return 1;
  setenv("XDG_RUNTIME_DIR", runtime, 1);
  std::vector<double> form, minimal;
  TimeChild(self, "minimal");  // warms the caches of both
  TimeChild(self, "form");
  for (int run = 0; run < runs; ++run) {
    // Each round in the other order, so that neither always follows the other.
    const bool formFirst = run % 2 == 0;
    const double a = TimeChild(self, formFirst ? "form" : "minimal");
    const double b = TimeChild(self, formFirst ? "minimal" : "form");
    if (a < 0 || b < 0) {
      std::fprintf(stderr, "window_start_bench: a child failed\n");
      rmdir(runtime);
      return 1;
    }
    (formFirst ? form : minimal).push_back(a);
    (formFirst ? minimal : form).push_back(b);
  }
  rmdir(runtime);
  const TSummary f = Summarise(form), m = Summarise(minimal);
  std::printf("start to first painted frame, %d runs each, median [quartiles]:\n", runs);
  std::printf("  TForm1          %7.1f ms [%.1f, %.1f]\n", f.Median, f.Low, f.High);
  std::printf("  minimal window  %7.1f ms [%.1f, %.1f]\n", m.Median, m.Low, m.High);
  std::printf("  ratio           %7.2f\n", f.Median / m.Median);
  return 0;
}

// Times programs from process start to their first window being mapped on
// the X server in DISPLAY, and measures their resident memory once mapped.
// Usage: map_timer RUNS PROGRAM...   (the programs take turns, run by run)
#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Sample {
  double startupMs;
  double residentMiB;
};

// Scans the process's status file for its VmRSS line. std::stod skips the padding and stops at the
// unit; the figure is in kB, so 51200 gives 50 MiB. Returns 0 when the file or the line is absent.
double ResidentMiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0;
}

Sample RunOnce(Display* display, const char* program) {
  // Makes the server report the mapping of the root window's direct children. This is requested
  // before the fork, and XSync waits until the server has processed it, so even a very quick
  // program's window is noticed.
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, True);  // drop events of earlier runs
  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    execl(program, program, static_cast<char*>(nullptr));
    // Reached only when execl fails. _exit skips the exit handlers and stdio buffers that the
    // child copied from its parent.
    _exit(127);
  }
  for (XEvent event;;) {
    XNextEvent(display, &event);
    if (event.type == MapNotify) break;
  }
  // Taken before the pause below, so the settling time counts towards memory only, not start-up.
  const std::chrono::duration<double, std::milli> startup = Clock::now() - start;
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // let it settle and paint
  const double resident = ResidentMiB(pid);
  kill(pid, SIGTERM);
  // Reaps the child, so one program has fully ended before the next is started.
  waitpid(pid, nullptr, 0);
  return {startup.count(), resident};
}

// Sorts its own copy, leaving the caller's samples in run order. With an even count it takes the
// upper of the two middle values: 1, 2, 3, 4 gives 3.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s RUNS PROGRAM...\n", argv[0]);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "%s: cannot open the display\n", argv[0]);
    return 1;
  }
  const int runs = std::atoi(argv[1]);
  const int programs = argc - 2;
  std::vector<std::vector<double>> startup(static_cast<std::size_t>(programs));
  std::vector<std::vector<double>> resident(static_cast<std::size_t>(programs));
  // Two programs A and B run as A B A B, so a slow change in the machine's load affects them
  // alike.
  for (int run = 0; run < runs; ++run) {
    for (int p = 0; p < programs; ++p) {
      const Sample sample = RunOnce(display, argv[p + 2]);
      startup[static_cast<std::size_t>(p)].push_back(sample.startupMs);
      resident[static_cast<std::size_t>(p)].push_back(sample.residentMiB);
    }
  }
  std::printf("%-40s %14s %14s\n", "program (median of runs)", "start-up ms", "resident MiB");
  // Ratios are taken against the first program, whose own row therefore shows 1.00: medians of 80
  // ms and then 120 ms print 1.50 for the second.
  for (int p = 0; p < programs; ++p) {
    const auto i = static_cast<std::size_t>(p);
    std::printf("%-40s %14.1f %14.1f   (%.2f x, %.2f x the first)\n", argv[p + 2],
                Median(startup[i]), Median(resident[i]), Median(startup[i]) / Median(startup[0]),
                Median(resident[i]) / Median(resident[0]));
  }
  XCloseDisplay(display);
}

// The program as a person starts and uses it (build-bench/app/qorroad, optimised), on a private Xvfb desktop with
// its window manager, timed from outside through the screen:
// - start to the first frame of the main window: the process started, its window mapped and drawn (target 0.5 s);
// - the interchange sample opened from the command line to its first frame: the window named after the file
//   and its view drawn (target 1 s; it includes the start);
// - the 3D view of the sample turned by the mouse: the button held over the view, the pointer moved a few
//   pixels at a time, each step timed until the view's pixels on the screen change (target 20 frames a second).
// Each start is a new process in a profile of its own. The screen is read back through X, which adds a few
// milliseconds to each figure: they are upper bounds.
//
// The sample comes from the tests (build/artifacts/sample-interchange.qorr5); TESMIRA_BENCH_SAMPLE names another.
// X displays are taken from TESMIRA_X_DISPLAYS ("271-274"), else from 200 up.
#include "tests/app/desktop/live_program.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace xsession;
using desktoptest::LiveProgram;
using Clock = std::chrono::steady_clock;

constexpr unsigned kCommand = 0x0111;   // WM_COMMAND
constexpr unsigned long kView3d = 32778;  // the 3D view's command

Desktop* TheDesktop(std::string& why)
{
  static std::string reason;
  static std::unique_ptr<Desktop> desktop = [] {
    DesktopOptions options;
    options.width = 1600;
    options.height = 1000;
    return Desktop::Start(options, &reason);
  }();
  why = reason;
  return desktop.get();
}

std::string Sample()
{
  const char* named = std::getenv("TESMIRA_BENCH_SAMPLE");
  return named ? named : TESMIRA_DEFAULT_SAMPLE;
}

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// Polls the screen as fast as it reads back, for at most `bound`.
bool Poll(const std::function<bool()>& ready, std::chrono::milliseconds bound)
{
  return WaitUntil(ready, bound, std::chrono::milliseconds(1));
}

// The view's part of the main window: between the panes, as the window lays it out at this size.
Rect ViewOf(const Rect& frame)
{
  return {frame.x + frame.width * 16 / 100, frame.y + frame.height * 14 / 100, frame.width * 69 / 100,
          frame.height * 82 / 100};
}

// Started with `arguments`, the time until the main window, whose title holds `title`, shows a drawn view.
double StartToFirstFrame(benchmark::State& state, Desktop& desktop, LiveProgram& program,
                         const std::vector<std::string>& arguments, const std::string& title)
{
  const auto start = Clock::now();
  if (!program.Start(desktop, arguments)) {
    state.SkipWithError("the program did not start");
    return 0.0;
  }
  XWindow main = 0;
  Poll([&] { return (main = desktop.FindWindow(ByName("Tesmira Road").Pid(program.Process().Pid()), 0ms)) != 0; },
       std::chrono::seconds(60));
  if (!main) {
    state.SkipWithError(("no main window: " + program.Trace()).c_str());
    return 0.0;
  }
  const bool drawn = Poll(
      [&] {
        if (!title.empty() && desktop.TextProperty(main, "_NET_WM_NAME").find(title) == std::string::npos)
          return false;
        return desktop.Grab(ViewOf(desktop.Geometry(main))).Colours(8) > 3;
      },
      std::chrono::seconds(60));
  if (!drawn) {
    state.SkipWithError("the window was never drawn");
    return 0.0;
  }
  return Seconds(start);
}

void BM_StartToFirstFrame(benchmark::State& state)
{
  std::string why;
  Desktop* desktop = TheDesktop(why);
  if (!desktop) {
    state.SkipWithError(why.c_str());
    return;
  }
  for (auto _ : state) {
    LiveProgram program;
    state.SetIterationTime(StartToFirstFrame(state, *desktop, program, {}, {}));
    program.Process().Stop();
  }
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OpenSampleToFirstFrame(benchmark::State& state)
{
  std::string why;
  Desktop* desktop = TheDesktop(why);
  if (!desktop) {
    state.SkipWithError(why.c_str());
    return;
  }
  const std::string sample = Sample();
  if (!std::filesystem::exists(sample)) {
    state.SkipWithError(("no sample at " + sample + " (the tests make it)").c_str());
    return;
  }
  for (auto _ : state) {
    LiveProgram program;
    const std::string copy = program.Documents() + "/" + std::filesystem::path(sample).filename().string();
    std::filesystem::copy_file(sample, copy, std::filesystem::copy_options::overwrite_existing);
    state.SetIterationTime(
        StartToFirstFrame(state, *desktop, program, {copy}, std::filesystem::path(sample).stem().string()));
    program.Process().Stop();
  }
}
BENCHMARK(BM_OpenSampleToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Frames a second while the mouse turns the sample's 3D view: each step of the drag timed to the view's change.
void BM_TurnTheViewByMouse(benchmark::State& state)
{
  std::string why;
  Desktop* desktop = TheDesktop(why);
  if (!desktop) {
    state.SkipWithError(why.c_str());
    return;
  }
  const std::string sample = Sample();
  if (!std::filesystem::exists(sample)) {
    state.SkipWithError(("no sample at " + sample + " (the tests make it)").c_str());
    return;
  }
  LiveProgram program;
  const std::string copy = program.Documents() + "/" + std::filesystem::path(sample).filename().string();
  std::filesystem::copy_file(sample, copy, std::filesystem::copy_options::overwrite_existing);
  if (StartToFirstFrame(state, *desktop, program, {copy}, std::filesystem::path(sample).stem().string()) <= 0.0)
    return;
  const XWindow main = desktop->FindWindow(ByName("Tesmira Road").Pid(program.Process().Pid()));
  const Rect view = ViewOf(desktop->Geometry(main));
  SavePng(desktop->GrabWindow(main), std::string(TESMIRA_BUILD_DIR) + "/artifacts/bench-view-opened.png");
  program.Post(kCommand, kView3d, 0);
  desktop->WaitForStill(view, std::chrono::milliseconds(500), std::chrono::seconds(20));
  SavePng(desktop->GrabWindow(main), std::string(TESMIRA_BUILD_DIR) + "/artifacts/bench-view-before-turn.png");
  const int cx = view.x + view.width / 2, cy = view.y + view.height / 2;
  // What reading the view back costs the timing: one grab and one comparison.
  const auto readStart = Clock::now();
  const Image once = desktop->Grab(view);
  [[maybe_unused]] const bool same = desktop->Grab(view) == once;
  state.counters["read-back ms"] = 1000.0 * Seconds(readStart) / 2.0;
  std::vector<double> frames;
  int missed = 0;
  for (auto _ : state) {
    desktop->MoveTo(cx - 100, cy);
    desktop->Press(1);
    for (int step = 1; step <= 40; ++step) {
      const Image was = desktop->Grab(view);
      const auto start = Clock::now();
      desktop->MoveTo(cx - 100 + 5 * step, cy + (step % 2));
      if (Poll([&] { return desktop->Grab(view) != was; }, std::chrono::seconds(2)))
        frames.push_back(Seconds(start));
      else
        ++missed;
    }
    desktop->Release(1);
    desktop->WaitForStill(view, std::chrono::milliseconds(300), std::chrono::seconds(10));
    SavePng(desktop->GrabWindow(main), std::string(TESMIRA_BUILD_DIR) + "/artifacts/bench-turned-view.png");
  }
  program.Process().Stop();
  if (frames.empty()) {
    state.SkipWithError("the view never changed under the mouse");
    return;
  }
  std::sort(frames.begin(), frames.end());
  const double median = frames[frames.size() / 2];
  state.counters["frames/s"] = 1.0 / median;
  state.counters["slowest frame ms"] = 1000.0 * frames.back();
  state.counters["steps without a frame"] = missed;
}
BENCHMARK(BM_TurnTheViewByMouse)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

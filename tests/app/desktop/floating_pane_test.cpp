// A pane the user left floating comes back floating at the next start, and lies above the main window there as it
// did when it was floated: the window manager's own stacking order (_NET_CLIENT_LIST_STACKING) says so, after the
// start and after a click in the main window. Pictures go to build/artifacts/x-floating-pane-*.png.
#include "tests/app/desktop/live_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include <X11/Xlib.h>

namespace {

using namespace xsession;
using desktoptest::LiveProgram;

constexpr unsigned kCommand = 0x0111;  // WM_COMMAND
constexpr unsigned long kAppExit = 57665;

std::string Artifact(const std::string& name) { return std::string(TESMIRA_ARTIFACTS_DIR) + "/" + name; }

// Where the window stands in the window manager's order, bottom first; -1 when it is not there.
long StackingPlace(const Desktop& desktop, XWindow window)
{
  const std::vector<long> stack = desktop.LongProperty(DefaultRootWindow(desktop.Dpy()), "_NET_CLIENT_LIST_STACKING");
  const auto at = std::find(stack.begin(), stack.end(), static_cast<long>(window));
  return at == stack.end() ? -1 : at - stack.begin();
}

TEST(FloatingPane, APaneRestoredFloatingAtStartLiesAboveTheMainWindow)
{
  std::string why;
  auto desktop = Desktop::Start({}, &why);
  if (!desktop) {
    GTEST_SKIP() << why;
  }
  const std::string title = Utf8(U"Светотехнические результаты");
  LiveProgram program;
  ASSERT_TRUE(program.Start(*desktop));
  XWindow main = program.MainWindow(*desktop);
  ASSERT_NE(main, 0u) << program.Trace();
  Rect frame = desktop->Geometry(main);
  ASSERT_TRUE(desktop->WaitForStill(frame, 1s, 60s));

  // A double click on the caption of the lighting results pane, docked at the right, floats it. The first click
  // may start a drag of the pane; the second comes as a hand gives it, a moment later.
  desktop->Click(frame.x + frame.width - 118, frame.y + 162);
  std::this_thread::sleep_for(80ms);
  desktop->Click(frame.x + frame.width - 118, frame.y + 162);
  const XWindow floated = desktop->FindWindow(ByName(title).Class("qorroad").Pid(program.Process().Pid()), 10s);
  if (floated == 0) {
    SavePng(desktop->GrabScreen(), Artifact("x-floating-pane-not-floated.png"));
  }
  ASSERT_NE(floated, 0u) << "the pane did not float";
  EXPECT_GT(StackingPlace(*desktop, floated), StackingPlace(*desktop, main));

  // Closing keeps the layout before anything is asked about the project; the program is then ended whatever it asks.
  ASSERT_TRUE(program.Post(kCommand, kAppExit, 0));
  ASSERT_TRUE(WaitUntil([&] { return program.Profile().find("\"WindowRectLeftPos\"") != std::string::npos; }, 20s))
      << program.Profile();
  program.Process().Stop();

  ASSERT_TRUE(program.Start(*desktop));
  main = program.MainWindow(*desktop);
  ASSERT_NE(main, 0u) << program.Trace();
  frame = desktop->Geometry(main);
  const XWindow pane = desktop->FindWindow(ByName(title).Class("qorroad").Pid(program.Process().Pid()), 30s);
  ASSERT_NE(pane, 0u) << "the pane did not come back floating";
  ASSERT_TRUE(desktop->WaitForStill(frame, 1s, 60s));
  SavePng(desktop->GrabScreen(), Artifact("x-floating-pane-restored.png"));
  const std::vector<long> owner = desktop->LongProperty(pane, "WM_TRANSIENT_FOR");
  ASSERT_EQ(owner.size(), 1u);
  EXPECT_EQ(static_cast<XWindow>(owner[0]), main);
  EXPECT_GT(StackingPlace(*desktop, pane), StackingPlace(*desktop, main)) << "the restored pane lies under the main window";

  // A click in the main window brings it forward with its pane still over it.
  desktop->Click(frame.x + frame.width / 2, frame.y + frame.height / 2);
  desktop->WaitForStill(frame, 500ms, 10s);
  EXPECT_GT(StackingPlace(*desktop, pane), StackingPlace(*desktop, main)) << "the click put the main window over its pane";
  SavePng(desktop->GrabScreen(), Artifact("x-floating-pane-after-click.png"));
  EXPECT_TRUE(program.Process().Alive());
}

}  // namespace

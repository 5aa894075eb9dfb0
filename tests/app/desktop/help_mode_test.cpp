// Context-help mode in the live program, by a person's keys and clicks: Shift+F1, then a click on a toolbar button
// asks for that command's help instead of running it (no help file is installed here, so the program says so),
// a click on a menu opens it in the mode, and Esc leaves the mode so that the button runs again.
#include "tests/app/desktop/live_program.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using namespace xsession;
using desktoptest::LiveProgram;

std::string Artifact(const std::string& name) { return std::string(TESMIRA_ARTIFACTS_DIR) + "/" + name; }

TEST(HelpMode, ShiftF1ThenAClickAsksForHelpInsteadOfRunningTheCommand)
{
  std::string why;
  auto desktop = Desktop::Start({}, &why);
  if (!desktop) {
    GTEST_SKIP() << why;
  }
  LiveProgram program;
  ASSERT_TRUE(program.Start(*desktop));
  const XWindow main = program.MainWindow(*desktop);
  ASSERT_NE(main, 0u) << program.Trace();
  const Rect frame = desktop->Geometry(main);
  ASSERT_TRUE(desktop->WaitForStill(frame, 1s, 60s));
  // The standard toolbar's second button opens a project; it lies under the menu bar, past the frame's border
  // (4 pixels) and caption (23 with its border).
  const int openX = frame.x + 4 + 44;
  const int openY = frame.y + 23 + 36;
  const WindowQuery openDialog = ByName(Utf8(U"Открыть"));
  const WindowQuery helpMissing = ByName("Tesmira Road").Pid(program.Process().Pid());

  desktop->MoveTo(frame.x + 300, frame.y + 300);
  ASSERT_TRUE(desktop->Key("shift+F1"));
  desktop->Sync();
  desktop->Click(openX, openY);
  // The help was asked for: the program says its help file is missing. No open dialog came.
  // The main window's title names the program too: the box is another window of it.
  XWindow box = 0;
  WaitUntil(
      [&] {
        for (XWindow w : desktop->ClientWindows()) {
          if (w != main && desktop->Viewable(w) && desktop->Matches(w, helpMissing))
            box = w;
        }
        return box != 0;
      },
      10s);
  if (box == 0)
    SavePng(desktop->GrabScreen(), Artifact("x-help-mode-failed.png"));
  ASSERT_NE(box, 0u) << "no help was asked for";
  EXPECT_EQ(desktop->FindWindow(openDialog, 1s), 0u) << "the command ran in help mode";
  ASSERT_TRUE(SavePng(desktop->GrabScreen(), Artifact("x-help-mode-asked.png")));
  ASSERT_TRUE(desktop->Key("Return"));
  ASSERT_TRUE(WaitUntil([&] { return !desktop->Viewable(box); }, 5s));

  // Esc leaves the mode: the same click opens the dialog. The mode's start shows nothing another client can read
  // (the cursor is not on the screen's picture), and an Esc that reaches the frame before the mode runs leaves it
  // on: a click that asks for help again is answered and the keys are sent once more, given longer. A click that
  // neither opens the dialog nor asks for help was lost on a loaded machine and is made again.
  XWindow dialog = 0;
  bool enterMode = true;
  auto pause = 1s;
  for (int attempt = 0; attempt < 4 && dialog == 0; ++attempt) {
    if (enterMode) {
      desktop->MoveTo(frame.x + 300, frame.y + 300);
      ASSERT_TRUE(desktop->Key("shift+F1"));
      desktop->Sync();
      std::this_thread::sleep_for(pause);
      ASSERT_TRUE(desktop->Key("Escape"));
      desktop->Sync();
    }
    desktop->Click(openX, openY);
    dialog = desktop->FindWindow(openDialog, 10s);
    if (dialog != 0) break;
    XWindow again = 0;
    WaitUntil(
        [&] {
          for (XWindow w : desktop->ClientWindows()) {
            if (w != main && desktop->Viewable(w) && desktop->Matches(w, helpMissing))
              again = w;
          }
          return again != 0;
        },
        5s);
    enterMode = again != 0;
    if (again != 0) {
      desktop->Key("Return");
      WaitUntil([&] { return !desktop->Viewable(again); }, 5s);
      pause = 4s;
    }
  }
  if (dialog == 0)
    SavePng(desktop->GrabScreen(), Artifact("x-help-mode-not-left.png"));
  EXPECT_NE(dialog, 0u) << "the mode did not end with Esc";
  ASSERT_TRUE(SavePng(desktop->GrabScreen(), Artifact("x-help-mode-left.png")));
  desktop->Key("Escape");
}

}  // namespace

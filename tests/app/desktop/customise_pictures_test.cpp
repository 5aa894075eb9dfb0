// Pictures for people of the customise sheet ("Настройка") of the live program on the X screen, one per page, each
// page reached by a click on its tab: build/artifacts/toolkit_customise_*.png. Each page must come up and show
// more than a blank face.
#include "tests/app/desktop/live_program.h"

#include <gtest/gtest.h>

namespace {

using namespace xsession;
using desktoptest::LiveProgram;

constexpr unsigned kCommand = 0x0111;  // WM_COMMAND
constexpr unsigned long kCustomize = 35001;

std::string Artifact(const std::string& name) { return std::string(TESMIRA_ARTIFACTS_DIR) + "/" + name; }

TEST(CustomisePictures, EachPageOfTheSheetAsTheScreenShowsIt)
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
  ASSERT_TRUE(desktop->WaitForStill(desktop->Geometry(main), 1s, 60s));
  ASSERT_TRUE(program.Post(kCommand, kCustomize, 0));
  const XWindow sheet = desktop->FindWindow(ByName(Utf8(U"Настройка")).Class("qorroad"), 20s);
  ASSERT_NE(sheet, 0u) << "no customise sheet";
  const Rect area = desktop->Geometry(sheet);
  ASSERT_TRUE(desktop->WaitForStill(area, 500ms, 10s));

  // The tabs' middles along the row under the caption, from the sheet's corner.
  struct Page {
    const char* name;
    int tabX;
  };
  const Page pages[] = {{"commands", 170}, {"keyboard", 237}, {"options", 310}, {"toolbars", 78}};
  for (const Page& page : pages) {
    const Image before = desktop->Grab(area);
    desktop->Click(area.x + page.tabX, area.y + 44);
    EXPECT_TRUE(desktop->WaitForChange(area, before, 5s)) << page.name << ": the tab's page did not come";
    desktop->WaitForStill(area, 300ms, 5s);
    const Image shown = desktop->GrabWindow(sheet);
    ASSERT_FALSE(shown.Empty()) << page.name;
    // Inside the page's frame, clear of the tabs and the sheet's button: more than the face and one colour.
    EXPECT_GT(desktop->Grab(Rect{area.x + 20, area.y + 70, area.width - 40, 190}).Colours(), 2u) << page.name;
    SavePng(shown, Artifact(std::string("toolkit_customise_") + page.name + ".png"));
  }
  ASSERT_TRUE(desktop->Key("Escape"));
  EXPECT_TRUE(WaitUntil([&] { return !desktop->Viewable(sheet); }, 10s));
  EXPECT_TRUE(program.Process().Alive());
}

}  // namespace

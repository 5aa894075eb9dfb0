// The raster binding dialog as a user reaches it (a new open territory, its object picked in the tree, the
// underlay's button in the parameters, a picture named in the file dialog): its toolbar's pictures are drawn on
// magenta, which must show as the button face, not as magenta, on the X screen. The dialog's picture goes to
// build/artifacts/toolkit_raster_toolbar.png.
#include "tests/app/desktop/live_program.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using namespace xsession;
using desktoptest::LiveProgram;

constexpr unsigned kCommand = 0x0111;       // WM_COMMAND
constexpr unsigned long kNewOpenTerritory = 32850;

std::string Artifact(const std::string& name) { return std::string(TESMIRA_ARTIFACTS_DIR) + "/" + name; }

TEST(RasterToolbar, TheToolbarsMagentaKeyShowsTheButtonFace)
{
  std::string why;
  auto desktop = Desktop::Start({}, &why);
  if (!desktop) {
    GTEST_SKIP() << why;
  }
  LiveProgram program;
  const std::string picture = program.Documents() + "/plan.bmp";
  ASSERT_TRUE(desktoptest::WriteChequerBmp(picture, 160, 120));
  ASSERT_TRUE(program.Start(*desktop));
  const XWindow main = program.MainWindow(*desktop);
  ASSERT_NE(main, 0u) << program.Trace();
  const Rect frame = desktop->Geometry(main);
  ASSERT_TRUE(desktop->WaitForStill(frame, 1s, 60s));
  ASSERT_TRUE(program.Post(kCommand, kNewOpenTerritory, 0));
  ASSERT_TRUE(desktop->WaitForStill(frame, 1s, 60s));

  // The area in the objects' tree, then its underlay in the parameters, then the underlay's button. A loaded
  // machine may still be drawing the pane when a click comes, so the path is walked again (each click is harmless
  // twice) until the file dialog shows.
  XWindow files = 0;
  for (int attempt = 0; attempt < 3 && files == 0; ++attempt) {
    desktop->Click(frame.x + 148, frame.y + 195);
    desktop->WaitForStill(frame, 500ms, 10s);
    desktop->Click(frame.x + 177, frame.y + 654);
    desktop->WaitForStill(frame, 500ms, 10s);
    desktop->Click(frame.x + 225, frame.y + 654);
    files = desktop->FindWindow(ByName(Utf8(U"Открыть")).Class("qorroad"), 15s);
  }
  ASSERT_NE(files, 0u) << "no file dialog";
  desktop->WaitForStill(desktop->Geometry(files), 300ms, 5s);
  ASSERT_TRUE(desktop->Type(std::u32string(picture.begin(), picture.end())));
  ASSERT_TRUE(desktop->Key("Return"));

  const XWindow dialog = desktop->FindWindow(ByName(Utf8(U"Выбор графического файла")).Class("qorroad"), 20s);
  ASSERT_NE(dialog, 0u) << "no raster dialog";
  const Rect area = desktop->Geometry(dialog);
  ASSERT_TRUE(desktop->WaitForStill(area, 500ms, 20s));
  const Image shown = desktop->GrabWindow(dialog);
  ASSERT_FALSE(shown.Empty());
  SavePng(shown, Artifact("toolkit_raster_toolbar.png"));
  // The toolbar's row, under the caption: pictures there, and no magenta anywhere in the dialog.
  const Image toolbar = desktop->Grab(Rect{area.x, area.y + 20, area.width, 30});
  EXPECT_GT(toolbar.Colours(), 5u) << "the toolbar shows no pictures";
  std::size_t magenta = 0;
  for (std::uint32_t pixel : shown.pixels) {
    magenta += pixel == 0xFF00FFu ? 1 : 0;
  }
  EXPECT_EQ(magenta, 0u);
  ASSERT_TRUE(desktop->Key("Escape"));
  EXPECT_TRUE(WaitUntil([&] { return !desktop->Viewable(dialog); }, 10s));
  EXPECT_TRUE(program.Process().Alive());
}

}  // namespace

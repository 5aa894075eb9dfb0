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
  const XWindow main = program.StartDrawn(*desktop, why);
  ASSERT_NE(main, 0u) << why;
  ASSERT_TRUE(program.NewOpenTerritory(*desktop));

  const XWindow dialog = desktoptest::OpenRasterDialog(*desktop, desktop->Geometry(main), picture);
  ASSERT_NE(dialog, 0u) << "no raster dialog";
  const Rect area = desktop->Geometry(dialog);
  const Image shown = desktop->GrabWindow(dialog);
  ASSERT_FALSE(shown.Empty());
  SavePng(shown, desktoptest::Artifact("toolkit_raster_toolbar.png"));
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

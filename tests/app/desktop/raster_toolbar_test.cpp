// The raster binding dialog as a user reaches it (a new open territory, its object picked in the tree, the
// underlay's button in the parameters, a picture named in the file dialog): its toolbar's pictures are drawn on
// magenta, which must show as the button face, not as magenta, on the X screen. The dialog's picture goes to
// build/artifacts/toolkit_raster_toolbar.png.
#include "tests/app/desktop/live_program.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>

namespace {

using namespace xsession;
using desktoptest::LiveProgram;

constexpr unsigned kCommand = 0x0111;       // WM_COMMAND
constexpr unsigned long kNewOpenTerritory = 32850;

std::string Artifact(const std::string& name) { return std::string(TESMIRA_ARTIFACTS_DIR) + "/" + name; }

// A 24-bit picture of w x h pixels, bottom row first: a chequer of light squares and a colour ramp.
bool WriteBmp(const std::string& path, int w, int h)
{
  const int stride = (w * 3 + 3) & ~3;
  const std::uint32_t pixels = static_cast<std::uint32_t>(stride * h);
  std::string bytes = "BM";
  auto put = [&bytes](std::uint32_t v, int size) {
    for (int i = 0; i < size; ++i) {
      bytes += static_cast<char>((v >> (8 * i)) & 0xFF);
    }
  };
  put(54 + pixels, 4);
  put(0, 4);
  put(54, 4);
  put(40, 4);
  put(static_cast<std::uint32_t>(w), 4);
  put(static_cast<std::uint32_t>(h), 4);
  put(1, 2);
  put(24, 2);
  put(0, 4);
  put(pixels, 4);
  put(2835, 4);
  put(2835, 4);
  put(0, 4);
  put(0, 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const bool light = (x / 20 + y / 20) % 2 == 0;
      bytes += static_cast<char>(light ? 230 : 128);                 // blue
      bytes += static_cast<char>(light ? 230 : y * 255 / h);         // green
      bytes += static_cast<char>(light ? 230 : x * 255 / w);         // red
    }
    bytes.append(static_cast<std::size_t>(stride - w * 3), '\0');
  }
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  return out.good();
}

TEST(RasterToolbar, TheToolbarsMagentaKeyShowsTheButtonFace)
{
  std::string why;
  auto desktop = Desktop::Start({}, &why);
  if (!desktop) {
    GTEST_SKIP() << why;
  }
  LiveProgram program;
  const std::string picture = program.Documents() + "/plan.bmp";
  ASSERT_TRUE(WriteBmp(picture, 160, 120));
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

// An interchange by mouse: a new one from the menu, calculated, looked at in 3D and turned; the project's own
// sample opened on the command line and turned; and two decks drawn on a new one, the upper lifted, calculated and
// its shadow seen. Pictures build/artifacts/session-m-interchange-*.png.
#include "tests/app/desktop/live_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace xsession;
using desktoptest::Artifact;
using desktoptest::Count;
using desktoptest::LiveProgram;

// What shows of a maximised window: the window manager lays its frame beyond the screen's edges.
Rect Visible(const Rect& window)
{
  return Rect{std::max(window.x, 0), std::max(window.y, 0), window.width + std::min(window.x, 0),
              window.height + std::min(window.y, 0)};
}

// The view between the panes, as the frame lays it out on a maximised window.
Rect ViewOf(const Rect& frame)
{
  return Rect{frame.x + frame.width * 16 / 100, frame.y + frame.height * 16 / 100, frame.width * 68 / 100,
              frame.height * 62 / 100};
}

// The view's colours other than its background (its most frequent colour): a bare view has none or a few.
std::size_t SceneColours(const Image& view)
{
  std::map<std::uint32_t, int> counts;
  for (std::uint32_t p : view.pixels)
    ++counts[p];
  std::uint32_t background = 0;
  int most = 0;
  for (const auto& [colour, count] : counts)
    if (count > most) {
      most = count;
      background = colour;
    }
  std::set<std::uint32_t> colours;
  for (const auto& [colour, count] : counts)
    if (colour != background && count >= 20)
      colours.insert(colour);
  return colours.size();
}

class MouseInterchange : public ::testing::Test {
protected:
  void SetUp() override
  {
    std::string why;
    desktop_ = Desktop::Start({}, &why);
    if (!desktop_)
      GTEST_SKIP() << why;
    std::filesystem::create_directories(Artifact(""));
  }
  // The program started with `arguments`, and what the screen shows of its main window once it settled.
  void Start(const std::vector<std::string>& arguments, Rect* frame)
  {
    ASSERT_TRUE(program_.Start(*desktop_, arguments));
    const XWindow main = program_.MainWindow(*desktop_);
    ASSERT_NE(main, 0u) << program_.Trace();
    *frame = Visible(desktop_->Geometry(main));
    ASSERT_TRUE(desktop_->WaitForStill(*frame, 1s, 60s));
  }
  void Save(const std::string& step) { SavePng(desktop_->GrabScreen(), Artifact("session-m-interchange-" + step + ".png")); }
  // Waits for the view to change from `was` and settle.
  bool Changed(const Rect& view, const Image& was)
  {
    const bool changed = desktop_->WaitForChange(view, was, 30s);
    desktop_->WaitForStill(view, 700ms, 30s);
    return changed;
  }
  // Файл > Создать > "Многоуровневые развязки" by clicks, walked again when a click was lost; true once the view
  // shows the new interchange's square in the plan (grey on the background, the straight road's green gone). The
  // open submenu is saved as `menuShot` when that is not empty.
  bool NewInterchange(const Rect& frame, const Rect& view, const std::string& menuShot)
  {
    auto square = [&] {
      const Image v = desktop_->Grab(Rect{frame.x + 770, frame.y + 520, 60, 60});
      int grey = 0;
      for (std::uint32_t p : v.pixels) {
        const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        grey += r > 50 && r < 110 && std::abs(r - g) < 8 && std::abs(g - b) < 8 ? 1 : 0;
      }
      int green = 0;
      for (std::uint32_t p : desktop_->Grab(view).pixels)
        green += ((p >> 16) & 0xFF) < 40 && ((p >> 8) & 0xFF) > 100 && (p & 0xFF) < 40 ? 1 : 0;
      return grey > 2000 && green < 500;
    };
    for (int attempt = 0; attempt < 3; ++attempt) {
      const Rect submenu{frame.x + 230, frame.y + 45, 200, 80};
      const Image closed = desktop_->Grab(submenu);
      desktop_->Click(frame.x + 30, frame.y + 11);
      desktop_->WaitForStill(frame, 300ms, 5s);
      desktop_->Click(frame.x + 60, frame.y + 54);
      desktop_->WaitForChange(submenu, closed, 3s);
      desktop_->WaitForStill(frame, 300ms, 5s);
      desktop_->MoveTo(frame.x + 250, frame.y + 54);
      desktop_->MoveTo(frame.x + 313, frame.y + 99);
      desktop_->WaitForStill(frame, 300ms, 5s);
      if (!menuShot.empty() && attempt == 0)
        Save(menuShot);
      desktop_->Click(frame.x + 313, frame.y + 99);
      if (WaitUntil(square, 30s)) {
        desktop_->WaitForStill(view, 700ms, 30s);
        return true;
      }
      desktop_->Key("Escape");
      desktop_->Key("Escape");
    }
    return false;
  }
  // Turns the 3D view down by dragging upwards, then settles.
  void Turn(const Rect& view)
  {
    const int cx = view.x + view.width / 2, cy = view.y + view.height / 2;
    const Image was = desktop_->Grab(view);
    desktop_->Drag(cx, cy, cx + 40, cy + 120, 1, 20);
    EXPECT_TRUE(Changed(view, was)) << "the drag turned nothing";
  }

  std::unique_ptr<Desktop> desktop_;
  LiveProgram program_;
};

TEST_F(MouseInterchange, NewInterchangeCalculatedAndTurnedIn3D)
{
  Rect frame;
  ASSERT_NO_FATAL_FAILURE(Start({}, &frame));
  const Rect view = ViewOf(frame);
  Save("1-started");

  // Файл > Создать > Многоуровневые развязки, by the menu bar.
  Image was = desktop_->Grab(view);
  ASSERT_TRUE(NewInterchange(frame, view, "2-menu")) << "no new interchange";
  Save("3-new-interchange");
  // The plan shows the deck: a grey square on the background, no results yet.
  const Image plan = desktop_->Grab(view);
  EXPECT_GE(SceneColours(plan), 1u) << "the deck";

  // F5 in the view: the deck gets its results.
  desktop_->Click(view.x + 20, view.y + view.height - 20);
  was = desktop_->Grab(view);
  ASSERT_TRUE(desktop_->Key("F5"));
  ASSERT_TRUE(Changed(view, was)) << "the calculation changed nothing";
  Save("4-calculated");
  EXPECT_GT(SceneColours(desktop_->Grab(view)), SceneColours(plan)) << "the results over the deck";

  // 3D by the toolbar's button, then turned down by the mouse to see the deck, its pole and its shadow.
  was = desktop_->Grab(view);
  desktop_->Click(frame.x + 54, frame.y + 89);
  ASSERT_TRUE(Changed(view, was)) << "3D did not come";
  Save("5-3d");
  Turn(view);
  Save("6-turned");
  EXPECT_GT(SceneColours(desktop_->Grab(view)), 5u) << "the lit deck in 3D";
  ASSERT_TRUE(program_.Process().Alive());
}

TEST_F(MouseInterchange, SampleOpenedOnTheCommandLineShowsItsDecksAndTheirResults)
{
  const std::string sample = Artifact("sample-interchange.qorr5");
  if (!std::filesystem::exists(sample))
    GTEST_SKIP() << sample << " is made by geometry_picture_tests (SampleSite.Interchange*)";
  const std::string copy = program_.Documents() + "/interchange.qorr5";
  ASSERT_TRUE(desktoptest::CopyFile(sample, copy));
  Rect frame;
  ASSERT_NO_FATAL_FAILURE(Start({copy}, &frame));
  const Rect view = ViewOf(frame);
  Save("7-sample-opened");
  // Opened in 3D from its own eye: decks with their colour scale, not bare poles.
  EXPECT_GT(SceneColours(desktop_->Grab(view)), 10u) << "the decks' results";
  Turn(view);
  Save("8-sample-turned");
  EXPECT_GT(SceneColours(desktop_->Grab(view)), 10u);
}

bool Face(int r, int g, int b) { return r > 180 && g > 180 && b > 170; }
// The plan's colour of a group that is on ("Группа ОП в плане (активная)").
bool Yellow(int r, int g, int b) { return r > 200 && g > 200 && b < 60; }

// Two decks drawn by mouse on a new interchange: the site's square drawn anew as a long road, a second carriageway
// added from the tree, drawn across it and lifted vertex by vertex in the parameters; F5; the shadow the upper deck
// casts on the road beside the pole, seen in plan and in 3D.
TEST_F(MouseInterchange, DecksDrawnByMouseCalculatedAndShadowedIn3D)
{
  Rect frame;
  ASSERT_NO_FATAL_FAILURE(Start({}, &frame));
  const Rect view = ViewOf(frame);
  auto settle = [&] { desktop_->WaitForStill(frame, 400ms, 10s); };
  // World metres of the plan to screen pixels: the new area's plan shows 8.8 pixels a metre around its middle.
  auto px = [&](double x) { return frame.x + 804 + static_cast<int>(8.8 * x); };
  auto py = [&](double y) { return frame.y + 555 - static_cast<int>(8.8 * y); };

  Image was;
  ASSERT_TRUE(NewInterchange(frame, view, "")) << "no new interchange";
  Save("d1-new");

  // A right click that opens a menu below and right of (x, y): how many clicks it took, 0 for none.
  // `beside` looks that far to the right, past a white tree, for the menu's face.
  auto menuAt = [&](int x, int y, int beside = 0) {
    const Rect below{x + 2 + beside, y + 2, 60, 40};
    for (int attempt = 1; attempt <= 3; ++attempt) {
      desktop_->Click(x, y, 3);
      if (WaitUntil([&] { return Count(desktop_->Grab(below), {0, 0, 60, 40}, Face) > 2000; }, 10s))
        return attempt;
      desktop_->Key("Escape");
    }
    return 0;
  };
  // Polygon input by clicks on the corners, ended by a right click.
  auto drawPolygon = [&](const std::vector<std::pair<double, double>>& corners) {
    for (const auto& [x, y] : corners) {
      desktop_->MoveTo(px(x) - 2, py(y) - 2);
      desktop_->WaitForStill(frame, 150ms, 3s);
      desktop_->Click(px(x), py(y));
      desktop_->WaitForStill(frame, 300ms, 5s);
    }
    desktop_->Click(px(corners[0].first + 0.5), py(corners[0].second) + 30, 3);
    settle();
  };

  // The lower deck: the square drawn anew ("Перестроить") as a road 48 m long beside the pole.
  desktop_->Click(frame.x + 203, frame.y + 89);  // select
  settle();
  ASSERT_NE(menuAt(px(3), py(-3)), 0) << "the square's menu";
  desktop_->Key("Down");
  desktop_->Key("Return");
  settle();
  drawPolygon({{-24, -2}, {24, -2}, {24, -9}, {-24, -9}});
  desktop_->MoveTo(frame.x + 1100, frame.y + 900);
  settle();
  Save("d2-lower-deck");

  // The upper deck: "Добавить примитив" on the tree's carriageway node, drawn anew across the road.
  ASSERT_NE(menuAt(frame.x + 119, frame.y + 188, 120), 0) << "the carriageway node's menu";
  Save("d3a-node-menu");
  desktop_->Key("Down");
  desktop_->Key("Return");
  settle();
  Save("d3-added");
  ASSERT_NE(menuAt(px(3), py(3)), 0) << "the new square's menu";
  desktop_->Key("Down");
  desktop_->Key("Return");
  settle();
  drawPolygon({{8, 6}, {14, 6}, {14, -16}, {8, -16}});
  desktop_->MoveTo(frame.x + 1100, frame.y + 900);
  settle();
  Save("d4-upper-deck");

  // F5 in the view, then the plan's brightness of the road just beyond the upper deck, away from the pole.
  auto calculate = [&](const std::string& step) {
    desktop_->Click(view.x + 20, view.y + view.height - 20);
    settle();
    const Image before = desktop_->Grab(view);
    EXPECT_TRUE(desktop_->Key("F5"));
    EXPECT_TRUE(Changed(view, before)) << "the calculation changed nothing";
    desktop_->WaitForStill(frame, 2s, 120s);
    Save(step);
    const Image plan = desktop_->GrabScreen();
    long sum = 0, n = 0;
    for (int y = py(-3); y < py(-8); ++y)
      for (int x = px(15); x < px(17); ++x, ++n) {
        const std::uint32_t p = plan.At(x, y);
        sum += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
      }
    return n ? static_cast<double>(sum) / static_cast<double>(n) : 0.0;
  };
  const double level = calculate("d4b-calculated-level");
  const Rect inView{0, 0, view.width, view.height};
  EXPECT_GT(Count(desktop_->Grab(view), inView, Yellow), 10) << "the pole in the plan's colour";
  // Each corner of the upper deck clicked, its "Z, м" in the parameters set to 6 m.
  const std::pair<double, double> upper[] = {{8, 6}, {14, 6}, {14, -16}, {8, -16}};
  for (const auto& [x, y] : upper) {
    desktop_->Click(px(x), py(y));
    settle();
    if (x == 8 && y == 6)
      Save("d5-vertex");
    desktop_->Click(frame.x + 170, frame.y + 759);
    settle();
    desktop_->Key("ctrl+a");
    desktop_->Type(U"6");
    desktop_->Key("Return");
    settle();
  }
  desktop_->MoveTo(frame.x + 1100, frame.y + 900);
  settle();
  Save("d6-lifted");

  // Calculated again: the lifted deck stands between the lamp and the road beyond it, which goes dark.
  const double shaded = calculate("d7-calculated-lifted");
  std::printf("the road beyond the upper deck: %.1f level, %.1f lifted\n", level, shaded);
  EXPECT_GT(level, 60.0) << "the road beyond the level deck is lit";
  // The grey scale follows the area's brightest point, which the lifted deck, nearer the lamp, raises about three
  // times: the road beyond it must go far darker than that.
  EXPECT_LT(shaded, level / 6) << "no shadow of the lifted deck on the road";

  // 3D by the toolbar's button, turned down to look at the decks.
  was = desktop_->Grab(view);
  desktop_->Click(frame.x + 54, frame.y + 89);
  ASSERT_TRUE(Changed(view, was)) << "3D did not come";
  Save("d8-3d");
  Turn(view);
  Save("d9-3d-turned");
  EXPECT_GT(SceneColours(desktop_->Grab(view)), 5u) << "the lit decks in 3D";
  EXPECT_LT(Count(desktop_->Grab(view), inView, Yellow), 3) << "the pole keeps the plan's colour in 3D";
  EXPECT_TRUE(program_.Process().Alive());
}

}  // namespace

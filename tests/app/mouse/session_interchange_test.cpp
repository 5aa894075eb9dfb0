// An interchange by mouse: a new one from the menu, calculated, looked at in 3D and turned; then the project's own
// sample opened on the command line and turned. Pictures build/artifacts/session-m-interchange-*.png.
#include "tests/app/desktop/live_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace {

using namespace xsession;
using desktoptest::LiveProgram;

std::string Artifact(const std::string& name) { return std::string(TESMIRA_BUILD_DIR) + "/artifacts/" + name; }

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
  void Save(const std::string& step) { SavePng(desktop_->GrabScreen(), Artifact("session-m-interchange-" + step + ".png")); }
  // Waits for the view to change from `was` and settle.
  bool Changed(const Rect& view, const Image& was)
  {
    const bool changed = desktop_->WaitForChange(view, was, 30s);
    desktop_->WaitForStill(view, 700ms, 30s);
    return changed;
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
  ASSERT_TRUE(program_.Start(*desktop_));
  const XWindow main = program_.MainWindow(*desktop_);
  ASSERT_NE(main, 0u) << program_.Trace();
  const Rect frame = Visible(desktop_->Geometry(main));
  ASSERT_TRUE(desktop_->WaitForStill(frame, 1s, 60s));
  const Rect view = ViewOf(frame);
  Save("1-started");

  // Файл > Создать > Многоуровневые развязки, by the menu bar.
  Image was = desktop_->Grab(view);
  const Rect submenu{frame.x + 230, frame.y + 45, 200, 80};
  bool opened = false;
  // A click the window took only to become active opens nothing: the path is walked again.
  for (int attempt = 0; attempt < 3 && !opened; ++attempt) {
    const Image closed = desktop_->Grab(submenu);
    desktop_->Click(frame.x + 30, frame.y + 11);
    desktop_->WaitForStill(frame, 300ms, 5s);
    desktop_->MoveTo(frame.x + 62, frame.y + 54);
    opened = desktop_->WaitForChange(submenu, closed, 3s);
    if (!opened)
      desktop_->Key("Escape");
  }
  ASSERT_TRUE(opened) << "Файл > Создать did not open";
  desktop_->WaitForStill(frame, 300ms, 5s);
  desktop_->MoveTo(frame.x + 250, frame.y + 54);
  desktop_->MoveTo(frame.x + 313, frame.y + 99);
  desktop_->WaitForStill(frame, 300ms, 5s);
  Save("2-menu");
  desktop_->Click(frame.x + 313, frame.y + 99);
  ASSERT_TRUE(Changed(view, was)) << "no new project";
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
  ASSERT_TRUE(program_.Start(*desktop_, {copy}));
  const XWindow main = program_.MainWindow(*desktop_);
  ASSERT_NE(main, 0u) << program_.Trace();
  const Rect frame = Visible(desktop_->Geometry(main));
  ASSERT_TRUE(desktop_->WaitForStill(frame, 1s, 60s));
  const Rect view = ViewOf(frame);
  Save("7-sample-opened");
  // Opened in 3D from its own eye: decks with their colour scale, not bare poles.
  EXPECT_GT(SceneColours(desktop_->Grab(view)), 10u) << "the decks' results";
  Turn(view);
  Save("8-sample-turned");
  EXPECT_GT(SceneColours(desktop_->Grab(view)), 10u);
}

}  // namespace

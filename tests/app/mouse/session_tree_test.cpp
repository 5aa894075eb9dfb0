// By mouse in the live program: a BMP bound as the underlay of an open territory (the segment drawn by two
// clicks, its real length typed, OK), then the object tree: a rename in place with F2, a group deleted with the
// Delete key, a primitive dragged onto a primitive group, the sidewalk and shading nodes' items in the parameters.
// A picture after each step:
// build/artifacts/session-m-raster-*.png and session-m-tree-*.png.
#include "tests/app/desktop/live_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <thread>

namespace {

using namespace xsession;
using desktoptest::LiveProgram;

void Save(const Image& image, const std::string& name) { SavePng(image, desktoptest::Artifact(name)); }

// Pixels of a colour within a small tolerance per channel.
std::size_t CountNear(const Image& image, std::uint32_t rgb, int tolerance = 12)
{
  std::size_t n = 0;
  for (std::uint32_t p : image.pixels) {
    const int dr = static_cast<int>((p >> 16) & 0xFF) - static_cast<int>((rgb >> 16) & 0xFF);
    const int dg = static_cast<int>((p >> 8) & 0xFF) - static_cast<int>((rgb >> 8) & 0xFF);
    const int db = static_cast<int>(p & 0xFF) - static_cast<int>(rgb & 0xFF);
    n += std::abs(dr) <= tolerance && std::abs(dg) <= tolerance && std::abs(db) <= tolerance ? 1 : 0;
  }
  return n;
}

// A part of a window, cut to the screen (a maximised frame's border lies outside it, where nothing can be grabbed).
Rect Inside(const Rect& outer, int x, int y, int w, int h)
{
  const int left = std::max(0, outer.x + x), top = std::max(0, outer.y + y);
  return Rect{left, top, outer.x + x + w - left, outer.y + y + h - top};
}

class MouseTree : public ::testing::Test {
protected:
  void SetUp() override
  {
    std::string why;
    desktop_ = Desktop::Start({}, &why);
    if (!desktop_) {
      GTEST_SKIP() << why;
    }
    program_ = std::make_unique<LiveProgram>();
  }

  // The program with a new open territory, the main window's frame in `frame_`.
  void StartWithOpenTerritory()
  {
    std::string why;
    main_ = program_->StartDrawn(*desktop_, why);
    ASSERT_NE(main_, 0u) << why;
    frame_ = desktop_->Geometry(main_);
    ASSERT_TRUE(program_->NewOpenTerritory(*desktop_));
  }

  std::unique_ptr<Desktop> desktop_;
  std::unique_ptr<LiveProgram> program_;
  XWindow main_ = 0;
  Rect frame_;
};

TEST_F(MouseTree, ABmpBoundByTheSegmentToolLiesUnderThePlan)
{
  const std::string picture = program_->Documents() + "/underlay.bmp";
  ASSERT_TRUE(desktoptest::WriteChequerBmp(picture, 400, 300));
  StartWithOpenTerritory();
  Save(desktop_->GrabWindow(main_), "session-m-raster-0-start.png");

  const XWindow dialog = desktoptest::OpenRasterDialog(*desktop_, frame_, picture);
  ASSERT_NE(dialog, 0u) << "no raster dialog";
  const Rect area = desktop_->Geometry(dialog);
  Save(desktop_->GrabWindow(dialog), "session-m-raster-1-dialog.png");

  // The segment tool, then two clicks on the picture, 200 pixels apart: the red segment shows.
  const Rect viewer = Inside(area, 12, 56, 776, 500);
  const std::size_t redBefore = CountNear(desktop_->Grab(viewer), 0xFF0000, 30);
  desktop_->Click(area.x + 175, area.y + 35);
  desktop_->WaitForStill(area, 300ms, 5s);
  desktop_->Click(area.x + 250, area.y + 200);
  desktop_->WaitForStill(area, 300ms, 5s);
  desktop_->Click(area.x + 450, area.y + 200);
  desktop_->WaitForStill(area, 300ms, 5s);
  Save(desktop_->GrabWindow(dialog), "session-m-raster-2-segment.png");
  EXPECT_GE(CountNear(desktop_->Grab(viewer), 0xFF0000, 30), redBefore + 150) << "no segment drawn";

  // Its real length typed: the field has the keys once the segment is complete, and OK wakes (black text).
  const Rect ok = Inside(area, 640, 570, 66, 18);
  const std::size_t darkOkBefore = CountNear(desktop_->Grab(ok), 0x000000, 40);
  const Rect labels = Inside(area, 244, 24, 110, 24);
  const Image labelsBefore = desktop_->Grab(labels);
  ASSERT_TRUE(desktop_->Type(U"50"));
  ASSERT_TRUE(desktop_->WaitForChange(labels, labelsBefore, 5s)) << "the plan size does not follow the length";
  desktop_->WaitForStill(area, 300ms, 5s);
  Save(desktop_->GrabWindow(dialog), "session-m-raster-3-length.png");
  EXPECT_GT(CountNear(desktop_->Grab(ok), 0x000000, 40), darkOkBefore + 10) << "OK stays grey";

  // Return binds: the dialog closes and the plan shows the picture's squares under the scene.
  const Rect view = Inside(frame_, 250, 150, 1100, 800);
  ASSERT_TRUE(desktop_->Key("Return"));
  ASSERT_TRUE(WaitUntil([&] { return !desktop_->Viewable(dialog); }, 10s)) << "the dialog stays open";
  ASSERT_TRUE(desktop_->WaitForStill(view, 1s, 30s));
  Save(desktop_->GrabWindow(main_), "session-m-raster-4-plan.png");
  const Image plan = desktop_->Grab(view);
  EXPECT_GT(CountNear(plan, 0xC828A0, 20), 2000u) << "the picture's coloured squares are not in the plan";
  EXPECT_GT(CountNear(plan, 0xE6E6E6, 8), 2000u) << "the picture's light squares are not in the plan";
  EXPECT_TRUE(program_->Process().Alive());
}

// Rows of the objects' tree of a new open territory, from the top: 0 the project, 1 the area, 2 the carriageway
// node, 3 its primitive, 4 the sidewalk node, 5 the shading node, 6 the groups of poles, 7 the group.
constexpr int kRowTop = 170;
constexpr int kRowHeight = 16;
// The parameters' grid: its first row (a category's) and the height of a row.
constexpr int kGridTop = 576;
constexpr int kGridRow = 16;
int Row(int i) { return kRowTop + i * kRowHeight + kRowHeight / 2; }

// Pixels that are neither the tree's white nor near it: what a row shows.
std::size_t Inked(const Image& image)
{
  std::size_t n = 0;
  for (std::uint32_t p : image.pixels) {
    n += ((p >> 16) & 0xFF) < 200 || ((p >> 8) & 0xFF) < 200 || (p & 0xFF) < 200 ? 1 : 0;
  }
  return n;
}

TEST_F(MouseTree, RenameDeleteAndDragInTheTree)
{
  StartWithOpenTerritory();
  const Rect tree = Inside(frame_, 12, kRowTop, 215, 12 * kRowHeight);
  // A row without the edges it shares with its neighbours (the focus frame of the row above reaches them).
  auto row = [&](int i) { return Inside(frame_, 12, kRowTop + i * kRowHeight + 2, 215, kRowHeight - 4); };
  const Rect screen = Inside(frame_, 0, 0, frame_.width, frame_.height);
  auto settle = [&] { desktop_->WaitForStill(screen, 500ms, 15s); };
  // The open territory's eight rows, the group last.
  ASSERT_TRUE(WaitUntil([&] { return Inked(desktop_->Grab(row(7))) > 40 && Inked(desktop_->Grab(row(8))) < 10; }, 30s));
  settle();
  Save(desktop_->GrabWindow(main_), "session-m-tree-0-start.png");

  // F2 on the primitive, a new name, Return: the tree and the parameters show it.
  desktop_->Click(frame_.x + 130, frame_.y + Row(3));
  settle();
  const Image primitiveRow = desktop_->Grab(row(3));
  const Rect parameters = Inside(frame_, 2, 580, 225, 140);
  const Image parametersBefore = desktop_->Grab(parameters);
  ASSERT_TRUE(desktop_->Key("F2"));
  EXPECT_TRUE(desktop_->WaitForChange(row(3), primitiveRow, 5s)) << "F2 opens no edit on the label";
  settle();
  Save(desktop_->GrabWindow(main_), "session-m-tree-1-f2.png");
  ASSERT_TRUE(desktop_->Key("ctrl+a"));
  ASSERT_TRUE(desktop_->Type(U"Zona A"));
  ASSERT_TRUE(desktop_->Key("Return"));
  settle();
  Save(desktop_->GrabWindow(main_), "session-m-tree-2-renamed.png");
  EXPECT_GT(desktop_->Grab(row(3)).Differences(primitiveRow), 30u) << "the label did not change";
  EXPECT_GT(desktop_->Grab(parameters).Differences(parametersBefore), 30u) << "the parameters keep the old name";

  // Delete on the only group of poles is refused; a second group, added from the menu, goes with Delete.
  desktop_->Click(frame_.x + 119, frame_.y + Row(7));
  settle();
  const Image oneGroup = desktop_->Grab(tree);
  ASSERT_TRUE(desktop_->Key("Delete"));
  settle();
  EXPECT_EQ(desktop_->Grab(tree).Differences(oneGroup), 0u) << "the only group was deleted";
  desktop_->Click(frame_.x + 105, frame_.y + Row(6), 3);
  settle();
  ASSERT_TRUE(desktop_->Key("Down"));
  ASSERT_TRUE(desktop_->Key("Return"));
  settle();
  Save(desktop_->GrabWindow(main_), "session-m-tree-3-second-group.png");
  ASSERT_GT(Inked(desktop_->Grab(row(8))), 40u) << "no second group";
  desktop_->Click(frame_.x + 119, frame_.y + Row(8));
  settle();
  ASSERT_TRUE(desktop_->Key("Delete"));
  EXPECT_TRUE(WaitUntil([&] { return Inked(desktop_->Grab(row(8))) < 10; }, 5s)) << "the second group is still there";
  settle();
  Save(desktop_->GrabWindow(main_), "session-m-tree-4-deleted.png");

  // A group of poles dropped on the area moves nothing.
  desktop_->Click(frame_.x + 119, frame_.y + Row(7));
  settle();
  const Image beforeGroupDrag = desktop_->Grab(tree);
  desktop_->Drag(frame_.x + 119, frame_.y + Row(7), frame_.x + 115, frame_.y + Row(1));
  settle();
  EXPECT_EQ(desktop_->Grab(tree).Differences(beforeGroupDrag), 0u) << "a group of poles moved";

  // The primitive dragged onto the sidewalk node: over it the node is picked while the button is held, and on the
  // release the primitive hangs below it.
  const Image sidewalkRow = desktop_->Grab(row(4));
  desktop_->MoveTo(frame_.x + 130, frame_.y + Row(3));
  desktop_->Press();
  for (int step = 1; step <= 8; ++step) {
    desktop_->MoveTo(frame_.x + 130 - 4 * step, frame_.y + Row(3) + 2 * step);
    std::this_thread::sleep_for(30ms);
  }
  EXPECT_TRUE(desktop_->WaitForChange(row(4), sidewalkRow, 5s)) << "no feedback over the sidewalk node";
  settle();
  Save(desktop_->GrabWindow(main_), "session-m-tree-5-dragging.png");
  const Image whileDragging = desktop_->Grab(tree);
  const Image primitiveUnselected = desktop_->Grab(row(3));
  desktop_->Release();
  EXPECT_TRUE(desktop_->WaitForChange(tree, whileDragging, 5s)) << "the primitive did not move";
  settle();
  Save(desktop_->GrabWindow(main_), "session-m-tree-6-dropped.png");
  EXPECT_LT(desktop_->Grab(row(4)).Differences(primitiveUnselected), 20u) << "the primitive is not below the sidewalk";

  // The area's name typed in the parameters reaches its row in the tree at once.
  desktop_->Click(frame_.x + 115, frame_.y + Row(1));
  settle();
  const Image areaRow = desktop_->Grab(row(1));
  desktop_->Click(frame_.x + 173, frame_.y + 621);
  settle();
  ASSERT_TRUE(desktop_->Key("ctrl+a"));
  ASSERT_TRUE(desktop_->Type(U"Ploshchad"));
  ASSERT_TRUE(desktop_->Key("Return"));
  EXPECT_TRUE(desktop_->WaitForChange(row(1), areaRow, 2s)) << "the tree does not show the new name";
  settle();
  Save(desktop_->GrabWindow(main_), "session-m-tree-7-grid-name.png");

  // The same for the primitive, now below the sidewalk node, and its row.
  desktop_->Click(frame_.x + 130, frame_.y + Row(4));
  settle();
  const Image primitiveRowBefore = desktop_->Grab(row(4));
  desktop_->Click(frame_.x + 173, frame_.y + 621);
  settle();
  ASSERT_TRUE(desktop_->Key("ctrl+a"));
  ASSERT_TRUE(desktop_->Type(U"Zona B"));
  ASSERT_TRUE(desktop_->Key("Return"));
  EXPECT_TRUE(desktop_->WaitForChange(row(4), primitiveRowBefore, 2s)) << "the tree keeps the primitive's old name";
  settle();
  Save(desktop_->GrabWindow(main_), "session-m-tree-8-grid-primitive-name.png");
  EXPECT_TRUE(program_->Process().Alive());
}

// The sidewalk and shading nodes of a new open territory, picked in the tree: the parameters show each node's
// items (its name and its state) without a click on their category.
TEST_F(MouseTree, TheSidewalkAndShadingNodesShowTheirItems)
{
  StartWithOpenTerritory();
  auto row = [&](int i) { return Inside(frame_, 12, kRowTop + i * kRowHeight + 2, 215, kRowHeight - 4); };
  const Rect screen = Inside(frame_, 0, 0, frame_.width, frame_.height);
  auto settle = [&] { desktop_->WaitForStill(screen, 500ms, 15s); };
  ASSERT_TRUE(WaitUntil([&] { return Inked(desktop_->Grab(row(7))) > 40; }, 30s));
  settle();
  // The grid's rows under its first one, the category's: empty while the category is shut.
  const Rect items = Inside(frame_, 2, kGridTop + kGridRow, 225, 2 * kGridRow);
  struct Node {
    int row;
    const char* picture;
  };
  for (const Node& node : {Node{4, "session-m-tree-9-sidewalk-node.png"}, Node{5, "session-m-tree-10-shading-node.png"}}) {
    const Image before = desktop_->Grab(items);
    desktop_->Click(frame_.x + 110, frame_.y + Row(node.row));
    desktop_->WaitForChange(items, before, 5s);
    settle();
    Save(desktop_->GrabWindow(main_), node.picture);
    EXPECT_GT(Inked(desktop_->Grab(items)), 150u) << "no items under the category of row " << node.row;
  }
  EXPECT_TRUE(program_->Process().Alive());
}

}  // namespace

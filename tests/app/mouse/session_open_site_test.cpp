// An open site worked by mouse as a user does it: a background drawing imported through the area's
// "Геоподоснова", a vertex of the site's polygon dragged, a group of poles laid along a contour clicked on the
// drawing's corners (snapped) and closed on its first point, the site calculated (F5) and exported to DXF, the
// file read back with ezdxf. Then, on a new site from the menu, a polygon primitive drawn by clicks and a vertex of
// it dragged. A picture after each step: build/artifacts/session-m-open-*.png.
#include "tests/app/desktop/live_program.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <utility>

namespace {

using namespace xsession;
using desktoptest::Artifact;
using desktoptest::Count;
using desktoptest::LiveProgram;

constexpr unsigned kCommand = 0x0111;  // WM_COMMAND
constexpr unsigned long kNewOpenTerritory = 32850;

bool Light(int r, int g, int b) { return r > 200 && g > 200 && b > 200; }
bool Cyan(int r, int g, int b) { return r < 120 && g > 180 && b > 180; }
bool Face(int r, int g, int b) { return r > 180 && g > 180 && b > 170; }
bool Green(int r, int g, int b) { return r < 40 && g > 100 && b < 40; }
// A carriageway's fill: a dark even grey, or the red of a selected object.
bool Filled(int r, int g, int b)
{
  return (r > 45 && r < 110 && std::abs(r - g) < 8 && std::abs(g - b) < 8) || (r > 200 && g < 40 && b < 40);
}

// What python3 with ezdxf prints for `script`, or "" when it could not run.
std::string Python(const std::string& script)
{
  const std::string command = "/usr/bin/python3 -c '" + script + "' 2>&1";
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) {
      out += buffer;
    }
    pclose(pipe);
  }
  return out;
}

class MouseOpenSite : public ::testing::Test {
protected:
  void SetUp() override
  {
    std::string why;
    desktop = Desktop::Start({}, &why);
    if (!desktop) {
      GTEST_SKIP() << why;
    }
    if (Python("import ezdxf").find("Error") != std::string::npos) {
      GTEST_SKIP() << "no ezdxf";
    }
  }

  // The program started and its main window settled. The places the tests give are where the program lays them
  // out on this desktop, its window maximised.
  void Start(LiveProgram& program)
  {
    ASSERT_TRUE(program.Start(*desktop));
    const XWindow main = program.MainWindow(*desktop);
    ASSERT_NE(main, 0u) << program.Trace();
    frame = desktop->Geometry(main);
    ASSERT_TRUE(desktop->WaitForStill(frame, 1s, 60s));
    frame.x = 0;
    frame.y = 0;
  }

  // Screen point of a place given as it lies in a 1600 x 1000 screen with the main window maximised.
  int X(int x) const { return frame.x + x; }
  int Y(int y) const { return frame.y + y; }

  Image Shot(const std::string& step)
  {
    desktop->WaitForStill(frame, 500ms, 20s);
    Image shot = desktop->GrabScreen();
    SavePng(shot, Artifact("session-m-open-" + step + ".png"));
    return shot;
  }

  std::unique_ptr<Desktop> desktop;
  Rect frame;
};

TEST_F(MouseOpenSite, DrawingSnapDragContourCalculateExport)
{
  LiveProgram program;
  const std::string drawing = program.Documents() + "/plan.dxf";
  const std::string exported = program.Documents() + "/site.dxf";
  // Two lines along the axes, a closed polyline (the contour's corners), a circle and a text, in metres.
  const std::string make =
      "import ezdxf\n"
      "d = ezdxf.new(\"R2000\"); m = d.modelspace()\n"
      "m.add_line((0, 0), (60, 0)); m.add_line((0, 0), (0, 40))\n"
      "m.add_lwpolyline([(10, 10), (50, 10), (50, 30), (10, 30)], close=True)\n"
      "m.add_circle((30, 20), 8)\n"
      "m.add_text(\"PLAN\", dxfattribs={\"height\": 2}).set_placement((5, 35))\n"
      "d.saveas(\"" + drawing + "\")\n";
  ASSERT_EQ(Python(make), "");
  ASSERT_NO_FATAL_FAILURE(Start(program));
  const Rect view{240, 135, 1130, 840};
  ASSERT_TRUE(program.Post(kCommand, kNewOpenTerritory, 0));

  // 1. The new site: the green ground of the area in the view.
  ASSERT_TRUE(WaitUntil([&] { return Count(desktop->Grab(view), {0, 0, view.width, view.height},
                                           [](int r, int g, int b) { return r < 40 && g > 100 && b < 40; }) > 50000; },
                        60s));
  Shot("1-site");

  // 2. The drawing through the area's "Геоподоснова": the area takes its size and the lines show on the ground.
  XWindow files = 0;
  for (int attempt = 0; attempt < 3 && files == 0; ++attempt) {
    desktop->Click(X(130), Y(172));
    desktop->WaitForStill(frame, 500ms, 10s);
    desktop->Click(X(160), Y(627));
    desktop->WaitForStill(frame, 500ms, 10s);
    desktop->Click(X(222), Y(627));
    files = desktop->FindWindow(ByName(Utf8(U"Открыть")).Class("qorroad"), 15s);
  }
  ASSERT_NE(files, 0u) << "no file dialog";
  desktop->WaitForStill(desktop->Geometry(files), 300ms, 5s);
  ASSERT_TRUE(desktop->Type(std::u32string(drawing.begin(), drawing.end())));
  ASSERT_TRUE(desktop->Key("Return"));
  ASSERT_TRUE(WaitUntil([&] { return !desktop->Viewable(files); }, 20s));
  const Image drawn = Shot("2-drawing");
  // The polyline's top and bottom sides, the circle: long light runs inside the ground.
  const Rect top{640, 460, 330, 16}, left{623, 480, 16, 150};
  EXPECT_GT(Count(drawn, top, Light), 250) << "the polyline's top side is not drawn";
  EXPECT_GT(Count(drawn, left, Light), 120) << "the polyline's left side is not drawn";
  EXPECT_GT(Count(drawn, {760, 470, 120, 190}, Light), 100) << "the circle is not drawn";

  // 3. A vertex of the site's polygon dragged by the select tool: the outline follows while the button is held.
  desktop->Click(X(203), Y(89));  // select
  desktop->WaitForStill(frame, 400ms, 10s);
  desktop->MoveTo(X(760), Y(510));
  desktop->WaitForStill(frame, 300ms, 5s);
  const Image before = desktop->Grab(view);
  desktop->Press(1);
  for (int i = 1; i <= 8; ++i) {
    desktop->MoveTo(X(760 - 8 * i), Y(510 + 6 * i));
    desktop->WaitForStill(frame, 150ms, 3s);
  }
  const Image dragging = Shot("3-vertex-drag");
  desktop->Release(1);
  // The dragged vertex's square and the outline's new sides lie where nothing cyan was before.
  const Rect moved{684 - view.x, 546 - view.y, 24, 24};
  EXPECT_GT(Count(dragging, {684, 546, 24, 24}, Cyan), 8) << "the dragged vertex does not show while dragging";
  EXPECT_LT(Count(before, moved, Cyan), 4);

  // 4. The group along a contour: "По контуру" in its parameters starts the contour input; four clicks a few
  // pixels off the drawing's corners snap onto them, a click on the first corner closes the contour.
  for (const auto& [x, y] : {std::pair{118, 268}, {160, 787}, {160, 774}, {204, 774}, {140, 836}}) {
    desktop->Click(X(x), Y(y));
    desktop->WaitForStill(frame, 500ms, 10s);
  }
  desktop->WaitForStill(frame, 500ms, 10s);
  Shot("4a-contour-scheme");
  // Each click lands a few pixels off its corner, the closing one on the other side of the first corner than the
  // first click: only snapping brings it within reach of the first vertex.
  const int clicks[5][2] = {{635, 471}, {981, 471}, {981, 643}, {635, 643}, {628, 465}};
  for (int i = 0; i < 5; ++i) {
    desktop->MoveTo(X(clicks[i][0] - 1), Y(clicks[i][1]));
    desktop->WaitForStill(frame, 200ms, 3s);
    desktop->MoveTo(X(clicks[i][0]), Y(clicks[i][1]));
    desktop->WaitForStill(frame, 200ms, 3s);
    if (i == 3) {
      // The contour drawn so far on the drawing's corners, the snap marker on the next one.
      Shot("4b-contour-input");
    }
    desktop->Click(X(clicks[i][0]), Y(clicks[i][1]));
    desktop->WaitForStill(frame, 300ms, 5s);
  }
  const XWindow parameters = desktop->FindWindow(ByName(Utf8(U"Параметры группы")).Class("qorroad"), 20s);
  ASSERT_NE(parameters, 0u) << "the closing click did not end the contour";
  Shot("4c-contour-dialog");
  ASSERT_TRUE(desktop->Key("Return"));
  ASSERT_TRUE(WaitUntil([&] { return !desktop->Viewable(parameters); }, 20s));
  desktop->MoveTo(X(1100), Y(900));
  // On a loaded desktop the view's repaint of what the dialog covered may come a while after the dialog went.
  EXPECT_TRUE(WaitUntil([&] { return Count(desktop->Grab(view), {0, 0, view.width, view.height},
                                           [](int r, int g, int b) { return r < 8 && g < 8 && b < 8; }) < 2000; },
                        20s))
      << "the view was not drawn again where the dialog was";
  const Image contour = Shot("4d-contour");
  // The contour runs through poles on all four sides of the drawing's rectangle, its left side included.
  EXPECT_GT(Count(contour, {625, 480, 12, 150}, Cyan), 40) << "no left side";
  EXPECT_GT(Count(contour, {640, 462, 330, 12}, Cyan), 80) << "no top side";
  EXPECT_GT(Count(contour, {971, 480, 12, 150}, Cyan), 40) << "no right side";

  // 5. F5: the results pane shows values.
  const Rect results{1382, 140, 210, 300};
  const Image idle = desktop->Grab(results);
  desktop->Click(X(1100), Y(900));
  ASSERT_TRUE(desktop->Key("F5"));
  EXPECT_TRUE(desktop->WaitForChange(results, idle, 180s)) << "the results pane did not change";
  desktop->WaitForStill(results, 2s, 180s);
  Shot("5-calculated");

  // 6. Файл > "&Экспорт...": the settings as they come, a file named, read back by ezdxf.
  XWindow settings = 0;
  for (int attempt = 0; attempt < 3 && settings == 0; ++attempt) {
    desktop->Click(X(30), Y(13));
    desktop->WaitForStill(frame, 400ms, 10s);
    desktop->Click(X(70), Y(164));
    settings = desktop->FindWindow(ByName(Utf8(U"Настройки экспорта")).Class("qorroad"), 10s);
  }
  ASSERT_NE(settings, 0u) << "no export settings";
  Shot("6a-export-settings");
  ASSERT_TRUE(desktop->Key("Return"));
  const XWindow save = desktop->FindWindow(ByName(Utf8(U"Сохранить как")).Class("qorroad"), 20s);
  ASSERT_NE(save, 0u) << "no file dialog";
  desktop->WaitForStill(desktop->Geometry(save), 300ms, 5s);
  ASSERT_TRUE(desktop->Key("ctrl+a"));
  ASSERT_TRUE(desktop->Type(std::u32string(exported.begin(), exported.end())));
  ASSERT_TRUE(desktop->Key("Return"));
  ASSERT_TRUE(WaitUntil([&] { return std::ifstream(exported).good(); }, 30s)) << "nothing written";
  Shot("6b-exported");
  const std::string read = Python(
      "import ezdxf\n"
      "from collections import Counter\n"
      "d = ezdxf.readfile(\"" + exported + "\")\n"
      "c = Counter(e.dxf.layer for e in d.modelspace())\n"
      "kinds = Counter(e.dxftype() for e in d.modelspace())\n"
      "print(\"layers\", len(c), \"inserts\", kinds[\"INSERT\"], \"lines\", kinds[\"LINE\"])\n");
  int layers = 0, inserts = 0, lines = 0;
  ASSERT_EQ(std::sscanf(read.c_str(), "layers %d inserts %d lines %d", &layers, &inserts, &lines), 3) << read;
  EXPECT_GE(layers, 4) << read;
  EXPECT_GE(inserts, 4) << "one insertion per pole of the contour group: " << read;
  EXPECT_GT(lines, 100) << "the isolines of the results: " << read;
  std::printf("exported: %s", read.c_str());
  EXPECT_TRUE(program.Process().Alive());
}

// A polygon primitive drawn by clicks on a new site: the site's square asked by a right click to be drawn anew
// ("Перестроить"), six clicks for an L, a right click to end; then a vertex of it dragged by the select tool.
TEST_F(MouseOpenSite, PolygonPrimitiveDrawnByClicksAndItsVertexDragged)
{
  LiveProgram program;
  ASSERT_NO_FATAL_FAILURE(Start(program));
  const Rect view{240, 135, 1130, 840};
  // Файл > Создать > "Открытые территории": the site's green ground in the view.
  auto ground = [&] { return Count(desktop->Grab(view), {0, 0, view.width, view.height}, Green) > 50000; };
  for (int attempt = 0; attempt < 3 && !ground(); ++attempt) {
    desktop->Click(X(30), Y(11));
    desktop->WaitForStill(frame, 300ms, 5s);
    const Rect submenu{X(230), Y(45), 200, 80};
    const Image shut = desktop->Grab(submenu);
    desktop->Click(X(60), Y(54));
    desktop->WaitForChange(submenu, shut, 3s);
    desktop->WaitForStill(frame, 300ms, 5s);
    desktop->MoveTo(X(250), Y(54));
    desktop->MoveTo(X(345), Y(78));
    desktop->WaitForStill(frame, 300ms, 5s);
    if (attempt == 0)
      Shot("7a-file-create-menu");
    desktop->Click(X(345), Y(78));
    if (!WaitUntil(ground, 30s))
      desktop->Key("Escape");
  }
  ASSERT_TRUE(ground()) << "no new open site";
  Shot("7a-new-site");

  // The select tool, then a right click on the square's body, off its pole: the primitive's menu.
  desktop->Click(X(203), Y(89));
  desktop->WaitForStill(frame, 400ms, 10s);
  // A right click at (x, y) that opens a menu below and right of it; how many clicks it took, 0 for none.
  // `beside` looks that far to the right, past a white tree, for the menu's face.
  auto menuAt = [&](int x, int y, int beside = 0) {
    const Rect below{X(x + 2 + beside), Y(y + 2), 120, 60};
    for (int attempt = 1; attempt <= 3; ++attempt) {
      desktop->Click(X(x), Y(y), 3);
      if (WaitUntil([&] { return Count(desktop->Grab(below), {0, 0, 120, 60}, Face) > 2000; }, 10s)) {
        return attempt;
      }
      Shot("7-missed-menu-" + std::to_string(attempt));
      desktop->Key("Escape");
    }
    return 0;
  };
  const int attempts = menuAt(785, 585);
  std::printf("menu after %d right clicks\n", attempts);
  const bool menu = attempts != 0;
  Shot("7b-primitive-menu");
  ASSERT_TRUE(menu) << "no menu for the site's square";
  ASSERT_TRUE(desktop->Key("Down"));
  ASSERT_TRUE(desktop->Key("Return"));
  desktop->WaitForStill(frame, 500ms, 10s);
  Shot("7c-outline-cleared");

  // An L of six vertices; the overlay's line follows the cursor after the fourth.
  const int corners[6][2] = {{640, 400}, {960, 400}, {960, 520}, {760, 520}, {760, 720}, {640, 720}};
  for (int i = 0; i < 6; ++i) {
    desktop->MoveTo(X(corners[i][0] - 2), Y(corners[i][1] - 2));
    desktop->WaitForStill(frame, 150ms, 3s);
    desktop->Click(X(corners[i][0]), Y(corners[i][1]));
    desktop->WaitForStill(frame, 300ms, 5s);
    if (i == 3) {
      desktop->MoveTo(X(740), Y(640));
      desktop->WaitForStill(frame, 300ms, 5s);
      Shot("7d-polygon-input");
    }
  }
  desktop->Click(X(700), Y(700), 3);
  desktop->WaitForStill(frame, 500ms, 10s);
  desktop->MoveTo(X(1100), Y(900));
  const Image drawn = Shot("7e-polygon-drawn");
  EXPECT_GT(Count(drawn, {900, 430, 40, 60}, Filled), 1500) << "the L's upper arm is not filled";
  EXPECT_GT(Count(drawn, {680, 600, 60, 80}, Filled), 3000) << "the L's lower leg is not filled";
  EXPECT_GT(Count(drawn, {820, 580, 60, 60}, Green), 3000) << "the old square is still drawn";

  // The inner corner of the L dragged out to the lower right: each frame of the drag shows the outline there, and
  // let go the L is filled out to the new corner.
  desktop->MoveTo(X(760), Y(520));
  desktop->WaitForStill(frame, 300ms, 5s);
  desktop->Press(1);
  for (int i = 1; i <= 10; ++i) {
    desktop->MoveTo(X(760 + 10 * i), Y(520 + 10 * i));
    desktop->WaitForStill(frame, 150ms, 3s);
    if (i == 5) {
      const Image halfway = Shot("7f-vertex-dragging");
      EXPECT_GT(Count(halfway, {798, 558, 24, 24}, Cyan), 8) << "the dragged vertex does not show halfway";
    }
  }
  const Image held = Shot("7g-vertex-dragged-held");
  EXPECT_GT(Count(held, {848, 608, 24, 24}, Cyan), 8) << "the dragged vertex does not show at its end";
  desktop->Release(1);
  desktop->WaitForStill(frame, 500ms, 10s);
  desktop->MoveTo(X(1100), Y(900));
  const Image dragged = Shot("7h-vertex-dragged");
  EXPECT_GT(Count(dragged, {812, 585, 30, 30}, Filled), 600) << "the fill does not reach the dragged corner";
  EXPECT_GT(Count(dragged, {890, 640, 30, 30}, Green), 600) << "the fill runs past the dragged corner";
  EXPECT_GT(Count(dragged, {680, 600, 60, 80}, Filled), 3000) << "the L's lower leg lost its fill";

  // Its body takes a click at once: the menu of the polygon on a right click inside it.
  EXPECT_EQ(menuAt(800, 600), 1) << "the dragged polygon's body takes no click";
  Shot("7i-dragged-polygon-menu");
  desktop->Key("Escape");
  desktop->WaitForStill(frame, 300ms, 5s);

  // A new sidewalk: "Добавить примитив" on the tree's sidewalk node gives a square, drawn anew by clicks as a strip
  // right of the L.
  ASSERT_NE(menuAt(100, 220, 120), 0) << "the sidewalk node's menu";
  desktop->Key("Down");
  desktop->Key("Return");
  desktop->WaitForStill(frame, 500ms, 10s);
  Shot("7j-sidewalk-added");
  ASSERT_NE(menuAt(830, 580), 0) << "the new square's menu";
  desktop->Key("Down");
  desktop->Key("Return");
  desktop->WaitForStill(frame, 500ms, 10s);
  for (const auto& [x, y] : {std::pair{975, 400}, {1010, 400}, {1010, 760}, {975, 760}}) {
    desktop->MoveTo(X(x - 2), Y(y - 2));
    desktop->WaitForStill(frame, 150ms, 3s);
    desktop->Click(X(x), Y(y));
    desktop->WaitForStill(frame, 300ms, 5s);
  }
  desktop->Click(X(990), Y(700), 3);
  desktop->WaitForStill(frame, 500ms, 10s);
  desktop->MoveTo(X(1100), Y(900));
  const Image sidewalk = Shot("7k-sidewalk-drawn");
  EXPECT_GT(Count(sidewalk, {980, 420, 25, 320}, Filled), 6000) << "the sidewalk strip is not filled";
  EXPECT_GT(Count(sidewalk, {812, 585, 30, 30}, Filled), 600) << "the L lost its fill";
  EXPECT_TRUE(program.Process().Alive());
}

}  // namespace

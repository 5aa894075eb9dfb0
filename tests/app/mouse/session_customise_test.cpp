// Customising and docking by mouse in the live program: commands dragged from the customise sheet onto a toolbar
// (the drag's cursors read from the screen: no drop over the sheet, copy over the bar, move along a bar) and onto
// a new one, seen there and used, and a command's description on the keyboard page; a pane floated whole on the
// screen, dragged with its outline showing and docked back as a tab. A picture after each step (the drag's with the
// pointer drawn in): build/artifacts/session-m-customise-*.png and session-m-docking-*.png.
#include "tests/app/desktop/live_program.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace xsession;
using desktoptest::Artifact;
using desktoptest::LiveProgram;
using desktoptest::OnScreen;

void Shot(const Desktop& desktop, const std::string& name) { SavePng(desktop.GrabScreen(), Artifact(name)); }

// A drag as a hand makes it: pressed, moved in steps with a pause each, then held still at the end until `held`
// has looked at the screen; released after.
void DragHeld(Desktop& desktop, int x0, int y0, int x1, int y1, const std::function<void()>& held, int steps = 16)
{
  desktop.MoveTo(x0, y0);
  desktop.Press();
  for (int i = 1; i <= steps; ++i) {
    desktop.MoveTo(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
    std::this_thread::sleep_for(40ms);
  }
  held();
  desktop.Release();
}

// How many pixels of the area show the inverse of what they showed before (an outline inverted on the screen).
std::size_t Inverted(const Image& before, const Image& after)
{
  std::size_t n = 0;
  for (std::size_t i = 0; i < before.pixels.size() && i < after.pixels.size(); ++i) {
    n += ((before.pixels[i] ^ after.pixels[i]) & 0xFFFFFFu) == 0xFFFFFFu ? 1 : 0;
  }
  return n;
}

// The longest run of dark pixels down one column of the picture: the insert mark a bar inverts is such a run.
int LongestBlackColumn(const Image& image)
{
  int longest = 0;
  for (int x = 0; x < image.width; ++x) {
    int run = 0;
    for (int y = 0; y < image.height; ++y) {
      const std::uint32_t p = image.At(x, y);
      run = ((p >> 16) & 0xFF) < 0x50 && ((p >> 8) & 0xFF) < 0x50 && (p & 0xFF) < 0x50 ? run + 1 : 0;
      longest = std::max(longest, run);
    }
  }
  return longest;
}

// The customise drag's cursors as the toolkit draws them: 32 x 32 with the arrow's tip as the hot spot; no-drop
// with a red sign, move with a grey box, copy in black and white alone.
enum class DragCursor { NoDrop, Move, Copy };

bool IsDragCursor(const CursorPicture& shown, DragCursor kind)
{
  if (shown.width != 32 || shown.height != 32 || shown.hotX != 0 || shown.hotY != 0) {
    return false;
  }
  const bool red = shown.CountNear(0xC81E1E) > 10;
  const bool grey = shown.CountNear(0x808080) > 10;
  switch (kind) {
    case DragCursor::NoDrop: return red;
    case DragCursor::Move: return grey && !red;
    case DragCursor::Copy: return !red && !grey && shown.CountNear(0x000000) > 20 && shown.CountNear(0xFFFFFF) > 10;
  }
  return false;
}

// A picture of the screen with the pointer drawn where it is, its hot spot at (x, y): the screen's own pictures
// leave the pointer out.
Image WithPointer(Image screen, const CursorPicture& pointer, int x, int y)
{
  for (int row = 0; row < pointer.height; ++row) {
    for (int column = 0; column < pointer.width; ++column) {
      const int sx = x - pointer.hotX + column;
      const int sy = y - pointer.hotY + row;
      if (sx < 0 || sy < 0 || sx >= screen.width || sy >= screen.height) {
        continue;
      }
      const std::uint32_t p = pointer.argb[static_cast<std::size_t>(row) * pointer.width + column];
      const std::uint32_t clear = 0xFF - (p >> 24);
      std::uint32_t& under = screen.pixels[static_cast<std::size_t>(sy) * screen.width + sx];
      std::uint32_t mixed = 0;
      for (int shift : {16, 8, 0}) {
        mixed |= std::min<std::uint32_t>(0xFF, ((p >> shift) & 0xFF) + ((under >> shift) & 0xFF) * clear / 0xFF)
                 << shift;
      }
      under = mixed;
    }
  }
  return screen;
}

struct Started {
  std::unique_ptr<Desktop> desktop;
  LiveProgram program;
  XWindow main = 0;
  Rect frame;
};

bool Start(Started& s, std::string& why)
{
  s.desktop = Desktop::Start({}, &why);
  if (!s.desktop) {
    return false;
  }
  s.main = s.program.StartDrawn(*s.desktop, why);
  if (s.main == 0) {
    SavePng(s.desktop->GrabScreen(), Artifact("session-m-customise-never-drawn.png"));
    return false;
  }
  s.frame = OnScreen(*s.desktop, s.desktop->Geometry(s.main));
  return true;
}

TEST(MouseCustomise, ACommandDraggedFromTheSheetOntoAToolbarIsAddedShownAndUsed)
{
  Started s;
  std::string why;
  if (!Start(s, why)) {
    if (!s.desktop) {
      GTEST_SKIP() << why;
    }
    FAIL() << why;
  }
  Desktop& desktop = *s.desktop;
  const Rect& frame = s.frame;
  // The fourth toolbar, two buttons long, under the others at the left.
  const Rect bar{frame.x, frame.y + 104, 90, 24};
  const Image barBefore = desktop.Grab(bar);
  Shot(desktop, "session-m-customise-1-start.png");

  // Вид > Настройка... (the menu's last item) by mouse.
  const XWindow sheet =
      desktoptest::MenuCommand(desktop, Rect{frame.x + 100, frame.y + 20, 380, 620}, frame.x + 120, frame.y + 10,
                               frame.x + 170, frame.y + 613, ByName(Utf8(U"Настройка")).Class("qorroad"),
                               [&] { Shot(desktop, "session-m-customise-2-view-menu.png"); });
  ASSERT_NE(sheet, 0u) << "no customise sheet";
  const Rect area = desktop.Geometry(sheet);
  desktop.WaitForStill(area, 500ms, 10s);

  // The keyboard page: a command's description shows under "Описание:" when it is chosen. "Новый проект", chosen
  // first, has none; "Расчет", the first command of the category "Расчет" (the fourth), has one.
  const Rect description{area.x + 20, area.y + 246, 220, 16};
  const Image sheetFace = desktop.Grab(area);
  desktop.Click(area.x + 237, area.y + 44);
  ASSERT_TRUE(desktop.WaitForChange(area, sheetFace, 10s));
  desktop.WaitForStill(area, 300ms, 5s);
  EXPECT_EQ(desktop.Grab(description).Colours(), 1u);
  desktop.Click(area.x + 93, area.y + 91);  // the categories' drop-down
  desktop.WaitForStill(area, 300ms, 5s);
  desktop.Click(area.x + 60, area.y + 155);
  EXPECT_TRUE(WaitUntil([&] { return desktop.Grab(description).Colours() > 1; }, 5s)) << "no description";
  desktop.WaitForStill(area, 300ms, 5s);
  Shot(desktop, "session-m-customise-3-keyboard-page.png");

  // The commands page, its category "Экономика" (the fifth).
  const Image page = desktop.Grab(area);
  desktop.Click(area.x + 170, area.y + 44);
  ASSERT_TRUE(desktop.WaitForChange(area, page, 10s));
  desktop.WaitForStill(area, 300ms, 5s);
  desktop.Click(area.x + 58, area.y + 116 + 16 * 4);
  desktop.WaitForStill(area, 300ms, 5s);
  Shot(desktop, "session-m-customise-4-commands-page.png");
  // The commands list shows the category's two commands, each with its own look: more than the face and a text.
  const Rect list{area.x + 160, area.y + 110, 190, 60};
  EXPECT_GT(desktop.Grab(list).Colours(), 2u);

  // "Экономические параметры..." dragged onto the toolbar's end. Over the sheet, where no bar takes it, the pointer
  // shows the no-drop cursor (its red sign); over the bar the copy cursor (a command of the list is always copied),
  // and the insert mark shows on the bar while held.
  const int dropX = bar.x + 52;
  const int dropY = bar.y + 12;
  // Where the mark must show: the gap before the bar's end, clear of the buttons' pictures.
  const Rect gap{bar.x + 44, bar.y + 2, 14, 20};
  ASSERT_LT(LongestBlackColumn(desktop.Grab(gap)), 12);
  const int fromX = area.x + 214;
  const int fromY = area.y + 119;
  CursorPicture noDrop;
  CursorPicture copy;
  bool marked = false;
  desktop.MoveTo(fromX, fromY);
  desktop.Press();
  for (int i = 1; i <= 4; ++i) {
    desktop.MoveTo(fromX + 5 * i, fromY + 3 * i);
    std::this_thread::sleep_for(40ms);
  }
  WaitUntil([&] { return IsDragCursor(noDrop = desktop.PointerShape(), DragCursor::NoDrop); }, 5s);
  SavePng(WithPointer(desktop.GrabScreen(), noDrop, fromX + 20, fromY + 12),
          Artifact("session-m-customise-5a-no-drop.png"));
  EXPECT_TRUE(IsDragCursor(noDrop, DragCursor::NoDrop)) << "no no-drop cursor over the sheet";
  for (int i = 1; i <= 16; ++i) {
    desktop.MoveTo(fromX + 20 + (dropX - fromX - 20) * i / 16, fromY + 12 + (dropY - fromY - 12) * i / 16);
    std::this_thread::sleep_for(40ms);
  }
  marked = WaitUntil([&] { return LongestBlackColumn(desktop.Grab(gap)) >= 12; }, 5s);
  WaitUntil([&] { return IsDragCursor(copy = desktop.PointerShape(), DragCursor::Copy); }, 5s);
  SavePng(WithPointer(desktop.GrabScreen(), copy, dropX, dropY), Artifact("session-m-customise-5-dragging.png"));
  desktop.Release();
  EXPECT_TRUE(marked) << "no insert mark on the bar while dragging";
  EXPECT_TRUE(IsDragCursor(copy, DragCursor::Copy)) << "no copy cursor over the bar";

  // Dropped: the bar is one button longer.
  const Rect wider{bar.x + 50, bar.y, 40, bar.height};
  ASSERT_TRUE(WaitUntil([&] { return desktop.Grab(wider).Colours() > 4; }, 5s));
  desktop.WaitForStill(frame, 500ms, 5s);
  Shot(desktop, "session-m-customise-6-dropped.png");
  EXPECT_GT(desktop.Grab(bar).Differences(barBefore), 100u) << "the bar did not change";

  // A new toolbar from the toolbars page ("Создать...", its name taken as offered): an empty bar on a row of its
  // own under the others.
  const Rect newRow{frame.x, frame.y + 130, 120, 26};
  const Image noRow = desktop.Grab(newRow);
  desktop.Click(area.x + 78, area.y + 44);
  desktop.WaitForStill(area, 300ms, 5s);
  XWindow named = 0;
  for (int attempt = 0; attempt < 3 && named == 0; ++attempt) {
    desktop.Click(area.x + 294, area.y + 92);
    named = desktop.FindWindow(ByName(Utf8(U"Новая панель")).Class("qorroad"), 10s);
  }
  ASSERT_NE(named, 0u) << "no new-toolbar dialog";
  desktop.WaitForStill(desktop.Geometry(named), 300ms, 5s);
  desktop.Key("Return");
  ASSERT_TRUE(WaitUntil([&] { return !desktop.Viewable(named); }, 10s));
  ASSERT_TRUE(desktop.WaitForChange(newRow, noRow, 10s)) << "no new toolbar";
  desktop.WaitForStill(frame, 500ms, 10s);
  Shot(desktop, "session-m-customise-7-new-toolbar.png");

  // "Управление каталогами...", the category's second command, dragged onto the new bar: it takes a button.
  const Image commandsTab = desktop.Grab(area);
  desktop.Click(area.x + 170, area.y + 44);
  desktop.WaitForChange(area, commandsTab, 5s);
  desktop.WaitForStill(area, 300ms, 5s);
  const Rect newBar{frame.x + 2, frame.y + 132, 60, 22};
  const Image emptyBar = desktop.Grab(newBar);
  DragHeld(desktop, area.x + 214, area.y + 141, newBar.x + 18, newBar.y + 11, [&] {
    std::this_thread::sleep_for(300ms);
  });
  EXPECT_TRUE(WaitUntil([&] { return desktop.Grab(newBar).Differences(emptyBar) > 60; }, 5s))
      << "the new bar took no button";
  desktop.WaitForStill(frame, 500ms, 5s);
  Shot(desktop, "session-m-customise-8-dropped-on-new-toolbar.png");

  // The new bar's button dragged along its bar shows the move cursor (the press was in the main window, the drag
  // runs on the sheet's capture); Escape ends the drag and leaves the button where it was.
  const Image oneButton = desktop.Grab(newBar);
  CursorPicture move;
  desktop.MoveTo(newBar.x + 18, newBar.y + 11);
  desktop.Press();
  for (int i = 1; i <= 6; ++i) {
    desktop.MoveTo(newBar.x + 18 + 4 * i, newBar.y + 11);
    std::this_thread::sleep_for(40ms);
  }
  WaitUntil([&] { return IsDragCursor(move = desktop.PointerShape(), DragCursor::Move); }, 5s);
  SavePng(WithPointer(desktop.GrabScreen(), move, newBar.x + 42, newBar.y + 11),
          Artifact("session-m-customise-8a-move.png"));
  EXPECT_TRUE(IsDragCursor(move, DragCursor::Move)) << "no move cursor over the bar";
  desktop.Key("Escape");
  std::this_thread::sleep_for(200ms);
  desktop.Release();
  desktop.WaitForStill(frame, 500ms, 5s);
  EXPECT_LT(desktop.Grab(newBar).Differences(oneButton), 20u) << "the cancelled drag moved the button";

  // The sheet closes by its button ("Закрыть", bottom right).
  desktop.Click(area.x + area.width - 50, area.y + area.height - 22);
  ASSERT_TRUE(WaitUntil([&] { return !desktop.Viewable(sheet); }, 10s)) << "the sheet stayed";
  desktop.WaitForStill(frame, 500ms, 10s);
  Shot(desktop, "session-m-customise-9-closed.png");

  // The new button runs its command: the economics dialog comes.
  desktop.Click(bar.x + 62, dropY);
  const XWindow dialog = desktop.FindWindow(ByName(Utf8(U"Эконом")).Class("qorroad"), 15s);
  if (dialog != 0) {
    desktop.WaitForStill(desktop.Geometry(dialog), 500ms, 10s);
  }
  Shot(desktop, "session-m-customise-10-used.png");
  EXPECT_NE(dialog, 0u) << "the new button did not run its command";
  EXPECT_TRUE(s.program.Process().Alive());
}

TEST(MouseDocking, APaneFloatsOnTheScreenAndIsDraggedBackWithItsOutlineShowing)
{
  Started s;
  std::string why;
  if (!Start(s, why)) {
    if (!s.desktop) {
      GTEST_SKIP() << why;
    }
    FAIL() << why;
  }
  Desktop& desktop = *s.desktop;
  const Rect& frame = s.frame;
  const std::string title = Utf8(U"Светотехнические результаты");
  const auto pid = s.program.Process().Pid();
  Shot(desktop, "session-m-docking-1-start.png");

  // A double click on the caption of the results pane, docked at the right, floats it; the way is walked again
  // when a click is lost.
  XWindow floated = 0;
  for (int attempt = 0; attempt < 3 && floated == 0; ++attempt) {
    desktop.Click(frame.x + frame.width - 150, frame.y + 139);
    std::this_thread::sleep_for(80ms);
    desktop.Click(frame.x + frame.width - 150, frame.y + 139);
    floated = desktop.FindWindow(ByName(title).Class("qorroad").Pid(pid), 10s);
  }
  ASSERT_NE(floated, 0u) << "the pane did not float";
  Rect at = desktop.Geometry(floated);
  desktop.WaitForStill(OnScreen(desktop, at), 500ms, 10s);
  Shot(desktop, "session-m-docking-2-floated.png");
  // Whole on the screen: its caption and borders can be reached.
  EXPECT_GE(at.x, 0);
  EXPECT_GE(at.y, 0);
  EXPECT_LE(at.x + at.width, desktop.Width());
  EXPECT_LE(at.y + at.height, desktop.Height());

  // Dragged by its caption (the frame's own, the top strip of the window) onto the caption of the objects pane at
  // the left: the outline of the place it would take is inverted on the screen while the button is held.
  const Image before = desktop.GrabScreen();
  std::size_t inverted = 0;
  const int fromX = at.x + at.width / 2;
  const int fromY = at.y + 6;
  const int toX = frame.x + 100;
  const int toY = frame.y + 139;
  DragHeld(desktop, fromX, fromY, toX, toY, [&] {
    WaitUntil([&] { return Inverted(before, desktop.GrabScreen()) > 500; }, 5s);
    const Image held = desktop.GrabScreen();
    inverted = Inverted(before, held);
    SavePng(held, Artifact("session-m-docking-3-dragging.png"));
  });
  EXPECT_GT(inverted, 500u) << "no outline on the screen while dragging";

  // Released there: a tab beside the objects pane in the main window, the floating frame gone.
  ASSERT_TRUE(WaitUntil([&] { return !desktop.Viewable(floated); }, 10s)) << "the pane did not dock";
  desktop.WaitForStill(frame, 500ms, 10s);
  const Image docked = desktop.GrabScreen();
  SavePng(docked, Artifact("session-m-docking-4-docked.png"));
  EXPECT_TRUE(s.program.Process().Alive());
}

}  // namespace

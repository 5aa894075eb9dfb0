// A straight road made and used by mouse alone on a private desktop: the wizard by clicks, an edit in the
// parameters grid and F5, the view turned and zoomed, the luminaire chooser behind the grid's button, the settings
// changed from "Правка", the protocol's preview, the project saved, the program ended from "Файл > Выход" and
// started again with the file, and the DXF export reached from "Файл" once an open site is active. After each step
// build/artifacts/session-m-road-<step>.png, and what the step must show is checked on the screen. A second walk:
// the plan through F5 and a step change, the grid's tip for a cut name, the economics pane zoomed by Ctrl+wheel,
// the economic parameters dialog left by "Отмена", and the tree's menu on the road.
//
// The main window opens maximised on the 1600x1000 desktop; menu items and panes are clicked where the program
// draws them there, dialogs' controls relative to the dialog.
#include "tests/app/desktop/live_program.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <sys/stat.h>

#include <functional>

namespace {

using namespace xsession;
using desktoptest::LiveProgram;

std::string Artifact(const std::string& step)
{
  return std::string(TESMIRA_BUILD_DIR) + "/artifacts/session-m-road-" + step + ".png";
}

int R(std::uint32_t p) { return static_cast<int>((p >> 16) & 0xFF); }
int G(std::uint32_t p) { return static_cast<int>((p >> 8) & 0xFF); }
int B(std::uint32_t p) { return static_cast<int>(p & 0xFF); }

std::size_t Count(const Image& image, const std::function<bool(std::uint32_t)>& wanted)
{
  std::size_t n = 0;
  for (std::uint32_t p : image.pixels) {
    n += wanted(p) ? 1 : 0;
  }
  return n;
}

// Text as the program writes it: near black.
bool Ink(std::uint32_t p) { return R(p) < 70 && G(p) < 70 && B(p) < 70; }
// The isolines over the calculated field: bright green, unlike the verges' dark green.
bool Isoline(std::uint32_t p) { return G(p) > 170 && R(p) < 110 && B(p) < 110; }

// Where the main window's parts lie on the maximised window.
const Rect kView{240, 135, 1130, 840};
const Rect kResults{1382, 150, 190, 520};
const Rect kTree{0, 145, 230, 400};

class MouseRoad : public ::testing::Test {
protected:
  void SetUp() override
  {
    std::string why;
    desktop_ = Desktop::Start({}, &why);
    if (!desktop_) {
      GTEST_SKIP() << why;
    }
    project_ = program_.Documents() + "/road.qorr5";
  }

  Rect Screen() const { return Rect{0, 0, desktop_->Width(), desktop_->Height()}; }
  // The screen settled: a calculation's progress and the panes' refills done.
  void Settle(std::chrono::milliseconds bound = 60s) { desktop_->WaitForStill(Screen(), 1s, bound); }
  void Shot(const std::string& step) { SavePng(desktop_->GrabScreen(), Artifact(step)); }
  void Click(int x, int y)
  {
    desktop_->Click(x, y);
    desktop_->WaitForStill(Screen(), 300ms, 10s);
  }
  // A dialog by its title, its controls clicked relative to it.
  XWindow Dialog(const std::u32string& title, std::chrono::milliseconds bound = 20s)
  {
    const XWindow w = desktop_->FindWindow(ByName(Utf8(title)).Class("qorroad"), bound);
    if (w != 0) {
      desktop_->WaitForStill(desktop_->Geometry(w), 300ms, 10s);
    }
    return w;
  }
  void ClickIn(XWindow dialog, int x, int y)
  {
    const Rect at = desktop_->Geometry(dialog);
    Click(at.x + x, at.y + y);
  }
  bool Gone(XWindow w) { return WaitUntil([&] { return !desktop_->Viewable(w); }, 15s); }
  // "Файл" opened and shown in full: the menu keeps its rarely used items behind a chevron on its last row until
  // that is clicked, and which items it keeps back follows their use; its width follows its longest text. Its
  // bottom edge is the first dark grey line across its left part; the chevron's row has no text on its left. Gives the
  // bottom edge of the full menu.
  int FileMenuInFull(bool* chevronLeft = nullptr)
  {
    auto findBottom = [&] {
      const Image left = desktop_->Grab(Rect{12, 0, 48, 460});
      for (int y = 40; y < 460; ++y) {
        bool line = true;
        for (int x = 0; x < 48 && line; ++x) {
          const std::uint32_t p = left.At(x, y);
          line = R(p) < 120 && G(p) < 120 && B(p) < 120;
        }
        if (line) {
          return y;
        }
      }
      return 0;
    };
    int bottom = 0;
    // A click that only gave the main window back its activation opens nothing: clicked again.
    for (int attempt = 0; attempt < 3 && bottom == 0; ++attempt) {
      Click(30, 11);
      WaitUntil([&] { return (bottom = findBottom()) != 0; }, 3s);
      if (bottom == 0) {
        Shot("menu-attempt-" + std::to_string(attempt));
        desktop_->Key("Escape");
        Click(100, 450);  // the tree's empty part: the main window active again
      }
    }
    const bool chevron = bottom != 0 && Count(desktop_->Grab(Rect{40, bottom - 20, 60, 16}), Ink) == 0;
    if (chevronLeft != nullptr) {
      *chevronLeft = chevron;
      return bottom;
    }
    if (chevron) {
      const Image edge = desktop_->Grab(Rect{0, bottom, 600, 1});
      int right = 60;
      while (right < 600 && R(edge.At(right, 0)) < 120) {
        ++right;
      }
      Click((10 + right) / 2, bottom - 11);
      WaitUntil([&] { return (bottom = findBottom()) != 0; }, 3s);
    }
    return bottom;
  }
  // The results pane written in full after a calculation or a file's opening.
  bool ResultsShown(std::chrono::milliseconds bound = 120s)
  {
    return WaitUntil([&] { return Count(desktop_->Grab(kResults), Ink) > 1000; }, bound, 500ms);
  }

  std::unique_ptr<Desktop> desktop_;
  LiveProgram program_;
  std::string project_;
};

TEST_F(MouseRoad, AStraightRoadFromTheWizardToTheReopenedFile)
{
  ASSERT_TRUE(program_.Start(*desktop_));
  const XWindow main = program_.MainWindow(*desktop_);
  ASSERT_NE(main, 0u) << program_.Trace();
  Settle();
  Shot("01-started");

  // The wizard from "Файл > Создать". The open "Создать" shows "Экспорт..." grey: a straight road has no export.
  Click(30, 11);
  Click(60, 56);
  desktop_->MoveTo(250, 56);
  desktop_->WaitForStill(Screen(), 300ms, 5s);
  Shot("02-file-create-menu");
  EXPECT_GT(Count(desktop_->Grab(Rect{40, 134, 90, 16}), Ink), 20u) << "\"Сохранить как...\" is not black";
  EXPECT_EQ(Count(desktop_->Grab(Rect{40, 156, 90, 16}), Ink), 0u) << "\"Экспорт...\" is not grey for a road";
  Click(319, 124);
  XWindow wizard = Dialog(U"Мастер создания объектов");
  ASSERT_NE(wizard, 0u) << "the wizard did not open";
  Shot("03-wizard-welcome");
  ClickIn(wizard, 273, 364);  // "Далее >"
  ASSERT_NE(Dialog(U"шаг 1 из 3"), 0u);
  // A dividing strip and a third lane: the page's picture of the cross-section follows.
  const Rect at = desktop_->Geometry(wizard);
  const Image before = desktop_->Grab(Rect{at.x + 300, at.y + 60, 270, 200});
  ClickIn(wizard, 27, 175);
  ClickIn(wizard, 205, 119);
  Shot("04-wizard-road");
  EXPECT_GT(before.Differences(desktop_->Grab(Rect{at.x + 300, at.y + 60, 270, 200})), 500u)
      << "the cross-section did not change";
  ClickIn(wizard, 273, 364);
  ASSERT_NE(Dialog(U"шаг 2 из 3"), 0u);
  ClickIn(wizard, 93, 158);  // the step's spin down: 29 m
  Shot("05-wizard-scheme");
  ClickIn(wizard, 273, 364);
  ASSERT_NE(Dialog(U"шаг 3 из 3"), 0u);
  Shot("06-wizard-summary");
  ClickIn(wizard, 357, 364);  // "Готово"
  ASSERT_TRUE(Gone(wizard));
  EXPECT_TRUE(ResultsShown()) << "no results in their pane";
  Settle(30s);
  Shot("07-project-calculated");
  // The plan of the road with the field's isolines over it, and the results in their pane.
  EXPECT_GT(Count(desktop_->Grab(kView), Isoline), 300u) << "no isolines in the view";
  const Image results = desktop_->Grab(kResults);

  // The group in the tree; its step typed in the grid as 25 m, then F5.
  Click(150, 236);
  Click(161, 806);
  desktop_->Key("ctrl+a");
  desktop_->Type(U"25");
  desktop_->Key("Return");
  desktop_->WaitForStill(Screen(), 300ms, 5s);
  Shot("08-grid-step-edited");
  const Image viewBefore = desktop_->Grab(kView);
  desktop_->Key("F5");
  Settle(90s);
  Shot("09-recalculated");
  EXPECT_GT(results.Differences(desktop_->Grab(kResults)), 50u) << "the results did not follow the new step";
  EXPECT_GT(viewBefore.Differences(desktop_->Grab(kView)), 5000u) << "the view did not follow the new step";

  // The luminaire chooser behind the [...] of the luminaire's name.
  Click(161, 646);
  Click(205, 646);
  const XWindow chooser = Dialog(U"Выбор светильника");
  ASSERT_NE(chooser, 0u) << "the grid's button opened no chooser";
  Shot("10-luminaire-chooser");
  const Rect list = desktop_->Geometry(chooser);
  EXPECT_GT(Count(desktop_->Grab(Rect{list.x + 10, list.y + 45, list.width - 20, 60}), Ink), 100u)
      << "the chooser lists no luminaire";
  desktop_->Key("Escape");
  ASSERT_TRUE(Gone(chooser));

  // The view zoomed by the wheel and, in 3D, turned by a drag; before the turn, the photometric solids shown.
  Image view = desktop_->Grab(kView);
  desktop_->Wheel(800, 500, 3);
  Settle(15s);
  Shot("11-view-zoomed");
  EXPECT_GT(view.Differences(desktop_->Grab(kView)), 5000u) << "the wheel did not zoom the view";
  Click(54, 89);  // "3D"
  Settle(15s);
  // "Расчет > Фотометрическое тело": the luminaires' solids, yellow, where the luminaires hang.
  auto yellow = [](std::uint32_t p) { return R(p) > 200 && G(p) > 200 && B(p) < 90; };
  const std::size_t lamps = Count(desktop_->Grab(kView), yellow);
  Click(165, 11);
  Click(200, 98);
  // The solids take a while to build: the status bar asks to wait meanwhile.
  EXPECT_TRUE(WaitUntil([&] { return Count(desktop_->Grab(kView), yellow) > lamps + 50; }, 60s, 500ms))
      << "no photometric solids in the view";
  Settle(30s);
  Shot("12-photometric-solids");

  view = desktop_->Grab(kView);
  desktop_->Drag(800, 500, 950, 430);
  Settle(15s);
  Shot("13-view-turned");
  EXPECT_GT(view.Differences(desktop_->Grab(kView)), 5000u) << "the drag did not turn the view";

  // "Правка > Настройки...": luminance instead of illuminance; the mode's combo follows.
  const Image combo = desktop_->Grab(Rect{195, 52, 200, 20});
  Click(77, 11);
  Click(114, 79);
  const XWindow settings = Dialog(U"Настройки");
  ASSERT_NE(settings, 0u) << "no settings dialog";
  ClickIn(settings, 145, 106);  // "Яркость"
  Shot("14-settings");
  ClickIn(settings, 208, 349);  // OK
  ASSERT_TRUE(Gone(settings));
  Settle(90s);
  Shot("15-settings-applied");
  EXPECT_GT(combo.Differences(desktop_->Grab(Rect{195, 52, 200, 20})), 30u) << "the mode did not change";

  // The protocol's preview from "Файл": a page where the view was; its "Закрыть" brings the panes back.
  ASSERT_GT(FileMenuInFull(), 0) << "no menu";
  Shot("16-file-menu-in-full");
  Click(143, 211);
  auto white = [](std::uint32_t p) { return R(p) > 240 && G(p) > 240 && B(p) > 240; };
  EXPECT_TRUE(WaitUntil([&] { return Count(desktop_->Grab(Rect{300, 200, 1000, 700}), white) > 50000; }, 120s, 500ms))
      << "no page in the preview";
  Settle(30s);
  Shot("17-print-preview");
  Click(462, 142);  // "Закрыть"
  Settle(30s);
  Shot("18-preview-closed");
  EXPECT_GT(Count(desktop_->Grab(kTree), Ink), 100u) << "the tree did not come back";

  // "Сохранить как...": the name typed in the file dialog.
  Click(30, 11);
  Click(83, 142);
  const XWindow save = Dialog(U"Сохранить");
  ASSERT_NE(save, 0u) << "no save dialog";
  desktop_->Key("ctrl+a");
  desktop_->Type(std::u32string(project_.begin(), project_.end()));
  Shot("19-save-dialog");
  desktop_->Key("Return");
  ASSERT_TRUE(Gone(save));
  struct stat st {};
  ASSERT_TRUE(WaitUntil([&] { return stat(project_.c_str(), &st) == 0 && st.st_size > 0; }, 20s))
      << "no file " << project_;
  Settle(10s);
  Shot("20-saved");
  const Image savedResults = desktop_->Grab(kResults);

  // "Файл > Выход" by mouse ends the program with nothing asked.
  // "Выход" is the last item, above the chevron when the menu keeps some back.
  bool chevron = false;
  const int bottom = FileMenuInFull(&chevron);
  ASSERT_GT(bottom, 0) << "no menu";
  Shot("21-file-menu-exit");
  desktop_->Click(57, chevron ? bottom - 31 : bottom - 13);
  EXPECT_EQ(program_.Process().Wait(30s), std::optional<int>(0)) << "the program did not end";
  Shot("22-closed");

  // Started again with the file: the same results.
  ASSERT_TRUE(program_.Start(*desktop_, {project_}));
  ASSERT_NE(program_.MainWindow(*desktop_), 0u);
  EXPECT_TRUE(ResultsShown()) << "no results after the file opened";
  Settle(30s);
  Shot("23-reopened");
  EXPECT_LT(savedResults.Differences(desktop_->Grab(kResults)), 200u) << "the results differ after reopening";
  EXPECT_GT(Count(desktop_->Grab(kView), [](std::uint32_t p) { return G(p) > 100 && R(p) < 60 && B(p) < 60; }),
            1000u)
      << "no road in the view";

  // An open site from "Файл > Создать": "Экспорт..." now opens the export's layers.
  Click(30, 11);
  Click(60, 56);
  desktop_->MoveTo(250, 56);
  desktop_->WaitForStill(Screen(), 300ms, 5s);
  Click(345, 78);
  Settle(60s);
  Shot("24-open-site");
  Click(30, 11);
  Shot("25-file-menu-export");
  EXPECT_GT(Count(desktop_->Grab(Rect{40, 156, 90, 16}), Ink), 20u) << "\"Экспорт...\" is grey for an open site";
  Click(67, 164);
  const XWindow exportDialog = Dialog(U"Настройки экспорта");
  ASSERT_NE(exportDialog, 0u) << "no export dialog";
  Shot("26-export-settings");
  desktop_->Key("Escape");
  EXPECT_TRUE(Gone(exportDialog));
  EXPECT_TRUE(program_.Process().Alive());
}


// The panes at the widths the main window gives them on the 1600x1000 desktop, a recalculation seen in the plan,
// and the economic parameters dialog opened from its menu and left by "Отмена", all by mouse.
TEST_F(MouseRoad, ThePlanKeepsItsFramingThroughF5AndTheEconomicsDialogCancels)
{
  ASSERT_TRUE(program_.Start(*desktop_));
  const XWindow main = program_.MainWindow(*desktop_);
  ASSERT_NE(main, 0u) << program_.Trace();
  Settle();

  // The plan ("2D" on the "Вид" bar), then F5: the camera stays where it was, so the road's edges keep their rows
  // and only the calculated field is new.
  Click(20, 89);
  Settle(20s);
  Shot("31-plan");
  auto verge = [](std::uint32_t p) { return G(p) > 100 && R(p) < 60 && B(p) < 60; };
  auto vergeRows = [&] {
    const Image view = desktop_->Grab(kView);
    std::vector<int> rows;
    for (int y = 0; y < view.height; ++y) {
      int n = 0;
      for (int x = 0; x < 60; ++x)
        n += verge(view.At(x, y)) ? 1 : 0;
      if (n > 50)
        rows.push_back(y);
    }
    return rows;
  };
  const std::vector<int> before = vergeRows();
  ASSERT_GT(before.size(), 20u) << "no verge in the plan";
  desktop_->Key("F5");
  EXPECT_TRUE(ResultsShown()) << "no results after F5";
  Settle(60s);
  Shot("32-plan-calculated");
  EXPECT_GT(Count(desktop_->Grab(kView), Isoline), 300u) << "no isolines in the view";
  EXPECT_EQ(vergeRows(), before) << "the recalculation moved the camera";

  // The group's step typed in the grid as 25 m and F5: the poles and the field move along the road, the camera
  // still stays; "Восстановить размер" on the "Вид" bar fits the view again.
  Click(150, 236);
  Click(161, 806);
  desktop_->Key("ctrl+a");
  desktop_->Type(U"25");
  desktop_->Key("Return");
  desktop_->WaitForStill(Screen(), 300ms, 5s);
  const Image results = desktop_->Grab(kResults);
  desktop_->Key("F5");
  EXPECT_TRUE(WaitUntil([&] { return results.Differences(desktop_->Grab(kResults)) > 50; }, 120s, 500ms))
      << "the results did not follow the new step";
  Settle(60s);
  Shot("33-step-recalculated");
  EXPECT_EQ(vergeRows(), before) << "the recalculation moved the camera";
  Click(175, 89);
  Settle(20s);
  Shot("34-restored-size");

  // A name the grid's default column cuts is shown whole in the grid's tooltip while the pointer rests on it.
  const Rect valueColumn{12, 652, 210, 20};
  const Image values = desktop_->Grab(valueColumn);
  desktop_->MoveTo(60, 662);
  EXPECT_TRUE(desktop_->WaitForChange(valueColumn, values, 5s)) << "no tooltip over the cut name";
  desktop_->WaitForStill(Screen(), 300ms, 5s);
  Shot("35-grid-name-tooltip");
  desktop_->MoveTo(800, 500);

  // The economics pane from its bar's button, then the economic parameters from the same bar; "Отмена" closes
  // the dialog.
  const Rect rightColumn{1382, 700, 218, 250};
  const Image beforePane = desktop_->Grab(rightColumn);
  Click(44, 116);
  Settle(20s);
  Shot("36-economics-pane");
  EXPECT_GT(beforePane.Differences(desktop_->Grab(rightColumn)), 1000u) << "no economics pane";
  // The cost table is wider than the pane's default width; Ctrl with the wheel zooms it out until the areas'
  // column shows beside the captions. The wheel goes to the window with the focus: the table is clicked first.
  Click(1480, 760);
  const Image table = desktop_->Grab(rightColumn);
  const unsigned control = XKeysymToKeycode(desktop_->Dpy(), XK_Control_L);
  XTestFakeKeyEvent(desktop_->Dpy(), control, True, 0);
  XFlush(desktop_->Dpy());
  desktop_->Wheel(1480, 760, -3);
  XTestFakeKeyEvent(desktop_->Dpy(), control, False, 0);
  XFlush(desktop_->Dpy());
  EXPECT_TRUE(desktop_->WaitForChange(rightColumn, table, 5s)) << "Ctrl+wheel did not zoom the cost table";
  Settle(10s);
  Shot("36b-economics-zoomed-out");
  Click(21, 116);
  const XWindow prices = Dialog(U"Экономические параметры");
  ASSERT_NE(prices, 0u) << "no economic parameters dialog";
  Shot("37-economics-dialog");
  const Rect box = desktop_->Geometry(prices);
  Click(box.x + box.width - 165 + 37, box.y + box.height - 33 + 11);
  EXPECT_TRUE(Gone(prices)) << "\"Отмена\" did not close the dialog";
  Settle(10s);
  Shot("38-economics-cancelled");

  // Again, with a price being typed in the dialog's grid when "Отмена" is clicked: one click closes it.
  Click(21, 116);
  const XWindow again = Dialog(U"Экономические параметры");
  ASSERT_NE(again, 0u) << "no economic parameters dialog the second time";
  const Rect second = desktop_->Geometry(again);
  Click(second.x + 280, second.y + 57);  // the value of "Тариф на электроэнергию"
  Click(second.x + 280, second.y + 57);
  desktop_->Key("ctrl+a");
  desktop_->Type(U"3.5");
  desktop_->WaitForStill(Screen(), 300ms, 5s);
  Shot("39-economics-typing");
  Click(second.x + second.width - 165 + 37, second.y + second.height - 33 + 11);
  EXPECT_TRUE(Gone(again)) << "\"Отмена\" did not close the dialog while a value was typed";
  Settle(10s);
  Shot("40-economics-cancelled-while-typing");

  // Its "Настройки..." dialog left by its own "Отмена", then the parameters dialog by its "Отмена".
  Click(21, 116);
  const XWindow third = Dialog(U"Экономические параметры");
  ASSERT_NE(third, 0u) << "no economic parameters dialog the third time";
  const Rect thirdBox = desktop_->Geometry(third);
  Click(thirdBox.x + 10 + 56, thirdBox.y + thirdBox.height - 33 + 11);
  const XWindow options = Dialog(U"Настройки");
  ASSERT_NE(options, 0u) << "no economic options dialog";
  Shot("41-economics-options");
  const Rect optionsBox = desktop_->Geometry(options);
  Click(optionsBox.x + 163, optionsBox.y + optionsBox.height - 27);
  EXPECT_TRUE(Gone(options)) << "the options' \"Отмена\" did not close them";
  Click(thirdBox.x + thirdBox.width - 165 + 37, thirdBox.y + thirdBox.height - 33 + 11);
  EXPECT_TRUE(Gone(third)) << "\"Отмена\" did not close the dialog after its options";
  Settle(10s);
  Shot("42-economics-options-cancelled");

  // The tree's menu on the road by a right click, its "Создать копию" clicked: a second road in the tree.
  const Rect treeBelow{0, 250, 230, 200};
  const std::size_t inkBefore = Count(desktop_->Grab(treeBelow), Ink);
  desktop_->Click(132, 172, 3);
  desktop_->WaitForStill(Screen(), 300ms, 5s);
  Shot("43-tree-area-menu");
  EXPECT_GT(Count(desktop_->Grab(Rect{140, 176, 150, 70}), Ink), 100u) << "no menu by the area";
  Click(180, 172 + 33);
  Settle(30s);
  Shot("44-tree-area-copied");
  EXPECT_GT(Count(desktop_->Grab(treeBelow), Ink), inkBefore + 100) << "no copy of the road in the tree";
  EXPECT_TRUE(program_.Process().Alive());
}

}  // namespace

// Scripted drags of the program's panes: the mouse moves and the release are queued for the drag's own loop, a
// probe queued among them looks at the screen while the outline shows, and the screen must come back exactly as
// it was. Then floating frames: placed back onto the screen, docked back by a double click, rolled up on the
// virtual clock.
#include "tests/toolkit/docking/dock_frame.h"
#include "toolkit/docking/dragcontext.h"
#include "toolkit/docking/dragpreview.h"
#include "toolkit/docking/miniframe.h"
#include "toolkit/docking/paint_manager.h"
#include "toolkit/paint/draw_helpers.h"
#include "toolkit/paint/resource_manager.h"
#include "toolkit/paint/tooltip_context.h"
#include "res/modules.h"
#include "platform/base/clock.h"
#include "platform/gdi/png.h"
#include "platform/gdi/surface.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using docktest::CDockFrame;
using docktest::CheckTree;
using docktest::Note;
using docktest::Shape;

constexpr UINT kProbe = WM_APP + 7;
const std::string kProgram = "S[V[T(32769) T(32770)] C V[T(32774) T(32777)]]";

int OutlinePixels()
{
  const gdi::Surface& overlay = user::ScreenOverlay();
  const std::uint32_t* p = overlay.Pixels();
  return static_cast<int>(std::count_if(p, p + static_cast<std::ptrdiff_t>(overlay.Width()) * overlay.Height(),
                                        [](std::uint32_t v) { return v != 0; }));
}

void Pump()
{
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    DispatchMessage(&msg);
  }
}

// Counts the outline's pixels whenever the probe message reaches it during a drag.
class CProbe : public CWnd {
public:
  std::vector<int> m_seen;

protected:
  LRESULT OnProbe(WPARAM, LPARAM)
  {
    m_seen.push_back(OutlinePixels());
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CProbe, CWnd)
  ON_MESSAGE(kProbe, &CProbe::OnProbe)
END_MESSAGE_MAP()

class PaneDrag : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(frame_.Make(800, 600));
    frame_.MakeProgramPanes();
    frame_.Layout();
    Pump();
    ASSERT_EQ(Shape(Manager().GetTopPane()), kProgram);
    probe_.CreateEx(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr);
  }
  void TearDown() override
  {
    user::InjectKey(VK_CONTROL, false);
    probe_.DestroyWindow();
  }

  CTKDockingPaneManager& Manager() { return frame_.m_paneManager; }
  CTKDockingPaneBase* Group(int nID) { return Manager().FindPane(nID)->GetContainer(); }
  CRect ScreenRect(int nID) { return Group(nID)->GetScreenRect(); }

  struct Step {
    UINT message;
    CPoint point;  // screen; the key for WM_KEYDOWN in x
  };
  // Drags the node from the start point through the steps; a probe follows every move.
  void Drag(CTKDockingPaneBase* pNode, CPoint start, const std::vector<Step>& steps, CWnd* pHost = nullptr)
  {
    CWnd* pCapture = pHost != nullptr ? pHost : &frame_;
    const HWND host = pCapture->GetSafeHwnd();
    for (const Step& s : steps) {
      if (s.message == WM_KEYDOWN) {
        ::PostMessage(host, WM_KEYDOWN, static_cast<WPARAM>(s.point.x), 0);
        continue;
      }
      CPoint client = s.point;
      pCapture->ScreenToClient(&client);
      ::PostMessage(host, s.message, 0, MAKELPARAM(client.x, client.y));
      if (s.message == WM_MOUSEMOVE) {
        ::PostMessage(probe_.GetSafeHwnd(), kProbe, 0, 0);
      }
    }
    frame_.m_notes.clear();
    Manager().GetDockingContext()->Drag(pNode, start);
    frame_.Layout();
    Pump();
  }
  std::vector<int> Actions(int nID) const
  {
    std::vector<int> out;
    for (const Note& n : frame_.m_notes) {
      if (n.code == TK_DPN_ACTION && n.paneId == nID) {
        out.push_back(n.action);
      }
    }
    return out;
  }
  CTKDockingPaneMiniWnd* FloatingFrame()
  {
    CTKDockingPaneNodeList lst;
    for (POSITION pos = Manager().GetCurrentLayout()->m_lstNodes.GetHeadPosition(); pos != nullptr;) {
      CTKDockingPaneBase* pNode = Manager().GetCurrentLayout()->m_lstNodes.GetNext(pos);
      if (pNode->GetType() == TK_DOCKINGPANE_MINIWND) {
        return static_cast<CTKDockingPaneMiniWnd*>(pNode);
      }
    }
    return nullptr;
  }

  CDockFrame frame_;
  CProbe probe_;
};

TEST_F(PaneDrag, ToTheBottomOfTheOtherColumnWithTheOutlineShownAndTheScreenRestored)
{
  ASSERT_EQ(OutlinePixels(), 0);
  const CRect from = ScreenRect(32774);
  const CRect to = ScreenRect(32770);
  const CPoint start(from.CenterPoint().x, from.top + 5);
  const CPoint drop(to.CenterPoint().x, to.bottom - 5);
  Drag(Group(32774), start, {{WM_MOUSEMOVE, CPoint(start.x - 30, start.y + 30)}, {WM_MOUSEMOVE, drop},
                             {WM_LBUTTONUP, drop}});
  ASSERT_EQ(probe_.m_seen.size(), 2u);
  EXPECT_GT(probe_.m_seen[0], 0);
  EXPECT_GT(probe_.m_seen[1], 0);
  EXPECT_EQ(OutlinePixels(), 0);
  EXPECT_EQ(Shape(Manager().GetTopPane()), "S[V[T(32769) T(32770) T(32774)] C V[T() T(32777)]]");
  EXPECT_EQ(CheckTree(Manager().GetCurrentLayout()), "");
  EXPECT_EQ(Actions(32774), (std::vector<int>{tkActionFloating, tkActionDocking, tkActionDocked}));
}

TEST_F(PaneDrag, OntoACaptionTheGroupTakesThePanesAsTabs)
{
  const CRect from = ScreenRect(32777);
  const CRect to = ScreenRect(32769);
  const CPoint start(from.CenterPoint().x, from.top + 5);
  const CPoint caption(to.CenterPoint().x, to.top + 4);
  Drag(Group(32777), start, {{WM_MOUSEMOVE, caption}, {WM_LBUTTONUP, caption}});
  ASSERT_EQ(probe_.m_seen.size(), 1u);
  // The tabbed-page outline: a frame of the group less its tab row, and a tab hanging below.
  const int nFrame = 2 * 4 * (to.Width() + to.Height() - 8 - std::min(20, to.Height() / 2));
  EXPECT_GT(probe_.m_seen[0], nFrame / 2);
  EXPECT_EQ(OutlinePixels(), 0);
  EXPECT_EQ(Shape(Manager().GetTopPane()), "S[V[T(32769 32777) T(32770)] C V[T(32774) T()]]");
  EXPECT_EQ(Actions(32777).back(), tkActionAttached);
  EXPECT_EQ(CheckTree(Manager().GetCurrentLayout()), "");
}

TEST_F(PaneDrag, AwayFromEveryTargetThePaneFloatsAndWithCtrlItNeverDocks)
{
  const CRect from = ScreenRect(32774);
  const CRect to = ScreenRect(32770);
  const CPoint start(from.CenterPoint().x, from.top + 5);
  const CPoint drop(to.CenterPoint().x, to.bottom - 5);
  user::InjectKey(VK_CONTROL, true);
  Pump();
  Drag(Group(32774), start, {{WM_MOUSEMOVE, drop}, {WM_LBUTTONUP, drop}});
  user::InjectKey(VK_CONTROL, false);
  Pump();
  EXPECT_EQ(Actions(32774).back(), tkActionFloated);
  CTKDockingPaneMiniWnd* pFrame = FloatingFrame();
  ASSERT_NE(pFrame, nullptr);
  EXPECT_TRUE(pFrame->IsWindowVisible());
  EXPECT_EQ(Shape(Manager().GetTopPane()), "S[V[T(32769) T(32770)] C V[T() T(32777)]]");
  CString title;
  pFrame->GetWindowText(title);
  EXPECT_STREQ(title, "Светотехнические результаты");
  // Where the outline was: the group's own rectangle moved with the pointer.
  CRect placed;
  pFrame->CWnd::GetWindowRect(&placed);
  EXPECT_EQ(placed.TopLeft(), CPoint(from.left + drop.x - start.x, from.top + drop.y - start.y));
  EXPECT_EQ(CheckTree(Manager().GetCurrentLayout()), "");
}

TEST_F(PaneDrag, EscapeAndASmallJitterChangeNothing)
{
  const CRect from = ScreenRect(32774);
  const CPoint start(from.CenterPoint().x, from.top + 5);
  const CPoint far(200, 300);
  Drag(Group(32774), start, {{WM_MOUSEMOVE, far}, {WM_KEYDOWN, CPoint(VK_ESCAPE, 0)}});
  EXPECT_GT(probe_.m_seen.at(0), 0);
  EXPECT_EQ(OutlinePixels(), 0);
  EXPECT_EQ(Shape(Manager().GetTopPane()), kProgram);
  EXPECT_EQ(Actions(32774), std::vector<int>{tkActionFloating});

  probe_.m_seen.clear();
  const CPoint jitter(start.x + 4, start.y - 3);
  Drag(Group(32774), start, {{WM_MOUSEMOVE, jitter}, {WM_LBUTTONUP, jitter}});
  EXPECT_EQ(probe_.m_seen, std::vector<int>{0});
  EXPECT_EQ(Shape(Manager().GetTopPane()), kProgram);
  EXPECT_EQ(FloatingFrame(), nullptr);
}

TEST_F(PaneDrag, ARefusedFloatShowsNoOutlineAwayFromTargets)
{
  frame_.m_cancelAction = tkActionFloating;
  const CRect from = ScreenRect(32774);
  const CPoint start(from.CenterPoint().x, from.top + 5);
  const CPoint client = Manager().GetClientPane()->GetScreenRect().CenterPoint();
  Drag(Group(32774), start, {{WM_MOUSEMOVE, client}, {WM_LBUTTONUP, client}});
  // Inside the client area any distance docks, at the side nearest in proportion to the area's shape.
  EXPECT_GT(probe_.m_seen.at(0), 0);
  EXPECT_EQ(FloatingFrame(), nullptr);
  EXPECT_EQ(Actions(32774).back(), tkActionDocked);
  EXPECT_EQ(CheckTree(Manager().GetCurrentLayout()), "");
}

TEST_F(PaneDrag, AFloatingFrameOffTheScreenComesBackAndDocksBackOnADoubleClick)
{
  const CRect work = CTKDrawHelpers::GetWorkArea(CRect(0, 0, 10, 10));
  Manager().FloatNodeAt(Group(32774), CRect(work.right + 500, 100, work.right + 700, 300));
  frame_.Layout();
  Pump();
  CTKDockingPaneMiniWnd* pFrame = FloatingFrame();
  ASSERT_NE(pFrame, nullptr);
  CRect placed;
  pFrame->CWnd::GetWindowRect(&placed);
  EXPECT_EQ(placed, CRect(work.right - 200, 100, work.right, 300));
  EXPECT_EQ(Shape(Manager().GetTopPane()), "S[V[T(32769) T(32770)] C V[T() T(32777)]]");

  pFrame->SendMessage(WM_NCLBUTTONDBLCLK, HTCAPTION, MAKELPARAM(placed.left + 20, placed.top + 5));
  frame_.Layout();
  pFrame->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);  // the idle pass lays out the emptied frame
  Pump();
  EXPECT_EQ(Shape(Manager().GetTopPane()), kProgram);
  EXPECT_FALSE(pFrame->IsWindowVisible());
  EXPECT_EQ(CheckTree(Manager().GetCurrentLayout()), "");
}

TEST_F(PaneDrag, AFloatingFrameHangingOverAnEdgeOfTheWorkAreaIsMovedOrCutOntoIt)
{
  const CRect work = CTKDrawHelpers::GetWorkArea(CRect(0, 0, 10, 10));
  const int w = work.Width();
  const int h = work.Height();
  struct Case {
    const char* what;
    CRect asked;
    CRect placed;
  };
  const Case cases[] = {
      {"tall, low on the screen", CRect(100, h / 2, 300, h / 2 + h * 85 / 100),
       CRect(100, h - h * 85 / 100, 300, h)},
      {"over the left edge", CRect(-50, 100, 150, 300), CRect(0, 100, 200, 300)},
      {"over the top edge", CRect(100, -30, 300, 170), CRect(100, 0, 300, 200)},
      {"over the right and bottom edges", CRect(w - 100, h - 50, w + 100, h + 150), CRect(w - 200, h - 200, w, h)},
      {"taller than the work area", CRect(100, 50, 300, h + 200), CRect(100, 0, 300, h)},
      {"inside: left alone", CRect(100, 100, 300, 300), CRect(100, 100, 300, 300)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CRect asked = c.asked;
    asked.OffsetRect(work.left, work.top);
    CRect expected = c.placed;
    expected.OffsetRect(work.left, work.top);
    Manager().FloatNodeAt(Group(32774), asked);
    frame_.Layout();
    Pump();
    CTKDockingPaneMiniWnd* pFrame = nullptr;  // the shown one: frames docked back stay in the list, hidden
    for (POSITION pos = Manager().GetCurrentLayout()->m_lstNodes.GetHeadPosition(); pos != nullptr;) {
      CTKDockingPaneBase* pNode = Manager().GetCurrentLayout()->m_lstNodes.GetNext(pos);
      if (pNode->GetType() == TK_DOCKINGPANE_MINIWND && static_cast<CTKDockingPaneMiniWnd*>(pNode)->IsWindowVisible())
        pFrame = static_cast<CTKDockingPaneMiniWnd*>(pNode);
    }
    ASSERT_NE(pFrame, nullptr);
    CRect placed;
    pFrame->CWnd::GetWindowRect(&placed);
    EXPECT_EQ(placed, expected);
    pFrame->SendMessage(WM_NCLBUTTONDBLCLK, HTCAPTION, 0);  // docked back for the next case
    frame_.Layout();
    pFrame->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    Pump();
    ASSERT_EQ(Shape(Manager().GetTopPane()), kProgram);
  }
}

TEST_F(PaneDrag, AFloatingFrameDroppedHangingOverTheBottomComesBackOntoTheWorkArea)
{
  Manager().FloatNodeAt(Group(32774), CRect(300, 100, 500, 400));
  Pump();
  CTKDockingPaneMiniWnd* pFrame = FloatingFrame();
  ASSERT_NE(pFrame, nullptr);
  pFrame->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
  CRect placed;
  pFrame->CWnd::GetWindowRect(&placed);
  const CRect work = CTKDrawHelpers::GetWorkArea(placed);
  const CPoint title(placed.left + 30, placed.top + 5);
  const CPoint low(title.x, work.bottom - 20);
  user::InjectKey(VK_CONTROL, true);  // no docking on the way
  Pump();
  Drag(pFrame->GetTopSplitter(), title, {{WM_MOUSEMOVE, low}, {WM_LBUTTONUP, low}}, pFrame);
  user::InjectKey(VK_CONTROL, false);
  Pump();
  CRect after;
  pFrame->CWnd::GetWindowRect(&after);
  EXPECT_EQ(after, CRect(placed.left, work.bottom - placed.Height(), placed.right, work.bottom));
}

TEST_F(PaneDrag, ADoubleClickOnACaptionFloatsTheGroupAtItsPlaceAndOneOnTheFrameDocksItBack)
{
  const CRect from = ScreenRect(32777);
  auto* pGroup = static_cast<CTKDockingPaneTabbedContainer*>(Group(32777));
  CPoint caption(from.CenterPoint().x, from.top + 4);
  pGroup->ScreenToClient(&caption);
  pGroup->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(caption.x, caption.y));
  frame_.Layout();
  Pump();
  CTKDockingPaneMiniWnd* pFrame = FloatingFrame();
  ASSERT_NE(pFrame, nullptr);
  EXPECT_EQ(Shape(pFrame->GetTopSplitter()), "S[T(32777)]");
  EXPECT_EQ(Shape(Manager().GetTopPane()), "S[V[T(32769) T(32770)] C V[T(32774) T()]]");
  EXPECT_EQ(Actions(32777), (std::vector<int>{tkActionFloating, tkActionFloated}));

  pFrame->SendMessage(WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
  frame_.Layout();
  EXPECT_EQ(Shape(Manager().GetTopPane()), kProgram);
  EXPECT_EQ(CheckTree(Manager().GetCurrentLayout()), "");
}

TEST_F(PaneDrag, EdgesOfTheLayoutAndOfTheScreen)
{
  const CRect from = ScreenRect(32769);
  const CPoint start(from.CenterPoint().x, from.top + 5);
  // Just outside the layout's right edge: docked at the right of everything.
  const CPoint outside(800 + 10, 300);
  Drag(Group(32769), start, {{WM_MOUSEMOVE, outside}, {WM_LBUTTONUP, outside}});
  EXPECT_EQ(Shape(Manager().GetTopPane()), "S[V[T() T(32770)] C V[T(32774) T(32777)] T(32769)]");
  EXPECT_EQ(Actions(32769).back(), tkActionDocked);

  // Dropped with the outline above the screen (Ctrl: no target): the frame's top comes to 0.
  const CRect group = ScreenRect(32770);
  const CPoint grip(group.CenterPoint().x, group.top + 5);
  const CPoint high(grip.x + 250, 2);
  user::InjectKey(VK_CONTROL, true);
  Pump();
  Drag(Group(32770), grip, {{WM_MOUSEMOVE, CPoint(grip.x + 250, grip.y - 20)}, {WM_MOUSEMOVE, high},
                            {WM_LBUTTONUP, high}});
  user::InjectKey(VK_CONTROL, false);
  Pump();
  CTKDockingPaneMiniWnd* pFrame = FloatingFrame();
  ASSERT_NE(pFrame, nullptr);
  pFrame->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
  CRect placed;
  pFrame->CWnd::GetWindowRect(&placed);
  EXPECT_EQ(placed.top, 0);
  EXPECT_EQ(placed.left, group.left + 250);

  // Past the work area the outline stops following the pointer.
  const CRect work = CTKDrawHelpers::GetWorkArea(placed);
  CTKDockingPaneContext* pContext = Manager().GetDockingContext();
  probe_.m_seen.clear();
  const CPoint title(placed.left + 30, placed.top + 5);
  const CPoint gone(title.x + work.Width() + 400, title.y + 300);
  Drag(pFrame->GetTopSplitter(), title, {{WM_MOUSEMOVE, gone}, {WM_LBUTTONUP, gone}}, pFrame);
  EXPECT_EQ(pContext->m_rcFloat, placed);
  CRect after;
  pFrame->CWnd::GetWindowRect(&after);
  EXPECT_EQ(after, placed);
}

TEST_F(PaneDrag, ClosingAFloatingFrameHidesItAndShowingAPaneBringsItBack)
{
  Manager().FloatNodeAt(Group(32774), CRect(300, 200, 500, 400));
  Pump();
  CTKDockingPaneMiniWnd* pFrame = FloatingFrame();
  ASSERT_NE(pFrame, nullptr);
  pFrame->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);  // the idle pass lays it out and records its holders
  frame_.m_notes.clear();
  pFrame->SendMessage(WM_CLOSE);
  pFrame->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
  EXPECT_FALSE(pFrame->IsWindowVisible());
  EXPECT_TRUE(Manager().IsPaneClosed(Manager().FindPane(32774)));
  EXPECT_EQ(Actions(32774), (std::vector<int>{tkActionClosing, tkActionClosed}));

  Manager().ShowPane(Manager().FindPane(32774));
  pFrame->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
  EXPECT_TRUE(pFrame->IsWindowVisible());
  CRect rc;
  pFrame->CWnd::GetWindowRect(&rc);
  EXPECT_EQ(rc, CRect(300, 200, 500, 400));

  // Panes that may not close take the close button away.
  Manager().FindPane(32774)->SetOptions(TK_PANE_NOCLOSEABLE);
  pFrame->InvalidatePane(FALSE);
  EXPECT_FALSE(pFrame->IsCaptionButtonVisible(pFrame->GetCaptionButtons()->GetAt(0)));
}

TEST_F(PaneDrag, AThemedFrameRollsUpAfterTheMouseLeavesAndShowsAgainOverItsCaption)
{
  platform::VirtualClock clock{1000};
  platform::ScopedClock scoped{clock};
  Manager().m_bThemedFloatingFrames = TRUE;
  Manager().FloatNodeAt(Group(32774), CRect(300, 200, 500, 400));
  Pump();
  CTKDockingPaneMiniWnd* pFrame = FloatingFrame();
  ASSERT_NE(pFrame, nullptr);
  const int nCaption = Manager().GetPaintManager()->GetCaptionHeight();
  auto height = [&] {
    CRect rc;
    pFrame->CWnd::GetWindowRect(&rc);
    return rc.Height();
  };
  auto wait = [&](int ms) {
    for (int i = 0; i < ms; i += 4) {
      clock.Advance(4);
      Pump();
    }
  };
  user::InjectMouseMove(POINT{50, 50});
  Pump();
  pFrame->ToggleCollapse();
  wait(550);
  EXPECT_EQ(height(), 200);  // five ticks outside: still shown
  wait(100);
  wait(8 * 16 + 20);
  EXPECT_EQ(height(), nCaption + 8);
  EXPECT_TRUE(pFrame->IsRolledUp());

  pFrame->SendMessage(WM_NCMOUSEMOVE, HTCAPTION, MAKELPARAM(320, 205));
  EXPECT_EQ(height(), 200);
  pFrame->ToggleCollapse();
  EXPECT_FALSE(pFrame->m_bCollapsed);
  wait(1000);
  EXPECT_EQ(height(), 200);
}

TEST_F(PaneDrag, AThemedFramesCaptionButtonsNameThemselvesInTips)
{
  Manager().m_bThemedFloatingFrames = TRUE;
  Manager().FloatNodeAt(Group(32774), CRect(300, 200, 500, 400));
  Pump();
  CTKDockingPaneMiniWnd* pFrame = FloatingFrame();
  ASSERT_NE(pFrame, nullptr);
  pFrame->RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  CRect rcWindow;
  pFrame->CWnd::GetWindowRect(&rcWindow);
  CPoint ptClientOrigin(0, 0);
  pFrame->ClientToScreen(&ptClientOrigin);
  // A caption button's place in the frame's client coordinates.
  const auto inClient = [&](int nID) {
    for (INT_PTR i = 0; i < pFrame->GetCaptionButtons()->GetSize(); ++i) {
      CTKDockingPaneCaptionButton* pButton = pFrame->GetCaptionButtons()->GetAt(i);
      if (pButton->GetID() == nID) {
        CRect rc = pButton->GetRect();
        rc.OffsetRect(rcWindow.left - ptClientOrigin.x, rcWindow.top - ptClientOrigin.y);
        return rc;
      }
    }
    return CRect();
  };
  struct Tip {
    INT_PTR hit;
    std::string text;
    CRect rect;
  };
  const auto tipAt = [&](CPoint point) {
    TOOLINFO info;
    info.cbSize = TK_TOOLINFO_SIZE_NO_EXTENSION;
    Tip tip{pFrame->OnToolHitTest(point, &info), "", CRect()};
    if (tip.hit != -1 && info.lpszText != nullptr && info.lpszText != LPSTR_TEXTCALLBACK) {
      tip.text = info.lpszText;
      tip.rect = info.rect;
      std::free(info.lpszText);
    }
    return tip;
  };
  const CRect rcClose = inClient(TK_IDS_DOCKINGPANE_CLOSE);
  ASSERT_FALSE(rcClose.IsRectEmpty());
  EXPECT_LT(rcClose.top, 0);  // in the caption, above the client area
  EXPECT_EQ(tipAt(rcClose.CenterPoint()).hit, -1);  // no toolkit strings, no tip

  res::RegisterModules();
  TKResourceManager()->SetResourceHandle(platform::RegisterResourceModule(res::ToolkitModule()));
  const Tip close = tipAt(rcClose.CenterPoint());
  EXPECT_EQ(close.hit, TK_IDS_DOCKINGPANE_CLOSE);
  EXPECT_EQ(close.text, "Закрыть");
  EXPECT_EQ(close.rect, rcClose);
  const CRect rcPin = inClient(TK_IDS_DOCKINGPANE_AUTOHIDE);
  ASSERT_FALSE(rcPin.IsRectEmpty());
  EXPECT_EQ(tipAt(rcPin.CenterPoint()).hit, TK_IDS_DOCKINGPANE_AUTOHIDE);
  EXPECT_EQ(tipAt(CPoint(rcClose.left - 60, rcClose.CenterPoint().y)).hit, -1);  // the caption text
  EXPECT_EQ(tipAt(CPoint(20, 40)).hit, -1);                                          // the panes
  TKSetResourceInstance(nullptr, nullptr);
}

// What the drag shows while the manager's switches ask for the translucent preview or the stickers: looked at
// whenever the probe message reaches the drag's loop, a picture taken on the first look when asked.
class CPreviewProbe : public CWnd {
public:
  struct Seen {
    int outline = 0;
    CRect body;
    CRect tab;
    CRect preview;
    int hotSide = -1;   // the outer sticker lit
    int hotCross = -1;  // the cross's part lit
    CRect cross;        // where the cross stands, empty while hidden
  };
  CTKDockingPaneContext* m_pContext = nullptr;
  std::vector<Seen> m_seen;
  std::string m_picture;
  size_t m_nPictureAt = 0;  // the look that takes the picture
  CDockFrame* m_pFrame = nullptr;

protected:
  static CRect Shown(CWnd* pWnd)
  {
    CRect rc;
    if (pWnd != nullptr && pWnd->GetSafeHwnd() && pWnd->IsWindowVisible())
      pWnd->GetWindowRect(&rc);
    return rc;
  }
  LRESULT OnProbe(WPARAM, LPARAM)
  {
    Seen seen;
    seen.outline = OutlinePixels();
    seen.body = Shown(m_pContext->m_pAlphaWnd[0].get());
    seen.tab = Shown(m_pContext->m_pAlphaWnd[1].get());
    seen.preview = m_pContext->m_pTarget != nullptr ? m_pContext->m_rcPreview : CRect();
    for (int i = 0; i < 4; ++i) {
      if (m_pContext->m_pSideSticker[i] != nullptr && m_pContext->m_pSideSticker[i]->GetHot() == i)
        seen.hotSide = i;
    }
    if (m_pContext->m_pCrossSticker != nullptr) {
      seen.hotCross = m_pContext->m_pCrossSticker->GetHot();
      seen.cross = Shown(m_pContext->m_pCrossSticker.get());
    }
    m_seen.push_back(seen);
    if (!m_picture.empty() && m_seen.size() == m_nPictureAt + 1) {
      // The panes hold nothing of their own here: their stand-in content is a light page.
      for (const auto& [id, pWnd] : m_pFrame->m_paneWindows) {
        CRect rc;
        pWnd->GetClientRect(&rc);
        CClientDC dc(pWnd.get());
        dc.FillSolidRect(rc, RGB(255, 255, 255));
        dc.FillSolidRect(rc.left + 8, rc.top + 8, rc.Width() / 2, 3, RGB(200, 204, 212));
        dc.FillSolidRect(rc.left + 8, rc.top + 18, rc.Width() / 3, 3, RGB(200, 204, 212));
      }
      const HWND hView = ::WindowFromPoint(m_pFrame->m_paneManager.GetClientPane()->GetScreenRect().CenterPoint());
      if (CWnd* pView = CWnd::FromHandle(hView); hView != nullptr) {
        CRect rc;
        pView->GetClientRect(&rc);
        CClientDC dc(pView);
        dc.FillSolidRect(rc, RGB(232, 236, 242));
      }
      gdi::Surface screen;
      user::ComposeScreen(screen);
      gdi::Surface picture(820, 620);
      for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
          picture.Pixels()[static_cast<size_t>(y) * picture.Width() + x] = screen.Pixel(x, y);
      gdi::SavePng(picture, std::string(TESMIRA_ARTIFACTS_DIR) + "/" + m_picture);
      m_picture.clear();
    }
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPreviewProbe, CWnd)
  ON_MESSAGE(kProbe, &CPreviewProbe::OnProbe)
END_MESSAGE_MAP()

class PreviewDrag : public PaneDrag {
protected:
  void SetUp() override
  {
    PaneDrag::SetUp();
    preview_.CreateEx(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr);
    preview_.m_pContext = Manager().GetDockingContext();
    preview_.m_pFrame = &frame_;
  }
  void TearDown() override
  {
    preview_.DestroyWindow();
    Manager().m_bAlphaDockingContext = FALSE;
    Manager().m_bShowDockingContextStickers = FALSE;
    PaneDrag::TearDown();
  }
  // The drag of PaneDrag, with the preview probe looking after every move.
  void DragLooking(CTKDockingPaneBase* pNode, CPoint start, const std::vector<Step>& steps)
  {
    for (const Step& s : steps) {
      if (s.message == WM_KEYDOWN) {
        ::PostMessage(frame_.GetSafeHwnd(), WM_KEYDOWN, static_cast<WPARAM>(s.point.x), 0);
        continue;
      }
      CPoint client = s.point;
      frame_.ScreenToClient(&client);
      ::PostMessage(frame_.GetSafeHwnd(), s.message, 0, MAKELPARAM(client.x, client.y));
      if (s.message == WM_MOUSEMOVE)
        ::PostMessage(preview_.GetSafeHwnd(), kProbe, 0, 0);
    }
    frame_.m_notes.clear();
    Manager().GetDockingContext()->Drag(pNode, start);
    frame_.Layout();
    Pump();
  }
  BOOL PreviewWindowsLeft()
  {
    CTKDockingPaneContext* pContext = Manager().GetDockingContext();
    return pContext->m_pAlphaWnd[0] != nullptr || pContext->m_pCrossSticker != nullptr ||
           pContext->m_pSideSticker[0] != nullptr;
  }
  CPreviewProbe preview_;
};

TEST_F(PreviewDrag, TheTranslucentPreviewStandsWhereTheOutlineWouldAndDocksTheSame)
{
  Manager().m_bAlphaDockingContext = TRUE;
  const CRect from = ScreenRect(32774);
  const CRect to = ScreenRect(32770);
  const CPoint start(from.CenterPoint().x, from.top + 5);
  const CPoint drop(to.CenterPoint().x, to.bottom - 5);
  const CPoint caption(ScreenRect(32769).CenterPoint().x, ScreenRect(32769).top + 4);
  preview_.m_picture = "toolkit_docking_alpha_preview.png";
  DragLooking(Group(32774), start, {{WM_MOUSEMOVE, drop}, {WM_MOUSEMOVE, caption}, {WM_MOUSEMOVE, drop},
                                    {WM_LBUTTONUP, drop}});
  ASSERT_EQ(preview_.m_seen.size(), 3u);
  for (const CPreviewProbe::Seen& seen : preview_.m_seen)
    EXPECT_EQ(seen.outline, 0) << "nothing is inverted on the screen";
  // Docking below the group: one rectangle, the preview's.
  EXPECT_FALSE(preview_.m_seen[0].preview.IsRectEmpty());
  EXPECT_EQ(preview_.m_seen[0].body, preview_.m_seen[0].preview);
  EXPECT_TRUE(preview_.m_seen[0].tab.IsRectEmpty());
  // Over a caption: the tabbed page, its body and the tab hanging below its left part.
  const CRect page = preview_.m_seen[1].preview;
  EXPECT_EQ(preview_.m_seen[1].body, CRect(page.left, page.top, page.right, page.bottom - 20));
  EXPECT_EQ(preview_.m_seen[1].tab, CRect(page.left + 5, page.bottom - 20, page.left + 55, page.bottom));
  EXPECT_TRUE(preview_.m_seen[2].tab.IsRectEmpty()) << "the tab goes with the attaching";
  EXPECT_FALSE(PreviewWindowsLeft());
  EXPECT_EQ(Shape(Manager().GetTopPane()), "S[V[T(32769) T(32770) T(32774)] C V[T() T(32777)]]");
  EXPECT_EQ(CheckTree(Manager().GetCurrentLayout()), "");

  // Without layered windows the outline stands in.
  CTKDockingPaneContext* pContext = Manager().GetDockingContext();
  const FARPROC pfn = pContext->m_pfnSetLayeredWindowAttributes;
  pContext->m_pfnSetLayeredWindowAttributes = nullptr;
  preview_.m_seen.clear();
  const CPoint far(300, 300);
  DragLooking(Group(32777), CPoint(ScreenRect(32777).CenterPoint().x, ScreenRect(32777).top + 5),
              {{WM_MOUSEMOVE, far}, {WM_KEYDOWN, CPoint(VK_ESCAPE, 0)}});
  pContext->m_pfnSetLayeredWindowAttributes = pfn;
  ASSERT_EQ(preview_.m_seen.size(), 1u);
  EXPECT_GT(preview_.m_seen[0].outline, 0);
  EXPECT_TRUE(preview_.m_seen[0].body.IsRectEmpty());
  EXPECT_EQ(OutlinePixels(), 0);
}

// One drag in sticker mode: the path is made from the rectangles of group 32770 and of the whole layout.
struct StickerCase {
  int dragged;
  std::function<std::vector<CPoint>(CPoint c, CRect target, CRect top, int b)> path;  // the last point drops
  int hotSide;
  int hotCross;
  const char* shape;
  int action;
  const char* picture;
};

class StickerDrag : public PreviewDrag, public ::testing::WithParamInterface<StickerCase> {};

TEST_P(StickerDrag, StickersChooseTheSideTheGroupOrTheWholeLayout)
{
  const StickerCase& k = GetParam();
  Manager().m_bShowDockingContextStickers = TRUE;
  ASSERT_TRUE(Manager().m_bStickerStyle) << "theme 9 gives the Visual Studio 2005 look";
  const CRect target = ScreenRect(32770);
  const std::vector<CPoint> path = k.path(target.CenterPoint(), target, Manager().GetTopPane()->GetScreenRect(),
                                          CTKDockingPaneContextStickerWnd::kButton);
  if (k.picture != nullptr) {
    preview_.m_picture = k.picture;
    preview_.m_nPictureAt = path.size() - 1;
  }
  const CRect from = ScreenRect(k.dragged);
  const CPoint start(from.CenterPoint().x, from.top + 5);
  std::vector<Step> steps;
  for (CPoint pt : path)
    steps.push_back({WM_MOUSEMOVE, pt});
  steps.push_back({WM_LBUTTONUP, path.back()});
  DragLooking(Group(k.dragged), start, steps);
  ASSERT_EQ(preview_.m_seen.size(), path.size());
  const CPreviewProbe::Seen& last = preview_.m_seen.back();
  EXPECT_EQ(last.hotSide, k.hotSide);
  EXPECT_EQ(last.hotCross, k.hotCross);
  EXPECT_EQ(last.outline, 0) << "the preview is translucent, not inverted";
  if (k.hotCross >= 0) {
    EXPECT_EQ(last.cross.CenterPoint(), target.CenterPoint()) << "the cross stands over the group under the pointer";
  }
  if (k.action != tkActionFloated) {
    EXPECT_EQ(last.body.IsRectEmpty(), last.preview.IsRectEmpty());
  }
  EXPECT_FALSE(PreviewWindowsLeft());
  EXPECT_EQ(Shape(Manager().GetTopPane()), k.shape);
  EXPECT_EQ(Actions(k.dragged).back(), k.action);
  EXPECT_EQ(CheckTree(Manager().GetCurrentLayout()), "");
}

INSTANTIATE_TEST_SUITE_P(
    Parts, StickerDrag,
    ::testing::Values(
        // The cross's left arm: beside the group, on its left.
        StickerCase{32777, [](CPoint c, CRect, CRect, int b) { return std::vector<CPoint>{c, CPoint(c.x - b, c.y)}; },
                    -1, TK_DOCK_LEFT, "S[V[T(32769) S[T(32777) T(32770)]] C V[T(32774) T()]]", tkActionDocked,
                    "toolkit_docking_stickers.png"},
        // The cross's centre: the group takes the panes as tabs.
        StickerCase{32777, [](CPoint c, CRect, CRect, int) { return std::vector<CPoint>{c}; }, -1,
                    TK_STICKER_CENTRE, "S[V[T(32769) T(32770 32777)] C V[T(32774) T()]]", tkActionAttached,
                    nullptr},
        // The outer right sticker: the right side of the whole layout.
        StickerCase{32769,
                    [](CPoint, CRect, CRect top, int b) {
                      return std::vector<CPoint>{CPoint(top.right - 8 - b / 2, top.CenterPoint().y)};
                    },
                    TK_DOCK_RIGHT, -1, "S[V[T() T(32770)] C V[T(32774) T(32777)] T(32769)]", tkActionDocked,
                    nullptr},
        // Beside a group's edge but off every sticker: no docking by distance, the pane floats.
        StickerCase{32777,
                    [](CPoint, CRect target, CRect, int) {
                      return std::vector<CPoint>{CPoint(target.left + 3, target.top + 40)};
                    },
                    -1, -1, "S[V[T(32769) T(32770)] C V[T(32774) T()]]", tkActionFloated, nullptr}));

}  // namespace

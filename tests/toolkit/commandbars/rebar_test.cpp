// A site with a rebar: the user's own toolbars become its bands (as one row, without gripper or docking, the
// band's id the bar's), and a removed bar gives its band up.
#include "tests/toolkit/commandbars/bar_frame.h"

#include "platform/gdi/png.h"
#include "platform/gdi/surface.h"
#include "platform/user/paint.h"
#include "toolkit/commandbars/rebar.h"
#include "toolkit/commandbars/toolbar.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using cbtest::CTestFrame;

class ReBarHost : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(frame_.Make(500, 300));
    frame_.ShowWindow(SW_SHOW);
    cbtest::Pump();
  }
  void TearDown() override
  {
    if (rebar_.GetSafeHwnd())
      rebar_.DestroyWindow();
    cbtest::Pump();
  }
  REBARBANDINFO Band(int nIndex)
  {
    REBARBANDINFO info;
    info.fMask = RBBIM_CHILD | RBBIM_ID;
    EXPECT_TRUE(rebar_.SendMessage(RB_GETBANDINFO, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&info)));
    return info;
  }
  // Buttons with captions, laid out in one row as the band shows them.
  static void Fill(CTKToolBar* pBar, UINT nFirstId, std::initializer_list<const char*> captions)
  {
    UINT nId = nFirstId;
    for (const char* caption : captions) {
      CTKControl* pControl = pBar->GetControls()->Add(tkControlButton, nId++);
      pControl->SetCaption(caption);
      pControl->SetStyle(3);  // caption only
    }
    pBar->CalcLayout(32000, LM_HORZ | LM_HORZDOCK | LM_COMMIT);
    pBar->Invalidate();
  }

  CTestFrame frame_;
  CTKReBar rebar_;
};

TEST_F(ReBarHost, AUsersToolBarBecomesABandAndLeavesIt)
{
  CTKCommandBars* pBars = frame_.GetCommandBars();
  CTKToolBar* pDocked = pBars->AddCustomBar("Без полосы", 1000);
  ASSERT_NE(pDocked, nullptr);
  EXPECT_NE(pDocked->GetDockBar(), nullptr) << "without a rebar the bar docks in the top row";

  ASSERT_TRUE(rebar_.Create(&frame_));
  ASSERT_EQ(rebar_.GetDlgCtrlID(), static_cast<int>(AFX_IDW_REBAR));
  CTKToolBar* pFirst = pBars->AddCustomBar("Мои кнопки", 1001);
  CTKToolBar* pSecond = pBars->AddCustomBar("Ещё кнопки", 1002);
  ASSERT_TRUE(pFirst && pSecond);
  ASSERT_EQ(rebar_.SendMessage(RB_GETBANDCOUNT), 2);
  for (int i = 0; i < 2; ++i) {
    CTKToolBar* pBar = i == 0 ? pFirst : pSecond;
    SCOPED_TRACE(i);
    EXPECT_EQ(Band(i).hwndChild, pBar->GetSafeHwnd());
    EXPECT_EQ(Band(i).wID, pBar->GetBarID());
    EXPECT_EQ(pBar->GetParent(), &rebar_);
    EXPECT_EQ(pBar->GetDockBar(), nullptr);
    EXPECT_EQ(pBar->GetFlags(), 0u) << "a band is not dragged away";
    EXPECT_EQ(pBar->GetBarStyle() & CBRS_GRIPPER, 0u) << "the rebar draws the grippers";
    EXPECT_EQ(rebar_.FindBand(pBar), i);
  }
  EXPECT_EQ(rebar_.FindBand(pDocked), -1);

  pBars->Remove(pFirst);
  EXPECT_EQ(rebar_.SendMessage(RB_GETBANDCOUNT), 1);
  EXPECT_EQ(Band(0).hwndChild, pSecond->GetSafeHwnd());
  pBars->Remove(pDocked);  // not a band: the rebar is left alone
  EXPECT_EQ(rebar_.SendMessage(RB_GETBANDCOUNT), 1);
}

TEST_F(ReBarHost, Picture)
{
  ASSERT_TRUE(rebar_.Create(&frame_));
  CTKCommandBars* pBars = frame_.GetCommandBars();
  CTKToolBar* pFirst = pBars->AddCustomBar("Мои кнопки", 1001);
  CTKToolBar* pSecond = pBars->AddCustomBar("Ещё кнопки", 1002);
  ASSERT_TRUE(pFirst && pSecond);
  Fill(pFirst, 40001, {"Опора", "Светильник", "Расчёт"});
  Fill(pSecond, 40011, {"Протокол", "Экспорт"});
  frame_.RecalcLayout();
  cbtest::Pump();
  frame_.UpdateWindow();
  for (CWnd* pWnd : {static_cast<CWnd*>(&rebar_), static_cast<CWnd*>(pFirst), static_cast<CWnd*>(pSecond)})
    pWnd->UpdateWindow();
  cbtest::Pump();

  CRect rcFirst;
  CRect rcSecond;
  pFirst->GetWindowRect(&rcFirst);
  pSecond->GetWindowRect(&rcSecond);
  EXPECT_EQ(rcSecond.top, rcFirst.bottom) << "the bands stand one under the other";
  EXPECT_EQ(rcFirst.Width(), rcSecond.Width()) << "each as wide as the rebar";

  gdi::Surface screen;
  user::ComposeScreen(screen);
  CRect rc;
  frame_.GetWindowRect(&rc);
  const int cx = rc.Width();
  const int cy = std::min<int>(rc.Height(), rcSecond.bottom + 40);
  gdi::Surface picture(cx, cy);
  for (int y = 0; y < cy; ++y)
    for (int x = 0; x < cx; ++x)
      picture.Pixels()[static_cast<size_t>(y) * cx + x] = screen.Pixel(rc.left + x, rc.top + y);
  EXPECT_TRUE(gdi::SavePng(picture, std::string(TESMIRA_ARTIFACTS_DIR) + "/toolkit_commandbars_rebar.png"));
}

}  // namespace

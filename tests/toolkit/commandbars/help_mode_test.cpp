// The frame's context-help mode as the bars take part in it: a click asks for the help of the command under it
// instead of running it, a menu opens so that its items can be asked, keys pass the bars by, Esc leaves.
#include "tests/toolkit/commandbars/bar_frame.h"

#include "platform/gdi/png.h"
#include "platform/gdi/surface.h"
#include "platform/shell/htmlhelp.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "toolkit/paint/keyboard_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using cbtest::CTestBar;
using cbtest::CTestFrame;

constexpr UINT kProbe = WM_APP + 11;

// Answers, while the mode runs, what the bars say about themselves then.
class CProbe : public CWnd {
public:
  CTKCommandBar* m_pBar = nullptr;
  CPoint m_ptMenu;    // screen: over a popup control without command
  CPoint m_ptButton;  // screen: over a button
  std::vector<LRESULT> m_answers;
  BOOL m_bHelpMode = FALSE;
  int m_nKey = -1;

protected:
  LRESULT OnProbe(WPARAM, LPARAM)
  {
    m_bHelpMode = m_pBar->IsHelpMode();
    for (CPoint pt : {m_ptMenu, m_ptButton})
      m_answers.push_back(m_pBar->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y)));
    CPoint client = m_ptButton;
    m_pBar->ScreenToClient(&client);
    m_answers.push_back(m_pBar->SendMessage(WM_HELPHITTEST, 0, MAKELPARAM(client.x, client.y)));
    m_nKey = m_pBar->OnHookKeyDown(VK_DOWN, 0);
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CProbe, CWnd)
  ON_MESSAGE(kProbe, &CProbe::OnProbe)
END_MESSAGE_MAP()

class HelpMode : public ::testing::Test {
protected:
  void SetUp() override
  {
    shell::SetHelpHandler([this](const shell::HelpRequest& r) {
      requests_.push_back(r);
      return true;
    });
    ASSERT_TRUE(frame_.Make(500, 300));
    frame_.ShowWindow(SW_SHOW);
    ::SetActiveWindow(frame_.GetSafeHwnd());
    user::InjectMouseMove(CPoint(450, 250));
    cbtest::Pump();
    pMenu_ = frame_.AddBar(tkBarTypeMenuBar, CRect(0, 0, 500, 24), 128);
    pTools_ = frame_.AddBar(tkBarTypeNormal, CRect(0, 24, 500, 52));
    ASSERT_TRUE(pMenu_ && pTools_);
    CTKControl* pButton = pTools_->GetControls()->Add(tkControlButton, 57607);
    pButton->SetCaption("Print");
    pButton->SetStyle(3);  // its caption shows
    pTools_->OnRecalcLayout();
    cbtest::Pump();
  }
  void TearDown() override
  {
    frame_.GetCommandBars()->ClosePopups();
    cbtest::Pump();
    shell::SetHelpHandler(nullptr);
  }
  CPoint Screen(CTKCommandBar* pBar, int nIndex)
  {
    CPoint pt = pBar->GetControl(nIndex)->GetRect().CenterPoint();
    pBar->ClientToScreen(&pt);
    return pt;
  }
  std::vector<DWORD_PTR> Contexts() const
  {
    std::vector<DWORD_PTR> out;
    for (const shell::HelpRequest& r : requests_) {
      EXPECT_EQ(r.command, HH_HELP_CONTEXT);
      out.push_back(r.context);
    }
    return out;
  }

  CTestFrame frame_;
  CTestBar* pMenu_ = nullptr;
  CTestBar* pTools_ = nullptr;
  std::vector<shell::HelpRequest> requests_;
};

TEST_F(HelpMode, AClickGivesTheHelpOfWhatIsUnderItInsteadOfRunningIt)
{
  struct Case {
    const char* what;
    std::vector<CPoint> clicks;  // screen
    UINT key;                    // pressed after the clicks; 0: none
    std::vector<DWORD_PTR> contexts;
  };
  const Case cases[] = {
      {"a toolbar button: its command's help", {Screen(pTools_, 0)}, 0, {0x10000 + 57607}},
      {"a menu opens and its item (New) is asked", {Screen(pMenu_, 0), CPoint(0, 0)}, 0, {0x10000 + 57600}},
      {"the frame's own area: the frame's help", {CPoint(300, 200)}, 0, {0x20000}},
      {"Esc leaves without help", {}, VK_ESCAPE, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    requests_.clear();
    frame_.m_log.clear();
    for (CPoint pt : c.clicks) {
      if (pt == CPoint(0, 0)) {
        // The first item of the menu the previous click opened, where it lies once open.
        CTKControl* pFile = pMenu_->GetControl(0);
        ASSERT_TRUE(pFile->GetCommandBar() != nullptr);
        pt = CPoint(Screen(pMenu_, 0).x, Screen(pMenu_, 0).y + 20);
      }
      user::InjectClick(pt);
    }
    if (c.key != 0)
      user::InjectKeyPress(c.key);
    frame_.OnContextHelp();
    cbtest::Pump();
    EXPECT_FALSE(frame_.IsHelpMode());
    EXPECT_EQ(Contexts(), c.contexts);
    EXPECT_EQ(frame_.m_log, std::vector<std::string>{}) << "nothing was executed";
    EXPECT_EQ(pMenu_->GetPopuped(), -1) << "a menu opened in the mode closes with it";
    EXPECT_EQ(::GetCapture(), nullptr);
  }
}

TEST_F(HelpMode, TheBarsAnswerAsTheModeAsks)
{
  CProbe probe;
  probe.CreateEx(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr);
  probe.m_pBar = pMenu_;
  probe.m_ptMenu = Screen(pMenu_, 0);
  // The menu bar gets a button of its own beside its menus.
  CTKControl* pButton = pMenu_->GetControls()->Add(tkControlButton, 57603);
  pButton->SetCaption("Save");
  pMenu_->OnRecalcLayout();
  probe.m_ptButton = Screen(pMenu_, pButton->GetIndex());
  ::PostMessage(probe.GetSafeHwnd(), kProbe, 0, 0);
  user::InjectKeyPress(VK_ESCAPE);
  frame_.OnContextHelp();
  EXPECT_TRUE(probe.m_bHelpMode);
  EXPECT_EQ(probe.m_answers, (std::vector<LRESULT>{HTMENU, HTCLIENT, 0x10000 + 57603}));
  EXPECT_EQ(probe.m_nKey, 2) << "keys pass the bars by to the focus";
  EXPECT_FALSE(pMenu_->IsHelpMode());
  EXPECT_EQ(pMenu_->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(probe.m_ptMenu.x, probe.m_ptMenu.y)), HTCLIENT);
  EXPECT_EQ(pMenu_->SendMessage(WM_HELPHITTEST, 0, 0), 0) << "outside the mode nobody answers for the bar";
  probe.DestroyWindow();
}

TEST_F(HelpMode, ShiftF1AsksForTheContextHelpCommand)
{
  MSG msg{};
  msg.hwnd = frame_.GetSafeHwnd();
  msg.message = WM_KEYDOWN;
  msg.wParam = VK_F1;
  user::InjectKey(VK_SHIFT, true);
  cbtest::Pump();
  frame_.m_log.clear();
  EXPECT_TRUE(frame_.PreTranslateMessage(&msg));
  user::InjectKey(VK_SHIFT, false);
  cbtest::Pump();
  EXPECT_EQ(frame_.m_log, std::vector<std::string>{"WM_COMMAND 57669"});
  frame_.m_log.clear();
  EXPECT_FALSE(frame_.PreTranslateMessage(&msg)) << "F1 alone is not the mode's";
}

TEST_F(HelpMode, PictureOfAMenuOpenedInTheMode)
{
  // The File menu opened by a click in the mode. Timers come only when no input waits: by then the click has
  // opened the menu; the picture is taken and Esc leaves the mode.
  struct CShot : CWnd {
    CTKCommandBar* pMenu = nullptr;
    BOOL bSaved = FALSE;
    BOOL bHelpMode = FALSE;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
      if (message != WM_TIMER)
        return CWnd::OnWndMsg(message, wParam, lParam, pResult);
      KillTimer(1);
      bHelpMode = pMenu->IsHelpMode();
      CWnd* pPopup = pMenu->GetControl(0)->GetCommandBar();
      if (pPopup && pPopup->GetSafeHwnd() && pPopup->IsWindowVisible()) {
        pPopup->UpdateWindow();
        gdi::Surface screen;
        user::ComposeScreen(screen);
        CRect rc;
        pPopup->GetWindowRect(&rc);
        const int cx = 500;
        const int cy = std::max<int>(rc.bottom + 8, 120);
        gdi::Surface picture(cx, cy);
        for (int y = 0; y < cy; ++y)
          for (int x = 0; x < cx; ++x)
            picture.Pixels()[static_cast<size_t>(y) * cx + x] = screen.Pixel(x, y);
        bSaved = gdi::SavePng(picture, std::string(TESMIRA_ARTIFACTS_DIR) + "/toolkit_commandbars_help_mode.png");
      }
      user::InjectKeyPress(VK_ESCAPE);
      return TRUE;
    }
  } shot;
  shot.pMenu = pMenu_;
  shot.CreateEx(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr);
  user::InjectClick(Screen(pMenu_, 0));
  user::InjectMouseMove(CPoint(Screen(pMenu_, 0).x + 10, Screen(pMenu_, 0).y + 40));
  shot.SetTimer(1, 20, nullptr);
  frame_.OnContextHelp();
  EXPECT_TRUE(shot.bHelpMode);
  EXPECT_TRUE(shot.bSaved) << "the menu was open in the mode";
  EXPECT_TRUE(requests_.empty()) << "Esc left without help";
  EXPECT_EQ(pMenu_->GetPopuped(), -1);
  shot.DestroyWindow();
}

}  // namespace

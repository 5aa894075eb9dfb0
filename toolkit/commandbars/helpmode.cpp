// The frame's context-help mode: what the bars need of it. The mode runs its own loop on the frame's capture, so
// that no click reaches a window while it lasts; a click asks the window under it for a help id instead.
#include "toolkit/commandbars/commandbars.h"

#include "platform/shell/htmlhelp.h"

namespace {

CPoint ScreenPoint(const MSG& msg)
{
  CPoint pt(GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam));
  if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST)
    ::ClientToScreen(msg.hwnd, &pt);
  return pt;
}

}  // namespace

BOOL CTKFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
  if (CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
    return TRUE;
  if (nID != TK_ID_CONTEXT_HELP || (nCode != CN_COMMAND && nCode != CN_UPDATE_COMMAND_UI))
    return FALSE;
  // The framework's handler: taken when the application gives the command none of its own.
  if (nCode == CN_UPDATE_COMMAND_UI)
    static_cast<CCmdUI*>(pExtra)->Enable(!m_bHelpMode);
  else if (pHandlerInfo == nullptr)
    OnContextHelp();
  return TRUE;
}

DWORD_PTR CTKFrameWnd::HelpHitTest(HWND hWnd, CPoint ptScreen) const
{
  for (int i = 0; hWnd != nullptr && i < 64; ++i) {
    CPoint pt = ptScreen;
    ::ScreenToClient(hWnd, &pt);
    if (LRESULT lResult = ::SendMessage(hWnd, WM_HELPHITTEST, 0, MAKELPARAM(pt.x, pt.y)); lResult != 0)
      return static_cast<DWORD_PTR>(lResult);
    if (hWnd == m_hWnd)
      break;
    hWnd = ::GetParent(hWnd);
  }
  return 0;
}

void CTKFrameWnd::OnContextHelp()
{
  if (m_bHelpMode || !GetSafeHwnd() || (::GetCapture() != nullptr && ::GetCapture() != m_hWnd))
    return;
  if (m_pCommandBars)
    m_pCommandBars->ClosePopups();
  m_bHelpMode = TRUE;
  const HCURSOR hHelp = ::LoadCursor(nullptr, IDC_HELP);
  ::SetCapture(m_hWnd);
  ::SetCursor(hHelp);
  BOOL bHelp = FALSE;
  DWORD_PTR dwContext = 0;
  MSG msg{};
  while (m_bHelpMode && ::GetCapture() == m_hWnd) {
    if (!::GetMessage(&msg, nullptr, 0, 0)) {
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE)
      break;
    if (msg.message == WM_RBUTTONDOWN || msg.message == WM_NCRBUTTONDOWN)
      break;
    if (msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE) {
      ::SetCursor(hHelp);
      continue;
    }
    if (msg.message == WM_LBUTTONUP || msg.message == WM_LBUTTONDBLCLK || msg.message == WM_NCLBUTTONUP)
      continue;
    if (msg.message != WM_LBUTTONDOWN && msg.message != WM_NCLBUTTONDOWN) {
      ::TranslateMessage(&msg);
      ::DispatchMessage(&msg);
      continue;
    }
    const CPoint pt = ScreenPoint(msg);
    HWND hWnd = ::WindowFromPoint(pt);
    if (hWnd != nullptr &&
        ::SendMessage(hWnd, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y)) == HTMENU) {
      // A menu opens in help mode: its items are asked at the next click.
      ::SendMessage(hWnd, WM_NCLBUTTONDOWN, HTMENU, MAKELPARAM(pt.x, pt.y));
      if (m_bHelpMode && ::GetCapture() != m_hWnd)
        ::SetCapture(m_hWnd);
      ::SetCursor(hHelp);
      continue;
    }
    dwContext = hWnd != nullptr ? HelpHitTest(hWnd, pt) : 0;
    if (dwContext == 0)
      dwContext = TK_HID_WINDOW + m_nIDHelp;
    bHelp = TRUE;
    break;
  }
  m_bHelpMode = FALSE;
  if (::GetCapture() == m_hWnd)
    ::ReleaseCapture();
  ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
  if (m_pCommandBars)
    m_pCommandBars->ClosePopups();
  if (bHelp)
    WinHelp(dwContext, TK_HELP_CONTEXT);
}

void CTKFrameWnd::WinHelp(DWORD_PTR dwData, UINT nCmd)
{
  if (nCmd == TK_HELP_CONTEXT)
    HtmlHelp(m_hWnd, shell::ProgramHelpFile().c_str(), HH_HELP_CONTEXT, dwData);
}

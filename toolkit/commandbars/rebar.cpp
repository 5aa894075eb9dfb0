#include "toolkit/commandbars/rebar.h"

#include "toolkit/commandbars/dockbar.h"
#include "toolkit/commandbars/toolbar.h"

IMPLEMENT_DYNAMIC(CTKReBar, CReBar)

BOOL CTKReBar::AddToolBar(CTKToolBar* pToolBar, DWORD dwStyle)
{
  if (!pToolBar || !pToolBar->GetSafeHwnd() || !GetSafeHwnd())
    return FALSE;
  CSize size = pToolBar->CalcLayout(32000, LM_HORZ | LM_HORZDOCK | LM_COMMIT);
  pToolBar->MoveWindow(0, 0, size.cx, size.cy);
  if (CTKDockBar* pDockBar = pToolBar->GetDockBar())
    pDockBar->RemoveCommandBar(pToolBar, -1);
  pToolBar->SetFlags(0);
  pToolBar->SetBarStyle(pToolBar->GetBarStyle() & ~CBRS_GRIPPER);
  if (!AddBar(pToolBar, nullptr, nullptr, dwStyle))
    return FALSE;
  REBARBANDINFO info;
  info.fMask = RBBIM_ID;
  info.wID = pToolBar->GetBarID();
  SendMessage(RB_SETBANDINFO, static_cast<WPARAM>(GetBandCount() - 1), reinterpret_cast<LPARAM>(&info));
  return TRUE;
}

int CTKReBar::FindBand(CTKToolBar* pToolBar)
{
  if (!pToolBar || !GetSafeHwnd())
    return -1;
  for (int i = static_cast<int>(SendMessage(RB_GETBANDCOUNT)) - 1; i >= 0; --i) {
    REBARBANDINFO info;
    info.fMask = RBBIM_CHILD;
    if (SendMessage(RB_GETBANDINFO, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&info)) &&
        info.hwndChild == pToolBar->GetSafeHwnd())
      return i;
  }
  return -1;
}

// CTKReBar: a rebar that holds toolbars of the command bars as bands. When the site has one (id AFX_IDW_REBAR),
// the command bars hand it the toolbars they add and take back those they remove.
#pragma once

#include "platform/mfc/afxext.h"

class CTKToolBar;

class CTKReBar : public CReBar {
  DECLARE_DYNAMIC(CTKReBar)
public:
  // Makes the toolbar the next band: laid out as one row, out of its dock row, without docking or gripper; the
  // band's id is the bar id. FALSE when the bar has no window.
  BOOL AddToolBar(CTKToolBar* pToolBar, DWORD dwStyle = RBBS_GRIPPERALWAYS | RBBS_FIXEDBMP);
  // The band that holds the bar's window, searched from the last band back; -1 when none does.
  int FindBand(CTKToolBar* pToolBar);
};

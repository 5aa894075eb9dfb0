#include "toolkit/docking/dragpreview.h"

#include <algorithm>
#include <array>

namespace {

constexpr DWORD kPopupExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
constexpr UINT kShowFlags = SWP_NOACTIVATE | SWP_SHOWWINDOW;

using SetLayeredFn = BOOL (*)(HWND, COLORREF, BYTE, DWORD);

CString PreviewClass() { return AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW)); }

// A triangle pointing to the side (0 left, 1 right, 2 top, 3 bottom), within the square around the centre.
std::array<POINT, 3> Arrow(CPoint c, int nSide, int r)
{
  switch (nSide) {
  case 0: return {POINT{c.x - r, c.y}, POINT{c.x + r / 2, c.y - r}, POINT{c.x + r / 2, c.y + r}};
  case 1: return {POINT{c.x + r, c.y}, POINT{c.x - r / 2, c.y - r}, POINT{c.x - r / 2, c.y + r}};
  case 2: return {POINT{c.x, c.y - r}, POINT{c.x - r, c.y + r / 2}, POINT{c.x + r, c.y + r / 2}};
  default: return {POINT{c.x, c.y + r}, POINT{c.x - r, c.y - r / 2}, POINT{c.x + r, c.y - r / 2}};
  }
}

}  // namespace

// ---- The translucent rectangle

BOOL CTKDockingPaneContextAlphaWnd::Create(FARPROC pfnSetLayeredWindowAttributes)
{
  if (pfnSetLayeredWindowAttributes == nullptr)
    return FALSE;
  if (!CreateEx(kPopupExStyle | WS_EX_LAYERED, PreviewClass(), "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr))
    return FALSE;
  reinterpret_cast<SetLayeredFn>(pfnSetLayeredWindowAttributes)(m_hWnd, 0, kAlpha, LWA_ALPHA);
  return TRUE;
}

void CTKDockingPaneContextAlphaWnd::Show(const CRect& rcScreen)
{
  if (!GetSafeHwnd())
    return;
  if (rcScreen.IsRectEmpty()) {
    ShowWindow(SW_HIDE);
    return;
  }
  ::SetWindowPos(m_hWnd, HWND_TOPMOST, rcScreen.left, rcScreen.top, rcScreen.Width(), rcScreen.Height(), kShowFlags);
  Invalidate(FALSE);
  UpdateWindow();
}

BOOL CTKDockingPaneContextAlphaWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  if (message == WM_MOUSEACTIVATE) {
    if (pResult)
      *pResult = MA_NOACTIVATE;
    return TRUE;
  }
  if (message == WM_ERASEBKGND) {
    if (pResult)
      *pResult = 1;
    return TRUE;
  }
  if (message != WM_PAINT)
    return CWnd::OnWndMsg(message, wParam, lParam, pResult);
  PAINTSTRUCT ps;
  CDC* pDC = CDC::FromHandle(::BeginPaint(m_hWnd, &ps));
  CRect rc;
  GetClientRect(&rc);
  const COLORREF clr = ::GetSysColor(COLOR_HIGHLIGHT);
  pDC->FillSolidRect(rc, clr);
  // A darker edge keeps the rectangle's bounds readable over a background of its own colour.
  const COLORREF clrEdge = RGB(GetRValue(clr) / 2, GetGValue(clr) / 2, GetBValue(clr) / 2);
  pDC->Draw3dRect(rc, clrEdge, clrEdge);
  ::EndPaint(m_hWnd, &ps);
  if (pResult)
    *pResult = 0;
  return TRUE;
}

// ---- Stickers

CSize CTKDockingPaneContextStickerWnd::WindowSize() const
{
  return m_nKind == TK_STICKER_CROSS ? CSize(3 * kButton, 3 * kButton) : CSize(kButton, kButton);
}

CRect CTKDockingPaneContextStickerWnd::PartRect(int nPart) const
{
  const int b = kButton;
  if (m_nKind != TK_STICKER_CROSS)
    return nPart == m_nKind ? CRect(0, 0, b, b) : CRect();
  switch (nPart) {
  case 0: return CRect(0, b, b, 2 * b);
  case 1: return CRect(2 * b, b, 3 * b, 2 * b);
  case 2: return CRect(b, 0, 2 * b, b);
  case 3: return CRect(b, 2 * b, 2 * b, 3 * b);
  case TK_STICKER_CENTRE: return m_bCentre ? CRect(b, b, 2 * b, 2 * b) : CRect();
  default: return CRect();
  }
}

BOOL CTKDockingPaneContextStickerWnd::Create(CPoint ptCentre)
{
  const CSize size = WindowSize();
  if (!CreateEx(kPopupExStyle, PreviewClass(), "", WS_POPUP, ptCentre.x - size.cx / 2, ptCentre.y - size.cy / 2,
                size.cx, size.cy, nullptr, nullptr))
    return FALSE;
  UpdateShape();
  return TRUE;
}

void CTKDockingPaneContextStickerWnd::UpdateShape()
{
  if (m_nKind != TK_STICKER_CROSS || !GetSafeHwnd())
    return;
  // The cross is a plus: the corners between its arms belong to what lies below.
  CRgn shape;
  shape.CreateRectRgn(0, 0, 0, 0);
  for (int nPart = 0; nPart <= TK_STICKER_CENTRE; ++nPart) {
    CRect rc = nPart == TK_STICKER_CENTRE ? CRect(kButton, kButton, 2 * kButton, 2 * kButton) : PartRect(nPart);
    CRgn part;
    part.CreateRectRgnIndirect(&rc);
    shape.CombineRgn(&shape, &part, RGN_OR);
  }
  ::SetWindowRgn(m_hWnd, static_cast<HRGN>(shape.Detach()), TRUE);
}

void CTKDockingPaneContextStickerWnd::MoveTo(CPoint ptCentre)
{
  const CSize size = WindowSize();
  ::SetWindowPos(m_hWnd, HWND_TOPMOST, ptCentre.x - size.cx / 2, ptCentre.y - size.cy / 2, 0, 0,
               kShowFlags | SWP_NOSIZE);  // A drag's loop paints only when its queue runs dry: the sticker must show at once.
  UpdateWindow();
}

int CTKDockingPaneContextStickerWnd::HitTest(CPoint ptScreen) const
{
  if (!GetSafeHwnd() || !IsWindowVisible())
    return -1;
  ScreenToClient(&ptScreen);
  for (int nPart = 0; nPart <= TK_STICKER_CENTRE; ++nPart) {
    if (PartRect(nPart).PtInRect(ptScreen))
      return nPart;
  }
  return -1;
}

void CTKDockingPaneContextStickerWnd::SetHot(int nPart)
{
  if (nPart == m_nHot)
    return;
  m_nHot = nPart;
  if (GetSafeHwnd()) {
    Invalidate(FALSE);
    UpdateWindow();
  }
}

void CTKDockingPaneContextStickerWnd::SetCentre(BOOL bCentre)
{
  if (bCentre == m_bCentre)
    return;
  m_bCentre = bCentre;
  if (GetSafeHwnd()) {
    Invalidate(FALSE);
    UpdateWindow();
  }
}

void CTKDockingPaneContextStickerWnd::DrawButton(CDC* pDC, CRect rc, int nPart) const
{
  const BOOL bHot = nPart == m_nHot;
  COLORREF clrFace;
  COLORREF clrGlyph;
  if (m_bStyle2005) {
    clrFace = bHot ? RGB(255, 231, 162) : RGB(247, 247, 247);
    clrGlyph = RGB(49, 106, 197);
    pDC->FillSolidRect(rc, clrFace);
    pDC->Draw3dRect(rc, RGB(132, 132, 132), RGB(132, 132, 132));
  } else {
    clrFace = bHot ? ::GetSysColor(COLOR_HIGHLIGHT) : ::GetSysColor(COLOR_BTNFACE);
    clrGlyph = bHot ? ::GetSysColor(COLOR_HIGHLIGHTTEXT) : ::GetSysColor(COLOR_BTNTEXT);
    pDC->FillSolidRect(rc, clrFace);
    pDC->Draw3dRect(rc, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
  }
  // A small window whose title strip lies on the side the pane would take; the centre shows a page with a tab.
  CRect rcWindow = rc;
  rcWindow.DeflateRect(8, 8);
  const COLORREF clrFrame = m_bStyle2005 ? RGB(82, 82, 82) : clrGlyph;
  pDC->Draw3dRect(rcWindow, clrFrame, clrFrame);
  CRect rcStrip = rcWindow;
  switch (nPart) {
  case 0: rcStrip.right = rcStrip.left + rcWindow.Width() / 2; break;
  case 1: rcStrip.left = rcStrip.right - rcWindow.Width() / 2; break;
  case 2: rcStrip.bottom = rcStrip.top + rcWindow.Height() / 2; break;
  case 3: rcStrip.top = rcStrip.bottom - rcWindow.Height() / 2; break;
  default: rcStrip.DeflateRect(3, 3); rcStrip.bottom -= 3; break;
  }
  pDC->FillSolidRect(rcStrip, clrGlyph);
  if (nPart == TK_STICKER_CENTRE) {
    pDC->FillSolidRect(rcWindow.left + 3, rcWindow.bottom - 4, 5, 3, clrGlyph);
    return;
  }
  // The arrow beside the window, pointing outwards.
  CPoint c = rc.CenterPoint();
  const int r = 3;
  const int nOffset = kButton / 2 - 4;
  c.x += nPart == 0 ? -nOffset : nPart == 1 ? nOffset : 0;
  c.y += nPart == 2 ? -nOffset : nPart == 3 ? nOffset : 0;
  std::array<POINT, 3> arrow = Arrow(c, nPart, r);
  CBrush brush(clrGlyph);
  CPen pen(PS_SOLID, 1, clrGlyph);
  CBrush* pOldBrush = pDC->SelectObject(&brush);
  CPen* pOldPen = pDC->SelectObject(&pen);
  pDC->Polygon(arrow.data(), static_cast<int>(arrow.size()));
  pDC->SelectObject(pOldPen);
  pDC->SelectObject(pOldBrush);
}

void CTKDockingPaneContextStickerWnd::Draw(CDC* pDC) const
{
  if (m_nKind == TK_STICKER_CROSS) {
    // The centre square's frame joins the arms.
    const COLORREF clrBack = m_bStyle2005 ? RGB(222, 222, 222) : ::GetSysColor(COLOR_BTNFACE);
    pDC->FillSolidRect(CRect(0, 0, 3 * kButton, 3 * kButton), clrBack);
    for (int nPart = 0; nPart <= TK_STICKER_CENTRE; ++nPart) {
      if (CRect rc = PartRect(nPart); !rc.IsRectEmpty())
        DrawButton(pDC, rc, nPart);
    }
    return;
  }
  DrawButton(pDC, PartRect(m_nKind), m_nKind);
}

BOOL CTKDockingPaneContextStickerWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  if (message == WM_MOUSEACTIVATE) {
    if (pResult)
      *pResult = MA_NOACTIVATE;
    return TRUE;
  }
  if (message == WM_ERASEBKGND) {
    if (pResult)
      *pResult = 1;
    return TRUE;
  }
  if (message != WM_PAINT)
    return CWnd::OnWndMsg(message, wParam, lParam, pResult);
  PAINTSTRUCT ps;
  CDC* pDC = CDC::FromHandle(::BeginPaint(m_hWnd, &ps));
  Draw(pDC);
  ::EndPaint(m_hWnd, &ps);
  if (pResult)
    *pResult = 0;
  return TRUE;
}

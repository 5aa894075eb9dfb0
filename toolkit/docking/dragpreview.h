// What a pane drag may show instead of the inverted outline, when the manager's switches ask for it: a
// translucent rectangle where the pane would go, and docking stickers, the buttons the pointer is dropped on to
// choose a side of a group, of the client area or of the whole layout, or the group itself (as a tab).
#pragma once

#include "platform/mfc/afxwin.h"

// The parts of a sticker: a side (the docking directions 0-3) or the centre of a cross.
inline constexpr int TK_STICKER_CENTRE = 4;
// A sticker window's kind beside the four single sides.
inline constexpr int TK_STICKER_CROSS = 5;

// A borderless topmost window filled with the selection colour and made translucent through
// SetLayeredWindowAttributes (as the drag context found it in USER32).
class CTKDockingPaneContextAlphaWnd : public CWnd {
public:
  static constexpr BYTE kAlpha = 100;
  BOOL Create(FARPROC pfnSetLayeredWindowAttributes);
  // Moved over the screen rectangle and shown; an empty rectangle hides it.
  void Show(const CRect& rcScreen);

protected:
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void PostNcDestroy() override {}
};

// One sticker: a single arrow button for a side of the whole layout, or the cross of five buttons shown over the
// group (or client area) under the pointer. Two looks: the Visual Studio 2005 one of the manager's sticker style,
// else a plain raised one.
class CTKDockingPaneContextStickerWnd : public CWnd {
public:
  static constexpr int kButton = 30;
  CTKDockingPaneContextStickerWnd(int nKind, BOOL bStyle2005) : m_nKind(nKind), m_bStyle2005(bStyle2005) {}
  // Made hidden, its centre at the screen point.
  BOOL Create(CPoint ptCentre);
  void MoveTo(CPoint ptCentre);
  // The part under the screen point, -1 when none (or the window is hidden).
  int HitTest(CPoint ptScreen) const;
  void SetHot(int nPart);
  // The cross over the client area has no centre: the client area takes no tabs.
  void SetCentre(BOOL bCentre);
  int GetKind() const { return m_nKind; }
  int GetHot() const { return m_nHot; }
  // A part's rectangle in the window's client coordinates; empty for a part the sticker does not have.
  CRect PartRect(int nPart) const;

protected:
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void PostNcDestroy() override {}
  void Draw(CDC* pDC) const;
  void DrawButton(CDC* pDC, CRect rc, int nPart) const;
  CSize WindowSize() const;
  void UpdateShape();

  int m_nKind;
  BOOL m_bStyle2005;
  int m_nHot = -1;
  BOOL m_bCentre = TRUE;
};

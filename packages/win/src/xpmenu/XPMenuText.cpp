// Item texts and icons of the flat look.
#include <QAction>
#include <QImage>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>

#include "tvwin/XPColors.h"
#include "tvwin/XPMenu.h"
#include "xpmenu/GdiCanvas.h"

namespace {

// The bar has to be the button's direct parent; a null sender casts to null and gives false.
bool IsToolButton(const QObject* sender) {
  auto* button = qobject_cast<const QToolButton*>(sender);
  return button && qobject_cast<const QToolBar*>(button->parentWidget());
}

}  // namespace

// The colour tests run in order, so disabled wins over selected. A disabled tool button leaves
// through the off-screen branch; the code after it serves the other senders and states.
void TXPMenu::DrawTheText(QObject* sender, const QString& text, const QString& shortcut, GdiCanvas& c,
                          TRect TR, bool selected, bool enabled, bool isDefault, bool topLevel, bool rtl,
                          const QFont& font, TColor fontColor, unsigned format) {
  const TXPWorkingColors& w = colors_;
  c.SetFont(font);
  TColor color = ColorToRGB(fontColor);
  if (selected) color = w.SelectText;
  if (!enabled) color = w.DisabledText;
  const int th = c.TextHeight("W");

  if (!enabled && IsToolButton(sender)) {
    // Drawn off-screen on the canvas's brush and copied in one piece.
    TR.Top += (TR.Height() - th) / 2;
    // A QImage without area is null and cannot be painted on, so a rectangle with no room left
    // ends the draw here.
    if (TR.Width() <= 0 || TR.Height() <= 0) return;
    QImage off(TR.Width(), TR.Height(), QImage::Format_ARGB32);
    off.fill(ColorToQColor(c.BrushColor()));
    {
      // The inner braces end this painter before the finished image is copied to the canvas.
      QPainter p(&off);
      GdiCanvas oc(p);
      oc.SetFont(font);
      oc.SetTextColor(color);
      oc.DrawText(text, {0, 0, TR.Width(), TR.Height()}, format | DT_VCENTER);
    }
    c.Painter().drawImage(TR.Left, TR.Top, off);
    return;
  }

  if (topLevel && selected && useSystemColors_) color = TopMenuFontColor(w.IconColumn);
  TR.Top += (TR.Height() - th) / 2;

  if (isDefault && enabled) {
    // Four shaded passes under the text make it look bold.
    const TColor under = selected && DrawSelect ? w.SelectFill : topLevel ? w.MenuBar : w.Menu;
    struct Pass {
      int left, top, right, shade;
    };
    // The offsets move three edges and Bottom stays: {1, 2, 1, 30} turns (10, 4, 90, 20) into (11,
    // 6, 91, 20).
    const Pass passes[] = {{1, 0, 0, 30}, {1, 2, 1, 30}, {0, 1, 0, 40}, {1, 1, 1, 60}};
    for (const Pass& p : passes) {
      const TRect shifted{TR.Left + p.left, TR.Top + p.top, TR.Right + p.right, TR.Bottom};
      c.SetTextColor(GetShadeColor(nullptr, c.Pixel(shifted.Left, shifted.Top, under), p.shade));
      c.DrawText(text, shifted, format);
    }
  }
  c.SetTextColor(color);
  c.DrawText(text, TR, format);

  if (!shortcut.isEmpty()) {
    c.SetTextColor(highColor_ ? GetShadeColor(nullptr, color, -40) : color);
    TRect S = TR;
    if (rtl)
      S.Left += 10;
    else
      S.Right -= 10;
    c.DrawText(shortcut + " ", S, rtl ? DT_LEFT : DT_RIGHT);
  }
}

// B is a copy, so graying and dimming it here leave the caller's image as it was.
void TXPMenu::DrawIcon(QObject* sender, GdiCanvas& c, QImage B, const TRect& IR, bool hot, bool selected,
                       bool enabled, bool checked, bool topLevel, bool rtl) {
  if (B.isNull() || B.width() <= 0) return;
  int x, y;
  // A 16 pixel high icon gets max(3, 2) = 3 in an item 22 high and max(3, 6) = 6 in one 30 high.
  if (qobject_cast<QAction*>(sender)) {
    // Three pixels down at the standard item height, centred in taller items.
    y = IR.Top + std::max(3, (IR.Height() - B.height() - 1) / 2);
    if (B.width() < IconWidth)
      x = IR.Left + (IconWidth - B.width()) / 2 - 1;
    else
      x = rtl ? IR.Right - B.width() - 2 : IR.Left + 2;
  } else {
    x = IR.Left;
    y = IR.Top + 1;
  }
  if (topLevel) x = rtl ? IR.Right - B.width() - 5 : IR.Left + 1;
  if (hot && !topLevel && enabled && !checked && !selected) --x, --y;  // the icon rises
  if (!hot && enabled && !checked && highColor_) DimBitmap(B, DimLevel);
  if (!enabled) {
    GrayBitmap(B, GrayLevel);
    DimBitmap(B, 40);
  }
  if (hot && enabled && !checked) {
    // ToolBarDrawButton picks its hot face by the same test, so a change to one tone needs the
    // same change in the other.
    const TColor base = IsToolButton(sender) && highColor_ && !useSystemColors_
                            ? NewColor(nullptr, SelectColor, 68)
                            : colors_.SelectFill;
    // For a raised icon the shadow falls where the icon would have rested: from (10, 5) it rises
    // to (9, 4), and the shadow is drawn at (10, 5).
    DrawBitmapShadow(B, c.Painter(), x + 1, y + 1, GetShadeColor(nullptr, base, 50));
  }
  c.Painter().drawImage(x, y, B);
}

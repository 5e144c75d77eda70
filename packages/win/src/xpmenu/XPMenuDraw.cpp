// Measuring and drawing menu items, the selected top-level item, check marks,
// the gradient and the flat menu border.
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStyle>
#include <algorithm>
#include <cmath>

#include "tvwin/XPColors.h"
#include "tvwin/XPMenu.h"
#include "xpmenu/GdiCanvas.h"

namespace {

struct ItemTexts {
  QString caption;
  QString shortcut;
};

// An item's caption and shortcut text (after a tab in the text, else its key).
ItemTexts TextsOf(const QAction* item) {
  QString caption = item->text(), shortcut;
  // A shortcut written after a tab wins over the action's key sequence: "Open\tF3" gives the
  // caption "Open" and the shortcut "F3", whatever key is assigned.
  const qsizetype tab = caption.indexOf('\t');
  if (tab != -1) {
    shortcut = caption.mid(tab + 1);
    caption.truncate(tab);
  } else if (!item->shortcut().isEmpty()) {
    shortcut = item->shortcut().toString(QKeySequence::NativeText);
  }
  return {caption, shortcut.trimmed()};
}

// An item in an exclusive group gets the round mark, as choosing it clears the others.
bool IsRadioItem(const QAction* item) { return item->actionGroup() && item->actionGroup()->isExclusive(); }

}  // namespace

QImage TXPMenu::ItemPicture(QAction* item) const {
  // A null image stands for no picture; its width of 0 is what the callers test.
  if (item->icon().isNull() || !item->isIconVisibleInMenu()) return {};
  const int size = QApplication::style()->pixelMetric(QStyle::PM_SmallIconSize);
  return item->icon().pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
}

QSize TXPMenu::GetImageExtent(QAction* item, bool topLevel) const {
  QSize extent = ItemPicture(item).size();
  if (extent.isEmpty()) extent = QSize(0, 0);
  // Items below the top level reserve the icon column even without a picture, so that their
  // captions line up.
  if (!topLevel) extent.setWidth(std::max(extent.width(), IconWidth));
  return extent;
}

// width and height come in as minimums and are only raised, except that a separator's height is
// set to 4. Nothing changes while the component is inactive.
void TXPMenu::MeasureItem(QAction* sender, const QWidget* menu, int& width, int& height) {
  if (!active_) return;
  const bool separator = sender->isSeparator();
  const ItemTexts texts = TextsOf(sender);
  QString S = separator ? QString() : texts.caption;
  // The three letters reserve a gap between the caption and the shortcut.
  if (!texts.shortcut.isEmpty()) S += texts.shortcut + "WWW";
  const QFontMetrics fm(font_);
  int W = fm.horizontalAdvance(S) + 5;
  // The mnemonic marker isn't painted, so the width of one '&' is taken off again.
  if (S.contains('&')) W -= fm.horizontalAdvance('&');
  // A top-level item of the form's own menu bar.
  const bool topLevel = qobject_cast<const QMenuBar*>(menu) && form_ && form_->isAncestorOf(menu);
  const QSize extent = GetImageExtent(sender, topLevel);
  if (extent.width() > 0) W += extent.width();
  if (topLevel) W += 8;
  width = std::max(width, W);
  if (separator) {
    height = 4;
    return;
  }
  const int th = fm.height();
  // With a font height of 16 the text asks for 16 + 12 = 28 and a 16-pixel picture for 22, so the
  // item is 28 high.
  const int H = std::max(th + int(std::lround(0.75 * th)), extent.height() + 6);
  height = std::max(height, H);
}

void TXPMenu::DrawItem(QAction* sender, QPainter& canvas, const QRect& rect, bool selected) {
  if (!active_) return;
  // When painting straight onto a menu, the device is that menu. For another device, such as an
  // image, the menu is looked up among those showing the item; the last one found is used, and
  // with none nothing is drawn.
  const QWidget* menu = dynamic_cast<QWidget*>(canvas.device());
  if (!menu || !menu->actions().contains(sender)) {
    menu = nullptr;
    for (QObject* o : sender->associatedObjects())
      if (qobject_cast<QMenu*>(o) || qobject_cast<QMenuBar*>(o)) menu = static_cast<QWidget*>(o);
  }
  if (menu) MenueDrawItem(sender, menu, canvas, rect, selected);
}

// Paints in layers: background, selection, check mark, picture, then text or separator line. Later
// layers cover earlier ones, so the order matters.
void TXPMenu::MenueDrawItem(QAction* item, const QWidget* menu, QPainter& painter, const QRect& rect,
                            bool selected) {
  GdiCanvas c(painter);
  // Must come before the helpers below, which read colors_ and highColor_.
  SetGlobalColor(painter.device());
  const TXPWorkingColors& w = colors_;
  const bool separator = item->isSeparator();
  const bool topLevel = qobject_cast<const QMenuBar*>(menu) != nullptr;
  const bool rtl = menu->layoutDirection() == Qt::RightToLeft;
  const bool enabled = item->isEnabled();
  auto* popup = qobject_cast<const QMenu*>(menu);
  const bool isDefault = popup && popup->defaultAction() == item;
  const ItemTexts texts = TextsOf(item);
  c.SetFont(font_);
  TRect R = TRect::Of(rect);
  // R is one row taller than rect, so the selection frame's R.Bottom - 1 is the bottom edge of
  // rect itself.
  R.Bottom += 1;
  const QString text = " " + texts.caption;

  const QImage B = ItemPicture(item);
  const bool hasPicture = B.width() > 0;
  const TRect IC = rtl ? TRect{R.Right - IconWidth, R.Top, R.Right, R.Bottom}
                       : TRect{R.Left, R.Top, R.Left + IconWidth, R.Bottom};
  TRect CB;
  if (hasPicture) {
    CB = {IC.Left + 1, IC.Top + 2, IC.Right - 3, IC.Bottom - 2};
  } else {
    // Without a picture, the mark is a 10 by 10 box centred in the icon column: in a column 24
    // wide and 22 high it starts 7 from the left and 6 from the top.
    const int l = IC.Left + (IC.Width() - 10) / 2, t = IC.Top + (IC.Height() - 10) / 2;
    CB = {l, t, l + 10, t + 10};
  }
  // A picture wider than the column stretches the box towards the text, keeping its outer edge in
  // place.
  if (B.width() > IconWidth) {
    if (rtl)
      CB.Left = CB.Right - B.width();
    else
      CB.Right = CB.Left + B.width();
  }
  if (topLevel) CB.Top -= 1, CB.Bottom -= 1;

  TRect TR = R;
  if (!rtl) {
    // Text starts after the icon column, or after the picture if that reaches further. For a
    // top-level item at 0 with a 16-pixel picture, Left goes from 4 to 20, and the adjustment
    // below brings it back to 15.
    TR.Left = topLevel ? R.Left + 4 : R.Left + IconWidth;
    if (R.Left + B.width() > TR.Left) TR.Left = R.Left + B.width() + 4;
  } else {
    TR.Right = topLevel ? R.Right - 4 : R.Right - IconWidth;
    if (R.Right - B.width() < TR.Right) TR.Right = R.Right - B.width() - 8;
  }
  if (topLevel) {
    if (!hasPicture)
      TR = R;
    else if (rtl)
      TR.Right += 5;
    else
      TR.Left -= 5;
  }

  if (topLevel) {
    c.FillRect(R, w.MenuBar);
  } else if (Gradient && highColor_) {
    DrawGradient(c, {R.Left, R.Top, R.Right + 2, R.Bottom}, rtl);
  } else if (!(selected && !enabled)) {
    c.FillRect(R, w.Menu);
    c.FillRect(IC, w.IconColumn);
  }

  if (selected && DrawSelect) {
    if (topLevel) {
      DrawTopMenuItem(c, R, menuBarColor_, rtl);
    } else if (enabled) {
      c.SetBrush(w.SelectFill);
      c.SetPen(w.SelectBorder);
      c.Rectangle({R.Left, R.Top + 1, R.Right - (FlatMenu ? 1 : 0), R.Bottom - 1});
    }
  }

  DrawCheckedItem(item, selected, enabled, hasPicture, c, CB);
  DrawIcon(item, c, B, IC, selected, false, enabled, item->isChecked(), topLevel, rtl);

  if (separator) {
    // The line runs through the middle of the item and starts 7 pixels clear of the icon column.
    // LineTo leaves out its end point, so the line stays within TR.
    const int y = TR.Top + int(std::lround(TR.Height() / 2.0));
    c.SetPen(w.Separator);
    c.MoveTo(rtl ? TR.Left : TR.Left + 7, y);
    c.LineTo(rtl ? TR.Right - 7 : TR.Right, y);
  } else {
    unsigned format = 0;
    if (rtl) {
      TR.Right -= 3;
      format = DT_RIGHT | DT_RTLREADING;
    } else {
      TR.Left += 3;
    }
    DrawTheText(item, text, texts.shortcut, c, TR, selected, enabled, isDefault, topLevel, rtl, font_,
                fontColor_, format);
    if (item->menu() && !topLevel) {
      TColor arrow = selected ? w.SelectText : ColorToRGB(fontColor_);
      if (!enabled) arrow = w.DisabledText;
      DrawSubMenuArrow(c, R, arrow, rtl);
    }
  }
  // Done on each drawing, so that neighbouring items and sub-menus added since activation are
  // taken over as well.
  ActivateMenuItem(item);
}

// A sub-menu's arrow at the item's far end, as the menu window draws it.
void TXPMenu::DrawSubMenuArrow(GdiCanvas& c, const TRect& R, TColor color, bool rtl) {
  const int rows = 7, mid = R.Top + (R.Height() - rows) / 2;
  c.SetPen(color);
  for (int i = 0; i < rows; ++i) {
    // The rows are 1, 2, 3, 4, 3, 2 and 1 pixels long, which forms a triangle. LineTo omits the
    // end point, so a row has exactly len pixels.
    const int len = 4 - std::abs(3 - i);
    const int x = rtl ? R.Left + 12 : R.Right - 12;
    c.MoveTo(x, mid + i);
    c.LineTo(rtl ? x - len : x + len, mid + i);
  }
}

void TXPMenu::DrawTopMenuItem(GdiCanvas& c, const TRect& R, TColor barColor, bool rtl) {
  const TXPWorkingColors& w = colors_;
  c.FillRect(R, w.SelectFill);
  c.SetPen(w.SelectBorder);
  if (highColor_ && !rtl) {
    // The frame has no bottom line, so the item opens towards its drop-down menu. It ends 8 pixels
    // before the right edge to make room for the shadow.
    c.Polyline({{R.Left, R.Bottom - 1}, {R.Left, R.Top}, {R.Right - 8, R.Top}, {R.Right - 8, R.Bottom}});
    const TColor M = w.MenuBar;
    const int X = R.Right, Y = R.Top;
    auto shade = [&](int n) { return GetShadeColor(nullptr, M, n); };
    // Four overlapping fills build a stepped shadow. They start lower and end further left as they
    // go, so a rim of each earlier shade stays visible; reversing the order would cover the inner
    // steps. The polylines after them retouch the corner pixel by pixel.
    c.FillRect({X - 7, Y, X, R.Bottom}, shade(10));
    c.FillRect({X - 7, Y + 3, X - 2, R.Bottom}, shade(30));
    c.FillRect({X - 7, Y + 5, X - 3, R.Bottom}, shade(60));
    c.FillRect({X - 7, Y + 6, X - 5, R.Bottom}, shade(100));
    c.SetPen(M);
    c.Polyline({{X - 5, Y + 1}, {X - 1, Y + 1}, {X - 1, Y + 6}});
    c.Polyline({{X - 3, Y + 2}, {X - 2, Y + 2}, {X - 2, Y + 3}, {X - 3, Y + 3}});
    c.SetPen(shade(10));
    c.Polyline({{X - 6, Y + 3}, {X - 3, Y + 3}, {X - 3, Y + 6}, {X - 4, Y + 6}, {X - 4, Y + 3}});
    c.SetPen(shade(30));
    c.Polyline({{X - 5, Y + 5}, {X - 4, Y + 5}, {X - 4, Y + 9}});
    c.SetPen(shade(40));
    c.Polyline({{X - 6, Y + 5}, {X - 6, Y + 7}});
  } else {
    // Right-to-left menus and devices without high colour get a plain two-pixel strip instead: bar
    // colour in the top two rows and one shade below.
    c.Polyline({{R.Left, R.Bottom - 1}, {R.Left, R.Top}, {R.Right - 3, R.Top}, {R.Right - 3, R.Bottom}});
    c.FillRect({R.Right - 2, R.Top, R.Right, R.Top + 2}, barColor);
    c.FillRect({R.Right - 2, R.Top + 2, R.Right, R.Bottom}, GetShadeColor(nullptr, barColor, 70));
  }
}

void TXPMenu::DrawCheckedItem(QAction* item, bool selected, bool enabled, bool hasPicture, GdiCanvas& c,
                              const TRect& CB) {
  if (!item->isChecked()) return;
  const TXPWorkingColors& w = colors_;
  // A disabled item keeps the brush of the icon column it was drawn on.
  c.SetBrush(!enabled ? w.IconColumn : selected ? w.CheckedSelected : w.Checked);
  auto pen = [&](TColor enabledPen) { c.SetPen(enabled ? enabledPen : w.DisabledText); };
  if (IsRadioItem(item)) {
    // The radio branch returns before the tick is drawn; its shape alone shows the state. With a
    // picture the outline is a rounded box around it.
    pen(w.SelectBorder);
    if (hasPicture)
      c.RoundRect(CB, 6, 6);
    else
      c.Ellipse(CB);
    return;
  }
  if (hasPicture) {
    // The picture takes the place of the tick, so a framed background is enough.
    pen(w.SelectBorder);
    c.Rectangle(CB);
    return;
  }
  pen(w.CheckMark);
  c.Rectangle(CB);
  c.SetPen(enabled ? clBlack : w.DisabledText);
  const int L = CB.Left, T = CB.Top, R = CB.Right, B = CB.Bottom;
  // Five overlapping strokes make the tick thick. For a box at 0,0 sized 10 by 10, the first runs
  // from (1,5) towards (4,8) and its last pixel is (3,7).
  c.MoveTo(L + 1, T + 5), c.LineTo(L + 4, B - 2);
  c.MoveTo(L + 2, T + 5), c.LineTo(L + 4, B - 3);
  c.MoveTo(L + 2, T + 4), c.LineTo(L + 5, B - 3);
  c.MoveTo(L + 4, B - 3), c.LineTo(R + 2, T - 1);
  c.MoveTo(L + 4, B - 2), c.LineTo(R - 2, T + 3);
}

void TXPMenu::DrawGradient(GdiCanvas& c, const TRect& R, bool rtl) {
  int level = 0;
  // Paints column by column from the reading edge: the left one, or the right one in right-to-left
  // menus.
  for (int i = 0; i <= R.Width(); ++i) {
    const int x = rtl ? R.Right - 1 - i : R.Left + i;
    const bool iconZone =
        rtl ? R.Right - IconWidth + 5 < x && x < R.Right : R.Left < x && x < R.Left + IconWidth + 5;
    // The level climbs by 3 per column near the icons and by 1 after that, up to 96. Left to right
    // with an IconWidth of 24, column 0 gives 1, column 28 gives 85, and 96 is reached at column
    // 39.
    level = std::min(96, level + (iconZone ? 3 : 1));
    c.FillRect({x, R.Top, x + 1, R.Bottom}, NewColor(c.Painter().device(), colors_.IconColumn, level));
  }
}

void TXPMenu::DrawWindowBorder(GdiCanvas& c, TRect R, bool rtl) {
  const TXPWorkingColors& w = colors_;
  // With the brush cleared, the rectangles below draw outlines and leave the items inside
  // untouched.
  c.ClearBrush();
  // Sets aside a two-pixel strip at the right and bottom for the shadow. R is a copy, so the
  // caller's rectangle doesn't change.
  R.Right -= 2, R.Bottom -= 2;
  c.SetPen(w.WindowBorder);
  c.Rectangle(R);
  if (rtl) {
    c.SetPen(w.Menu);
    c.Rectangle({R.Left + 1, R.Top + 1, R.Right - 2, R.Top + 3});
    c.MoveTo(R.Left + 2, R.Top + 2), c.LineTo(R.Left + 2, R.Bottom - 2);
    c.SetPen(w.IconColumn);
    c.MoveTo(R.Right - 2, R.Top + 2), c.LineTo(R.Right - 2, R.Bottom - 2);
    c.MoveTo(R.Right - 2, R.Top + 2), c.LineTo(R.Right - 1 - IconWidth, R.Top + 2);
  } else {
    if (!Gradient) {
      c.SetPen(w.Menu);
      // Only two rows high, so the outline alone fills it and covers the space above the first
      // item. The icon column's colour is then laid over its part of the second row.
      c.Rectangle({R.Left + 1, R.Top + 1, R.Right - 1, R.Top + 3});
      c.SetPen(w.IconColumn);
      c.MoveTo(R.Left + 1, R.Top + 2), c.LineTo(R.Left + 3 + IconWidth, R.Top + 2);
    } else {
      DrawGradient(c, {R.Left + 1, R.Top + 1, R.Right - 3, R.Top + 3}, rtl);
    }
    c.SetPen(w.IconColumn);
    c.Rectangle({R.Left + 1, R.Top + 2, R.Left + 3, R.Bottom - 1});
  }
  R.Right += 2, R.Bottom += 2;
  // The shadow starts two pixels in from the left and from the top, which makes it look cast by
  // the menu. The last two fills give the 2 by 2 corners it leaves free the button face colour.
  c.FillRect({R.Left + 2, R.Bottom - 2, R.Right, R.Bottom}, w.WindowShadow);
  c.FillRect({R.Right - 2, R.Top + 2, R.Right, R.Bottom}, w.WindowShadow);
  c.FillRect({R.Left, R.Bottom - 2, R.Left + 2, R.Bottom}, ColorToRGB(clBtnFace));
  c.FillRect({R.Right - 2, R.Top, R.Right, R.Top + 2}, ColorToRGB(clBtnFace));
}

// Tool buttons, tool bar separators and control-bar bands of the flat look.
#include <QAction>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>
#include <cmath>

#include "tvwin/XPColors.h"
#include "tvwin/XPMenu.h"
#include "xpmenu/GdiCanvas.h"
#include "xpmenu/XPKinds.h"

namespace {

// A widget's own colour (the class library's Color).
TColor ColourOf(const QWidget* w) { return QColorToColor(w->palette().color(w->backgroundRole())); }

// The menu of a button: its own, or that of the action it shows.
QMenu* MenuOf(const QToolButton* b) {
  if (QMenu* own = b->menu()) return own;
  return b->defaultAction() ? b->defaultAction()->menu<QMenu*>() : nullptr;
}

bool IsDropDown(const QToolButton* b) { return b->popupMode() == QToolButton::MenuButtonPopup && b->menu(); }

// A button bound to a menu item: it opens that item's menu at once.
bool IsBoundToMenuItem(const QToolButton* b) {
  return b->popupMode() == QToolButton::InstantPopup && MenuOf(b);
}

// The menu item a bound button stands for: its action when that carries the
// menu, else the menu's own item.
QAction* BoundItemOf(const QToolButton* b) {
  QAction* action = b->defaultAction();
  return action && action->menu<QMenu*>() ? action : MenuOf(b)->menuAction();
}

bool IsTransparent(const QToolBar* T) { return T->property(kTransparentProperty).toBool(); }

}  // namespace

void TXPMenu::DrawArrow(GdiCanvas& c, int x, int y) {
  c.SetPen(clBlack);
  for (int row = 0; row < 3; ++row) {
    c.MoveTo(x + row, y + row);
    c.LineTo(x + 5 - row, y + row);
  }
}

void TXPMenu::ToolBarDrawButton(QToolBar* T, QToolButton* button, QPainter& painter, TCustomDrawState state,
                                bool& defaultDraw) {
  GdiCanvas c(painter);
  SetGlobalColor(painter.device());
  const TXPWorkingColors& w = colors_;
  const bool hot = state & cdsHot, checked = state & cdsChecked, down = state & cdsSelected;
  const bool indeterminate = state & cdsIndeterminate;
  const bool enabled = button->isEnabled();
  const bool dropDown = IsDropDown(button), bound = IsBoundToMenuItem(button);
  const bool transparent = IsTransparent(T);
  const TColor hotColor =
      highColor_ && !useSystemColors_ ? NewColor(painter.device(), SelectColor, 68) : w.SelectFill;
  const TColor barColor = ColourOf(T);
  const TRect bounds = TRect::Of(button->rect());

  // Background, face, frame.
  const TColor background = highColor_ ? NewColor(painter.device(), barColor, 16) : barColor;
  if (!transparent) c.FillRect(bounds, background);
  bool frame = false, fill = false;
  TColor face = background;
  if (hot) {
    face = checked || down ? w.CheckedSelected : hotColor;
    frame = fill = true;
  } else if (checked) {
    face = w.Checked;
    frame = fill = true;
  } else if (indeterminate) {
    face = hotColor;
    fill = true;
  } else if (bound && state == 0) {
    // A menu item's button at rest looks like the bar it sits on.
    face = barColor;
    fill = !transparent;
  }
  TRect R = bounds;
  R.Top += 1;
  if (fill) c.FillRect(R, face);
  if (frame) {
    const TRect F{bounds.Left, bounds.Top + 1, bounds.Right - 1, bounds.Bottom - 1};
    if (dropDown) {
      c.FrameRect({F.Left, F.Top, F.Right - 13, F.Bottom}, w.SelectBorder);
      c.FrameRect({F.Right - 14, F.Top, F.Right, F.Bottom}, w.SelectBorder);
    } else {
      c.FrameRect(F, w.SelectBorder);
    }
  }
  c.SetBrush(fill ? face : background);
  defaultDraw = false;
  if (dropDown) DrawArrow(c, bounds.Right - 10, bounds.Top + (bounds.Height() - 3) / 2 + 1);

  // Image: the hot one, else the disabled one, else the normal one.
  const Qt::ToolButtonStyle layout = button->toolButtonStyle();
  const bool captions = layout != Qt::ToolButtonIconOnly;
  const bool list = layout == Qt::ToolButtonTextBesideIcon;
  const bool rtl = button->layoutDirection() == Qt::RightToLeft;
  QImage B;
  if (layout != Qt::ToolButtonTextOnly && !button->icon().isNull()) {
    const QIcon::Mode mode = hot ? QIcon::Active : !enabled ? QIcon::Disabled : QIcon::Normal;
    B = button->icon().pixmap(button->iconSize(), mode, checked ? QIcon::On : QIcon::Off).toImage();
  }
  const int iw = B.width(), ih = B.height();
  if (!B.isNull()) {
    TRect IR = bounds;
    if (dropDown) IR.Right -= 12;
    if (list) {
      if (rtl) {
        IR.Right -= 3;
        IR.Left = IR.Right - iw;
      } else {
        IR.Left += 3;
        IR.Right = IR.Left + iw;
      }
    } else {
      IR.Left = int(std::lround((IR.Width() - iw) / 2.0 + IR.Left));
    }
    IR.Top += 2;
    IR.Bottom = IR.Top + ih + 6;
    DrawIcon(button, c, B, IR, hot, down, enabled, checked, false, false);
  }

  if (captions) {
    TRect TR = bounds;
    if (dropDown) TR.Right -= 12;
    unsigned format;
    if (B.isNull()) {
      format = DT_CENTER;  // text only: the whole face
    } else if (!list) {
      format = DT_CENTER;
      TR.Top = TR.Bottom - c.TextHeight("W") - 6;
    } else {
      format = DT_VCENTER;
      if (rtl) {
        format |= DT_RIGHT;
        TR.Right -= iw + 7;
      } else {
        TR.Left += iw;
      }
    }
    // A menu item's caption is centred like the menu bar's.
    if (bound) format = DT_CENTER;
    if (rtl) format |= DT_RTLREADING;
    DrawTheText(button, button->text(), QString(), c, TR, down, enabled, false, bound, rtl, font_, fontColor_,
                format);
  }
  // A menu item added since the component took over is taken over now.
  if (bound && (controls_ & XPBit(xcMainMenu))) ActivateMenuItem(BoundItemOf(button));
}

void TXPMenu::ToolBarDrawSeparator(QToolBar* T, QAction* separator, QPainter& painter, const QRect& rect) {
  GdiCanvas c(painter);
  SetGlobalColor(painter.device());
  const TColor barColor = ColourOf(T);
  const TRect R = TRect::Of(rect);
  if (!IsTransparent(T)) c.FillRect(R, highColor_ ? NewColor(painter.device(), barColor, 16) : barColor);
  if (TagOf(separator) <= 0) return;
  c.SetPen(GetShadeColor(nullptr, barColor, 30));
  if (T->orientation() == Qt::Horizontal) {
    const int x = R.Left + R.Width() / 2;
    c.MoveTo(x, R.Top + 2), c.LineTo(x, R.Bottom - 1);
  } else {
    const int y = R.Top + R.Height() / 2;
    c.MoveTo(R.Left + 2, y), c.LineTo(R.Right - 1, y);
  }
}

void TXPMenu::ControlBarPaint(QWidget* bar, QPainter& painter, const QRect& band, const QRect& grabber) {
  GdiCanvas c(painter);
  SetGlobalColor(painter.device());
  const TColor barColor = ColourOf(bar);
  c.FillRect(TRect::Of(band), highColor_ ? NewColor(painter.device(), barColor, 6) : barColor);
  if (!grabber.isValid()) return;
  // Short dashes on every even row (column, across a vertical bar), each a
  // little darker than the one before.
  const TRect G = TRect::Of(grabber);
  auto* toolBar = qobject_cast<QToolBar*>(bar);
  const bool across = !toolBar || toolBar->orientation() == Qt::Horizontal;
  int shade = 30;
  const int from = across ? G.Top + 5 : G.Left + 5, to = across ? G.Bottom - 5 : G.Right - 5;
  for (int v = from + (from & 1); v <= to; v += 2, shade += 7) {
    c.SetPen(GetShadeColor(nullptr, barColor, shade));
    if (across)
      c.MoveTo(G.Left + 3, v), c.LineTo(G.Left + 6, v);
    else
      c.MoveTo(v, G.Top + 3), c.LineTo(v, G.Top + 6);
  }
}

#include "xpmenu/XPStyle.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStyleOption>
#include <QToolBar>
#include <QToolButton>

#include "tvwin/XPMenu.h"
#include "xpmenu/GdiCanvas.h"
#include "xpmenu/XPKinds.h"

namespace {

// The width of a menu's check mark at 96 dpi.
constexpr int kMenuCheckWidth = 13;

// The active component a handler slot names, if any.
TXPMenu* DrawerOf(const QObject* object, const char* slot) {
  auto* menu = object ? dynamic_cast<TXPMenu*>(HandlerOf(object, slot)) : nullptr;
  return menu && menu->Active() ? menu : nullptr;
}

// The item of a menu or menu bar drawn in rect.
QAction* ItemAt(const QWidget* widget, const QRect& rect) {
  if (auto* menu = qobject_cast<const QMenu*>(widget)) return menu->actionAt(rect.center());
  if (auto* bar = qobject_cast<const QMenuBar*>(widget)) return bar->actionAt(rect.center());
  return nullptr;
}

bool Matches(const QAction* item, const QStyleOptionMenuItem* option) {
  if (!item->isVisible()) return false;
  if (item->isSeparator()) return option->menuItemType == QStyleOptionMenuItem::Separator;
  const QString text = item->text();
  return option->text == text || option->text.startsWith(text + '\t');
}

// The widest shortcut text of a menu, which QMenu adds to every item's width
// after measuring it.
int ShortcutColumn(const QMenu* menu) {
  const QFontMetrics fm = menu->fontMetrics();
  int width = 0;
  for (const QAction* item : menu->actions()) {
    if (!item->isVisible() || item->isSeparator()) continue;
    const QString text = item->text();
    const qsizetype tab = text.indexOf('\t');
    if (tab != -1)
      width = std::max(width, fm.horizontalAdvance(text.mid(tab + 1)));
    else if (!item->shortcut().isEmpty())
      width = std::max(width, fm.horizontalAdvance(item->shortcut().toString(QKeySequence::NativeText)));
  }
  return width;
}

}  // namespace

XPStyle::XPStyle(TXPMenu* owner) : QProxyStyle(static_cast<QStyle*>(nullptr)), owner_(owner) {
  setParent(owner);
}

// The face of a menu or menu bar around its items, while the component is active.
bool XPStyle::FillMenuFace(QPainter* painter, const QRect& rect, bool bar) const {
  if (!owner_->Active()) return false;
  owner_->SetGlobalColor(painter->device());
  const TXPWorkingColors& c = owner_->WorkingColors();
  painter->fillRect(rect, ColorToQColor(bar ? c.MenuBar : c.Menu));
  return true;
}

void XPStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                          const QWidget* widget) const {
  switch (element) {
    case CE_MenuItem:
    case CE_MenuBarItem: {
      QAction* item = ItemAt(widget, option->rect);
      if (TXPMenu* drawer = DrawerOf(item, kOnDrawItem)) {
        const bool selected = element == CE_MenuItem ? bool(option->state & State_Selected)
                                                     : bool(option->state & State_Sunken);
        drawer->MenueDrawItem(item, widget, *painter, option->rect, selected);
        return;
      }
      break;
    }
    case CE_MenuEmptyArea:
    case CE_MenuBarEmptyArea:
      if (FillMenuFace(painter, option->rect, element == CE_MenuBarEmptyArea)) return;
      break;
    case CE_ToolBar:
      if (TXPMenu* drawer = DrawerOf(widget, kOnBandPaint)) {
        const QRect grabber = subElementRect(SE_ToolBarHandle, option, widget);
        drawer->ControlBarPaint(const_cast<QWidget*>(widget), *painter, option->rect, grabber);
        return;
      }
      break;
    default:
      break;
  }
  QProxyStyle::drawControl(element, option, painter, widget);
}

void XPStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const {
  switch (element) {
    case PE_PanelMenu:
    case PE_PanelMenuBar:
      if (FillMenuFace(painter, option->rect, element == PE_PanelMenuBar)) return;
      break;
    case PE_FrameMenu:
      if (owner_->Active() && owner_->FlatMenu && qobject_cast<const QMenu*>(widget)) {
        owner_->SetGlobalColor(painter->device());
        GdiCanvas canvas(*painter);
        owner_->DrawWindowBorder(canvas, TRect::Of(widget->rect()),
                                 widget->layoutDirection() == Qt::RightToLeft);
        return;
      }
      break;
    case PE_IndicatorToolBarHandle:
      if (DrawerOf(widget, kOnBandPaint)) return;  // drawn with the band
      break;
    default:
      break;
  }
  QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void XPStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                 const QWidget* widget) const {
  if (control == CC_ToolButton) {
    auto* button = qobject_cast<QToolButton*>(const_cast<QWidget*>(widget));
    auto* bar = button ? qobject_cast<QToolBar*>(button->parentWidget()) : nullptr;
    if (TXPMenu* drawer = DrawerOf(bar, kOnCustomDrawButton)) {
      TCustomDrawState state = 0;
      if (option->state & State_Sunken) state |= cdsSelected;
      if (!(option->state & State_Enabled)) state |= cdsDisabled;
      if (option->state & State_On) state |= cdsChecked;
      if ((option->state & State_MouseOver) && (option->state & State_Enabled)) state |= cdsHot;
      bool defaultDraw = true;
      drawer->ToolBarDrawButton(bar, button, *painter, state, defaultDraw);
      if (!defaultDraw) return;
    }
  }
  QProxyStyle::drawComplexControl(control, option, painter, widget);
}

QSize XPStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                const QWidget* widget) const {
  auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
  if ((type == CT_MenuItem || type == CT_MenuBarItem) && item && widget) {
    // The item measured: the menu lays its items out in order, so look from
    // the one after the last found.
    const QList<QAction*> items = widget->actions();
    const qsizetype count = items.size();
    const qsizetype start = lastWidget_ == widget ? lastIndex_ + 1 : 0;
    for (qsizetype n = 0; n < count; ++n) {
      const qsizetype i = (start + n) % count;
      if (!Matches(items[i], item)) continue;
      lastWidget_ = widget;
      lastIndex_ = i;
      if (TXPMenu* drawer = DrawerOf(items[i], kOnMeasureItem)) {
        int width = 0, height = 0;
        drawer->MeasureItem(items[i], widget, width, height);
        // The menu window's own additions to a measured item: a popup item
        // gets its check-mark column (and QMenu adds the shortcut column it
        // sees, already measured here); a bar item, drawn with a blank before
        // its caption and a frame short of its end, that much more room.
        if (auto* menu = qobject_cast<const QMenu*>(widget))
          width = std::max(1, width + kMenuCheckWidth - 1 - ShortcutColumn(menu));
        if (type == CT_MenuBarItem) width += QFontMetrics(drawer->Font()).horizontalAdvance(' ') + 2;
        return QSize(width, height);
      }
      break;
    }
  }
  return QProxyStyle::sizeFromContents(type, option, size, widget);
}

int XPStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
  if (owner_->Active()) {
    switch (metric) {
      case PM_MenuHMargin:
      case PM_MenuVMargin:
      case PM_MenuBarItemSpacing:
      case PM_MenuBarHMargin:
      case PM_MenuBarVMargin:
      case PM_MenuBarPanelWidth:
        return 0;
      case PM_MenuPanelWidth:
        if (owner_->FlatMenu) return 3;  // the flat border's width
        break;
      default:
        break;
    }
  }
  return QProxyStyle::pixelMetric(metric, option, widget);
}

// The component's state and the taking over and giving back of the form's
// menus, tool bars and controls.
#include "tvwin/XPMenu.h"

#include <QAction>
#include <QApplication>
#include <QChildEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "platform/AnsiString.h"
#include "xpmenu/ControlSubClass.h"
#include "xpmenu/XPKinds.h"
#include "xpmenu/XPStyle.h"

namespace {

// Names the dynamic property in which StyleWidget remembers a widget's own style while ours is on
// it.
constexpr char kPreviousStyle[] = "XPPreviousStyle";

bool Has(uint16_t set, int member) { return set & XPBit(member); }

// The menus (QMenu, QMenuBar) that show an item.
QList<QWidget*> MenusOf(const QAction* item) {
  QList<QWidget*> menus;
  for (QObject* o : item->associatedObjects())
    if (qobject_cast<QMenu*>(o) || qobject_cast<QMenuBar*>(o)) menus << static_cast<QWidget*>(o);
  return menus;
}

QList<QToolButton*> ButtonsOf(QToolBar* bar) {
  // The search stays at direct children, so tool buttons nested inside a widget placed on the bar
  // are left alone.
  return bar->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly);
}

}  // namespace

TXPMenu::TXPMenu(QObject* owner) : QObject(owner), style_(new XPStyle(this)) {
  form_ = qobject_cast<QWidget*>(owner);
  if (!form_) throw Exception("Invalid class typecast");
  GetSystemMenuFont(font_, fontColor_);
  SelectFontColor = fontColor_;
}

TXPMenu::~TXPMenu() {
  // Takes the component's style, handlers and event filters off the form before the component
  // goes, whether or not it is active. Tool bars and controls get no repaint request here.
  if (form_) InitItems(form_, false, false);
}

QWidget* TXPMenu::Form() const { return form_; }

void TXPMenu::SetActive(bool value) {
  if (value == active_) return;
  // Changed before the walk, because the drawing, measuring and event filter code tests active_
  // and may run as soon as widgets are touched.
  active_ = value;
  if (form_) InitItems(form_, value, true);
  RedrawMenus();
}

void TXPMenu::SetForm(QWidget* form) {
  if (form == form_) return;
  // Switching off first makes InitItems walk the old form, and switching on again walks the new
  // one. If the component was inactive, both SetActive calls return at once.
  const bool wasActive = active_;
  SetActive(false);
  form_ = form;
  SetActive(wasActive);
}

void TXPMenu::SetFont(const QFont& font) {
  font_ = font;
  RedrawMenus();
}

void TXPMenu::SetFontColor(TColor color) {
  fontColor_ = color;
  RedrawMenus();
}

void TXPMenu::SetMenuBarColor(TColor color) {
  menuBarColor_ = color;
  RedrawMenus();
}

void TXPMenu::SetUseSystemColors(bool value) {
  useSystemColors_ = value;
  RedrawMenus();
}

void TXPMenu::SetOverrideOwnerDraw(bool value) {
  overrideOwnerDraw_ = value;
  if (active_) Reapply();
}

void TXPMenu::SetXPContainers(TXPContainers set) {
  if (set != containers_) ChangeApplied([&] { containers_ = set; });
}

void TXPMenu::SetXPControls(TXPControls set) {
  if (set != controls_) ChangeApplied([&] { controls_ = set; });
}

// Makes a change to what is treated: while active, the drawing is removed
// before and given again after it.
void TXPMenu::ChangeApplied(const std::function<void()>& change) {
  if (!active_) {
    change();
    return;
  }
  // The removal has to run before change(), since InitItems reads controls_ and containers_ to
  // decide what to visit. If xcMainMenu were dropped first, the walk would skip the menu bars and
  // leave the style and handlers on them.
  active_ = false;
  if (form_) InitItems(form_, false, true);
  active_ = true;
  change();
  if (form_) InitItems(form_, true, true);
}

void TXPMenu::Reapply() {
  ChangeApplied([] {});
}

// Menus are measured again and repainted (fonts and colours changed).
void TXPMenu::RedrawMenus() {
  if (!form_) return;
  QList<QWidget*> menus;
  for (QMenuBar* bar : form_->findChildren<QMenuBar*>()) menus << bar;
  for (QMenu* menu : form_->findChildren<QMenu*>()) menus << menu;
  for (QWidget* w : menus) {
    // Menus that don't carry our style take nothing from these settings.
    if (w->style() != style_) continue;
    // A repaint alone would keep the item sizes the menu has worked out; the style change event
    // makes it measure again.
    QEvent e(QEvent::StyleChange);
    QApplication::sendEvent(w, &e);
    w->update();
  }
}

// Visits the descendants of container at any depth, but not container itself. Menu bars, menus and
// tool bars are widgets too, so they must be tested before the general QWidget branch. Sub-menus
// are passed over here and reached through their parent item in WalkItem.
void TXPMenu::InitItems(QWidget* container, bool enable, bool update) {
  if (!container) return;
  if (enable && AutoDetect) container->installEventFilter(this);
  // Removed without asking AutoDetect, which may have been switched off since the filter was
  // installed.
  if (!enable) container->removeEventFilter(this);
  for (QObject* o : container->findChildren<QObject*>()) {
    if (auto* bar = qobject_cast<QMenuBar*>(o)) {
      if (Has(controls_, xcMainMenu) && !KeptOut(bar)) InitMenu(bar, enable);
    } else if (auto* menu = qobject_cast<QMenu*>(o)) {
      if (Has(controls_, xcPopupMenu) && IsPopupMenu(menu)) InitMenu(menu, enable);
    } else if (auto* toolBar = qobject_cast<QToolBar*>(o)) {
      InitToolBar(toolBar, enable, update);
    } else if (auto* w = qobject_cast<QWidget*>(o)) {
      InitControl(w, enable, update);
    }
  }
}

// The menu's owner drawing is switched with its items' handlers.
void TXPMenu::InitMenu(QWidget* menu, bool enable) {
  StyleWidget(menu, enable);
  for (QAction* item : menu->actions()) WalkItem(item, enable);
  if (!enable) menu->update();
}

void TXPMenu::WalkItem(QAction* item, bool enable) {
  if (enable)
    GiveItem(item);
  else
    TakeItem(item);
  // The sub-menu is walked even when the item itself is kept out: the mark covers that one item,
  // not what lies below it.
  if (QMenu* sub = item->menu()) InitMenu(sub, enable);
}

void TXPMenu::GiveItem(QAction* item) {
  if (KeptOut(item)) return;
  // A handler set by someone else stays unless overriding is on. When it is replaced it isn't
  // remembered, so TakeItem later leaves the slot empty. The two slots are judged separately, and
  // an item may end up with just one of them ours.
  if (!HandlerOf(item, kOnDrawItem) || overrideOwnerDraw_) SetHandler(item, kOnDrawItem, this);
  if (!HandlerOf(item, kOnMeasureItem) || overrideOwnerDraw_) SetHandler(item, kOnMeasureItem, this);
}

void TXPMenu::TakeItem(QAction* item) {
  // No KeptOut test here, so an item marked after it was given our handlers still gets them
  // removed. Handlers of others are left in place.
  if (HandlerOf(item, kOnDrawItem) == this) SetHandler(item, kOnDrawItem, nullptr);
  if (HandlerOf(item, kOnMeasureItem) == this) SetHandler(item, kOnMeasureItem, nullptr);
}

// Puts the component's style on a widget, or gives it back its own.
void TXPMenu::StyleWidget(QWidget* widget, bool enable) {
  if (enable) {
    // Without this return, a second call would record our own style as the previous one and the
    // original would be lost.
    if (widget->style() == style_) return;
    // Tells a style set on the widget itself from one it merely inherits. For an inherited style
    // null is recorded, and setStyle(nullptr) later returns the widget to the inherited one.
    const bool own = widget->testAttribute(Qt::WA_SetStyle);
    widget->setProperty(kPreviousStyle,
                        QVariant::fromValue(QPointer<QObject>(own ? widget->style() : nullptr)));
    widget->setStyle(style_);
  } else if (widget->style() == style_) {
    // A previous style destroyed in the meantime also reads as null here, which gives the
    // inherited style.
    auto* previous =
        qobject_cast<QStyle*>(widget->property(kPreviousStyle).value<QPointer<QObject>>().data());
    widget->setProperty(kPreviousStyle, QVariant());
    widget->setStyle(previous);
  }
}

void TXPMenu::InitToolBar(QToolBar* bar, bool enable, bool update) {
  const bool buttons = Has(controls_, xcToolbar);
  const bool band = Has(controls_, xcControlbar) && IsBand(bar);
  if (!buttons && !band) return;
  if (buttons)
    for (QToolButton* b : ButtonsOf(bar)) b->setAutoRaise(true);  // flat, also when giving back
  if (enable) {
    // The button and band slots are claimed independently, under the same rule about other
    // handlers as in GiveItem.
    if (buttons && !bar->actions().isEmpty() && (!HandlerOf(bar, kOnCustomDrawButton) || overrideOwnerDraw_))
      SetHandler(bar, kOnCustomDrawButton, this);
    if (band && (!HandlerOf(bar, kOnBandPaint) || overrideOwnerDraw_)) SetHandler(bar, kOnBandPaint, this);
  } else {
    if (buttons && HandlerOf(bar, kOnCustomDrawButton) == this) SetHandler(bar, kOnCustomDrawButton, nullptr);
    if (band && HandlerOf(bar, kOnBandPaint) == this) SetHandler(bar, kOnBandPaint, nullptr);
  }
  // The bar and its buttons carry the style while one of its handlers is ours;
  // buttons added later get it as they arrive.
  const bool ours = HandlerOf(bar, kOnCustomDrawButton) == this || HandlerOf(bar, kOnBandPaint) == this;
  // Decided from the slots rather than from enable: if another component's handlers hold both
  // slots, the bar doesn't get our style even while enabling.
  StyleWidget(bar, ours);
  for (QWidget* w : bar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) TakeToolBarChild(w, ours);
  if (ours)
    bar->installEventFilter(this);
  else
    bar->removeEventFilter(this);
  if (update) {
    bar->update();
    for (QToolButton* b : ButtonsOf(bar)) b->update();
  }
}

// A tool button gets the style; a separator is painted by the component
// (its style call doesn't say which separator it is).
void TXPMenu::TakeToolBarChild(QWidget* child, bool ours) {
  // A window parented to the bar, such as a pop-up menu, is not part of its face.
  if (child->isWindow()) return;
  if (qobject_cast<QToolButton*>(child)) {
    StyleWidget(child, ours);
  } else if (IsToolBarSeparator(child)) {
    if (ours)
      child->installEventFilter(this);
    else
      child->removeEventFilter(this);
    child->update();
  }
}

// A control is taken when both its own kind and its parent's kind are switched on, and neither of
// the two widgets is marked as kept out. The disabling pass attaches nothing and just asks for a
// repaint.
void TXPMenu::InitControl(QWidget* control, bool enable, bool update) {
  const std::optional<TXPControl> kind = ControlKind(control);
  if (!kind || !Has(controls_, *kind)) return;
  const std::optional<TXPContainer> container = ContainerKind(control->parentWidget());
  if (!container || !Has(containers_, *container)) return;
  if (enable && !KeptOut(control) && !KeptOut(control->parentWidget()))
    TControlSubClass::Attach(control, this);
  if (update) control->update();
}

// Called at the end of drawing an item. It takes over the menus that show the item, their other
// items and the sub-menus below, so entries added since activation are picked up without a new
// walk of the form.
void TXPMenu::ActivateMenuItem(QAction* item) {
  // Iterative, so a menu that shows itself somewhere inside can't loop.
  QList<QAction*> pending{item};
  // Holds menus rather than items: each menu is handled once, however many of its items are
  // queued.
  QSet<QWidget*> seen;
  while (!pending.isEmpty()) {
    QAction* current = pending.takeFirst();
    for (QWidget* menu : MenusOf(current)) {
      if (seen.contains(menu) || (qobject_cast<QMenuBar*>(menu) && KeptOut(menu))) continue;
      seen.insert(menu);
      StyleWidget(menu, true);
      for (QAction* sibling : menu->actions()) {
        if (!KeptOut(sibling) && HandlerOf(sibling, kOnDrawItem) != this) GiveItem(sibling);
        if (QMenu* sub = sibling->menu())
          for (QAction* child : sub->actions()) pending << child;
      }
    }
  }
}

void TXPMenu::AutoDetected(QObject* child) {
  if (!active_ || !AutoDetect) return;
  // Other kinds of children are ignored. One of these leads to a full removal and a new walk of
  // the form, not just to treating the newcomer.
  if (qobject_cast<QAction*>(child) || qobject_cast<QToolButton*>(child) || qobject_cast<QToolBar*>(child))
    Reapply();
}

bool TXPMenu::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Paint) {
    auto* separator = static_cast<QWidget*>(watched);
    auto* bar = qobject_cast<QToolBar*>(separator->parentWidget());
    // The form and the tool bars may carry this filter too. Returning false leaves a paint event
    // to the widget itself.
    if (!bar || !active_ || HandlerOf(bar, kOnCustomDrawButton) != this) return false;
    QPainter painter(separator);
    // The separator's geometry is in bar coordinates, so its centre identifies the action it
    // stands for. Returning true afterwards keeps the separator from painting over the result.
    ToolBarDrawSeparator(bar, bar->actionAt(separator->geometry().center()), painter, separator->rect());
    return true;
  }
  if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildPolished) {
    QObject* child = static_cast<QChildEvent*>(event)->child();
    if (auto* bar = qobject_cast<QToolBar*>(watched); bar && watched != form_) {
      // A button or separator arriving on a tool bar drawn by the component.
      if (auto* w = qobject_cast<QWidget*>(child); w && event->type() == QEvent::ChildPolished)
        TakeToolBarChild(w,
                         HandlerOf(bar, kOnCustomDrawButton) == this || HandlerOf(bar, kOnBandPaint) == this);
    } else if (watched == form_ && event->type() == QEvent::ChildAdded) {
      // The child is still being constructed: look at it once it is whole.
      QPointer<QObject> added(child);
      // The zero timer fires once control is back in the event loop. Having this as its context
      // cancels the call if the component is destroyed, and the QPointer covers a child that is
      // gone by then.
      QTimer::singleShot(0, this, [this, added] {
        if (added) AutoDetected(added);
      });
    }
  }
  return false;
}

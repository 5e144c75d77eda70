/*
 * Sorts Qt widgets into the kinds of controls and containers the flat look can take over, and
 * keeps its marks and handlers in dynamic properties of the objects themselves. ControlKind goes
 * through an ordered table of tests and ContainerKind through a chain of them; the first match
 * wins, so their order is part of the answer. Nothing is cached: a widget's kind can change when
 * it gets an icon, an input mask or another parent.
 */
#include "xpmenu/XPKinds.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <cstring>

#include "tvwin/BtnPanel.h"

namespace {

// Compares the exact class name, without looking at base classes. A subclass that declares
// Q_OBJECT therefore doesn't match, while one without it still reports its base's name and does.
bool ClassIs(const QWidget* w, const char* name) {
  return std::strcmp(w->metaObject()->className(), name) == 0;
}

// A panel: a widget built directly on QFrame (the paint panel is one), or the
// button panel.
bool IsPanel(const QWidget* w) { return ClassIs(w, "QFrame") || dynamic_cast<const TTvBtnPanel*>(w); }

// Accepts a button whose meta object is QPushButton's own, so a subclass with Q_OBJECT yields null
// and is no button kind here.
const QPushButton* PlainPushButton(const QWidget* w) {
  return w->metaObject() == &QPushButton::staticMetaObject ? static_cast<const QPushButton*>(w) : nullptr;
}

bool IsToolBarButton(const QWidget* w) { return qobject_cast<const QToolBar*>(w->parentWidget()); }

// One kind with its test. Narrow tests must come before wide ones: an edit with an input mask also
// passes the xcEdit test, so xcMaskEdit has to be listed first.
struct ControlRow {
  TXPControl kind;
  bool (*test)(const QWidget*);
};
// In the order the painters are chosen.
// clang-format off
const ControlRow kControls[] = {
  {xcCombo,       [](const QWidget* w) { return qobject_cast<const QComboBox*>(w) != nullptr; }},
  {xcRichEdit,    [](const QWidget* w) { return qobject_cast<const QTextEdit*>(w) != nullptr; }},
  {xcMemo,        [](const QWidget* w) { return qobject_cast<const QPlainTextEdit*>(w) != nullptr; }},
  {xcMaskEdit,    [](const QWidget* w) { auto* e = qobject_cast<const QLineEdit*>(w); return e && !e->inputMask().isEmpty(); }},
  {xcEdit,        [](const QWidget* w) { return qobject_cast<const QLineEdit*>(w) != nullptr; }},
  {xcCheckBox,    [](const QWidget* w) { return qobject_cast<const QCheckBox*>(w) != nullptr; }},
  {xcRadioButton, [](const QWidget* w) { return qobject_cast<const QRadioButton*>(w) != nullptr; }},
  {xcBitBtn,      [](const QWidget* w) { auto* b = PlainPushButton(w); return b && !b->icon().isNull(); }},
  {xcButton,      [](const QWidget* w) { auto* b = PlainPushButton(w); return b && b->icon().isNull(); }},
  {xcSpeedButton, [](const QWidget* w) { return qobject_cast<const QToolButton*>(w) && !IsToolBarButton(w); }},
  {xcPanel,       [](const QWidget* w) { return IsPanel(w); }},
  {xcGroupBox,    [](const QWidget* w) { auto* g = qobject_cast<const QGroupBox*>(w); return g && !g->isCheckable(); }},
};
// clang-format on

bool IsScrollContent(const QWidget* w) {
  // A scroll area keeps its content under a viewport, which makes the area the grandparent.
  // Comparing with widget() rules out other children of the viewport.
  const QWidget* viewport = w->parentWidget();
  auto* area = viewport ? qobject_cast<const QScrollArea*>(viewport->parentWidget()) : nullptr;
  return area && area->widget() == w;
}

bool IsTabPage(const QWidget* w) {
  // A tab widget holds its pages in an inner stacked widget, so a page is two levels below it.
  const QWidget* stack = w->parentWidget();
  return stack && qobject_cast<const QStackedWidget*>(stack) &&
         qobject_cast<const QTabWidget*>(stack->parentWidget());
}

bool IsFormFace(const QWidget* w) {
  if (w->isWindow()) return true;
  auto* main = qobject_cast<const QMainWindow*>(w->parentWidget());
  return main && main->centralWidget() == w;
}

}  // namespace

int TagOf(const QObject* object) { return object ? object->property(kTagProperty).toInt() : 0; }

bool KeptOut(const QObject* object) { return TagOf(object) == kXPKeepOut; }

// The slot holds a QPointer, so a handler that has been destroyed reads as null. Unlike in TagOf,
// object must not be null.
QObject* HandlerOf(const QObject* object, const char* slot) {
  return object->property(slot).value<QPointer<QObject>>().data();
}

void SetHandler(QObject* object, const char* slot, QObject* handler) {
  // Setting an invalid QVariant removes the dynamic property, so an emptied slot looks the same as
  // one never set.
  object->setProperty(slot, handler ? QVariant::fromValue(QPointer<QObject>(handler)) : QVariant());
}

std::optional<TXPControl> ControlKind(const QWidget* control) {
  for (const ControlRow& row : kControls)
    if (row.test(control)) return row.kind;
  return std::nullopt;
}

std::optional<TXPContainer> ContainerKind(const QWidget* parent) {
  if (!parent) return std::nullopt;
  if (qobject_cast<const QToolBar*>(parent)) return xccToolbar;
  if (IsPanel(parent) || qobject_cast<const QDialogButtonBox*>(parent)) return xccPanel;
  if (qobject_cast<const QGroupBox*>(parent)) return xccGroupBox;
  // Beyond this point the parent is a plain QWidget or a window; other widget classes are no
  // container. The tests below go from specific to general, with xccFrame for what remains.
  if (!ClassIs(parent, "QWidget") && !parent->isWindow()) return std::nullopt;
  if (IsScrollContent(parent)) return xccScrollBox;
  if (IsTabPage(parent)) return xccTabSheet;
  if (IsFormFace(parent)) return xccForm;
  return xccFrame;  // a plain composite widget
}

bool IsGraphicControl(const QWidget* control) { return ControlKind(control) == xcSpeedButton; }

bool IsPopupMenu(const QMenu* menu) {
  // A sub-menu's action is shown by the menu or menu bar that opens it. Other places that show the
  // action, such as a tool bar, don't make it a sub-menu.
  for (QObject* o : menu->menuAction()->associatedObjects())
    if (qobject_cast<QMenu*>(o) || qobject_cast<QMenuBar*>(o)) return false;
  return true;
}

bool IsToolBarSeparator(const QWidget* widget) {
  // The separator is a private Qt class with no public type to cast to, so it is recognised by
  // name.
  return ClassIs(widget, "QToolBarSeparator") && qobject_cast<const QToolBar*>(widget->parentWidget());
}

bool IsBand(const QWidget* toolBar) { return qobject_cast<const QMainWindow*>(toolBar->parentWidget()); }

/*
 * Turns plain Up and Down presses into focus moves through an event filter that the form owns as
 * its child. The second overload limits which widgets catch the keys, not where the focus may
 * land.
 */
#include "editor/dialogs/FieldKeys.h"

#include <QKeyEvent>
#include <QWidget>

namespace {

class ArrowFocus : public QObject {
 public:
  explicit ArrowFocus(QWidget* form) : QObject(form), form_(form) {}

  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(e);
    // Arrows on the numeric pad carry KeypadModifier and still count; with Shift, Ctrl or Alt the
    // key stays with the widget.
    if (key->modifiers() & ~Qt::KeypadModifier) return false;
    if (key->key() == Qt::Key_Up) return Move(false);
    if (key->key() == Qt::Key_Down) return Move(true);
    return false;
  }

 private:
  bool Move(bool next) {
    QWidget* from = form_->focusWidget();
    QWidget* to = from ? from : form_;
    do {
      to = next ? to->nextInFocusChain() : to->previousInFocusChain();
    } while (to != from && to != form_ &&
             !(to->isVisibleTo(form_) && to->isEnabled() && (to->focusPolicy() & Qt::TabFocus)));
    // The walk also ends at the form itself, so Down on the last field keeps the focus instead of
    // wrapping round.
    if (to != form_) to->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
  }

  QWidget* form_;
};

}  // namespace

void MoveFocusWithArrows(QWidget* form) {
  auto* filter = new ArrowFocus(form);
  form->installEventFilter(filter);
  for (QWidget* w : form->findChildren<QWidget*>()) w->installEventFilter(filter);
}

void MoveFocusWithArrows(QWidget* form, std::initializer_list<QWidget*> fields) {
  auto* filter = new ArrowFocus(form);
  for (QWidget* w : fields) w->installEventFilter(filter);
}

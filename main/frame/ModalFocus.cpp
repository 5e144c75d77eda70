#include "frame/ModalFocus.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QWindow>

#include "widgets/ModalHook.h"

namespace {

// How long after a dialog closed a window manager's own choice of the window
// to activate is taken back: it comes within a few event rounds.
constexpr qint64 kHoldMs = 500;

// A window that can take the activation (not a menu, tip or hint).
bool IsActivatable(const QWidget& w) {
  const Qt::WindowType type = w.windowType();
  return type == Qt::Window || type == Qt::Dialog || type == Qt::Tool;
}

// The window that window floats over; null for one that floats over none.
QWindow* FloatsOver(const QWidget& window) {
  const QWindow* own = window.windowHandle();
  return own != nullptr ? own->transientParent() : nullptr;
}

}  // namespace

ModalFocusReturn::ModalFocusReturn(QObject* owner) : QObject(owner) { qApp->installEventFilter(this); }

ModalFocusReturn::~ModalFocusReturn() { qApp->removeEventFilter(this); }

void ModalFocusReturn::Return(QWidget* focus) {
  returned_ = focus;
  focus->window()->activateWindow();
  focus->setFocus(Qt::ActiveWindowFocusReason);
}

bool ModalFocusReturn::Holding() const {
  return !held_.isNull() && held_->isVisible() && heldSince_.elapsed() <= kHoldMs;
}

bool ModalFocusReturn::TakesFromHeld(const QWidget& window) const {
  if (!Holding()) return false;
  const QWidget* floating = held_->window();
  return &window != floating && window.windowHandle() != nullptr &&
         window.windowHandle() == FloatsOver(*floating);
}

bool ModalFocusReturn::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (!watched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(watched);
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      // The user chooses where to go on.
      held_ = nullptr;
      return false;
    case QEvent::WindowActivate:
      if (widget->isWindow() && TakesFromHeld(*widget)) Return(held_);
      return false;
    case QEvent::Show:
    case QEvent::Hide:
      break;
    default:
      return false;
  }
  if (!widget->isWindow()) return false;
  auto* dialog = qobject_cast<QDialog*>(widget);
  if (type == QEvent::Show) {
    if (dialog != nullptr && RunsModal(*dialog)) {
      // Where the keys went before the window manager made its choice as the
      // last dialog went, or, while no window is active, where they go next.
      QWidget* focus = Holding() ? held_.data() : QApplication::focusWidget();
      if (focus == nullptr && returned_ != nullptr && returned_->isVisible()) focus = returned_;
      if (focus != nullptr && !dialog->isAncestorOf(focus)) focusBefore_.insert(dialog, focus);
    }
    // A window that opens takes the activation as it comes.
    if (IsActivatable(*widget)) held_ = nullptr;
    return false;
  }
  if (dialog == nullptr) return false;
  const QPointer<QWidget> focus = focusBefore_.take(dialog);
  if (focus.isNull() || !focus->isVisible()) return false;
  QWidget* active = QApplication::activeWindow();
  if (active != nullptr && active != dialog && active != focus->window()) return false;
  Return(focus);
  if (FloatsOver(*focus->window()) != nullptr) {
    held_ = focus;
    heldSince_.start();
  }
  return false;
}

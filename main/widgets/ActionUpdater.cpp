#include "widgets/ActionUpdater.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QToolBar>

namespace {

// A button of a tool bar, whose click runs an action.
bool IsToolBarButton(QObject* watched) {
  auto* button = qobject_cast<QAbstractButton*>(watched);
  return button != nullptr && qobject_cast<QToolBar*>(button->parentWidget()) != nullptr;
}

}  // namespace

ActionUpdater::ActionUpdater(QObject* owner, std::function<void()> update)
    : QObject(owner), update_(std::move(update)) {
  // A zero-interval timer fires once the window system's queue is empty.
  idle_.setSingleShot(true);
  idle_.setInterval(0);
  connect(&idle_, &QTimer::timeout, this, [this] { Flush(); });
  qApp->installEventFilter(this);
}

ActionUpdater::~ActionUpdater() { qApp->removeEventFilter(this); }

void ActionUpdater::Schedule() {
  if (!idle_.isActive()) idle_.start();
}

void ActionUpdater::Flush() {
  idle_.stop();
  // An Update handler that shows a box must not start another update.
  if (running_) return;
  running_ = true;
  update_();
  running_ = false;
}

bool ActionUpdater::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::ShortcutOverride:
      // Sent before the shortcut map looks for an enabled action of the key.
      Flush();
      break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      if (IsToolBarButton(watched)) Flush();
      Schedule();
      break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonRelease:
    case QEvent::Wheel:
    case QEvent::FocusIn:
    case QEvent::WindowActivate:
      Schedule();
      break;
    default:
      break;
  }
  return false;
}

#include "link/BusyKeyFilter.h"

#include <QEvent>
#include <QMdiSubWindow>
#include <QThread>
#include <algorithm>

#include "widgets/ModalHook.h"
#include "widgets/NestedPump.h"

namespace {

// How often a held close looks whether the wait is over.
constexpr int kRetryMs = 50;

// A window the user closes that a waiting command may go on in: a window of
// the workspace, or a top-level window that is no dialog, menu or tool.
bool IsHeldWindow(const QObject* watched) {
  if (qobject_cast<const QMdiSubWindow*>(watched)) return true;
  const auto* widget = qobject_cast<const QWidget*>(watched);
  return widget != nullptr && widget->isWindow() && widget->windowType() == Qt::Window;
}

}  // namespace

BusyKeyFilter::BusyKeyFilter(std::function<bool()> busy, QObject* parent)
    : QObject(parent), busy_(std::move(busy)) {
  retry_.setInterval(kRetryMs);
  connect(&retry_, &QTimer::timeout, this, &BusyKeyFilter::CloseHeld);
}

bool BusyKeyFilter::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
      if (busy_()) return true;
      break;
    case QEvent::Close:
      if (busy_() && IsHeldWindow(watched)) {
        auto* window = static_cast<QWidget*>(watched);
        const int level = QThread::currentThread()->loopLevel();
        heldLevel_ = held_.empty() ? level : std::min(heldLevel_, level);
        if (std::find(held_.begin(), held_.end(), window) == held_.end()) held_.emplace_back(window);
        retry_.start();
        event->ignore();
        return true;
      }
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

void BusyKeyFilter::CloseHeld() {
  // A dialog of the waiting command (a refusal told, a question) still runs
  // inside it, or the command pauses in a loop of its own or hands out its
  // queued events itself: it has not ended.
  if (busy_() || ModalDialogRuns() || NestedPumpRuns()) return;
  if (QThread::currentThread()->loopLevel() > heldLevel_) return;
  retry_.stop();
  const std::vector<QPointer<QWidget>> held = std::move(held_);
  held_.clear();
  for (const QPointer<QWidget>& window : held)
    if (window) window->close();
}

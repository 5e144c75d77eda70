/*
 * Reports files dropped on a chosen widget through OnDrop, using an event filter instead of a
 * subclass. Drops are accepted only while the object is enabled and a control is hooked. The
 * control's own acceptDrops setting is saved on hooking and put back on unhooking.
 */
#include "tvwin/FileDrop.h"

#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace {

// Web addresses and other non-local URLs are left out, so a mixed drag yields just its local
// files.
QStringList LocalFiles(const QMimeData* mime) {
  QStringList files;
  if (mime && mime->hasUrls())
    for (const QUrl& url : mime->urls())
      if (url.isLocalFile()) files << url.toLocalFile();
  return files;
}

}  // namespace

TTvFileDrop::TTvFileDrop(QObject* owner) : QObject(owner) {}

TTvFileDrop::~TTvFileDrop() {
  enabled_ = false;
  Unhook();
}

void TTvFileDrop::SetEnabled(bool value) {
  if (value == enabled_) return;
  enabled_ = value;
  accepting_ = enabled_ && control_;
  if (control_) control_->setAcceptDrops(accepting_);
}

void TTvFileDrop::SetParentControl(QWidget* control) {
  if (control == control_) return;
  Unhook();
  if (!control) {
    // Clearing the control also disables the object, so SetEnabled(true) is needed again later;
    // changing straight to another control keeps the setting.
    enabled_ = false;
    return;
  }
  control_ = control;
  oldAcceptDrops_ = control->acceptDrops();
  control->installEventFilter(this);
  destroyed_ = connect(control, &QObject::destroyed, this, [this] {
    // The control is being destroyed: forget it without touching it.
    disconnect(destroyed_);
    control_ = nullptr;
    accepting_ = false;
    enabled_ = false;
  });
  accepting_ = enabled_;
  control->setAcceptDrops(accepting_);
}

void TTvFileDrop::Unhook() {
  if (!control_) return;
  // Otherwise the old control's later destruction would clear whichever control is hooked by then.
  disconnect(destroyed_);
  control_->removeEventFilter(this);
  control_->setAcceptDrops(oldAcceptDrops_);
  control_ = nullptr;
  accepting_ = false;
}

bool TTvFileDrop::eventFilter(QObject* watched, QEvent* event) {
  if (watched != control_ || !accepting_) return false;
  QEvent::Type type = event->type();
  if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
  auto* e = static_cast<QDropEvent*>(event);
  if (LocalFiles(e->mimeData()).isEmpty()) return false;  // not files: the control's business
  if (type == QEvent::Drop)
    DropFiles(e);
  else
    e->acceptProposedAction();
  return true;
}

void TTvFileDrop::DropFiles(QDropEvent* event) {
  const QStringList names = LocalFiles(event->mimeData());
  Files.Clear();
  fileCount_ = int(names.size());
  dropPoint_ = event->position().toPoint();
  for (const QString& name : names) Files.Add(QFile::encodeName(name).toStdString());
  event->acceptProposedAction();
  // The list, count and point are filled in before the handler reads them.
  if (OnDrop) OnDrop(this);
}

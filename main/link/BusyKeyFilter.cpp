#include "link/BusyKeyFilter.h"

#include <QEvent>

bool BusyKeyFilter::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
      if (busy_()) return true;
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

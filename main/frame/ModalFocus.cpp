#include "frame/ModalFocus.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>

#include "widgets/ModalHook.h"

ModalFocusReturn::ModalFocusReturn(QObject* owner) : QObject(owner) { qApp->installEventFilter(this); }

ModalFocusReturn::~ModalFocusReturn() { qApp->removeEventFilter(this); }

bool ModalFocusReturn::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::Show && type != QEvent::Hide) return false;
  auto* dialog = qobject_cast<QDialog*>(watched);
  if (dialog == nullptr || !dialog->isWindow()) return false;
  if (type == QEvent::Show) {
    QWidget* focus = QApplication::focusWidget();
    if (RunsModal(*dialog) && focus != nullptr && !dialog->isAncestorOf(focus))
      focusBefore_.insert(dialog, focus);
    return false;
  }
  const QPointer<QWidget> focus = focusBefore_.take(dialog);
  if (focus.isNull() || !focus->isVisible()) return false;
  QWidget* active = QApplication::activeWindow();
  if (active != nullptr && active != dialog && active != focus->window()) return false;
  focus->window()->activateWindow();
  focus->setFocus(Qt::ActiveWindowFocusReason);
  return false;
}

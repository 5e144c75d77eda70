#pragma once
// Gives the keyboard focus back where it was when a modal dialog opened: once
// the dialog is hidden, the window that had the focus is activated again and
// its focus widget takes the keys, unless another window took the activation
// meanwhile. Without it a window system may leave no window active, so the
// ladder neither takes the next key nor shows its change until clicked.
#include <QHash>
#include <QObject>
#include <QPointer>

class QWidget;

class ModalFocusReturn : public QObject {
 public:
  // Watches every dialog of the application while it lives.
  explicit ModalFocusReturn(QObject* owner);
  ~ModalFocusReturn() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QHash<QObject*, QPointer<QWidget>> focusBefore_;
};

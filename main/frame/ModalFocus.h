#pragma once
// Gives the keyboard focus back where it was when a modal dialog opened: once
// the dialog is hidden, the window that had the focus is activated again and
// its focus widget takes the keys, unless another window took the activation
// meanwhile. Without it a window system may leave no window active, so the
// ladder neither takes the next key nor shows its change until clicked.
//
// A window floating over another one (a floating page over the main window)
// is one that a window manager passes over as the dialog goes: it activates
// the window underneath. For a moment after the dialog closed, that window
// taking the activation gives it back to the floating one, unless the user
// clicked or another window opened meanwhile.
#include <QElapsedTimer>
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
  // The window of focus active again, focus taking the keys.
  void Return(QWidget* focus);
  // The focus was given back to a floating window a moment ago.
  bool Holding() const;
  // A window that would take the activation from the floating one just given it back.
  bool TakesFromHeld(const QWidget& window) const;

  QHash<QObject*, QPointer<QWidget>> focusBefore_;
  // The focus last given back: where the keys go while its window is on its
  // way to be active again (no widget has the focus until then).
  QPointer<QWidget> returned_;
  QPointer<QWidget> held_;  // the focus just given back to a floating window
  QElapsedTimer heldSince_;
};

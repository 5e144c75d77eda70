#pragma once
// While a command waits for the controller (the link is busy), keyboard input
// and shortcuts are dropped for the whole application, so no second command
// starts inside the wait; and the close of a window (the main window, an
// editor's window in the workspace) is held until the wait is over, since
// the command goes on in that window once its reply has come: until the
// command has ended, its own event loops (a pause between requests, a box it
// shows) deep inside the one the close came in.
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <vector>

class BusyKeyFilter final : public QObject {
 public:
  // busy: whether input is dropped and closes are held now.
  BusyKeyFilter(std::function<bool()> busy, QObject* parent);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Closes the windows held once the wait is over, no dialog runs in it, and
  // the event loop the close came in runs again (the command has returned).
  void CloseHeld();

  std::function<bool()> busy_;
  std::vector<QPointer<QWidget>> held_;
  int heldLevel_ = 0;  // the event loop level of the first close held
  QTimer retry_;
};

#pragma once
// Keeps the main form's actions in step with the program's state, the way
// the form's Update handlers are meant to run: once when the application
// goes idle after input or a change of the model (many requests in one pass
// of the event loop coalesce into one update), and at once before a shortcut
// or a tool-bar button could run an action, so that neither acts on a state
// older than the last key or click.
#include <QObject>
#include <QTimer>
#include <functional>

class ActionUpdater : public QObject {
 public:
  // update runs every Update handler; the updater watches the application's
  // input while it lives.
  ActionUpdater(QObject* owner, std::function<void()> update);
  ~ActionUpdater() override;

  // Asks for one update when the event loop has nothing else to do.
  void Schedule();
  // Runs the update now; a scheduled one is then no longer due.
  void Flush();
  // Whether an update waits for the idle moment.
  bool Pending() const { return idle_.isActive(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void()> update_;
  QTimer idle_;
  bool running_ = false;
};

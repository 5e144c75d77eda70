#pragma once
// Mouse-only actions armed for the next wait of the link: while a command
// waits for its reply (PLC->Waiting, a request out) keys are dropped, but the
// mouse still reaches the windows. An Arm step chooses one; it runs once, at
// the next such wait: a click on an editor window's close button, the main
// window closed, 关闭专案 or 复原 chosen from the menu bar by mouse, a click on
// another window's title bar.
#include <QObject>
#include <QTimer>
#include <string>
#include <vector>

#include "SeqRandom.h"

namespace sequences {

class Answers;

// The actions an Arm step may choose.
const std::vector<std::string>& ArmedActions();

class Armed {
 public:
  explicit Armed(Answers& answers);
  // Arms action (one of ArmedActions) for the next wait; one armed before is replaced.
  void Arm(const std::string& action);
  // What ran since the last call ("" for nothing), for the log.
  std::string TakeRan();
  // Whether the main window's close, given by an armed action, came through
  // since the last call: at once, or held during the wait and let through in
  // a later step (once the command and a dialog it left open had ended).
  bool TakeMainCloseCame();
  // The main window was closed by an armed action.
  bool MainWindowClosed() const;

 private:
  // Sees the closes that reach the main window (a held one does not, until
  // it is let through).
  class CloseWatch final : public QObject {
   public:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool came = false;
  };

  void Look();
  void Run(const std::string& action);

  Answers& answers_;
  QTimer timer_;
  std::string armed_, ran_;
  CloseWatch closeWatch_;
  bool everCame_ = false;
};

}  // namespace sequences

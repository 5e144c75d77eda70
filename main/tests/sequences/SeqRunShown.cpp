#include "SeqRunShown.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include "frame/TQuillon.h"
#include "model/TTvPLC.h"

namespace sequences {

std::optional<Broken> RunShown(const AskController& ask) {
  if (Quillon->LinkState < 2 || PLC->Simulating() || QApplication::activeModalWidget() != nullptr)
    return std::nullopt;
  // Faults of the step that never fired are not for the polls from here on.
  if (ask("plan") != "ok") return std::nullopt;
  const std::string state = ask("state");
  const bool running = state == "ok run";
  const QString hint = QString::fromUtf8(running ? "执行状态" : "停止状态");
  const QLabel* picture = Quillon->Image3;
  const auto shows = [&] {
    return PLC->IsRun() == running && !picture->isHidden() && picture->toolTip() == hint;
  };
  // The status is asked once per clock period, again after a tick that
  // passed unanswered: three periods and a second.
  const int within = 3 * Quillon->TimerClock->interval() + 1000;
  if (QTest::qWaitFor(shows, within)) return std::nullopt;
  // The link ended meanwhile, or the controller changed again: nothing to hold.
  if (Quillon->LinkState < 2 || QApplication::activeModalWidget() != nullptr || ask("state") != state)
    return std::nullopt;
  return Broken{"run-shown", std::string("the controller is in ") + (running ? "RUN" : "STOP") +
                                 " and the window shows \"" + picture->toolTip().toStdString() +
                                 "\" (the link's flag: " + (PLC->IsRun() ? "RUN" : "STOP") + ") " +
                                 std::to_string(within) + " ms on"};
}

}  // namespace sequences

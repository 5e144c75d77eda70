#pragma once
// The invariants the tester checks after every step, each a function of the
// program's state (and of what the step showed) that names what it found
// broken, or nothing. State they compare across steps (the project's bytes
// at its last open or save, the unit locks and networks before the step) is
// kept in Invariants.
#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "SeqEditPlace.h"
#include "SeqProgramImage.h"
#include "SeqStepDone.h"
#include "peer/FaultPlan.h"

class TTvSection;

namespace sequences {

// Commands that monitoring and the idle poll send; a fault on them may be the
// monitor's, not the step's command's.
bool MonitorCommand(const std::string& command);
// A request body monitoring sends on its own: a monitoring command or its
// program check. Giving it up gives up none of the step's command.
bool MonitoringRequest(const std::string& body);
// A reply with this error digit is taken as an answer (no digit, or a warning's).
bool TakenAsAnswer(int digit);

// The project file's bytes as the writer gives them now (the program image
// put back as it was); empty without a project.
std::vector<uint8_t> ProjectBytes();

class Invariants {
 public:
  // Right after the fixture opened: the project's bytes as its baseline.
  void Start();
  // Before each step: what the step is compared with afterwards (linkIni:
  // the connection profiles' file as it stands).
  void BeforeStep(const SeqStep& step, const std::string& linkIni);
  // After the step (the link given its two ticks): the first invariant broken.
  std::optional<Broken> AfterStep(const StepDone& step, const std::string& linkIni,
                                  const ControllerDump& dump);

  // Checked while a step runs (a timer): a request left waiting past the
  // link's retries and two ticks without a resend or a 4303/4304 box
  // (asked: how many of those the step has shown so far).
  std::optional<Broken> WhileRunning(int asked);

 private:
  std::optional<Broken> ModifiedMark(const StepDone& step);
  std::optional<Broken> Passwords(const StepDone& step) const;
  std::optional<Broken> Undo(const StepDone& step);

  EditPlace editPlace_;
  ProgramAgreement program_;
  std::vector<uint8_t> baseline_;
  std::string projectFile_;
  long long projectStamp_ = 0;
  // A project was open when the step began (a step after 关闭专案 may make
  // or open one under the same empty name).
  bool openBefore_ = false;
  bool locks_[4] = {};
  // The passwords that lock them, as the project held them before the step.
  std::array<std::string, 4> passwords_;
  UnitPrints before_;
  // The unit the last edit changed, as it was before that edit.
  std::optional<std::pair<std::string, std::vector<std::vector<uint8_t>>>> undoBase_;
  // The request last seen waiting: when it was sent, the 4303/4304 boxes
  // shown by then, and since when it waits without either.
  uint32_t waitingSent_ = 0;
  int waitingAsked_ = 0;
  long long waitingSince_ = 0;
  // When this check last ran, and the longest it stood still in the wait
  // (no event ran then, the link's clock and this check's timer alike).
  long long checkedAt_ = 0;
  long long stillest_ = 0;
};

// Each independent of the step's history.
std::optional<Broken> EditorWindows();
std::optional<Broken> ProjectTree();
// Online and not simulating: the link idle; checked for up to two ticks.
std::optional<Broken> LinkIdle();
// A request of the step's command the controller refused, and did not take
// when sent again, is told by a box, and no success text follows it (nor a
// request given up).
std::optional<Broken> Refusals(const StepDone& step);
// A command tells a thing once: a box the user can only close is not shown
// over and over within one step (an undo of many networks held back, each
// telling why).
std::optional<Broken> ToldOverAndOver(const StepDone& step);

}  // namespace sequences

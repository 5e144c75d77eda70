#pragma once
// The tester's driver: the real main form offscreen, the simulated controller
// (a process of its own, every register holding a value of its own, its
// program not the project's) behind the connection manager's profile, one of
// the fixture projects opened, and a sequence of steps run on them, each
// logged before it runs, with the controller's faults of the step, its
// dialogs answered from its seed and every invariant checked after it.
#include <QString>
#include <memory>
#include <optional>
#include <string>

#include "SeqInvariants.h"
#include "SeqScript.h"
#include "support/ControllerRoad.h"

namespace sequences {

class Answers;
class Armed;

// The fixture projects, each built and saved by the program itself.
const std::vector<std::string>& FixtureNames();

// How a run ended: the invariant broken (none: every step passed) and the
// steps run, the failing one last.
struct Outcome {
  std::optional<Broken> broken;
  SeqScript script;
  std::string failure;  // the file the failing script was written to
};

class SequenceDriver : public controller_road::ControllerRoad {
 public:
  SequenceDriver();
  ~SequenceDriver() override;

 protected:
  void SetUp() override;
  void TearDown() override;

  // The fixture project name built and opened as a user opens it; false
  // (with the reason in why) when it could not be, or opened marked.
  bool OpenFixture(const std::string& name, std::string& why);
  // Runs the script's steps; with more steps asked for than it holds, new
  // ones are made from its seed. The log and a failing script go into the
  // output folder.
  Outcome Run(SeqScript script, size_t steps);

  // Where logs and failing scripts go: QUILLON_SEQ_OUT, else the current folder.
  static QString OutputFolder();

 private:
  // Builds fixture name's file in the work folder.
  bool BuildFixture(const std::string& name, std::string& why);
  void AddLockedSubUnit();
  // The rows fixture's networks: one to four rows next to each other, some
  // commented, laid into the open project.
  void LayRowNetworks();
  // After the rows fixture opened: two commented networks emptied, as a user
  // empties them (every cell marked and cleared).
  void EmptyCommentedNetworks();
  // The connection profile aimed at the controller, at station.
  void WriteProfile(int station);
  std::string ProfileText() const;
  // Waits (events running) until the controller has no late answer left to write.
  void WaitForLateAnswers();
  bool RunOne(const SeqStep& step, const std::string& log, std::optional<Broken>& broken);
  std::vector<peer::PeerFault> Fired();
  // The requests the controller answered after a refusal had met their command.
  std::vector<peer::AnsweredRequest> Answered();
  // Every request the controller received in the step.
  std::vector<peer::ReceivedRequest> Received();
  // The simulated controller's memory (SeqBackupCells.h), nullopt while it
  // runs unless asked for in RUN too.
  std::optional<std::vector<uint8_t>> ControllerMemory(bool inRun = false);

  QString work_;  // fixture copies, files of save-as and export
  std::unique_ptr<Answers> answers_;
  std::unique_ptr<Armed> armed_;
  Invariants invariants_;
};

}  // namespace sequences

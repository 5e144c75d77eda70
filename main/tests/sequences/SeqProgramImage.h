#pragma once
// The invariants of what is kept against what is shown and what the
// controller holds:
// - the units, laid out into a copy of the project's image, give the program
//   the image holds (what 保存 writes is what the editors show); a RUN-mode
//   edit block, which holds its changes apart until it is written, leaves the
//   image as it was and is not laid out;
// - no RUN-mode edit block is open offline (after the link ended or a
//   simulation stopped) or in another project;
// - "in step" with the controller (after a download, a 程序比对 that said
//   "程序检查相同" or a 联机 that found the two equal, for as long as every
//   program request since was answered without a fault), the controller's
//   program memory equals the project's image, but for the bytes 联机's own
//   comparison leaves out; after a download cut short by 取消 only a whole
//   download puts the two in step again;
// - once the controller refused a program change ("1D"), no other change goes
//   out until a download the program ended, the link ends or another project
//   is open: it would be placed by the project's addresses and carry the
//   project's sums over a program that lacks the refused one;
// - the project can always be saved: the image's password error is not set
//   but for a failed verification, no save shows "Password Error!!" or the
//   save failure, and the writer's file reads back whole with the image;
// - a refused 清除资料 leaves the same project open (file and bytes) and the
//   connection profiles as they were.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "SeqStepDone.h"

namespace sequences {

// The simulated controller's program memory (its dump), nullopt when it has none.
using ControllerDump = std::function<std::optional<std::vector<uint8_t>>()>;

// The first byte where two program images differ in what the controller's
// comparison compares; nullopt when they agree. newer: the image's layout.
std::optional<uint32_t> ProgramDifference(const uint8_t* project, const uint8_t* controller, bool newer,
                                          uint32_t programStart);

// The link's verification told the controller's program apart from the
// project's ("...请重新联机", the link taken down), and the two truly differ:
// where 联机's comparison compares, or at any byte of the range the
// verification reads (256-511, the bytes the controller keeps itself too).
bool ToldApart(const StepDone& step, const ControllerDump& dump);

class ProgramAgreement {
 public:
  // The fixture opened: not in step with the controller.
  void Start();
  // Before each step: what a refused clear must leave.
  void BeforeStep(const std::string& linkIni);
  // After it, the first of these invariants broken.
  std::optional<Broken> AfterStep(const StepDone& step, bool otherProject, const std::string& linkIni,
                                  const ControllerDump& dump);
  bool InStep() const { return inStep_; }

 private:
  std::optional<Broken> Controller(const StepDone& step, bool otherProject, const ControllerDump& dump);
  std::optional<Broken> RefusedClear(const StepDone& step, const std::string& linkIni) const;

  bool inStep_ = false;
  std::string refusedChange_;  // the body of the change refused, while the two are apart
  // A download was cut short by the user's 取消 since the last whole one.
  bool downloadCut_ = false;
  std::string file_, linkIni_;
  std::vector<uint8_t> bytes_;
};

// The change-over-refused invariant over one step's requests: refused is the
// body of a change the controller refused before (empty: none), and becomes
// that of one it refuses in this step.
std::optional<Broken> ChangeOverRefused(const StepDone& step, std::string& refused);

// Each independent of the step's history.
std::optional<Broken> UnitsLaidOut();
std::optional<Broken> RunBlockClosed(bool otherProject);
std::optional<Broken> Saveable(const StepDone& step);

}  // namespace sequences

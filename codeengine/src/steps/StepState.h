#pragma once
// What the step-ladder check knows of steps, loops, networks and parallel branches while it
// walks the program, and how it records its findings.

#include <cstdint>

#include "check/Findings.h"
#include "decode/ScanNetwork.h"
#include "frame/Workspace.h"
#include "instr/DecodedInstr.h"
#include "syntax/CheckSupport.h"

namespace quillcore {

struct Workspace;

inline constexpr int kSteps = 1000;          // S0-S999
inline constexpr int kLoops = 8;             // S0-S7 head a loop
inline constexpr int kNetworkElements = 16;  // TO and FROM elements one network may hold
inline constexpr int kBranchLevels = 16;
inline constexpr int kBranchSlots = 16;
inline constexpr int kMaxStepTos = 4096;  // TO elements remembered for the crossing checks
inline constexpr int kMaxStepJumps = 4000;

// Step elements as their finding texts name them, with their item indexes.
enum class StepElement : uint8_t { To = 1, Stp = 2, From = 3, Stpe = 4 };

struct StepInfo {
  bool stp = false;   // an STP of the step was met
  bool from = false;  // a FROM of the step was met
  bool reachedByTo = false;
  bool branchMember = false;    // a parallel branch leads to it
  bool throughBranch = false;   // reached through a parallel branch (a member or continuing one)
  bool toOutsideLoops = false;  // a TO outside every loop leads to it
  uint8_t toLoops = 0;          // bit i: a TO inside loop S i leads to it
  int8_t stpLoop = -1;          // the loop whose range holds its STP, -1 outside
  int8_t fromLoop = -1;         // ... its FROM
  int32_t stpPlace = -1;
  int32_t fromPlace = -1;
  int32_t stpNetwork = -1;     // word position of the network holding its STP
  int32_t rangeEnd = -1;       // byte address of the first step element after its STP
  int16_t continuesFrom = -1;  // the step of the FROM in the network whose TO led to it
  int16_t branchLevel = -1;    // the parallel branch it belongs to (a level's number)
};

struct LoopInfo {
  bool complete = false;
  int orgEntries = 0;            // ORG + TO/OUT/SET S i outside the loops
  bool enteredFromLoop = false;  // a TO inside another loop leads to S i
  int32_t stpPlace = -1;
};

// A TO element remembered for the crossing checks after the walk.
struct StepTo {
  int32_t place;
  int16_t target;
  int16_t source;  // the current step where it stands, -1 outside a step
  int8_t loop;     // the loop it stands in, -1 outside
  bool crossing;   // in a network that starts without ORG, neither a branch nor after a merge
  int32_t network;
};

struct StepJump {
  int32_t place;
  int32_t target;  // the label's byte address, -1 when it goes nowhere
};

// One decoded network: its records (ws.network) and where it starts.
struct StepNetwork {
  int32_t start = 0;
  int32_t end = 0;
  bool org = false;  // it starts with ORG
};

// The state shared by the passes.
struct StepState {
  Workspace& ws;
  ProgramSpan span;
  StepInfo steps[kSteps];
  LoopInfo loops[kLoops];
  StepTo tos[kMaxStepTos];
  int toCount = 0;
  StepJump jumps[kMaxStepJumps];
  int jumpCount = 0;
  bool stepError = false;  // a step error was met, stored or not

  explicit StepState(Workspace& w);

  // Records a step error (kind 4) or warning (kind 5) at place with the element's text
  // "(NAMESn)"; a finding already stored at the same place keeps it out (see the .cpp).
  void Error(int number, int32_t place, StepElement element, int step);
  void Warning(int number, int32_t place, StepElement element, int step);
};

// The step number an element's operand names, -1 for none.
int StepOf(uint16_t operand);
inline bool IsLoopHead(int step) { return step >= 0 && step < kLoops; }

// Walks the networks of the program in order, the main program's and then the
// subprograms': fn(network) with ws.network holding its records.
template <typename Fn>
void ForEachStepNetwork(StepState& s, Fn&& fn) {
  for (int area = 0; area < 2; ++area) {
    int32_t pos = area == 0 ? s.span.start : s.span.subStart;
    const int32_t stop = area == 0 ? s.span.subStart : s.span.end;
    while (pos < stop) {
      int32_t end = pos;
      if (ScanNetwork(s.ws.image, pos, end, s.ws.network) < 0 || end <= pos) break;
      const DecodedNetwork& net = s.ws.network;
      fn(StepNetwork{pos, end, net.count > 0 && net.records[0].cls == icOrg});
      pos = end;
    }
  }
}

// The passes.
void StepPassElements(StepState& s);
void StepPassTransfers(StepState& s);
void StepPassCrossings(StepState& s);

}  // namespace quillcore

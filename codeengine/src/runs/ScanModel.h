#pragma once
// One network's words run the way the controller's scan runs them, with every fact the
// run depends on left unknown: the state a scan leaves becomes a decision diagram over
// the entry state and the data of the boxes. The loop the interpreter is in (running,
// skipping the outputs of a box that did not run, a skipped block, a master-control
// block that is off) and its run state are held as guards, one diagram each, that tell
// for which entry states the run is there.

#include <cstdint>

#include "runs/BoxFacts.h"
#include "runs/CodeLayout.h"
#include "runs/Decisions.h"
#include "runs/Unknowns.h"

namespace quillcore {

enum Context : uint8_t {
  ctxRun,          // run state 0
  ctxSkipOutputs,  // run state 4: the outputs of a box that did not run
  ctxSkip1,        // the skip loop, run state 1, 2 or 3
  ctxSkip2,
  ctxSkip3,
  ctxOff1,  // the master-control loop, run state 1, 2 or 3
  ctxOff2,
  ctxOff3,
  ctxEnded,  // the scan ended (END, end of code, a code of unknown length)
  ctxLeft,   // execution went on elsewhere (a jump, a call, a return, a loop)
  kContexts,
};

// Locations of what a scan leaves: the bits of the bit area with their two edge images,
// the interpreter flag, the DIFD memory and the history bits by key.
inline constexpr int locValue = 0, locRising = kBitAreaBits, locFalling = 2 * kBitAreaBits;
inline constexpr int locFlag = 3 * kBitAreaBits, locDifdTouched = locFlag + 1, locDifdValue = locFlag + 2;
inline constexpr int locHistory = locFlag + 3;
inline constexpr int kHistoryKeys = 1024;
inline constexpr int kLocations = locHistory + kHistoryKeys;
inline constexpr int kStackBits = 16;

// What the two runs of one comparison share.
struct RunShared {
  DecisionSpace* space;
  Unknowns* unknowns;
  bool trCompared;                 // the TR bits are compared (else they are scratch)
  bool interesting[kBitAreaBits];  // bits either code names: those a box's any-write must show
  bool havocRan;                   // a box whose effect is any was called
};

class CodeRun {
 public:
  // Takes the network of `layout` (its history keys).
  void Lay(RunShared* shared, const CodeLayout* layout);
  // Enters it in `combo`'s loop and run state with every other fact of the entry state
  // unknown (a new comparison space).
  void Enter(EntryCombo combo);

  // Runs the instructions from the current one up to (not including) layout instruction
  // `until`; functions among them must be called by Call.
  void RunTo(int until);
  // Runs the function instruction `instr` of the layout as call number `call`.
  void Call(int instr, uint16_t call);
  int Current() const { return next_; }

  Bdd Guard(int context) const { return guard_[context]; }
  Bdd StackBit(int i) const { return stack_[i]; }
  // The value a location holds now (its entry value when nothing wrote it).
  Bdd Read(int loc);
  bool Written(int loc) const { return set_[loc]; }
  // The decoded instruction that last wrote the location, -1 for none.
  int Writer(int loc) const { return set_[loc] ? writer_[loc] : -1; }
  // The history key of the box of call `call`, and of a word's history bit.
  int KeyOfCall(uint16_t call) const;
  int KeyOfWord(int word) const { return HistoryKeyOfWord(word); }

  // Locations written since the last call of this function.
  int TakeDirty(const uint16_t*& list);
  int DirtyCount() const { return dirtyCount_; }

 private:
  struct Outcome;

  // The entry value of a location.
  Bdd Entry(int loc);
  void Write(int loc, Bdd guard, Bdd value);
  Bdd Bit(int n) { return Read(locValue + n); }
  Bdd Forced(int n);

  void Step(const RunInstr& in);
  void RunContact(unsigned cls, Bdd value, Bdd g);
  void OutCoil(int n, Bdd on, Bdd g);
  void LatchCoil(int n, bool value, Bdd power, Bdd g);
  void SwitchOffCoil(int n, Bdd g);
  void SetStack(const Bdd* stack, Bdd g);
  int HistoryKeyOfWord(int word) const;

  // The function call of one context (BoxCalls.cpp).
  void CallIn(int context, const uint16_t* words, const BoxFacts& facts, uint16_t call, Bdd* next);
  void Handle(const uint16_t* words, const BoxFacts& facts, int rs, const Bdd* in, uint16_t call, Bdd g,
              Outcome& o);
  Bdd Data(uint16_t call, uint16_t slot) { return shared_->unknowns->Data(call, slot); }
  // The bits of the box's write spans take values of its data when `when` holds; with
  // `any`, every span (the family's own bits too), each bit only perhaps.
  void FreshWrites(const BoxFacts& facts, uint16_t call, Bdd g, Bdd when, bool any);
  void OperandError(Bdd g, Bdd when);
  void Outputs(const BoxFacts& facts, uint16_t call, Bdd g, Bdd when, Bdd value);

  DecisionSpace& S() { return *shared_->space; }

  RunShared* shared_ = nullptr;
  const CodeLayout* layout_ = nullptr;
  int next_ = 0;
  int16_t instrIndex_ = 0;  // decoded instruction being run (what writes are put down to)
  Bdd guard_[kContexts] = {};
  Bdd stack_[kStackBits] = {};
  Bdd loc_[kLocations] = {};
  bool set_[kLocations] = {};
  int16_t writer_[kLocations] = {};
  uint16_t touched_[kLocations] = {};
  int touchedCount_ = 0;
  bool isDirty_[kLocations] = {};
  uint16_t dirty_[kLocations] = {};
  uint16_t taken_[kLocations] = {};
  int dirtyCount_ = 0;
  int16_t keyOfWord_[kMaxRunWords] = {};
};

}  // namespace quillcore

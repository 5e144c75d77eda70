#pragma once
// The unknowns of a comparison, each with what it stands for: the state a network is
// entered with (its bits, edge images, forced flags, power stack, result bits, history,
// the DIFD memory, the loop and run state), and what the registers a box reads make it
// do (its data). Both codes of a comparison share them: the same entry state goes into
// both, and a box called alike in both gives the same data.

#include <cstdint>

#include "runs/Decisions.h"

namespace quillcore {

enum class UnknownKind : uint8_t {
  EntryState,    // index 0-2: the three bits that choose the loop and run state (EntryCombo)
  Flag,          // the interpreter flag that keeps edge processing off in an off block
  Bit,           // index: a bit of the bit area
  Rising,        // index: its rising-edge image bit
  Falling,       // index: its falling-edge image bit
  Forced,        // index: its disable flag
  Stack,         // index: a bit of the power stack
  DifdPrevious,  // the DIFD memory's previous input is 1
  History,       // index: the history key (one per instruction that keeps one)
  Data,          // index: the box call; slot: which of its values
};

struct UnknownMeaning {
  UnknownKind kind;
  uint16_t index;
  uint16_t slot;
};

// The loop and run state the network is entered in, from the three entry bits
// (b0 + 2 b1 + 4 b2); the codes 5-7 enter it running as 0 does.
enum class EntryCombo : uint8_t {
  Run,        // run state 0
  Skip,       // in a skipped block: run state 1
  SkipMcOff,  // in a skipped block whose MC (power off) made the run state 2
  SkipEnded,  // in a skipped block whose END (power on) made the run state 3
  MasterOff,  // in a master-control block that is off: run state 2
};
inline constexpr int kEntryCombos = 5;
EntryCombo EntryComboOf(unsigned code);

class Unknowns {
 public:
  explicit Unknowns(DecisionSpace& space) : space_(space) {}
  void Reset();

  // The unknown of an entry fact (kind other than Data), made when first asked for.
  Bdd Entry(UnknownKind kind, uint16_t index = 0);
  // Value `slot` of box call `call`.
  Bdd Data(uint16_t call, uint16_t slot);

  uint32_t Count() const { return count_; }
  // Whether more unknowns were asked for than a space holds.
  bool Full() const { return full_; }
  const UnknownMeaning& Meaning(uint32_t v) const { return meanings_[v]; }
  // isData[v] for each unknown (for DecisionSpace::ForAll).
  const bool* DataFlags() const { return isData_; }

 private:
  struct Stamp {
    uint32_t epoch;
    Bdd made;
  };
  static constexpr uint32_t kBits = 4096;
  static constexpr uint32_t kFacts = 4 * kBits + 64 + 1024;
  static constexpr uint32_t kDataSlots = 1u << 15;

  Bdd Make(const UnknownMeaning& m);
  uint32_t FactIndex(UnknownKind kind, uint16_t index) const;

  DecisionSpace& space_;
  Stamp facts_[kFacts] = {};
  struct DataStamp {
    uint32_t epoch;
    uint32_t key;
    Bdd made;
  };
  DataStamp data_[kDataSlots] = {};
  UnknownMeaning meanings_[kMaxUnknowns] = {};
  bool isData_[kMaxUnknowns] = {};
  uint32_t count_ = 0;
  uint32_t epoch_ = 0;
  bool full_ = false;
};

}  // namespace quillcore

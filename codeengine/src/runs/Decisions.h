#pragma once
// Reduced ordered decision diagrams over numbered yes/no unknowns: the exact form in which
// the comparison of two codes holds every bit a scan may leave. A diagram is a node
// index; equal functions are the same index, so comparing two is comparing two numbers.
// All storage is fixed: a space that runs out of nodes says so, and every diagram made
// after that is meaningless.

#include <cstdint>

namespace quillcore {

using Bdd = uint32_t;
inline constexpr Bdd kFalse = 0;
inline constexpr Bdd kTrue = 1;

inline constexpr uint32_t kMaxUnknowns = 16384;

class DecisionSpace {
 public:
  // Forgets every diagram (in constant time).
  void Reset();
  // Whether the nodes ran out since the last Reset.
  bool Full() const { return full_; }

  // The function that is unknown `v` (v < kMaxUnknowns); lower numbers sit nearer the root.
  Bdd Var(uint32_t v);
  Bdd Not(Bdd f);
  Bdd And(Bdd f, Bdd g);
  Bdd Or(Bdd f, Bdd g);
  Bdd Xor(Bdd f, Bdd g);
  Bdd Ite(Bdd f, Bdd g, Bdd h);

  // f with every unknown for which `isData` holds bound for all its values: the
  // assignments of the other unknowns for which f holds whatever those are.
  Bdd ForAll(Bdd f, const bool* isData);

  // One assignment that makes f true: values[v] becomes 0 or 1 for each unknown on the
  // chosen path, choosing 0 where both lead on; false for the constant false.
  bool OneTrue(Bdd f, uint8_t* values) const;
  // The value of f under values (0 or 1 per unknown).
  bool Evaluate(Bdd f, const uint8_t* values) const;

  uint32_t Nodes() const { return count_; }

 private:
  struct Node {
    uint32_t var;
    Bdd low, high;
  };
  struct Slot {
    uint32_t epoch;
    Bdd node;
  };
  struct Memo {
    uint32_t epoch;
    uint32_t op;
    Bdd f, g, h, result;
  };
  static constexpr uint32_t kNodes = 1u << 15;
  static constexpr uint32_t kSlots = 1u << 16;
  static constexpr uint32_t kMemos = 1u << 13;
  static constexpr uint32_t kTerminalVar = 0xFFFFFFFFu;

  uint32_t VarOf(Bdd f) const { return nodes_[f].var; }
  Bdd Make(uint32_t var, Bdd low, Bdd high);
  Bdd ForAllRec(Bdd f, const bool* isData);
  bool Recall(uint32_t op, Bdd f, Bdd g, Bdd h, Bdd& result) const;
  void Remember(uint32_t op, Bdd f, Bdd g, Bdd h, Bdd result);

  Node nodes_[kNodes];
  Slot slots_[kSlots];
  Memo memos_[kMemos];
  uint32_t count_ = 2;
  uint32_t epoch_ = 0;
  bool full_ = false;
};

}  // namespace quillcore

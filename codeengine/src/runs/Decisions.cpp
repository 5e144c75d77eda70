/*
 * Keeps Boolean functions as reduced, ordered decision diagrams and computes on them. Nodes are
 * added through Make, which shares equal ones, so until the space fills two equal functions have
 * the same handle and == settles equivalence. Not, And, Or and Xor all go through Ite, which
 * splits on the smallest variable and remembers its results. Reset voids every handle made before
 * it; once the space is full, results mean nothing until the next Reset.
 */
#include "runs/Decisions.h"

#include <cstring>

namespace quillcore {

namespace {

enum Op : uint32_t { opIte = 1, opForAll = 2 };

uint32_t Mix(uint32_t a, uint32_t b, uint32_t c) {
  uint64_t h = (uint64_t(a) * 0x9E3779B97F4A7C15ull) ^ (uint64_t(b) * 0xC2B2AE3D27D4EB4Full) ^
               (uint64_t(c) * 0x165667B19E3779F9ull);
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ull;
  return uint32_t(h ^ (h >> 32));
}

}  // namespace

void DecisionSpace::Reset() {
  // A new epoch empties both tables at once, since entries with another stamp count as absent.
  if (++epoch_ == 0) {
    // After four thousand million resets the stamps would come round: start afresh.
    std::memset(slots_, 0, sizeof slots_);
    std::memset(memos_, 0, sizeof memos_);
    epoch_ = 1;
  }
  nodes_[kFalse] = {kTerminalVar, kFalse, kFalse};
  nodes_[kTrue] = {kTerminalVar, kTrue, kTrue};
  count_ = 2;
  full_ = false;
}

// Both branches must already be nodes of this epoch whose variables come after var.
Bdd DecisionSpace::Make(uint32_t var, Bdd low, Bdd high) {
  // A test whose branches agree decides nothing, so it gets no node.
  if (low == high) return low;
  uint32_t at = Mix(var, low, high) & (kSlots - 1);
  for (;;) {
    Slot& s = slots_[at];
    if (s.epoch != epoch_) break;
    const Node& n = nodes_[s.node];
    if (n.var == var && n.low == low && n.high == high) return s.node;
    at = (at + 1) & (kSlots - 1);
  }
  // The table is kept at most half full so that probes stay short.
  if (count_ >= kNodes || count_ >= kSlots / 2) {
    full_ = true;
    return kFalse;
  }
  const Bdd made = count_++;
  nodes_[made] = {var, low, high};
  slots_[at] = {epoch_, made};
  return made;
}

bool DecisionSpace::Recall(uint32_t op, Bdd f, Bdd g, Bdd h, Bdd& result) const {
  // The shift leaves the low three bits to op, which is 1 or 2.
  const Memo& m = memos_[Mix(op ^ (f << 3), g, h) & (kMemos - 1)];
  if (m.epoch != epoch_ || m.op != op || m.f != f || m.g != g || m.h != h) return false;
  result = m.result;
  return true;
}

void DecisionSpace::Remember(uint32_t op, Bdd f, Bdd g, Bdd h, Bdd result) {
  // A colliding entry is overwritten, which costs only a recomputation.
  memos_[Mix(op ^ (f << 3), g, h) & (kMemos - 1)] = {epoch_, op, f, g, h, result};
}

Bdd DecisionSpace::Var(uint32_t v) { return Make(v, kFalse, kTrue); }

Bdd DecisionSpace::Not(Bdd f) { return Ite(f, kFalse, kTrue); }
Bdd DecisionSpace::And(Bdd f, Bdd g) { return Ite(f, g, kFalse); }
Bdd DecisionSpace::Or(Bdd f, Bdd g) { return Ite(f, kTrue, g); }
Bdd DecisionSpace::Xor(Bdd f, Bdd g) { return Ite(f, Not(g), g); }

Bdd DecisionSpace::Ite(Bdd f, Bdd g, Bdd h) {
  if (f == kTrue) return g;
  if (f == kFalse) return h;
  // Where g is reached f is true, and where h is reached f is false, so either may become a
  // constant.
  if (g == f) g = kTrue;
  if (h == f) h = kFalse;
  if (g == h) return g;
  if (g == kTrue && h == kFalse) return f;
  if (full_) return kFalse;
  Bdd result;
  if (Recall(opIte, f, g, h, result)) return result;
  uint32_t top = VarOf(f);
  if (VarOf(g) < top) top = VarOf(g);
  if (VarOf(h) < top) top = VarOf(h);
  // An operand that does not test top is the same on both sides of the split.
  const auto low = [&](Bdd x) { return VarOf(x) == top ? nodes_[x].low : x; };
  const auto high = [&](Bdd x) { return VarOf(x) == top ? nodes_[x].high : x; };
  const Bdd l = Ite(low(f), low(g), low(h));
  const Bdd r = Ite(high(f), high(g), high(h));
  result = Make(top, l, r);
  Remember(opIte, f, g, h, result);
  return result;
}

// The memo key leaves isData out, so calls between two resets must pass the same set.
Bdd DecisionSpace::ForAllRec(Bdd f, const bool* isData) {
  if (f <= kTrue || full_) return f;
  Bdd result;
  if (Recall(opForAll, f, 0, 0, result)) return result;
  const Node n = nodes_[f];
  const Bdd l = ForAllRec(n.low, isData);
  const Bdd r = ForAllRec(n.high, isData);
  // A data variable must hold for both its values: x AND y becomes false when y is data, x OR y
  // becomes x.
  result = isData[n.var] ? And(l, r) : Make(n.var, l, r);
  Remember(opForAll, f, 0, 0, result);
  return result;
}

Bdd DecisionSpace::ForAll(Bdd f, const bool* isData) { return ForAllRec(f, isData); }

// Only variables on the chosen path are written; the others keep what the caller put there.
bool DecisionSpace::OneTrue(Bdd f, uint8_t* values) const {
  if (f == kFalse) return false;
  // A reduced diagram has a path to true from every node but the false one.
  while (f != kTrue) {
    const Node& n = nodes_[f];
    const bool low = n.low != kFalse;
    values[n.var] = low ? 0 : 1;
    f = low ? n.low : n.high;
  }
  return true;
}

bool DecisionSpace::Evaluate(Bdd f, const uint8_t* values) const {
  while (f > kTrue) f = values[nodes_[f].var] ? nodes_[f].high : nodes_[f].low;
  return f == kTrue;
}

}  // namespace quillcore

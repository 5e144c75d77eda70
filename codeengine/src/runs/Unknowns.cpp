/*
 * Hands out one decision-diagram variable per distinct fact and gives back the same one whenever
 * that fact is asked for again, which is how two codes come to share an entry state. Entry facts
 * are found by direct index, box data by hashing, and both go through Make for a new variable.
 * Reset must run before the first request, because untouched stamps carry epoch 0, the counter's
 * initial value.
 */
#include "runs/Unknowns.h"

#include <cstring>

namespace quillcore {

namespace {

constexpr uint32_t kBitFacts = 4096;
constexpr uint32_t kFirstBitFact = 64;
constexpr uint32_t kFirstStackFact = 16;
constexpr uint32_t kFlagFact = 3, kDifdFact = 4;

}  // namespace

EntryCombo EntryComboOf(unsigned code) {
  switch (code) {
    case 1:
      return EntryCombo::Skip;
    case 2:
      return EntryCombo::SkipMcOff;
    case 3:
      return EntryCombo::SkipEnded;
    case 4:
      return EntryCombo::MasterOff;
    default:
      return EntryCombo::Run;
  }
}

void Unknowns::Reset() {
  // Raising the epoch makes every stamp stale without touching the tables; only when it wraps to 0
  // are they cleared, or old stamps could match again.
  if (++epoch_ == 0) {
    std::memset(facts_, 0, sizeof facts_);
    std::memset(data_, 0, sizeof data_);
    epoch_ = 1;
  }
  count_ = 0;
  full_ = false;
}

uint32_t Unknowns::FactIndex(UnknownKind kind, uint16_t index) const {
  switch (kind) {
    case UnknownKind::EntryState:
      return index % 3;
    case UnknownKind::Flag:
      return kFlagFact;
    case UnknownKind::DifdPrevious:
      return kDifdFact;
    case UnknownKind::Stack:
      return kFirstStackFact + index % 16;
    case UnknownKind::Bit:
      return kFirstBitFact + index % kBitFacts;
    case UnknownKind::Rising:
      return kFirstBitFact + kBitFacts + index % kBitFacts;
    case UnknownKind::Falling:
      return kFirstBitFact + 2 * kBitFacts + index % kBitFacts;
    case UnknownKind::Forced:
      return kFirstBitFact + 3 * kBitFacts + index % kBitFacts;
    default:  // History
      return kFirstBitFact + 4 * kBitFacts + index % 1024;
  }
}

Bdd Unknowns::Make(const UnknownMeaning& m) {
  if (count_ >= kMaxUnknowns) {
    full_ = true;
    return kFalse;
  }
  meanings_[count_] = m;
  isData_[count_] = m.kind == UnknownKind::Data;
  // Numbers follow the order of first request, so facts asked for earlier sit nearer the root.
  return space_.Var(count_++);
}

Bdd Unknowns::Entry(UnknownKind kind, uint16_t index) {
  Stamp& s = facts_[FactIndex(kind, index)];
  if (s.epoch == epoch_) return s.made;
  const Bdd made = Make({kind, index, 0});
  if (!full_) s = {epoch_, made};
  return made;
}

Bdd Unknowns::Data(uint16_t call, uint16_t slot) {
  const uint32_t key = uint32_t(call) << 16 | slot;
  // The top 15 bits of the product give a start in 0-32767; collisions probe onward, wrapping at
  // the end.
  uint32_t at = (key * 0x9E3779B1u) >> (32 - 15);
  for (;;) {
    DataStamp& d = data_[at];
    if (d.epoch != epoch_) break;
    if (d.key == key) return d.made;
    at = (at + 1) & (kDataSlots - 1);
  }
  // count_ includes entry facts too, so the table stays at most half full and the probe always
  // meets a stale slot.
  if (count_ >= kDataSlots / 2) {
    full_ = true;
    return kFalse;
  }
  const Bdd made = Make({UnknownKind::Data, call, slot});
  if (!full_) data_[at] = {epoch_, key, made};
  return made;
}

}  // namespace quillcore

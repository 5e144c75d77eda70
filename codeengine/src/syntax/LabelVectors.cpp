// Vector words that point at nothing are cleared.
#include "syntax/LabelVectors.h"

#include <algorithm>
#include <string_view>

#include "check/Findings.h"
#include "frame/EngineParams.h"
#include "frame/Workspace.h"
#include "image/ImageHeader.h"
#include "instr/Predicates.h"
#include "syntax/CheckSupport.h"
#include "vocab/Vocabulary.h"

namespace quillcore {

namespace {

// These two limits size the fixed arrays of LabelList; ListLabels tests the count before each
// store, so neither array is overrun.
constexpr int kMaxLabels = 2048;
constexpr int kMaxBreaks = 1023;
constexpr int kInterruptWords = 54;
// A byte offset from the table base, not a word index: ClearInterruptVectors meets it at i = 48,
// since 2 * 48 = 96.
constexpr int kReservedTableOffset = 96;  // the table word that holds no vector
constexpr uint16_t kFree = 0xFFFF;
constexpr int kOldInputsOnV20 = 8;

struct LabelList {
  int32_t labels[kMaxLabels];  // byte addresses, in program order
  int labelCount = 0;
  int32_t breakVectors[kMaxBreaks];
  int breakCount = 0;

  // The binary search needs ascending addresses. ListLabels appends them while walking the program
  // forward, so a new way of filling the list must keep that order.
  bool HasLabel(int32_t place) const { return std::binary_search(labels, labels + labelCount, place); }
  // Takes the address of the vector word itself, not the value stored there. The offsets follow
  // the order of the BREAKs and need not be sorted, hence the linear search.
  bool IsBreakVector(int32_t offset) const {
    return std::find(breakVectors, breakVectors + breakCount, offset) != breakVectors + breakCount;
  }
};

void ListLabels(const Workspace& ws, LabelList& list) {
  const ProgramSpan span = SpanOf(ws);
  ForEachInstruction(ws.image, span.start, span.end, [&](int32_t pos, const DecodedInstr& d) {
    if (IsFunction(d, fnLbl)) {
      if (list.labelCount == kMaxLabels) return false;
      // Positions count 16-bit words while vectors hold byte addresses, so position 0x800 is
      // listed as 0x1000.
      list.labels[list.labelCount++] = 2 * pos;
    } else if (IsFunction(d, fnBreak) && list.breakCount < kMaxBreaks) {
      list.breakVectors[list.breakCount++] = d.operands[6];
    }
    return true;
  });
}

// The interrupt-vector word at table offset `offset` points into the subprograms at a
// label whose name has exactly this slot.
bool InterruptVectorHolds(Workspace& ws, const LabelList& list, int slot, uint16_t value) {
  const ProgramSpan span = SpanOf(ws);
  // Listed addresses are all even, so an odd value fails here and the halving below loses nothing.
  if (!span.PlaceInSub(value) || !list.HasLabel(value)) return false;
  const std::optional<DecodedInstr> d = InstructionAt(ws.image, value / 2);
  if (!d || !IsFunction(*d, fnLbl)) return false;
  const LabelName name = LabelNameOf(*d);
  // A label in the right area is not enough: a word that points at a label whose name belongs to
  // another slot is refused too, and the caller clears it.
  return VectorOfName(ws.image, std::string_view(name.chars, size_t(LabelNameLength(name))), true) == slot;
}

bool ClearInterruptVectors(Workspace& ws, const LabelList& list) {
  bool changed = false;
  const int base = VectorTableBase();
  for (int i = 0; i < kInterruptWords; ++i) {
    const int slot = base + 2 * i;
    if (2 * i == kReservedTableOffset) continue;
    uint16_t value;
    // Words already free are passed over, so they neither add a correction nor report a change.
    if (!ReadImageLE(ws.image, slot, &value) || value == kFree) continue;
    if (InterruptVectorHolds(ws, list, slot, value)) continue;
    StoreVectorWord(ws, slot, kFree);
    changed = true;
  }
  return changed;
}

bool ClearLabelVectors(Workspace& ws, const LabelList& list) {
  bool changed = false;
  const ProgramSpan span = SpanOf(ws);
  const VectorArea area = VectorAreaOf(ws);
  // Runs downward with top exclusive and head inclusive: head 100 and top 106 visit 104, 102 and
  // 100.
  for (int32_t a = area.top - 2; a >= area.head; a -= 2) {
    uint16_t value;
    if (!ReadImageLE(ws.image, a, &value) || value == 0 || value == kFree) continue;
    // Two separate grounds keep a word: its value is the address of a listed label inside the
    // program, or a BREAK names the word's own offset, whatever value it holds.
    if ((span.PlaceInProgram(value) && list.HasLabel(value)) || list.IsBreakVector(a)) continue;
    StoreVectorWord(ws, a, kFree);
    changed = true;
  }
  return changed;
}

// OS 0x200-0x2FF: the X15-X8 configuration bytes of the old layout hold no setting.
bool ClearV20Inputs(Workspace& ws) {
  const uint16_t os = gEngineParams.osVersion;
  if (gEngineParams.ladVersion == 3 || os < 0x200 || os > 0x2FF) return false;
  bool changed = false;
  for (int i = 0; i < kOldInputsOnV20; ++i) {
    uint8_t& b = ws.image.bytes[kOldInputsHigh + i];
    // A byte already at 0xFF is no change; otherwise the sums would be rewritten on every run.
    if (b == 0xFF) continue;
    b = 0xFF;
    changed = true;
  }
  return changed;
}

}  // namespace

void StoreVectorWord(Workspace& ws, int32_t offset, uint16_t value) {
  if (!WriteImageLE(ws.image, offset, value)) return;
  // Both bytes are read back from the image after the write, so the corrections match what is
  // stored there.
  AddImageCorrection(ws.check, uint16_t(offset), ws.image.bytes[offset]);
  AddImageCorrection(ws.check, uint16_t(offset + 1), ws.image.bytes[offset + 1]);
}

void StoreRepairedSums(Workspace& ws) {
  if (gEngineParams.ladVersion == 3) {
    StoreVectorWord(ws, kV4ProgramSum, ProgramSum(ws.image));
    StoreVectorWord(ws, kV4VectorSum, VectorSum(ws.image));
    return;
  }
  StoreProgramSum(ws.image);
  AddImageCorrection(ws.check, kOldProgramSum, ws.image.bytes[kOldProgramSum]);
}

VectorRepair CheckLabelVectors(Workspace& ws) {
  VectorRepair r;
  if (!gEngineParams.newCoding) return r;
  LabelList list;
  // Both clearing passes look words up in this list, so it has to be filled first.
  ListLabels(ws, list);
  r.interruptVectors = ClearInterruptVectors(ws, list);
  r.labelVectors = ClearLabelVectors(ws, list);
  // VectorRepair has no flag of its own for the input bytes; a change to them is reported as an
  // interrupt-vector change.
  if (ClearV20Inputs(ws)) r.interruptVectors = true;
  // The sums are computed from the image, so they come after the last clearing pass, and only when
  // something changed.
  if (r.interruptVectors || r.labelVectors) StoreRepairedSums(ws);
  return r;
}

}  // namespace quillcore

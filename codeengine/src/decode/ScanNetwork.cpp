#include "decode/ScanNetwork.h"

#include <algorithm>
#include <array>

#include "decode/Decoder.h"
#include "frame/Buffers.h"
#include "frame/EngineParams.h"
#include "instr/Predicates.h"

namespace quillcore {

namespace {

constexpr int kMaxBranches = 16;

struct StartTest {
  bool starts = false;     // the instruction opens a network
  bool endsAfter = false;  // the network ends after it
};

StartTest TestStart(const DecodedInstr& d) {
  if (d.cls == icOrg) return {true, false};
  if (d.cls != icFunction) return {};
  if (IsSpecial(d)) {
    if (IsStpKind(d.kind)) return {true, false};
    if (d.kind == skStpEnd) return {true, true};
    return {};
  }
  if (IsRowStartBox(d.kind)) return {true, true};
  if (IsCompareBox(d) && CompareForm(d) == icOrg) return {true, false};
  return {};
}

struct Mark {
  int32_t count;
  int32_t position;
};

Mark Here(int32_t position) { return {gDecodedCount, position}; }

void GoBack(const Mark& m, int32_t& position) {
  for (int32_t i = m.count; i < gDecodedCount; ++i) gPositions[i] = -1;
  gDecodedCount = gDecodedCount2 = m.count;
  position = m.position;
}

struct ScanNotes {
  int32_t start;
  bool beganWithStp;
  bool seenOrg;
  int lastTr;
  bool fromWasFirst;
};

// Reads the branches of a step sequence after a FROM. Returns false when the
// sequence is refused; position then stands after what was accepted.
bool ExtendStepBranches(const ScanNotes& notes, int32_t& position) {
  struct Branch {
    bool closed = false;
    bool fromChain = false;
    Mark began{};
  };
  std::array<Branch, kMaxBranches> branches{};
  int opened = 1;
  branches[0].began = Here(position);
  const int32_t limit = OsFrom400() ? 128 : 64;
  bool tooLong = false;

  auto store = [&](int32_t words) {
    if (notes.beganWithStp && position + words - notes.start >= limit) tooLong = true;
    StoreDecoded(position, words);
  };
  // Stores the FROM instructions that directly follow; true when there were any.
  auto storeFollowingFroms = [&]() {
    bool any = false;
    while (gDecodedCount < kMaxDecoded && DecodeInstr(position) == 0 && IsSpecialKind(gCurrent, skFrom)) {
      store(gCurrent.wordCount);
      any = true;
    }
    return any;
  };

  if (storeFollowingFroms()) {
    if (notes.beganWithStp) return false;
    branches[0].fromChain = true;
  }
  if (tooLong) return false;

  int nesting = 0;
  bool afterTo = false;
  bool firstTrOut = true;
  uint8_t previousClass = 0;
  while (gDecodedCount < kMaxDecoded) {
    if (DecodeInstr(position) != 0) break;
    const DecodedInstr d = gCurrent;
    const StartTest t = TestStart(d);
    if (t.starts && !(d.cls == icOrg && previousClass == icLayout)) break;
    Branch& branch = branches[size_t(opened - 1)];
    if (IsSpecialKind(d, skFrom)) {
      if (afterTo || opened == kMaxBranches) break;
      Branch& next = branches[size_t(opened++)];
      next.began = Here(position);
      store(d.wordCount);
      if (storeFollowingFroms()) next.fromChain = true;
      nesting = 0;
    } else {
      if (!afterTo && !branch.closed) {
        if (d.cls == icLd && d.kind != ekFo) {
          --nesting;
        } else if (d.cls == icAndLd) {
          ++nesting;
        } else if (d.cls == icOrLd) {
          if (++nesting > 0) {
            branch.closed = true;
            nesting = 0;
          }
        }
      }
      if (d.cls == icOut && d.kind == ekTr && notes.beganWithStp && firstTrOut) {
        firstTrOut = false;
        if (notes.lastTr >= 0 && notes.lastTr != 36 && notes.lastTr >= d.operands[0]) return false;
      }
      if (IsSpecialKind(d, skTo)) {
        afterTo = true;
        nesting = 0;
      }
      store(d.wordCount);
    }
    if (tooLong) return false;
    previousClass = d.cls;
  }

  const int more = opened - 1;
  if (notes.beganWithStp) {
    if (more == 0) return !branches[0].closed;
    if (branches[1].closed) return false;
    GoBack(branches[1].began, position);
    return true;
  }
  if (notes.seenOrg) {
    if (more == 0) return branches[0].closed;
    if (!branches[0].closed) return false;
    if (!branches[1].closed) GoBack(branches[1].began, position);
    return true;
  }
  if (notes.fromWasFirst && more > 0 && !branches[1].closed) GoBack(branches[1].began, position);
  return true;
}

}  // namespace

void StoreDecoded(int32_t& position, int32_t wordCount) {
  gDecoded[gDecodedCount] = gCurrent;
  gPositions[gDecodedCount] = position * 2;
  position += wordCount;
  ++gDecodedCount;
  gDecodedCount2 = gDecodedCount;
}

int ScanNetwork(int32_t start, int32_t& end) {
  gDecodedCount = gDecodedCount2 = 0;
  std::fill(std::begin(gPositions), std::end(gPositions), -1);
  end = start;

  ScanNotes notes{start, false, false, -1, false};
  bool orgAfterLayout = false;
  bool seenJump = false;
  int stepNumber = -1;
  uint8_t previousClass = 0;
  while (gDecodedCount < kMaxDecoded) {
    if (DecodeInstr(end) != 0) return end == start ? -1 : 0;
    const DecodedInstr d = gCurrent;
    const bool first = gDecodedCount == 0;
    const StartTest t = TestStart(d);
    const bool continuesAfterLayout = d.cls == icOrg && previousClass == icLayout;
    if (t.starts && !first && !continuesAfterLayout) return 0;
    if (d.cls == icFunction && !IsSpecial(d) && IsJumpOrCall(d.kind)) {
      if (seenJump) return 0;
      seenJump = true;
    }
    if (d.cls == icOrg) {
      notes.seenOrg = true;
      if (continuesAfterLayout) orgAfterLayout = true;
    }
    if (d.cls == icOut && d.kind == ekTr) notes.lastTr = d.operands[0];
    if (d.cls == icOut && !first) {
      const DecodedInstr& prev = gDecoded[gDecodedCount - 1];
      if (prev.cls == icLd && prev.kind == ekContact && prev.operands[0] == kFo3Operand)
        gDecoded[gDecodedCount - 1].flags |= dfLdBeforeOut;
    }
    if (d.cls == icFunction && IsSpecial(d) && IsStpKind(d.kind)) {
      stepNumber = d.operands[0];
      if (first) notes.beganWithStp = true;
    }
    if (IsSpecialKind(d, skFrom)) {
      if ((stepNumber >= 0 && stepNumber != d.operands[0]) || orgAfterLayout) return 0;
      const Mark before = Here(end);
      notes.fromWasFirst = first;
      StoreDecoded(end, d.wordCount);
      if (!ExtendStepBranches(notes, end)) GoBack(before, end);
      return 0;
    }
    StoreDecoded(end, d.wordCount);
    if (t.endsAfter) return 0;
    previousClass = d.cls;
  }
  return 0;
}

int32_t NetworkEnd(int32_t start) {
  int32_t end = start;
  return ScanNetwork(start, end) < 0 ? -1 : end;
}

}  // namespace quillcore

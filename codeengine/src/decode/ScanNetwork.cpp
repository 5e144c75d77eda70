/*
 * Finds how far a network reaches from a given word position and collects its decoded
 * instructions. ScanNetwork stores one instruction after another until a stopping rule applies,
 * such as an instruction that opens the next network or the end of the code. At a FROM it hands
 * over to ExtendStepBranches, which reads ahead through the branches and then decides how much to
 * keep. Both work on the same list and position, so a refused stretch is undone by going back to a
 * Mark taken before it.
 */
#include "decode/ScanNetwork.h"

#include <algorithm>
#include <array>
#include <optional>

#include "decode/Decoder.h"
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
  // A compare box opens a network only in the form that stands in for an ORG; its other forms
  // continue one.
  if (IsCompareBox(d) && CompareForm(d) == icOrg) return {true, false};
  return {};
}

struct Mark {
  int32_t count;
  int32_t position;
};

// The scan of one network: the image it reads and the list it fills.
struct Scan {
  const CodeImage& image;
  DecodedNetwork& out;

  std::optional<DecodedInstr> Decode(int32_t position) const {
    return DecodeInstr(image, position, &out.text);
  }
  Mark Here(int32_t position) const { return {out.count, position}; }
  // Count and position must go back together, or the next Store would pair a record with the wrong
  // address. The dropped records stay in place; only their positions become -1.
  void GoBack(const Mark& m, int32_t& position) const {
    for (int32_t i = m.count; i < out.count; ++i) out.positions[i] = -1;
    out.count = m.count;
    position = m.position;
  }
  // Appends d with its byte address and advances position past it.
  void Store(const DecodedInstr& d, int32_t& position) const {
    out.records[out.count] = d;
    out.positions[out.count] = position * 2;
    position += d.wordCount;
    ++out.count;
  }
};

struct ScanNotes {
  int32_t start;
  bool beganWithStp;
  bool seenOrg;
  int lastTr;
  bool fromWasFirst;
};

// Reads the branches of a step sequence after a FROM. Returns false when the
// sequence is refused; position then stands after what was accepted.
bool ExtendStepBranches(const Scan& scan, const ScanNotes& notes, int32_t& position) {
  struct Branch {
    bool closed = false;
    bool fromChain = false;
    Mark began{};
  };
  std::array<Branch, kMaxBranches> branches{};
  int opened = 1;
  branches[0].began = scan.Here(position);
  const int32_t limit = OsFrom400() ? 128 : 64;
  bool tooLong = false;

  auto store = [&](const DecodedInstr& d) {
    // The length includes d itself and is measured from the STP, so with a limit of 64 the
    // sequence may span at most 63 words. d is stored even so; the caller undoes it when false is
    // returned.
    if (notes.beganWithStp && position + d.wordCount - notes.start >= limit) tooLong = true;
    scan.Store(d, position);
  };
  // Stores the FROM instructions that directly follow; true when there were any.
  auto storeFollowingFroms = [&]() {
    bool any = false;
    while (scan.out.count < kMaxDecoded) {
      const std::optional<DecodedInstr> d = scan.Decode(position);
      if (!d || !IsSpecialKind(*d, skFrom)) break;
      store(*d);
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
  while (scan.out.count < kMaxDecoded) {
    const std::optional<DecodedInstr> next = scan.Decode(position);
    if (!next) break;
    const DecodedInstr& d = *next;
    const StartTest t = TestStart(d);
    // An ORG directly after a layout instruction belongs to the running network, the same
    // exception ScanNetwork makes.
    if (t.starts && !(d.cls == icOrg && previousClass == icLayout)) break;
    Branch& branch = branches[size_t(opened - 1)];
    if (IsSpecialKind(d, skFrom)) {
      if (afterTo || opened == kMaxBranches) break;
      Branch& branchOpened = branches[size_t(opened++)];
      branchOpened.began = scan.Here(position);
      store(d);
      if (storeFollowingFroms()) branchOpened.fromChain = true;
      nesting = 0;
    } else {
      // The count shows whether an OLD reaches back past the branch's FROM. After FROM, LD, OLD it
      // goes -1, 0 and the branch stays open; one more OLD makes it 1 and closes it. Counting
      // stops at the first TO.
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
        // Only the first TR output after the FROM is compared, and it must be numbered above the
        // last one before the FROM. After TR 3, another TR 3 is refused and TR 4 passes, unless
        // lastTr is kStepLineTr.
        if (notes.lastTr >= 0 && notes.lastTr != kStepLineTr && notes.lastTr >= d.operands[0]) return false;
      }
      if (IsSpecialKind(d, skTo)) {
        afterTo = true;
        nesting = 0;
      }
      store(d);
    }
    if (tooLong) return false;
    previousClass = d.cls;
  }

  const int more = opened - 1;
  if (notes.beganWithStp) {
    // A step network takes a single branch only while it is open. With several, it ends before the
    // second FROM, provided the second branch is open too.
    if (more == 0) return !branches[0].closed;
    if (branches[1].closed) return false;
    scan.GoBack(branches[1].began, position);
    return true;
  }
  if (notes.seenOrg) {
    // After an ORG the rule is reversed: the first branch must be closed by an OLD, and the second
    // FROM onward is kept only if the second branch is closed as well.
    if (more == 0) return branches[0].closed;
    if (!branches[0].closed) return false;
    if (!branches[1].closed) scan.GoBack(branches[1].began, position);
    return true;
  }
  if (notes.fromWasFirst && more > 0 && !branches[1].closed) scan.GoBack(branches[1].began, position);
  return true;
}

}  // namespace

int ScanNetwork(const CodeImage& image, int32_t start, int32_t& end, DecodedNetwork& out) {
  out.count = 0;
  std::fill(std::begin(out.positions), std::end(out.positions), -1);
  end = start;
  const Scan scan{image, out};

  ScanNotes notes{start, false, false, -1, false};
  bool orgAfterLayout = false;
  bool seenJump = false;
  int stepNumber = -1;
  uint8_t previousClass = 0;
  while (out.count < kMaxDecoded) {
    const std::optional<DecodedInstr> next = scan.Decode(end);
    // The end of the code is an error only at the start; later it just finishes the network.
    if (!next) return end == start ? -1 : 0;
    const DecodedInstr& d = *next;
    const bool first = out.count == 0;
    const StartTest t = TestStart(d);
    const bool continuesAfterLayout = d.cls == icOrg && previousClass == icLayout;
    if (t.starts && !first && !continuesAfterLayout) return 0;
    if (d.cls == icFunction && !IsSpecial(d) && IsJumpOrCall(d.kind)) {
      // A network holds one jump or call at most, so the second is left for the next network.
      if (seenJump) return 0;
      seenJump = true;
    }
    if (d.cls == icOrg) {
      notes.seenOrg = true;
      if (continuesAfterLayout) orgAfterLayout = true;
    }
    if (d.cls == icOut && d.kind == ekTr) notes.lastTr = d.operands[0];
    if (d.cls == icOut && !first) {
      // Patches the record already stored, because only the following output shows that the
      // contact stands directly before it.
      DecodedInstr& prev = out.records[out.count - 1];
      if (prev.cls == icLd && prev.kind == ekContact && prev.operands[0] == kFo3Operand)
        prev.flags |= dfLdBeforeOut;
    }
    if (d.cls == icFunction && IsSpecial(d) && IsStpKind(d.kind)) {
      stepNumber = d.operands[0];
      if (first) notes.beganWithStp = true;
    }
    if (IsSpecialKind(d, skFrom)) {
      // A FROM must carry the number of the STP that opened the network; -1 means there was none.
      // Otherwise the network ends before the FROM.
      if ((stepNumber >= 0 && stepNumber != d.operands[0]) || orgAfterLayout) return 0;
      // Taken before the FROM is stored, so that a refusal removes the FROM too and leaves end in
      // front of it.
      const Mark before = scan.Here(end);
      notes.fromWasFirst = first;
      scan.Store(d, end);
      if (!ExtendStepBranches(scan, notes, end)) scan.GoBack(before, end);
      return 0;
    }
    scan.Store(d, end);
    if (t.endsAfter) return 0;
    previousClass = d.cls;
  }
  return 0;
}

int32_t NetworkEnd(const CodeImage& image, int32_t start, DecodedNetwork& scratch) {
  int32_t end = start;
  return ScanNetwork(image, start, end, scratch) < 0 ? -1 : end;
}

}  // namespace quillcore

// The instruction scan: each instruction checked by its class and kind, in program order.
#include "syntax/InstructionScan.h"

#include <algorithm>
#include <bitset>

#include "check/Findings.h"
#include "frame/EngineParams.h"
#include "frame/Workspace.h"
#include "instr/Predicates.h"
#include "operand/OperandAreas.h"
#include "syntax/CallFlow.h"
#include "syntax/CheckSupport.h"
#include "syntax/LabelVectors.h"
#include "syntax/OpenContact.h"
#include "syntax/ProgramFindings.h"
#include "syntax/Recorders.h"
#include "tables/Tables.h"
#include "vocab/Vocabulary.h"

namespace quillcore {

namespace {

// Walks the program once and records findings for coils, timers, set and reset elements, labels,
// jumps, loops and other functions. Run decodes an instruction and hands it to Instruction, which
// sends it on to Coil, Special or Function, and Function to the handlers of single kinds. A word
// that does not decode closes a context and FOR nesting starts afresh, while the used elements,
// numbers and names are kept for the whole scan. Block marks, SPD and MPARA uses are gathered in
// the caller's ScanResult. The scan also writes to the image: the text flag and the vector words
// of BREAK.
constexpr FindingKind kProgramError = FindingKind::ProgramError;
constexpr FindingKind kError = FindingKind::InstructionError;
constexpr FindingKind kWarning = FindingKind::InstructionWarning;

constexpr int kElements = 4096;
constexpr int kTimerCounters = 256;
constexpr int kMaxForDepth = 32;
constexpr int kTextFlagByte = 25;  // bit 0: the program holds no text definition
constexpr int kCallFlowOmitBit = 25;
constexpr int kMaxLabelNames = 8192;  // slots of the hash of label names (a power of two)
constexpr int kInterruptSlots = 54;
constexpr int kMaxVectorWords = kImageWords / 2;  // more than any vector area holds

// An open FOR with its byte address. The two flags let a jump out of the loop and a return inside
// it be reported once per loop, however many of them it holds.
struct ForLevel {
  int32_t place;
  bool jumpReported;
  bool returnReported;
};

// Label names met so far, by the 42 bits of their six characters.
class LabelNames {
 public:
  // True when the name was met before; the name is kept otherwise.
  bool Seen(const LabelName& name) {
    // The leading 1 ends up at bit 42, above six groups of seven bits, so different names give
    // different keys and a hash collision cannot pass for a duplicate.
    uint64_t key = 1;  // never 0, the empty slot
    for (char c : name.chars) key = (key << 7) | uint64_t(c & 0x7F);
    size_t i = size_t((key * 0x9E3779B97F4A7C15ull) >> 40) & (kMaxLabelNames - 1);
    // Probing moves to the next slot and wraps at the end. Slots are never emptied, so reaching an
    // empty one proves the name new. With all slots taken, a new name is not kept and counts as
    // not seen.
    for (int probe = 0; probe < kMaxLabelNames; ++probe, i = (i + 1) & (kMaxLabelNames - 1)) {
      if (keys_[i] == key) return true;
      if (keys_[i] == 0) {
        keys_[i] = key;
        return false;
      }
    }
    return false;
  }

 private:
  uint64_t keys_[kMaxLabelNames] = {};
};

class Scanner {
 public:
  // Members are initialised in the order they are declared, so area_ is ready when the body lists
  // the vector words. The arguments are held by reference and must outlive the scanner.
  Scanner(Workspace& ws, const FlowList& flow, ScanResult& result)
      : ws_(ws), span_(SpanOf(ws)), area_(VectorAreaOf(ws)), callFlow_(ws, flow), result_(result) {
    ListVectorWords();
  }

  void Run();

 private:
  void Instruction(int32_t pos, const DecodedInstr& d, const DecodedInstr* previous);
  void Coil(const DecodedInstr& d, uint16_t place, const DecodedInstr* previous);
  void Special(int32_t pos, const DecodedInstr& d, uint16_t place);
  void Function(int32_t pos, const DecodedInstr& d, uint16_t place);
  void BlockMark(const DecodedInstr& d, uint16_t place);
  void Break(int32_t pos, const DecodedInstr& d, uint16_t place);
  void Label(const DecodedInstr& d, uint16_t place);
  void JumpOrCall(const DecodedInstr& d, uint16_t place);
  void Return(uint16_t place);
  void For(uint16_t place);
  void Next(uint16_t place);
  void Once(bool& seen, int number, uint16_t place);
  void EndContext();
  bool Bit3Mismatch(int32_t pos) const;
  int32_t MatchingNext(int32_t from) const;
  void ListVectorWords();
  bool VectorHolds(uint16_t place) const;

  Workspace& ws_;
  ProgramSpan span_;
  VectorArea area_;
  CallFlow callFlow_;
  ScanResult& result_;

  std::bitset<kElements> coils_, sets_, resets_;
  std::bitset<kTimerCounters> timers_, counters_;
  ForLevel fors_[kMaxForDepth] = {};
  int forDepth_ = 0;
  // Goes false after a nesting fault, which keeps one bad FOR or NEXT from causing a string of
  // further findings; EndContext turns it on again.
  bool tracking_ = true;  // FOR nesting is followed in this context
  LabelNames names_;
  LabelName slotNames_[kInterruptSlots] = {};
  bool slotUsed_[kInterruptSlots] = {};
  bool dsw_ = false, plso_ = false, pwm_ = false;
  uint16_t vectorWords_[kMaxVectorWords];  // the values of the vector words, sorted
  int vectorCount_ = 0;
};

void Scanner::ListVectorWords() {
  for (int32_t a = area_.head; a + 2 <= area_.top && vectorCount_ < kMaxVectorWords; a += 2) {
    uint16_t v;
    if (ReadImageLE(ws_.image, a, &v)) vectorWords_[vectorCount_++] = v;
  }
  // Sorted for the binary search in VectorHolds. The list is taken before the walk, so it keeps
  // the values the words had before a BREAK stored a new one.
  std::sort(vectorWords_, vectorWords_ + vectorCount_);
}

bool Scanner::VectorHolds(uint16_t place) const {
  return std::binary_search(vectorWords_, vectorWords_ + vectorCount_, place);
}

void Scanner::Run() {
  // The flag starts as "no text definition" and is cleared when an fnTextDef is met, so its state
  // in the loaded image does not matter.
  ws_.image.bytes[kTextFlagByte] |= 1;
  DecodedText text{};
  DecodedInstr previous{};
  bool hasPrevious = false;
  for (int32_t pos = span_.start; pos < span_.end;) {
    const std::optional<DecodedInstr> d = InstructionAt(ws_.image, pos, &text);
    if (!d) {
      // The 0xFFFF that closes the main program comes here, so a FOR left open there cannot pair
      // with a NEXT in a subprogram, and the instruction after it has no previous one.
      EndContext();
      hasPrevious = false;
      ++pos;
      continue;
    }
    Instruction(pos, *d, hasPrevious ? &previous : nullptr);
    previous = *d;
    hasPrevious = true;
    pos = After(pos, *d);
  }
  EndContext();
}

void Scanner::Instruction(int32_t pos, const DecodedInstr& d, const DecodedInstr* previous) {
  const uint16_t place = uint16_t(2 * pos);
  if (CheckOpenContact(ws_.image, After(pos, d), span_.end, d, previous))
    RecordInstrFinding(ws_, kWarning, 0, pfOpenContact, place);
  if (d.cls == icOut) {
    Coil(d, place, previous);
    return;
  }
  if (d.cls != icFunction) return;
  if (HasOmittedOperands(d)) RecordInstrFinding(ws_, kWarning, 0, pfIncomplete, place);
  if (IsSpecial(d))
    Special(pos, d, place);
  else
    Function(pos, d, place);
}

void Scanner::Coil(const DecodedInstr& d, uint16_t place, const DecodedInstr* previous) {
  const uint16_t element = d.operands[0];
  if ((d.kind == ekOut || d.kind == ekOutNot) && element < kElements && !IsNoRef(element)) {
    if (coils_.test(element)) RecordInstrFinding(ws_, kWarning, 0, pfCoilTwice, place);
    coils_.set(element);
  }
  if ((d.kind == ekOutSet || d.kind == ekOutReset) && previous && previous->cls == icLayout)
    RecordInstrFinding(ws_, kError, 0, pfCoilAfterLayout, place);
}

// Code bit 3 of the head word against the coding's default (old layouts only).
bool Scanner::Bit3Mismatch(int32_t pos) const {
  if (gEngineParams.ladVersion > 1) return false;
  const bool bit3 = (HeadWord(ws_.image, pos) & 0x0800) != 0;
  return bit3 != gEngineParams.bit3Coding;
}

void Scanner::Special(int32_t pos, const DecodedInstr& d, uint16_t place) {
  const EngineParams& e = gEngineParams;
  const bool reduced = e.strictOS && e.osVersion >= 0x500 && e.osVersion <= 0x535;
  if (IsTimerKind(d.kind) || IsCounterKind(d.kind)) {
    const int n = d.operands[1];
    const bool timer = IsTimerKind(d.kind);
    bool bad = n < 0 || n >= kTimerCounters;
    // On these OS versions timers keep 0-113 and 200-219, counters 0-63 and 200-215: timer 150 is
    // reported as a bad number, counter 210 is accepted.
    if (!bad && reduced)
      bad = timer ? (InRange(n, 114, 199) || InRange(n, 220, 255))
                  : (InRange(n, 64, 199) || InRange(n, 216, 255));
    if (bad) {
      RecordInstrFinding(ws_, kError, 0, pfTimerNumber, place);
    } else {
      std::bitset<kTimerCounters>& used = timer ? timers_ : counters_;
      if (used.test(size_t(n)))
        RecordInstrFinding(ws_, kWarning, 0, timer ? pfTimerTwice : pfCounterTwice, place);
      used.set(size_t(n));
    }
    if (!timer && Bit3Mismatch(pos)) RecordInstrFinding(ws_, kProgramError, 0, pfBit3Coding, place);
    return;
  }
  if (d.kind == skSet || d.kind == skRst) {
    const uint16_t element = d.operands[0];
    // Operand 0 counts as an element number only with constFlags bit 0 clear. SET and RST have
    // separate sets, so one of each on the same element is not a duplicate.
    if (!(d.constFlags & 1) && element < kElements) {
      std::bitset<kElements>& used = d.kind == skSet ? sets_ : resets_;
      if (used.test(element))
        RecordInstrFinding(ws_, kWarning, 0, d.kind == skSet ? pfSetTwice : pfRstTwice, place);
      used.set(element);
    }
    if (Bit3Mismatch(pos)) RecordInstrFinding(ws_, kProgramError, 0, pfBit3Coding, place);
    return;
  }
  if (IsStepKind(d.kind)) {
    result_.stepMet = true;
    if (span_.InSub(pos)) RecordInstrFinding(ws_, kError, 0, pfStepInSub, place);
  }
}

void Scanner::Once(bool& seen, int number, uint16_t place) {
  if (seen) RecordInstrFinding(ws_, kWarning, 0, number, place);
  seen = true;
}

void Scanner::Function(int32_t pos, const DecodedInstr& d, uint16_t place) {
  const EngineParams& e = gEngineParams;
  switch (d.kind) {
    case fnTp4:
    case fnTstc:
    case fnFilt:
    case fnTpsns:
      if (OsFrom400()) RecordInstrFinding(ws_, kError, 0, pfNotOnV4, place);
      break;
    case fnDifu:
    case fnDifd:
    case fnBshf:
    case fnTogg:
      if (Bit3Mismatch(pos)) RecordInstrFinding(ws_, kProgramError, 0, pfBit3Coding, place);
      break;
    case fnMc:
    case fnMce:
    case fnSkp:
    case fnSkpe:
      BlockMark(d, place);
      break;
    case fnBreak:
      Break(pos, d, place);
      break;
    case fnLbl:
    case fnJmp:
    case fnCall:
      if (!e.newCoding) {
        RecordInstrFinding(ws_, kProgramError, 0, pfNewCodingOnly, place);
        break;
      }
      if (d.kind == fnLbl)
        Label(d, place);
      else
        JumpOrCall(d, place);
      break;
    case fnRts:
    case fnRti:
      Return(place);
      break;
    case fnFor:
      For(place);
      break;
    case fnNext:
      Next(place);
      break;
    case fnDsw:
      Once(dsw_, pfDswTwice, place);
      break;
    case fnPlso:
      Once(plso_, pfPlsoTwice, place);
      break;
    case fnPwm:
      Once(pwm_, pfPwmTwice, place);
      break;
    case fnSevenSegDelay:
      if (OsFrom400() && !IsDouble(d) && d.wordCount == 6)
        RecordInstrFinding(ws_, kWarning, 0, pfSevenSegWords, place);
      break;
    case fnSpd: {
      const uint16_t input = d.operands[0];
      if (input >= kSpdInputs) break;
      Seen& s = result_.spd[input];
      if (s.count > 0) RecordInstrFinding(ws_, kError, 0, pfSpdTwice, place, 0);
      if (s.count++ == 0) s.first = place;
      break;
    }
    case fnMpara: {
      const uint16_t pso = d.operands[0];
      if (pso >= kPulseOutputs) break;
      Seen& s = result_.mpara[pso];
      if (s.count > 0 && OsFrom400()) RecordInstrFinding(ws_, kWarning, 0, pfMparaTwice, place);
      // Place and value come from the first MPARA of an output; later ones only raise the count. A
      // value of 0 also stands for an instruction with no SR operand.
      if (s.count++ == 0) {
        s.first = place;
        const int sr = OperandNamed(d, "SR");
        result_.mparaValue[pso] = sr >= 0 ? d.operands[sr] : 0;
      }
      break;
    }
    case fnEn:
    case fnDis:
      if (!InterruptInputEnabled(ws_.image, d.operands[0]))
        RecordInstrFinding(ws_, kWarning, 0, pfEnDisConfiguration, place);
      break;
    case fnClink: {
      const int md = OperandNamed(d, "MD"), pt = OperandNamed(d, "Pt");
      if (md >= 0 && pt >= 0 && d.operands[md] == 3 && d.operands[pt] != 2)
        RecordInstrFinding(ws_, kError, 0, pfPortMode, place);
      break;
    }
    case fnTextDef:
      ws_.image.bytes[kTextFlagByte] &= uint8_t(~1);
      break;
    default:
      break;
  }
}

void Scanner::BlockMark(const DecodedInstr& d, uint16_t place) {
  if (d.omitFlags & 1) return;
  const uint16_t n = d.operands[0];
  if (n >= kBlockNumbers) {
    RecordVersionFinding(ws_, kWarning, 0, pfUnreadableOperand, place);
    return;
  }
  static constexpr int kTwice[4] = {pfMcTwice, pfMceTwice, pfSkpTwice, pfSkpeTwice};
  Seen* lists[4] = {result_.mc, result_.mce, result_.skp, result_.skpe};
  // The kind serves as index, so MC, MCE, SKP and SKPE must keep the codes 0 to 3 in this order,
  // in lists as in kTwice.
  Seen& s = lists[d.kind][n];
  if (s.count > 0) RecordInstrFinding(ws_, kError, 0, kTwice[d.kind], place);
  // Order is judged by what the scan has met so far: an MCE 5 counted before MC 5 makes the MC the
  // one reported.
  if (d.kind == fnMc && result_.mce[n].count > 0) RecordInstrFinding(ws_, kError, 0, pfMcAfterMce, place);
  if (d.kind == fnSkp && result_.skpe[n].count > 0) RecordInstrFinding(ws_, kError, 0, pfSkpAfterSkpe, place);
  if (s.count++ == 0) s.first = place;
}

// The NEXT that closes the FOR level open at from: FOR and NEXT counted until the
// count returns to zero; -1 when the context ends first.
int32_t Scanner::MatchingNext(int32_t from) const {
  // The count starts inside one open loop. If FOR, NEXT, NEXT follow, it goes 1, 2, 1, 0 and the
  // second NEXT is the answer.
  int open = 1;
  for (int32_t pos = from; pos < span_.end;) {
    const std::optional<DecodedInstr> d = InstructionAt(ws_.image, pos);
    if (!d) return -1;
    if (IsFunction(*d, fnFor)) ++open;
    if (IsFunction(*d, fnNext) && --open == 0) return pos;
    pos = After(pos, *d);
  }
  return -1;
}

void Scanner::Break(int32_t pos, const DecodedInstr& d, uint16_t place) {
  // Without FOR tracking (after a nesting fault) it is not known whether a FOR is open.
  const bool known = tracking_;
  const bool open = known && forDepth_ > 0;
  if (known && !open) {
    RecordInstrFinding(ws_, kError, 0, pfBreakWithoutFor, place);
    // known keeps its value from before this line, so this first stray BREAK still stores 0 in its
    // vector word; later ones in the same context leave theirs as they are.
    tracking_ = false;
  }
  const int32_t vector = d.operands[6];
  // The operand is checked before the store, so a bad offset cannot overwrite image bytes outside
  // the vector area.
  if (!area_.Holds(vector)) {
    RecordInstrFinding(ws_, kProgramError, 0, pfBreakVector, place);
    return;
  }
  if (!known) return;
  // The vector word takes the byte address of the FOR's NEXT, 0 when there is none.
  const int32_t next = open ? MatchingNext(After(pos, d)) : -1;
  StoreVectorWord(ws_, vector, uint16_t(next >= 0 ? 2 * next : 0));
  StoreRepairedSums(ws_);
}

void Scanner::Label(const DecodedInstr& d, uint16_t place) {
  const LabelName name = LabelNameOf(d);
  if (names_.Seen(name)) {
    RecordInstrFinding(ws_, kProgramError, 0, pfLabelTwice, place);
    return;
  }
  const int slot = InterruptSlotOf(ws_, d);
  if (slot == 0) {
    // An ordinary label has no slot of its own; it is enough that some vector word holds its
    // address.
    if (!VectorHolds(place)) RecordInstrFinding(ws_, kProgramError, 0, pfLabelVector, place);
    return;
  }
  // The slot is a byte offset and the table holds two-byte words, so base + 6 gives index 3.
  const int index = (slot - VectorTableBase()) / 2;
  if (index >= 0 && index < kInterruptSlots) {
    if (slotUsed_[index] && !(slotNames_[index] == name))
      RecordInstrFinding(ws_, kProgramError, 0, pfSameInterrupt, place);
    slotUsed_[index] = true;
    slotNames_[index] = name;
  }
  uint16_t vector = 0;
  const bool pointsHere = ReadImageLE(ws_.image, slot, &vector) && vector == place;
  if (!pointsHere) RecordInstrFinding(ws_, kProgramError, 0, pfLabelVector, place);
  // An interrupt label in the main program is reported as misplaced; only one in the subprogram
  // area whose slot points to it goes on to the call-flow check.
  if (span_.InMain(place / 2))
    RecordInstrFinding(ws_, kError, 0, pfOnlyInSub, place);
  else if (pointsHere)
    callFlow_.CheckInterruptLabel(place);
}

void Scanner::JumpOrCall(const DecodedInstr& d, uint16_t place) {
  const bool isCall = d.kind == fnCall;
  int32_t target = -1;
  switch (ResolveJump(ws_, d, &target)) {
    case JumpTarget::Zero:
      RecordInstrFinding(ws_, kWarning, 0, pfTargetZero, place);
      return;
    case JumpTarget::Outside:
      RecordInstrFinding(ws_, kProgramError, 0, isCall ? pfCallOutside : pfJumpOutside, place);
      return;
    case JumpTarget::NotTheLabel:
      RecordInstrFinding(ws_, kProgramError, 0, isCall ? pfCallNotLabel : pfJumpNotLabel, place);
      return;
    case JumpTarget::Valid:
      break;
  }
  // A CALL is exempt because it comes back into the loop. Without tracking the nesting is not
  // known, so the test is skipped.
  if (!isCall && tracking_ && forDepth_ > 0) {
    ForLevel& level = fors_[forDepth_ - 1];
    if (!level.jumpReported) {
      const int32_t next = MatchingNext(place / 2 + 1);
      const bool inside = target > level.place && next >= 0 && target <= 2 * next;
      if (!inside) {
        RecordInstrFinding(ws_, kError, 0, pfJumpOutOfFor, place);
        level.jumpReported = true;
      }
    }
  }
  // Bit 25 of omitMask switches off only the call-flow findings here; the target and loop tests
  // above have run by then.
  if (!((ws_.check.omitMask >> kCallFlowOmitBit) & 1)) callFlow_.CheckJumpOrCall(place, isCall, target);
}

void Scanner::Return(uint16_t place) {
  if (span_.InMain(place / 2)) RecordInstrFinding(ws_, kError, 0, pfOnlyInSub, place);
  if (tracking_ && forDepth_ > 0) {
    ForLevel& level = fors_[forDepth_ - 1];
    if (!level.returnReported) RecordInstrFinding(ws_, kError, 0, pfReturnInFor, place);
    level.returnReported = true;
  }
}

void Scanner::For(uint16_t place) {
  if (!tracking_) return;
  // fors_ has room for 32 levels. The 33rd FOR is reported and stops tracking, so its NEXT and
  // those after it are not counted against the outer loops.
  if (forDepth_ == kMaxForDepth) {
    RecordInstrFinding(ws_, kError, 0, pfForTooDeep, place);
    tracking_ = false;
    return;
  }
  fors_[forDepth_++] = {place, false, false};
}

void Scanner::Next(uint16_t place) {
  if (!tracking_) return;
  if (forDepth_ == 0) {
    RecordInstrFinding(ws_, kError, 0, pfNextWithoutFor, place);
    tracking_ = false;
    return;
  }
  --forDepth_;
}

void Scanner::EndContext() {
  // Only the innermost open loop is reported, at its FOR, even when several are open. With
  // tracking off the depth no longer matches the program, so nothing is recorded.
  if (tracking_ && forDepth_ > 0)
    RecordInstrFinding(ws_, kError, 0, pfForOpen, uint16_t(fors_[forDepth_ - 1].place));
  forDepth_ = 0;
  tracking_ = true;
}

}  // namespace

void RunInstructionScan(Workspace& ws, const FlowList& flow, ScanResult& result) {
  // Cleared first, since the scanner adds to the counts and a reused result would carry old ones
  // over.
  result = ScanResult{};
  static_assert(sizeof(Scanner) < 256 * 1024, "the scanner lives on the stack");
  Scanner scanner(ws, flow, result);
  scanner.Run();
}

}  // namespace quillcore

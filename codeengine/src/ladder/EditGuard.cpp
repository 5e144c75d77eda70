#include "ladder/EditGuard.h"

#include <algorithm>
#include <cstring>

#include "compile/Compiler.h"
#include "decode/ScanNetwork.h"
#include "frame/TranslationErrors.h"
#include "frame/Workspace.h"
#include "ladder/CodeToLadder.h"
#include "ladder/EqualForms.h"
#include "ladder/LadderToCode.h"
#include "ladder/NodeGrid.h"
#include "ladder/PowerAfterBox.h"
#include "ladder/Validate.h"
#include "runs/BoxFacts.h"
#include "runs/CompareRuns.h"

namespace quillcore {

namespace {

// Whether an element other than OUT TR and LD TR names a TR bit.
bool NamesTrBit(const DecodedInstr& d) {
  if (d.kind == ekTr) return false;
  switch (d.cls) {
    case icOrg:
    case icLd:
    case icAnd:
    case icOr:
    case icOut:
      break;
    default:
      return false;
  }
  switch (d.kind) {
    case ekContact:
    case ekContactNot:
    case ekContactUp:
    case ekContactDown:
    case ekOut:
    case ekOutNot:
    case ekOutSet:
    case ekOutReset:
      return InRange(d.operands[0], kTrOperand, kTrOperandLast);
    default:
      return false;
  }
}

// Whether a box's operands reach a TR bit: a bit operand, or a word of the bit area over
// the TR bytes.
bool BoxReachesTrBits(const CodeImage& image, int32_t at, const DecodedInstr& d) {
  if (d.cls != icFunction || d.wordCount <= 0 || d.wordCount > kMaxInstrWords) return false;
  uint16_t words[kMaxInstrWords];
  for (int k = 0; k < d.wordCount; ++k) words[k] = image.Word(at + k);
  if ((words[0] >> 12) != 0xF) return false;
  const BoxFacts f = FactsOf(words, d.wordCount, false);
  for (int k = 0; k < f.writeCount + f.readCount; ++k)
    if (Covers(k < f.writeCount ? f.writes[k] : f.reads[k - f.writeCount], kTrFirstBit, kTrLastBit))
      return true;
  return false;
}

// Where the compile refuses a drawing, the index of the first instruction that stands
// where the compiler never writes it and whose drawing says something else than the
// controller does, or -1. The decode draws them all, so that the program check, the
// search and the listing see the network; only an edit of such a drawing would change
// what runs without showing it:
// - a coil directly after a box (layout records aside) that may answer "not executed",
//   such as (+1) or CMP with its input off: the controller then leaves the coil alone,
//   while the drawing hangs it from the line before the box. After the boxes that pass
//   the power on (PowerAfterBox.h) the coil runs as drawn; the step boxes pass their
//   power on too, and a compare box is a contact.
// - a coil or contact that goes on from a box's output coil (the coil after a load of
//   its result bits): the controller gives it the box's result, while the drawing
//   branches it from the line before the box.
// - an ORG that goes on with the network before any box, or after a layout record that
//   joins it to the rows above (kind 11): the controller loads a new power, while the
//   drawing hangs the chain from the rows above it. Beside and below a box (kind 10)
//   the compiler starts a chain at the rail itself.
// - a contact or coil of a TR bit other than OUT TR and LD TR, or a box operand that
//   reaches one. The drawing shows the bit as it is, but the TR bits are the compiler's
//   scratch, which a compile writes over.
int FirstForeignSequence(const CodeImage& image, const DecodedNetwork& net) {
  bool afterBox = false, boxSeen = false, afterOutputCoil = false;
  for (int i = 0; i < net.count; ++i) {
    const DecodedInstr& d = net.records[i];
    if (d.cls == icLayout) continue;
    if (afterBox && d.cls == icOut) return i;
    const bool goesOn = d.cls == icOut || d.cls == icAnd || d.cls == icOr ||
                        (IsCompareBox(d) && (CompareForm(d) == icAnd || CompareForm(d) == icOr));
    if (afterOutputCoil && goesOn) return i;
    const bool afterJoiningLayout =
        i > 0 && net.records[i - 1].cls == icLayout && net.records[i - 1].kind == ekLayoutEnd;
    if (i > 0 && d.cls == icOrg && (!boxSeen || afterJoiningLayout)) return i;
    if (NamesTrBit(d) || BoxReachesTrBits(image, net.positions[i] / 2, d)) return i;
    const bool box = d.cls == icFunction && !(d.flags & dfCompare) && !(IsSpecial(d) && IsStepKind(d.kind));
    afterOutputCoil = d.cls == icOut && i > 0 && IsLdFo(net.records[i - 1]);
    afterBox = box && !PassesPowerOn(d);
    boxSeen = boxSeen || box;
  }
  return -1;
}

// Writes each instruction of the workspace's network by itself, one after the other, into
// the scratch image, and lists them in the scratch network.
void WriteEachInstruction(Workspace& ws) {
  WriteBackCheck& s = ws.guard;
  const DecodedNetwork& net = ws.network;
  uint16_t words[kMaxInstrWords];
  s.image.end = kImageWords;
  s.network.count = 0;
  int32_t at = 0;
  for (int i = 0; i < net.count; ++i) {
    DecodedInstr d = net.records[i];
    d.wordCount = EmitInstruction(d, TextWords{net.text.bytes, net.text.words}, words);
    for (int k = 0; k < d.wordCount; ++k) s.image.SetWord(at + k, words[k]);
    s.network.records[s.network.count] = d;
    s.network.positions[s.network.count++] = 2 * at;
    at += d.wordCount;
  }
  s.image.end = at;
}

// A compile refuses the drawing: it stays drawn when each instruction, written by itself,
// gives its words again, so that an edit elsewhere that lets it compile changes no
// instruction the user did not touch.
WriteBackResult CheckEachInstruction(Workspace& ws) {
  WriteBackCheck& s = ws.guard;
  WriteEachInstruction(ws);
  BuildFormList(ws.image, ws.network, s.original);
  BuildFormList(s.image, s.network, s.compiled);
  const int at = FirstDifference(s.original, s.compiled, FormScope::Instruction);
  return at < 0 ? WriteBackResult{WriteBack::Refused, 0} : WriteBackResult{WriteBack::Otherwise, at};
}

}  // namespace

WriteBackResult CheckWriteBack(Workspace& ws, int rows, int32_t start, int32_t end) {
  WriteBackCheck& s = ws.guard;
  std::copy(ws.rows.begin(), ws.rows.begin() + rows, s.drawn.begin());
  const int error = NodeTranNets(ws, 0, rows);
  std::copy(s.drawn.begin(), s.drawn.begin() + rows, ws.rows.begin());
  if (error != 0) {
    // The drawing is not hidden where the compile refuses it: only an edit must compile.
    if (const int foreign = FirstForeignSequence(ws.image, ws.network); foreign >= 0) {
      s.path = WriteBackPath::Foreign;
      return {WriteBack::Otherwise, foreign};
    }
    s.path = WriteBackPath::EachInstruction;
    return CheckEachInstruction(ws);
  }
  s.path = WriteBackPath::Words;
  const int32_t words = ws.emitted.words;
  // A drawing of empty cells (the empty network's own code draws so) holds no instruction:
  // a compile writes none for it, and the editor shows nothing it could change.
  if (words == 0) return {WriteBack::Same, 0};
  if (words == end - start &&
      std::memcmp(ws.emitted.bytes, ws.image.bytes + 2 * start, size_t(words) * 2) == 0)
    return {WriteBack::Same, 0};
  std::memcpy(s.image.bytes, ws.emitted.bytes, size_t(words) * 2);
  s.image.end = words;
  int32_t next = 0;
  // The compile wrote one network here: code it splits otherwise is other code.
  if (ScanNetwork(s.image, 0, next, s.network) < 0 || next != words) {
    s.path = WriteBackPath::Split;
    return {WriteBack::Otherwise, 0};
  }
  s.path = WriteBackPath::Comparison;
  CompareRuns(s.runs, ws.image, start, end, ws.network, s.image, 0, words, s.network, s.verdict);
  if (s.verdict.kind == RunVerdictKind::Same) return {WriteBack::Same, 0};
  return {WriteBack::Otherwise, std::clamp(s.verdict.index, 0, std::max(ws.network.count - 1, 0))};
}

int GuardDrawing(Workspace& ws, int made, int32_t start, int32_t end) {
  if (made <= 0 || (ws.rows[0].rowFlags & rfError)) return made;
  const WriteBackResult check = CheckWriteBack(ws, made, start, end);
  if (check.result != WriteBack::Otherwise) return made;
  // The one row of a network that is not drawn, as the validation leaves it.
  ws.rows[0] = NetNodeRow{};
  ws.rows[0].rowFlags = rfFirst;
  return FailDecode(ws.rows, teWrittenOtherwise, check.index);
}

}  // namespace quillcore

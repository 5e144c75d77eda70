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

namespace quillcore {

namespace {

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
  if (error != 0) return CheckEachInstruction(ws);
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
  if (ScanNetwork(s.image, 0, next, s.network) < 0 || next != words) return {WriteBack::Otherwise, 0};
  BuildFormList(ws.image, ws.network, s.original);
  BuildFormList(s.image, s.network, s.compiled);
  const int at = FirstDifference(s.original, s.compiled);
  return at < 0 ? WriteBackResult{WriteBack::Same, 0} : WriteBackResult{WriteBack::Otherwise, at};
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

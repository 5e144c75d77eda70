// The checks after the instruction scan: block pairing, SPD inputs, vector words and the
// MPARA parameter words.
#include "check/Findings.h"
#include "frame/EngineParams.h"
#include "frame/Workspace.h"
#include "image/ImageHeader.h"
#include "syntax/CheckSupport.h"
#include "syntax/InstructionScan.h"
#include "syntax/LabelVectors.h"
#include "syntax/ProgramFindings.h"
#include "syntax/Recorders.h"

namespace quillcore {

namespace {

constexpr FindingKind kError = FindingKind::InstructionError;
constexpr FindingKind kWarning = FindingKind::InstructionWarning;

constexpr int kMparaWords = 296;  // V4.0 layout: one word per pulse output, low byte first
constexpr uint16_t kNoMpara = 0xFFFF;

// Message numbers of one kind of block pair: the opening instruction missing, the
// closing one missing, the two in different program areas.
struct PairNumbers {
  int openMissing, closeMissing, split;
};

void CheckPairs(Workspace& ws, const Seen* open, const Seen* close, const PairNumbers& n) {
  const ProgramSpan span = SpanOf(ws);
  for (int i = 0; i < kBlockNumbers; ++i) {
    const Seen& o = open[i];
    const Seen& c = close[i];
    if (o.count == 0 && c.count > 0) RecordInstrFinding(ws, kError, 0, n.openMissing, uint16_t(c.first));
    if (o.count > 0 && c.count == 0) RecordInstrFinding(ws, kError, 0, n.closeMissing, uint16_t(o.first));
    if (o.count == 1 && c.count == 1 && span.InMain(o.first / 2) && span.InSub(c.first / 2))
      RecordInstrFinding(ws, kError, 0, n.split, uint16_t(o.first));
  }
}

// The input configuration byte of input Xi is in use.
bool InputConfigured(const Workspace& ws, int i) {
  const int at = 7 - i;  // the bytes stand for X7 down to X0
  if (gEngineParams.ladVersion <= 1) return ws.image.bytes[kOldInputsLow + at] != 0;
  const uint8_t b = ws.image.bytes[464 + at];
  return b != 0 && b != 0xFF;
}

void CheckSpdInputs(Workspace& ws, const ScanResult& r) {
  if (!gEngineParams.newCoding) return;
  for (int i = 0; i < kSpdInputs; ++i)
    if (r.spd[i].count > 0 && InputConfigured(ws, i))
      RecordInstrFinding(ws, kError, 0, pfSpdConfigured, uint16_t(r.spd[i].first));
}

void StoreMparaWords(Workspace& ws, const ScanResult& r) {
  if (!OsFrom400() || gEngineParams.ladVersion != 3) return;
  for (int p = 0; p < kPulseOutputs; ++p) {
    const Seen& s = r.mpara[p];
    uint16_t value = kNoMpara;
    if (s.count > 1)
      RecordInstrFinding(ws, kWarning, 0, pfMparaAgain, uint16_t(s.first));
    else if (s.count == 1)
      value = r.mparaValue[p];
    const int offset = kMparaWords + 2 * p;
    if (ReadLE16(ws.image.bytes, offset) == value) continue;
    WriteLE16(ws.image.bytes, offset, value);
    AddImageCorrection(ws.check, uint16_t(offset), ws.image.bytes[offset]);
    AddImageCorrection(ws.check, uint16_t(offset + 1), ws.image.bytes[offset + 1]);
  }
}

}  // namespace

void FinishInstructionScan(Workspace& ws, const ScanResult& r) {
  CheckPairs(ws, r.mc, r.mce, {pfMcMissing, pfMceMissing, pfMcSplit});
  CheckPairs(ws, r.skp, r.skpe, {pfSkpMissing, pfSkpeMissing, pfSkpSplit});
  CheckSpdInputs(ws, r);
  const VectorRepair repair = CheckLabelVectors(ws);
  if (repair.interruptVectors)
    RecordFinding(ws.check, FindingKind::ProgramError, 0, pfInterruptVectorCleared, kNoPlace);
  if (repair.labelVectors) RecordFinding(ws.check, kWarning, 0, pfLabelVectorCleared, kNoPlace);
  StoreMparaWords(ws, r);
}

}  // namespace quillcore

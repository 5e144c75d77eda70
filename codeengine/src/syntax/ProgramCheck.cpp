// The order of the whole-program check and of the version check.
#include "syntax/ProgramCheck.h"

#include "check/Findings.h"
#include "frame/EngineParams.h"
#include "frame/TranslationErrors.h"
#include "frame/Workspace.h"
#include "image/ImageHeader.h"
#include "ladder/CodeToLadder.h"
#include "ladder/NodeGrid.h"
#include "messages/MessageLists.h"
#include "steps/StepCheck.h"
#include "syntax/CheckSupport.h"
#include "syntax/InstructionScan.h"
#include "syntax/Prescan.h"
#include "syntax/ProgramFindings.h"
#include "syntax/ReportOrder.h"
#include "syntax/VersionPass.h"

namespace quillcore {

namespace {

// A set bit in omitMask skips the step check.
constexpr int kStepCheckOmitBit = 24;
// A drawing failure without a message of its own is shown as a drawing that cannot be
// formed.
constexpr int kUndrawable = teJoinColumn;

void CheckSums(Workspace& ws) {
  const ProgramInfo& p = ws.program;
  auto mismatch = [&] { RecordFinding(ws.check, FindingKind::ProgramError, 0, pfSumMismatch, kNoPlace); };
  // Each sum is compared on its own, so one image can yield up to three mismatch findings.
  if (ProgramSum(ws.image) != p.programSum) mismatch();
  if (gEngineParams.ladVersion != 3) return;
  if (VectorSum(ws.image) != p.vectorSum) mismatch();
  if (RorSum(ws.image) != p.rorSum) mismatch();
}

// Draws every network of one program area from start; records each that cannot be
// drawn. Returns false when one could not.
bool DrawArea(Workspace& ws, int32_t start, int32_t end) {
  bool all = true;
  for (int32_t pos = start; pos < end;) {
    // Starting next at pos lets the test below stop the loop when CodeTranNet makes no progress.
    int32_t next = pos, handled = 0;
    const int rows = CodeTranNet(ws, pos, next, handled);
    if (rows == 0 || next <= pos) break;
    if (ws.rows[0].rowFlags & rfError) {
      int error = RowError(ws.rows[0]);
      // Codes outside 1 to kTranslationMessages - 1 have no message to show, so they are replaced
      // before being recorded.
      if (error <= 0 || error >= kTranslationMessages) error = kUndrawable;
      RecordFinding(ws.check, FindingKind::NetworkUntranslatable, 0, error, uint16_t(2 * pos));
      all = false;
    }
    // A network that failed is stepped over as well, so one pass reports the bad networks after it
    // too.
    pos = next;
  }
  return all;
}

bool NetworkPass(Workspace& ws) {
  const ProgramSpan span = SpanOf(ws);
  // Both areas are drawn before the results are combined; calling DrawArea inside the && would
  // skip the subprograms whenever the main program fails.
  const bool main = DrawArea(ws, span.start, span.subStart);
  const bool sub = DrawArea(ws, span.subStart, span.end);
  return main && sub;
}

}  // namespace

bool RunProgramCheck(Workspace& ws) {
  if (CheckImageHeader(ws) != 0) return false;
  ws.check.passed = true;
  ws.check.mainStart = ws.program.progStart;
  // Has to precede the prescan and the repairs, which can write to the image and so alter the sums
  // being compared.
  CheckSums(ws);
  // The instruction checks run only if no network was recorded as undrawable. Their order is fixed
  // by data: the prescan fills flow for the scan and yields the version for the header, and the
  // scan fills the result that the finishing checks and the step check read.
  if (NetworkPass(ws)) {
    FlowList flow;
    const uint16_t needed = Prescan(ws, flow);
    ScanResult scan;
    RunInstructionScan(ws, flow, scan);
    FinishInstructionScan(ws, scan);
    VersionPass(ws, gEngineParams.osVersion);
    RewriteHeaderBytes(ws, needed);
    if (scan.stepMet && !((ws.check.omitMask >> kStepCheckOmitBit) & 1)) RunStepCheck(ws);
  }
  // Also reached when drawing failed, so the network findings are sorted and located as well.
  SortFindings(ws);
  LocateFindingCells(ws);
  return ws.check.passed;
}

void RunVersionCheck(Workspace& ws, uint16_t target) {
  if (CheckImageHeader(ws) != 0) return;
  const EngineParams& e = gEngineParams;
  const bool smallLayout = e.ladVersion >= 2 || (e.ladVersion == 1 && e.compactLayout);
  // For these layouts a target of 0x2FF records the capacity finding and ends the check before the
  // version pass, while 0x300 goes on to it.
  if (target < 0x300 && smallLayout) {
    RecordFinding(ws.check, FindingKind::ProgramError, 0, pfCapacity, kNoPlace);
    return;
  }
  VersionPass(ws, target);
  SortFindings(ws);
  LocateFindingCells(ws);
}

}  // namespace quillcore

// The version and configuration pass over the loaded program.
#include "syntax/VersionPass.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "check/OperandCheck.h"
#include "frame/EngineParams.h"
#include "frame/Workspace.h"
#include "instr/Predicates.h"
#include "listing/Listing.h"
#include "syntax/CallFlow.h"
#include "syntax/CheckSupport.h"
#include "syntax/Configuration.h"
#include "syntax/ProgramFindings.h"
#include "syntax/Recorders.h"
#include "tables/Tables.h"
#include "vocab/Vocabulary.h"

namespace quillcore {

namespace {

constexpr FindingKind kError = FindingKind::InstructionError;

// The versions the instruction and its operands need (its listing), against the target.
void CheckVersions(Workspace& ws, const DecodedInstr& d, const DecodedText& text, uint16_t place,
                   uint16_t target) {
  // From the ceiling upward only the instruction's own version can matter, which spares the costly
  // way through the listing. Below it every instruction is listed.
  if (target >= kOperandVersionCeiling && InstructionVersion(d) <= target) return;
  InstructionLines lines;
  ListInstruction(ws, d, place / 2, &text, lines);
  if (target < lines.instructionOS) RecordVersionFinding(ws, kError, 0, pfInstructionVersion, place);
  const bool function = d.cls == icFunction && !IsSpecial(d);
  // Contacts, coils and special functions are judged by the first operand entry alone; for the
  // others the count is capped at kOperands to stay inside operandOS.
  const int count = function ? std::min(GetOperandCount(false, d.kind), kOperands) : 1;
  for (int j = 0; j < count; ++j)
    if (target < lines.operandOS[j]) RecordVersionFinding(ws, kError, j, pfOperandVersion, place);
}

// The version test runs for every instruction; the two model tests after it apply only under
// strictOS.
void CheckInstruction(Workspace& ws, const DecodedInstr& d, const DecodedText& text, uint16_t place,
                      uint16_t target) {
  const EngineParams& e = gEngineParams;
  CheckVersions(ws, d, text, place, target);
  const bool box = d.cls == icFunction;
  if (box && e.strictOS && !e.isMC && InstructionNeedsMC(IsSpecial(d), d.kind))
    RecordInstrFinding(ws, kError, 0, pfNeedsMcModel, place);
  // Concerns labels that have an interrupt slot but whose name is not reserved. From target 0x500
  // they are refused on every model, below that only where isMC is not set. The final 0 puts the
  // label's operand into the operand column.
  if (IsFunction(d, fnLbl) && e.newCoding && e.strictOS && InterruptSlotOf(ws, d) != 0) {
    const LabelName name = LabelNameOf(d);
    if (!IsReservedIntName(ws, std::string_view(name.chars, size_t(LabelNameLength(name))))) {
      if (target >= 0x500)
        RecordInstrFinding(ws, kError, 0, pfNotOnModel, place, 0);
      else if (!e.isMC)
        RecordInstrFinding(ws, kError, 0, pfInterruptNeedsMc, place, 0);
    }
  }
}

// Turns each configuration finding into a program finding without a place. columnVersion is joined
// to the column text, while tail goes separately into the finding's tail.
void CheckConfiguration(Workspace& ws, uint16_t target) {
  ConfigFinding found[kMaxConfigFindings];
  const int n = ConfigurationFindings(ws, target, found);
  for (int i = 0; i < n; ++i) {
    const ConfigFinding& f = found[i];
    char column[kFindingColumn + 1] = {};
    const size_t length = std::min(std::strlen(f.column), size_t(kFindingColumn));
    std::memcpy(column, f.column, length);
    size_t used = length;
    // The version is appended only when all five characters fit, so it is left out rather than cut
    // short. Zero means there is none.
    if (f.columnVersion != 0 && used + kVersionTextLength <= size_t(kFindingColumn)) {
      WriteVersionText(f.columnVersion, column + used);
      used += kVersionTextLength;
    }
    // The view carries its length because WriteVersionText adds no terminator.
    RecordProgramFinding(ws, FindingKind::ProgramError, f.number, std::string_view(column, used), f.tail);
  }
}

}  // namespace

// Both parts judge against the same target; only the first depends on the instructions.
void VersionPass(Workspace& ws, uint16_t target) {
  const ProgramSpan span = SpanOf(ws);
  DecodedText text{};
  ForEachInstruction(
      ws.image, span.start, span.end,
      [&](int32_t pos, const DecodedInstr& d) {
        // text is the buffer handed to the walk below, so it belongs to the current instruction
        // only. Doubling pos turns the word position into the byte offset used as place.
        CheckInstruction(ws, d, text, uint16_t(2 * pos), target);
        return true;
      },
      &text);
  CheckConfiguration(ws, target);
}

}  // namespace quillcore

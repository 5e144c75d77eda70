// Recording the step-ladder findings.
#include "steps/StepState.h"

#include <cstdio>
#include <cstring>

#include "instr/Numbers.h"
#include "steps/StepFindings.h"
#include "syntax/Recorders.h"

namespace quillcore {

namespace {

constexpr int kFirstStepOperand = kStepOperand;  // S0

const char* ElementName(StepElement e) {
  switch (e) {
    case StepElement::To:
      return "TO";
    case StepElement::Stp:
      return "STP";
    case StepElement::From:
      return "FROM";
    case StepElement::Stpe:
      return "STPE";
  }
  return "";
}

// A finding already stored at place keeps a new one out: for an error any step error
// there, for a warning any step finding; for the numbers that may stand beside others,
// only one of the same number.
bool StoredAt(const CheckState& check, int32_t place, int number, bool error, bool sameNumberOnly) {
  for (int i = 0; i < check.count; ++i) {
    const uint32_t f = check.findings[i];
    if (FindingPlace(f) != uint16_t(place)) continue;
    const FindingKind k = FindingKindOf(f);
    if (k != FindingKind::StepError && (error || k != FindingKind::StepWarning)) continue;
    if (!sameNumberOnly || FindingNumber(f) == number) return true;
  }
  return false;
}

void Record(StepState& s, FindingKind kind, int number, int32_t place, StepElement element, int step) {
  const bool error = kind == FindingKind::StepError;
  const bool sameOnly =
      number == sfBranchTooWide || number == sfLoopNotEntered || number == sfLoopEnteredTwice;
  if (place < 0 || StoredAt(s.ws.check, place, number, error, sameOnly)) return;
  const int i = RecordInstrFinding(s.ws, kind, int(element), number, uint16_t(place));
  if (i < 0) return;
  char text[kFindingColumn + 1];
  const int n = std::snprintf(text, sizeof text, "(%sS%d)", ElementName(element), step);
  std::memcpy(s.ws.check.columns[i].operand, text, size_t(n > kFindingColumn ? kFindingColumn : n));
}

}  // namespace

StepState::StepState(Workspace& w) : ws(w), span(SpanOf(w)) {}

int StepOf(uint16_t operand) {
  const int n = int(operand) - kFirstStepOperand;
  return n >= 0 && n < kSteps ? n : -1;
}

void StepState::Error(int number, int32_t place, StepElement element, int step) {
  stepError = true;
  ws.check.passed = false;
  Record(*this, FindingKind::StepError, number, place, element, step);
}

void StepState::Warning(int number, int32_t place, StepElement element, int step) {
  Record(*this, FindingKind::StepWarning, number, place, element, step);
}

}  // namespace quillcore

#pragma once
// Recording a finding of a program check with its text columns: the instruction's
// mnemonic, one operand and, for version findings, the version that is needed.

#include <cstdint>
#include <string_view>

#include "check/Findings.h"

namespace quillcore {

struct Workspace;

// Records through RecordFinding and fills the mnemonic column from the listing line of
// the instruction at place and, when operand is 0 or more, the operand column from that
// operand's listing line. Returns the finding's index, -1 when it was dropped.
int RecordInstrFinding(Workspace& ws, FindingKind kind, int item, int number, uint16_t place,
                       int operand = -1);

// As RecordInstrFinding; the tail shows the version the instruction needs (numbers 41,
// 43, 44, 45) or the version operand `item` needs (42 and 102, which also show that
// operand); other numbers keep a blank tail.
int RecordVersionFinding(Workspace& ws, FindingKind kind, int item, int number, uint16_t place);

// A finding of the program as a whole (no place) whose mnemonic column holds text and
// whose tail shows version when that is not 0.
int RecordProgramFinding(Workspace& ws, FindingKind kind, int number, std::string_view text,
                         uint16_t version);

// An OS version word as "V4.10": V, its first hex digit, a point, its other two digits.
inline constexpr int kVersionTextLength = 5;
void WriteVersionText(uint16_t os, char* out);

}  // namespace quillcore

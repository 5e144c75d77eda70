// The recorders of the program checks: findings with their text columns.
#include "syntax/Recorders.h"

#include <algorithm>
#include <cstring>

#include "frame/Workspace.h"
#include "listing/Listing.h"
#include "syntax/CheckSupport.h"
#include "syntax/ProgramFindings.h"

namespace quillcore {

namespace {

constexpr int kOperandFrom = 6;  // the operand column starts at this listing column
// With kOperandFrom this makes the copied span listing columns 6 to 17.
constexpr int kOperandChars = 12;

// Text longer than the column is cut; shorter text leaves the rest of the column as it was, and no
// terminator is written.
void PutColumn(char* column, std::string_view text) {
  const size_t n = std::min(text.size(), size_t(kFindingColumn));
  std::memcpy(column, text.data(), n);
}

// Listing characters into a column; a tab of the listing shows as a blank.
void CopyListing(char* column, const char* line, int n) {
  for (int i = 0; i < n; ++i) column[i] = line[i] == '\t' ? ' ' : line[i];
}

// The listing lines of the instruction at place; false when none stands there.
bool LinesAt(Workspace& ws, uint16_t place, InstructionLines& lines) {
  if (place == kNoPlace) return false;
  DecodedText text{};
  const std::optional<DecodedInstr> d = InstructionAt(ws.image, place / 2, &text);
  if (!d) return false;
  return ListInstruction(ws, *d, place / 2, &text, lines) > 0;
}

void PutOperand(FindingColumns& c, const InstructionLines& lines, int operand) {
  const int line = OperandLine(lines, operand);
  CopyListing(c.operand, &lines.text[line][kOperandFrom], kOperandChars);
}

void PutVersion(FindingColumns& c, uint16_t os) {
  char v[kVersionTextLength];
  WriteVersionText(os, v);
  std::memcpy(c.tail, v, kVersionTextLength);
}

// Stores the finding first and its text second, so a place that cannot be listed still yields a
// finding, only without text.
int Record(Workspace& ws, FindingKind kind, int item, int number, uint16_t place, int operand, bool version) {
  const int i = RecordFinding(ws.check, kind, item, number, place);
  // A dropped finding has no index, so there are no columns to write to.
  if (i < 0) return i;
  InstructionLines lines;
  if (!LinesAt(ws, place, lines)) return i;
  FindingColumns& c = ws.check.columns[i];
  CopyListing(c.mnemonic, lines.text[0], kFindingColumn);
  if (!version) {
    if (operand >= 0) PutOperand(c, lines, operand);
    return i;
  }
  // The number decides which version goes into the tail: the instruction's own or that of one
  // operand.
  switch (number) {
    case pfInstructionVersion:
    case pfLayoutVersion:
    case pfConfigurationVersion:
    case pfStationVersion:
      PutVersion(c, lines.instructionOS);
      break;
    case pfOperandVersion:
    case pfUnreadableOperand:
      // Here item is an operand index; the range test keeps it inside operandOS, and an item
      // outside it leaves operand and tail unfilled.
      if (item >= 0 && item < kOperands) {
        PutOperand(c, lines, item);
        PutVersion(c, lines.operandOS[item]);
      }
      break;
    default:
      break;
  }
  return i;
}

}  // namespace

// Writes exactly five characters without a terminator, so out must hold kVersionTextLength. 0x410
// gives V, 4, a point, 1, 0; the top four bits of os are not shown.
void WriteVersionText(uint16_t os, char* out) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out[0] = 'V';
  out[1] = kHex[(os >> 8) & 0xF];
  out[2] = '.';
  out[3] = kHex[(os >> 4) & 0xF];
  out[4] = kHex[os & 0xF];
}

int RecordInstrFinding(Workspace& ws, FindingKind kind, int item, int number, uint16_t place, int operand) {
  return Record(ws, kind, item, number, place, operand, false);
}

int RecordVersionFinding(Workspace& ws, FindingKind kind, int item, int number, uint16_t place) {
  return Record(ws, kind, item, number, place, -1, true);
}

// With kNoPlace there is no instruction to list, so the caller's text takes the mnemonic column.
int RecordProgramFinding(Workspace& ws, FindingKind kind, int number, std::string_view text,
                         uint16_t version) {
  const int i = RecordFinding(ws.check, kind, 0, number, kNoPlace);
  if (i < 0) return i;
  FindingColumns& c = ws.check.columns[i];
  PutColumn(c.mnemonic, text);
  if (version != 0) PutVersion(c, version);
  return i;
}

}  // namespace quillcore

// The online-edit checks.
#include "syntax/RunEdit.h"

#include <cstring>
#include <string_view>

#include "check/Findings.h"
#include "frame/Workspace.h"
#include "image/ImageHeader.h"
#include "instr/Predicates.h"
#include "ladder/NodeGrid.h"
#include "messages/MessageLists.h"
#include "steps/StepCheck.h"
#include "syntax/CheckSupport.h"
#include "syntax/InstructionScan.h"
#include "syntax/Prescan.h"
#include "vocab/Vocabulary.h"

namespace quillcore {

namespace {

// Duplicate coils, SET/RST, timers and counters, unnumbered and open contacts and
// incomplete instructions are left out of an online edit.
constexpr uint32_t kRunEditOmitMask = 0x7000F;

// Reasons of the RUN-edit message list.
enum RunEditReason : int {
  reCallMeetsRti = 0,
  reCallWithoutRts = 1,
  reInterruptMeetsRts = 2,
  reInterruptWithoutRti = 3,
  reMceMissing = 4,
  reSkpeMissing = 5,
};
constexpr int kInvalidHeader = -1;

// A walk over the function instructions of the new code and then of the image.
class EditScan {
 public:
  EditScan(const Workspace& ws, const BoxEdit& edit) : ws_(ws), edit_(edit) {
    std::memset(code_.bytes, 0xFF, sizeof code_.bytes);
    codeWords_ = edit.codeWords < 0 ? 0 : (edit.codeWords > kImageWords ? kImageWords : edit.codeWords);
    if (edit.code != nullptr) std::memcpy(code_.bytes, edit.code, size_t(2 * codeWords_));
  }

  // Calls fn(d) for every function instruction of the new code that starts from `from` up
  // to `to` (a word that does not decode ends it), then, when image is set, of the image
  // from the old network's end to the end of its program area. True when fn returned true.
  template <typename Fn>
  bool Walk(int32_t from, int32_t to, bool image, Fn&& fn) const {
    const int32_t stopCode = to < codeWords_ ? to : codeWords_;
    for (int32_t pos = from; pos < stopCode;) {
      const std::optional<DecodedInstr> d = InstructionAt(code_, pos);
      if (!d) break;
      if (d->cls == icFunction && !IsSpecial(*d) && fn(*d)) return true;
      pos = After(pos, *d);
    }
    if (!image) return false;
    const ProgramSpan span = SpanOf(ws_);
    const int32_t stop = span.InSub(edit_.networkStart / 2) ? span.end : span.subStart;
    bool found = false;
    ForEachInstruction(ws_.image, edit_.networkEnd / 2, stop, [&](int32_t, const DecodedInstr& d) {
      found = d.cls == icFunction && !IsSpecial(d) && fn(d);
      return !found;
    });
    return found;
  }
  int32_t CodeWords() const { return codeWords_; }

 private:
  const Workspace& ws_;
  const BoxEdit& edit_;
  CodeImage code_;
  int32_t codeWords_ = 0;
};

// The column of a box's operands (its second column) from any cell of the box's row; -1
// when the box does not lie whole inside the row.
int OperandColumn(const NodeCell& cell, int column) {
  static constexpr int kToMiddle[3] = {1, 0, -1};  // by the cell's column in its box
  const int boxColumn = (cell.boxPos >> 4) & 3;
  if (boxColumn > 2) return -1;
  const int middle = column + kToMiddle[boxColumn];
  return middle >= 1 && middle < kColumns - 1 ? middle : -1;
}

bool IsBlock(const DecodedInstr& d, int function, uint16_t number) {
  return d.kind == function && d.operands[0] == number;
}

// An inserted or changed label in the subprograms must reach its return: RTI for an
// interrupt label, RTS for any other.
int LabelReturn(Workspace& ws, const BoxEdit& edit, int middle, const EditScan& scan, int32_t from) {
  char name[6];
  GetLabelNodeText(ws.rows, edit.row, middle, name, true);
  int length = 6;
  while (length > 0 && name[length - 1] == ' ') --length;
  const bool interrupt = VectorOfName(ws.image, std::string_view(name, size_t(length)), true) != 0;
  int found = -1;
  scan.Walk(from, scan.CodeWords(), true, [&](const DecodedInstr& d) {
    if (d.kind != fnRts && d.kind != fnRti) return false;
    found = d.kind;
    return true;
  });
  if (found < 0) return interrupt ? reInterruptWithoutRti : reCallWithoutRts;
  if (interrupt) return found == fnRts ? reInterruptMeetsRts : -1;
  return found == fnRti ? reCallMeetsRti : -1;
}

}  // namespace

void ThinBlanks(char* text) {
  const size_t n = std::strlen(text);
  for (size_t i = 1; i < n; ++i)
    if (text[i] == ' ') std::memmove(text + i, text + i + 1, std::strlen(text + i));
}

bool RunEditProgramCheck(Workspace& ws, bool strict, char* message) {
  CheckState& check = ws.check;
  check.omitMask = kRunEditOmitMask;
  check.suppressA = true;
  check.suppressB = !strict;
  if (CheckImageHeader(ws) == 0) {
    check.passed = true;
    check.mainStart = ws.program.progStart;
    FlowList flow;
    Prescan(ws, flow);
    ScanResult scan;
    RunInstructionScan(ws, flow, scan);
    FinishInstructionScan(ws, scan);
    if (scan.stepMet) RunStepCheck(ws);
  }
  if (message) message[0] = '\0';
  if (check.count == 0) return true;
  if (message) {
    FormatFindingText(check, 0, FindingMessage(check.findings[0]), message);
    ThinBlanks(message);
  }
  return false;
}

int RunEditBoxCheck(Workspace& ws, const BoxEdit& edit, int* reason) {
  *reason = kInvalidHeader;
  if (CheckImageHeader(ws) != 0) return 0;
  *reason = -1;
  if (edit.row < 0 || edit.row >= kMaxRows || edit.column < 0 || edit.column >= kColumns) return 1;
  const NodeCell& cell = ws.rows[size_t(edit.row)].cells[edit.column];
  if (!(cell.flags & cfBox) || (cell.flags & cfSpecial)) return 1;
  const int32_t oldLength = (edit.networkEnd - edit.networkStart) / 2;
  const int32_t from = edit.deleting ? 0 : oldLength;
  // The operands stand in the box's second column: the number of MC, MCE, SKP and SKPE in
  // its slot A, the label's name across that column and its neighbours.
  const int middle = OperandColumn(cell, edit.column);
  if (middle < 0) return 1;
  const EditScan scan(ws, edit);
  const uint16_t number = uint16_t(ws.rows[size_t(edit.row)].cells[middle].slotA);
  // Whether the new code (from `from`, then the image) holds the closing block, or the new
  // code before the old length holds the opening one.
  auto follows = [&](int function) {
    return scan.Walk(from, scan.CodeWords(), true,
                     [&](const DecodedInstr& d) { return IsBlock(d, function, number); });
  };
  auto before = [&](int function) {
    return scan.Walk(0, oldLength, false,
                     [&](const DecodedInstr& d) { return IsBlock(d, function, number); });
  };
  int r = -1;
  switch (cell.kind) {
    case fnMc:
      if (!edit.deleting && !follows(fnMce)) r = reMceMissing;
      break;
    case fnSkp:
      if (!edit.deleting && !follows(fnSkpe)) r = reSkpeMissing;
      break;
    case fnMce:
      if (edit.deleting && before(fnMc)) r = reMceMissing;
      break;
    case fnSkpe:
      if (edit.deleting && before(fnSkp)) r = reSkpeMissing;
      break;
    case fnLbl:
      if (!edit.deleting && SpanOf(ws).InSub(edit.networkStart / 2))
        r = LabelReturn(ws, edit, middle, scan, from);
      break;
    default:
      break;
  }
  *reason = r;
  return r < 0 ? 1 : 0;
}

}  // namespace quillcore

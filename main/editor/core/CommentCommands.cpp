// The unit and network comments, the unit-definition directive, and editing
// what lies under the cursor.
#include <algorithm>

#include "editor/core/FunctionCommands.h"
#include "editor/core/LadderRows.h"
#include "editor/core/NetCommands.h"
#include "editor/core/TTvSectionEdit.h"
#include "tvutil/MsgBox.h"

namespace {

constexpr char kNoArea = char(0xFF);
constexpr int kCaptionUnitComment = 4046;  // "程序单元批注"
constexpr int kCaptionNetComment = 4178;   // "解题网络批注"
constexpr int kAskDirective = 1189;        // "程序单元批注写入程序单元定义指令?"
constexpr int kUncommittedNet = 4185;  // "目前位置是尚未编辑的解题网络,无法编辑解题网络批注!"
constexpr int kCaptionUncommitted = 4186;
constexpr int kNetLocked = 4208;    // "区块(BLOCKS: ~ BLOCKE:)显示封锁中,请先解除封锁状态"
constexpr int kCaptionGate = 4249;  // "程序编辑"
// Counts the bytes of the whole directive: for a unit named MAIN, "SECT:MAIN:" takes 10 and leaves
// 190 for the comment, or 95 two-byte characters.
constexpr size_t kDirectiveBytes = 200;

// A unit comment "0" is a deleted one.
AnsiString UnitCommentText(const TTvSection& unit) {
  return unit.Comment == "0" ? AnsiString() : unit.Comment;
}

}  // namespace

AnsiString SectDirectiveText(const AnsiString& name, const AnsiString& comment) {
  const AnsiString text = "SECT:" + name + ":" + (comment == "0" ? AnsiString() : comment);
  size_t cut = 0;
  while (cut < text.size()) {
    // A byte from 0x81 up starts a two-byte character, which is kept whole or dropped: with cut at
    // 199 a step of 2 would reach 201, so the text ends at 199. A lead byte standing last counts
    // as one byte, so cut never passes the end of the text.
    const size_t step = uint8_t(text[cut]) >= 0x81 && cut + 1 < text.size() ? 2 : 1;
    if (cut + step > kDirectiveBytes) break;
    cut += step;
  }
  return text.substr(0, cut);
}

// True once the comment is stored, even if the directive is then declined or can't be written.
// False when there is no unit or the comment editor returns false, and then the comment stays as
// it was.
bool TFunctionCommands::AskSectionComment() {
  TTvSectionEdit* edit = window_.CurrentEdit();
  if (edit == nullptr || edit->Section == nullptr) return false;
  AnsiString text = UnitCommentText(*edit->Section);
  if (!window_.RunCommentEditor(kCaptionUnitComment, text)) return false;
  edit->Section->SetComment(text);
  window_.RebuildView();
  MarkModified(kNoArea);
  // While connected the question is skipped and only the unit's comment changes.
  if (!plc_.Host().link->Connected() && Ask(kAskDirective, kCaptionUnitComment) == IDYES)
    WriteSectDirective();
  return true;
}

bool TFunctionCommands::AskNetComment() {
  TTvSectionEdit* edit = window_.CurrentEdit();
  if (edit == nullptr || edit->CurrentNet == nullptr ||
      (edit->CursorPlace != cpCell && edit->CursorPlace != cpNetComment))
    return false;
  // A network of length 0 must be committed before it can take a comment; the warning appears only
  // when that fails.
  if (edit->CurrentNet->Length == 0 && !edits_.CommitEmptyNet()) {
    Warn(kUncommittedNet, kCaptionUncommitted);
    return false;
  }
  AnsiString text = edit->CurrentNet->Comment;
  if (!window_.RunCommentEditor(kCaptionNetComment, text)) return false;
  edit->CurrentNet->SetComment(text);
  window_.RebuildView();
  MarkModified(kNoArea);
  return true;
}

bool TFunctionCommands::WriteSectDirective() {
  TTvSectionEdit* edit = window_.CurrentEdit();
  if (edit == nullptr || edit->Section == nullptr || edit->Section->Nets.empty()) return false;
  // The edits below are given no position, so the cursor has to stand on the first network before
  // they run.
  window_.GotoNet(0, 0, 0);
  if (!edits_.CheckEditable()) return false;
  const TTvNet& first = *edit->Section->Nets.front();
  // A directive already there is replaced; otherwise one goes in above.
  const bool hasDirective = !first.Rows.empty() && (first.Rows[0].textFlags & quillcore::tfSection);
  // hasDirective is settled before this line, and first is not used after it, because either edit
  // may change or shift the network that first refers to.
  if (hasDirective ? !edits_.RemoveFunction() : !nets_.AddNetsAbove(1)) return false;
  const AnsiString text = SectDirectiveText(edit->Section->Name, edit->Section->Comment);
  return edits_.PutFunction(false, kFunTXTDF, false, false, {text}, false, 0);
}

bool TFunctionCommands::EditAtCursor(uint16_t mask) {
  TTvSectionEdit* edit = window_.CurrentEdit();
  if (edit == nullptr) return false;
  switch (edit->CursorPlace) {
    case cpCell: {
      // The lock is tested before CheckEditable, so a locked network is answered with its own
      // message whether a box or an element is under the cursor.
      if (edit->CurrentNet->Locked) {
        host_.notices->ShowMsgBox(kNetLocked, kCaptionGate, MB_OK | MB_ICONINFORMATION);
        return false;
      }
      if (!edits_.CheckEditable()) return false;
      if (IsInstructionCell(edit->CurrentNet->Rows[size_t(edit->Row)].cells[edit->Column]))
        return EditFunctionBox(mask);
      return EditElementAtCursor();
    }
    case cpUnitComment:
      // The comment editor opens only if CheckRunEditDone returns true.
      return host_.gate->CheckRunEditDone() && AskSectionComment();
    case cpNetComment:
      return host_.gate->CheckRunEditDone() && AskNetComment();
    default:
      return false;
  }
}

bool TFunctionCommands::EditElementAtCursor() {
  if (!edits_.CheckEditable()) return false;
  TTvSectionEdit* edit = CellEdit();
  if (edit == nullptr) return false;
  const quillcore::NodeCell cell = edit->CurrentNet->Rows[size_t(edit->Row)].cells[edit->Column];
  // Tested here as well as in EditAtCursor, so that a direct call can't edit the cell of a
  // function box as if it were a plain element.
  if (IsInstructionCell(cell)) return false;
  uint8_t kind = cell.kind;
  uint16_t operand = uint16_t(cell.slotA);
  // The dialog starts from the cell's present kind and operand and hands back the chosen ones in
  // the same variables. They are copies, so a cancelled dialog or a refused placement leaves the
  // network as it was.
  if (!edits_.AskElement(kind, operand, "")) return false;
  // The kind chosen in the dialog must fit where the element stands, and the
  // element is changed in place: nothing beside it moves.
  const TPlacement placement = edits_.CheckElementPlacement(kind);
  if (!placement) return false;
  if (!edit->PutElement(edit->InsertMode, kind, operand, true, placement.widen)) return false;
  window_.RefreshAll();
  MarkModified('2');
  return true;
}

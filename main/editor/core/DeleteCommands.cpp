// Deleting what the cursor designates: a box or an element, lines to the
// right, empty or selected networks, the unit and network comments.
#include "editor/core/FunctionCommands.h"
#include "editor/core/LadderRows.h"
#include "editor/core/TTvSectionEdit.h"
#include "tvutil/MsgBox.h"

namespace {

constexpr char kNoArea = char(0xFF);  // a comment change: no change area
constexpr char kProgramArea = '2';
constexpr int kAskUnitComment = 4400;  // "请确定是否删除程序区域批注?"
constexpr int kCaptionUnitComment = 4390;
constexpr int kAskNetComment = 4401;  // "请确定是否删除解题网络批注?"
constexpr int kCaptionNetComment = 4391;
constexpr int kAskNets = 4402;  // "请确定是否删除解题网络?"
constexpr int kCaptionNets = 4392;
// The deleted unit comment: the lists and the clipboard take it as none.
constexpr const char* kNoUnitComment = "0";

}  // namespace

bool TFunctionCommands::DeleteCurrent(uint16_t) {
  TTvSectionEdit* edit = window_.CurrentEdit();
  if (edit == nullptr) return edits_.CheckEditable();
  if (edit->CursorPlace != cpUnitComment && !edits_.CheckEditable()) return false;
  if (edit->NetSelectMode) {
    const bool deleted = DeleteNetsAsked();
    window_.RefreshProjectTree();
    edit->SetNetSelectMode(false);
    window_.RefreshAll();
    return deleted;
  }
  switch (edit->CursorPlace) {
    case cpCell:
      if (!DeleteNode(true, false)) return false;
      MarkModified(kProgramArea);
      return true;
    case cpUnitComment:
      if (Ask(kAskUnitComment, kCaptionUnitComment) != IDYES) return false;
      edit->Section->SetComment(kNoUnitComment);
      break;
    case cpNetComment:
      if (Ask(kAskNetComment, kCaptionNetComment) != IDYES) return false;
      edit->CurrentNet->SetComment("");
      break;
    default:
      return false;
  }
  window_.RebuildView();
  MarkModified(kNoArea);
  return true;
}

bool TFunctionCommands::DeleteNode(bool element, bool link) {
  TTvSectionEdit* edit = CellEdit();
  if (edit == nullptr) return false;
  const quillcore::NodeCell cell = edit->CurrentNet->Rows[size_t(edit->Row)].cells[edit->Column];
  if (!IsInstructionCell(cell)) return edits_.RemoveElement(element, link);
  // Labels and step boxes are nodes of the project tree.
  const bool treeNode = IsBoxCell(cell, false, kFunLBL) || IsBoxCell(cell, true, kBasicSTPI) ||
                        IsBoxCell(cell, true, kBasicSTP);
  if (!edits_.RemoveFunction()) return false;
  if (treeNode) window_.RefreshProjectTree();
  return true;
}

bool TFunctionCommands::DeleteLines(uint16_t mask) {
  if (!edits_.CheckEditable()) return false;
  if (mask == kShiftBit) return edits_.ClearLines(false);
  if (mask == kCtrlBit) return edits_.ClearLines(true);
  return true;
}

bool TFunctionCommands::DeleteEmptyNet(uint16_t, bool doIt) {
  if (!edits_.CheckEditable()) return false;
  if (!doIt) return true;
  TTvSectionEdit* edit = window_.CurrentEdit();
  const int index = edit->NetIndex;
  if (edit->CurrentNet->IsEmpty()) return edits_.DeleteNet(index);
  if (index > 0 && edit->Section->Nets[size_t(index - 1)]->IsEmpty()) return edits_.DeleteNet(index - 1);
  return false;
}

bool TFunctionCommands::DeleteNetsAsked() {
  if (host_.gate->BlockDeleting()) return DeleteSelectedNets();
  if (Ask(kAskNets, kCaptionNets) != IDYES) return false;
  TTvSectionEdit* edit = window_.CurrentEdit();
  if (edit == nullptr) return false;
  // From the last one up, so that the indexes still to come stay put.
  for (int i = int(edit->Section->Nets.size()) - 1; i >= 0; --i) {
    const TTvNet& net = *edit->Section->Nets[size_t(i)];
    if (net.EditFlags[efSelected] && net.Length > 0 && !edits_.DeleteNet(i)) return false;
  }
  return true;
}

bool TFunctionCommands::DeleteSelectedNets() {
  TTvSectionEdit* edit = window_.CurrentEdit();
  if (edit == nullptr) return false;
  for (int i = int(edit->Section->Nets.size()) - 1; i >= 0; --i)
    if (edit->Section->Nets[size_t(i)]->EditFlags[efSelected] && !edits_.DeleteNet(i)) return false;
  return true;
}

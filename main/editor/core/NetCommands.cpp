// The window operations on whole networks, its undo point and undo, and the
// cursor's jump to a network.
#include "editor/core/NetCommands.h"

#include <algorithm>

#include "editor/core/LadderRows.h"
#include "editor/core/NetLines.h"
#include "editor/core/TTvSectionEdit.h"
#include "editor/core/UndoCodes.h"
#include "tvutil/MsgBox.h"

namespace {

constexpr int kTextDeleteUnitComment = 4400;  // "请确定是否删除程序区域批注?"
constexpr int kCaptionUnitComment = 4390;     // "删除程序区域批注"
constexpr int kTextDeleteNetComment = 4401;   // "请确定是否删除解题网络批注?"
constexpr int kCaptionNetComment = 4391;      // "删除解题网络批注"
constexpr int kTextDeleteNets = 4402;         // "请确定是否删除解题网络?"
constexpr int kCaptionDeleteNets = 4392;      // "删除解题网络"
constexpr char kProgramArea = '2';
constexpr char kNoArea = char(0xFF);
// The second button, No, is the default, so pressing Enter by habit deletes nothing.
constexpr int kQuestion = MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2;

}  // namespace

// The network's own comment lines are counted but not its rows, so the result is its first row.
// With 2 unit comment lines, a network 0 of 1 comment line and 3 rows, and 1 comment line on
// network 1, index 1 gives 2 + 1 + 3 + 1 = 7. A display-locked network adds nothing.
int TTvSectionEdit::LineOfNet(int index) const {
  if (Section == nullptr) return 0;
  int line = UnitCommentLines();
  for (int i = 0; i <= index && i < int(Section->Nets.size()); ++i) {
    const TTvNet& net = *Section->Nets[size_t(i)];
    if (IsNetDisplayLocked(net)) continue;
    line += NetCommentLines(net);
    if (i < index) line += net.RowCount;
  }
  return line;
}

TNetCommands::TNetCommands(EditCommandWindow& window, TEditCommands& commands, const EditorHost& host,
                           TTvPLC& plc)
    : window_(window), commands_(commands), host_(CompleteEditorHost(host)), plc_(plc) {}

bool TNetCommands::GotoNet(int index, int column, int row) {
  TTvSectionEdit* edit = Edit();
  if (edit == nullptr || edit->Section == nullptr || edit->Section->Nets.empty()) return false;
  const auto& nets = edit->Section->Nets;
  // An index out of range goes to the nearest end. The list is known not to be empty here, which
  // the upper bound needs.
  index = std::clamp(index, 0, int(nets.size()) - 1);
  while (index > 0 && IsNetDisplayLocked(*nets[size_t(index)])) {
    --index;
    // The place asked for belonged to the locked network and means nothing in an earlier one. The
    // search stops at network 0 even when that is locked.
    column = row = 0;
  }
  edit->CountLines();
  edit->SetCursor(column, edit->LineOfNet(index) + ShownRow(*nets[size_t(index)], row));
  return true;
}

bool TNetCommands::SelectAll() {
  TTvSectionEdit* edit = Edit();
  if (edit == nullptr || edit->Section == nullptr) return false;
  edit->SetNetSelectMode(true);
  // Networks without code are passed over; this loop only sets marks and clears none.
  for (const auto& net : edit->Section->Nets)
    if (net->Length > 0) net->EditFlags[efSelected] = 1;
  window_.RefreshAll();
  return true;
}

bool TNetCommands::PrepareNetCommand() {
  TTvSectionEdit* edit = Edit();
  const int tab = window_.SelectedTab();
  if (edit == nullptr || edit->Section == nullptr || tab < 0) return false;
  if (edit->NetIndex < 0 || edit->NetIndex >= int(edit->Section->Nets.size())) return false;
  // Every refusal of this function's own checks comes before this point, so a command refused by
  // them leaves the earlier record as it was.
  TNetCommandRecord& r = plc_.NetCommandRecord;
  const TPLCMem& m = *plc_.ProjectMem;
  r.SubStart = m.SubStart;
  r.ProgramEnd = m.ProgramEnd;
  r.TabIndex = tab;
  r.UnitStart = edit->Section->Start;
  r.IsMain = uint8_t(edit->Section->IsMain);
  r.Unit = edit->Section;
  r.CursorX = edit->CursorX;
  r.CursorY = edit->CursorY;
  // The image is copied, two bytes to a word, so later edits of the project do not reach the
  // record. The unit is kept only as a pointer.
  r.Image.assign(m.Image, m.Image + 2u * m.GetMemWords());
  return edit->RecordNetCommandPoint();
}

bool TNetCommands::TakeUndoSnapshot() {
  TTvSectionEdit* edit = Edit();
  return edit != nullptr && edit->TakeUndoSnapshot();
}

bool TNetCommands::Undo() {
  // Nothing to undo counts as success, and the window is not redrawn.
  if (!plc_.UndoAvailable) return true;
  TTvSectionEdit* edit = Edit();
  if (edit == nullptr || !edit->RestoreUndo()) return false;
  window_.RefreshAll();
  return true;
}

bool TNetCommands::InsertNet(const TTvNet& net) { return commands_.InsertNetAtCursor(net); }

// Raises the flag for the chosen side before CheckEditable runs, and takes it back when that
// refuses or the controller is not in RUN mode. The loop clears it after the first network, so the
// later ones do not start a block again. It stops at the first refusal.
bool TNetCommands::AddNets(bool above, int count) {
  const ModelLink& link = *plc_.Host().link;
  // The first network added may be what starts a RUN-mode edit block.
  bool& starting = above ? plc_.RunEditAddAbove : plc_.RunEditAddBelow;
  if (link.Connected() && link.IsRun() && !plc_.RunEditPending) starting = true;
  if (!commands_.CheckEditable()) {
    starting = false;
    return false;
  }
  if (!link.IsRun()) starting = false;
  // The undo takes back the networks that went in, those the controller
  // refused too (they stay in the project), and no more.
  const TTvSectionEdit* edit = Edit();
  const uint32_t put = edit != nullptr ? edit->NetsPutIn() : 0;
  bool added = true;
  for (int i = 0; i < count && added; ++i) {
    added = commands_.AddNet(above);
    starting = false;
  }
  // Counted by the difference and not by the loop: if the second of three networks is refused by
  // the controller but stays in the project, the count goes from, say, 5 to 7 and 2 is recorded.
  if (edit != nullptr) plc_.NetCommandRecord.AddedCount = uint16_t(edit->NetsPutIn() - put);
  return added;
}

// Selection mode goes before the cursor's place: the selected networks are deleted, whatever the
// cursor is on. A unit comment is exempt from the editable check, as it is no part of a network's
// code.
bool TNetCommands::DeleteCurrent(uint16_t) {
  TTvSectionEdit* edit = Edit();
  if (edit == nullptr) return commands_.CheckEditable();
  if (edit->CursorPlace != cpUnitComment && !commands_.CheckEditable()) return false;
  if (edit->NetSelectMode) {
    const bool deleted = DeleteNetsAsked();
    window_.RefreshProjectTree();
    // Selection mode ends whether the networks were deleted, refused, or kept by the answer No.
    edit->SetNetSelectMode(false);
    window_.RefreshAll();
    return deleted;
  }
  auto asked = [this](int text, int caption) {
    return host_.notices->ShowMsgBox(text, caption, kQuestion) == IDYES;
  };
  switch (edit->CursorPlace) {
    case cpCell:
      // Only the element goes; the vertical link stays.
      return DeleteNode(true, false);
    case cpUnitComment:
      if (edit->Section == nullptr || !asked(kTextDeleteUnitComment, kCaptionUnitComment)) return false;
      // A unit comment "0" is no comment.
      edit->Section->SetComment("0");
      DropUndo();
      host_.frame->SetModified(true, kNoArea);
      window_.RefreshAll();
      return true;
    case cpNetComment:
      if (edit->CurrentNet == nullptr || !asked(kTextDeleteNetComment, kCaptionNetComment)) return false;
      edit->CurrentNet->SetComment("");
      DropUndo();
      host_.frame->SetModified(true, kNoArea);
      window_.RefreshAll();
      return true;
    default:
      return false;
  }
}

// A box is removed whole, so element and link count only for other cells. The project is marked as
// modified only after a removal that succeeded.
bool TNetCommands::DeleteNode(bool element, bool link) {
  TTvSectionEdit* edit = Edit();
  if (edit == nullptr || edit->CursorPlace != cpCell || edit->CurrentNet == nullptr) return false;
  if (edit->Row < 0 || edit->Row >= int(edit->CurrentNet->Rows.size())) return false;
  const quillcore::NodeCell cell = edit->CurrentNet->Rows[size_t(edit->Row)].cells[edit->Column];
  bool deleted;
  if (IsInstructionCell(cell)) {
    // Decided from the cell read before the removal, since the cursor no longer stands on this box
    // afterwards. Only these boxes call for a new project tree.
    const bool inTree = IsBoxCell(cell, false, kFunLBL) || IsBoxCell(cell, true, kBasicSTPI) ||
                        IsBoxCell(cell, true, kBasicSTP);
    deleted = commands_.RemoveFunction();
    if (deleted && inTree) window_.RefreshProjectTree();
  } else {
    deleted = commands_.RemoveElement(element, link);
  }
  if (deleted) host_.frame->SetModified(true, kProgramArea);
  return deleted;
}

bool TNetCommands::DeleteNetsAsked() {
  // During a block deletion the first condition is false, so the question is never put. Selected
  // networks without code fail the filter and stay.
  if (!host_.gate->BlockDeleting() &&
      host_.notices->ShowMsgBox(kTextDeleteNets, kCaptionDeleteNets, kQuestion) != IDYES)
    return false;
  return DeleteSelected([](const TTvNet& net) { return net.Length > 0; });
}

bool TNetCommands::DeleteSelectedNets() {
  return DeleteSelected([](const TTvNet&) { return true; });
}

// The index moves on only past a network that is kept. With A, B and C in the unit and B and C
// selected, A is passed, B goes at index 1, C moves up to index 1 and goes too. With nothing
// selected the walk deletes nothing and succeeds.
template <class Filter>
bool TNetCommands::DeleteSelected(Filter keep) {
  TTvSectionEdit* edit = Edit();
  if (edit == nullptr || edit->Section == nullptr) return false;
  // A reference to the unit's own list, so the loop sees its size change with each deletion.
  const auto& nets = edit->Section->Nets;
  // The deletion stops at a network the controller did not take, which is told.
  return plc_.TellRefusedWrite([&] {
    // A deleted network's place is taken by the one after it; placeholders
    // the unit gains at its end are not selected.
    for (size_t i = 0, steps = 0; i < nets.size() && steps <= 2 * nets.size(); ++steps) {
      const TTvNet& net = *nets[i];
      if (!net.EditFlags[efSelected] || !keep(net)) {
        ++i;
        continue;
      }
      // Do not use net after this call: place i may already hold another network.
      if (!commands_.DeleteNet(int(i))) return false;
    }
    return true;
  });
}

// With the flag down, Undo returns true without touching the unit.
void TNetCommands::DropUndo() {
  plc_.UndoAvailable = false;
  plc_.UndoKind = 0;
}

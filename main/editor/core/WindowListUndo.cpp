// The window list's Delete, the copies of deleted networks, and Undo by the
// kind of the last command.
#include "editor/core/WindowListUndo.h"

#include <algorithm>
#include <cstring>

#include "editor/core/NetCommands.h"
#include "editor/core/TTvSectionEdit.h"
#include "editor/core/UndoCodes.h"
#include "editor/core/UndoSupport.h"
#include "tvutil/MsgBox.h"

namespace {

// A clean copy of a network: start, code, rows and comment.
std::unique_ptr<TTvNet> CopyOfNet(const TTvNet& net) {
  auto copy = std::make_unique<TTvNet>();
  copy->Start = net.Start;
  copy->Length = net.Length;
  std::memcpy(copy->Code, net.Code, sizeof copy->Code);
  copy->Rows.assign(net.Rows.begin(),
                    net.Rows.begin() + std::min<std::ptrdiff_t>(net.RowCount, net.Rows.size()));
  copy->RowCount = uint16_t(copy->Rows.size());
  copy->SetComment(net.Comment);
  return copy;
}

std::unique_ptr<TTvNet> NetOfSaved(const TRunEditNet& saved) {
  auto net = std::make_unique<TTvNet>();
  net->Start = saved.Start;
  net->Length = saved.Length;
  std::memcpy(net->Code, saved.Code, sizeof net->Code);
  net->Rows = saved.Rows;
  net->RowCount = uint16_t(saved.Rows.size());
  net->SetComment(saved.Comment);
  net->FindMark = saved.FindMark;
  net->CheckMark = saved.CheckMark;
  net->TreeIndex = saved.TreeIndex;
  return net;
}

}  // namespace

TWindowListUndo::TWindowListUndo(UndoWindows& windows, const EditorHost& host, TTvPLC& plc)
    : windows_(windows), host_(CompleteEditorHost(host)), plc_(plc) {}

bool TWindowListUndo::Delete() {
  TNetCommands* window = windows_.ActiveWindow();
  if (window == nullptr) return false;
  TTvSectionEdit* edit = window->Edit();
  // Whole networks selected (全选, the left band, Shift with the arrows) go
  // whole even when cells were marked before: the main window has kept their
  // copies for the undo, and the copy took them too.
  if (edit == nullptr || edit->NetSelectMode || edit->CursorPlace != cpCell || !plc_.CellSelection.Marking)
    return window->DeleteAtCursor();

  // The network is replaced by a copy with the rectangle cleared.
  if (!window->Commands().CheckEditable()) return false;
  const BusyScope busy(*plc_.Host().busy);
  window->TakeUndoSnapshot();
  TTvNet cleared;
  if (edit->CurrentNet == nullptr || !edit->ClearCells(cleared)) return false;
  return ReplaceCurrentNet(*window, cleared);
}

bool TWindowListUndo::ReplaceCurrentNet(TNetCommands& window, const TTvNet& replacement) {
  TTvSectionEdit* edit = window.Edit();
  if (edit == nullptr || edit->CurrentNet == nullptr) return false;
  // A refusal of either request is told once, when the replacement has ended.
  return plc_.TellRefusedWrite([&] { return ReplaceNetAt(window, *edit, replacement); });
}

bool TWindowListUndo::ReplaceNetAt(TNetCommands& window, TTvSectionEdit& edit, const TTvNet& replacement) {
  // The network must not be lost when the replacement cannot take its place:
  // it is put back, and when even that is refused (a RUN-mode edit block at its
  // size limit) the unit and its labels are restored as they were.
  const std::unique_ptr<TTvNet> original = CopyOfNet(*edit.CurrentNet);
  const TUnitState unit(*edit.Section, plc_);
  // The snapshot taken before stands for the whole replacement.
  plc_.UndoSuppressed = true;
  // A step that committed stays in the unit also when the controller refused
  // it (the project keeps the change): a deletion so made is followed by the
  // replacement all the same, and a replacement so made by nothing. What
  // counts is the network itself gone (an empty one has nothing to lose) or
  // put in: the empty networks before it may have been made networks (and
  // refused) while it was not.
  const TTvNet* target = edit.CurrentNet;
  const int index = edit.NetIndex;
  const bool empty = target->Length == 0;
  const auto holds = [&edit](const TTvNet* net) {
    const auto& nets = edit.Section->Nets;
    return std::any_of(nets.begin(), nets.end(), [net](const auto& n) { return n.get() == net; });
  };
  // Each insertion goes where the network stood: the line the cursor was on
  // may lie in a network further down once it is gone.
  const auto insertAtIndex = [&](const TTvNet& net) {
    edit.CursorOnNet(index);
    return window.InsertNet(net);
  };
  const uint32_t beforeDelete = edit.CommitCount();
  bool done = edit.DeleteNet(index);
  if (!holds(target) || (empty && edit.CommitCount() != beforeDelete)) {
    const uint32_t beforeInsert = edit.NetsPutIn();
    if (!insertAtIndex(replacement)) {
      done = false;
      const uint32_t beforeOriginal = edit.NetsPutIn();
      if (beforeOriginal == beforeInsert && !insertAtIndex(*original) && edit.NetsPutIn() == beforeOriginal) {
        unit.RestoreInto(*edit.Section, plc_);
        edit.CursorOnNet(index);
        // The tree's step and label nodes named networks that are gone now.
        host_.frame->RefreshProgramNodes();
      }
    }
  }
  plc_.UndoSuppressed = false;
  if (!done) windows_.RefreshAll(true);
  return done;
}

bool TWindowListUndo::SaveDeletedNets() {
  TNetCommands* window = windows_.ActiveWindow();
  TTvSectionEdit* edit = window != nullptr ? window->Edit() : nullptr;
  if (edit == nullptr || edit->Section == nullptr) return false;
  DeletedNets.clear();
  if (!edit->NetSelectMode) return true;
  for (const auto& net : edit->Section->Nets)
    if (net->EditFlags[efSelected] && net->Length != 0) DeletedNets.push_back(CopyOfNet(*net));
  host_.frame->RefreshProgramNodes();
  return true;
}

TWindowListUndo::TUndoPoint TWindowListUndo::PointOfKind(uint8_t kind) const {
  if (kind >= kCommandDeleteNets && kind <= kCommandPasteNets) {
    const TNetCommandRecord& r = plc_.NetCommandRecord;
    return {r.SubStart, r.ProgramEnd, r.UnitStart, r.IsMain, r.PointStart, r.PointIndex, &r.Image, r.Unit};
  }
  if (kind == kCommandRunEditBlock) {
    const TRunEditNetInf& r = plc_.RunEditNetInf;
    const TEditStart& at = plc_.RunEditBlockStart;
    return {r.SubStart, r.ProgramEnd, at.UnitStart, at.IsMain, r.BlockStart, r.BlockFirst, &r.Image, nullptr};
  }
  const TUndoEditNetInf& r = plc_.UndoEditNetInf;
  return {r.SubStart, r.ProgramEnd, r.UnitStart, r.IsMain, r.FirstStart, r.FirstIndex, &r.Image, r.Unit};
}

bool TWindowListUndo::Fail(int text) {
  plc_.UndoAvailable = false;
  plc_.UndoKind = 0;
  host_.notices->ShowMsgBox(text, kCaptionUndo, MB_ICONEXCLAMATION);
  return false;
}

bool TWindowListUndo::Undo() {
  if (!plc_.UndoAvailable) return false;
  ModelLink& link = *plc_.Host().link;
  if (link.Connected() && link.IsRun()) {
    if (host_.notices->ShowMsgBox(kTextStopToEdit, kCaptionUndo, MB_YESNO | MB_ICONQUESTION) != IDYES)
      return false;
    if (link.Simulating()) {
      link.SetSimRun(false);
    } else {
      // A controller that still runs would go on with a program the undo no
      // longer matches: nothing is taken back.
      if (!link.SetPLCRun(false)) return false;
      plc_.RunEditEntered = false;
    }
  }

  const uint8_t kind = plc_.UndoKind;
  const TUndoPoint point = PointOfKind(kind);
  const SectionList& units = point.isMain ? plc_.MainSections : plc_.SubSections;
  // Units without code share their start address: the one the command took
  // place in while it is there, else the first of that start.
  TTvSection* unit = nullptr;
  for (int i = 0; i < units.Count(); ++i) {
    TTvSection* candidate = units.Objects(i);
    if (candidate->Start == point.unitStart && (unit == nullptr || candidate == point.unit)) unit = candidate;
  }
  if (unit == nullptr) return Fail(kTextUndoUnitGone);
  if (point.netIndex >= unit->Nets.size() || unit->Nets[point.netIndex]->Start != point.netStart)
    return Fail(kTextUndoNetChanged);
  // Deleted or cut networks go back where they stood: below the empty
  // networks the point passed over, not above them.
  int at = point.netIndex;
  if (kind == kCommandDeleteNets || kind == kCommandCutNets)
    at = std::min<int>(at + plc_.NetCommandRecord.SkipCount, int(unit->Nets.size()) - 1);
  if (!windows_.GotoNet(unit, at, 0, 0)) return false;
  TNetCommands* window = windows_.ActiveWindow();
  if (window == nullptr) return false;

  plc_.UndoInProgress = true;
  plc_.UndoPartRefused = false;
  // A refusal of any of the undo's requests is told once, when it has ended.
  const bool undone = plc_.TellRefusedWrite([&] {
    switch (kind) {
      case kCommandDeleteNets:
      case kCommandCutNets:
        RestoreDeletedNets();
        return true;
      case kCommandAddNets:
        UndoAddNets();
        return true;
      case kCommandPasteNets:
        UndoPasteNets();
        return true;
      case kCommandRunEditBlock:
        UndoRunEditBlock();
        return true;
      default:
        return window->Undo();
    }
  });
  if (!undone) {
    plc_.UndoInProgress = false;
    return false;
  }
  plc_.UndoAvailable = false;
  plc_.UndoInProgress = false;
  plc_.UndoKind = 0;
  SelfCheck(point);
  return !plc_.UndoPartRefused;
}

void TWindowListUndo::SelfCheck(const TUndoPoint& point) const {
  const TPLCMem& m = *plc_.ProjectMem;
  ModelNotices& notices = *plc_.Host().notices;
  if (m.SubStart != point.subStart) {
    notices.ShowMessage("Sub_Routine_Start_Address is Shift!!!");
    return;
  }
  if (m.ProgramEnd != point.programEnd) {
    notices.ShowMessage("Sub_Routine_End_Address is Shift!!!");
    return;
  }
  // The older layout keeps no program start word: nothing to compare there.
  const uint32_t from = m.GetProgramStart();
  if (from == 0xFFFF) return;
  const uint32_t to = std::min<uint32_t>(point.programEnd, uint32_t(point.image->size()));
  if (from < to && std::memcmp(m.Image + from, point.image->data() + from, to - from) != 0)
    notices.ShowMessage(
        "Ladder_Code is changed!!!\n(if delete CALL XXX, JMP XXX and LBL XXX as same,It is OK)");
}

bool TWindowListUndo::RestoreDeletedNets() {
  TNetCommands* window = windows_.ActiveWindow();
  TTvSectionEdit* edit = window != nullptr ? window->Edit() : nullptr;
  if (edit == nullptr) return false;
  if (edit->CursorPlace != cpUnitComment && !window->Commands().CheckEditable()) return false;
  const BusyScope busy(*plc_.Host().busy);
  // Each lands above the one put back before it: the former order.
  for (auto it = DeletedNets.rbegin(); it != DeletedNets.rend(); ++it)
    if (!window->InsertNet(*CopyOfNet(**it))) return false;
  edit->GiveEmptyRowsBack(plc_.NetCommandRecord);
  windows_.RefreshAll(true);
  host_.frame->RefreshProgramNodes();
  return true;
}

bool TWindowListUndo::DeleteNetRange(TNetCommands& window, int first, int count) {
  TTvSectionEdit& edit = *window.Edit();
  edit.SelectNets(-1, -1);
  if (count <= 0) return true;
  edit.SelectNets(first, first + count - 1);
  edit.SetNetSelectMode(true);
  windows_.RefreshAll(true);
  return window.DeleteSelectedNets();
}

bool TWindowListUndo::UndoInsertedNets(bool added) {
  TNetCommands* window = windows_.ActiveWindow();
  if (window == nullptr || window->Edit() == nullptr) return false;
  const TNetCommandRecord& r = plc_.NetCommandRecord;
  const int count = added ? r.AddedCount : r.PasteCount;
  if (count == 0) return true;
  // The networks the command put in go, and nothing else: the empty networks
  // above its point stand where they stood before it, and the placeholders it
  // appended at the unit's end go again.
  DeleteNetRange(*window, added && r.Below ? r.CursorIndex + 1 : r.CursorIndex, count);
  window->Edit()->DropAddedPlaceholders(r.NetCount, 0);
  window->Edit()->GiveEmptyRowsBack(r);
  windows_.RefreshAll(true);
  host_.frame->RefreshProgramNodes();
  return true;
}

bool TWindowListUndo::UndoRunEditBlock() {
  TNetCommands* window = windows_.ActiveWindow();
  if (window == nullptr || window->Edit() == nullptr) return false;
  const TRunEditNetInf& r = plc_.RunEditNetInf;
  if (r.WrittenCount == 0 && r.WrittenOldLen == 0) return false;
  if (r.WrittenCount > 0 && !DeleteNetRange(*window, r.BlockFirst, r.WrittenCount)) return false;
  // The saved networks that lay inside the block's old code come back.
  int back = 0;
  while (back < int(r.Nets.size()) && r.Nets[size_t(back)].Start < uint16_t(r.BlockStart + r.WrittenOldLen))
    ++back;
  if (back == 0) return true;
  const BusyScope busy(*plc_.Host().busy);
  for (int k = back - 1; k >= 0; --k) {
    if (r.Nets[size_t(k)].Rows.empty()) continue;
    if (!window->InsertNet(*NetOfSaved(r.Nets[size_t(k)]))) return false;
  }
  windows_.RefreshAll(true);
  host_.frame->RefreshProgramNodes();
  return true;
}

// Where the edit transaction meets single-level undo and RUN-mode editing: the
// snapshot an edit command takes, the block as the transaction sees it (which
// networks may change, which join it) and the rules for function boxes in it.
#include "editor/core/LadderRows.h"
#include "editor/core/TTvSectionEdit.h"
#include "editor/core/UndoCodes.h"
#include "tvutil/MsgBox.h"

bool TTvSectionEdit::TakeUndoSnapshot() {
  if (plc_.EditCommandKind == 0) {
    // A change outside a command takes no snapshot of its own; the snapshot
    // before it would take it back too, so the undo goes instead.
    if (!plc_.UndoInProgress) {
      plc_.UndoAvailable = false;
      plc_.UndoKind = 0;
    }
    return false;
  }
  if (plc_.UndoSuppressed) return false;
  if (plc_.EditCommandKind == kCommandBoxEntry) {
    // Only the first edit of a box entry or change: the box is undone as one step.
    if (!plc_.UndoArmed) return false;
    plc_.UndoArmed = false;
  }
  SaveUndoSnapshot();
  plc_.UndoAvailable = true;
  plc_.UndoKind = plc_.EditCommandKind;
  return true;
}

bool TTvSectionEdit::RunEditBlockOpen() const { return plc_.IsRunEditOpen(); }

// An add-networks command below the cursor is starting the block.
bool TTvSectionEdit::RunEditAddingBelow() const { return plc_.RunEditAddBelow; }

// An add-networks command above the cursor is starting the block.
bool TTvSectionEdit::RunEditAddingAbove() const { return plc_.RunEditAddAbove; }

// Index in the unit of the block's first network.
int TTvSectionEdit::RunEditBlockFirst() const { return plc_.RunEditNetInf.BlockFirst; }

bool TTvSectionEdit::InRunEditBlock(const TTvNet& net) const { return net.EditFlags[efInBlock] != 0; }

// Networks the block may take: those saved when it opened and those already in it.
bool TTvSectionEdit::JoinsRunEditBlock(const TTvNet& net) const {
  return net.EditFlags[efSaved] != 0 || InRunEditBlock(net);
}

// From the block's first network up to the one before index: saved networks
// with code join the block; in-block networks with code are marked changed.
void TTvSectionEdit::JoinRunEditBlockUpTo(int index) {
  for (int i = RunEditBlockFirst(); i < index && i < int(Section->Nets.size()); ++i) {
    TTvNet& net = *Section->Nets[size_t(i)];
    if (net.Length == 0) continue;
    if (net.EditFlags[efSaved] && !InRunEditBlock(net))
      net.EditFlags[efInBlock] = 1;
    else if (InRunEditBlock(net))
      net.EditFlags[efChanged] = 1;
  }
}

// Words of the block's networks without the first loaded one: the run of
// in-block networks from the block's first index.
int TTvSectionEdit::RunEditBlockWords() const {
  int words = 0;
  for (int i = RunEditBlockFirst(); i < int(Section->Nets.size()); ++i) {
    const TTvNet& net = *Section->Nets[size_t(i)];
    if (!InRunEditBlock(net)) break;
    if (i != FirstNet) words += net.Length / 2;
  }
  return words;
}

bool TTvSectionEdit::CheckRunEditNode(bool fromUnit, int netIndex, int row, int column) {
  if (column < 0 || column >= quillcore::kColumns || row < 0) return true;
  const quillcore::NodeCell* cell = nullptr;
  if (!fromUnit) {
    if (row >= kRowBufRows) return true;
    cell = &RowBuf[row].cells[column];
  } else if (Section != nullptr && netIndex >= 0 && netIndex < int(Section->Nets.size())) {
    const TTvNet& net = *Section->Nets[size_t(netIndex)];
    if (row >= int(net.Rows.size())) return true;
    cell = &net.Rows[size_t(row)].cells[column];
  }
  // Only application instructions have rules here.
  if (cell == nullptr || !IsInstructionCell(*cell) || IsBasicCell(*cell)) return true;
  const bool label = cell->kind == kFunLBL;
  if (label && !fromUnit && plc_.RunEditNetInf.HasLabel) {
    Warn(kTextSecondLabel, kTextRunEditCaption);
    return false;
  }
  const bool labelKind = label || cell->kind == kFunBREAK || cell->kind == kFunJMP || cell->kind == kFunCALL;
  if (labelKind && plc_.RunEditChangeKind != 0) {
    Warn(kTextLabelChanged, kTextRunEditCaption);
    return false;
  }
  return true;
}

bool TTvSectionEdit::CheckRunEditPlace() {
  if (!OpenRunEditBlock()) return false;
  plc_.RunEditPending = true;
  return true;
}

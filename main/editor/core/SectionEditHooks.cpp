// Where the edit transaction meets single-level undo and RUN-mode editing.
//
// Undo snapshots, the RUN-mode edit block record and the online-edit request
// come with the undo and RUN-mode edit support; until then no snapshot is
// taken, no block is ever open and nothing is sent. The block rules of the
// transaction itself (which networks join the block, its 128-word limit) are
// kept here on the networks' EditFlags so they work once a block can open.
#include "editor/core/TTvSectionEdit.h"

bool TTvSectionEdit::TakeUndoSnapshot() { return false; }

bool TTvSectionEdit::SendRunEditChange() { return true; }

bool TTvSectionEdit::RunEditBlockOpen() const { return false; }

// An add-networks command below the cursor is starting the block.
bool TTvSectionEdit::RunEditAddingBelow() const { return false; }

// An add-networks command above the cursor is starting the block.
bool TTvSectionEdit::RunEditAddingAbove() const { return false; }

// The block rules for a function box; no block is open before RUN-mode editing exists.
bool TTvSectionEdit::CheckRunEditNode(bool, int, int, int) { return true; }

// Opening the block at the first edit after RUN-mode editing was entered.
bool TTvSectionEdit::CheckRunEditPlace() { return true; }

// Index in the unit of the block's first network.
int TTvSectionEdit::RunEditBlockFirst() const { return 0; }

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

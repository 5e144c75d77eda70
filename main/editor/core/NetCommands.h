#pragma once
// The operations of a ladder editor window that the window list relays to it
// and that undo needs: adding empty networks above or below the cursor,
// deleting what the cursor designates or the selected networks, the undo
// point of a whole-network command, the window's undo, and moving the cursor
// to a network. They work on the window's current unit; the window answers
// through EditCommandWindow and its TEditCommands do the edits.
#include <cstdint>

#include "editor/core/EditCommands.h"
#include "editor/core/EditorHost.h"
#include "model/TTvPLC.h"

class TTvSectionEdit;

class TNetCommands {
 public:
  TNetCommands(EditCommandWindow& window, TEditCommands& commands, const EditorHost& host, TTvPLC& plc);

  // The current unit's engine; null when no unit is open.
  TTvSectionEdit* Edit() { return window_.CurrentEdit(); }
  TEditCommands& Commands() { return commands_; }

  // The cursor on a cell of network index (an earlier visible one, at its
  // first cell, when that one is display-locked). False without a unit.
  bool GotoNet(int index, int column, int row);
  // Every network with code selected, selection mode on.
  bool SelectAll();
  // Records the point of a whole-network command with the image, the unit and
  // the cursor; false without a network at the cursor or a selected tab.
  bool PrepareNetCommand();
  bool TakeUndoSnapshot();
  // Restores the undo snapshot when an undo is available (false when that
  // fails); true when there is none.
  bool Undo();
  bool InsertNet(const TTvNet& net);

  // count empty networks above or below the cursor's; the first of them opens
  // a RUN-mode edit block there when one is due. False at the first refusal.
  bool AddNetsAbove(int count) { return AddNets(true, count); }
  bool AddNetsBelow(int count) { return AddNets(false, count); }
  // What the cursor designates: the selected networks (after question 4402),
  // the element or box at the cursor, the unit comment (4400) or the network
  // comment (4401).
  bool DeleteAtCursor() { return DeleteCurrent(0); }
  bool DeleteCurrent(uint16_t mask);
  // The selected networks with code, after question 4402 (none during a block
  // deletion); false at the first that cannot be deleted.
  bool DeleteNetsAsked();
  // Every selected network, with or without code, without asking.
  bool DeleteSelectedNets();
  // The box at the cursor, or the element and/or the vertical link.
  bool DeleteNode(bool element, bool link);

 private:
  bool AddNets(bool above, int count);
  // Deletes the selected networks that pass the filter, index by index.
  template <class Filter>
  bool DeleteSelected(Filter keep);
  // An edit outside the undo snapshots (a comment): the undo would take it back.
  void DropUndo();

  EditCommandWindow& window_;
  TEditCommands& commands_;
  EditorHost host_;
  TTvPLC& plc_;
};

#pragma once
// The window list's Delete and Undo: the cell rectangle cleared in its
// network, the copies of the networks a whole-network delete removes, and the
// Undo that picks its record by the kind of the last command (a whole-network
// command, a written RUN-mode edit block or a snapshot of the section editor),
// finds the unit and network it took place in, takes the command back and
// checks the image against the record afterwards.
#include <memory>
#include <vector>

#include "editor/core/EditorHost.h"
#include "model/TTvPLC.h"

class TNetCommands;
class TTvSectionEdit;

// What Delete and Undo ask of the open editor windows.
class UndoWindows {
 public:
  virtual ~UndoWindows() = default;
  // The operations of the active window; null when none is active.
  virtual TNetCommands* ActiveWindow() = 0;
  // Shows the unit (through the program password gate) with the cursor on a
  // cell of network index; false when refused or no window is active after it.
  virtual bool GotoNet(TTvSection* unit, int index, int column, int row) = 0;
  // Every window rebuilds its view (rebuild) or only repaints.
  virtual void RefreshAll(bool rebuild) = 0;
};

class TWindowListUndo {
 public:
  TWindowListUndo(UndoWindows& windows, const EditorHost& host, TTvPLC& plc);

  // The networks removed by the last whole-network delete or cut, in unit
  // order: what its undo puts back.
  std::vector<std::unique_ptr<TTvNet>> DeletedNets;

  // Clears the marked cell rectangle of the cursor's network (the network
  // itself stays whatever fails), or deletes what the cursor designates.
  bool Delete();
  // Puts replacement in place of the cursor's network under the undo snapshot
  // taken before; when it cannot take that place the network is put back (the
  // unit and its labels restored when even that is refused) and false.
  bool ReplaceCurrentNet(TNetCommands& window, const TTvNet& replacement);
  // Copies the selected networks with code before a whole-network delete.
  bool SaveDeletedNets();
  // Asks 4450 while the controller runs; refuses with 4256 or 4257 when the
  // recorded unit or network is gone (the undo is then dropped); the self-check
  // afterwards only informs.
  bool Undo();
  bool RestoreDeletedNets();
  bool UndoAddNets() { return UndoInsertedNets(true); }
  bool UndoPasteNets() { return UndoInsertedNets(false); }
  bool UndoRunEditBlock();

 private:
  // Where the command the record describes took place.
  struct TUndoPoint {
    uint16_t subStart, programEnd, unitStart;
    uint8_t isMain;
    uint16_t netStart, netIndex;
    const std::vector<uint8_t>* image;
    const TTvSection* unit;  // null when the record names none
  };
  TUndoPoint PointOfKind(uint8_t kind) const;
  bool UndoInsertedNets(bool added);
  bool ReplaceNetAt(TNetCommands& window, TTvSectionEdit& edit, const TTvNet& replacement);
  // Deletes the networks first..first+count-1 of the active window's unit.
  bool DeleteNetRange(TNetCommands& window, int first, int count);
  void SelfCheck(const TUndoPoint& point) const;
  bool Fail(int text);

  UndoWindows& windows_;
  EditorHost host_;
  TTvPLC& plc_;
};

#pragma once
// TFormDockMessage "讯息视窗": the dock page that lists the findings of the
// program's checks and the hits of reference searches. Each line keeps the
// program position it speaks of (its TTvMessage, owned by the line's item);
// a double click opens that network in the ladder editor with the cursor on
// the cell.
//
// A network remembers the first line of each kind that names it: its find
// mark for find results (codes below 0x1000), its check mark for check
// results. Every line of that network and kind carries the same mark in
// FirstLine, and a double click finds the network by it. Clearing the lines
// of one kind leaves the other kind's lines and marks as they are.
#include <cstdint>
#include <functional>

#include "editor/core/MessageLines.h"
#include "model/ModelHost.h"
#include "model/TTvPLC.h"
#include "widgets/dock/TFormDock.h"

class QAction;
class QFileDialog;
class QListWidget;
class QMenu;

class TFormDockMessage : public TFormDock, public ModelMessageWindow {
 public:
  explicit TFormDockMessage(QWidget* parent = nullptr, TTvPLC& plc = *PLC);
  // Runs ClearAll.
  ~TFormDockMessage() override;

  QListWidget* ListBox = nullptr;
  QMenu* PopupMenu = nullptr;
  QAction* ActionClearCheck = nullptr;  // "清除语法检查结果"
  QAction* ActionClearFind = nullptr;   // "清除寻找资料结果"
  QAction* ActionSaveFile = nullptr;    // "储存讯息"
  QFileDialog* SaveDialog = nullptr;

  // Where a double click takes the user: the window list's GotoNet (unit,
  // network index, column, row). Unset, a double click goes nowhere.
  std::function<bool(TTvSection* unit, int index, int column, int row)> OnGotoNet;
  // The panel the page docks into when a producer shows it (the main
  // window's bottom panel); unset, it just shows.
  QWidget* DockTarget = nullptr;

  // --- what producers call ---
  // Adds one line: value holds the code in its high half and the network's
  // byte address in the low half (0xFFFF: none); the low half of position is
  // the cell (column in its high byte, row in its low byte). A message whose
  // address lies in no network is dropped.
  void AddMessage(uint32_t value, uint32_t position, int32_t reserved, const AnsiString& text) override;
  void ClearFindMessages();
  void ClearCheckMessages() override;
  // Every line and every network's marks go (a project closes).
  void ClearAll();
  // Docks the page into DockTarget and shows it, when it is hidden.
  void ShowDocked() override;

  // The message of a line; null outside the list.
  TTvMessage* MessageAt(int line) const;

  // --- handlers ---
  void ActionClearCheckExecute();
  void ActionClearFindExecute();
  void ActionSaveFileExecute();
  void ActionSaveFileUpdate();
  void ListBoxDblClick();

 private:
  // Removes the lines of one kind, from the last to the first.
  void RemoveLines(bool findResults);
  // The mark a new line of that kind gives a network: its index, unless a
  // line of the kind already holds that value (the other kind's lines were
  // removed meanwhile), then the next value no line of the kind holds.
  int16_t NewMark(bool findResults, int line);

  TTvPLC& plc_;
  int nextMark_[2] = {0, 0};  // per kind (0 check, 1 find): above every mark handed out
};

// Made at start-up, kept until the program ends.
extern TFormDockMessage* FormDockMessage;

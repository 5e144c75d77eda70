// The ladder editor window's operations for the window list: tabs by name,
// rebuilding the view, and the whole-network commands and undo, which hand
// over to TNetCommands.
#include <QScrollBar>
#include <QTabBar>

#include "editor/TFormLadderEdit.h"
#include "editor/core/TTvSectionEdit.h"
#include "platform/QtGbk.h"
#include "tvwin/PaintPanel.h"

// Built on first use and kept for later calls, so all the forwarding methods below work on the
// same TNetCommands object.
TNetCommands& TFormLadderEdit::NetCommands() {
  if (netCommands_ == nullptr) {
    EditCommandWindow& window = *this;
    netCommands_ = std::make_unique<TNetCommands>(window, Commands(), host_, plc_);
  }
  return *netCommands_;
}

// Goes on after a match, so every tab of that name is renamed. The result is true even when no tab
// had the name.
bool TFormLadderEdit::RenameSection(const AnsiString& oldName, const AnsiString& newName) {
  for (int i = 0; i < EditList.Count(); ++i) {
    if (EditList[i] != oldName) continue;
    EditList[i] = newName;
    TabSet->setTabText(i, FromGbk(newName));
  }
  UpdateCaption();
  return true;
}

// With currentOnly, a section open in another tab counts as not found (-1): index 2 is returned
// only while tab 2 is the current one.
int TFormLadderEdit::FindSectionIndex(const AnsiString& name, bool currentOnly) const {
  const int index = EditList.IndexOf(name);
  if (currentOnly && (CurEdit == nullptr || index != TabSet->currentIndex())) return -1;
  return index;
}

// Gives "0", not an empty string, when no section is current; callers have to test for that.
AnsiString TFormLadderEdit::GetCurrentSectionName() const {
  const int index = TabSet->currentIndex();
  return CurEdit != nullptr && index >= 0 && index < EditList.Count() ? EditList[index] : AnsiString("0");
}

void TFormLadderEdit::RefreshView(bool rebuild) {
  if (rebuild)
    RebuildView();
  else
    TvPaintPanel->update();
}

bool TFormLadderEdit::GotoNet(int index, int column, int row) {
  // The cursor is hidden before the move and shown after the view size and the scroll bars are
  // brought up to date, so that scrolling it into view works with the new ranges. This runs even
  // if the move failed.
  SetCursorVisible(false);
  const bool moved = NetCommands().GotoNet(index, column, row);
  if (CurEdit != nullptr) CurEdit->UpdateViewSize();
  UpdateScrollBars();
  TvPaintPanel->update();
  // Showing the cursor scrolls it into view.
  SetCursorVisible(true);
  return moved;
}

bool TFormLadderEdit::SelectAll() { return NetCommands().SelectAll(); }
bool TFormLadderEdit::AddNetsAbove(int count) { return NetCommands().AddNetsAbove(count); }
bool TFormLadderEdit::AddNetsBelow(int count) { return NetCommands().AddNetsBelow(count); }
bool TFormLadderEdit::DeleteAtCursor() { return NetCommands().DeleteAtCursor(); }
bool TFormLadderEdit::DeleteCurrent(uint16_t mask) { return NetCommands().DeleteCurrent(mask); }
bool TFormLadderEdit::DeleteNode(bool element, bool link) { return NetCommands().DeleteNode(element, link); }
bool TFormLadderEdit::DeleteNetsAsked() { return NetCommands().DeleteNetsAsked(); }
bool TFormLadderEdit::DeleteSelectedNets() { return NetCommands().DeleteSelectedNets(); }
bool TFormLadderEdit::InsertNet(const TTvNet& net) { return NetCommands().InsertNet(net); }
bool TFormLadderEdit::PrepareNetCommand() { return NetCommands().PrepareNetCommand(); }
bool TFormLadderEdit::TakeUndoSnapshot() { return NetCommands().TakeUndoSnapshot(); }

bool TFormLadderEdit::Undo() {
  // Nothing undone leaves the view untouched; otherwise a full rebuild is needed, as a repaint
  // alone would not renew the layout.
  if (!NetCommands().Undo()) return false;
  RebuildView();
  return true;
}

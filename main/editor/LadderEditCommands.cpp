// The ladder editor window's edit commands for contacts, coils, links and
// lines: they hand over to TEditCommands, and answer what it asks of the
// window (the element dialog at the cursor, refreshing the views).
#include <QTabBar>

#include "editor/TFormDiscrete.h"
#include "editor/TFormLadderEdit.h"
#include "editor/core/TTvSectionEdit.h"
#include "tvwin/PaintPanel.h"

TEditCommands& TFormLadderEdit::Commands() {
  if (editCommands_ == nullptr) {
    EditCommandWindow& window = *this;  // the base is private: the commands reach it only through this
    editCommands_ = std::make_unique<TEditCommands>(window, host_, plc_);
  }
  return *editCommands_;
}

int TFormLadderEdit::SelectedTab() const { return CurEdit != nullptr ? TabSet->currentIndex() : -1; }

bool TFormLadderEdit::RunElementDialog(uint8_t& kind, uint16_t& operand, const AnsiString& startText,
                                       bool runEdit) {
  // The form lives for the rest of the run once made.
  if (FormDiscrete == nullptr) FormDiscrete = new TFormDiscrete();
  return AskElementOperand(*FormDiscrete, kind, operand, startText, runEdit,
                           [this](QDialog* dialog) { PlaceDialogAtCursor(dialog); });
}

void TFormLadderEdit::RefreshAll() {
  // Another window on the unit still points at the networks a commit
  // replaced: every editor reads its unit again, this one among them.
  if (!host_.frame->RebuildEditors()) RebuildView();
}

void TFormLadderEdit::RefreshProjectTree() { host_.frame->RefreshProgramNodes(); }

bool TFormLadderEdit::CheckEditable() { return Commands().CheckEditable(); }
TPlacement TFormLadderEdit::CheckElementPlacement(uint8_t kind) {
  return Commands().CheckElementPlacement(kind);
}
TLinkPlacement TFormLadderEdit::CheckVerticalLink() { return Commands().CheckVerticalLink(); }
bool TFormLadderEdit::PlaceElement(uint16_t mask, uint8_t kind, char letter) {
  return Commands().PlaceElement(mask, kind, letter);
}
bool TFormLadderEdit::PlaceToolElement(uint16_t mask, uint8_t kind) {
  return Commands().PlaceToolElement(mask, kind);
}
bool TFormLadderEdit::PlaceHorizontalLine(uint16_t mask, bool moveRight) {
  return Commands().PlaceHorizontalLine(mask, moveRight);
}
bool TFormLadderEdit::ToggleVerticalLink(uint16_t mask) { return Commands().ToggleVerticalLink(mask); }
bool TFormLadderEdit::DeleteVerticalLink() { return Commands().DeleteVerticalLink(); }
bool TFormLadderEdit::AskElement(uint8_t& kind, uint16_t& operand, const AnsiString& startText) {
  return Commands().AskElement(kind, operand, startText);
}

bool TFormLadderEdit::PutElement(uint8_t kind, uint16_t operand) {
  return Commands().PutElement(kind, operand);
}
bool TFormLadderEdit::FillLine() { return Commands().FillLine(); }
bool TFormLadderEdit::PutVerticalLink(bool secondKind, bool rowInsert) {
  return Commands().PutVerticalLink(secondKind, rowInsert);
}
bool TFormLadderEdit::RemoveElement(bool element, bool link) {
  return Commands().RemoveElement(element, link);
}
bool TFormLadderEdit::ClearLines(bool all) { return Commands().ClearLines(all); }
bool TFormLadderEdit::RemoveFunction() { return Commands().RemoveFunction(); }
bool TFormLadderEdit::LeadToFunction(bool basic, uint8_t code) {
  return Commands().LeadToFunction(basic, code);
}
bool TFormLadderEdit::PutFunction(bool basic, uint8_t code, bool d32, bool pulse,
                                  const std::vector<AnsiString>& texts, bool fillRows, int targetRow,
                                  bool widen) {
  return Commands().PutFunction(basic, code, d32, pulse, texts, fillRows, targetRow, widen);
}
bool TFormLadderEdit::PutTimerCounter(uint8_t code, uint16_t slotValue, const std::vector<AnsiString>& texts,
                                      bool fillRows, int targetRow, bool widen) {
  return Commands().PutTimerCounter(code, slotValue, texts, fillRows, targetRow, widen);
}
bool TFormLadderEdit::AddNet(bool above) { return Commands().AddNet(above); }
bool TFormLadderEdit::SetNetWide(bool wide) { return Commands().SetNetWide(wide); }
bool TFormLadderEdit::ChangeRows(bool insert) { return Commands().ChangeRows(insert); }
bool TFormLadderEdit::ChangeColumns(bool insert) { return Commands().ChangeColumns(insert); }
bool TFormLadderEdit::CommitEmptyNet() { return Commands().CommitEmptyNet(); }
bool TFormLadderEdit::DeleteNet(int index) { return Commands().DeleteNet(index); }
bool TFormLadderEdit::InsertNetAtCursor(const TTvNet& net) { return Commands().InsertNetAtCursor(net); }

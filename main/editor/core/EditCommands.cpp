// The edit commands for contacts, coils, links and lines, and the wrappers of
// the section editor's operations.
#include "editor/core/EditCommands.h"

#include "editor/core/LadderRows.h"
#include "editor/core/SectionEditSupport.h"
#include "editor/core/TTvSectionEdit.h"
#include "tvutil/RefCodes.h"

using quillcore::NodeCell;

namespace {

// Stands for "no operand": links and lines are stored with it, and a new element starts the dialog
// from it.
constexpr uint16_t kNoOperand = 4095;
constexpr char kProgramArea = '2';

bool IsLinkKind(uint8_t kind) { return kind >= quillcore::nkFlowUp && kind <= quillcore::nkFlowNot; }

// Kinds that carry an operand asked in the element dialog.
bool HasOperandKind(uint8_t kind) {
  // The range test relies on the contact and coil kinds having consecutive numbers (3 to 9). The
  // set and reset coils, 18 and 19, lie outside that range and are tested one by one.
  return (kind >= quillcore::nkContact && kind <= quillcore::nkCoilL) || kind == quillcore::nkCoilSet ||
         kind == quillcore::nkCoilReset;
}

// Letters that name an operand rather than an element: typed on an element
// in overwrite mode they keep its kind.
bool IsOperandLetter(char letter) {
  switch (letter) {
    case 'C':
    case 'M':
    case 'S':
    case 'T':
    case 'X':
    case 'Y':
      return true;
    default:
      return false;
  }
}

}  // namespace

// A non-null result means that Rows[Row] may be indexed without a further test, which the commands
// below rely on. The column is not checked here.
TTvSectionEdit* TEditCommands::CellEdit() {
  TTvSectionEdit* edit = window_.CurrentEdit();
  if (edit == nullptr || edit->CursorPlace != cpCell || edit->CurrentNet == nullptr) return nullptr;
  if (edit->Row < 0 || edit->Row >= int(edit->CurrentNet->Rows.size())) return nullptr;
  return edit;
}

// Commands call this after the edit has succeeded, so a refused or cancelled command leaves the
// modified state as it was.
void TEditCommands::MarkModified() { host_.frame->SetModified(true, kProgramArea); }

bool TEditCommands::AskElement(uint8_t& kind, uint16_t& operand, const AnsiString& startText) {
  if (!HasOperandKind(kind)) return false;
  // The dialog works on copies, so the caller's kind and operand keep their values when it is
  // cancelled.
  uint8_t chosen = kind;
  uint16_t value = operand;
  if (!window_.RunElementDialog(chosen, value, startText, plc_.IsRunEditMode())) return false;
  kind = chosen;
  operand = value;
  // Coils chosen in the dialog leave the remembered contact kind alone.
  if (kind >= quillcore::nkContact && kind <= quillcore::nkContactDown) LastContactKind = kind;
  return true;
}

// Runs the gate, then the dialog (without Shift, and not for links), then the placement check,
// then the edit. Each step may end the command, and the network stays untouched until PutElement.
bool TEditCommands::PlaceElement(uint16_t mask, uint8_t kind, char letter) {
  if (mask != 0 && mask != kShiftBit) return false;  // a letter with Ctrl or Alt is no element key
  if (!CheckEditable()) return false;
  TTvSectionEdit* edit = CellEdit();
  if (edit == nullptr) return false;
  const NodeCell cell = edit->CurrentNet->Rows[size_t(edit->Row)].cells[edit->Column];
  const bool holdsElement = HoldsElement(cell);
  uint16_t operand = kNoOperand;
  if (mask == kShiftBit) {
    // Shift changes an element's kind and keeps its operand.
    if (holdsElement) operand = uint16_t(cell.slotA);
  } else if (!IsLinkKind(kind)) {
    AnsiString start(1, letter);
    if (holdsElement && !edit->InsertMode) {
      // In overwrite mode the letter decides what is being changed. X typed on a coil keeps the
      // coil's kind and opens the dialog with "X"; a letter outside the operand set keeps the
      // requested kind and offers the present operand's name instead. If the kept kind carries no
      // operand, AskElement refuses and nothing changes.
      if (IsOperandLetter(letter)) {
        kind = cell.kind;
      } else {
        char text[32] = {};
        if (!DRefToStr(text, uint16_t(cell.slotA))) return false;
        start = text;
      }
    }
    if (!AskElement(kind, operand, start)) return false;
  }
  // With Shift, operand may have been taken from the old element's slotA above; a link must not
  // inherit it.
  if (IsLinkKind(kind)) operand = kNoOperand;
  // Checked after the dialog because the dialog may return another kind, and contacts and coils
  // have different rules.
  const TPlacement placement = CheckElementPlacement(kind);
  if (!placement) return false;
  if (!PutElement(kind, operand, placement.widen)) return false;
  MarkModified();
  // An output ends its row, so the cursor goes on with the End key's move; other elements are
  // followed by the next cell to the right.
  edit->MoveCursor(0, IsOutputKind(kind) ? VK_END : VK_RIGHT);
  return true;
}

// Unlike the key command, this leaves the cursor where it is and offers the cell's present operand
// to the dialog. With the Shift bit 0x01 the mask is 0x09: no dialog is run and the operand is
// kept when the cell has one.
bool TEditCommands::PlaceToolElement(uint16_t mask, uint8_t kind) {
  if (!CheckEditable()) return false;
  TTvSectionEdit* edit = CellEdit();
  if (edit == nullptr) return false;
  const NodeCell cell = edit->CurrentNet->Rows[size_t(edit->Row)].cells[edit->Column];
  const bool holdsElement = cell.kind != quillcore::nkEmpty && cell.kind != quillcore::nkLine;
  uint16_t operand = holdsElement ? uint16_t(cell.slotA) : kNoOperand;
  // A first check, so that a forbidden place is refused before the dialog opens. It is repeated
  // below for the kind the dialog returns; the check leaves the network unchanged, so running it
  // twice does no harm.
  if (!CheckElementPlacement(kind)) return false;
  constexpr uint16_t kLeft = 0x08;
  if (mask == kLeft) {
    if (IsLinkKind(kind)) {
      operand = kNoOperand;
    } else {
      // In insert mode the operand under the cursor belongs to the element already there, so the
      // new one starts without any.
      if (!holdsElement || edit->InsertMode) operand = kNoOperand;
      if (!AskElement(kind, operand, "")) return false;
    }
  } else if (mask == (kLeft | kShiftBit)) {
    // In a box cell the kind field holds an instruction code, so the kind alone cannot tell
    // whether slotA is an element's operand.
    if (!HasOperandKind(cell.kind) || IsInstructionCell(cell)) operand = kNoOperand;
  }
  if (IsLinkKind(kind)) operand = kNoOperand;
  const TPlacement placement = CheckElementPlacement(kind);
  if (!placement) return false;
  if (!PutElement(kind, operand, placement.widen)) return false;
  MarkModified();
  return true;
}

bool TEditCommands::PlaceHorizontalLine(uint16_t mask, bool moveRight) {
  if (mask != 0 && mask != kShiftBit) return false;
  if (!CheckEditable()) return false;
  const TPlacement placement = CheckElementPlacement(quillcore::nkLine);
  if (!placement) return false;
  // Not tested for null: CheckElementPlacement allows nothing unless CellEdit found a cell.
  TTvSectionEdit* edit = CellEdit();
  if (mask == 0) {
    if (!PutElement(quillcore::nkLine, kNoOperand, placement.widen)) return false;
    if (moveRight) edit->MoveCursor(0, VK_RIGHT);
  } else if (!FillLine()) {
    return false;
  }
  MarkModified();
  return true;
}

bool TEditCommands::ToggleVerticalLink(uint16_t mask) {
  if (!CheckEditable()) return false;
  const TLinkPlacement link = CheckVerticalLink();
  if (!link) return false;
  const CommandKindScope command(plc_.EditCommandKind, kCommandVerticalLink);
  TTvSectionEdit* edit = CellEdit();
  // The link at the cursor may be stored in another cell, so its carrier is looked up. This
  // happens before the edit because at.step is needed afterwards, when the rows may have changed.
  const TLinkCarrier at = LinkCarrierAt(edit->CurrentNet->Rows.data(), edit->Row, edit->Column);
  const bool hasLink = edit->CurrentNet->Rows[size_t(at.row)].cells[at.column].links & kDownLinks;
  bool changed;
  // Insert mode puts a link even where one exists; in overwrite mode a second call takes the first
  // one's link away.
  if (!edit->InsertMode && hasLink)
    changed = RemoveElement(false, true);
  else
    changed = PutVerticalLink(link.secondKind, link.rowInsert);
  if (!changed) return false;
  if (mask & kShiftBit) edit->MoveCursor(0, VK_DOWN);
  if (at.step) window_.RefreshProjectTree();
  MarkModified();
  return true;
}

// Needs no placement check, since it adds nothing, but refuses when the carrier cell has no
// downward link. It removes the link in either input mode, unlike the toggle.
bool TEditCommands::DeleteVerticalLink() {
  if (!CheckEditable()) return false;
  TTvSectionEdit* edit = CellEdit();
  if (edit == nullptr) return false;
  const TLinkCarrier at = LinkCarrierAt(edit->CurrentNet->Rows.data(), edit->Row, edit->Column);
  if (!(edit->CurrentNet->Rows[size_t(at.row)].cells[at.column].links & kDownLinks)) return false;
  if (!RemoveElement(false, true)) return false;
  if (at.step) window_.RefreshProjectTree();
  MarkModified();
  return true;
}

// --- wrappers ---

bool TEditCommands::Refreshed(bool changed) {
  // The edit is this call's argument, so it has finished before the editors are refreshed. The
  // result is passed through for the caller to test.
  if (changed) window_.RefreshAll();
  return changed;
}

// The pattern of the wrappers below: a null editor ends the expression before the operation is
// called. They test neither the gate nor the placement rules, so a command must do that first.
bool TEditCommands::PutElement(uint8_t kind, uint16_t operand, bool widen) {
  TTvSectionEdit* edit = window_.CurrentEdit();
  return edit != nullptr && Refreshed(edit->PutElement(edit->InsertMode, kind, operand, false, widen));
}

bool TEditCommands::FillLine() {
  TTvSectionEdit* edit = window_.CurrentEdit();
  return edit != nullptr && Refreshed(edit->FillLine(edit->InsertMode));
}

bool TEditCommands::PutVerticalLink(bool secondKind, bool rowInsert) {
  TTvSectionEdit* edit = window_.CurrentEdit();
  return edit != nullptr && Refreshed(edit->PutVerticalLink(edit->InsertMode, secondKind, rowInsert));
}

bool TEditCommands::RemoveElement(bool element, bool link) {
  TTvSectionEdit* edit = window_.CurrentEdit();
  return edit != nullptr && Refreshed(edit->RemoveElement(edit->InsertMode, element, link));
}

bool TEditCommands::ClearLines(bool all) {
  TTvSectionEdit* edit = window_.CurrentEdit();
  return edit != nullptr && Refreshed(edit->ClearLines(edit->InsertMode, all));
}

bool TEditCommands::RemoveFunction() {
  TTvSectionEdit* edit = window_.CurrentEdit();
  return edit != nullptr && Refreshed(edit->RemoveFunction(edit->InsertMode));
}

bool TEditCommands::LeadToFunction(bool basic, uint8_t code) {
  TTvSectionEdit* edit = window_.CurrentEdit();
  return edit != nullptr && Refreshed(edit->LeadToFunction(edit->InsertMode, basic, code));
}

bool TEditCommands::PutFunction(bool basic, uint8_t code, bool d32, bool pulse,
                                const std::vector<AnsiString>& texts, bool fillRows, int targetRow,
                                bool widen) {
  TTvSectionEdit* edit = window_.CurrentEdit();
  if (edit == nullptr || !Refreshed(edit->PutFunction(edit->InsertMode, basic, code, d32, pulse, texts,
                                                      fillRows, targetRow, widen)))
    return false;
  // Basic and other instructions are numbered separately, so code has a meaning only together with
  // basic. These boxes also change what the project tree shows.
  if ((basic && (code == kBasicSTPI || code == kBasicSTP)) || (!basic && code == kFunLBL))
    window_.RefreshProjectTree();
  return true;
}

bool TEditCommands::PutTimerCounter(uint8_t code, uint16_t slotValue, const std::vector<AnsiString>& texts,
                                    bool fillRows, int targetRow, bool widen) {
  TTvSectionEdit* edit = window_.CurrentEdit();
  return edit != nullptr && Refreshed(edit->PutTimerCounter(edit->InsertMode, code, slotValue, texts,
                                                            fillRows, targetRow, widen));
}

// From here on the operations work on networks, rows and columns, and are not handed InsertMode.
bool TEditCommands::AddNet(bool above) {
  TTvSectionEdit* edit = window_.CurrentEdit();
  return edit != nullptr && Refreshed(edit->AddNet(above));
}

bool TEditCommands::SetNetWide(bool wide) {
  TTvSectionEdit* edit = window_.CurrentEdit();
  if (edit == nullptr || !Refreshed(edit->SetNetWide(wide))) return false;
  // A cursor beyond the narrow width is brought back to the last narrow column and keeps its
  // CursorY. The test looks at the column alone, not at wide.
  if (edit->Column > quillcore::kNarrowColumns - 1) {
    edit->CountLines();
    edit->SetCursor(quillcore::kNarrowColumns - 1, edit->CursorY);
  }
  return true;
}

bool TEditCommands::ChangeRows(bool insert) {
  TTvSectionEdit* edit = window_.CurrentEdit();
  return edit != nullptr && Refreshed(edit->ChangeRows(insert));
}

bool TEditCommands::ChangeColumns(bool insert) {
  TTvSectionEdit* edit = window_.CurrentEdit();
  return edit != nullptr && Refreshed(edit->ChangeColumns(insert));
}

bool TEditCommands::CommitEmptyNet() {
  TTvSectionEdit* edit = window_.CurrentEdit();
  return edit != nullptr && Refreshed(edit->CommitEmptyNet());
}

// The index counts within the section's Nets and need not be the cursor's network: DeleteEmptyNet
// also passes NetIndex - 1. The range is not checked here.
bool TEditCommands::DeleteNet(int index) {
  TTvSectionEdit* edit = window_.CurrentEdit();
  return edit != nullptr && Refreshed(edit->DeleteNet(index));
}

bool TEditCommands::InsertNetAtCursor(const TTvNet& net) {
  TTvSectionEdit* edit = window_.CurrentEdit();
  return edit != nullptr && Refreshed(edit->InsertNet(net));
}

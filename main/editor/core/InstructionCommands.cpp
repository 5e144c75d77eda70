// Entering function instructions (by the picker, by key, SET and RST, timers
// and counters) and changing the box at the cursor.
#include <optional>

#include "editor/core/FunctionCommands.h"
#include "editor/core/LadderRows.h"
#include "editor/core/NetCommands.h"
#include "editor/core/SectionEditSupport.h"
#include "editor/core/TTvSectionEdit.h"
#include "editor/core/UndoSupport.h"
#include "model/OperandHelpers.h"
#include "model/TextFormat.h"
#include "platform/StringTable.h"
#include "quillcore/Quillcore18.h"
#include "tvplcdb/FunDB.h"
#include "tvplcdb/SystemVectorDB.h"
#include "tvutil/MsgBox.h"
#include "tvutil/OperandRef.h"

using quillcore::NodeCell;

namespace {

constexpr uint8_t kCommandFunction = 2;  // EditCommandKind of an instruction entry or a box change
constexpr uint8_t kBasicSTPEND = 10;
constexpr uint8_t kLastTimerCounter = 4;  // basic codes 0-4: timers (0-2) and counters (3, 4)
constexpr uint8_t kFirstCounter = 3;
constexpr uint8_t kFunRTS = 68;
constexpr uint8_t kFunRTI = 69;
constexpr uint16_t kKeyComma = 188, kKeyPeriod = 190, kKeySlash = 191;
constexpr int kCaptionFunction = 1040;  // "功能指令"
constexpr int kStepOutsideMain = 1177;  // "子程序区,无法输入SFC功能指令!"
constexpr int kReturnInMain = 1178;     // "主程序区,无法输入 RTS, RTI 功能指令!"
constexpr int kLabelTaken = 4371;       // "LBL名称重复!"
constexpr int kVectorUnknown = 1176;  // "输入卷标名称[%s]目前设定机型未提供,请重新输入!"
constexpr int kVectorInMain = 4209;   // "主程序区,无法输入系统中断标记!"
constexpr const char* kLabelCaption = "LBL";

bool IsStepInstruction(bool basic, uint8_t code) { return basic && code >= kBasicSTPI && code <= kBasicFROM; }

bool HasOperandsOrForms(const TFunData& data) {
  return data.paramCount > 0 || (data.flags & (ffDouble | ffPulse));
}

// The instruction a key enters; false for a key that enters none.
bool InstructionOfKey(uint16_t key, bool& basic, uint8_t& code) {
  switch (key) {
    case 'L':
      basic = false;
      code = kFunLBL;
      return true;
    case 'Z':
      basic = true;
      code = kBasicSTPEND;
      return true;
    case kKeyComma:
      basic = true;
      code = kBasicFROM;
      return true;
    case kKeyPeriod:
      basic = true;
      code = kBasicTO;
      return true;
    case kKeySlash:
      basic = true;
      code = kBasicSTPI;
      return true;
    default:
      return false;
  }
}

// An instruction entry as one undo step: the command kind and the arming of
// its snapshot last as long as the entry, whichever way it ends.
class BoxEntryScope {
 public:
  explicit BoxEntryScope(TTvPLC& plc) : kind_(plc.EditCommandKind, kCommandFunction), armed_(plc.UndoArmed) {
    armed_ = true;
  }
  ~BoxEntryScope() { armed_ = false; }
  BoxEntryScope(const BoxEntryScope&) = delete;
  BoxEntryScope& operator=(const BoxEntryScope&) = delete;

 private:
  CommandKindScope kind_;
  bool& armed_;
};

}  // namespace

TFunctionCommands::TFunctionCommands(FunctionCommandWindow& window, TEditCommands& edits, TNetCommands& nets,
                                     const EditorHost& host, TTvPLC& plc)
    : window_(window), nets_(nets), edits_(edits), host_(CompleteEditorHost(host)), plc_(plc) {}

TTvSectionEdit* TFunctionCommands::CellEdit() {
  TTvSectionEdit* edit = window_.CurrentEdit();
  if (edit == nullptr || edit->CursorPlace != cpCell || edit->CurrentNet == nullptr) return nullptr;
  if (edit->Row < 0 || edit->Row >= int(edit->CurrentNet->Rows.size())) return nullptr;
  return edit;
}

int TFunctionCommands::Warn(int textId, int captionId) const {
  return host_.notices->ShowMsgBox(textId, captionId, MB_OK | MB_ICONEXCLAMATION);
}

int TFunctionCommands::Ask(int textId, int captionId) const {
  return host_.notices->ShowMsgBox(textId, captionId, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
}

void TFunctionCommands::MarkModified(char area) const { host_.frame->SetModified(true, area); }

bool TFunctionCommands::EnterFunction(uint16_t mask, uint16_t key) {
  if (!edits_.CheckEditable()) return false;
  bool basic = false;
  uint8_t code = 0;
  if (key == 0) {
    const TFunData* data = window_.PickInstruction(mask == kShiftBit);
    if (data == nullptr) return false;
    basic = data->flags & ffBasic;
    code = data->funcNo;
  } else if (!InstructionOfKey(key, basic, code)) {
    return false;
  }
  if (basic && code <= kLastTimerCounter) return EnterTimerCounter(mask, code);
  TTvSectionEdit* edit = window_.CurrentEdit();
  const bool mainProgram = edit->Section->IsMain;
  if (IsStepInstruction(basic, code) && !mainProgram) {
    host_.notices->ShowMsgBox(kStepOutsideMain, kCaptionFunction, MB_OK);
    return false;
  }
  if (!basic && (code == kFunRTS || code == kFunRTI) && mainProgram) {
    host_.notices->ShowMsgBox(kReturnInMain, kCaptionFunction, MB_OK);
    return false;
  }
  return PlaceInstruction(basic, code);
}

bool TFunctionCommands::EnterBasicFunction(uint16_t, bool basic, uint8_t code) {
  return edits_.CheckEditable() && PlaceInstruction(basic, code);
}

bool TFunctionCommands::PlaceInstruction(bool basic, uint8_t code) {
  if (!CheckFunctionLead(basic, code)) return false;
  // The entry is one undo step from its lead lines on: only its first edit
  // takes the snapshot, so an undo takes the lines back with the box. The
  // lines stay committed when a later step refuses.
  const BoxEntryScope entry(plc_);
  if (!edits_.LeadToFunction(basic, code)) return false;
  window_.SetCursorVisible(false);
  window_.SetCursorVisible(true);
  const TFunctionSpace space = CheckFunctionSpace(basic, code);
  if (!space) return false;
  bool pulse = false, d32 = false;
  std::vector<AnsiString> texts;
  if (!AskFunctionOperands(basic, code, pulse, d32, texts)) return false;
  if (!basic && code == kFunLBL && !CheckLabel(texts.empty() ? AnsiString() : texts[0])) return false;
  if (!edits_.PutFunction(basic, code, d32, pulse, texts, space.needRows, space.insertRow, space.widen))
    return false;
  MarkModified('2');
  return true;
}

bool TFunctionCommands::EnterTimerCounter(uint16_t, uint8_t code) {
  if (!edits_.CheckEditable() || !CheckFunctionLead(true, code) || !edits_.LeadToFunction(true, code))
    return false;
  window_.SetCursorVisible(false);
  window_.SetCursorVisible(true);
  const TFunctionSpace space = CheckFunctionSpace(true, code);
  if (!space) return false;
  TTimerCounterAsk ask;
  ask.form = code;
  uint16_t number = 0;
  if (!AskTimerCounter(ask, number)) return false;
  if (!edits_.PutTimerCounter(ask.form, number, {ask.number, ask.value}, space.needRows, space.insertRow,
                              space.widen))
    return false;
  MarkModified('2');
  return true;
}

bool TFunctionCommands::AskFunctionOperands(bool basic, uint8_t code, bool& pulse, bool& d32,
                                            std::vector<AnsiString>& texts) {
  const TFunData* data = FunDB.GetFunDataByNodeCode(basic, code);
  if (data == nullptr) return false;
  // Nothing to ask: neither operands nor a second form.
  if (!HasOperandsOrForms(*data)) return true;
  TFunctionAsk ask;
  ask.basic = basic;
  ask.code = code;
  ask.d32 = d32;
  ask.pulse = pulse;
  ask.runEdit = plc_.IsRunEditMode();
  if (!window_.RunFunctionDialog(ask)) return false;
  d32 = ask.d32;
  pulse = ask.pulse;
  texts = ask.texts;
  return true;
}

bool TFunctionCommands::AskTimerCounter(TTimerCounterAsk& ask, uint16_t& number) {
  ask.runEdit = plc_.IsRunEditMode();
  if (!window_.RunTimerCounterDialog(ask)) return false;
  unsigned char type = 0;
  uint32_t value = 0;
  if (!StrToType(ask.number.c_str(), type, value)) return false;
  number = uint16_t(value);
  return true;
}

bool TFunctionCommands::CheckLabel(const AnsiString& label) {
  auto refuse = [this](const AnsiString& text) {
    host_.notices->ShowTextBox(text, kLabelCaption, MB_OK);
    return false;
  };
  if (plc_.IsLabelDefined(label)) return refuse(LoadStr(kLabelTaken));
  if (SystemVectorDB.IsSystemVector(label)) {
    if (SystemVectorDB.GetVectorAddress(label, plc_.ProjectMem->GetModelGeneration()) == 0)
      return refuse(FormatStrId(kVectorUnknown, label.c_str()));
    if (window_.CurrentEdit()->Section->IsMain) return refuse(LoadStr(kVectorInMain));
  }
  return true;
}

bool TFunctionCommands::EditFunctionBox(uint16_t) {
  if (!edits_.CheckEditable()) return false;
  TTvSectionEdit* edit = CellEdit();
  if (edit == nullptr) return false;
  const quillcore::NetNodeRow& row = edit->CurrentNet->Rows[size_t(edit->Row)];
  const NodeCell cell = row.cells[edit->Column];
  const TFunData* data = IsInstructionCell(cell) ? BoxDataOf(cell) : nullptr;
  if (data == nullptr) return false;
  if (!HasOperandsOrForms(*data)) return true;
  const bool basic = cell.flags & quillcore::cfSpecial;
  const uint8_t code = cell.kind;
  if (basic && code <= kLastTimerCounter) return EditTimerCounter(cell);

  // A linked step box stays where it is; boxes that hold a label or a slot go
  // and come again, so that what they held is given back first.
  const NodeCell* next = edit->Column + 1 < quillcore::kColumns ? &row.cells[edit->Column + 1] : nullptr;
  bool keep = true;
  if (basic && (code == kBasicSTPI || code == kBasicSTP))
    keep = next != nullptr && (next->links & quillcore::lkStepDown);
  else if (basic && code == kBasicTO)
    keep = cell.links & (quillcore::lkBoxUp | quillcore::lkBoxDown);
  else if (basic && code == kBasicFROM)
    keep = next != nullptr && (next->links & (quillcore::lkBoxUp | quillcore::lkBoxDown));
  else if (!basic && (code == kFunLBL || code == kFunJMP || code == kFunCALL || code == kFunBREAK))
    keep = false;

  TFunctionAsk ask;
  ask.basic = basic;
  ask.code = code;
  ask.d32 = cell.flags & quillcore::cfDouble;
  ask.pulse = cell.flags & quillcore::cfPulse;
  ask.runEdit = plc_.IsRunEditMode();
  for (int j = 0; j < data->paramCount; ++j) {
    char text[300] = {};
    GetParaStrToDisp(edit->CurrentNet->Rows.data(), edit->Row, edit->Column, uint8_t(j), text);
    ask.texts.emplace_back(text);
  }
  const std::vector<AnsiString> before = ask.texts;
  if (!window_.RunFunctionDialog(ask)) return false;
  if (ask.basic != basic || ask.code != code) keep = false;
  // A label's new name is checked before the old box goes: a name that is
  // taken changes nothing.
  if (!ask.basic && ask.code == kFunLBL) {
    const AnsiString name = ask.texts.empty() ? AnsiString() : ask.texts[0];
    const bool own = !basic && code == kFunLBL && !before.empty() && name == before[0];
    if (!own && !CheckLabel(name)) return false;
  }
  // The whole change is one undo step.
  const CommandKindScope command(plc_.EditCommandKind, kCommandFunction);
  plc_.UndoArmed = true;
  auto place = [&] {
    return edits_.PutFunction(ask.basic, ask.code, ask.d32, ask.pulse, ask.texts, false, 0);
  };
  return keep ? place() : ReplaceBox(*edit, place);
}

bool TFunctionCommands::ReplaceBox(TTvSectionEdit& edit, const std::function<bool()>& place) {
  // RUN-mode editing takes no snapshot: the old box comes back from the unit
  // as it stands now when the new one is refused (its operands, or the
  // block's rules once the old one's label, jump or slot went).
  const std::optional<TUnitState> unit =
      plc_.RunEditEntered ? std::optional<TUnitState>(std::in_place, *edit.Section, plc_) : std::nullopt;
  const int x = edit.CursorX, y = edit.CursorY;
  if (!nets_.DeleteCurrent(0)) return false;
  const uint32_t deleted = edit.CommitCount();
  // The deletion took the command's snapshot (none in RUN-mode editing).
  const bool snapshot = !plc_.UndoArmed;
  if (place()) return true;
  // A box placed but refused online stays (the project keeps the change).
  if (edit.CommitCount() != deleted) return false;
  if (snapshot) {
    if (edit.RestoreUndo()) window_.RefreshAll();
  } else if (unit) {
    unit->RestoreInto(*edit.Section, plc_);
    edit.CountLines();
    edit.SetCursor(x, y);
    window_.RefreshProjectTree();
    window_.RefreshAll();
  }
  return false;
}

bool TFunctionCommands::EditTimerCounter(const NodeCell& cell) {
  TTvSectionEdit* edit = CellEdit();
  const NodeCell& second = edit->CurrentNet->Rows[size_t(edit->Row)].cells[edit->Column + 1];
  const bool timer = cell.kind < kFirstCounter;
  TTimerCounterAsk ask;
  ask.form = cell.kind;
  ask.number = Format(timer ? "T%d" : "C%d", int(second.slotB));
  char text[300] = {};
  if (timer)
    OperandWordToStr(text, second.attrs & quillcore::saAConst, false, uint16_t(second.slotA));
  else
    GetParaStrToDisp(edit->CurrentNet->Rows.data(), edit->Row, edit->Column, 0, text);
  ask.value = text;
  uint16_t number = 0;
  if (!AskTimerCounter(ask, number)) return false;
  // A box of another height (a timer made a counter) goes first, so that
  // none of its rows is left behind.
  const TFunData* before = BoxDataOf(cell);
  const TFunData* after = FunDB.GetFunDataByNodeCode(true, ask.form);
  if (before == nullptr || after == nullptr) return false;
  if (BoxHeight(*before) == BoxHeight(*after))
    return edits_.PutTimerCounter(ask.form, number, {ask.number, ask.value}, false, 0);
  // Removing and placing are one undo step; when the new box is refused (a
  // preset the engine does not take) the old box is put back at once.
  const CommandKindScope command(plc_.EditCommandKind, kCommandFunction);
  plc_.UndoArmed = true;
  return ReplaceBox(*edit, [&] {
    return edits_.PutTimerCounter(ask.form, number, {ask.number, ask.value}, false, 0);
  });
}

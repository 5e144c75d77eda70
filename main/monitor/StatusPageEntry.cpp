// The status page window's editing: references typed into the grid, items
// deleted and stepped, formats by key or from the pick list, bit elements
// forced and values written to the controller.
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <cstring>

#include "editor/dialogs/TFormInputName.h"
#include "editor/dialogs/TFormListBox.h"
#include "editor/dialogs/UpperCaseEdit.h"
#include "monitor/PageGridInput.h"
#include "monitor/StatusGridModel.h"
#include "monitor/TFormDockStatusPage.h"
#include "monitor/core/ItemCommands.h"
#include "monitor/core/StatusCells.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "tvutil/MsgBox.h"
#include "tvutil/OperandRef.h"
#include "widgets/CommandForms.h"
#include "widgets/ModalHook.h"

namespace {

constexpr int kCaption = 4031;        // "状态监视"
constexpr int kRefPrompt = 4032;      // "请输入编号或编号范围 (Ex. X0,R8,D0-D4)"
constexpr int kValuePrompt = 4034;    // "请输入数值"
constexpr int kOfflineValue = 4036;   // the value can't be changed offline
constexpr int kOfflineEnable = 4043;  // no enable or disable offline
constexpr int kNoTimerForce = 4044;   // timers and counters: not from the list
constexpr int kInputError = 4053;     // "输入错误"
constexpr int kDisable = 4041, kEnable = 4042;
// The pick list's formats, in format order; the float only for DR, DD, DF.
constexpr int kFormatNames[] = {4037, 4038, 4039, 4040, 4060, 4065};

// The string table's text is GBK, converted here for Qt. MsgBox takes the ids themselves.
QString Text(int id) { return FromGbk(LoadStr(id)); }

}  // namespace

// Places the list just under the cell, pushed left at the screen's right edge, moved above the
// cell when it would run off the bottom, and at y 0 when it does not fit above either. QRect's
// right() and bottom() are the last pixel inside, hence the + 1. On a screen 1080 high, a cell
// from 1000 to 1019 with a list of 200 gives 1020 + 200 > 1080, so the list starts at 1000 - 1 -
// 200 = 799.
QPoint PickListPlace(const QRect& cell, const QSize& list, const QRect& screen) {
  QPoint at(cell.left(), cell.bottom() + 1);
  if (at.x() + list.width() > screen.right() + 1) at.setX(screen.right() + 1 - list.width());
  if (at.y() + list.height() > screen.bottom() + 1) at.setY(cell.top() - 1 - list.height());
  if (at.y() < 0) at.setY(0);
  return at;
}

bool TFormDockStatusPage::StartsReference(char c) const {
  // strchr also finds the terminating null, so 0 has to be ruled out first.
  return c != 0 && std::strchr("CDFMPRSTVWXYZ", c) != nullptr;
}

// Items are kept under their group's reference column, so any of the three cells leads to the
// item: column 7 looks up 7 - 1 = 6.
TTvStatusItem* TFormDockStatusPage::GroupItem(int col, int row) const {
  if (!CurrentPage) return nullptr;
  return CurrentPage->FindItem(col - col % 3, row);
}

void TFormDockStatusPage::Modified() {
  if (OnModified) OnModified();
}

bool TFormDockStatusPage::eventFilter(QObject* watched, QEvent* e) {
  return FilterGridEvent(watched, e) || TFormDock::eventFilter(watched, e);
}

void TFormDockStatusPage::GridKeyPress(char key) { CellKeyPress(key); }

// Claims Ctrl+Up and Ctrl+Down even where nothing steps, on a state or value column or without a
// cursor.
bool TFormDockStatusPage::CtrlKey(const QKeyEvent& key) {
  if (key.key() != Qt::Key_Up && key.key() != Qt::Key_Down) return false;
  const QModelIndex cursor = StringGrid->currentIndex();
  if (cursor.isValid() && cursor.column() % 3 == 0)
    StepItem(cursor.column(), TStatusGridModel::PageRow(cursor), key.key() == Qt::Key_Up);
  return true;
}

int TFormDockStatusPage::RunInput(int promptId, char key, const QString& text) {
  return RunPageInput(Text(kCaption), Text(promptId), key, text);
}

// Asks for references and places them from the given cell onwards. A token that fails stops the
// list, and the dialog comes back with the text as entered; cell is not reset, so what was placed
// before stays and the next try goes on from there.
void TFormDockStatusPage::EditReferences(char key, int col, int row) {
  const TTvStatusItem* item = CurrentPage ? CurrentPage->FindItem(col, row) : nullptr;
  QString text = item ? FromGbk(item->RefText) : QString();
  TFormInputName& form = FormOf(FormInputName);
  EntryCell cell{col, row};
  for (bool first = true;; first = false) {
    // The key that opened the entry counts only the first time; a retry starts from the text
    // alone.
    if (RunInput(kRefPrompt, first ? key : 0, text) != QDialog::Accepted) break;
    text = form.EditName->text();
    const std::vector<AnsiString> tokens = SplitRefTokens(ToGbk(text));
    bool ok = true;
    for (const AnsiString& token : tokens) {
      if (AddRefToken(cell, token)) continue;
      MsgBox(kInputError, kCaption, MB_OK | MB_ICONEXCLAMATION);
      ok = false;
      break;
    }
    StringGrid->setCurrentIndex(GridModel->PageIndex(cell.Col, cell.Row));
    if (ok) break;
    QApplication::beep();
  }
  // The form is shared with the value entry, so no validator may stay on it.
  form.EditName->setValidator(nullptr);
}

bool TFormDockStatusPage::AddRefToken(EntryCell& cell, const AnsiString& token) {
  const RefToken t = ExpandRefToken(token);
  bool ok = t.Ok;
  for (const AnsiString& ref : t.Refs) {
    if (!PlaceRef(cell, ref, t.Letter)) {
      ok = false;
      break;
    }
  }
  // A range that fails partway may already have placed references, so it counts as a change too.
  if (ok || (t.Range && !t.Refs.empty())) Modified();
  return ok;
}

// Puts one reference into the cell and moves cell on to the next place. False means there is no
// page or the controller type refuses the reference.
bool TFormDockStatusPage::PlaceRef(EntryCell& cell, const AnsiString& text, char letter) {
  if (!CurrentPage) return false;
  const unsigned code = plc_.Connected() ? plc_.CPUType() : plc_.GetLadOSVersion();
  if (IsRefusedDRef(text, code)) return false;
  TTvStatusItem* item = CurrentPage->AddItem(text, cell.Col, cell.Row);
  // No item made is not an error: cell stays where it is, so the next reference of the list tries
  // the same place.
  if (!item) return true;
  item->Format = uint8_t(FormatFromLetter(letter));
  GridModel->SetCell(cell.Col, cell.Row, FromGbk(ViewComment ? ReferenceCellText(*item, true, plc_) : text));
  ShowItem(*item, false);
  AddPolledRefs(*CurrentPage, plc_, MonitorRefs);
  plc_.RebuildMonitor();
  cell = NextEntryCell(cell);
  return true;
}

bool TFormDockStatusPage::DeleteItemAt(int col, int row) {
  if (!CurrentPage || !CurrentPage->DeleteItem(col, row)) return false;
  for (int c = col; c < col + 3; ++c) GridModel->SetCell(c, row, QString());
  // Run directly instead of waiting for the timer: on a visible page it refills MonitorRefs from
  // the items left, dropping the deleted one from the polling.
  TimerRefreshTimer();
  Modified();
  return true;
}

void TFormDockStatusPage::StepItem(int col, int row, bool up) {
  const TTvStatusItem* item = CurrentPage ? CurrentPage->FindItem(col, row) : nullptr;
  if (!item) return;
  char next[32];
  // The neighbour is worked out before the deletion, so an item without one stays on the page.
  if (!GetNextRef(item->RefText.c_str(), next, up)) return;
  CurrentPage->DeleteItem(col, row);
  // PlaceRef advances the cell it is given; this copy leaves col and row for putting the cursor
  // back.
  EntryCell cell{col, row};
  // The stepped item is a new one and takes the format of letter D, not the one its predecessor
  // had.
  PlaceRef(cell, next, 'D');
  StringGrid->setCurrentIndex(GridModel->PageIndex(col, row));
}

bool TFormDockStatusPage::ApplyKeyCommand(int col, int row, char letter) {
  TTvStatusItem* item = GroupItem(col, row);
  if (!item) return false;
  // The same letter may be a force or a format, depending on the item's type.
  const KeyCommand c = KeyCommandFor(item->RefType, letter);
  if (c.What == KeyCommand::None) return false;
  if (c.What == KeyCommand::Force) {
    if (plc_.Connected()) ForceBit(item->RefText, c.ForceChar);
  } else {
    item->Format = uint8_t(c.NewFormat);
  }
  ShowItem(*item, false);
  Modified();
  return true;
}

void TFormDockStatusPage::ForceCursorItem(char op) {
  const QModelIndex cursor = StringGrid->currentIndex();
  const TTvStatusItem* item =
      cursor.isValid() ? GroupItem(cursor.column(), TStatusGridModel::PageRow(cursor)) : nullptr;
  if (item && plc_.Connected()) ForceBit(item->RefText, op);
}

bool TFormDockStatusPage::ForceBit(const AnsiString& ref, char op) {
  // A force the controller refused is told, as a value written is.
  return plc_.TellRefusedWrite([&] { return WriteLink->SendBitControl(ref, op) != 0; });
}

// False when there is no item or a message has refused the choice; a cancelled list still gives
// true.
bool TFormDockStatusPage::PickState(int col, int row) {
  TTvStatusItem* item = GroupItem(col, row);
  if (!item) return false;
  const bool bit = IsBitItem(item->RefType);
  if (bit && !plc_.Connected()) {
    MsgBox(kOfflineEnable, kCaption, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  if (IsTimerCounterItem(item->RefType)) {
    MsgBox(kNoTimerForce, kCaption, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  // Neither states nor formats to offer: nothing is shown, and that is no refusal.
  if (!bit && !OffersFormats(item->RefType)) return true;
  TFormListBox& list = FormOf(FormListBox);
  list.ListBox->clear();
  if (bit) {
    list.ListBox->addItems({Text(kDisable), Text(kEnable)});
  } else {
    // The float is the last name, so leaving it out keeps each list index equal to its format
    // number, which is stored as it is below.
    const int count = OffersFloat(item->RefType) ? 6 : 5;
    for (int i = 0; i < count; ++i) list.ListBox->addItem(Text(kFormatNames[i]));
  }
  const QRect cellRect = StringGrid->visualRect(GridModel->PageIndex(col, row));
  // visualRect is relative to the viewport, while the list is placed in screen coordinates.
  const QRect global(StringGrid->viewport()->mapToGlobal(cellRect.topLeft()), cellRect.size());
  const QScreen* screen = StringGrid->screen();
  list.move(PickListPlace(global, list.size(), screen ? screen->geometry() : QRect(0, 0, 1 << 16, 1 << 16)));
  // The dialog can be accepted with no entry selected, which gives a negative index.
  if (ExecModal(list) != QDialog::Accepted || list.ItemIndex() < 0) return true;
  if (bit)
    ForceBit(item->RefText, list.ItemIndex() == 0 ? kForceDisable : kForceEnable);
  else
    item->Format = uint8_t(list.ItemIndex());
  ShowItem(*item, false);
  return true;
}

// Asks for a new value for the item of the clicked group and sends it. Offline, cancelled or
// refused entries give false; the grid is not written here.
bool TFormDockStatusPage::EditValue(char key, int col, int row) {
  TTvStatusItem* item = GroupItem(col, row);
  if (!item) return false;
  if (!plc_.Connected()) {
    MsgBox(kOfflineValue, kCaption, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  const QString shown = GridModel->Cell(item->Col + 2, item->Row);
  // A bit is shown as a word but entered as a digit: ON becomes 1, any other text 0.
  const QString text = IsBitItem(item->RefType) ? QString(shown == "ON" ? "1" : "0") : shown;
  const int result = RunInput(kValuePrompt, key, text);
  TFormInputName& form = FormOf(FormInputName);
  form.EditName->setValidator(nullptr);
  if (result != QDialog::Accepted) return false;
  const ValueWrite w = ValueToWrite(item->RefType, item->Format, ToGbk(form.EditName->text()));
  // A value the controller refused is told, as every other value written is.
  return plc_.TellRefusedWrite([&] {
    switch (w.What) {
      case ValueWrite::Bit:
        return WriteLink->SendBitControl(item->RefText, w.ForceChar) != 0;
      case ValueWrite::Word:
        // Only the low 16 bits go out: 0x12345 would be sent as 0x2345.
        return WriteLink->WriteRegister(item->RefText, uint16_t(w.Value));
      case ValueWrite::DWord:
        return WriteLink->WriteRegister32(item->RefText, w.Value);
      default:
        return false;
    }
  });
}

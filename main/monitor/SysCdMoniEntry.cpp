// The diagnosis page window's editing: references typed into the grid,
// items deleted, formats by key or from the pick list, values written to
// the controller, and the refresh period. While a dialog or a key command
// runs, the page's refresh rests, and so does the main window's link clock
// unless a request is out.
#include <QApplication>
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
#include "model/TTvPLC.h"
#include "monitor/PageGridInput.h"
#include "monitor/StatusGridModel.h"
#include "monitor/TFormDockStatusPage.h"
#include "monitor/TFormDockSysCdMoniPage.h"
#include "monitor/core/DiagRefs.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "tvutil/MsgBox.h"
#include "tvutil/OperandRef.h"
#include "widgets/CommandForms.h"
#include "widgets/ModalHook.h"

namespace {

constexpr int kInputCaption = 4031;    // "状态监视"
constexpr int kMonitorCaption = 4265;  // "系统监视"
constexpr int kPeriodCaption = 4268;   // "设定更新时间"
constexpr int kValuePrompt = 4034;     // "请输入数值"
constexpr int kInputError = 4053;      // "输入错误"
constexpr int kFormatNames[] = {4037, 4038, 4039, 4040, 4060};
constexpr int kTextFormatChoice = 3;  // the pick list's text entry, as key A

QString Text(int id) { return FromGbk(LoadStr(id)); }

// The format a letter sets; -1 for a letter that sets none.
int FormatOfKey(char letter) {
  switch (letter) {
    case 'A':
    case 'a':
      return 3;
    case 'B':
    case 'b':
      return 1;
    case 'D':
    case 'd':
      return 0;
    case 'H':
    case 'h':
      return 2;
    default:
      return -1;
  }
}

// The main window's link clock and the page's refresh rest for the life of
// a dialog or key command, and run again on every way out. The link's
// outcome and a request still out stay as they were. A request out keeps the
// clock: its resends and its question come from the clock's ticks, and the
// command's own requests wait behind it (a request sent later starts the
// clock itself).
class TimerGuard {
 public:
  explicit TimerGuard(TFormDockSysCdMoniPage& page) : page_(page) {
    if (page_.ClockTimer && !PLC->AwaitingReply) page_.ClockTimer->stop();
    page_.TimerRefresh->stop();
    PLC->ReleaseWaits();
  }
  ~TimerGuard() {
    if (page_.ClockTimer) page_.ClockTimer->start();
    // A period of 0 is a stopped refresh.
    if (page_.TimerRefresh->interval() > 0) page_.TimerRefresh->start();
  }
  TimerGuard(const TimerGuard&) = delete;
  TimerGuard& operator=(const TimerGuard&) = delete;

 private:
  TFormDockSysCdMoniPage& page_;
};

}  // namespace

bool TFormDockSysCdMoniPage::StartsReference(char c) const {
  return c != 0 && std::strchr("0123456789ABCDEFMRSTVWXYZ", c) != nullptr;
}

TTvSysCdMoniItem* TFormDockSysCdMoniPage::GroupItem(int col, int row) const {
  return CurrentPage ? CurrentPage->FindItem(col - col % 3, row) : nullptr;
}

void TFormDockSysCdMoniPage::Modified() {
  if (OnModified) OnModified();
}

bool TFormDockSysCdMoniPage::eventFilter(QObject* watched, QEvent* e) {
  return FilterGridEvent(watched, e) || TFormDock::eventFilter(watched, e);
}

// Ctrl+Up and Ctrl+Down would step element references; diagnosis items have no neighbours.
bool TFormDockSysCdMoniPage::CtrlKey(const QKeyEvent& key) {
  return key.key() == Qt::Key_Up || key.key() == Qt::Key_Down;
}

void TFormDockSysCdMoniPage::GridKeyPress(char key) { CellKeyPress(key); }

int TFormDockSysCdMoniPage::RunInput(int captionId, int promptId, char key, const QString& text) {
  return RunPageInput(Text(captionId), promptId != 0 ? Text(promptId) : QString(), key, text);
}

void TFormDockSysCdMoniPage::EditReferences(char key, int col, int row) {
  const TimerGuard guard(*this);
  const TTvSysCdMoniItem* item = CurrentPage ? CurrentPage->FindItem(col, row) : nullptr;
  TFormInputName& form = FormOf(FormInputName);
  EntryCell cell{col, row};
  if (RunInput(kMonitorCaption, 0, key, item ? FromGbk(item->RefText) : QString()) == QDialog::Accepted) {
    // Each piece that fails is told as it comes; the pieces after it are
    // still placed and the dialog is not shown again.
    for (const AnsiString& token : SplitRefTokens(ToGbk(form.EditName->text())))
      if (!AddRefToken(cell, token)) MsgBox(kInputError, kInputCaption, MB_OK | MB_ICONEXCLAMATION);
    StringGrid->setCurrentIndex(GridModel->PageIndex(cell.Col, cell.Row));
  }
  form.EditName->setValidator(nullptr);
}

bool TFormDockSysCdMoniPage::AddRefToken(EntryCell& cell, const AnsiString& token) {
  const TDiagToken t = ExpandDiagToken(token);
  if (!t.Ok) return false;
  for (const AnsiString& ref : t.Refs) PlaceRef(cell, ref);
  Modified();
  return true;
}

bool TFormDockSysCdMoniPage::PlaceRef(EntryCell& cell, const AnsiString& text) {
  if (!CurrentPage) return false;
  TTvSysCdMoniItem* item = CurrentPage->AddItem(text, cell.Col, cell.Row);
  if (!item) return true;
  item->Format = uint8_t(FormatOfKey('H'));
  GridModel->SetCell(cell.Col, cell.Row, FromGbk(item->RefText));
  ShowItem(*item);
  cell = NextEntryCell(cell);
  return true;
}

bool TFormDockSysCdMoniPage::DeleteItemAt(int col, int row) {
  if (!CurrentPage || !CurrentPage->DeleteItem(col, row)) return false;
  for (int c = col; c < col + 3; ++c) GridModel->SetCell(c, row, QString());
  TimerRefreshTimer();
  Modified();
  return true;
}

bool TFormDockSysCdMoniPage::ApplyKeyCommand(int col, int row, char letter) {
  const TimerGuard guard(*this);
  TTvSysCdMoniItem* item = GroupItem(col, row);
  const int format = FormatOfKey(letter);
  if (!item || format < 0) return false;
  item->Format = uint8_t(format);
  ShowItem(*item);
  return true;
}

void TFormDockSysCdMoniPage::SetCursorItemFormat(int format) {
  const QModelIndex cursor = StringGrid->currentIndex();
  TTvSysCdMoniItem* item =
      cursor.isValid() ? GroupItem(cursor.column(), TStatusGridModel::PageRow(cursor)) : nullptr;
  if (!item) return;
  item->Format = uint8_t(format);
  ShowItem(*item);
}

bool TFormDockSysCdMoniPage::ApplyKeyToAll(char letter) {
  if (!CurrentPage) return false;
  const int format = FormatOfKey(letter);
  for (int i = 0; i < CurrentPage->Count() && format >= 0; ++i) {
    CurrentPage->Item(i)->Format = uint8_t(format);
    ShowItem(*CurrentPage->Item(i));
  }
  return true;
}

void TFormDockSysCdMoniPage::ActionAllClearExecute() {
  if (CurrentPage) CurrentPage->Clear();
  ClearGrid();
}

bool TFormDockSysCdMoniPage::PickState(int col, int row) {
  TTvSysCdMoniItem* item = GroupItem(col, row);
  if (!item) return false;
  TFormListBox& list = FormOf(FormListBox);
  list.ListBox->clear();
  for (int id : kFormatNames) list.ListBox->addItem(Text(id));
  const QRect cellRect = StringGrid->visualRect(GridModel->PageIndex(col, row));
  const QRect global(StringGrid->viewport()->mapToGlobal(cellRect.topLeft()), cellRect.size());
  const QScreen* screen = StringGrid->screen();
  list.move(PickListPlace(global, list.size(), screen ? screen->geometry() : QRect(0, 0, 1 << 16, 1 << 16)));
  if (ExecModal(list) == QDialog::Accepted && list.ItemIndex() >= 0) {
    // The text entry sets the text format, as key A does.
    const int choice = list.ItemIndex();
    item->Format = uint8_t(choice == kTextFormatChoice ? FormatOfKey('A') : choice);
    ShowItem(*item);
  }
  return true;
}

bool TFormDockSysCdMoniPage::EditValue(char key, int col, int row) {
  const TimerGuard guard(*this);
  TTvSysCdMoniItem* item = GroupItem(col, row);
  if (!item) return false;
  const int result = RunInput(kMonitorCaption, kValuePrompt, key, GridModel->Cell(item->Col + 2, item->Row));
  TFormInputName& form = FormOf(FormInputName);
  form.EditName->setValidator(nullptr);
  if (result != QDialog::Accepted) return false;
  unsigned char type = 0;
  uint32_t number = 0;
  if (!StrToType(ToGbk(form.EditName->text()).c_str(), type, number) || type != otConst) return false;
  const auto value = uint16_t(number);
  // A write the controller leaves unanswered may end the link: what counts is
  // whether there was one.
  const bool online = Link->Connected();
  // Offline the project is all there is: nothing goes out.
  const bool written = online && PLC->TellRefusedWrite([&] {
    if (item->RefType == dkR4042) return Link->WriteRegister(item->RefText, value);
    return Link->SendAndWait(DiagWriteBody(item->RefType, item->RefNumber, value, Link->CPUType()));
  });
  // A program word goes into the project as the controller (or the
  // simulator) has it: only when taken, and offline where the project is all.
  // A word that changes the project's image marks the project changed.
  if (item->RefType == dkAddr && (written || !online) &&
      StoreDiagWord(PLC->ProjectMem->Image, TPLCMem::kImageSize, item->RefNumber, value))
    Modified();
  ShowItem(*item);
  return written;
}

void TFormDockSysCdMoniPage::ActionSetRefreshTimeExecute() {
  const TimerGuard guard(*this);
  const int seconds = TimerRefresh->interval() / 1000;
  if (RunInput(kPeriodCaption, kValuePrompt, 0, QString::number(seconds)) != QDialog::Accepted) {
    FormOf(FormInputName).EditName->setValidator(nullptr);
    return;
  }
  TFormInputName& form = FormOf(FormInputName);
  form.EditName->setValidator(nullptr);
  bool ok = false;
  const int entered = form.EditName->text().toInt(&ok);
  // No whole number, zero or a negative period: the refresh stops.
  TimerRefresh->setInterval(ok && entered > 0 ? entered * 1000 : 0);
  if (TimerRefresh->interval() == 0) TimerRefresh->stop();
}

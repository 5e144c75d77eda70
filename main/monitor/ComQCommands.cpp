// The element-comment page's commands: editing a comment or a description,
// where comments are kept, and clearing the comments of unused elements.
#include <QApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QTableView>
#include <set>

#include "editor/TFormSetDocInLad.h"
#include "editor/core/CommentRange.h"
#include "editor/dialogs/TFormInputName.h"
#include "editor/dialogs/TFormMemoEdit.h"
#include "editor/dialogs/TypedKey.h"
#include "model/CommentKeeping.h"
#include "model/TTvPLC.h"
#include "monitor/MonitorHost.h"
#include "monitor/TFormDockComQ.h"
#include "monitor/UseListGrid.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "tvutil/MsgBox.h"
#include "tvutil/OperandRef.h"
#include "widgets/CommandForms.h"
#include "widgets/ModalHook.h"

namespace {

constexpr int kCaptionEditComment = 4050;  // "编辑组件批注"
constexpr int kLabelComment = 4033;        // "批注"
constexpr int kAskClearUnused = 5905;      // "请确定是否要删除未使用组件批注?"
constexpr int kAskDescriptions = 5902;     // "组件说明是否要一并清除?"
constexpr int kCaptionClearUnused = 5805;  // "删除未使用批注"
constexpr TModifyKind kCommentArea = kConfigAndComments;
constexpr int kMainUsagePanel = 6;

void Modified(TModifyKind area) {
  if (MonitorHost* host = MonitorForms()) host->SetModified(area);
}

}  // namespace

// Does nothing without a project. The page's own panel is refreshed on each call, the main
// window's only when the caller asks for it and a status bar exists.
void TFormDockComQ::ShowUsage(bool main) {
  if (!PLC->ProjectMem) return;
  StatusPanels[0]->setText(FromGbk(PLC->ProjectMem->GetDocUsageText()));
  if (main && PLC->Host().statusBar)
    PLC->Host().statusBar->SetPanelText(kMainUsagePanel, PLC->ProjectMem->GetUsageText());
}

// Puts the dialog below the cell and shifts it left if it would leave the screen. QRect::right()
// is the last pixel inside, hence the + 1: on a screen 1920 wide, a dialog of 400 at a cell
// starting at 1700 moves to 1520. Without room below, it goes above the cell with one pixel
// between, but never higher than 0.
QPoint TFormDockComQ::MemoPlace(const QRect& cell, QSize dialog, const QRect& screen) {
  int left = cell.left();
  if (left + dialog.width() > screen.right() + 1) left = screen.right() + 1 - dialog.width();
  int top = cell.top() + cell.height();
  if (top + dialog.height() > screen.bottom() + 1) top = cell.top() - dialog.height() - 1;
  return {left, std::max(top, 0)};
}

// An empty typed text means the dialog was not opened by typing. The reference column and rows
// without a reference do nothing.
void TFormDockComQ::EditCell(const QString& typed) {
  const QModelIndex cell = StringGrid->currentIndex();
  const AnsiString ref = RowRef(UseListModel::GridRow(cell));
  if (ref.empty()) return;
  if (cell.column() == 1) EditComment(ref, typed);
  if (cell.column() == 2) EditDescription(ref, typed);
}

void TFormDockComQ::EditComment(const AnsiString& ref, const QString& typed) {
  TFormInputName& form = FormOf(FormInputName);
  form.setWindowTitle(QString::fromStdString(LoadStrUtf8(kCaptionEditComment)));
  form.LabelName->setText(QString::fromStdString(LoadStrUtf8(kLabelComment)));
  const TvDocInf* doc = PLC->FindDoc(ref);
  // Typing on the cell replaces the old comment, so the edit starts empty then; otherwise the
  // stored comment is shown for editing.
  form.EditName->setText(doc && typed.isEmpty() ? FromGbk(doc->Comment) : QString());
  // What opened the dialog comes first in it, what was typed on after it follows.
  const TTypedAhead typedOn(form.EditName, typed);
  // The dialog runs first, so a cancelled one never reaches SetDocText, and the project is marked
  // modified only when the text was accepted.
  if (ExecModal(form) == QDialog::Accepted && PLC->SetDocText(ref, ToGbk(form.EditName->text()), true)) {
    Modified(kCommentArea);
    GridModel->Repaint();
    StringGrid->setFocus();
  }
  ShowUsage(false);
}

void TFormDockComQ::EditDescription(const AnsiString& ref, const QString& typed) {
  TFormMemoEdit& form = FormOf(FormMemoEdit);
  const TvDocInf* doc = PLC->FindDoc(ref);
  form.Memo->setPlainText(doc && typed.isEmpty() ? FromGbk(doc->Description) : QString());
  const QRect local = StringGrid->visualRect(StringGrid->currentIndex());
  // visualRect answers in viewport coordinates, while the dialog is placed in screen coordinates.
  const QRect cell(StringGrid->viewport()->mapToGlobal(local.topLeft()), local.size());
  const QScreen* screen = StringGrid->screen() ? StringGrid->screen() : QApplication::primaryScreen();
  form.move(MemoPlace(cell, form.size(), screen->geometry()));
  const TTypedAhead typedOn(form.Memo, typed);
  if (ExecModal(form) == QDialog::Accepted && PLC->SetDocDescription(ref, ToGbk(form.Memo->toPlainText()))) {
    // Unlike a comment, a description is marked with kNoArea, and the usage display is not
    // refreshed for it.
    Modified(kNoArea);
    GridModel->Repaint();
    StringGrid->setFocus();
  }
}

void TFormDockComQ::ToggleDocPlace() {
  // The selection has one index per cell. The set reduces these to one entry per row, so that a
  // row selected across several columns is not toggled twice and back again.
  std::set<int> rows;
  for (const QModelIndex& i : StringGrid->selectionModel()->selectedIndexes())
    rows.insert(UseListModel::GridRow(i));
  if (rows.empty() && StringGrid->currentIndex().isValid())
    rows.insert(UseListModel::GridRow(StringGrid->currentIndex()));
  bool processed = false;
  // Entries the controller refused are told once for the whole selection.
  PLC->TellRefusedWrite([&] {
    for (int row : rows) {
      const AnsiString ref = RowRef(row);
      unsigned char type = 0;
      uint32_t number = 0;
      uint16_t index = 0;
      if (ref.empty() || !StrToType(ref.c_str(), type, number) || !PLC->GetDocIndex(type, number, index))
        continue;
      processed = true;
      // Bit 0 set means the comment is kept in the project only; clear means it belongs in the
      // program image as well.
      uint16_t& flag = PLC->DocFlagTable.at(index);
      if (!(flag & 1)) {
        flag |= 1;
        PLC->DeleteDocFromImage(ref);
        Modified(kCommentArea);
        continue;
      }
      flag &= ~1u;
      const TvDocInf* doc = PLC->FindDoc(ref);
      if (!doc || doc->Comment.empty()) continue;
      // The free count is doubled to compare with bytes, and an entry needs its text plus 3. A
      // comment of 5 bytes needs 8, so a free count of 4 is just enough.
      if (PLC->ProjectMem->GetDocFree() * 2u < doc->Comment.size() + 3) {
        // It stays in the project: the comment area has no entry for it.
        flag |= 1;
        // The first comment that doesn't fit ends the run: rows already switched stay switched,
        // and the later ones keep their place.
        break;
      }
      PLC->WriteDocToImage(ref, doc->Comment);
      Modified(kCommentArea);
    }
    return true;
  });
  if (!processed) return;
  // Rebuilt only after the loop, since the collected row numbers refer to the list as it was
  // displayed.
  BuildList();
  ShowUsage(true);
}

void TFormDockComQ::ActionSetDocInLadExecute() {
  // Taken before the dialog can change anything, so that the comparison at the end sees the
  // changes of both the range and the rewriting of the comment area.
  const CommentKeeping before(*PLC);
  TFormSetDocInLad& form = FormOf(FormSetDocInLad);
  if (ExecModal(form) == QDialog::Accepted)
    ApplyDocRange(*PLC, form.Mode(), form.Range, form.RBPartToLad->isChecked());
  // Either way the comment area is written again from the records; the
  // project file keeps both, so a change of either is the project's.
  if (MonitorHost* host = MonitorForms()) host->StoreCommentsInImage();
  if (before.Changed(*PLC)) Modified(kCommentArea);
  BuildList();
  ShowUsage(true);
}

void TFormDockComQ::ActionClearUnusedExecute() {
  // No is the default button here, so a stray Enter deletes nothing.
  if (MsgBox(kAskClearUnused, kCaptionClearUnused, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
    return;
  // Answering No here still clears the comments; it only keeps the descriptions.
  const bool descriptions =
      MsgBox(kAskDescriptions, kCaptionClearUnused, MB_YESNO | MB_ICONQUESTION) == IDYES;
  if (MonitorHost* host = MonitorForms()) host->ClearUnusedComments(descriptions);
  BuildList();
  Modified(kCommentArea);
}

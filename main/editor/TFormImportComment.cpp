/*
 * Ties the shared comment-file dialog to TCommentReader and runs it as a modal command. OK leads
 * through TvBtnPanelOkClick to ImportComments, which reads with the columns and kinds chosen at
 * that moment. The result waits in Outcome, which ImportCommentsCommand hands on only after the
 * dialog was accepted.
 */
#include "editor/TFormImportComment.h"

#include <QApplication>
#include <QFileInfo>

#include "platform/QtGbk.h"
#include "tvutil/MsgBox.h"
#include "tvwin/BtnPanel.h"
#include "widgets/ModalHook.h"

TFormImportComment* FormImportComment = nullptr;

namespace {

constexpr int kTextNoFile = 4362;  // "档案不存在!"

}  // namespace

TFormImportComment::TFormImportComment(QWidget* owner, TTvPLC& plc)
    : TCommentFileDialog(owner,
                         {"批注汇入",
                          "文件名称:",
                          "汇入字段项目",
                          "批注",
                          "说明",
                          "汇入资料范围",
                          {"&X [输入接点]", "&Y [输出继电器]", "&M [内部继电器]", "&S [步进继电器]",
                           "&T [定时器]", "&C [计数器]", "&R [缓存器]", "&D [资料缓存器]"},
                          false},
                         plc) {
  setObjectName("FormImportComment");
  TvBtnPanel->OnOkClick = [this](QObject*) { TvBtnPanelOkClick(); };
}

bool TFormImportComment::SplitFields(const AnsiString& line, std::vector<AnsiString>& fields) const {
  return SplitCommentFields(line, fields);
}

TCommentImport TFormImportComment::ImportComments(const AnsiString& fileName) {
  // Override cursors form a stack, so this one needs its restore before returning; the message for
  // a missing file then appears with the normal pointer.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  TCommentReader reader(plc_, Columns(), Kinds());
  const TCommentImport result = reader.ReadFile(fileName);
  QApplication::restoreOverrideCursor();
  return result;
}

void TFormImportComment::TvBtnPanelOkClick() {
  if (!FileNameGiven()) return;
  Outcome = ImportComments(FileName());
  if (Outcome != TCommentImport::Missing) return;
  MsgBoxCaption(kTextNoFile, ToGbk(windowTitle()), MB_OK | MB_ICONEXCLAMATION);
  StayOpen();
}

std::optional<TCommentImport> ImportCommentsCommand(QWidget* owner) {
  // Only the first call's owner counts: later calls reuse the dialog under its first parent.
  if (FormImportComment == nullptr) FormImportComment = new TFormImportComment(owner);
  if (ExecModal(*FormImportComment) != QDialog::Accepted) return std::nullopt;
  return FormImportComment->Outcome;
}

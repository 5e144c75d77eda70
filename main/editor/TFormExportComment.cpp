/*
 * Gathers comment lines for the ticked kinds and the typed range in a string list, then writes
 * that list to the chosen file in one step. OK runs ExportComments, and its outcome decides
 * whether the dialog may close. Appending works by loading the old file into the list first, so
 * new lines follow the old ones and the whole file is written again.
 */
#include "editor/TFormExportComment.h"

#include <QApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "editor/dialogs/TFormMessageBox.h"
#include "editor/dialogs/UpperCaseEdit.h"
#include "platform/QtGbk.h"
#include "platform/StringList.h"
#include "platform/StringTable.h"
#include "tvutil/MsgBox.h"
#include "tvwin/BtnPanel.h"
#include "widgets/ModalHook.h"

TFormExportComment* FormExportComment = nullptr;

namespace {

constexpr int kTextFileExists = 4454;     // "汇出目的档案已存在!\n是否要覆写或加入?"
constexpr int kTextOverwrite = 4455;      // "覆写"
constexpr int kTextAppend = 4456;         // "加入"
constexpr int kTextCancel = 4457;         // "取消"
constexpr int kTextNotWritten = 4452;     // "档案无法写入!"
constexpr int kTextExported = 6905;       // "完成汇出动作!"
constexpr int kTextExportCaption = 6901;  // "汇出"

// The hourglass for the life of a scope.
struct WaitCursor {
  // Qt stacks override cursors, so each set needs one restore. The destructor gives it on every
  // way out of the scope, early returns and exceptions included.
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

TFormExportComment::TFormExportComment(QWidget* owner, TTvPLC& plc)
    : TCommentFileDialog(owner,
                         {"注解汇出",
                          "档案名称:",
                          "汇出栏位项目",
                          "注解",
                          "说明",
                          "汇出资料范围",
                          {"&X [输入接点]", "&Y [输出继电器]", "&M [内部继电器]", "&S [步进继电器]",
                           "&T [计时器]", "&C [计数器]", "&R [暂存器]", "&D [资料暂存器]"},
                          true},
                         plc) {
  setObjectName("FormExportComment");
  LabelRange = new QLabel(QString::fromUtf8("自定范围:"), GroupBoxRange);
  EditRange = new QLineEdit(GroupBoxRange);
  EditRange->setObjectName("EditRange");
  EditRange->setToolTip("Ex. X0,R8,D0-D4");
  EditRange->setPlaceholderText("Ex. X0,R8,D0-D4");
  MakeUpperCaseEdit(EditRange);
  LabelRange->setBuddy(EditRange);
  auto* range = new QHBoxLayout;
  range->addWidget(LabelRange);
  range->addWidget(EditRange, 1);
  RangeLayout->addLayout(range);
  TvBtnPanel->OnOkClick = [this](QObject*) { TvBtnPanelOkClick(); };
}

// The leading :: reaches the free function of the same name. Without it the lookup would stop at
// this method, whose parameters don't fit the call.
AnsiString TFormExportComment::MakeCommentLine(const AnsiString& ref) const {
  return ::MakeCommentLine(plc_, ref, Columns());
}

bool TFormExportComment::ExportRange(TStrings& lines, const AnsiString& range) const {
  return ::ExportRange(plc_, lines, range, Columns());
}

// IDCANCEL leaves before anything is touched, IDNO means append and loads the old lines, and any
// other answer overwrites by starting from an empty list. With 10 old lines and 3 new ones,
// appending writes 13 lines and overwriting writes 3.
TFormExportComment::TOutcome TFormExportComment::ExportComments(const AnsiString& fileName) {
  TStringList lines;
  if (QFileInfo::exists(QString::fromLocal8Bit(fileName.c_str()))) {
    if (FormMessageBox == nullptr) FormMessageBox = new TFormMessageBox();
    const int answer =
        FormMessageBox->Ask(ToGbk(windowTitle()), LoadStr(kTextFileExists), LoadStr(kTextOverwrite),
                            LoadStr(kTextAppend), LoadStr(kTextCancel));
    if (answer == IDCANCEL) return TOutcome::Cancelled;
    if (answer == IDNO) {
      const WaitCursor wait;
      try {
        lines.LoadFromFile(fileName);
      } catch (const Exception&) {
        return TOutcome::NotWritten;  // appending to a file that can't be read would lose it
      }
    }
  }
  // The hourglass starts only after the question is answered, so it doesn't cover the message box.
  const WaitCursor wait;
  AddCommentExport(plc_, lines, Columns(), Kinds(), ToGbk(EditRange->text()));
  return WriteTextLines(fileName, lines) ? TOutcome::Written : TOutcome::NotWritten;
}

void TFormExportComment::TvBtnPanelOkClick() {
  if (!FileNameGiven()) return;
  // Written returns without StayOpen and so lets OK close the dialog. The other two outcomes share
  // the StayOpen call: a failure reports first and then falls through, while a cancel needs no
  // message.
  switch (ExportComments(FileName())) {
    case TOutcome::Written:
      return;
    case TOutcome::NotWritten:
      MsgBoxCaption(kTextNotWritten, ToGbk(windowTitle()), MB_OK | MB_ICONSTOP);
      [[fallthrough]];
    case TOutcome::Cancelled:
      StayOpen();
      return;
  }
}

// The owner counts only on the first call; later calls reuse the same dialog. Since an export that
// wasn't written keeps the dialog open, an accepted result means the file is there and the message
// can follow.
bool ExportCommentsCommand(QWidget* owner) {
  if (FormExportComment == nullptr) FormExportComment = new TFormExportComment(owner);
  if (ExecModal(*FormExportComment) != QDialog::Accepted) return false;
  InformationBox(kTextExported, kTextExportCaption);
  return true;
}

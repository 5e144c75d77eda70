/*
 * Builds and runs the common part of the comment file dialogs, with the wording supplied by the
 * derived class. The constructor creates the groups with all boxes ticked; Columns, Kinds and
 * FileName then read the widgets directly, so there is no second copy of the choices to keep in
 * step. Derived classes check the name with FileNameGiven, which uses StayOpen to return the user
 * to the name field.
 */
#include "editor/CommentFileDialog.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/EditorFileDialogs.h"
#include "editor/dialogs/CenterOnScreen.h"
#include "editor/dialogs/DialogPanels.h"
#include "platform/QtGbk.h"
#include "tvutil/MsgBox.h"
#include "tvwin/BtnPanel.h"
#include "widgets/ModalHook.h"

namespace {

constexpr int kTextNoFileName = 4458;  // "请输入文件名称!"
// The order must match Texts::kinds and KindBoxes, since one index is used for all three.
// CheckBox() finds the boxes by these names.
constexpr const char* kKindBoxNames[kCommentKindBoxes] = {"CheckBoxX", "CheckBoxY", "CheckBoxM", "CheckBoxS",
                                                          "CheckBoxT", "CheckBoxC", "CheckBoxR", "CheckBoxD"};
// Columns are filled downwards: box 5 goes to row 1, column 1.
constexpr int kKindRows = 4;  // the kind boxes stand in two columns

QCheckBox* CheckedBox(const char* name, const char* caption, QWidget* parent) {
  auto* box = new QCheckBox(QString::fromUtf8(caption), parent);
  box->setObjectName(name);
  box->setChecked(true);
  return box;
}

}  // namespace

// The widgets and layouts get Qt parents, which delete them, so the plain pointers need no
// destructor.
TCommentFileDialog::TCommentFileDialog(QWidget* owner, const Texts& texts, TTvPLC& plc)
    : QDialog(owner), plc_(plc) {
  setWindowTitle(QString::fromUtf8(texts.caption));

  GroupBoxFile = new QGroupBox(QString::fromUtf8("档案"), this);
  GroupBoxFile->setObjectName("GroupBoxFile");
  LabelFileName = new QLabel(QString::fromUtf8(texts.fileLabel), GroupBoxFile);
  EditFileName = new QLineEdit(GroupBoxFile);
  EditFileName->setObjectName("EditFileName");
  EditFileName->setMinimumWidth(260);
  LabelFileName->setBuddy(EditFileName);
  ButtonFile = new QPushButton("...", GroupBoxFile);
  ButtonFile->setObjectName("ButtonFile");
  ButtonFile->setFixedWidth(32);
  FileDialog =
      NewTextFileDialog(this, "FileDialog", texts.save, "txt", "Text File [*.txt]|*.txt|All Files [*.*]|*.*");
  auto* file = new QHBoxLayout(GroupBoxFile);
  file->addWidget(LabelFileName);
  file->addWidget(EditFileName, 1);
  file->addWidget(ButtonFile);

  GroupBoxColumns = new QGroupBox(QString::fromUtf8(texts.columnsTitle), this);
  GroupBoxColumns->setObjectName("GroupBoxColumns");
  CheckBoxComment = CheckedBox("CheckBoxComment", texts.comment, GroupBoxColumns);
  CheckBoxDescription = CheckedBox("CheckBoxDescription", texts.description, GroupBoxColumns);
  auto* columns = new QVBoxLayout(GroupBoxColumns);
  columns->addWidget(CheckBoxComment);
  columns->addWidget(CheckBoxDescription);
  columns->addStretch();

  GroupBoxRange = new QGroupBox(QString::fromUtf8(texts.rangeTitle), this);
  GroupBoxRange->setObjectName("GroupBoxRange");
  RangeLayout = new QVBoxLayout(GroupBoxRange);
  auto* kinds = new QGridLayout;
  for (int k = 0; k < kCommentKindBoxes; ++k) {
    KindBoxes[size_t(k)] = CheckedBox(kKindBoxNames[k], texts.kinds[size_t(k)], GroupBoxRange);
    kinds->addWidget(KindBoxes[size_t(k)], k % kKindRows, k / kKindRows);
  }
  RangeLayout->addLayout(kinds);

  TvBtnPanel = NewOkCancelPanel(this);

  auto* groups = new QHBoxLayout;
  groups->addWidget(GroupBoxColumns);
  groups->addWidget(GroupBoxRange, 1);
  auto* all = new QVBoxLayout(this);
  // The dialog keeps to its size hint: it grows when a derived class adds fields to RangeLayout,
  // and the user can't resize it.
  all->setSizeConstraint(QLayout::SetFixedSize);
  all->setContentsMargins(12, 12, 12, 0);
  all->addWidget(GroupBoxFile);
  all->addLayout(groups);
  all->addWidget(TvBtnPanel);

  connect(ButtonFile, &QPushButton::clicked, this, [this] { ButtonFileClick(); });
}

TCommentColumns TCommentFileDialog::Columns() const {
  return {CheckBoxComment->isChecked(), CheckBoxDescription->isChecked()};
}

TCommentKinds TCommentFileDialog::Kinds() const {
  TCommentKinds kinds{};
  for (size_t k = 0; k < kinds.size(); ++k) kinds[k] = KindBoxes[k]->isChecked();
  return kinds;
}

AnsiString TCommentFileDialog::FileName() const { return LocalFilePath(EditFileName->text()); }

// Searches the kind boxes and then the column boxes by object name; a misspelt name gives null, so
// callers must allow for that.
QCheckBox* TCommentFileDialog::CheckBox(const char* name) const {
  for (QCheckBox* box : KindBoxes)
    if (box->objectName() == QLatin1String(name)) return box;
  for (QCheckBox* box : {CheckBoxComment, CheckBoxDescription})
    if (box->objectName() == QLatin1String(name)) return box;
  return nullptr;
}

void TCommentFileDialog::ButtonFileClick() {
  // Starts the file dialog at the name already typed. Cancelling leaves that name as it was.
  if (!EditFileName->text().isEmpty()) FileDialog->selectFile(EditFileName->text());
  if (ExecModal(*FileDialog) == QDialog::Accepted && !FileDialog->selectedFiles().isEmpty())
    EditFileName->setText(FileDialog->selectedFiles().first());
}

// Runs each time the dialog is shown, so a dialog used again is centred again and starts in the
// name field.
void TCommentFileDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  CenterOnScreen(this);
  EditFileName->setFocus();
}

// setResult only stores the code and doesn't hide the dialog. Selecting the whole name lets typing
// replace it.
void TCommentFileDialog::StayOpen() {
  setResult(QDialog::Rejected);
  EditFileName->selectAll();
  EditFileName->setFocus();
}

// On false the warning has been shown and StayOpen has run, so an OK handler has only to return
// without using the name.
bool TCommentFileDialog::FileNameGiven() {
  if (!EditFileName->text().isEmpty()) return true;
  MsgBoxCaption(kTextNoFileName, ToGbk(windowTitle()), MB_OK | MB_ICONEXCLAMATION);
  StayOpen();
  return false;
}

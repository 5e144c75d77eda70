/*
 * Builds a text viewer dialog in code and writes its text to a file the user picks. The save
 * button leads to BitBtnSaveClick, which asks for the path and leaves the writing to SaveLines,
 * whose false result becomes a message.
 */
#include "widgets/TFormDataView.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/QtGbk.h"
#include "platform/Streams.h"
#include "platform/StringList.h"
#include "tvwin/BtnPanel.h"
#include "widgets/PlainMessage.h"

TFormDataView* FormDataView = nullptr;

TFormDataView::TFormDataView(QWidget* owner) : QDialog(owner) {
  setObjectName("FormDataView");
  setWindowTitle("FormDataView");
  resize(480, 360);
  Memo = new QPlainTextEdit(this);
  Memo->setObjectName("Memo");
  Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  TvBtnPanel1 = new TTvBtnPanel(this);
  TvBtnPanel1->setObjectName("TvBtnPanel1");
  TvBtnPanel1->SetOkCaption(ToGbk(QString::fromUtf8("确定")));
  TvBtnPanel1->SetCancelCaption("Cancel");
  // The Help button has no topic behind it.
  TvBtnPanel1->SetHelpCaption(ToGbk(QString::fromUtf8("说明")));
  TvBtnPanel1->setFixedHeight(41);
  BitBtnSave = new QPushButton(QString::fromUtf8("存盘"), this);
  BitBtnSave->setObjectName("BitBtnSave");
  BitBtnSave->setMinimumWidth(75);
  SaveDialog = new QFileDialog(this);
  SaveDialog->setObjectName("SaveDialog");
  SaveDialog->setAcceptMode(QFileDialog::AcceptSave);
  // A name typed without an extension gets this one: diff is saved as diff.txt.
  SaveDialog->setDefaultSuffix("txt");
  SaveDialog->setNameFilters({"[*.txt] (*.txt)", "All Files [*.*] (*)"});

  auto* foot = new QHBoxLayout;
  foot->addWidget(BitBtnSave);
  foot->addWidget(TvBtnPanel1, 1);
  auto* all = new QVBoxLayout(this);
  all->addWidget(Memo, 1);
  all->addLayout(foot);
  connect(BitBtnSave, &QPushButton::clicked, this, [this] { BitBtnSaveClick(); });
}

void TFormDataView::BitBtnSaveClick() {
  // Cancelling ends quietly; only a failed write is reported.
  if (SaveDialog->exec() != QDialog::Accepted || SaveDialog->selectedFiles().isEmpty()) return;
  const QString path = SaveDialog->selectedFiles().front();
  if (!SaveLines(path)) ShowPlainMessage("Cannot create file " + ToGbk(QDir::toNativeSeparators(path)));
}

bool TFormDataView::SaveLines(const QString& path) const {
  TStringList lines;
  lines.SetText(ToGbk(Memo->toPlainText()));
  // Only a failure to create the file turns into false; an exception of another type passes on to
  // the caller.
  try {
    // The path goes in the system's local encoding, while the text above is GBK.
    lines.SaveToFile(path.toLocal8Bit().toStdString());
  } catch (const EFCreateError&) {
    return false;
  }
  return true;
}

/*
 * Holds a comparison report in a read-only memo and writes it out on request. Lines come in as
 * GBK, live in the memo as Unicode text joined by line feeds, and are split and converted back to
 * GBK when saved. The memo is the sole store, so what is saved is what is shown.
 */
#include "link/TFormCmpPLCReport.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/dialogs/DialogPanels.h"
#include "platform/AtomicFile.h"
#include "platform/QtGbk.h"
#include "tvwin/BtnPanel.h"
#include "widgets/NamedControls.h"
#include "widgets/PlainMessage.h"

TFormCmpPLCReport* FormCmpPLCReport = nullptr;

TFormCmpPLCReport::TFormCmpPLCReport(QWidget* owner) : QDialog(owner) {
  setObjectName("FormCmpPLCReport");
  setWindowTitle(QString::fromUtf8("PLC程序比较"));
  resize(520, 400);
  Memo = new QPlainTextEdit(this);
  Memo->setObjectName("Memo");
  Memo->setReadOnly(true);
  // Without wrapping, one report line stays one line on the screen.
  Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  TvBtnPanel1 = NewOkCancelPanel(this, false);
  TvBtnPanel1->setObjectName("TvBtnPanel1");
  BitBtnSave = named_controls::NewButton(this, "BitBtnSave", "差异输出");
  SaveDialog = new QFileDialog(this);
  SaveDialog->setObjectName("SaveDialog");
  SaveDialog->setAcceptMode(QFileDialog::AcceptSave);
  SaveDialog->setDefaultSuffix("txt");
  SaveDialog->setNameFilters({"Txt File [*.txt] (*.txt)"});
  auto* foot = new QHBoxLayout;
  foot->addWidget(BitBtnSave);
  foot->addWidget(TvBtnPanel1, 1);
  auto* all = new QVBoxLayout(this);
  all->addWidget(Memo, 1);
  all->addLayout(foot);
  connect(BitBtnSave, &QPushButton::clicked, this, [this] { BitBtnSaveClick(); });
}

void TFormCmpPLCReport::SetLines(const std::vector<AnsiString>& lines) {
  Memo->clear();
  QStringList text;
  for (const AnsiString& line : lines) text << FromGbk(line);
  // The text is set in one call, and the join puts no line feed after the last line.
  Memo->setPlainText(text.join('\n'));
}

void TFormCmpPLCReport::BitBtnSaveClick() {
  // An accepted dialog without a selected file is treated like Cancel.
  if (SaveDialog->exec() != QDialog::Accepted || SaveDialog->selectedFiles().isEmpty()) return;
  const QString path = SaveDialog->selectedFiles().front();
  if (!SaveLines(path)) ShowPlainMessage("Cannot create file " + ToGbk(QDir::toNativeSeparators(path)));
}

bool TFormCmpPLCReport::SaveLines(const QString& path) const {
  AnsiString text;
  const QString plain = Memo->toPlainText();
  // Splitting an empty string would still give one empty line and write a lone line end; the test
  // makes an empty memo an empty file. Otherwise each line gets its own end, so "A" and "B" become
  // "A\r\nB\r\n".
  if (!plain.isEmpty()) {
    for (const QString& line : plain.split('\n')) text += ToGbk(line) + "\r\n";
  }
  return WriteFileAtomic(path.toLocal8Bit().toStdString(), text.data(), text.size());
}

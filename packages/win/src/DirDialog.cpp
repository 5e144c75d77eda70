#include "tvwin/DirDialog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

#include "platform/QtGbk.h"

namespace {

// The folder to open on: the current one for an empty text, without a final
// separator (the root keeps its one).
QString StartFolder(const AnsiString& directory) {
  QString path =
      directory.empty() ? QDir::currentPath() : QFile::decodeName(QByteArray::fromStdString(directory));
  while (path.size() > 1 && path.endsWith('/')) path.chop(1);
  return path;
}

AnsiString Encoded(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace

TDirDialog::TDirDialog(QObject* owner) : QObject(owner) {}

void TDirDialog::Selected(const QString& path) {
  if (!path.isEmpty()) Directory = Encoded(path);
}

bool TDirDialog::Execute() {
  if (BrowseType == dbtComputer || BrowseType == dbtPrinter) return false;
  QFileDialog dialog(QApplication::activeWindow(), FromGbk(Title));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly, BrowseType == dbtDir);
  dialog_ = &dialog;
  connect(&dialog, &QFileDialog::currentChanged, this, &TDirDialog::Selected);
  connect(&dialog, &QFileDialog::directoryEntered, this, &TDirDialog::Selected);
  const QString start = StartFolder(Directory);
  Directory = Encoded(start);
  dialog.setDirectory(start);
  const bool accepted = dialog.exec() == QDialog::Accepted;
  dialog_ = nullptr;
  // What is selected when the dialog closes counts as a selection too.
  const QStringList selected = dialog.selectedFiles();
  const bool chosen = !selected.isEmpty() && QFileInfo::exists(selected.front());
  if (chosen) Selected(selected.front());
  return accepted && chosen;
}

#include "editor/EditorFileDialogs.h"

#include <QFileDialog>
#include <QStringList>

QFileDialog* NewTextFileDialog(QWidget* parent, const char* name, bool save, const char* defaultExt,
                               const char* filter) {
  auto* dialog = new QFileDialog(parent);
  dialog->setObjectName(name);
  dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // The comment export asks about an existing file itself.
  if (save) dialog->setOption(QFileDialog::DontConfirmOverwrite);
  dialog->setDefaultSuffix(defaultExt);
  const QStringList parts = QString::fromUtf8(filter).split('|');
  QStringList filters;
  // "Text File [*.txt]" shows its pattern once, the way Qt's dialogs show it.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
    filters << parts[i].section('[', 0, 0).trimmed() + " (" + parts[i + 1] + ")";
  dialog->setNameFilters(filters);
  return dialog;
}

AnsiString LocalFilePath(const QString& path) { return path.toLocal8Bit().toStdString(); }

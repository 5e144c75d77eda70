#pragma once
// A file chosen in an open or save dialog that the modal hook answers, as a
// user chooses it: its folder opened and its name in the name field.
// QFileDialog::selectFile leaves a name field that has the focus as it was,
// and a dialog the program keeps and runs again has it focused from its last
// run: the dialog would give the name chosen then.
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

inline void PickFile(QFileDialog& dialog, const QString& path) {
  dialog.selectFile(path);
  if (auto* field = dialog.findChild<QLineEdit*>("fileNameEdit")) field->setText(QFileInfo(path).fileName());
}

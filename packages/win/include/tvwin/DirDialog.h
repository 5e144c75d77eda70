#pragma once
// TDirDialog: lets the user pick a folder, starting at the one in Directory.
// Paths are file-system bytes (they open as they are); the title is GBK.
#include <QObject>
#include <QPointer>

#include "platform/AnsiString.h"

class QFileDialog;

// What may be chosen. This system has no computers or printers to browse, so
// those two choose nothing.
enum TDirDialogBrowseType { dbtDir = 0, dbtComputer = 1, dbtPrinter = 2, dbtEverything = 3 };

class TDirDialog : public QObject {
 public:
  explicit TDirDialog(QObject* owner = nullptr);

  // The text shown in the dialog's title; empty at construction.
  AnsiString Title;
  // The folder selected when the dialog opens (empty: the current folder; a
  // final "/" is dropped, except from the root itself), and the chosen one
  // afterwards. It follows the selection while the dialog is open, so after
  // a cancel it holds the last folder selected.
  AnsiString Directory;
  TDirDialogBrowseType BrowseType = dbtDir;

  // Shows the dialog modally over the active window: true when a folder was
  // chosen (then in Directory). dbtDir shows and takes folders only,
  // dbtEverything files too, and a chosen file is the result; dbtComputer and
  // dbtPrinter give false without a dialog.
  bool Execute();
  // The dialog while it is open, else null.
  QFileDialog* Dialog() const { return dialog_; }

 private:
  void Selected(const QString& path);

  QPointer<QFileDialog> dialog_;
};

#pragma once
// What the report asks of the main window when its caller gave no answer of
// its own: the active editor's selection, the project's file name and its
// tables, and the data password before the tables' contents are printed. The main window installs where it is
// found.
#include "platform/AnsiString.h"

class TTableInfs;
class TTvSectionEdit;

class PrintHost {
 public:
  virtual ~PrintHost() = default;
  // The edit of the active ladder editor; null when no editor is open.
  virtual TTvSectionEdit* ActiveEdit() const = 0;
  // The path of the open project; empty when it has none yet.
  virtual AnsiString ProjectFile() const = 0;
  // The project's tables.
  virtual const TTableInfs& Tables() const = 0;
  // Asks for the data password while it is locked; false when it is not given.
  virtual bool UnlockTableData() = 0;
};

// The main window's host; null while there is no main window.
PrintHost* PrintForms();
// Installs where the host is found (a function that may answer null).
void SetPrintHost(PrintHost* (*find)());

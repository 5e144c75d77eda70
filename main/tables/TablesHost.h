#pragma once
// What the table list and the read-only register editor ask of the main
// window that opens them: the project's tables, its modified mark, the link's
// commands, writing a table to the controller, the status pictures and the
// comment file commands.
#include "model/ChangedAreas.h"

class FrameLink;
class TTableInf;
class TTableInfs;

class TablesHost {
 public:
  virtual ~TablesHost() = default;
  virtual TTableInfs& Tables() = 0;
  // Marks the project modified in that area.
  virtual void SetModified(TModifyKind area) = 0;
  // What the main window's commands ask of the link side.
  virtual FrameLink& CommandLink() = 0;
  // Writes the table to the controller (when one is connected), marks the
  // project modified and copies its values to the status pages; false when
  // the write failed.
  virtual bool WriteTableToPLC(TTableInf* table) = 0;
  // The status bar's pictures follow the controller's state.
  virtual void UpdateStatusImages() = 0;
  // The main window's import and export of the comment file.
  virtual void ImportComments() = 0;
  virtual void ExportComments() = 0;
};

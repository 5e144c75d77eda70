#pragma once
// What the monitor's windows ask of the main window: the project's modified
// mark, the comment area of the program image, the comment commands of its
// menus and the desktop the windows are kept on. The main window installs
// where it is found.
#include <QRect>

#include "model/ChangedAreas.h"

class QAction;

// The main window's comment commands that the comment window offers too.
enum class MainCommentCommand { Import, Export, ClearAll, Relocation };

class MonitorHost {
 public:
  virtual ~MonitorHost() = default;
  // Marks the project modified in that area.
  virtual void SetModified(TModifyKind area) = 0;
  // Writes the comment records into the program image's comment area.
  virtual void StoreCommentsInImage() = 0;
  // Clears the comments of elements the program doesn't use (and their
  // descriptions with deleteEntries).
  virtual void ClearUnusedComments(bool deleteEntries) = 0;
  // The main window's command; null when there is none.
  virtual QAction* CommentCommand(MainCommentCommand command) const = 0;
  // The desktop the main window saw at start; invalid when it saw none.
  virtual QRect DesktopRect() const = 0;
};

// The main window's host; null while there is no main window.
MonitorHost* MonitorForms();
// Installs where the host is found (a function that may answer null).
void SetMonitorHost(MonitorHost* (*find)());

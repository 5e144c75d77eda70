#pragma once
// The views and steps of other parts of the main window that the protection,
// comment and table commands bring up to date: the project menus and tree,
// the comment page, the ladder editors, the status and diagnosis pages, the
// table list dialog and the auto-save step. The form hands the commands an
// implementation; each default does nothing, for a part not in the form yet.
#include <cstdint>

#include "platform/AnsiString.h"

class CommandViews {
 public:
  virtual ~CommandViews() = default;
  // The table lists of the menus and the project tree.
  virtual void RefreshTables() {}
  // The menu lists of the kinds a type or mask selects.
  virtual void RebuildTableMenus(uint32_t /*kinds*/) {}
  virtual void RefreshTableNodes() {}
  // The table list dialog, modal; with checkRanges it runs its range check when shown.
  virtual void ShowTableConfig(bool /*checkRanges*/) {}
  // The element-comment page redraws when it is open and visible.
  virtual void RefreshCommentPage() {}
  // Every ladder editor builds its view again.
  virtual void ReloadEditors() {}
  // One step of the auto-save timer.
  virtual void RunAutoSave() {}
  // Removes a page from the status-page or the diagnosis-page dock.
  virtual void DeletePage(bool /*diagnosis*/, const AnsiString& /*name*/) {}
  virtual void RefreshPages(bool /*diagnosis*/) {}
};

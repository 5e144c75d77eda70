#pragma once
// The main window's own views behind the commands' CommandViews: the table
// menus and tree nodes, the table list dialog, the ladder editors, the status
// pages and the auto-save step.
#include "frame/CommandViews.h"

class TQuillon;

class MainWindowViews : public CommandViews {
 public:
  explicit MainWindowViews(TQuillon& form) : form_(form) {}
  void RefreshTables() override;
  void RebuildTableMenus(uint32_t kinds) override;
  void RefreshTableNodes() override;
  void ShowTableConfig(bool checkRanges) override;
  void RefreshCommentPage() override;
  void ReloadEditors() override;
  void RunAutoSave() override;
  void DeletePage(bool diagnosis, const AnsiString& name) override;
  void RefreshPages(bool diagnosis) override;

 private:
  TQuillon& form_;
};

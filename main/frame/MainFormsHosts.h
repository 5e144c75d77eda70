#pragma once
// What the forms of the link, hardware, monitor, print and table areas ask of
// the main window, answered by it. The areas find it through the global main
// form (Quillon), so a form shown while there is none stands alone.
#include "hardware/HardwareHost.h"
#include "link/LinkFormsHost.h"
#include "monitor/MonitorHost.h"
#include "print/PrintHost.h"
#include "tables/TablesHost.h"

class TQuillon;

class MainFormsHosts final : public LinkFormsHost,
                             public HardwareHost,
                             public MonitorHost,
                             public PrintHost,
                             public TablesHost {
 public:
  explicit MainFormsHosts(TQuillon& form) : form_(form) {}

  // Every area finds the hosts of the global main form from now on.
  static void Install();

  // LinkFormsHost and HardwareHost
  QWidget& Owner() const override;
  TComm* Comm() const override;
  void SetClockInterval(int ms) override;
  QProgressBar* Gauge() const override;
  const TNamingTable& Naming() const override;
  AnsiString ModelName() const override;
  const std::vector<TModuleEntry>* IOModules() const override;
  bool LinkOpen() const override;
  // MonitorHost and TablesHost
  void SetModified(TModifyKind area) override;
  void StoreCommentsInImage() override;
  void ClearUnusedComments(bool deleteEntries) override;
  QAction* CommentCommand(MainCommentCommand command) const override;
  QRect DesktopRect() const override;
  // PrintHost
  TTvSectionEdit* ActiveEdit() const override;
  AnsiString ProjectFile() const override;
  const TTableInfs& Tables() const override;
  bool UnlockTableData() override;
  // TablesHost
  TTableInfs& Tables() override;
  FrameLink& CommandLink() override;
  bool WriteTableToPLC(TTableInf* table) override;
  void UpdateStatusImages() override;
  void ImportComments() override;
  void ExportComments() override;

 private:
  TQuillon& form_;
};

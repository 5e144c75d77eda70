#pragma once
// What the program model asks of the main window: its status bar panels,
// its notices, its busy cursor, the project's model and module lists, the
// naming table, the module database as the model reads it, the message
// window and the ladder editors.
#include <memory>
#include <vector>

#include "link/LinkTiming.h"
#include "model/ModelHost.h"
#include "model/ModuleCatalog.h"

class LinkTransports;
class TQuillon;

class MainFormHost : public ModelNotices,
                     public ModelBusyCursor,
                     public ModelStatusBar,
                     public ModelMainWindow,
                     public ModelMessageWindow,
                     public ModelEditors,
                     public ModelLinkForms,
                     public ModelRunGuard {
 public:
  explicit MainFormHost(TQuillon& form);
  ~MainFormHost() override;

  void ShowMessage(const AnsiString& text) override;
  void ShowDebugMessage(const AnsiString& text) override;
  int ShowBox(const AnsiString& text, int captionId, int flags) override;
  void SetBusy(bool busy) override;
  void SetPanelText(int panel, const AnsiString& text) override;

  uint8_t LinkState() const override;
  bool CommentsInProgram() const override;
  AnsiString SeriesName(int index) const override;
  bool IsBoardModule(const AnsiString& name) const override;
  int OemNumber() const override;
  bool OemActive() const override;
  AnsiString ProjectModelName() const override;
  std::vector<AnsiString> IOModules() const override;
  void ClearIOModules() override;
  void AddIOModule(const AnsiString& name) override;
  void ClearPLCIOModules() override;
  void AddPLCIOModule(const AnsiString& name) override;
  // The registers of tables and configuration areas are marked used too.
  void UseCheckDone() override;

  // The message window, made (docked at the bottom panel) when a line or
  // the window is asked for; it comes to life after the main window.
  void ClearCheckMessages() override;
  void ShowDocked() override;
  void AddMessage(uint32_t message, uint32_t position, int32_t reserved, const AnsiString& text) override;

  // The form's ladder editor windows.
  bool ConfirmReplace(const std::vector<AnsiString>& lines) override;
  void RenameSection(const AnsiString& oldName, const AnsiString& newName) override;
  void ShowNetwork(TTvSection* section, int index) override;
  void RebuildAll() override;
  bool ScanPaused() const override;
  bool RunEditOption() const override;

  // The controller link's forms. The communication-trace window's lines are
  // kept here until the window exists.
  void ActionOffLine() override;
  void SetLinkState(uint8_t state) override;
  void UpdateStatusImages() override;
  void Beep() override;
  bool TraceLinkTicked() const override;
  void AddTraceLine(const AnsiString& line) override;
  bool DebugMode() const override;
  bool BlockOperationRunning() const override;
  void SetRunPopup(bool run) override;
  // The form restricts no models: every controller passes that check.
  bool SpecificModelRange(uint16_t&, uint16_t&) const override { return false; }
  // OEM configurations 2 and 6 accept only the models their module file renames.
  bool IsUnknownOemModule(const AnsiString& model) const override;
  const std::vector<AnsiString>& TraceLines() const { return traceLines_; }
  // The status bar's gauge; the end of a monitoring round repaints every
  // editor and lets a visible status page refresh.
  void SetGauge(bool visible, int position) override;
  void MonitorRoundDone() override;
  void ProjectInformation() override;
  // The area label of the block job's progress window.
  void ShowProgressLabel(const AnsiString& text) override;
  // The system-backup window's area and hint labels; the comparisons'
  // progress window, summary, report and register list (CompareHost.cpp).
  bool SysBackAreaEnabled(SysBackArea area) const override;
  void ShowSysBackHint(SysBackArea area, const AnsiString& text) override;
  void ShowCompareProgress(int captionId) override;
  void SetCompareProgress(int position) override;
  bool CompareCancelled() const override;
  void CloseCompareProgress() override;
  void ShowCompareSummary(const std::vector<AnsiString>& counts,
                          const std::vector<AnsiString>& lines) override;
  void ShowRegisterDiffs(const std::vector<AnsiString>& lines) override;

  // The RUN guard's dialogs: TFormRunEditMode's choice, and TFormRunEditWarn
  // shown again only while its box "not again" was cleared.
  Choice AskRunEditMode() override;
  bool WarnRunEdit() override;
  void SetRunEditWarned() override { runEditWarned_ = true; }
  void SetRunEditMode(bool on) override;
  int AbandonRunEditBlock() override;
  void KeepRunEditBlock() override;

  // The link's transports over the form's serial component and server
  // socket; made with the first Host() after the form's components.
  LinkTransports& Transports();

  // Takes the module database as it was loaded.
  void CatalogModules();
  // The model's host with these parts; the central PLC object is its link.
  ModelHost Host();

 private:
  TQuillon& form_;
  int busy_ = 0;
  ModuleCatalog catalog_;
  std::vector<AnsiString> traceLines_;
  bool runEditWarned_ = false;
  std::unique_ptr<LinkTransports> transports_;
  SteadyLinkClock clock_;
  std::unique_ptr<FormLinkTimers> timers_;
  EventLoopWait wait_;
};

// The main menu's import and export submenus: element comments and status
// pages through their dialogs; imported pages join the status page window
// under free names and may write their values into the controller.
#include <QAction>
#include <QMenu>
#include <QTableView>

#include "editor/TFormExportComment.h"
#include "editor/TFormImportComment.h"
#include "frame/TQuillon.h"
#include "frame/core/StatusPageImport.h"
#include "model/TTvPLC.h"
#include "monitor/TFormDockStatusPage.h"
#include "platform/StringTable.h"
#include "tables/TFormExportStatus.h"
#include "tables/TFormImportStatus.h"
#include "tables/core/ExchangeFile.h"
#include "tvutil/MsgBox.h"
#include "widgets/ModalHook.h"

namespace {

constexpr int kImportCaption = 6900, kExportCaption = 6901;  // "汇入", "汇出"
constexpr int kImported = 6903, kExported = 6905;
constexpr int kAskWriteValues = 6916;  // "是否将监视页内的状态值写回PLC?"
constexpr TModifyKind kCommentArea = '4';
constexpr int kUsagePanel = 6;

QString Text(int id) { return QString::fromStdString(LoadStrUtf8(id)); }

QAction* NewAction(QMenu* menu, const char* caption, const char* name) {
  QAction* a = menu->addAction(QString::fromUtf8(caption));
  a->setObjectName(name);
  return a;
}

// The values go to the controller through the main window's link; what it
// does not take is told by the import's watch.
class LinkValueWriter final : public StatusValueWriter {
 public:
  explicit LinkValueWriter(FrameLink& link) : link_(link) {}
  void SetBit(const AnsiString& ref, bool on) override {
    PLC->TellNotTaken(link_.SendBitControl(ref, on ? '3' : '4'));
  }
  void WriteWord(const AnsiString& ref, uint16_t value) override {
    PLC->TellNotTaken(link_.WriteRegisters(ref, &value, 1));
  }
  void WriteDoubleWord(const AnsiString& ref, uint32_t value) override {
    PLC->TellNotTaken(link_.WriteRegister32(ref, value));
  }

 private:
  FrameLink& link_;
};

}  // namespace

void TQuillon::CreateExchangeActions() {
  MMImport = MMFile->addMenu(Text(kImportCaption));
  MMImport->setObjectName("MMImport");
  MMExport = MMFile->addMenu(Text(kExportCaption));
  MMExport->setObjectName("MMExport");
  // Before the exit command's separator.
  QAction* exitSeparator = MMFile->actions().value(MMFile->actions().indexOf(ActionExit) - 1);
  MMFile->insertActions(exitSeparator, {MMImport->menuAction(), MMExport->menuAction()});
  ActionImport = MMImport->menuAction();
  ActionImport->setObjectName("ActionImport");
  ActionExport = MMExport->menuAction();
  ActionExport->setObjectName("ActionExport");

  ActionImportComment = NewAction(MMImport, "批注说明", "ActionImportComment");
  ActionImportStatus = NewAction(MMImport, "监视页", "ActionImportStatus");
  ActionImportROR = NewAction(MMImport, "唯读寄存器器", "ActionImportROR");
  ActionExportComment = NewAction(MMExport, "批注说明", "ActionExportComment");
  ActionExportStatus = NewAction(MMExport, "监视页", "ActionExportStatus");
  ActionExportROR = NewAction(MMExport, "唯读寄存器器", "ActionExportROR");
  connect(ActionImportComment, &QAction::triggered, this, [this] { ActionImportCommentExecute(); });
  connect(ActionExportComment, &QAction::triggered, this, [this] { ActionExportCommentExecute(); });
  connect(ActionImportStatus, &QAction::triggered, this, [this] { ActionImportStatusExecute(); });
  connect(ActionExportStatus, &QAction::triggered, this, [this] { ActionExportStatusExecute(); });
  for (QMenu* menu : {MMFile, MMImport, MMExport})
    connect(menu, &QMenu::aboutToShow, this, &TQuillon::UpdateExchangeActions);
  UpdateExchangeActions();
}

void TQuillon::UpdateExchangeActions() {
  const bool open = LinkState != 0;
  for (QAction* a : {ActionImport, ActionExport, ActionImportComment, ActionImportStatus})
    a->setEnabled(open);
  ActionExportComment->setEnabled(open && !PLC->Host().link->IsRun());
  ActionExportStatus->setEnabled(open && FormDockStatusPage && FormDockStatusPage->Pages.Count() > 0);
}

// The comment dialogs live until the program ends, beyond any one main form.
void TQuillon::ActionImportCommentExecute() {
  const std::optional<TCommentImport> outcome = ImportCommentsCommand(nullptr);
  if (!outcome) return;
  // What shows comments shows the imported ones, before the import is reported done.
  Views->RefreshCommentPage();
  SetStatusPanelText(kUsagePanel, PLC->ProjectMem->GetUsageText());
  Views->ReloadEditors();
  // The lines before a refused comment are stored all the same.
  SetModified(true, kCommentArea);
  // A refused comment has said why the import stopped: it is not done.
  if (*outcome == TCommentImport::Done) InformationBox(kImported, kImportCaption);
}

void TQuillon::ActionExportCommentExecute() { ExportCommentsCommand(nullptr); }

void TQuillon::ActionExportStatusExecute() {
  TFormDockStatusPage& window = StatusPageForm();
  if (!FormExportStatus) FormExportStatus = new TFormExportStatus(this);
  FormExportStatus->SetSource(window.Pages, window.ViewComment,
                              MakeExportFileHeader(Naming, ModelName, *PLC->ProjectMem));
  if (ExecModal(*FormExportStatus) == QDialog::Accepted) InformationBox(kExported, kExportCaption);
}

void TQuillon::ActionImportStatusExecute() {
  if (!FormImportStatus) FormImportStatus = new TFormImportStatus(this);
  if (ExecModal(*FormImportStatus) != QDialog::Accepted) return;

  const ModelLink& link = *PLC->Host().link;
  bool writeValues = link.Connected() && MsgBox(kAskWriteValues, kImportCaption,
                                                MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
  if (writeValues && link.IsRun() && !CommandLink->CheckRunEdit()) writeValues = false;

  LinkValueWriter writer(*CommandLink);
  TFormDockStatusPage& window = StatusPageForm();
  PLC->TellRefusedWrite([&] {
    for (const TPageToWrite& chosen : FormImportStatus->SelectedPages()) {
      if (!chosen.Page) continue;
      TTvStatusPage* page = window.AddPage(window.GetUniquePageName(chosen.Name));
      if (!page) continue;
      CopyStatusPage(*chosen.Page, *page, writeValues ? &writer : nullptr);
    }
    return true;
  });
  InformationBox(kImported, kImportCaption);
  window.PagesLoaded();
  ShowDockForm(&window, window.StringGrid);
  RefreshStatusPages();
  SetModified(true, kNoArea);
}

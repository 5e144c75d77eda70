// The project's lists in the menus (units, tables, status pages, recent
// files) and in the project tree, kept in step with the model.
#include <QAction>
#include <QMenu>
#include <QSplitter>
#include <QToolBar>
#include <algorithm>

#include "frame/TFormDockProjView.h"
#include "frame/TQuillon.h"
#include "hardware/core/ModuleDatabase.h"
#include "model/TTvPLC.h"
#include "monitor/TFormDockStatusPage.h"
#include "monitor/TFormDockSysCdMoniPage.h"
#include "platform/QtGbk.h"
#include "tvutil/RecentList.h"
#include "widgets/dock/DockOps.h"
#include "widgets/dock/TDockPanel.h"

namespace {

struct ListEntry {
  AnsiString name;
  int image;
};

// The table lists: the kind bits that rebuild them, their anchors and the
// kinds they list.
struct TableList {
  uint32_t bits;
  const char *mainAnchor, *popupAnchor;
  uint32_t mask;
};
// clang-format off
constexpr TableList kTableLists[] = {
  {0x01,         "MMASCIITabSeparator",   "PMASCIITabSeparator",   0x00000001},
  {0x02 | 0x04,  "MMLinkTabSeparator",    "PMLinkTabSeparator",    0x20000006},
  {0x08,         "MMMotionPTabSeparator", "PMMotionPTabSeparator", 0x10000008},
  {0x10 | 0x100, "MMMotionCTabSeparator", "PMMotionCTabSeparator", 0x20000110},
  {0x20,         "MMULinkSeparator",      "PMULinkTabSeparator",   0x20000020},
  {0x40,         "MMURegSeparator",       "PMURegTabSeparator",    0x00000040},
  {0x80,         "MMMLinkSeparator",      "PMMLinkTabSeparator",   0xA0000080},
};

struct TablePicture {
  uint32_t type;
  int image;
};
constexpr TablePicture kTablePictures[] = {
  {ttASCII, 81}, {ttUReg, 97}, {ttMotionP, 83}, {ttLinkTable, 82}, {ttHSLinkTable, 86},
  {ttMotionC, 84}, {ttMotionM, 84}, {ttULink, 96}, {ttMBus, 98},
};
// clang-format on
constexpr int kUnitPicture = 71, kPagePicture = 80;
constexpr uint32_t kAllKinds = 0x1FF;
// Controllers from this CPU type code tell their model and modules.
constexpr uint16_t kFirstModuleListCpu = 1024;

int TablePictureOf(uint32_t type) {
  for (const TablePicture& p : kTablePictures)
    if (p.type == type) return p.image;
  return -1;
}

std::vector<ListEntry> UnitEntries(const SectionList& list) {
  std::vector<ListEntry> out;
  for (int i = 0; i < list.Count(); ++i) out.push_back({list.Strings(i), kUnitPicture});
  return out;
}

}  // namespace

// What an item of a list does when chosen; null: the list's window is not
// part of the program yet, and its items only list the entries.
using ListCommand = void (*)(TQuillon& form, QAction* item);

static void OpenUnitItem(TQuillon& form, QAction* item) {
  form.SectionExecute(item->data().toByteArray().toStdString());
}
static void OpenTableItem(TQuillon& form, QAction* item) { form.TableExecute(item); }
static void OpenPageItem(TQuillon& form, QAction* item) {
  form.StatusPageExecute(item->data().toByteArray().toStdString());
}

// Deletes every item after the anchor in its menu, then appends one per
// entry. Each item names its entry in its data.
static void RebuildList(TQuillon* form, const char* anchorName, const std::vector<ListEntry>& entries,
                        ListCommand command) {
  QAction* anchor = form->findChild<QAction*>(anchorName);
  auto* menu = anchor ? qobject_cast<QMenu*>(anchor->parent()) : nullptr;
  if (!menu) return;
  const QList<QAction*> items = menu->actions();
  for (qsizetype i = items.indexOf(anchor) + 1; i < items.size(); ++i) {
    menu->removeAction(items[i]);
    // Later: the item may be the one whose command rebuilds the list.
    items[i]->deleteLater();
  }
  for (const ListEntry& e : entries) {
    QAction* item = menu->addAction(FromGbk(e.name));
    item->setData(QByteArray::fromStdString(e.name));
    if (e.image >= 0 && size_t(e.image) < form->ImageListMain.size())
      item->setIcon(form->ImageListMain[size_t(e.image)]);
    if (command == nullptr)
      item->setEnabled(false);
    else
      QObject::connect(item, &QAction::triggered, form, [form, item, command] { command(*form, item); });
  }
}

void TQuillon::ShowProjectRoot() {
  if (FormDockProjView) FormDockProjView->NewTree(Format("%s [%s]", ProjectName.c_str(), ModelName.c_str()));
  if (!PLC->Host().link->Connected()) ListProjectIO();
}

void TQuillon::RefreshProjectRoot() {
  if (FormDockProjView)
    FormDockProjView->SetRootText(Format("%s [%s]", ProjectName.c_str(), ModelName.c_str()));
  ListPLCIO();
}

// Adds the module lines packed in text, each ended by a zero byte, to a list of the tree.
static void AddModuleLines(TFormDockProjView& tree, bool plcList, const AnsiString& text) {
  for (size_t at = 0, end; at < text.size(); at = end + 1) {
    end = text.find('\0', at);
    if (end == AnsiString::npos) end = text.size();
    tree.AddModuleNode(plcList, false, text.substr(at, end - at));
  }
}

// The project's main-unit line of the I/O lists; false when the module
// database does not know the model.
static bool ProjectMainUnitLine(const AnsiString& model, AnsiString& line) {
  int inputs = 0, outputs = 0;
  uint16_t maxOS = 0, minOS = 0;
  if (!PLC->FindMainUnit(model, inputs, maxOS, minOS, outputs)) return false;
  line = Format("0.%s : DI:X0~X%d,DO:Y0~Y%d", model.c_str(), inputs - 1, outputs - 1);
  return true;
}

void TQuillon::ListProjectIO() {
  if (!FormDockProjView) return;
  FormDockProjView->ClearModuleNodes(false);
  AnsiString line;
  if (!ProjectMainUnitLine(ModelName, line)) return;
  FormDockProjView->AddModuleNode(false, true, line);
  AnsiString lines;
  if (PLC->GetIOModulesText(lines)) AddModuleLines(*FormDockProjView, false, lines);
  if (!PLC->Host().link->Connected()) return;
  bool analog = false;
  FormDockProjView->CompareModuleLists(true, analog);
  if (Naming.Oem.Active) FormDockProjView->MarkUnknownModules(true);
}

void TQuillon::ListPLCIO() {
  if (!FormDockProjView) return;
  TFormDockProjView& tree = *FormDockProjView;
  const ModelLink& link = *PLC->Host().link;
  const uint8_t transfer = link.TransferMode();
  // The simulator has no expansion modules to read.
  const bool controller = link.Connected() && !link.Simulating();
  // Offline only the project's own list is shown, with no comparison.
  const auto listOffline = [this, &tree] {
    tree.ClearModuleNodes(true);
    tree.ResetProjectModulesMark();
    ListProjectIO();
  };
  if (controller && (transfer == xmNone || transfer == xmIdle)) {
    // A project without a list of its own (read from this controller) takes the controller's.
    const bool ownList = tree.HasProjectModules();
    tree.ClearModuleNodes(true);
    if (!ownList) tree.ClearModuleNodes(false);
    if (link.CPUType() < kFirstModuleListCpu) return;
    AnsiString text, line;
    tree.AddModuleNode(true, true, PLC->GetModelText(true, true, text));
    if (!ownList && ProjectMainUnitLine(ModelName, line)) tree.AddModuleNode(false, true, line);
    AnsiString lines;
    // A list the controller did not give is told: the branch would show it
    // without modules.
    const bool read =
        PLC->TellUnansweredRead([&] { return PLC->ReadIOModulesText(lines, 1, !ownList, true); });
    // The user may have given the link up while the modules were read.
    if (!link.Connected()) return listOffline();
    if (read) {
      AddModuleLines(tree, true, lines);
      if (!ownList) AddModuleLines(tree, false, lines);
    }
    bool analog = false;
    tree.CompareModuleLists(true, analog);
    tree.MarkPLCModulesVersion();
    if (Naming.Oem.Active) tree.MarkUnknownModules(true);
  } else if (!controller || transfer == xmReadProject) {
    listOffline();
  }
}

void TQuillon::RebuildSectionMenus() {
  for (bool main : {true, false}) {
    const std::vector<ListEntry> entries = UnitEntries(main ? PLC->MainSections : PLC->SubSections);
    RebuildList(this, main ? "MMMainSeparator" : "MMSubSeparator", entries, OpenUnitItem);
    RebuildList(this, main ? "PMMainSeparator" : "PMSubSeparator", entries, OpenUnitItem);
  }
}

void TQuillon::RefreshMainSections() {
  if (FormDockProjView) FormDockProjView->RefreshProgramNodes();
  const std::vector<ListEntry> entries = UnitEntries(PLC->MainSections);
  RebuildList(this, "MMMainSeparator", entries, OpenUnitItem);
  RebuildList(this, "PMMainSeparator", entries, OpenUnitItem);
}

void TQuillon::RefreshSubSections() {
  if (FormDockProjView) FormDockProjView->RefreshProgramNodes();
  const std::vector<ListEntry> entries = UnitEntries(PLC->SubSections);
  RebuildList(this, "MMSubSeparator", entries, OpenUnitItem);
  RebuildList(this, "PMSubSeparator", entries, OpenUnitItem);
}

void TQuillon::RebuildStatusPageMenus() {
  std::vector<ListEntry> entries;
  if (FormDockStatusPage) {
    const TTvPageList<TTvStatusPage>& pages = FormDockStatusPage->Pages;
    for (int i = 0; i < pages.Count(); ++i) entries.push_back({pages.Name(i), kPagePicture});
  }
  RebuildList(this, "MMStatusSeparator", entries, OpenPageItem);
  RebuildList(this, "PMStatusSeparator", entries, OpenPageItem);
}

static void OpenDiagPageItem(TQuillon& form, QAction* item) {
  form.SysCdMoniPageExecute(item->data().toByteArray().toStdString());
}

void TQuillon::RefreshDiagPages() {
  std::vector<ListEntry> entries;
  if (FormDockSysCdMoniPage) {
    const TTvPageList<TTvSysCdMoniPage>& pages = FormDockSysCdMoniPage->Pages;
    for (int i = 0; i < pages.Count(); ++i) entries.push_back({pages.Name(i), kPagePicture});
  }
  RebuildList(this, "MMSysCdMoniSeparator", entries, OpenDiagPageItem);
  RebuildList(this, "PMSysCdMoniSeparator", entries, OpenDiagPageItem);
}

void TQuillon::RefreshStatusPages() {
  if (FormDockProjView) FormDockProjView->RefreshStatusPageNodes();
  RebuildStatusPageMenus();
}

int TQuillon::RebuildTableMenus(uint32_t kindBits) {
  for (const TableList& l : kTableLists) {
    if (!(kindBits & l.bits)) continue;
    std::vector<ListEntry> entries;
    for (int i = 0; i < Tables.Count(); ++i) {
      const TTableInf& t = *Tables.Items(i);
      if (TableTypeInMask(t.Type, l.mask)) entries.push_back({t.Name, TablePictureOf(t.Type)});
    }
    RebuildList(this, l.mainAnchor, entries, OpenTableItem);
    RebuildList(this, l.popupAnchor, entries, OpenTableItem);
  }
  return 1;
}

void TQuillon::RefreshTables() {
  RebuildTableMenus(kAllKinds);
  if (FormDockProjView) FormDockProjView->RefreshTableNodes();
}

void TQuillon::RefreshRecentMenus() {
  auto open = [this](QAction* item) { RecentFileExecute(item); };
  RecentList.UpdatePopMenu(PMRecentFile, open);
  RecentList.UpdatePopMenu(MMRecentFile, open);
}

bool TQuillon::IsKnownModel() {
  return Modules.FindMainUnit(ModelName) != nullptr || ModelName.compare(0, 6, "KD-71R") == 0;
}

void TQuillon::ActionViewProjectExecute() {
  // A closed tree page comes back docked in the left panel.
  if (!FormDockProjView || !FormDockProjView->isHidden()) return;
  ManualDock(FormDockProjView, PanelLeft, alLeft);
  ShowDockForm(FormDockProjView);
  // A quarter of a small window cuts the branch captions short: the tree
  // takes the room they need, up to half the client area.
  const int need = std::min(FormDockProjView->sizeHint().width(), DockClientSize(this).width() / 2);
  if (FormDockProjView->HostDockSite() == PanelLeft && PanelLeft->width() < need) {
    const QList<int> sizes = SplitterLeft->sizes();
    SplitterLeft->setSizes({need, sizes.value(0) + sizes.value(1) - need});
  }
}

void TQuillon::ShowDockPanel(TDockPanel* panel, bool open, QWidget* control) {
  ::ShowDockPanel(panel, open, control);
}

void TQuillon::ShowDockForm(TFormDock* page, QWidget* focus) { ::ShowDockForm(page, focus); }

void TQuillon::PressLadderToolButton(int code) {
  for (QAction* a : ToolBarLadder->actions())
    if (a->property("Tag").toInt() == code && a->isCheckable()) {
      a->setChecked(true);
      return;
    }
}

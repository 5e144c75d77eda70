// The naming table's defaults, the OEM configuration read at start-up and
// the OEM look applied once all forms exist.
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QTreeWidget>

#include "frame/TFormAbout.h"
#include "frame/TFormDockProjView.h"
#include "frame/TQuillon.h"
#include "frame/core/OemFiles.h"
#include "hardware/TFormSelModelIO.h"
#include "hardware/core/ModuleDatabase.h"
#include "link/TFormSchPLCSer.h"
#include "platform/Paths.h"
#include "platform/QtGbk.h"
#include "widgets/FileFilters.h"
#include "widgets/FrameIcons.h"
#include "widgets/PlainMessage.h"

namespace {

// Caption and pattern alternate between the bars, and several patterns of one entry are split by
// semicolons.
constexpr const char* kProjectFilter = "Quillon for Win [*.qxl]|*.qxl|All file [*.*]|*.*";
// File names are case-sensitive here: both spellings of each extension.
constexpr const char* kOpenFilter = "Quillon File [*.qxl,*.zrd]|*.qxl;*.QXL;*.zrd;*.ZRD|All file [*.*]|*.*";
constexpr const char* kBackupFilter = "System File [*.jsb]|*.jsb|All Files [*.*]|*.*";
// The restore also takes register backups.
constexpr const char* kRestoreFilter =
    "System File [*.jsb,*.xrd]|*.jsb;*.JSB;*.xrd;*.XRD|All Files [*.*]|*.*";
// Slots of ImageListMain, of the project view's ImageList and of ImageListStatus that ApplyOemLook
// overwrites.
constexpr int kMainIcon = 2;
constexpr int kTreeRootIcon = 0;
constexpr int kStatusOnLine = 5, kStatusOffLine = 6;

// A menu left without a visible item is greyed rather than opening empty.
void GreyEmptyMenu(QMenu* menu) {
  // Counts the actions' own visible flags, so it works while the menu is closed. Separators don't
  // count, but a visible item that is disabled does.
  bool any = false;
  for (QAction* a : menu->actions()) any |= a->isVisible() && !a->isSeparator();
  if (!any) menu->menuAction()->setEnabled(false);
}

}  // namespace

void TQuillon::SetFileDialog(QFileDialog* dialog, const AnsiString& defaultExt, const AnsiString& filter) {
  SetFileDialogFilter(dialog, defaultExt, filter);
}

// Has to run before ApplyOemLook, which replaces the title and the dialog filters set here; run
// afterwards, it would put the built-in ones back.
void TQuillon::SetDefaultNames() {
  setWindowTitle("Quillon");
  Naming.SetDefaults();
  SetFileDialog(OpenDialog, "qxl", kOpenFilter);
  SetFileDialog(SaveDialog, "qxl", kProjectFilter);
  SetFileDialog(OpenDialogJSB, "jsb", kRestoreFilter);
  SetFileDialog(SaveDialogJSB, "jsb", kBackupFilter);
  OpenDialogJSB->setWindowTitle(QString::fromUtf8("开启PLC系统备份文件"));
  SaveDialogJSB->setWindowTitle(QString::fromUtf8("储存PLC系统备份文件"));
}

void TQuillon::ReadOemConfig() {
  // Cleared first, so that the early return below leaves the OEM state off and the defaults in
  // force.
  Naming.Oem.Active = false;
  TOemFiles files = ReadOemFiles(ProgramDir(), CryptLibOEM);
  if (!files.Active) return;
  Naming.ReadOemKeys(files.Modules, files.Tag);
  // A model that is already chosen wins; the OEM's model only fills an empty one. The keys must be
  // read before this line, since it takes its value from Naming.Oem.
  if (NewProjectModel.empty()) NewProjectModel = Naming.Oem.NewProjectModel;
  // The database gets a pointer into the local files, which ends with this method.
  LoadModuleDatabase(&files.Modules);
}

// Puts Naming.Oem over the defaults. An empty OEM text means that the default stays, and forms
// that may not exist are tested before use.
void TQuillon::ApplyOemLook() {
  const TOemNaming& oem = Naming.Oem;
  QIcon icon = OemProgramIcon(oem.Number);
  setWindowIcon(icon);
  // The application's icon serves the windows that have no icon of their own; the line above
  // covers only the main form.
  QApplication::setWindowIcon(icon);
  ImageListMain[kMainIcon] = icon;
  // The project tree's root carries the program's picture too.
  if (FormDockProjView && !FormDockProjView->ImageList.empty()) {
    FormDockProjView->ImageList[kTreeRootIcon] = icon;
    // topLevelItem(0) is null while the tree has no root. The list slot is replaced in either
    // case.
    if (QTreeWidgetItem* root = FormDockProjView->TreeView->topLevelItem(0))
      FormDockProjView->SetImage(root, kTreeRootIcon);
  }
  ImageListStatus[kStatusOnLine] = OemOnLineIcon(oem.Number);
  ImageListStatus[kStatusOffLine] = OemOffLineIcon(oem.Number);

  // The file is opened only to learn whether it can be read, and closes at the end of the block. A
  // failure is reported, and the rest of the look is still applied.
  if (!oem.AboutJpg.empty()) {
    AnsiString path = ProgramDir() + "/" + oem.AboutJpg;
    QFile picture(QString::fromLocal8Bit(path.c_str()));
    if (!picture.open(QIODevice::ReadOnly)) ShowPlainMessage(Format("cannot open %s", path.c_str()));
  }
  if (FormAbout) FormAbout->ApplyOem(oem, QString::fromLocal8Bit(ProgramDir().c_str()));
  if (!oem.ProgramTitle.Empty()) setWindowTitle(FromGbk(oem.ProgramTitle.Get()));

  // Extension and filter fall back separately: an OEM that gives the extension "abc" but no filter
  // gets "abc" together with kProjectFilter.
  AnsiString projectExt = oem.ProjectExt.empty() ? AnsiString("qxl") : oem.ProjectExt;
  AnsiString projectFilter = oem.ProjectFilter.empty() ? AnsiString(kProjectFilter) : oem.ProjectFilter;
  SetFileDialog(OpenDialog, projectExt, projectFilter);
  SetFileDialog(SaveDialog, projectExt, projectFilter);
  AnsiString backupExt = oem.BackupExt.empty() ? AnsiString("jsb") : oem.BackupExt;
  AnsiString backupFilter = oem.BackupFilter.empty() ? AnsiString(kBackupFilter) : oem.BackupFilter;
  SetFileDialog(OpenDialogJSB, backupExt, backupFilter);
  SetFileDialog(SaveDialogJSB, backupExt, backupFilter);

  // rfind from position 0 is a test for a prefix: "NO" and "NONE" hide the items, while "VNO" and
  // an empty text leave them shown.
  if (oem.SeriesVke.Get().rfind("NO", 0) == 0) {
    MMCodeSize->menuAction()->setVisible(false);
    for (QAction* item : {N8K13K1, N13K8K1, N13K20K1}) item->setVisible(false);
    if (FormSchPLCSer) FormSchPLCSer->RadioButtonVke->hide();
  }
  if (FormSchPLCSer && !oem.SeriesVks.Empty())
    FormSchPLCSer->RadioButtonVks->setText(FromGbk(oem.SeriesVks.Get()));
  if (!oem.RegHelp) MMRegHelp->setVisible(false);
  if (!oem.FunHelp) MMFunHelp->setVisible(false);
  // Must follow the hiding above, because it judges the items by their visibility now. It can only
  // grey a menu, never enable it again.
  GreyEmptyMenu(MMProject);
  GreyEmptyMenu(MMHelp);
  if (FormSelModelIO) {
    // Pairs each label with its OEM text; a label whose text is empty keeps its present wording.
    const std::pair<QLabel*, const AnsiString*> labels[] = {
        {FormSelModelIO->LabelSeriesTMsg, &oem.SeriesLabel},
        {FormSelModelIO->LabelPointsTMsg, &oem.PointsLabel},
        {FormSelModelIO->LabelModelTMsg, &oem.ModelLabel}};
    for (const auto& [label, text] : labels)
      if (!text->empty()) label->setText(FromGbk(*text));
  }
  ApplyOemNames();
}

// The callback looks up one module name in Modules. The result is assigned through the pointer, so
// SpecialModuleNames must already point to an object, and whoever shares that object sees the new
// names.
void TQuillon::ApplyOemNames() {
  *SpecialModuleNames = Naming.ApplyOemNames([](const AnsiString& name) { return Modules.OemNameOf(name); });
}

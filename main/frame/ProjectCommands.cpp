// The File commands: new project, open, recent files, save, save as, close,
// exit, and the auto-save copy beside the program.
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>

#include "editor/TFormDockInstCode.h"
#include "editor/TFormDockMessage.h"
#include "editor/TTvSectionList.h"
#include "frame/TFormProject.h"
#include "frame/TQuillon.h"
#include "frame/core/ProjectFile.h"
#include "hardware/core/ModuleDatabase.h"
#include "model/TTvPLC.h"
#include "monitor/TFormDockStatusPage.h"
#include "platform/Paths.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "tvutil/MsgBox.h"
#include "tvutil/RecentList.h"
#include "tvutil/Reg.h"
#include "widgets/ModalHook.h"
#include "widgets/PlainMessage.h"

namespace {

constexpr int kSaveCaption = 1021;  // "储存档案"
constexpr const char* kPasswordError = "Password Error!!";
constexpr uint16_t kFirstFileVersion = 325;
// Controllers that keep their program in Flash and want it saved there.
constexpr uint16_t kFlashSaveFirst = 0x500, kFlashSaveLast = 0x52F;

QString QPath(const AnsiString& path) { return QString::fromLocal8Bit(path.c_str()); }
AnsiString LocalPath(const QString& path) { return path.toLocal8Bit().toStdString(); }
AnsiString PathText(const AnsiString& path) { return ToGbk(QPath(path)); }

// A message naming a file beside the program: the folder is ours, so "/"
// goes before the file's name.
AnsiString BesideProgramText(int textId) {
  AnsiString text = LoadStr(textId);
  for (size_t at = text.find("%s\\Temp"); at != AnsiString::npos; at = text.find("%s\\Temp", at))
    text[at + 2] = '/';
  return text;
}

// The engine's check of the image header: 0 when it passes.
uint8_t HeadSyntaxError() { return PLC->CheckHeadSyntax(); }

// A dialog starts in the folder of the most recent project.
void StartInRecentFolder(QFileDialog* dialog) {
  if (RecentList.List.Count() > 0) dialog->setDirectory(QFileInfo(QPath(RecentList.List[0])).absolutePath());
}

// The path with its extension replaced by ext (appended when it has none).
AnsiString WithExtension(const AnsiString& path, const AnsiString& ext) {
  const QFileInfo info(QPath(path));
  const QString name = info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
  return LocalPath(info.dir().filePath(name + FromGbk(ext)));
}

bool ConnectedToPLC() { return PLC->Host().link->Connected(); }

}  // namespace

AnsiString TQuillon::ProgramFolder() { return ProgramDir(); }

bool TQuillon::SaveChecksPass() {
  if (ProgramBlockPending) {
    InformationBox(1226, 4249);
    return false;
  }
  if (PLC->IsLadSaveClosed()) {
    InformationBox(1220, kSaveCaption);
    return false;
  }
  return true;
}

bool TQuillon::ProgramGatesPass() {
  return CommandLink->CheckRunEditDone() && CheckProgramPassword(nullptr, false, false);
}

void TQuillon::UpdateProjectActions() {
  const bool open = LinkState != 0;
  for (QAction* a : {ActionSave, MMSaveAs->menuAction(), ActionSaveAsToFile, ActionClose})
    a->setEnabled(open);
}

bool TQuillon::NewProject() { return CloseProject() && CreateProject(); }

bool TQuillon::CreateProject() {
  if (!FormProject) FormProject = new TFormProject(this);
  TPLCMem& m = *PLC->ProjectMem;
  m.HModelMark = m.SaveAsRequired = m.PasswordError = 0;
  m.ProjectFileVersion = kFirstFileVersion;
  ProgramBlockPending = false;
  if (ModelName.empty() && !NewProjectModel.empty()) {
    if (Naming.Oem.Active && Modules.IndexOfOEMName(NewProjectModel) == -1 &&
        !Naming.Oem.NewProjectModel.empty())
      NewProjectModel = Naming.Oem.NewProjectModel;
    FormProject->SelectModel(NewProjectModel);
  }
  FormProject->EditName->setText(FromGbk(Format(LoadStr(4092).c_str(), NewProjectCount)));
  FormProject->MemoDescription->clear();
  PLC->ClearDocFlags();
  if (ExecModal(*FormProject) != QDialog::Accepted || !FormProject->SelectedModel) return false;

  const TVarkoModule& model = *FormProject->SelectedModel;
  ++NewProjectCount;
  ProjectName = ToGbk(FormProject->EditName->text());
  ProjectDescription = ToGbk(FormProject->MemoDescription->toPlainText().replace("\n", "\r\n"));
  ModelName = model.Name;
  CalendarOption = FormProject->CheckBoxCalendar->isChecked();
  NewProjectModel = model.Name;
  PLC->ResetProgramState(model.AuxType == 'C' ? 64 : 16, model.MinOS);
  m.HModelMark = !ModelName.empty() && ModelName[0] == 'H' ? 1 : 0;
  DocInProgramMode = true;
  m.SnapshotIDBlock();
  PLC->ImageToSections(nullptr, nullptr);
  ShowProjectRoot();
  ActionViewProjectExecute();
  ActionViewLadderExecute();
  RefreshMainSections();
  RefreshSubSections();
  RefreshStatusPages();
  Tables.RORSize = m.GetRORSize();
  SetLinkState(1);
  SetModified(false, kNoArea);
  return true;
}

bool TQuillon::OpenProjectFromFile() {
  if (PLC->RefusedAsBusy()) return false;
  StartInRecentFolder(OpenDialog);
  if (ExecModal(*OpenDialog) != QDialog::Accepted || OpenDialog->selectedFiles().isEmpty()) return false;
  const AnsiString path = LocalPath(OpenDialog->selectedFiles().first());
  if (!CloseProject()) return false;
  return LoadProject(path);
}

void TQuillon::RecentFileExecute(QAction* item) {
  const QByteArray path = item->data().toByteArray();
  if (CloseProject()) LoadProject(path.toStdString());
}

void TQuillon::ActionSaveExecute() {
  if (LinkState == 0 || !SaveChecksPass() || !ProgramGatesPass() || !PLC->CheckProgramSeries(2)) return;
  TPLCMem& m = *PLC->ProjectMem;
  if (m.PasswordError) {
    ShowPlainMessage(kPasswordError);
  } else if (m.SaveAsRequired) {
    MsgBoxStr(Format(LoadStr(4494).c_str(), Naming.SeriesVks.Data(), Naming.SeriesVke.Data()), 4492,
              MB_OK | MB_ICONSTOP);
  } else if (!IsKnownModel()) {
    MsgBoxStr(Format(LoadStr(1093).c_str(), ModelName.c_str()), kSaveCaption, MB_OK | MB_ICONSTOP);
  } else if (HeadSyntaxError()) {
    MsgBoxStr(Format(BesideProgramText(1104).c_str(), PathText(ProgramFolder()).c_str(), AutoSaveIndex),
              kSaveCaption, MB_OK | MB_ICONSTOP);
  } else {
    SaveProject();
  }
}

bool TQuillon::SaveProject() {
  return ProjectFile.empty() ? SaveProjectAs(true, false) : SaveProjectTo(ProjectFile);
}

void TQuillon::ActionSaveAsToFileExecute() {
  if (LinkState == 0 || !SaveChecksPass() || !ProgramGatesPass() || !PLC->CheckProgramSeries(2)) return;
  if (PLC->ProjectMem->PasswordError) {
    ShowPlainMessage(kPasswordError);
  } else if (HeadSyntaxError()) {
    if (MsgBox(1106, kSaveCaption, MB_YESNO | MB_ICONINFORMATION) == IDYES) SaveProjectAs(false, false);
  } else {
    SaveProjectAs(true, true);
  }
}

AnsiString TQuillon::ProposeFileName() {
  TPLCMem& m = *PLC->ProjectMem;
  return ::ProposeFileName(m.FileName, m.FileVersion, m.VersionCounter);
}

bool TQuillon::SaveProjectAs(bool overwriteAllowed, bool proposeName) {
  if (!SaveChecksPass()) return false;
  StartInRecentFolder(SaveDialog);
  // The dialog proposes the project's name; the default extension follows.
  SaveDialog->selectFile(FromGbk(ProjectName));
  TPLCMem& m = *PLC->ProjectMem;
  if (proposeName) {
    m.ReadFileInfo();
    if (!m.FileName.empty()) SaveDialog->selectFile(FromGbk(ProposeFileName()));
  }
  if (ExecModal(*SaveDialog) != QDialog::Accepted || SaveDialog->selectedFiles().isEmpty()) return false;
  const AnsiString path = LocalPath(SaveDialog->selectedFiles().first());
  if (QFileInfo::exists(QPath(path))) {
    if (!overwriteAllowed) {
      MsgBox(1108, kSaveCaption, MB_OK | MB_ICONSTOP);
      return false;
    }
    if (MsgBox(4360, 4361, MB_YESNO | MB_ICONQUESTION) == IDNO) return false;
  }
  if (proposeName && !m.FileVersion.empty()) StampProposedVersion(path);
  return SaveProjectTo(path);
}

void TQuillon::StampProposedVersion(const AnsiString& path) {
  // Only a file named as proposed carries the next version number.
  if (ToGbk(QFileInfo(QPath(path)).fileName()) != ProposeFileName() + Naming.ProjectExt.Get()) return;
  TPLCMem& m = *PLC->ProjectMem;
  uint16_t position = 0, length = 0;
  if (!m.StampFileVersion(position, length) || !PLC->UpdateFileVerNet() || !ConnectedToPLC()) return;
  ModelLink& link = *PLC->Host().link;
  // The saved project keeps the stamp the controller refused: that is told.
  PLC->TellRefusedWrite([&] {
    link.WriteProgramWord(position);
    if (length > 2) link.WriteProgramWord(uint16_t(position + 2));
    link.WriteProgramWord(18);
    link.WriteProgramWord(202);
    return true;
  });
}

bool TQuillon::SaveProjectTo(const AnsiString& target) {
  if (!SaveChecksPass()) return false;
  TPLCMem& m = *PLC->ProjectMem;
  if (!m.CheckHeaderSum()) {
    MsgBox(1124, kSaveCaption, MB_OK | MB_ICONSTOP);
    return false;
  }
  const AnsiString folder = PathText(ProgramFolder());
  if (!WriteProjectFile(ProgramFolder() + "/TempS.qxm", true) &&
      MsgBoxStr(Format(BesideProgramText(1103).c_str(), folder.c_str(), AutoSaveIndex), kSaveCaption,
                MB_YESNO | MB_ICONINFORMATION) == IDNO)
    return false;
  AnsiString path = target;
  if (QFileInfo(QPath(path)).suffix().toUpper() != "QXM") path = WithExtension(path, Naming.ProjectExt.Get());
  if (!WriteProjectFile(path, true)) {
    MsgBoxStr(Format(BesideProgramText(1101).c_str(), PathText(path).c_str(), folder.c_str()), kSaveCaption,
              MB_OK | MB_ICONSTOP);
    return false;
  }
  SetProjectCaption(path);
  SetModified(false, kNoArea);
  RecentList.AddItem(path, -1);
  RefreshRecentMenus();
  m.SaveAsRequired = 0;
  return true;
}

bool TQuillon::SaveModifiedFirst() {
  if (Modified) {
    const int answer = MsgBox(4090, 4091, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL) return false;
    if (answer == IDYES) {
      if (!SaveChecksPass() || !ProgramGatesPass()) return false;
      const TPLCMem& m = *PLC->ProjectMem;
      bool saved = false;
      if (m.PasswordError) {
        ShowPlainMessage(kPasswordError);
      } else if (m.SaveAsRequired) {
        MsgBoxStr(Format(LoadStr(4494).c_str(), Naming.SeriesVks.Data(), Naming.SeriesVke.Data()), 4492,
                  MB_OK | MB_ICONSTOP);
        saved = SaveProjectAs(true, false);
      } else if (HeadSyntaxError()) {
        MsgBoxStr(Format(BesideProgramText(1104).c_str(), PathText(ProgramFolder()).c_str(), AutoSaveIndex),
                  kSaveCaption, MB_OK | MB_ICONSTOP);
        saved = SaveProjectAs(false, false);
      } else {
        saved = SaveProject();
      }
      // A save that did not complete keeps the project open.
      if (!saved) return false;
    }
  }
  return true;
}

bool TQuillon::CloseProject() {
  // Not under a command whose request waits: it goes on in the project after
  // the reply (every command that opens a project closes this one first).
  if (PLC->RefusedAsBusy()) return false;
  // The simulator stops with the project it runs, as 结束仿真 stops it: a
  // Cancel below keeps the project, and every window shows it offline.
  if (PLC->Simulating()) ActionSimuLadStopExecute();
  // A RUN-mode edit block open online stays the program's, to be saved with it.
  SectionList().KeepRunEditBlock();
  // A changed program of a controller that keeps it in Flash is saved there
  // before the link ends, unless it runs.
  const ModelLink& link = *PLC->Host().link;
  if (Modified && link.Connected() && link.CPUType() >= kFlashSaveFirst && link.CPUType() <= kFlashSaveLast &&
      PLC->FlashOutOfDate && !link.IsRun())
    PLC->TellNotTaken(PLC->SavePendingToFlash());
  if (!SaveModifiedFirst()) return false;
  ResetProject();
  return true;
}

void TQuillon::ResetProject() {
  // The link ends with the project, while the clock still serves it: the
  // controller is told ("3F"), and nothing of the next project goes to it.
  if (PLC->Simulating()) PLC->GoOffline();
  PLC->CloseLink();
  PLC->SetConnected(false);
  ProjectName.clear();
  ProjectDescription.clear();
  ModelName.clear();
  CalendarOption = false;
  SetProjectCaption("");
  SetLinkState(0);
  SetModified(false, kNoArea);
  ProgramBlockPending = false;
  CloseProgramViews();
  PLC->ClearProgram();
  RefreshTables();
  RefreshStatusPages();
  RebuildSectionMenus();
  for (size_t i = 3; i < StatusPanels.size(); ++i) SetStatusPanelText(int(i), "");
  Tables.RORSize = PLC->ProjectMem->GetRORSize();
  ClearKeptRecords();
  // A new project must not inherit the closed one's expansion modules.
  IOModules->clear();
  PLC->ClearDocFlags();
}

void TQuillon::CloseProgramViews() {
  // The editors go before the units they show; the panes keep nothing of the project.
  if (sectionList_) sectionList_->CloseAll();
  Tables.Clear();
  if (FormDockMessage) FormDockMessage->ClearAll();
  if (FormDockProjView) FormDockProjView->ClearTree();
  if (FormDockInstCode) FormDockInstCode->SetSectionEdit(nullptr);
  // The project's status pages go with it: none stays on screen, or watches.
  if (FormDockStatusPage) FormDockStatusPage->ClearAll();
  RebuildStatusPageMenus();
}

void TQuillon::ActionExitExecute() { close(); }

void TQuillon::TimerAutoSaveTimer() {
  if (LinkState == 0) return;
  if (!PLC->CanAutoSave()) {
    if (DebugMode) SetStatusPanelText(11, "Sx");
    return;
  }
  if (ProgramBlockPending || PLC->IsLadSaveClosed()) return;
  const AnsiString path = Format("%s/Temp%d.qxm", ProgramFolder().c_str(), AutoSaveIndex);
  if (HeadSyntaxError()) {
    MsgBoxStr(Format(BesideProgramText(1105).c_str(), PathText(ProgramFolder()).c_str(), AutoSaveIndex),
              kSaveCaption, MB_OK);
    return;
  }
  if (DebugMode) SetStatusPanelText(11, Format("S%d", ++AutoSaveCount));
  if (WriteProjectFile(path, false)) Reg.SaveString("", "TempFile", path);
}

// The sequences that tie the project to a controller: reading the whole
// controller into a new project, going online with the open project,
// writing the project into the controller and going back to offline
// editing, with the notes about the controller that follow a connection.
#include <QListWidget>
#include <QTimer>

#include "editor/TFormDockMessage.h"
#include "editor/TTvSectionList.h"
#include "frame/MessagePane.h"
#include "frame/TQuillon.h"
#include "frame/core/ProgramState.h"
#include "model/TTvPLC.h"
#include "platform/StringTable.h"
#include "tvutil/MsgBox.h"
#include "widgets/PlainMessage.h"

namespace {

constexpr uint16_t kNewCpuFamily = 0x400;
constexpr uint16_t kPackFlagCpu = 0x450;
constexpr uint16_t kFlashSaveFirst = 0x500, kFlashSaveLast = 0x54F;
constexpr uint16_t kProjectFileVersion = 325;

// Status bytes of the controller.
constexpr uint8_t kMemoryPackBit = 0x08;  // byte 0
constexpr uint8_t kCalendarBit = 0x40;    // byte 1
constexpr uint8_t kProgramPswBit = 0x04;  // byte 2
constexpr uint8_t kSubProgramPswBit = 0x10;

// The program's station byte; 0xFF: the program carries none.
constexpr uint32_t kStationByteOld = 0x67A8, kStationByteNew = 0x1A8;
constexpr uint8_t kNoStation = 0xFF;

// LinkResult of a request the user gave up on (No to 4303 / 4304) and of a failed one.
constexpr int32_t kLinkGivenUp = 3, kLinkFailed = -1;

constexpr int kPackCaption = 4493;  // "MEMORY_PACK信息"
constexpr int kTableCaption = 1163;
constexpr int kStationCaption = 4135;

uint16_t Cpu() { return PLC->CPUType(); }
bool MemoryPack() { return (PLC->StatusByte(0) & kMemoryPackBit) != 0; }

// One word of a controller register; false when it could not be read.
bool ReadWord(const char* ref, uint16_t& word) { return PLC->ReadRegisters(ref, &word, true, false, 1); }

uint8_t ProgramStation(const TPLCMem& image) {
  return image.Image[image.IsNewLayout() ? kStationByteNew : kStationByteOld];
}

// The program's station number, when it has one, differs from the
// controller's; a station the controller did not tell differs from nothing.
bool StationsDiffer(const TPLCMem& image, uint8_t& program, uint8_t& controller) {
  program = ProgramStation(image);
  if (program == kNoStation) return false;
  return PLC->ReadStationNumber(controller) && controller != program;
}

int StationBox(int textId, uint8_t program, uint8_t controller, int flags) {
  return MsgBoxStr(Format(LoadStr(textId).c_str(), program, controller), kStationCaption, flags);
}

// What a connection tells about the controller: another port holds
// editing, a modem CPU link on the edit port, a MEMORY_PACK whose program
// is not loaded or not checked. The ASIC check is the read's only.
void ControllerNotes(bool asicCheck) {
  PLC->CheckEditPort(true);
  if (Cpu() < kNewCpuFamily) {
    if (asicCheck) PLC->CheckAsicProgramWrite();
    return;
  }
  uint16_t word = 0;
  if (PLC->EditPortNo == 1 && ReadWord("R4149", word) && (word >> 8) == 0x55) InformationBox(4469, 4470);
  if (!MemoryPack()) return;
  if (Cpu() >= kPackFlagCpu && ReadWord("R4139", word) && ((word >> 8) & 0x10) != 0)
    InformationBox(4488, kPackCaption);
  else if (!PLC->ProjectMem->IsSyntaxOK())
    InformationBox(4483, kPackCaption);
}

}  // namespace

bool TQuillon::GoOfflineEditing() {
  // A link whose request was given up (or failed) ends whatever the answer
  // about the open RUN-mode block: No keeps the block's networks in the project.
  const bool givenUp = PLC->LinkResult == kLinkGivenUp || PLC->LinkResult == kLinkFailed;
  if (!PLC->CheckRunEditDone() && !givenUp) return false;
  PLC->CloseLink();
  SectionList().SetRunPopup(PLC->IsRun());
  SetLinkState(1);
  RefreshProjectRoot();
  return true;
}

bool TQuillon::OpenProjectFromPLC() { return CloseProject() && AskLinkAndReadProject(); }

bool TQuillon::AskLinkAndReadProject() {
  const TLinkState kept = LinkState;
  if (!AskLinkProfile()) {
    SetLinkState(kept);
    return false;
  }
  ReadProjectFromPLC(true);
  return true;
}

bool TQuillon::ReadProjectFromPLC(bool offerConversion) {
  AutoLinkText.Flag = false;
  if (SelectedLinkProfile() == nullptr) return false;
  const LinkIniInf profile = *SelectedLinkProfile();
  TTvPLC& plc = *PLC;
  TPLCMem& image = *plc.ProjectMem;
  image.HModelMark = 0;
  image.SaveAsRequired = 0;
  image.PasswordError = 0;
  image.ProjectFileVersion = kProjectFileVersion;
  DocInProgramMode = true;

  // A read that failed its verification (4476) ends as a cancelled one: what
  // the image holds then is no program the controller gave.
  if (!ConnectAndRead(profile, false)) return false;
  plc.RefreshStatus(false);
  if (!plc.CheckPasswordOnRead()) {
    ResetProject();
    return false;
  }
  if (CheckProgramState()) {
    GoOfflineEditing();
    return false;
  }

  ProjectName = profile.Type;
  ProjectDescription.clear();
  const bool ma = image.ModelClass == 16, mc = image.ModelClass == 64;
  if (ma || mc) {
    AnsiString text;
    if (image.OSVersion < 0x300)
      ModelName = (ma ? Naming.ModelVKMA : Naming.ModelVKMC).Get();
    else if (image.OSVersion < kNewCpuFamily)
      ModelName = (ma ? Naming.ModelVkeMA : Naming.ModelVkeMC).Get();
    else
      ModelName = plc.GetModelText(true, false, text);
  }
  if (plc.Connected()) CalendarOption = (plc.StatusByte(1) & kCalendarBit) != 0;

  ShowProjectRoot();
  ActionViewProjectExecute();
  ActionPLSStatusExecute();
  plc.LockMainBlocks(image.GetProgramStart(), true, true);
  plc.LockSubBlocks(image.GetSubRoutineStart(), true, true);
  ActionViewLadderExecute();
  RefreshMainSections();
  RefreshSubSections();
  RefreshStatusPages();
  RefreshProjectRoot();
  Tables.RORSize = image.GetRORSize();
  SetModified(false, kNoArea);
  if (!plc.Connected()) return false;

  ControllerNotes(true);

  const int level = plc.GetPasswordLevel();
  const bool protectedProgram = level == 2 || level == 3;
  if (ScanTableInstructions(false)) {
    if (protectedProgram) {
      InformationBox(1182, 1162);
    } else if (MsgBox(1183, kTableCaption, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES) {
      ScanTableInstructions(true);
      TFormDockMessage& messages = MessagePane(*this);
      if (messages.ListBox->count() > 0) {
        ShowDockForm(&messages);
        InformationBox(1184, kTableCaption);
      }
    }
  }
  int mainUnits = 0, subUnits = 0;
  if (image.IsNewLayout() && !protectedProgram && plc.HasMarkerNet(5) &&
      MsgBox(1188, kTableCaption, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES &&
      plc.ApplySectDirectives(mainUnits, subUnits)) {
    RefreshMainSections();
    RefreshSubSections();
  }

  if (image.IsNewLayout() && !plc.CheckProgramSeries(1) && offerConversion) {
    const bool passwordInPLC = (plc.StatusByte(2) & (kProgramPswBit | kSubProgramPswBit)) != 0;
    if (passwordInPLC || plc.PasswordFlags[kProgramPassword] || plc.PasswordFlags[kSubPassword]) {
      plc.CheckProgramSeries(2);
    } else {
      if (MsgBoxStr(Format(LoadStr(1159).c_str(), ModelName.c_str()), 4492, MB_YESNO | MB_ICONINFORMATION) ==
              IDNO ||
          !plc.CheckRunEdit(false, false))
        return true;
      // A refused conversion leaves the read project open offline: with no
      // link there is nothing to download.
      if (!ConvertLayoutFamily(Cpu(), image.DetectLayoutFamily())) {
        GoOfflineEditing();
        return false;
      }
      plc.WriteProgramToPLC();
      if (MemoryPack()) InformationBox(4483, kPackCaption);
    }
  }
  CheckRetentiveSettings();
  return true;
}

bool TQuillon::GoOnlineWithProject() {
  const TLinkState kept = LinkState;
  if (AutoLinkText.Flag) {
    AutoLinkText.Flag = false;
  } else if (!AskLinkProfile()) {
    SetLinkState(kept);
    return false;
  }
  if (SelectedLinkProfile() == nullptr) return false;
  const LinkIniInf profile = *SelectedLinkProfile();
  TTvPLC& plc = *PLC;
  const auto askToWrite = [this] {
    return MsgBox(4096, 4095, MB_YESNO | MB_ICONEXCLAMATION) == IDYES && WriteProjectToPLC(false);
  };

  if (!ConnectAndRead(profile, true)) {
    // The read stopped at the first sign of another program.
    if (plc.PLCDiffers) {
      plc.PLCDiffers = false;
      if (askToWrite()) return true;
    }
    SetLinkState(kept);
    SectionList().SetRunPopup(plc.IsRun());
    return false;
  }
  plc.RefreshStatus(false);
  if (CheckProgramState()) {
    plc.CloseLink();
    SetLinkState(kept);
    return false;
  }
  if (plc.FindImageDifference(true, 0, 0) != 0) {
    TimerClock->stop();
    plc.CloseLink();
    SectionList().SetRunPopup(plc.IsRun());
    SetLinkState(1);
    return askToWrite();
  }
  if (!plc.CheckPasswordOnRead()) {
    GoOfflineEditing();
    return false;
  }
  // The project takes the controller's model and OS version, which its file
  // keeps: a project that changes so is marked, and closing asks to save it.
  TPLCMem& project = *plc.ProjectMem;
  if (project.ModelClass != plc.PLCMem->ModelClass || project.OSVersion != plc.PLCMem->OSVersion) {
    project.ModelClass = plc.PLCMem->ModelClass;
    project.OSVersion = plc.PLCMem->OSVersion;
    SetModified(true, kNoArea);
  }
  ActionPLSStatusExecute();
  RefreshProjectRoot();
  ControllerNotes(false);
  plc.CheckProgramSeries(1);
  return true;
}

bool TQuillon::SaveProjectToPLC() {
  if (LinkState == 1) return WriteProjectToPLC(true);
  ShowPlainMessage("Error");
  return false;
}

bool TQuillon::WriteProjectToPLC(bool askProfile) {
  TTvPLC& plc = *PLC;
  TPLCMem& image = *plc.ProjectMem;
  if (image.PasswordError) {
    ShowPlainMessage("Password Error!!");
    return false;
  }
  if (!image.CheckHeaderSum()) {
    MsgBox(1123, 1021, MB_OK | MB_ICONSTOP);
    return false;
  }
  plc.SetProgramTypeMarks();
  if (askProfile && !AskLinkProfile()) return false;
  if (SelectedLinkProfile() == nullptr) return false;
  const LinkIniInf profile = *SelectedLinkProfile();
  if (!ConnectAndWrite(profile)) return false;
  plc.RefreshStatus(false);

  // A refusal is told once for all the tables.
  if (Tables.Count() > 0 && MsgBox(4099, 4100, MB_YESNO | MB_ICONEXCLAMATION) == IDYES)
    plc.TellRefusedWrite([this] {
      bool written = true;
      for (int i = 0; i < Tables.Count(); ++i)
        written = WriteTableToPLC(false, Tables.Items(i), false, false) && written;
      return written;
    });
  ActionPLSStatusExecute();
  CheckTableOverlap();
  RefreshProjectRoot();
  uint8_t program = 0, controller = 0;
  if (StationsDiffer(image, program, controller)) StationBox(4463, program, controller, MB_OK);
  if (Cpu() >= kNewCpuFamily && MemoryPack()) {
    InformationBox(4484, kPackCaption);
    plc.PackBurnPending = true;
  }
  CheckRetentiveSettings();
  if (Cpu() < kFlashSaveFirst || Cpu() > kFlashSaveLast) return true;
  const AnsiString flashSave = Format("33%04X0", unsigned(plc.AccessWord() ^ 0xFFFF));
  return plc.TellNotTaken(plc.SendAndWait(flashSave.data(), int(flashSave.size()), true, false));
}

void TQuillon::ActionOffLineExecute() {
  TTvPLC& plc = *PLC;
  if (plc.Simulating()) {
    plc.GoOffline();
    return;
  }
  if (!plc.Connected()) return;
  if (plc.LinkResult == 0) {
    TPLCMem& image = *plc.ProjectMem;
    if (plc.IsRun() && !image.IsSyntaxOK() && MsgBox(4453, 4143, MB_YESNO | MB_ICONQUESTION) == IDNO) return;
    uint8_t program = 0, controller = 0;
    if (StationsDiffer(image, program, controller) &&
        StationBox(4464, program, controller, MB_YESNO | MB_ICONQUESTION) == IDYES)
      ActionSetupStationNumExecute();
    if (plc.PackBurnPending && MsgBox(4487, kPackCaption, MB_YESNO | MB_ICONQUESTION) == IDYES)
      ActionFlashExecute();
    if (Cpu() >= 1280 && Cpu() <= 1327 && plc.FlashOutOfDate && !plc.IsRun())
      plc.TellNotTaken(plc.SavePendingToFlash());
  }
  GoOfflineEditing();
}

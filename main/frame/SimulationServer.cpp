// The start of a simulation run and the simulated controller's server: the
// settings dialog's values kept in the settings block, the server link opened
// from the chosen profile, the simulated RUN flag.
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

#include "frame/MainFormHost.h"
#include "frame/TQuillon.h"
#include "link/LinkTransports.h"
#include "link/TFormSimuScanMode.h"
#include "link/core/SimSettingsLayout.h"
#include "model/TTvPLC.h"
#include "monitor/TFormSetBrkValue.h"
#include "platform/QtGbk.h"
#include "tvutil/MsgBox.h"
#include "widgets/CommandForms.h"
#include "widgets/ModalHook.h"

namespace {

constexpr int kOpenFailedText = 1117;  // "通讯端口开启发生错误,..."
constexpr int kLinkCaption = 1023;     // "联机至PLC"
constexpr int kAskWriteTables = 4099;  // "表格资料写入PLC?"
constexpr int kTableCaption = 4100;    // "表格编辑"
constexpr TLinkState kSerialState = 2;
constexpr TLinkState kOfflineEditing = 1;
// Indexes of the scan type box; any other index means uncounted scanning.
constexpr int kSingleScan = 1, kCountedScans = 2;

TFormSimuScanMode& Dialog() { return FormOf(FormSimuScanMode); }

// Surrounding blanks are ignored: " 12 " gives 12, while "12x" or an empty text gives the
// fallback.
int DecimalOr(const QString& text, int otherwise) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  return ok ? v : otherwise;
}

}  // namespace

// Copies the dialog's values into the settings and packs them into the block, then marks the
// settings as changed.
void TQuillon::StoreSimSettings() {
  TFormSimuScanMode& d = Dialog();
  TSimSettings& s = SimSettings;
  s.ColdStart = d.CheckBoxRunInCool->isChecked();
  s.ScanType = d.ComboBoxScanType->currentIndex();
  s.ScanCount = DecimalOr(d.EditScanTimes->text(), 0);
  s.ServerOn = d.CheckBoxSimuComm->isChecked();
  s.UseSerial = d.RadioButton232->isChecked();
  s.UseTcp = d.RadioButtonTCP->isChecked();
  s.Serial = d.SerialProfile;
  s.TcpServer = d.TcpProfile;
  PackSimSettings(s);
  // The condition dialog's state shares the block.
  StoreBreakDialogState(FormOf(FormSetBrkValue).State(), s.Block.data());
  s.Changed = true;
}

// The reverse of StoreSimSettings: unpacks the block, then fills both dialogs. If both or neither
// of the link kinds are set, the serial button is chosen.
void TQuillon::ApplySimSettings() {
  TSimSettings& s = SimSettings;
  UnpackSimSettings(s);
  TFormSimuScanMode& d = Dialog();
  d.CheckBoxRunInCool->setChecked(s.ColdStart);
  d.ComboBoxScanType->setCurrentIndex(s.ScanType);
  d.EditScanTimes->setText(QString::number(s.ScanCount));
  d.CheckBoxSimuComm->setChecked(s.ServerOn);
  d.GroupBoxServerSet->setVisible(s.ServerOn);
  (s.UseTcp && !s.UseSerial ? d.RadioButtonTCP : d.RadioButton232)->setChecked(true);
  d.SerialProfile = s.Serial;
  d.TcpProfile = s.TcpServer;
  // Comes after both profiles are assigned, so the dialog refreshes with the new ones.
  d.Refresh();
  // Starts from the dialog's present state and lets the block's values be applied to it.
  TBreakDialogState state = FormOf(FormSetBrkValue).State();
  ApplyBreakDialogState(s.Block.data(), state);
  FormSetBrkValue->SetState(state);
}

// Opens the link for the chosen profile and turns slave mode on last, after station and frame
// count are set. On failure the link is closed and the state goes back to offline editing.
bool TQuillon::OpenSimServer() {
  const LinkIniInf& profile = Dialog().ChosenProfile();
  if (!OpenLink(profile)) {
    PLC->CloseLink();
    SetLinkState(kOfflineEditing);
    ErrorBox(kOpenFailedText, kLinkCaption);
    return false;
  }
  // Answers carry the profile's station, whatever station a request names.
  PLC->StationNo = uint8_t(profile.Station);
  PLC->SlaveFrameCount = 0;
  PLC->SlaveMode = true;
  return true;
}

void TQuillon::CloseSimServer() {
  PLC->CloseLink();
  SetLinkState(kOfflineEditing);
  PLC->SlaveMode = false;
  // Replies still waiting belong to the closed link and must not reach the next one.
  PLC->SlaveReplyPending = false;
  PLC->SlaveReplies.clear();
}

// Loads the simulator, clears old break state, then starts it. False means loading failed.
bool TQuillon::StartSimulation(bool openServer) {
  const AnsiString folder =
      SimulatorDir.empty() ? ToGbk(QCoreApplication::applicationDirPath()) : SimulatorDir;
  if (!PLC->LoadSimulator(folder)) return false;
  PLC->ResetSimuBreak();
  PLC->StartSimulator();
  if (SimSettings.Loaded) {
    // Loaded settings are applied once, and before the server box is read below; later starts keep
    // what the dialog holds.
    SimSettings.Loaded = false;
    ApplySimSettings();
  }
  if (Tables.Count() > 0 && MsgBox(kAskWriteTables, kTableCaption, MB_YESNO | MB_ICONEXCLAMATION) == IDYES)
    for (int i = 0; i < Tables.Count(); ++i) WriteTableToPLC(false, Tables.Items(i), false, false);
  // A server that fails to open does not stop the simulation; the result is ignored and the run
  // goes on.
  if (openServer && Dialog().CheckBoxSimuComm->isChecked() && !PLC->SlaveMode) OpenSimServer();
  return true;
}

// Takes the accepted dialog into the PLC object, then opens, swaps or closes the server. If
// opening fails it returns false before storing, though the scan values are already set.
bool TQuillon::ApplySimuScanMode() {
  TFormSimuScanMode& d = Dialog();
  PLC->SimScanCount = 0;
  // Uses isHidden because the dialog is closed by now and isVisible would be false for every
  // child.
  PLC->SimColdStart = !d.CheckBoxRunInCool->isHidden() && d.CheckBoxRunInCool->isChecked();
  const int type = d.ComboBoxScanType->currentIndex();
  // Type 2 with "10" sets a target of 10; type 0 turns counting off and leaves the old target.
  PLC->SimScanMode = type == kSingleScan || type == kCountedScans;
  if (type == kSingleScan) PLC->SimScanTarget = 1;
  if (type == kCountedScans) PLC->SimScanTarget = DecimalOr(d.EditScanTimes->text(), 0);
  if (d.CheckBoxSimuComm->isChecked()) {
    const bool serialOpen = LinkState == kSerialState;
    // Reopens only when the link kind changes, for example serial chosen while the state is not
    // serial.
    if (PLC->SlaveMode && d.RadioButton232->isChecked() != serialOpen) CloseSimServer();
    if (!PLC->SlaveMode && !OpenSimServer()) return false;
  } else if (PLC->SlaveMode) {
    CloseSimServer();
  }
  StoreSimSettings();
  return true;
}

// Sets the flag first, so the status images and action rules see the new RUN state.
void TQuillon::SetSimulatedRun(bool run) {
  PLC->SetSimRun(run);
  SectionList().SetRunPopup(run);
  UpdateStatusImages();
  ScheduleActionUpdate();
}

// Returns 0 unless slave mode is on over a TCP server link.
uint16_t TQuillon::SimServerPort() {
  if (!PLC->SlaveMode || PLC->Medium != lmTCPServer) return 0;
  return host_->Transports().ServerPort();
}

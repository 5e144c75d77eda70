// The start of a MEMORY_PACK burn (newer controllers): the load mode, the
// checks a stand-alone burn needs, the program password and PLC ID, and the
// system backup, which controllers from 1058 start themselves with "3B".
#include <QGroupBox>
#include <QRadioButton>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "editor/dialogs/TFormPassword.h"
#include "link/TFormFlash.h"
#include "model/LinkFrame.h"
#include "model/TTvPLC.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "tvutil/MsgBox.h"

using namespace flash_header;

namespace {

constexpr uint16_t kBurnRequestCpu = 1058;  // "3B", passwords and the memory check from here
constexpr uint16_t kPlcIdBackupCpu = 1094;  // backups with and without the PLC ID
constexpr uint8_t kProgramPasswordBit = 0x04, kPlcIdBit = 0x01;  // status byte 2
constexpr uint8_t kBackupWithIdBit = 0x80;                       // third byte of the "02" reply
constexpr int kBurnCaption = 4364;                               // "烧录MEMORY_PACK"
constexpr int kNoAnswer = 4305;                                  // "无效之通讯指令"
constexpr int kGoOnWithout = 4309;                               // password refused: burn without the backup?
constexpr int kStandaloneRefused = 1109;  // the program state wants the MEMORY_PACK command
constexpr int kPackCaption = 4493;        // "MEMORY_PACK信息"
constexpr int kSecretLength = 8;
constexpr int kMemoryBytes = 0x80;

struct Secret {
  int caption, wrong;
  char subCommand;
  char accepted;  // the first data character of an accepting reply
};
constexpr Secret kPassword{4102, 4103, ':', '1'}, kPlcId{4381, 4382, '8', '0'};

AnsiString AccessText() {
  char text[5];
  link_frame::FormatAccessWord(PLC->AccessWord(), text);
  return text;
}

// The first data character of the last reply, 0 when it has none.
char ReplyDataChar() {
  return PLC->LastReplyLen > int(link_frame::kReplyData) + 3 ? char(PLC->LastReply[link_frame::kReplyData])
                                                             : 0;
}

// A radio button of an exclusive set unchecked, leaving none checked.
void Uncheck(QRadioButton* radio) {
  radio->setAutoExclusive(false);
  radio->setChecked(false);
  radio->setAutoExclusive(true);
}

}  // namespace

void TFormFlash::SetBackIDMode() {
  Uncheck(RadioButtonSysBackN);
  RadioButtonSysBackN->hide();
  const bool withId = PLC->CPUType() >= kPlcIdBackupCpu;
  RadioButtonSysBack->setText(FromGbk(LoadStr(kSystemBackupText[withId ? 1 : 0])));
  if (!withId) return;
  RadioButtonSysBackN->show();
  if (!RadioButtonSysBack->isChecked() || !PLC->SendAndWait("02", 2, true, false)) return;
  uint8_t bytes[4];
  PLC->GetReplyBytes(bytes);
  if (!(bytes[2] & kBackupWithIdBit)) RadioButtonSysBackN->setChecked(true);
}

bool TFormFlash::EnterSecret(bool plcId) {
  const Secret& s = plcId ? kPlcId : kPassword;
  for (;;) {
    AnsiString entry;
    if (!AskPassword(s.caption, kSecretLength, entry)) return false;
    AnsiString field(kSecretLength, ' ');
    field.replace(0, std::min<size_t>(entry.size(), kSecretLength), entry.substr(0, kSecretLength));
    const AnsiString body = "25" + AccessText() + s.subCommand + field;
    if (!plcId) PLC->PasswordPending = true;
    const bool accepted =
        PLC->SendAndWait(body.data(), int(body.size()), true, false) && ReplyDataChar() == s.accepted;
    if (!plcId) PLC->PasswordPending = !accepted;
    if (accepted) return true;
    WarningBox(s.wrong, s.caption);
  }
}

bool TFormFlash::StandaloneMemoryAllows() {
  char body[16];
  std::snprintf(body, sizeof body, "11%s1%02X0%04X", AccessText().c_str(), kMemoryBytes, 0);
  if (!PLC->SendAndWait(body, 14, true, false)) return true;
  std::vector<uint8_t> memory;
  const size_t end = size_t(std::max(PLC->LastReplyLen - 3, 0));
  for (size_t at = link_frame::kReplyData; at + 2 <= end; at += 2) {
    const int b = link_frame::HexByteAt(PLC->LastReply, end, at);
    if (b < 0) break;
    memory.push_back(uint8_t(b));
  }
  if (StandaloneBackupAllowed(memory)) return true;
  WarningBox(kStandaloneRefused, kPackCaption);
  return false;
}

bool TFormFlash::StandaloneRangeCheck() {
  PLC->ReadStatusAtStation();
  if (PLC->CPUType() < kBurnRequestCpu) return true;
  if (PLC->StatusBytes[2] & kProgramPasswordBit) EnterSecret(false);
  return StandaloneMemoryAllows();
}

TFormFlash::BackupPath TFormFlash::SystemBackupStart() {
  PLC->ReadStatusAtStation();
  const uint16_t cpu = PLC->CPUType();
  if (cpu < kBurnRequestCpu) {
    WriteAll(SystemBackupWrites());
    return BackupPath::Command;
  }
  const bool standalone = !FromOnline;
  const bool needPassword = (PLC->StatusBytes[2] & kProgramPasswordBit) ||
                            (!standalone && !PLC->ProjectMem->GetPassword(0).empty());
  bool cancelled = needPassword && !EnterSecret(false);
  if (!cancelled && standalone && !StandaloneMemoryAllows()) return BackupPath::Stop;
  if (!cancelled && RadioButtonSysBack->isChecked() && (PLC->StatusBytes[2] & kPlcIdBit))
    cancelled = !EnterSecret(true);
  if (cancelled) {
    RadioButtonRegBack->setChecked(true);
    UpdateButtons();
    if (standalone || MsgBox(kGoOnWithout, kBurnCaption, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
      return BackupPath::Stop;
    WriteAll({{"R4030", 0}, {"R4031", 0}});
    return BackupPath::Command;
  }
  if (cpu >= kPlcIdBackupCpu && RadioButtonSysBackN->isChecked()) {
    WriteAll(SystemBackupWrites());
    return BackupPath::Command;
  }
  if (PLC->StartFlashBurn())
    RunWait(false);
  else
    WarningBox(kNoAnswer, kBurnCaption);
  return BackupPath::Closed;
}

void TFormFlash::StartNewer() {
  if (!GroupBoxRegBack->isHidden() && RadioButtonOneBack->isChecked())
    Write(kLoadModeRegister, kLoadOnce);
  else if (ReadWord(kLoadModeRegister) == kLoadOnce)
    Write(kLoadModeRegister, 0);
  if (!FromOnline && RadioButtonRegBack->isChecked() && !StandaloneRangeCheck()) return;
  if (SystemBackupChosen()) {
    switch (SystemBackupStart()) {
      case BackupPath::Stop:
        return;
      case BackupPath::Closed:
        accept();
        return;
      case BackupPath::Command:
        break;
    }
  } else {
    WriteAll(RangeWrites(Ranges(), true));
  }
  if (Command(kBurn, false)) accept();
}

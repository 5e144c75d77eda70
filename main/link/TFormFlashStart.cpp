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

bool TFormFlash::ReadBackIDMode(bool backup, bool& withoutId) {
  withoutId = false;
  if (!backup || PLC->CPUType() < kPlcIdBackupCpu) return true;
  // A status the controller did not give tells nothing of the backup's kind.
  if (!PLC->TellNotAnswered(PLC->SendAndWait("02", 2, true, false))) return false;
  uint8_t bytes[4];
  PLC->GetReplyBytes(bytes);
  withoutId = !(bytes[2] & kBackupWithIdBit);
  return true;
}

void TFormFlash::SetBackIDMode(bool withoutId) {
  Uncheck(RadioButtonSysBackN);
  RadioButtonSysBackN->hide();
  const bool withId = PLC->CPUType() >= kPlcIdBackupCpu;
  RadioButtonSysBack->setText(FromGbk(LoadStr(kSystemBackupText[withId ? 1 : 0])));
  if (!withId) return;
  RadioButtonSysBackN->show();
  if (RadioButtonSysBack->isChecked() && withoutId) RadioButtonSysBackN->setChecked(true);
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
    const RequestResult sent = PLC->SendAndWait(body.data(), int(body.size()), true, false);
    const bool accepted = sent && ReplyDataChar() == s.accepted;
    if (!plcId) PLC->PasswordPending = !accepted;
    if (accepted) return true;
    // An entry the link lost is no wrong one: the link ended.
    if (sent.Lost()) return PLC->TellNotTaken(sent);
    WarningBox(s.wrong, s.caption);
  }
}

bool TFormFlash::StandaloneMemoryAllows() {
  char body[16];
  std::snprintf(body, sizeof body, "11%s1%02X0%04X", AccessText().c_str(), kMemoryBytes, 0);
  const RequestResult read = PLC->SendAndWait(body, 14, true, false);
  // A read the link lost allows nothing more (told); a refused one checks nothing.
  if (read.Lost()) return PLC->TellNotTaken(read);
  if (!read) return true;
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

bool TFormFlash::LinkEnded() { return PLC->Medium == lmNone; }

bool TFormFlash::StandaloneRangeCheck() {
  // The status bytes below are only the controller's when it answered.
  if (!PLC->TellNotAnswered(PLC->ReadStatusAtStation())) return false;
  if (PLC->CPUType() < kBurnRequestCpu) return true;
  if ((PLC->StatusBytes[2] & kProgramPasswordBit) && !EnterSecret(false) && LinkEnded()) return false;
  return StandaloneMemoryAllows();
}

TFormFlash::BackupPath TFormFlash::SystemBackupStart() {
  if (!PLC->TellNotAnswered(PLC->ReadStatusAtStation())) return BackupPath::Stop;
  const uint16_t cpu = PLC->CPUType();
  if (cpu < kBurnRequestCpu) return WriteAll(SystemBackupWrites()) ? BackupPath::Command : BackupPath::Stop;
  const bool standalone = !FromOnline;
  const bool needPassword = (PLC->StatusBytes[2] & kProgramPasswordBit) ||
                            (!standalone && !PLC->ProjectMem->GetPassword(0).empty());
  bool cancelled = needPassword && !EnterSecret(false);
  if (!cancelled && standalone && !StandaloneMemoryAllows()) return BackupPath::Stop;
  if (!cancelled && RadioButtonSysBack->isChecked() && (PLC->StatusBytes[2] & kPlcIdBit))
    cancelled = !EnterSecret(true);
  // A secret the link lost was told: nothing more goes out.
  if (cancelled && LinkEnded()) return BackupPath::Stop;
  if (cancelled) {
    RadioButtonRegBack->setChecked(true);
    UpdateButtons();
    if (standalone || MsgBox(kGoOnWithout, kBurnCaption, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
      return BackupPath::Stop;
    return WriteAll({{"R4030", 0}, {"R4031", 0}}) ? BackupPath::Command : BackupPath::Stop;
  }
  if (cpu >= kPlcIdBackupCpu && RadioButtonSysBackN->isChecked())
    return WriteAll(SystemBackupWrites()) ? BackupPath::Command : BackupPath::Stop;
  // A burn not taken is told as a write: digit 1 with "PLC未接受写入的数值!",
  // a warning digit by its own box, a lost request as the link's failure.
  // One not taken leaves the wizard where the user was.
  if (!PLC->TellNotTaken(PLC->StartFlashBurn())) return BackupPath::Stop;
  RunWait(false);
  return BackupPath::Closed;
}

void TFormFlash::StartNewer() {
  // The burn goes only after a load mode and header the controller took whole.
  if (!GroupBoxRegBack->isHidden() && RadioButtonOneBack->isChecked()) {
    if (!Write(kLoadModeRegister, kLoadOnce)) return;
  } else {
    // The load mode goes back to every power-up only over a word read.
    uint16_t mode = 0;
    if (!ReadWords(kLoadModeRegister, &mode, 1) || (mode == kLoadOnce && !Write(kLoadModeRegister, 0)))
      return;
  }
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
  } else if (!WriteAll(RangeWrites(Ranges(), true))) {
    return;
  }
  if (Command(kBurn, false)) accept();
}

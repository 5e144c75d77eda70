// The commands that change the program's protection fields (passwords,
// program ID, data password) in the project and, when online, in the
// controller, and the PLC ID of the connected controller.
#include <QCheckBox>
#include <QLineEdit>

#include "editor/dialogs/TFormPwd.h"
#include "frame/TQuillon.h"
#include "frame/core/PlcIdRequest.h"
#include "frame/core/ProgramState.h"
#include "model/ImageLayout.h"
#include "model/TTvPLC.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "tvutil/MsgBox.h"
#include "widgets/CommandForms.h"
#include "widgets/PlainMessage.h"

using namespace image_layout;

namespace {

constexpr int kIDBlockChanged = 1121;  // "无法设定密码/ID*"
constexpr int kPLCProgramDiffers = 1122;
constexpr int kStopToWrite = 4048;  // "PLC执行中,请停机写入?"
constexpr int kWriteAgain = 4491;   // "Password/ID setting Error!;\n write again"
constexpr int kPasswordCaption = 4170, kPasswordGateCaption = 4405;
constexpr int kOldPasswordWrong = 4171, kPasswordDone = 4172;
constexpr int kPlcIdCaption = 4166, kOldPlcIdWrong = 4167, kPlcIdCleared = 4168, kPlcIdDone = 4169;
constexpr uint16_t kVerifyAddress = 128, kVerifyLength = 256;
constexpr uint8_t kSubOnlyMark = 0xA5, kWholeProgramMark = 0xFF;
constexpr uint8_t kOldLayoutProtectionPart = 2;  // the system block part with password and ID
constexpr uint8_t kPlcIdBitOld = 0x40;           // status byte 0, CPU type codes below 1024
constexpr uint8_t kPlcIdBitNew = 0x01;           // status byte 2 from 1024
constexpr uint16_t kRunEditCheckFirst = 0x500, kRunEditCheckLast = 0x54F;

// A command that changes one field of the new layout.
struct FieldCommand {
  int caption;       // of the dialog and the messages
  int guardCaption;  // of 1121 / 1122; 0: no run-edit, header-sum or program checks
  int oldWrong;
  int done;
  uint16_t field;
  int lockKind;  // the password flag cleared at the end, -1 for none
  uint8_t area;  // of SetModified
};
// clang-format off
constexpr FieldCommand kProgramIDCommand    = {4173, 4420, 4174, 4175, sys::kProgramID,    -1,            '1'};
constexpr FieldCommand kDataPasswordCommand = {4417, 0,    4418, 4419, sys::kDataPassword, kDataPassword, '0'};
constexpr FieldCommand kMainPasswordCommand = {4412, 0,    4413, 4414, sys::kPassword1,    kMainPassword, '0'};
// clang-format on

QString Text(int id) { return QString::fromStdString(LoadStrUtf8(id)); }

// The change dialog set up for a field of the project image's layout.
TFormPwd& PwdForm(int captionId, bool hasOld, bool subOption, bool hasMain, bool hasSub, bool newLayout) {
  TFormPwd& f = FormOf(FormPwd);
  f.setWindowTitle(Text(captionId));
  f.HasPassword = hasOld;
  f.HasMainPassword = hasMain;
  f.HasSubPassword = hasSub;
  f.SubOption = subOption;
  f.PasswordLength = newLayout ? 8 : 6;
  f.FillByte = newLayout ? 0xFF : 0x00;
  return f;
}

AnsiString OldEntry(const TFormPwd& f) { return ToGbk(f.EditOldPwd->text()); }
AnsiString NewEntry(const TFormPwd& f) { return ToGbk(f.EditNewPwd->text()); }

// The steps the field commands share, on the main form's project and link.
class FieldWriter {
 public:
  explicit FieldWriter(TQuillon& form)
      : form_(form), m_(*PLC->ProjectMem), link_(*PLC->Host().link), online_(link_.Connected()) {}

  bool Online() const { return online_; }

  // An open RUN-mode edit ends first; a controller of the 0x500-0x54F family
  // needs the RUN-mode guard too.
  bool RunEditGuards() {
    if (!form_.CommandLink->CheckRunEditDone()) return false;
    const uint16_t cpu = link_.CPUType();
    return !online_ || cpu < kRunEditCheckFirst || cpu > kRunEditCheckLast ||
           form_.CommandLink->CheckRunEdit();
  }

  bool ProgramMatchesPLC(int captionId) {
    if (!online_ || form_.CommandLink->VerifyProgramWithPLC(kVerifyAddress, kVerifyLength)) return true;
    ErrorBox(kPLCProgramDiffers, captionId);
    return false;
  }

  void StopIfRunning(int captionId) {
    if (!online_ || !link_.IsRun()) return;
    WarningBox(kStopToWrite, captionId);
    form_.CommandLink->SetPLCRun(false);
  }

  // Writes the fields (already set in the image as plain text) to the
  // controller when online, then salts the image's copies, so that the
  // checks that follow and the saved project find them salted either way.
  // False when the controller did not take one of them (refused, or the
  // link gave up on it).
  bool Commit(std::initializer_list<uint16_t> fields) {
    bool written = true;
    for (uint16_t field : fields) {
      if (online_)
        written = link_.Connected() && form_.CommandLink->WritePLCProtection(true, field) && written;
      m_.ScrambleTextField(field);
    }
    m_.SnapshotIDBlock();
    return written;
  }

  // Writes with write() and checks with verified() until both pass or the
  // user gives up; then the image's PasswordError is set and false. A write
  // the controller did not take fails as a wrong read-back does.
  template <class Write, class Verified>
  bool WriteVerified(int captionId, Write write, Verified verified) {
    for (;;) {
      if (write() && verified()) return true;
      if (MsgBox(kWriteAgain, captionId, MB_YESNO | MB_ICONEXCLAMATION) != IDYES) break;
    }
    m_.PasswordError = 1;
    ShowPlainMessage("Password Error!!");
    return false;
  }

  // The old layout's system block part with password and ID to a connected
  // controller; false when it did not take it (a refusal with digit 1 told).
  bool WriteOldLayoutPart() {
    return !online_ ||
           PLC->TellRefusedWrite([this] { return link_.WriteSystemBlock(kOldLayoutProtectionPart); });
  }

  void Finish(int doneId, int captionId, uint8_t area) {
    InformationBox(doneId, captionId);
    form_.SetModified(true, area);
    if (online_) form_.CommandLink->ReadStatusAtStation();
  }

  TPLCMem& Image() { return m_; }

 private:
  TQuillon& form_;
  TPLCMem& m_;
  ModelLink& link_;
  bool online_;
};

// One field of the new layout: the program ID, the data password or the
// main-program password; the program ID also in the old layout.
void ChangeField(TQuillon& form, const FieldCommand& c) {
  FieldWriter w(form);
  TPLCMem& m = w.Image();
  const bool guards = c.guardCaption != 0;
  if (guards && !w.RunEditGuards()) return;
  const bool isID = c.field == sys::kProgramID;
  const AnsiString current = isID ? m.GetProgramID() : m.ReadTextField(c.field);
  TFormPwd& f = PwdForm(c.caption, !current.empty(), false, false, false, m.IsNewLayout());
  if (f.exec() != QDialog::Accepted) return;
  if (guards && !m.CheckHeaderSum()) {
    ErrorBox(kIDBlockChanged, c.guardCaption);
    return;
  }
  const AnsiString value = NewEntry(f);

  if (!m.IsNewLayout()) {
    // Only the program ID has an old-layout field.
    if (!current.empty() && OldEntry(f) != current) {
      ErrorBox(c.oldWrong, c.caption);
      return;
    }
    m.SetProgramID(value);
    w.StopIfRunning(c.caption);
    if (!w.WriteOldLayoutPart()) {
      form.SetModified(true, c.area);
      return;
    }
    w.Finish(c.done, c.caption, c.area);
    return;
  }

  if (f.HasPassword && !m.CheckTextField(c.field, OldEntry(f))) {
    ErrorBox(c.oldWrong, c.caption);
    return;
  }
  if (guards && !w.ProgramMatchesPLC(c.guardCaption)) return;
  const bool written = w.WriteVerified(
      c.caption,
      [&] {
        m.WriteTextField(c.field, value);
        w.StopIfRunning(c.caption);
        return w.Commit({c.field});
      },
      [&] { return m.CheckTextField(c.field, value); });
  if (!written) {
    form.SetModified(true, c.area);
    return;
  }
  if (c.lockKind >= 0) PLC->PasswordFlags[c.lockKind] = false;
  w.Finish(c.done, c.caption, c.area);
}

}  // namespace

void TQuillon::ActionPasswordExecute() {
  FieldWriter w(*this);
  TPLCMem& m = w.Image();
  if (!w.RunEditGuards()) return;
  const bool newLayout = m.IsNewLayout();
  const bool hasProgram = !m.GetPassword(kProgramPassword).empty();
  const bool hasMain = newLayout && !m.GetPassword(kMainPassword).empty();
  const bool hasSub = newLayout && !m.GetPassword(kSubPassword).empty();
  TFormPwd& f = PwdForm(kPasswordCaption, hasProgram, true, hasMain, hasSub, newLayout);
  if (f.exec() != QDialog::Accepted) return;
  if (!m.CheckHeaderSum()) {
    ErrorBox(kIDBlockChanged, kPasswordGateCaption);
    return;
  }
  const AnsiString old = OldEntry(f), value = NewEntry(f);

  if (!newLayout) {
    if (hasProgram && old != m.GetPassword(kProgramPassword)) {
      ErrorBox(kOldPasswordWrong, kPasswordCaption);
      return;
    }
    // The mark goes first so that the sums SetPassword recomputes cover it.
    m.Image[old::kSubOnlyPassword] = f.SubOnly ? kSubOnlyMark : kWholeProgramMark;
    m.SetPassword(value, kProgramPassword);
    w.StopIfRunning(kPasswordCaption);
    if (!w.WriteOldLayoutPart()) {
      SetModified(true, '1');
      return;
    }
    PLC->PasswordFlags[kProgramPassword] = false;
    w.Finish(kPasswordDone, kPasswordCaption, '1');
    return;
  }

  // The old value must be the one of every kind that is set: the program
  // password, or the subprogram password after a subprograms-only change.
  if ((hasProgram && !m.CheckTextField(sys::kPassword0, old)) ||
      (hasSub && !m.CheckTextField(sys::kPassword2, old))) {
    ErrorBox(kOldPasswordWrong, kPasswordCaption);
    return;
  }
  if (!w.ProgramMatchesPLC(kPasswordGateCaption)) return;
  const int written = f.SubOnly ? kSubPassword : kProgramPassword;
  const int cleared = f.SubOnly ? kProgramPassword : kSubPassword;
  const bool ok = w.WriteVerified(
      kPasswordCaption,
      [&] {
        m.SetPassword(value, written);
        m.SetPassword("", cleared);
        return w.Commit({m.GetPasswordOffset(written), m.GetPasswordOffset(cleared)});
      },
      [&] { return m.CheckPassword(written, value) && m.GetPassword(cleared).empty(); });
  if (!ok) {
    SetModified(true, '1');
    return;
  }
  if (hasProgram) PLC->PasswordFlags[kProgramPassword] = false;
  if (hasSub) PLC->PasswordFlags[kSubPassword] = false;
  PLC->PasswordFlags[written] = false;
  w.Finish(kPasswordDone, kPasswordCaption, '1');
}

void TQuillon::ActionLadIDExecute() { ChangeField(*this, kProgramIDCommand); }

void TQuillon::ActionDataPswExecute() {
  if (PLC->ProjectMem->IsNewLayout()) ChangeField(*this, kDataPasswordCommand);
}

void TQuillon::ActionMainPswExecute() {
  if (PLC->ProjectMem->IsNewLayout()) ChangeField(*this, kMainPasswordCommand);
}

void TQuillon::ActionSetupPLCIDExecute() {
  ModelLink& link = *PLC->Host().link;
  if (!link.Connected() || link.IsRun()) return;
  CommandLink->ReadStatusAtStation();
  const uint16_t cpu = link.CPUType();
  const bool hasId =
      cpu < kLongPlcIdCpu ? (link.StatusByte(0) & kPlcIdBitOld) : (link.StatusByte(2) & kPlcIdBitNew);
  TFormPwd& f = PwdForm(kPlcIdCaption, hasId, false, false, false, cpu >= kLongPlcIdCpu);
  f.PasswordLength = PlcIdLength(cpu);
  f.FillByte = PlcIdFill(cpu);
  if (f.exec() != QDialog::Accepted) return;
  // The controller accepts an entry by answering it without an error.
  if (hasId && !link.SendAndWait(PlcIdRequest(cpu, link.AccessWord(), true, f.OldPassword), true, false)) {
    ErrorBox(kOldPlcIdWrong, kPlcIdCaption);
    return;
  }
  // A new value the controller didn't take is not reported as set.
  if (!link.SendAndWait(PlcIdRequest(cpu, link.AccessWord(), false, f.NewPassword), true, false)) return;
  InformationBox(f.EditNewPwd->text().isEmpty() ? kPlcIdCleared : kPlcIdDone, kPlcIdCaption);
}

void TQuillon::ActionPLCIDExecute() { ActionSetupPLCIDExecute(); }

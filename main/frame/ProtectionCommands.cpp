// The commands that change the program's protection fields (passwords,
// program ID, data password) in the project and, when online, in the
// controller, and the PLC ID of the connected controller.
#include <QCheckBox>
#include <QLineEdit>
#include <algorithm>
#include <array>
#include <iterator>
#include <vector>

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
constexpr size_t kFieldWidth = 8;  // a protection field of the new layout
constexpr uint8_t kSubOnlyMark = 0xA5, kWholeProgramMark = 0xFF;
constexpr uint8_t kOldLayoutProtectionPart = 2;  // the system block part with password and ID
constexpr uint8_t kPlcIdBitOld = 0x40;           // status byte 0, CPU type codes below 1024
constexpr uint8_t kPlcIdBitNew = 0x01;           // status byte 2 from 1024
constexpr uint16_t kRunEditCheckFirst = 0x500, kRunEditCheckLast = 0x54F;
// The controller's protection bytes may differ from the project's.
constexpr int kControllerDiffers = 4476, kControllerDiffersCaption = 4492;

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

// How a change of protection fields ended.
enum class FieldsOutcome : uint8_t {
  Written,   // written and read back right
  PutBack,   // not taken by the controller: the fields hold what they held before
  Mismatch,  // written, but reading back wrong: the image's PasswordError set
};

// A field a command writes, with the text it held before: the old entry the
// user typed and the command checked, or "" for a field that was empty.
struct FieldChange {
  uint16_t field;
  AnsiString was;
};

// The steps the field commands share, on the main form's project and link.
class FieldWriter {
 public:
  explicit FieldWriter(TQuillon& form)
      : form_(form),
        m_(*PLC->ProjectMem),
        link_(*PLC->Host().link),
        online_(link_.Connected()),
        image_(m_.Image, m_.Image + TPLCMem::kImageSize),
        before_(image_) {
    std::copy(std::begin(m_.IDSnapshot), std::end(m_.IDSnapshot), idSnapshot_);
  }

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
    // A verification the link lost is no refusal of the change.
    if (link_.Connected())
      ErrorBox(kPLCProgramDiffers, captionId);
    else
      PLC->ReportLinkFailure();
    return false;
  }

  // A running controller is stopped before the write; false when it still
  // runs (a STOP not taken is told).
  bool StopIfRunning(int captionId) {
    if (!online_ || !link_.IsRun()) return true;
    WarningBox(kStopToWrite, captionId);
    return PLC->TellRefusedWrite([this] { return form_.CommandLink->SetPLCRun(false); }) && !link_.IsRun();
  }

  // Writes the fields (already set in the image as plain text) to the
  // controller when online, which salts them its own way and gives them back
  // into the image; offline, and to the simulator, the image's copies are
  // salted here. At the first field the controller does not take (refused,
  // never sent, or given up) the fields it took before go back to what they
  // held.
  RequestResult Commit(std::initializer_list<FieldChange> changes) {
    // The read-back after a field brings the controller's whole block into
    // the image, its copies of the fields still to go with it: each field
    // goes out with the bytes laid out here, never with such a copy.
    std::vector<FieldBytes> laidOut;
    for (const FieldChange& c : changes) laidOut.push_back(BytesAt(c.field));
    std::vector<FieldChange> taken;
    for (size_t i = 0; i < changes.size(); ++i) {
      const FieldChange& change = changes.begin()[i];
      const uint16_t field = change.field;
      if (online_) {
        std::copy(laidOut[i].begin(), laidOut[i].end(), m_.Image + field);
        const RequestResult written = WriteField(field);
        if (!written) {
          bytesLeft_ = form_.CommandLink->PasswordBytesLeft();
          PutFieldsBack(taken);
          return written;
        }
        taken.push_back(change);
      } else {
        m_.ScrambleTextField(field);
      }
    }
    m_.SnapshotIDBlock();
    return RequestResult::Taken();
  }

  // Writes with write() and checks with verified() until both pass or the
  // user gives up. A write the controller did not take is told once, and the
  // image goes back to what it was before the command, or to the
  // controller's copies of the fields put back; 4491 may write again
  // while the link is up. A write taken but reading back wrong leaves the
  // image's PasswordError set.
  template <class Write, class Verified>
  FieldsOutcome WriteVerified(int captionId, Write write, Verified verified) {
    for (;;) {
      bytesLeft_ = false;
      const RequestResult written = write();
      if (written && verified()) return FieldsOutcome::Written;
      if (!written) {
        RestoreImage();
        PLC->TellNotTaken(written);
        if (bytesLeft_) InformationBox(kControllerDiffers, kControllerDiffersCaption);
        if (!link_.Connected() || MsgBox(kWriteAgain, captionId, MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
          return FieldsOutcome::PutBack;
        continue;
      }
      if (MsgBox(kWriteAgain, captionId, MB_YESNO | MB_ICONEXCLAMATION) != IDYES) break;
    }
    m_.PasswordError = 1;
    ShowPlainMessage("Password Error!!");
    return FieldsOutcome::Mismatch;
  }

  // The old layout's system block part with password and ID to a connected
  // controller; not taken: told, and the image put back as it was.
  bool WriteOldLayoutPart() {
    if (!online_ ||
        PLC->TellRefusedWrite([this] { return link_.WriteSystemBlock(kOldLayoutProtectionPart); }))
      return true;
    RestoreImage();
    return false;
  }

  // The fields were taken: the status read after them refreshes the
  // controller's lock bits, and a read not answered is told before the done
  // text, which claims the fields alone.
  void Finish(int doneId, int captionId, uint8_t area) {
    if (online_) PLC->TellNotAnswered(form_.CommandLink->ReadStatusAtStation());
    InformationBox(doneId, captionId);
    form_.SetModified(true, area);
  }

  TPLCMem& Image() { return m_; }
  // The image's bytes differ from what they were before the command (a
  // put-back left the controller's new salted copies).
  bool ImageChanged() const { return !std::equal(before_.begin(), before_.end(), m_.Image); }

 private:
  using FieldBytes = std::array<uint8_t, kFieldWidth>;
  FieldBytes BytesAt(uint16_t field) const {
    FieldBytes bytes;
    std::copy(m_.Image + field, m_.Image + field + kFieldWidth, bytes.begin());
    return bytes;
  }
  // One field to a connected controller. The simulator keeps its program in
  // the project's image and salts nothing: the image's copy is salted here.
  RequestResult WriteField(uint16_t field) {
    const RequestResult written =
        link_.Connected() ? form_.CommandLink->WritePLCProtection(true, field) : RequestResult::NotSent();
    if (written && link_.Simulating()) m_.ScrambleTextField(field);
    return written;
  }
  // The project image and its ID snapshot as they were before the command
  // (or as a put-back left them).
  void RestoreImage() {
    std::copy(image_.begin(), image_.end(), m_.Image);
    std::copy(std::begin(idSnapshot_), std::end(idSnapshot_), m_.IDSnapshot);
  }
  // Fields the controller took go back there as the texts they held, sent
  // as a user's write sends them: the image's bytes are the controller's
  // salted copies, which it would salt again. The image keeps what the
  // controller then holds (its read-back, the password mark it took), and
  // that is what a later restore goes back to. A put-back not taken, or not
  // read back as the text it held, leaves the image to go back as it was
  // and says that the controller may differ.
  void PutFieldsBack(const std::vector<FieldChange>& taken) {
    for (const FieldChange& c : taken) {
      m_.WriteTextField(c.field, c.was);
      if (!WriteField(c.field) || form_.CommandLink->PasswordBytesLeft() ||
          !m_.CheckTextField(c.field, c.was)) {
        bytesLeft_ = true;
        return;
      }
    }
    if (taken.empty() || bytesLeft_) return;
    m_.SnapshotIDBlock();
    std::copy(m_.Image, m_.Image + TPLCMem::kImageSize, image_.begin());
    std::copy(std::begin(m_.IDSnapshot), std::end(m_.IDSnapshot), idSnapshot_);
  }

  TQuillon& form_;
  TPLCMem& m_;
  ModelLink& link_;
  bool online_;
  std::vector<uint8_t> image_;  // what a restore goes back to
  const std::vector<uint8_t> before_;
  uint8_t idSnapshot_[sizeof(TPLCMem::IDSnapshot)];
  bool bytesLeft_ = false;  // the controller's protection bytes may differ from the project's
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
    if (!w.StopIfRunning(c.caption)) return;
    m.SetProgramID(value);
    if (w.WriteOldLayoutPart()) w.Finish(c.done, c.caption, c.area);
    return;
  }

  if (f.HasPassword && !m.CheckTextField(c.field, OldEntry(f))) {
    ErrorBox(c.oldWrong, c.caption);
    return;
  }
  if (guards && !w.ProgramMatchesPLC(c.guardCaption)) return;
  if (!w.StopIfRunning(c.caption)) return;
  const FieldsOutcome written = w.WriteVerified(
      c.caption,
      [&] {
        m.WriteTextField(c.field, value);
        return w.Commit({{c.field, f.HasPassword ? OldEntry(f) : AnsiString()}});
      },
      [&] { return m.CheckTextField(c.field, value); });
  if (written == FieldsOutcome::Mismatch) form.SetModified(true, c.area);
  if (written != FieldsOutcome::Written) return;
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
    if (!w.StopIfRunning(kPasswordCaption)) return;
    // The mark goes first so that the sums SetPassword recomputes cover it.
    m.Image[old::kSubOnlyPassword] = f.SubOnly ? kSubOnlyMark : kWholeProgramMark;
    m.SetPassword(value, kProgramPassword);
    if (!w.WriteOldLayoutPart()) return;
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
  // What each kind held before: the old entry, checked above against every kind set.
  const auto held = [&](int kind) {
    return (kind == kProgramPassword ? hasProgram : hasSub) ? old : AnsiString();
  };
  const FieldsOutcome ok = w.WriteVerified(
      kPasswordCaption,
      [&] {
        m.SetPassword(value, written);
        m.SetPassword("", cleared);
        return w.Commit(
            {{m.GetPasswordOffset(written), held(written)}, {m.GetPasswordOffset(cleared), held(cleared)}});
      },
      [&] { return m.CheckPassword(written, value) && m.GetPassword(cleared).empty(); });
  if (ok == FieldsOutcome::Mismatch || (ok == FieldsOutcome::PutBack && w.ImageChanged()))
    SetModified(true, '1');
  if (ok != FieldsOutcome::Written) return;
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
  // Whether the controller has an ID is its status's to say.
  if (!PLC->TellNotAnswered(CommandLink->ReadStatusAtStation())) return;
  const uint16_t cpu = link.CPUType();
  const bool hasId =
      cpu < kLongPlcIdCpu ? (link.StatusByte(0) & kPlcIdBitOld) : (link.StatusByte(2) & kPlcIdBitNew);
  TFormPwd& f = PwdForm(kPlcIdCaption, hasId, false, false, false, cpu >= kLongPlcIdCpu);
  f.PasswordLength = PlcIdLength(cpu);
  f.FillByte = PlcIdFill(cpu);
  if (f.exec() != QDialog::Accepted) return;
  // The controller accepts an entry by answering it without an error; one
  // the link lost is no wrong entry.
  if (hasId) {
    const RequestResult old =
        link.SendAndWait(PlcIdRequest(cpu, link.AccessWord(), true, f.OldPassword), true, false);
    if (old.Lost()) {
      PLC->ReportLinkFailure();
      return;
    }
    if (!old) {
      ErrorBox(kOldPlcIdWrong, kPlcIdCaption);
      return;
    }
  }
  // A new value the controller didn't take is not reported as set.
  if (!PLC->TellNotTaken(
          link.SendAndWait(PlcIdRequest(cpu, link.AccessWord(), false, f.NewPassword), true, false)))
    return;
  InformationBox(f.EditNewPwd->text().isEmpty() ? kPlcIdCleared : kPlcIdDone, kPlcIdCaption);
}

void TQuillon::ActionPLCIDExecute() { ActionSetupPLCIDExecute(); }

// The configuration registers written after a download, the password entry
// of the compare commands and the code-size marker of older controllers.
#include <algorithm>
#include <cstdint>

#include "model/LinkFrame.h"
#include "model/TTvPLC.h"
#include "model/TransferSteps.h"
#include "platform/StringTable.h"
#include "tvutil/MsgBox.h"
#include "tvutil/RefCodes.h"

namespace {

// OS ranges of the project image that carry configuration registers.
constexpr uint16_t kRecordsOSFrom = 1024, kRecordsOSTo = 1280;
constexpr uint16_t kAnalogOSFrom = 1360;
// Data words of the first record beside its own registers.
constexpr size_t kR4009Word = 64, kR4015Word = 65, kAnalogWord = 94, kAnalogWords = 37;
constexpr size_t kMarkerWord = kAnalogWord + kAnalogWords, kD4072Word = kMarkerWord + 1;
constexpr uint16_t kD4072Marker = 2;
constexpr int kRecordDataWords = 64;
// Image bytes holding the copies of the three records' references.
constexpr uint16_t kRefCopyAt[3] = {254, 252, 250};

// The words of a record from one index on, zero where the record is short.
uint16_t RecordWord(const IOConfigRegRecord& r, size_t at) { return at < r.Words.size() ? r.Words[at] : 0; }

struct PasswordKind {
  int kind;
  int captionId;    // caption of the entry dialog
  uint16_t field;   // the image's 8-byte field (newer controllers)
  uint8_t newBit;   // status byte 2 on controllers of 1024 and above
  uint8_t oldBit;   // and below
  char subCommand;  // after "25" and the access word
  int errorCaption, errorText;
};
// clang-format off
constexpr PasswordKind kPasswordKinds[] = {
    {0, 1015, 140, 0x04, 0x04, ':', 4102, 4103},
    {2, 1017, 156, 0x10, 0x04, ':', 4407, 4103},
    {3, 1019, 132, 0x02, 0x02, '9', 4420, 4421},
};
// clang-format on
constexpr int kEntryBytes = 8;
constexpr uint16_t kNewCpuCode = 1024;
constexpr uint16_t kMarkerCpuCode = 768;

}  // namespace

// An upload reads no configuration registers back: the image's records stay.
void TTvPLC::ReadConfigRegs() {}

void TTvPLC::WriteConfigRegs() {
  const TPLCMem& m = *ProjectMem;
  // Each write's failure is told by the download's watch around them.
  const auto write = [this](const char* ref, const uint16_t* words, int count) {
    TellNotTaken(WriteRegisters(ref, words, true, count));
  };
  // A record goes out when its reference equals the header's copy and prints as a register.
  const auto writeRecord = [&](int index, bool withHeadWords) {
    const IOConfigRegRecord& r = m.ConfigRecords[index];
    const uint16_t copy = uint16_t(m.Image[kRefCopyAt[index]] | m.Image[kRefCopyAt[index] + 1] << 8);
    const int count = std::min<int>({r.Count, kRecordDataWords, int(r.Words.size())});
    char name[16] = {};
    if (copy == 0xFFFF || copy != uint16_t(r.Ref) || count <= 0 || !RRefToStr(name, copy)) return;
    if (withHeadWords) {
      const uint16_t r4009 = RecordWord(r, kR4009Word), r4015 = RecordWord(r, kR4015Word);
      write("R4009", &r4009, 1);
      write("R4015", &r4015, 1);
    }
    write(name, r.Words.data(), count);
  };

  if (m.OSVersion >= kRecordsOSFrom && m.OSVersion < kRecordsOSTo) {
    writeRecord(0, true);
    const IOConfigRegRecord& first = m.ConfigRecords[0];
    uint16_t analog[kAnalogWords];
    for (size_t i = 0; i < kAnalogWords; ++i) analog[i] = RecordWord(first, kAnalogWord + i);
    if (std::any_of(analog, analog + kAnalogWords, [](uint16_t w) { return w != 0; }))
      write("D4006", analog, int(kAnalogWords));
    if (RecordWord(first, kMarkerWord) == kD4072Marker) {
      const uint16_t d4072[2] = {RecordWord(first, kD4072Word), RecordWord(first, kD4072Word + 1)};
      write("D4072", d4072, 2);
    }
    writeRecord(1, false);
    writeRecord(2, false);
  } else if (m.OSVersion >= kAnalogOSFrom) {
    const uint16_t code = FindProjectAnalogModule();
    if (code != 0) write("D4071", &code, 1);
  }
}

bool TTvPLC::EnterPLCPassword(int kind, bool localCheck, const AnsiString& projectText) {
  const PasswordKind* k = std::find_if(std::begin(kPasswordKinds), std::end(kPasswordKinds),
                                       [kind](const PasswordKind& p) { return p.kind == kind; });
  if (k == std::end(kPasswordKinds)) return false;
  const bool newCpu = cpuType_ >= kNewCpuCode;
  if (!localCheck && !(StatusBytes[2] & (newCpu ? k->newBit : k->oldBit))) return true;
  const int maxLength = newCpu ? kEntryBytes : 6;
  EnteredPassword.clear();
  for (;;) {
    AnsiString text;
    BeginModalPause();
    const bool confirmed = host_.transferForms->AskProgramPassword(k->captionId, maxLength, text);
    EndModalPause();
    if (!confirmed) return false;
    EnteredPassword = text.substr(0, kEntryBytes);
    AnsiString field(kEntryBytes, ' ');
    field.replace(0, EnteredPassword.size(), EnteredPassword);
    if (localCheck) {
      const bool match =
          newCpu ? ProjectMem->CheckTextField(k->field, EnteredPassword) : EnteredPassword == projectText;
      if (match) return true;
      host_.notices->ShowBox(LoadStr(k->errorText), k->errorCaption, MB_OK | MB_ICONSTOP);
      continue;
    }
    if (!newCpu) {
      host_.notices->ShowMessage("Error Point!!");
      return false;
    }
    PasswordAccepted = false;
    const AnsiString body = "25" + xfer::AccessText(*this) + k->subCommand + field;
    const RequestResult entry = SendAndWait(body.data(), int(body.size()), true, false);
    // An entry that never reached the controller, or that the link gave up,
    // is no wrong password: the link ended.
    if (entry.Lost()) return TellNotTaken(entry);
    if (entry && LastReplyLen > int(link_frame::kReplyData) && LastReply[link_frame::kReplyData - 1] == '0')
      PasswordAccepted = true;
    if (PasswordAccepted) return true;
  }
}

bool TTvPLC::ReadPLCCodeMarker(bool& large) {
  large = false;
  if (cpuType_ < kMarkerCpuCode) return true;
  static const char kBody[] = "01E7A70000";
  if (!SendAndWait(kBody, int(sizeof kBody - 1), true, false)) return false;
  uint8_t data[4];
  GetReplyBytes(data);
  large = data[1] == 'T' || data[1] == 'V';
  return true;
}

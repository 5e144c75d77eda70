// Small services of the link on a connected controller: RUN and STOP, status
// and station queries, one program word, clearing, the editing port, flash
// saves and the MEMORY_PACK note.
#include <algorithm>

#include "model/TTvPLC.h"
#include "model/TextFormat.h"
#include "platform/StringTable.h"
#include "tvutil/MsgBox.h"

namespace {

constexpr uint16_t kNewCpuFamily = 1024;
constexpr uint16_t kOldWordFormCPU = 656;  // below: the 0x1C form
constexpr uint16_t kClearExCPU = 1030;     // from here the clears carry the access word
constexpr uint16_t kFlashBurnCPU = 1058;
constexpr uint16_t kOldWordHighBit = 0x8000;  // CPUs 656-1023 address program words so
constexpr int kEditPortTaken = 4477;
constexpr int kLinkProjectCaption = 4095;
constexpr int kMemoryPackNote = 4484;
constexpr int kMemoryPackCaption = 4493;
constexpr uint8_t kMemoryPackBit = 0x08;  // status byte 0
// Program-word bytes of the older layout the 0x1C head carries.
constexpr uint16_t kOldSyntaxByte = 0x67EB;
constexpr uint16_t kOldSTPByte = 0x67EC;
constexpr uint16_t kOldSTPByte2 = 0x67ED;
constexpr uint16_t kSysHeadFrom = 192, kSysHeadTo = 200;
// Beyond the clock's second tick: the tick's own rule ends the clear first.
constexpr uint32_t kPumpAllowance = 500;

// "%01X" of a byte that must stay one digit wide.
char HexDigit(unsigned v) { return "0123456789ABCDEF"[v & 0x0F]; }

// The reply's data bytes (two hex digits each from offset 6) into out; the
// number taken, stopping before the checksum.
int ReplyDataBytes(const uint8_t* frame, int length, uint8_t* out, int most) {
  const size_t end = length >= 3 ? size_t(length) - 3 : 0;
  int n = 0;
  for (size_t at = link_frame::kReplyData; n < most && at + 2 <= end; at += 2) {
    const int b = link_frame::HexByteAt(frame, end, at);
    if (b < 0) break;
    out[n++] = uint8_t(b);
  }
  return n;
}

}  // namespace

AnsiString TTvPLC::AccessText() const {
  char text[5];
  link_frame::FormatAccessWord(accessWord_, text);
  return text;
}

RequestResult TTvPLC::RunAndPoll() {
  ErrorDigit = 0;
  const RequestResult run = SendAndWait("1A1", 3, false, false);
  RunReplyError = ErrorDigit;
  return PollAfter(run);
}

RequestResult TTvPLC::StopAndPoll() { return PollAfter(SendAndWait("1A0", 3, false, false)); }

RequestResult TTvPLC::PollAfter(RequestResult request) {
  if (request.Lost()) return request;
  // A refused RUN or STOP is the controller's answer too: its status says what it does.
  const RequestResult status = StatusReadGiven(PollStatus());
  return status ? request : status;
}

RequestResult TTvPLC::StatusReadGiven(RequestResult read) {
  if (read.Outcome() != RequestOutcome::Refused || read.Digit() != 1) return read;
  // The RUN or STOP before it may have been taken: a status read refused is
  // a read not given ("联机发生错误或取消联机动作!"), not values refused.
  if (SilentRefusals > 0) --SilentRefusals;
  ++LostRequests;
  return RequestResult::GivenUp();
}

bool TTvPLC::RunPLC(int tries) {
  for (int i = 0; i < tries; ++i) {
    // After a status read that was lost the status bytes say nothing.
    if (RunAndPoll().Lost()) return false;
    if (IsRun()) return true;
  }
  return false;
}

bool TTvPLC::StopPLC(int tries) {
  for (int i = 0; i < tries; ++i) {
    if (StopAndPoll().Lost()) return false;
    if (!IsRun()) return true;
  }
  return false;
}

RequestResult TTvPLC::PollStatus() { return SendAndWait("02", 2, false, false); }

uint8_t TTvPLC::ReadStationNumber() {
  uint8_t station = PLCStationReply;
  return ReadStationNumber(station) ? station : PLCStationReply;
}

RequestResult TTvPLC::ReadStationNumber(uint8_t& station) {
  const RequestResult read = SendAndWait("36", 2, false, false);
  if (read) station = PLCStationReply;
  return read;
}

void TTvPLC::RefreshStatus(bool standalone) {
  if (cpuType_ < kNewCpuFamily) return;
  const RequestResult answered =
      standalone ? SendAndWaitStandalone("00", 2, false, false) : SendAndWait("00", 2, false, false);
  if (answered) ParseStatusReply();
}

void TTvPLC::ParseStatusReply() {
  const uint8_t* r = LastReply;
  const size_t n = LastReplyLen >= 3 ? size_t(LastReplyLen) - 3 : 0;
  // The access word is the last field: a shorter reply decodes nothing.
  constexpr size_t kAccessAt = 59;
  if (n < kAccessAt + 4) return;
  const auto digit = [&](size_t at) {
    const char c = char(r[at]);
    return c >= '0' && c <= '9'   ? c - '0'
           : c >= 'A' && c <= 'F' ? c - 'A' + 10
           : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                  : 0;
  };
  const auto byte = [&](size_t at) {
    const int v = link_frame::HexByteAt(r, n, at);
    return uint8_t(v < 0 ? 0 : v);
  };
  const auto word = [&](size_t at) { return uint16_t(byte(at) << 8 | byte(at + 2)); };
  PortNo = uint8_t(digit(6));
  EditPortNo = uint8_t(digit(7));
  for (size_t i = 0; i < 4; ++i) StatusBytes[i] = byte(8 + 2 * i);
  StatusInf.ModelKind = uint8_t(digit(17));
  StatusInf.IOSizeCode = char(r[18]);
  SetCPUType(word(25));
  StatusInf.StatusVersion = byte(38);
  StatusInf.SyntaxOK = uint8_t(digit(40));
  StatusInf.MinOSVersion = byte(41);
  StatusInf.ProgCapacity = word(43);
  StatusInf.ProgUsed = word(47);
  StatusInf.ProgFree = word(51);
  StatusInf.IOConfigSeq = byte(55);
  accessWord_ = word(kAccessAt);
  StatusValid = true;
}

void TTvPLC::WriteProgramWord(uint16_t address) {
  // The program side's writes are told by the command that wraps them.
  TellNotTaken(SendProgramWord(address));
}

RequestResult TTvPLC::SendProgramWord(uint16_t address) {
  RequestResult written = RequestResult::Taken();
  if (cpuType_ < kOldWordFormCPU) {
    written = WriteProgramWordOld(address);
  } else {
    const uint8_t* img = ProjectMem->Image;
    const uint16_t wire = cpuType_ < kNewCpuFamily ? uint16_t(address | kOldWordHighBit) : address;
    const AnsiString body = Format("03%04X%02X%02X", wire, img[uint16_t(address + 1)], img[address]);
    written = SendInsideWait(body);
  }
  NoteMemoryPack();
  return written;
}

RequestResult TTvPLC::SendInsideWait(const AnsiString& body) {
  if (!Busy) return Request(body);
  // The wait in progress takes its reply: sent is all this request can tell.
  return SendFrame(pjPlain, body.data(), int(body.size())) ? RequestResult::Taken()
                                                           : RequestResult::NotSent();
}

AnsiString TTvPLC::OldWordHead(const char* addressPart, uint16_t data, char syntax) const {
  const TPLCMem& m = *ProjectMem;
  const uint8_t* img = m.Image;
  AnsiString head = Format("1C%s%04X00000000%04X%02X%02X00000000000%02X", addressPart, data,
                           m.GetVectorHead(), img[kOldSTPByte2], img[kOldSTPByte], m.GetProgramSumByte());
  head.push_back(syntax);
  head += Format("0000000000000%04X", m.GetDocHead());
  return head;
}

RequestResult TTvPLC::WriteProgramWordOld(uint16_t address) {
  const uint8_t* img = ProjectMem->Image;
  const uint16_t data = uint16_t(img[uint16_t(address + 1)] << 8 | img[address]);
  return SendInsideWait(OldWordHead(Format("%04X", address).c_str(), data, HexDigit(img[kOldSyntaxByte])));
}

bool TTvPLC::DecodePortParams(int port, uint16_t word, uint8_t& bit4, uint8_t& parity, uint8_t& bit6,
                              int& baud) {
  static constexpr int kPortBauds[16] = {4800, 9600,  19200, 38400, 76800,  153600, 307200, 614400,
                                         7200, 14400, 28800, 57600, 115200, 230400, 921600, 9600};
  if (port < 0 || port > 4) return false;
  if ((word >> 8) != 0x56) {
    baud = 9600;
    parity = 2;
    bit4 = bit6 = 0;
    return true;
  }
  if (port == 0) {
    switch (word & 0xFF) {
      case 33:
        baud = 9600;
        break;
      case 34:
        baud = 19200;
        break;
      case 35:
        baud = 38400;
        break;
      case 43:
        baud = 57600;
        break;
      case 44:
        baud = 115200;
        break;
      default:
        break;
    }
    parity = 2;
    bit4 = bit6 = 0;
    return true;
  }
  baud = kPortBauds[word & 0x0F];
  bit4 = uint8_t(word >> 4 & 1);
  bit6 = uint8_t(word >> 6 & 1);
  const bool b5 = word & 0x20, b7 = word & 0x80;
  parity = b5 && b7 ? 1 : b5 ? 2 : 0;
  return true;
}

bool TTvPLC::IsStandardBaud(int baud) {
  static constexpr int kBauds[] = {300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
  return std::find(std::begin(kBauds), std::end(kBauds), baud) != std::end(kBauds);
}

void TTvPLC::ReadSystemBlockHead() {
  const AnsiString body = "11" + AccessText() + "1000" + "0000";
  if (!SendAndWaitStandalone(body.data(), int(body.size()), false, false)) return;
  uint8_t block[256];
  const int n = ReplyDataBytes(LastReply, LastReplyLen, block, 256);
  for (int i = kSysHeadFrom; i < kSysHeadTo && i < n; ++i) ProjectMem->Image[i] = block[i];
}

RequestResult TTvPLC::ClearPLCAll() {
  return SendClearAll(cpuType_ < kClearExCPU ? AnsiString("16") : "1F" + AccessText());
}

RequestResult TTvPLC::SendClearAll(const AnsiString& body) {
  if (cpuType_ < kNewCpuFamily) return Request(body);
  // The controller takes it without an answer and the link ends on the
  // clock's second tick; a refusal comes at once.
  return SendUnanswered(body, 2 * ClockPeriod() + kPumpAllowance);
}

RequestResult TTvPLC::ClearPLCLadder() {
  return Request(cpuType_ < kClearExCPU ? AnsiString("12") : "1E" + AccessText());
}

bool TTvPLC::CheckEditPort(bool report) {
  // The simulated controller has one port; the ports kept are those of the
  // last real controller.
  if (!connected_ || simulating_ || cpuType_ < kNewCpuFamily || EditPortNo == PortNo) return true;
  if (report)
    host_.notices->ShowBox(FormatStrId(kEditPortTaken, int(EditPortNo), int(PortNo)), kLinkProjectCaption,
                           MB_OK | MB_ICONEXCLAMATION);
  return false;
}

RequestResult TTvPLC::StartFlashBurn() {
  return cpuType_ >= kFlashBurnCPU ? Request("3B" + AccessText()) : RequestResult::NotSent();
}

RequestResult TTvPLC::SaveToFlash(char item) {
  if (item < '0' || item > '4') return RequestResult::Taken();
  const RequestResult saved = Request("33" + AccessText() + item);
  if (!saved) return saved;
  if (item == '0')
    std::fill(std::begin(FlashPending), std::end(FlashPending), false);
  else
    FlashPending[item - '0'] = false;
  return saved;
}

RequestResult TTvPLC::SavePendingToFlash() {
  if (FlashPending[0]) return SaveToFlash('0');
  for (char part = '1'; part <= '4'; ++part) {
    if (!FlashPending[part - '0']) continue;
    const RequestResult saved = SaveToFlash(part);
    if (!saved) return saved;
  }
  return RequestResult::Taken();
}

void TTvPLC::NoteMemoryPack() {
  if (cpuType_ < kNewCpuFamily || (StatusBytes[0] & kMemoryPackBit) == 0 || PackNoteShown) return;
  host_.notices->ShowBox(LoadStr(kMemoryPackNote), kMemoryPackCaption, MB_OK | MB_ICONINFORMATION);
  PackNoteShown = true;
}

void TTvPLC::GetReplyBytes(uint8_t out[4]) const {
  std::fill(out, out + 4, uint8_t(0));
  ReplyDataBytes(LastReply, LastReplyLen, out, cpuType_ < kNewCpuFamily ? 2 : 4);
}

// Two small block jobs driven by their replies: the register file moved
// between the controller and SysBackupTable in 156 blocks of 64 words, and
// the dial-back number read, packed and written back.
#include <algorithm>

#include "model/TTvPLC.h"
#include "model/TextFormat.h"
#include "tvutil/HexText.h"
#include "tvutil/OperandRef.h"
#include "tvutil/RefCodes.h"

namespace {

constexpr uint16_t kNewCpuFamily = 1024;
// CPUs below this code keep no D registers in the register file.
constexpr uint16_t kRegFileWithD = 0x300;
constexpr int kBlockWords = 64;
// The R blocks come first; the D blocks are asked for by their own commands.
constexpr int kFirstDBlock = 108;
constexpr uint8_t kJobDialBackRead = 14, kJobDialBackWritten = 15, kJobDialBackDone = 16;
constexpr uint8_t kJobDialBackFinished = 17;

struct AreaLabel {
  int block;
  const char* text;
};
constexpr AreaLabel kAreaLabels[] = {{0, "R0~R3839"}, {60, "R5000~R8071"}, {kFirstDBlock, "D0~D3071"}};

// The link reference of the first dial-back register.
bool DialBackLinkRef(uint16_t cpuType, AnsiString& out) {
  unsigned char type = 0;
  uint32_t number = 0;
  char text[16] = {};
  if (!StrToType(TTvPLC::kDialBackRef, type, number) || !TypeToLinkStrVer(text, type, number, cpuType))
    return false;
  out = text;
  return true;
}

AnsiString WordsText(const uint16_t* words, int count) {
  AnsiString text;
  for (int i = 0; i < count; ++i) text += Format("%04X", words[i]);
  return text;
}

}  // namespace

// --- the register file ---

bool TTvPLC::StartReadRegFile() { return StartRegFile(false); }

bool TTvPLC::StartWriteRegFile() { return StartRegFile(true); }

bool TTvPLC::StartRegFile(bool write) {
  LinkResult = 0;
  // A monitoring reply still out would meet block 0's request as a wrong
  // answer; the job's own number keeps monitoring away from here on.
  if (!AwaitOutstandingReply()) return false;
  BlockIndex = 0;
  StepCount = 0;
  regFileFinished_ = false;
  return SendRegFileBlock(write);
}

void TTvPLC::EndRegFile() {
  Job = pjMonitor;
  IdleAfterChain();
}

void TTvPLC::EndRegFileWrite() {
  Job = pjMonitor;
  IdleAfterChain();
}

uint8_t TTvPLC::RegFileRefusal() const {
  // A refused block is not asked for again: its job waits with no request out.
  const bool standing =
      (Job == pjRegFileRead || Job == pjRegFileWrite) && !AwaitingReply && !regFileFinished_;
  return standing ? ErrorDigit : 0;
}

void TTvPLC::FinishRegFile() {
  regFileFinished_ = true;
  // A second reply to the last block is no answer to monitoring's request.
  FenceOwedReplies();
  Job = pjMonitor;
}

bool TTvPLC::SendRegFileBlock(bool write) {
  const int block = BlockIndex;
  const bool d = block >= kFirstDBlock;
  AnsiString body =
      Format(write ? (d ? "23%02X" : "22%02X") : (d ? "21%02X" : "20%02X"), d ? block - kFirstDBlock : block);
  if (write) body += WordsText(&SysBackupTable[kRegFileFirstCell + size_t(kBlockWords * block)], kBlockWords);
  // Every block's reply echoes the same command and names no block: a second
  // reply to a block asked for twice must not be taken for the next one's.
  return SendAfterOwedReplies(write ? pjRegFileWrite : pjRegFileRead, body);
}

void TTvPLC::ShowRegFileLabel(int block) {
  for (const AreaLabel& label : kAreaLabels)
    if (label.block == block) host_.linkForms->ShowProgressLabel(label.text);
}

int TTvPLC::OnRegFileReadBlock() {
  if (BlockIndex >= kRegFileBlocks) {
    FinishRegFile();
    return 1;
  }
  const int command = link_frame::FrameCommand(RecvBuf, size_t(RecvLen));
  uint16_t words[kBlockWords];
  // Another reply, or one short of its block, asks for the block again.
  if ((command != 0x20 && command != 0x21) ||
      !link_frame::ReplyWords(RecvBuf, size_t(RecvLen), kBlockWords, words)) {
    SendRegFileBlock(false);
    return 1;
  }
  std::copy(std::begin(words), std::end(words),
            SysBackupTable.begin() + ptrdiff_t(kRegFileFirstCell + size_t(kBlockWords * BlockIndex)));
  ShowRegFileLabel(BlockIndex);
  ++BlockIndex;
  StepCount = uint16_t(BlockIndex * 100 / kRegFileBlocks);
  if (BlockIndex >= kRegFileBlocks) {
    FinishRegFile();
    return 1;
  }
  SendRegFileBlock(false);
  return 1;
}

int TTvPLC::OnRegFileWriteBlock() {
  ShowRegFileLabel(BlockIndex);
  ++BlockIndex;
  StepCount = uint16_t(BlockIndex * 100 / kRegFileBlocks);
  if (BlockIndex >= kRegFileBlocks || (BlockIndex >= kFirstDBlock && cpuType_ < kRegFileWithD)) {
    FinishRegFile();
    return 1;
  }
  SendRegFileBlock(true);
  return 1;
}

// --- the dial-back number ---

bool TTvPLC::ReadDialBackNumber(uint8_t station, const AnsiString& number) {
  LinkResult = 0;
  if (Medium == lmNone) return false;
  StationNo = station;
  DialBackNumber = number;
  XferMode = xmDialBack;
  if (!SendAndWait("2A", 2, true, false)) return false;
  const int os = link_frame::HexByteAt(RecvBuf, size_t(RecvLen), 7);
  if (os < 0) return false;
  SetCPUType(uint16_t(os * 16));
  if (cpuType_ < kNewCpuFamily) {
    char body[link_frame::kMaxBody];
    const int length = BuildReadRequest(body, kDialBackWords, "R4140R4141R4142R4143R4144R4145");
    return length > 0 && SendFrame(kJobDialBackRead, body, length);
  }
  AnsiString text;
  return DialBackLinkRef(cpuType_, text) &&
         SendBody(kJobDialBackRead, Format("1501%02X%s", kDialBackWords, text.c_str()));
}

bool TTvPLC::WriteDialBackNumber(bool set) {
  uint16_t words[kDialBackWords] = {};
  if (set) std::copy(std::begin(DialBackRegs), std::end(DialBackRegs), words);
  return WriteRegisters(kDialBackRef, words, false, kDialBackWords);
}

int TTvPLC::OnDialBackRead() {
  const bool old = cpuType_ < kNewCpuFamily;
  const int command = link_frame::FrameCommand(RecvBuf, size_t(RecvLen));
  if (command != (old ? 0x06 : 0x15) || ErrorDigit != 0) return 0;
  uint16_t words[kDialBackWords];
  if (!link_frame::ReplyWords(RecvBuf, size_t(RecvLen), kDialBackWords, words)) return 0;
  std::copy(std::begin(words), std::end(words), DialBackRegs);
  // A number the packing refuses leaves the words as read.
  TelphoneToReg(DialBackNumber.c_str(), DialBackRegs);
  AnsiString body;
  if (old) {
    body = "0C06R4140";
  } else {
    AnsiString text;
    if (!DialBackLinkRef(cpuType_, text)) return 0;
    body = Format("1701%02X%s", kDialBackWords, text.c_str());
  }
  return SendBody(kJobDialBackWritten, body + WordsText(DialBackRegs, kDialBackWords)) ? 1 : 0;
}

int TTvPLC::OnDialBackWritten() {
  const int command = link_frame::FrameCommand(RecvBuf, size_t(RecvLen));
  if (command != (cpuType_ < kNewCpuFamily ? 0x0C : 0x17) || ErrorDigit != 0) return 0;
  return SendBody(kJobDialBackDone, "34") ? 1 : 0;
}

int TTvPLC::OnDialBackDone() {
  if (link_frame::FrameCommand(RecvBuf, size_t(RecvLen)) != 0x34 || ErrorDigit != 0) return 0;
  Job = kJobDialBackFinished;
  return 1;
}

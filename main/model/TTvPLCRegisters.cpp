// Reading runs of registers on demand, and what the replies to plain requests
// (those sent with wait, job 11) leave for the caller that waits for them.
#include <algorithm>
#include <cstring>

#include "model/TTvPLC.h"
#include "model/TextFormat.h"
#include "tvutil/OperandRef.h"
#include "tvutil/RefCodes.h"

namespace {

constexpr uint16_t kNewCpuFamily = 1024;
constexpr int kPieceWords = 64;
constexpr uint8_t kJobDialBackRead = 14, kJobDialBackWritten = 15, kJobDialBackDone = 16;

// The hex digits of a reply frame between its data and its checksum.
int DataDigits(int frameLength) { return std::max(0, frameLength - 9); }

}  // namespace

void TTvPLC::InstallRegisterSteps() {
  JobSteps[pjMonitor] = [this] { return OnMonitorReply(); };
  JobSteps[pjPlain] = [this] { return OnPlainReply(); };
  // The starter cleared the outcome: one set since then is the user's 取消
  // or the link's end, and the job sends nothing more; the main form ends it.
  JobSteps[pjRegFileRead] = [this] { return LinkResult != 0 ? 1 : OnRegFileReadBlock(); };
  JobSteps[pjRegFileWrite] = [this] { return LinkResult != 0 ? 1 : OnRegFileWriteBlock(); };
  JobSteps[kJobDialBackRead] = [this] { return OnDialBackRead(); };
  JobSteps[kJobDialBackWritten] = [this] { return OnDialBackWritten(); };
  JobSteps[kJobDialBackDone] = [this] { return OnDialBackDone(); };
}

bool TTvPLC::ReadRegisters(const AnsiString& ref, uint16_t* words, int count) {
  return ReadRegisters(ref, words, true, false, count);
}

bool TTvPLC::ReadRegisters(const AnsiString& ref, uint16_t* words, bool hourglass, bool progress, int count) {
  if (count > 0) std::fill(words, words + count, uint16_t(0));
  unsigned char type = 0;
  uint32_t number = 0;
  if (!StrToType(ref.c_str(), type, number)) return false;
  if (count <= 0) return true;
  const int pieces = (count + kPieceWords - 1) / kPieceWords;
  if (progress) host_.linkForms->SetGauge(true, 0);
  bool complete = true;
  for (int piece = 0; piece < pieces; ++piece) {
    const int off = piece * kPieceWords;
    const int n = std::min(kPieceWords, count - off);
    char text[16] = {};
    if (!TypeToLinkStrVer(text, type, number + uint32_t(off), cpuType_)) {
      complete = false;
      break;
    }
    const AnsiString body =
        cpuType_ >= kNewCpuFamily ? Format("1501%02X%s", n, text) : Format("30%02X%s", n, text);
    if (progress) host_.linkForms->SetGauge(true, (piece + 1) * 100 / pieces);
    ReplyWordCount = 0;
    bool answered = false;
    if (cpuType_ >= kNewCpuFamily || (StatusBytes[1] & 1) != 0)
      answered = SendAndWait(body.data(), int(body.size()), hourglass, false);
    // Words of a piece that was not answered in full are not the register's.
    if (!answered || ReplyWordCount < n) {
      complete = false;
      continue;
    }
    std::copy_n(ReplyWordBuffer.begin(), n, words + off);
  }
  if (progress) host_.linkForms->SetGauge(false, 0);
  return complete;
}

int TTvPLC::OnPlainReply() {
  const size_t length = size_t(RecvLen);
  const auto dataByte = [&](int i) {
    return link_frame::HexByteAt(RecvBuf, length - 3, link_frame::kReplyData + 2 * size_t(i));
  };
  const auto storeWords = [&] {
    const int n = std::min<int>(DataDigits(RecvLen) / 4, int(kReplyWords));
    ReplyWordCount = 0;
    for (int i = 0; i < n; ++i) {
      const int hi = dataByte(2 * i), lo = dataByte(2 * i + 1);
      if (hi < 0 || lo < 0) break;
      ReplyWordBuffer[size_t(i)] = uint16_t(hi << 8 | lo);
      ReplyWordCount = i + 1;
    }
  };
  switch (link_frame::FrameCommand(RecvBuf, length)) {
    case 0x00:
      ParseStatusReply();
      break;
    case 0x01:
    case 0x05: {
      const int hi = dataByte(0), lo = dataByte(1);
      if (hi >= 0 && lo >= 0) ReplyDataWord = uint16_t(hi << 8 | lo);
      break;
    }
    case 0x06:
      OnMonitorReply();
      break;
    case 0x11: {
      // A byte read (request character 12 is '0') comes back as bytes.
      if (SendLen > 12 && SendBuf[12] == '0') {
        const int n = std::min<int>(DataDigits(RecvLen) / 2, int(2 * kReplyWords));
        ReplyWordCount = 0;
        for (int i = 0; i < n; ++i) {
          const int b = dataByte(i);
          if (b < 0) break;
          uint16_t& cell = ReplyWordBuffer[size_t(i / 2)];
          cell = i % 2 == 0 ? uint16_t((cell & 0xFF00) | b) : uint16_t((cell & 0x00FF) | b << 8);
          ReplyWordCount = (i + 2) / 2;
        }
      } else {
        storeWords();
      }
      break;
    }
    case 0x15:
      ParseMonitorReply(true, ElementStatusTable.data(), ElementStatusTable.size(), true, false, 0);
      storeWords();
      break;
    case 0x1A:
      ReplyStatusChar = char(RecvBuf[5]);
      break;
    case 0x1D: {
      const int seq = dataByte(0);
      uint8_t& stored = ProjectMem->RunEditSequence;
      if (seq >= 0 && uint8_t(seq) == uint8_t(stored + 1)) {
        stored = uint8_t(seq);
        plainResends_ = 0;
      } else if (plainResends_ < Retry) {
        ++plainResends_;
        SendPacket();
      } else {
        // The controller keeps another sequence: the request is abandoned.
        plainResends_ = 0;
        replyRefused_ = true;
      }
      break;
    }
    case 0x24:
      ReplyAcceptFlag = RecvLen > 6 && RecvBuf[6] != '0';
      break;
    case 0x25:
      if (SendLen > 9 && (SendBuf[9] == '8' || SendBuf[9] == '9' || SendBuf[9] == ':') && ErrorDigit == 0)
        ReplyAcceptFlag = true;
      break;
    case 0x30:
      storeWords();
      break;
    case 0x3D:
      ModuleListFrame.assign(RecvBuf, RecvBuf + length);
      break;
    case 0x3F:
      StatusValid = false;
      break;
    default:
      break;
  }
  return 1;
}

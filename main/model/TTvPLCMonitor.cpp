// The monitoring cycle: the next request packed from the merged list of
// monitored references, its reply decoded into the element table, and the
// end of a round that repaints every view of the values.
#include <cstring>

#include "model/OperandHelpers.h"
#include "model/TTvPLC.h"
#include "model/TextFormat.h"
#include "tvutil/OperandRef.h"
#include "tvutil/RefCodes.h"

namespace {

constexpr uint16_t kNewCpuFamily = 1024;
constexpr int kMaxGroups = 40;
constexpr int kRequestLimitNew = 121, kRequestLimitOld = 123, kReplyLimit = 124;
constexpr uint16_t kVerifyBefore = 260, kVerifyAfter = 256, kVerifyLength = 256;

bool InRange(unsigned char c, char low, char high) { return c >= uint8_t(low) && c <= uint8_t(high); }

// Reply digits a monitored token asks for, by its first character.
int TokenDigits(unsigned char first) {
  if (InRange(first, 't', 'w')) return 16;
  if (first >= uint8_t('p') || InRange(first, '4', '7')) return 8;
  return 4;
}

// The tokens of a link text: a 32-bit element may give several.
std::vector<AnsiString> Tokens(const char* text) {
  std::vector<AnsiString> out;
  AnsiString token;
  for (const char* p = text;; ++p) {
    if (*p == 0 || *p == ' ' || *p == ',') {
      if (!token.empty()) out.push_back(token);
      token.clear();
      if (*p == 0) break;
    } else {
      token += *p;
    }
  }
  return out;
}

bool IsBitElement(unsigned char t) {
  return t == otX || t == otY || IsMType(t) || t == otS || t == otTC || t == otCC;
}
bool IsWordGroup(unsigned char t) { return t >= otWX && t <= otCW; }
bool IsDoubleGroup(unsigned char t) { return t >= otDWX && t <= otDWS + 2; }
bool IsValueRegister(unsigned char t) {
  return t == otTV || t == otCV || IsRType(t) || t == otD || t == otF || t == otDR || t == otDD || t == otDF;
}

// How one item of a monitored group is laid out in the reply and the table.
struct ItemForm {
  int digits = 4;
  int cells = 1;  // cells written from the element's
  uint32_t step = 1;
  bool ok = false;
};

ItemForm FormOf(unsigned char type, bool doubleWord, unsigned char first) {
  if (IsBitElement(type)) return {4, 1, 1, true};
  if (IsWordGroup(type)) return {InRange(first, '4', '7') ? 8 : 4, 16, 8, true};
  if (IsDoubleGroup(type)) return {InRange(first, 't', 'w') ? 16 : 8, 32, 16, true};
  if (type == otC32) return {8, 2, 1, true};
  if (IsValueRegister(type)) return {doubleWord ? 8 : 4, doubleWord ? 2 : 1, 1, true};
  return {};
}

int WordAt(const uint8_t* frame, size_t end, size_t at) {
  const int hi = link_frame::HexByteAt(frame, end, at), lo = link_frame::HexByteAt(frame, end, at + 2);
  return hi < 0 || lo < 0 ? -1 : hi << 8 | lo;
}

}  // namespace

bool TTvPLC::SendMonitorRequest() {
  if (Medium == lmNone || XferMode == xmRestore || MonitorPaused || TransferHoldsLink()) return false;
  const bool newer = cpuType_ >= kNewCpuFamily;
  if (newer && !StatusValid) return false;
  if (newer && VerifyDue && !VerifyWhileMonitoring(kVerifyBefore)) return false;
  const int count = MonitorRefs.Count();
  // The clock restarts with every send, so a monitoring round that never
  // pauses would never see a tick: the status is also due once a clock
  // period passed since it was last asked, or a RUN or STOP made at the
  // controller would go unseen for as long as the monitoring runs.
  if (StatusPollDue || count == 0 || host_.clock->Now() - statusAskedAt_ >= ClockPeriod()) {
    StatusPollDue = false;
    return SendFrame(pjMonitor, "02", 2);
  }
  const int start = MonitorCursor >= 0 && MonitorCursor < count ? MonitorCursor : 0;
  // A round that starts inside the list stops before the reference ahead of it.
  const int most = start == 0 ? count : count - 1;
  AnsiString body = newer ? "1500" : "0600";
  int requestLength = 10, replyLength = 9, groups = 0, taken = 0, index = start;
  AnsiString lastGroup;
  int lastDigits = 0;
  bool wrapped = false;
  while (taken < most) {
    if (requestLength > (newer ? kRequestLimitNew : kRequestLimitOld) || replyLength > kReplyLimit ||
        groups >= kMaxGroups)
      break;
    unsigned char type = 0;
    uint32_t number = 0;
    char text[16] = {};
    if (!StrToType(MonitorRefs[index].c_str(), type, number) ||
        !TypeToLinkStrVer(text, type, number, cpuType_))
      break;
    for (const AnsiString& token : Tokens(text)) {
      if (newer) {
        lastGroup = "01" + token;
        lastDigits = TokenDigits(uint8_t(token[0]));
        body += lastGroup;
        requestLength += 7;
        replyLength += lastDigits;
      } else {
        body += token;
        requestLength += 5;
        replyLength += 4;
      }
      ++groups;
    }
    ++taken;
    if (index == count - 1) wrapped = true;
    index = (index + 1) % count;
  }
  if (taken == 0) {
    // A reference that names nothing the controller knows is passed over.
    MonitorCursor = (start + 1) % count;
    return SendFrame(pjMonitor, "02", 2);
  }
  if (wrapped) MonitorWrapped = true;
  MonitorCursor = index;
  if (newer) {
    // Two requests in a row never expect replies of the same length.
    if (!wrapped && replyLength == MonitorReplyLen) {
      body += lastGroup;
      replyLength += lastDigits;
      ++groups;
    }
    MonitorReplyLen = replyLength;
  }
  const AnsiString countText = Format("%02X", groups);
  body[2] = countText[0];
  body[3] = countText[1];
  return SendBody(pjMonitor, body);
}

int TTvPLC::OnMonitorReply() {
  const int command = link_frame::FrameCommand(RecvBuf, size_t(RecvLen));
  if (command == 0x06) {
    DecodeOldMonitorReply();
  } else if (command == 0x15) {
    if (RecvLen == MonitorReplyLen) {
      ParseMonitorReply(true, ElementStatusTable.data(), ElementStatusTable.size(), true, false, 0);
    } else {
      ++MonitorErrors;
      SetPanel(link_panel::kMonitorErrors, Format("M%d", MonitorErrors));
    }
  }
  // A reply that a waiting command takes does not move the cycle on.
  if (Busy || Waiting) return 1;
  if (MonitorRefs.Count() > 0) {
    RefreshMonitoring();
    return 1;
  }
  if (Medium != lmNone && XferMode != xmRestore && cpuType_ >= kNewCpuFamily && StatusValid && VerifyDue &&
      !VerifyWhileMonitoring(kVerifyAfter))
    return 0;
  return 1;
}

bool TTvPLC::VerifyWhileMonitoring(uint16_t address) {
  const uint32_t refusals = SilentRefusals;
  bool answered = false;
  const bool same = VerifyProgramWithPLC(address, kVerifyLength, answered);
  // The verification only reads, and may run between the requests of a
  // command's write (the monitoring goes on after each of its waits): its
  // refusals are not that command's, nor a value the controller did not take.
  const bool refused = SilentRefusals != refusals;
  SilentRefusals = refusals;
  // A warning digit is the controller's answer, told in its own box: tried
  // again, that box would stand in every round.
  if (answered || (replyRefused_ && refusedDigit_ > 1)) {
    verifyRefusalTold_ = false;
    return same;
  }
  // Not verified: the next round tries again. A silence was asked about by
  // the link's own question; a refusal is told here, once, not every round.
  VerifyDue = true;
  if (refused && !verifyRefusalTold_) {
    verifyRefusalTold_ = true;
    TellNotAnswered(RequestResult::GivenUp());
  }
  return same;
}

void TTvPLC::RefreshMonitoring() {
  // The program verification a monitoring request may need waits for its
  // replies: those waits must not start another request of their own.
  if (refreshingMonitor_) return;
  refreshingMonitor_ = true;
  if (MonitorWrapped) {
    MonitorWrapped = false;
    if (host_.linkForms->TraceLinkTicked()) host_.linkForms->AddTraceLine("Update View");
    MonitorRoundEnd();
  }
  SendMonitorRequest();
  refreshingMonitor_ = false;
}

void TTvPLC::MonitorRoundEnd() { host_.linkForms->MonitorRoundDone(); }

void TTvPLC::DecodeOldMonitorReply() {
  const int names = link_frame::HexByteAt(SendBuf, size_t(SendLen), 5);
  const size_t end = RecvLen >= 3 ? size_t(RecvLen) - 3 : 0;
  std::vector<uint16_t>& table = ElementStatusTable;
  size_t at = link_frame::kReplyData;
  for (int i = 0; i < names; ++i) {
    const size_t pos = 7 + 5 * size_t(i);
    if (pos + 5 > size_t(SendLen)) return;
    char name[6] = {};
    std::memcpy(name, SendBuf + pos, 5);
    unsigned char type = 0;
    uint32_t number = 0;
    bool doubleWord = false;
    uint16_t addr = 0;
    if (!LinkStrToTypeByOS(name, type, number, doubleWord, cpuType_) ||
        !TypeToElementAddr(addr, type, number))
      return;
    const bool group = type >= otWX && type <= otWS;
    const int words = type == otC32 ? 2 : 1;
    if (!group && !IsBitElement(type) && type != otTV && type != otCV && !IsRType(type) && type != otD &&
        type != otF && type != otC32)
      return;
    if (size_t(addr) + (group ? 16 : size_t(words)) > table.size()) return;
    const int first = WordAt(RecvBuf, end, at);
    const int second = words == 2 ? WordAt(RecvBuf, end, at + 4) : 0;
    if (first < 0 || second < 0) return;
    at += 4 * size_t(words);
    if (group) {
      WordToRegBin(&table[addr], uint16_t(first), addr);
    } else if (words == 2) {
      table[size_t(addr) + 1] = uint16_t(first);
      table[addr] = uint16_t(second);
    } else {
      table[addr] = uint16_t(first);
    }
  }
}

bool TTvPLC::ReportMonitorError(const AnsiString& text, bool report) {
  const bool lastSent = SendLen == LastSentLen && std::memcmp(SendBuf, LastSent, size_t(SendLen)) == 0;
  if (report && !MonitorErrorShown && lastSent) {
    MonitorErrorShown = true;
    host_.notices->ShowMessage(text);
  }
  return false;
}

bool TTvPLC::ParseMonitorReply(bool absolute, uint16_t* table, size_t cells, bool report, bool raw,
                               uint16_t base) {
  const size_t sendLength = size_t(SendLen);
  const size_t end = RecvLen >= 9 ? size_t(RecvLen) - 3 : link_frame::kReplyData;
  char element[16] = "?";
  const auto fail = [&] { return ReportMonitorError(Format("Monitting Error!!:%s", element), report); };
  const int groups = link_frame::HexByteAt(SendBuf, sendLength, 5);
  if (groups < 0) return fail();
  size_t request = 7, at = link_frame::kReplyData;
  for (int g = 0; g < groups; ++g, request += 7) {
    const int items = link_frame::HexByteAt(SendBuf, sendLength, request);
    if (items < 0 || request + 7 > sendLength) return fail();
    char ref[6] = {};
    std::memcpy(ref, SendBuf + request + 2, 5);
    unsigned char type = 0;
    uint32_t number = 0;
    bool doubleWord = false;
    if (!LinkStrToTypeByOS(ref, type, number, doubleWord, cpuType_)) return fail();
    const ItemForm form = FormOf(type, doubleWord, uint8_t(ref[0]));
    for (int item = 0; item < items; ++item, number += form.step) {
      TypeToStr(element, type, number);
      uint16_t addr = 0;
      if (!form.ok || at + size_t(form.digits) > end || !TypeToElementAddr(addr, type, number)) return fail();
      const uint16_t absoluteAddr = addr;
      if (!absolute) {
        if (addr < base) return fail();
        addr = uint16_t(addr - base);
      }
      if (size_t(addr) + size_t(form.cells) > cells) return fail();
      uint16_t w[4] = {0, 0, 0, 0};
      for (int k = 0; k < form.digits / 4; ++k) {
        const int word = WordAt(RecvBuf, end, at + 4 * size_t(k));
        if (word < 0) return fail();
        w[k] = uint16_t(word);
      }
      at += size_t(form.digits);
      uint16_t* cell = table + addr;
      if (IsBitElement(type)) {
        *cell = w[0];
      } else if (IsWordGroup(type)) {
        WordToRegBin(cell, w[0], absoluteAddr);
        if (form.digits == 8) WordToRegDis(cell, uint16_t(~w[1]), absoluteAddr);
      } else if (IsDoubleGroup(type)) {
        WordToRegBin(cell + 16, w[0], absoluteAddr + 16);
        WordToRegBin(cell, w[1], absoluteAddr);
        if (form.digits == 16) {
          WordToRegDis(cell + 16, uint16_t(~w[2]), absoluteAddr + 16);
          WordToRegDis(cell, uint16_t(~w[3]), absoluteAddr);
        }
      } else if (form.cells == 2) {
        // The controller sends a 32-bit value high word first.
        cell[raw ? 0 : 1] = w[0];
        cell[raw ? 1 : 0] = w[1];
      } else {
        *cell = w[0];
      }
    }
  }
  if (at < end) return ReportMonitorError("Monitting Error: Receive data length is too long", report);
  return true;
}

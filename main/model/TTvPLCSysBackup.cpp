// The system backup chain: every data area of the controller read into
// SysBackupTable stage by stage, reply by reply, and the stage machine the
// restore shares (its writing steps are TTvPLCSysRestore.cpp's).
#include <algorithm>
#include <cstring>
#include <vector>

#include "model/OperandHelpers.h"
#include "model/SysBackupAreas.h"
#include "model/SysBackupRequests.h"
#include "model/TTvPLC.h"
#include "model/TextFormat.h"
#include "tvutil/OperandRef.h"

using namespace sys_backup;

void TTvPLC::InstallSysBackupSteps() {
  using Step = int (TTvPLC::*)();
  constexpr Step kSteps[] = {
      &TTvPLC::OnSysBitsRead,           &TTvPLC::OnSysBitsWritten,        &TTvPLC::OnSysSpecialBitsRead,
      &TTvPLC::OnSysSpecialBitsWritten, &TTvPLC::OnSysRegsRead,           &TTvPLC::OnSysRegsWritten,
      &TTvPLC::OnSysSpecialRegsRead,    &TTvPLC::OnSysSpecialRegsWritten, &TTvPLC::OnSysTCRead,
      &TTvPLC::OnSysTCWritten,          &TTvPLC::OnSysFileRegsRead,       &TTvPLC::OnSysFileRegsWritten,
  };
  static_assert(std::size(kSteps) == kStateEnd - kStateBits);
  // The starter cleared the outcome: one set since then is the user's 取消 or
  // the link's end, and the chain sends nothing more; the main form ends it.
  for (size_t i = 0; i < std::size(kSteps); ++i)
    JobSteps[kStateBits + i] = [this, s = kSteps[i]] { return LinkResult != 0 ? 1 : (this->*s)(); };
}

bool TTvPLC::StartReadSysToFile() {
  LinkResult = 0;
  sysChainRefused_ = 0;
  // A monitoring reply taken for the first block would shift every block
  // after it by one; the chain's own job keeps monitoring away from here on.
  if (!AwaitOutstandingReply()) return false;
  ReadSysToFile(kStateBits);
  return true;
}

bool TTvPLC::StartReadSysBeforeRestore() {
  LinkResult = 0;
  sysChainRefused_ = 0;
  if (!AwaitOutstandingReply()) return false;
  // From here to the end of the chain monitoring stays away.
  XferMode = xmRestore;
  ReadSysToFile(kStateProgram);
  return true;
}

void TTvPLC::EndSysFile() {
  EndSysChain();
  IdleAfterChain();
}

uint8_t TTvPLC::SysChainRefusal() const {
  // A refused block is not asked for again: its stage waits with no request out.
  return IsDataStage(Job) && !AwaitingReply ? sysChainRefused_ : 0;
}

void TTvPLC::EndSysChain() {
  Job = pjMonitor;
  sysChainRefused_ = 0;
  // A restore that ends before the file registers gives the link back too.
  if (XferMode == xmRestore) XferMode = xmIdle;
}

void TTvPLC::ReadSysToFile(uint8_t state) {
  // The outcome is the starters' to clear: a stage that follows another
  // leaves a 取消 or a failure of the link meanwhile standing.
  if (LinkResult != 0) return;
  const OwnRequests own(*this);
  BlockIndex = 0;
  StepCount = 0;
  sysValuePending_ = false;
  const bool newer = cpuType_ >= kNewCpuFamily;
  for (;; state = uint8_t(state + 2)) {
    if (state == kStateProgram) {
      if (host_.linkForms->SysBackAreaEnabled(SysBackArea::Ladder)) {
        XferMode = xmRestore;
        SendFrame(1, "02", 2);
        return;
      }
      state = kStateBits + 1 - 2;
      continue;
    }
    if (state >= kStateEnd || (state >= kStateFileRegs && !newer)) return EndSysChain();
    const SysBackArea area = AreaOfState(state);
    if (!host_.linkForms->SysBackAreaEnabled(area)) {
      // Without the file registers the chain ends at once.
      if (state >= kStateFileRegs) return EndSysChain();
      continue;
    }
    Job = state;
    if (state == kStateSpecialBits || state == kStateSpecialBits + 1) {
      BlockIndex = kSpecialBitsFirst;
      StepCount = 97;
    }
    if (state == kStateBits + 1 && !newer) {
      // What these two do in the controller is its own; their replies are not looked at.
      (void)SendAndWait("141", 3, true, false);
      (void)SendAndWait("26", 2, true, false);
      Job = state;
      if (LinkResult != 0) return;
    }
    SendSysRequest();
    return;
  }
}

void TTvPLC::NextSysStage() { ReadSysToFile(uint8_t(Job + 2)); }

void TTvPLC::SendSysBody(const AnsiString& body) {
  sysBody_ = body;
  // An area's blocks echo one command: a second reply to a block asked for
  // twice must not be taken for the next one's.
  if (ChainHoldsLink())
    SendAfterOwedReplies(Job, body);
  else
    SendBody(Job, body);
}

void TTvPLC::SendSysRequest() {
  const bool newer = cpuType_ >= kNewCpuFamily;
  const bool write = (Job & 1) != 0;
  const int index = BlockIndex;
  sys_requests::Builder b{*this, newer, write};
  host_.linkForms->ShowSysBackHint(AreaOfState(Job), sys_requests::HintText(Job, index));
  switch (Job) {
    case kStateBits:
    case kStateSpecialBits: {
      const int end = Job == kStateBits ? kSpecialBitsFirst : kBitCells;
      AnsiString body;
      if (newer) {
        body = b.BitWindows(index, kBitCells, sysNextIndex_);
      } else {
        // Leading bits without a name are passed over; the T and C contacts end at 1024.
        const int limit = index < kContactsEnd ? kContactsEnd : end;
        for (int from = index; body.empty() && from < limit; from = sysNextIndex_)
          body = b.OldBitNames(from, std::min(from + 64, limit), sysNextIndex_);
      }
      if (!body.empty()) return SendSysBody(body);
      BlockIndex = uint16_t(std::max(sysNextIndex_, index + 1));
      if (Job == kStateBits && BlockIndex >= kContactsEnd && BlockIndex < kSFirst) BlockIndex = kSFirst;
      if (BlockIndex >= end) return NextSysStage();
      return SendSysRequest();
    }
    case kStateRegs: {
      if (!newer)
        return SendSysBody(
            Format(index < kDBlock ? "20%02X" : "21%02X", index < kDBlock ? index : index - kDBlock));
      AnsiString ref;
      // A block whose reference cannot be formed sends nothing.
      if (!b.RegBlockRef(index, ref)) return;
      return SendSysBody("150140" + ref);
    }
    case kStateSpecialRegs:
      return SendSysBody(b.SpecialRegs(index, 64));
    case kStateTC:
      return SendSysBody(b.TimerCounters(index, b.TCBatch(index)));
    case kStateFileRegs:
      return SendSysBody(b.FileRegs(index, std::min(64, kFileRegCount - index)));
    default:
      return SendSysWrite();
  }
}

bool TTvPLC::TakeSysNamesReply(uint16_t* table, size_t cells, uint16_t base) {
  if (link_frame::FrameCommand(RecvBuf, size_t(RecvLen)) != 0x06) return false;
  const int names = link_frame::HexByteAt(SendBuf, size_t(SendLen), 5);
  if (names <= 0 || 7 + 5 * names > SendLen) return false;
  struct Name {
    uint16_t addr;
    int words;
  };
  std::vector<Name> list;
  int digits = 0;
  for (int i = 0; i < names; ++i) {
    char name[6] = {};
    std::memcpy(name, SendBuf + 7 + 5 * i, 5);
    unsigned char type = 0;
    uint32_t number = 0;
    bool doubleWord = false;
    uint16_t addr = 0;
    if (!LinkStrToTypeByOS(name, type, number, doubleWord, cpuType_)) return false;
    // An older name of a counter from C200 stands for its 32-bit value.
    if (type == otCV && number >= 200) type = otC32;
    if (!TypeToElementAddr(addr, type, number)) return false;
    const int words = type == otC32 ? 2 : 1;
    // The names of a request follow each other element by element.
    if (!list.empty() && addr != list.back().addr + list.back().words) return false;
    if (addr < base || size_t(addr - base) + size_t(words) > cells) return false;
    list.push_back({addr, words});
    digits += 4 * words;
  }
  if (RecvLen != digits + 9) return false;
  std::vector<uint16_t> words(size_t(digits / 4));
  if (!link_frame::ReplyWords(RecvBuf, size_t(RecvLen), words.size(), words.data())) return false;
  size_t w = 0;
  for (const Name& n : list)
    for (int k = 0; k < n.words; ++k) table[n.addr - base + k] = words[w++];
  return true;
}

// --- reading ---

bool TTvPLC::TakeSysBitsReply(bool newer) {
  return newer ? link_frame::FrameCommand(RecvBuf, size_t(RecvLen)) == 0x15 &&
                     ParseMonitorReply(true, SysBackupTable.data(), SysBackupTable.size(), false, true, 0)
               : TakeSysNamesReply(SysBackupTable.data(), kBitCells, 0);
}

int TTvPLC::OnSysBitsRead() {
  const bool newer = cpuType_ >= kNewCpuFamily;
  if (!TakeSysBitsReply(newer)) {
    SendSysBody(sysBody_);
    return 1;
  }
  // Newer CPUs pass over the T and C contacts, older ones read them.
  int next = sysNextIndex_;
  if (next >= (newer ? kContactsFirst : kContactsEnd) && next < kSFirst) next = kSFirst;
  BlockIndex = uint16_t(next);
  StepCount = uint16_t(BlockIndex * 100 / kBitCells);
  if (BlockIndex >= kSpecialBitsFirst) {
    NextSysStage();
    return 1;
  }
  SendSysRequest();
  return 1;
}

int TTvPLC::OnSysSpecialBitsRead() {
  if (!TakeSysBitsReply(cpuType_ >= kNewCpuFamily)) {
    SendSysBody(sysBody_);
    return 1;
  }
  BlockIndex = uint16_t(sysNextIndex_);
  StepCount = uint16_t(std::min<int>(BlockIndex, kBitCells) * 100 / kBitCells);
  if (BlockIndex >= kBitCells) {
    NextSysStage();
    return 1;
  }
  SendSysRequest();
  return 1;
}

int TTvPLC::OnSysRegsRead() {
  const bool newer = cpuType_ >= kNewCpuFamily;
  const int block = BlockIndex;
  const size_t cell = block < kHighDBlock ? kRegCell + size_t(kBlockWords * block)
                                          : kHighDCell + size_t(kBlockWords * (block - kHighDBlock));
  const int command = link_frame::FrameCommand(RecvBuf, size_t(RecvLen));
  bool taken = false;
  if (newer) {
    uint16_t base = 0;
    taken = command == 0x15 && sys_requests::RegBlockBase(block, base) &&
            ParseMonitorReply(false, &SysBackupTable[cell], kBlockWords, false, true, base);
  } else {
    uint16_t words[kBlockWords];
    taken = (command == 0x20 || command == 0x21) &&
            link_frame::ReplyWords(RecvBuf, size_t(RecvLen), kBlockWords, words);
    if (taken) std::copy(std::begin(words), std::end(words), SysBackupTable.begin() + ptrdiff_t(cell));
  }
  if (!taken) {
    SendSysBody(sysBody_);
    return 1;
  }
  const int blocks = newer ? kNewBlocks : cpuType_ < kOldWithD ? kDBlock : kOldBlocks;
  BlockIndex = uint16_t(block + 1);
  StepCount = uint16_t(BlockIndex * 100 / (newer ? kNewBlocks : kOldBlocks));
  if (BlockIndex >= blocks) {
    NextSysStage();
    return 1;
  }
  SendSysRequest();
  return 1;
}

namespace {

// A "15" reply decoded into an area's cells relative to its first element.
bool TakeAreaReply(TTvPLC& plc, const Area& area) {
  return link_frame::FrameCommand(plc.RecvBuf, size_t(plc.RecvLen)) == 0x15 &&
         plc.ParseMonitorReply(false, &plc.SysBackupTable[area.cell], area.cells, false, true,
                               area.elementBase);
}

}  // namespace

int TTvPLC::OnSysSpecialRegsRead() {
  const bool taken = cpuType_ >= kNewCpuFamily
                         ? TakeAreaReply(*this, kSpecialRegs)
                         : TakeSysNamesReply(&SysBackupTable[kSpecialRegs.cell], kSpecialRegs.cells,
                                             kSpecialRegs.elementBase);
  if (!taken) {
    SendSysBody(sysBody_);
    return 1;
  }
  const int index = BlockIndex;
  BlockIndex = uint16_t(index + 64);
  StepCount = uint16_t(BlockIndex * 100 / 384);
  if (index >= kLastSpecialBatch) {
    NextSysStage();
    return 1;
  }
  SendSysRequest();
  return 1;
}

int TTvPLC::OnSysTCRead() {
  const bool newer = cpuType_ >= kNewCpuFamily;
  const bool taken = newer ? TakeAreaReply(*this, kTimerCounter)
                           : TakeSysNamesReply(&SysBackupTable[kTimerCounter.cell], kTimerCounter.cells,
                                               kTimerCounter.elementBase);
  if (!taken) {
    SendSysBody(sysBody_);
    return 1;
  }
  const sys_requests::Builder b{*this, newer, false};
  int next = BlockIndex + b.TCBatch(BlockIndex);
  if (next >= kCEnd && next < kC32Index) next = kC32Index;
  BlockIndex = uint16_t(next);
  StepCount = uint16_t(std::min(next, kTCEnd) * 100 / kTCEnd);
  if (next >= kTCEnd) {
    NextSysStage();
    return 1;
  }
  SendSysRequest();
  return 1;
}

int TTvPLC::OnSysFileRegsRead() {
  if (!TakeAreaReply(*this, kFileRegs)) {
    SendSysBody(sysBody_);
    return 1;
  }
  BlockIndex = uint16_t(BlockIndex + 64);
  StepCount = uint16_t(std::min<int>(BlockIndex, kFileRegCount) * 100 / kFileRegCount);
  if (BlockIndex >= kFileRegCount) {
    XferMode = xmIdle;
    Job = pjMonitor;
    return 1;
  }
  SendSysRequest();
  return 1;
}

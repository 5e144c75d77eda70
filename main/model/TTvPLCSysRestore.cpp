// The system restore's writing stages: every data area written back from
// SysBackupTable after the program download. Any reply moves a writing stage
// on; the requests come from SysBackupRequests.
#include <algorithm>

#include "model/SysBackupAreas.h"
#include "model/SysBackupRequests.h"
#include "model/TTvPLC.h"

using namespace sys_backup;

namespace {

// A bit's enable state and its value are separate operations of BitControl, so restoring one bit
// can take two requests.
constexpr char kDisable = '1', kEnable = '2', kOn = '3', kOff = '4';

// Bit 4 of a saved cell marks the bit disabled, and a nonzero low nibble means ON. A cell of 0x11
// is both disabled and ON, while 0x10 is disabled and OFF.
bool Disabled(uint16_t cell) { return (cell & 0x10) != 0; }
bool HasValue(uint16_t cell) { return (cell & 0x0F) != 0; }

}  // namespace

// Sends the write for the current Job at BlockIndex. The stage's written step then advances
// BlockIndex on the reply and calls this again. Where no request can be built for the rest of a
// bit or special register stage, the next stage starts at once, since no reply would come to move
// the chain on.
void TTvPLC::SendSysWrite() {
  const bool newer = cpuType_ >= kNewCpuFamily;
  const sys_requests::Builder b{*this, newer, true};
  int index = BlockIndex;
  AnsiString body;
  switch (Job) {
    case kStateBits + 1:
      // sysNextIndex_ receives where the following window starts. OnSysBitsWritten takes
      // BlockIndex from it when the reply arrives.
      if (newer) return SendSysBody(b.BitWindows(index, kBitCells, sysNextIndex_));
      // The first bit with a name gets its enable state, then its value.
      for (; index < kSpecialBitsFirst; ++index)
        if (!(body = b.BitControl(index, Disabled(SysBackupTable[size_t(index)]) ? kDisable : kEnable))
                 .empty())
          break;
      // Unnamed bits may have been passed over, and OnSysBitsWritten looks up the saved cell by
      // BlockIndex, so it must name the bit really sent.
      BlockIndex = uint16_t(index);
      if (body.empty()) return NextSysStage();
      sysValuePending_ = true;
      return SendSysBody(body);
    case kStateSpecialBits + 1:
      if (newer && index < kLastWindowBit) {
        body = b.BitWindows(index, kLastWindowBit + 1, sysNextIndex_);
        // The windows stop short of the last bit, even if the builder went past it. BlockIndex
        // then lands exactly on kLastWindowBit, and the next call falls through to the single-bit
        // write below.
        sysNextIndex_ = std::min(sysNextIndex_, kLastWindowBit);
        return SendSysBody(body);
      }
      return SendSysOldBitWrite(kBitCells, true);
    case kStateRegs + 1:
      return SendSysBody(b.RegBlockWrite(index));
    case kStateSpecialRegs + 1:
      // Batches without a register are passed over.
      for (; body.empty() && index <= kLastSpecialBatch; index += 32) body = b.SpecialRegs(index, 32);
      // The loop adds 32 once more after the batch that gave a body. If batch 0 is empty and batch
      // 32 is not, index ends at 64 and BlockIndex must be 32.
      BlockIndex = uint16_t(index - 32);
      if (body.empty()) return NextSysStage();
      return SendSysBody(body);
    case kStateTC + 1:
      return SendSysBody(b.TimerCounters(index, 32));
    default:
      // The last request is cut to the registers that remain, so it never runs past kFileRegCount.
      return SendSysBody(b.FileRegs(index, std::min(32, kFileRegCount - index)));
  }
}

// Bits one by one from BlockIndex: pairs gives every named bit its enable
// state and then its ON / OFF; otherwise only a disabled bit (which also
// gets its value afterwards) or an enabled one whose saved value is ON is
// written. The cell's other bits (edges) say nothing of the value.
void TTvPLC::SendSysOldBitWrite(int end, bool pairs) {
  const sys_requests::Builder b{*this, cpuType_ >= kNewCpuFamily, true};
  for (int bit = BlockIndex; bit < end; ++bit) {
    const uint16_t cell = SysBackupTable[size_t(bit)];
    // Without pairs, an enabled bit saved as OFF gets no request at all.
    if (!pairs && !Disabled(cell) && !HasValue(cell)) continue;
    const char operation = pairs ? (Disabled(cell) ? kDisable : kEnable) : Disabled(cell) ? kDisable : kOn;
    const AnsiString body = b.BitControl(bit, operation);
    if (body.empty()) continue;
    // BlockIndex is set before sending because the reply step reads this bit's cell again to find
    // its value.
    BlockIndex = uint16_t(bit);
    sysValuePending_ = pairs || operation == kDisable;
    return SendSysBody(body);
  }
  BlockIndex = uint16_t(end);
  NextSysStage();
}

// Newer CPUs go on window by window. Older ones may need two replies per bit, the first for the
// enable state and the second for the value, with sysValuePending_ telling them apart.
int TTvPLC::OnSysBitsWritten() {
  if (cpuType_ >= kNewCpuFamily) {
    int next = sysNextIndex_;
    // The contact cells are not written on newer CPUs, so a window ending among them continues at
    // kSFirst.
    if (next >= kContactsFirst && next < kSFirst) next = kSFirst;
    BlockIndex = uint16_t(next);
    StepCount = uint16_t(std::min(next, kBitCells) * 100 / kBitCells);
    if (next >= kSpecialBitsFirst)
      NextSysStage();
    else
      SendSysWrite();
    return 1;
  }
  const sys_requests::Builder b{*this, false, true};
  const uint16_t cell = SysBackupTable[BlockIndex];
  if (sysValuePending_) {
    sysValuePending_ = false;
    // Only ON is sent here. A pending bit saved as OFF gets no value request, unlike a special
    // bit, which gets an explicit OFF.
    if (HasValue(cell)) {
      SendSysBody(b.BitControl(BlockIndex, kOn));
      return 1;
    }
  }
  BlockIndex = uint16_t(BlockIndex + 1);
  StepCount = uint16_t(BlockIndex * 100 / kBitCells);
  // Only the first named bit, sent by SendSysWrite, gets its enable state unconditionally. The
  // bits after it go without pairs.
  SendSysOldBitWrite(kSpecialBitsFirst, false);
  return 1;
}

int TTvPLC::OnSysSpecialBitsWritten() {
  // BlockIndex still holds the start of the window just answered. Once it reaches kLastWindowBit,
  // replies belong to single-bit writes.
  if (cpuType_ >= kNewCpuFamily && BlockIndex < kLastWindowBit) {
    BlockIndex = uint16_t(sysNextIndex_);
    SendSysWrite();
    return 1;
  }
  if (sysValuePending_) {
    // Cleared before the value goes out, so that the value's own reply moves on to the next bit
    // instead of sending the value again.
    sysValuePending_ = false;
    const sys_requests::Builder b{*this, cpuType_ >= kNewCpuFamily, true};
    SendSysBody(b.BitControl(BlockIndex, HasValue(SysBackupTable[BlockIndex]) ? kOn : kOff));
    return 1;
  }
  BlockIndex = uint16_t(BlockIndex + 1);
  StepCount = uint16_t(std::min<int>(BlockIndex, kBitCells) * 100 / kBitCells);
  SendSysOldBitWrite(kBitCells, true);
  return 1;
}

int TTvPLC::OnSysRegsWritten() {
  const bool newer = cpuType_ >= kNewCpuFamily;
  // A newer CPU gets the high D blocks only if the backup holds them. Otherwise it stops at
  // kOldBlocks, and a CPU below kOldWithD stops at kDBlock.
  const int blocks = cpuType_ < kOldWithD ? kDBlock : newer && SysBackupHasHighD ? kNewBlocks : kOldBlocks;
  BlockIndex = uint16_t(BlockIndex + 1);
  StepCount = uint16_t(BlockIndex * 100 / (newer && SysBackupHasHighD ? kNewBlocks : kOldBlocks));
  if (BlockIndex >= blocks)
    NextSysStage();
  else
    SendSysWrite();
  return 1;
}

int TTvPLC::OnSysSpecialRegsWritten() {
  // SendSysWrite may have moved BlockIndex over empty batches, so this counts from the batch
  // really sent.
  BlockIndex = uint16_t(BlockIndex + 32);
  StepCount = uint16_t(std::min<int>(BlockIndex, 384) * 100 / 384);
  if (BlockIndex > kLastSpecialBatch)
    NextSysStage();
  else
    SendSysWrite();
  return 1;
}

int TTvPLC::OnSysTCWritten() {
  int next = BlockIndex + 32;
  // Indexes from kCEnd up to kC32Index belong to no counter batch, so the 32-bit counters start at
  // their own index.
  if (next >= kCEnd && next < kC32Index) next = kC32Index;
  BlockIndex = uint16_t(next);
  StepCount = uint16_t(std::min(next, kTCEnd) * 100 / kTCEnd);
  if (next >= kTCEnd)
    NextSysStage();
  else
    SendSysWrite();
  return 1;
}

int TTvPLC::OnSysFileRegsWritten() {
  BlockIndex = uint16_t(BlockIndex + 32);
  StepCount = uint16_t(std::min<int>(BlockIndex, kFileRegCount) * 100 / kFileRegCount);
  if (BlockIndex >= kFileRegCount) {
    // This is the last stage, so the chain ends here without NextSysStage, and the link returns to
    // monitoring.
    XferMode = xmIdle;
    Job = pjMonitor;
  } else {
    SendSysWrite();
  }
  return 1;
}

// The program transfer of the older layouts: the code-size step and the
// phases over 128-byte blocks numbered from the program start, and their end.
#include <algorithm>
#include <vector>

#include "model/ImageLayout.h"
#include "model/SysBackupAreas.h"
#include "model/TransferSteps.h"

namespace {

using namespace xfer;
namespace old = image_layout::old;

constexpr uint16_t kRORRegister = 5000;

bool Extended(uint8_t mark) { return mark == 'T' || mark == 'V'; }

// The difference is cut to 16 bits before the division: an address 300 past ProgramStart gives
// block 2, while one just below the start wraps to block 511 instead of going negative.
uint16_t BlockOf(const TPLCMem& m, uint16_t address) {
  return uint16_t(uint16_t(address - m.ProgramStart) / kOldBlock);
}

// A write takes its body from BuildProgBlockWrite and ignores readForm, which is why the write
// branch of OldPhaseStep passes null. A read appends the block number in hex: form "04" with
// BlockIndex 126 gives "047E".
bool SendOld(TTvPLC& plc, uint8_t job, const char* readForm) {
  AnsiString body;
  if (Writing(plc))
    plc.BuildProgBlockWrite(body, plc.BlockIndex);
  else
    body = Format("%s%02X", readForm, plc.BlockIndex);
  return Send(plc, job, body);
}

// The end of an older-layout transfer, in job.
bool EndOld(TTvPLC& plc, uint8_t job) {
  plc.RecvLen = 0;
  plc.StepCount = 100;
  if (Reading(plc)) {
    // The sections are built while the mode still says project read. Dropping ReadStartImage
    // afterwards leaves RestoreTransferStart nothing to put back over the image just read.
    if (plc.XferMode == xmReadProject) plc.ImageToSections(nullptr, nullptr);
    plc.ReadStartImage.reset();
    plc.XferMode = xmIdle;
    return true;
  }
  // A restore carries on with ReadSysToFile, so this branch leaves before XferMode is set to idle.
  if (job == kJobVector && plc.XferMode == xmRestore) {
    plc.ReadSysToFile(sys_backup::kStateBits + 1);
    return true;
  }
  plc.XferMode = xmIdle;
  const TPLCMem& m = *plc.ProjectMem;
  if (job == kJobVector && m.GetRORSize() != 0) {
    std::vector<uint16_t> words(m.GetRORSize());
    for (size_t i = 0; i < words.size(); ++i) words[i] = m.Word(m.ProgramStart + 2 * uint32_t(i));
    // The program went in; registers the controller did not take are told.
    plc.TellRefusedWrite([&] {
      return plc.WriteRegisters(Format("R%d", kRORRegister), words.data(), false, int(words.size()));
    });
  }
  return true;
}

}  // namespace

bool TTvPLC::OnXferCodeSize() {
  if (LinkResult != 0) return Abandon(*this);
  StepCount = 10;
  TPLCMem& image = Target(*this);
  bool ext = false;
  if (Reading(*this)) {
    // A short reply leaves these presets standing; 0xFF is neither mark, so the program start is
    // then the normal one.
    uint8_t data[2] = {0, 0xFF};
    ReplyBytes(*this, data, 2);
    ext = Extended(data[1]);
    image.ProgramStart = ext ? old::kCompactStart : old::kProgramStart;
  } else {
    ext = IsExtCodeArea();
  }
  // The system blocks go first, and here BlockCount is the last index itself: 126 is sent now and
  // 127 after its reply (204 and 205 for the extended area).
  BlockIndex = ext ? 204 : 126;
  BlockCount = ext ? 205 : 127;
  return SendOld(*this, kJobSysBlock, ext ? "0B" : "04");
}

bool TTvPLC::OldPhaseStep(uint8_t job) {
  TPLCMem& image = Target(*this);
  const TPLCMem& m = *ProjectMem;
  const bool ext = image.ProgramStart == old::kCompactStart;
  if (job == kJobSysBlock)
    StepCount = 15;
  else if (BlockCount != 0)
    StepCount = uint16_t(15 + 85 * BlockIndex / BlockCount);
  if (Reading(*this)) {
    const int echo = Echo(*this);
    if (echo != 0x04 && echo != 0x0B) return false;
    const char* form = echo == 0x04 ? "04" : "0B";
    uint8_t data[kOldBlock];
    // ReplyBytes stops at the first missing byte, so the rest of a short block is stored as 0xFF.
    std::fill(std::begin(data), std::end(data), uint8_t(0xFF));
    ReplyBytes(*this, data, kOldBlock);
    const uint32_t at = uint32_t(image.ProgramStart) + uint32_t(BlockIndex) * kOldBlock;
    std::copy_n(data, kOldBlock, image.Image + (at & 0xFFFF));
    if (job == kJobSysBlock) {
      if (BlockIndex < BlockCount) {
        ++BlockIndex;
        return SendOld(*this, kJobSysBlock, form);
      }
      BlockIndex = 0;
      // A read tests the count before the increment, so block 125 is still stored. With 126 and
      // 127 already read, the numbering is covered up to its end.
      BlockCount = ext ? 203 : 125;
      return SendOld(*this, kJobROR, form);
    }
    if (BlockIndex >= BlockCount) return EndOld(*this, job);
    uint8_t next = job;
    if (job == kJobROR) {
      ++BlockIndex;
      const uint32_t start = uint32_t(image.ProgramStart) + uint32_t(BlockIndex) * kOldBlock;
      // The next block's start is compared, so the block that contains the ladder head is still
      // requested under kJobROR.
      next = start > image.GetLadderHead() ? kJobLadder : kJobROR;
    } else if (job == kJobLadder && IsBlockTailEmpty(data)) {
      BlockIndex = BlockOf(image, image.GetDocHead());
      next = kJobDoc;
    } else if (job == kJobLadder) {
      ++BlockIndex;
    } else if (job == kJobDoc) {
      ++BlockIndex;
      if (BlockIndex >= BlockOf(image, image.GetVectorHead())) next = kJobVector;
    } else {
      ++BlockIndex;
    }
    return SendOld(*this, next, form);
  }
  if (job == kJobSysBlock) {
    if (BlockIndex < BlockCount) {
      ++BlockIndex;
      return SendOld(*this, kJobSysBlock, nullptr);
    }
    BlockIndex = 0;
    return SendOld(*this, kJobROR, nullptr);
  }
  const uint16_t previous = BlockIndex;
  ++BlockIndex;
  uint8_t next = job;
  if (job == kJobROR) {
    // A block holds 64 words. With 100 ROR words, blocks 0, 1 and 2 go out as ROR, and the reply
    // to block 2 (128 >= 100) makes block 3 the first ladder block.
    next = uint32_t(previous) * 64 >= m.GetRORSize() ? kJobLadder : kJobROR;
  } else {
    // A write tests after the increment, so a count of 127 makes 126 the last block sent.
    if (BlockIndex >= BlockCount) return EndOld(*this, job);
    if (job == kJobLadder) {
      const uint16_t docBlock = BlockOf(m, m.GetDocHead());
      // The guard keeps document block 0 from turning into 65535.
      const uint16_t before = docBlock > 0 ? uint16_t(docBlock - 1) : 0;
      // Past the last block with code, the gap before the documents is skipped. The maximum keeps
      // the index from moving backwards, and the jump may reach the end, hence the second test
      // against BlockCount.
      if (BlockIndex > uint16_t(m.ProgramEnd - m.ProgramStart) / kOldBlock)
        BlockIndex = std::max(BlockIndex, before);
      if (BlockIndex >= before) next = kJobDoc;
      if (BlockIndex >= BlockCount) return EndOld(*this, job);
    } else if (job == kJobDoc) {
      if (BlockIndex >= BlockOf(m, m.GetVectorHead())) next = kJobVector;
    }
  }
  return SendOld(*this, next, nullptr);
}

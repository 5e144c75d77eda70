// The block phases of a program transfer for the newer layouts (256-byte
// blocks by address: system block, read-only registers, ladder, comments,
// system vectors) and the end of every transfer.
#include <algorithm>

#include "model/ImageLayout.h"
#include "model/SysBackupAreas.h"
#include "model/TransferSteps.h"
#include "tvutil/MsgBox.h"

namespace {

using namespace xfer;
namespace sys = image_layout::sys;

constexpr uint16_t kRORRegister = 5000;
constexpr uint16_t kCheckWords = 200;

uint16_t Blocks(uint32_t bytes, uint16_t limit) { return uint16_t(std::min<uint32_t>(bytes, limit)); }

// Where a phase begins: its base, first block and count.
void SetUpPhase(TTvPLC& plc, uint8_t job) {
  const TPLCMem& m = *plc.ProjectMem;
  const FamilyLimits lim = LimitsOf(Reading(plc) ? m.DetectLayoutFamily() : m.OSVersion);
  plc.BlockIndex = 0;
  switch (job) {
    case kJobROR:
      plc.BlockBase = m.GetRORHead();
      plc.BlockCount = Blocks((uint32_t(m.GetRORSize()) + 127) / 128, lim.ror);
      break;
    case kJobLadder: {
      plc.BlockBase = sys::kBlockSize;
      const uint16_t end = Reading(plc) ? m.Word(sys::kProgramEnd) : m.ProgramEnd;
      const uint16_t head = Reading(plc) ? m.Word(sys::kLadderHead) : uint16_t(sys::kBlockSize);
      plc.BlockCount = Blocks(uint16_t(end - head) / kNewBlock + 1, lim.ladder);
      break;
    }
    case kJobDoc:
      plc.BlockBase = m.GetDocStart();
      plc.BlockCount = lim.doc;
      plc.BlockIndex =
          std::min<uint16_t>(uint16_t(m.GetDocHead() - m.GetDocStart()) / kNewBlock, lim.doc - 1);
      break;
    case kJobVector:
      plc.BlockBase = m.GetVectorLimit();
      plc.BlockCount = lim.vector;
      plc.BlockIndex =
          std::min<uint16_t>(uint16_t(m.GetVectorHead() - m.GetVectorLimit()) / kNewBlock, lim.vector - 1);
      break;
    default:
      plc.BlockBase = 0;
      plc.BlockCount = 2;
      break;
  }
}

uint32_t BlockAddress(const TTvPLC& plc) {
  return uint32_t(plc.BlockBase) + uint32_t(plc.BlockIndex) * kNewBlock;
}

// The request of the current block, sent as job.
bool SendBlock(TTvPLC& plc, uint8_t job) {
  AnsiString body;
  if (Writing(plc)) {
    plc.BuildProgBlockWrite(body, plc.BlockIndex);
  } else {
    if (!plc.CheckImageAddress(BlockAddress(plc))) return false;
    body = "11" + AccessText(plc) + "1000" + Format("%04X", BlockAddress(plc));
  }
  return Send(plc, job, body);
}

// The part of the block just read that goes into the image: [from, to).
void StoredPart(const TTvPLC& plc, uint8_t job, int& from, int& to) {
  const TPLCMem& m = *plc.ProjectMem;
  from = 0;
  to = kNewBlock;
  const uint16_t family = FamilyNumber(m.DetectLayoutFamily());
  if (family == 0x400) return;
  const bool last = plc.BlockIndex + 1 >= plc.BlockCount;
  const uint32_t at = BlockAddress(plc);
  const auto headPart = [&](uint16_t head) {
    if (head >= at && head < at + kNewBlock) from = int(head - at);
  };
  switch (job) {
    case kJobROR:
      if (last && m.GetRORSize() % 128 != 0) to = (m.GetRORSize() % 128) * 2;
      break;
    case kJobLadder:
      if (last) {
        const int rest = uint16_t(m.Word(sys::kProgramEnd) - m.Word(sys::kLadderHead)) % kNewBlock;
        if (rest != 0) to = rest;
      }
      break;
    case kJobDoc:
      if (family == 0x500) headPart(m.GetDocHead());
      break;
    case kJobVector:
      headPart(m.GetVectorHead());
      break;
    default:
      break;
  }
}

// The reply's block (0xFF past its data) into data, and its part into the image.
void StoreBlock(TTvPLC& plc, uint8_t job, uint8_t (&data)[kNewBlock]) {
  std::fill(std::begin(data), std::end(data), uint8_t(0xFF));
  ReplyBytes(plc, data, kNewBlock);
  int from = 0, to = kNewBlock;
  StoredPart(plc, job, from, to);
  uint8_t* image = Target(plc).Image;
  const uint32_t at = BlockAddress(plc);
  for (int i = from; i < to; ++i) image[(at + uint32_t(i)) & 0xFFFF] = data[i];
}

void SetProgress(TTvPLC& plc, uint8_t job) {
  if (job == kJobSysBlock)
    plc.StepCount = 15;
  else if (plc.BlockCount != 0)
    plc.StepCount = uint16_t(15 + 85 * plc.BlockIndex / plc.BlockCount);
}

bool EndTransfer(TTvPLC& plc);

// One step of a newer-layout phase.
bool NewPhaseStep(TTvPLC& plc, uint8_t job) {
  SetProgress(plc, job);
  if (Reading(plc)) {
    uint8_t block[kNewBlock];
    StoreBlock(plc, job, block);
    ++plc.BlockIndex;
    if (job == kJobSysBlock && plc.BlockIndex == 2 && plc.XferMode == xmReadOnline &&
        plc.FindImageDifference(false, 0, sys::kBlockSize) != 0)
      plc.PLCDiffers = true;
    if (job == kJobLadder && plc.BlockIndex < plc.BlockCount && plc.IsBlockTailEmpty(block))
      plc.BlockIndex = plc.BlockCount;
  } else {
    ++plc.BlockIndex;
  }
  if (plc.BlockIndex < plc.BlockCount) return SendBlock(plc, job);
  if (job == kJobVector) return EndTransfer(plc);
  const uint8_t next = uint8_t(job + 1);
  SetUpPhase(plc, next);
  return SendBlock(plc, next);
}

bool EndNewerRead(TTvPLC& plc) {
  if (plc.XferMode == xmReadOnline) {
    plc.XferMode = xmIdle;
    plc.ReadConfigRegs();
    return true;
  }
  TPLCMem& m = *plc.ProjectMem;
  m.SnapshotIDBlock();
  // Checked before the program units are rebuilt: a read that fails
  // verification gives the open project back untouched.
  plc.ReadProgramRange(kCheckWords, 8, false, true);
  if (!plc.VerifyProgramWithPLC(256, 256)) {
    // A difference was told there and ended the link; a check read the
    // controller did not give ends the read as failed, told as such.
    plc.LinkResult = plc.LinkResult != 0 ? 4 : -1;
    return Abandon(plc);
  }
  plc.ImageToSections(nullptr, nullptr);
  plc.ReadStartImage.reset();
  plc.XferMode = xmIdle;
  plc.ReadConfigRegs();
  return true;
}

bool EndNewerWrite(TTvPLC& plc) {
  TPLCMem& m = *plc.ProjectMem;
  uint8_t& marks = m.Image[sys::kProtectMarks];
  if ((marks & 0x07) == 0) {
    marks |= 0x40;
    plc.WriteProgramWord(18);
  }
  // A restore goes on with the data areas.
  if (plc.XferMode == xmRestore) {
    plc.ReadSysToFile(sys_backup::kStateBits + 1);
    return true;
  }
  plc.XferMode = xmIdle;
  // The program went in; registers the controller refused are told.
  plc.TellRefusedWrite([&] {
    RequestResult ror = RequestResult::Taken();
    if (m.GetRORSize() != 0) {
      std::vector<uint16_t> words(m.GetRORSize());
      for (size_t i = 0; i < words.size(); ++i) words[i] = m.Word(m.GetRORHead() + 2 * uint32_t(i));
      ror = plc.WriteRegisters(Format("R%d", kRORRegister), words.data(), false, int(words.size()));
    }
    plc.WriteConfigRegs();
    return ror;
  });
  return true;
}

bool EndTransfer(TTvPLC& plc) {
  plc.RecvLen = 0;
  plc.StepCount = 100;
  // The whole program went one way or the other: the two hold the same.
  plc.ChangeNotTaken = false;
  return Reading(plc) ? EndNewerRead(plc) : EndNewerWrite(plc);
}

}  // namespace

bool TTvPLC::OnXferSysBlock() {
  if (LinkResult != 0) return Abandon(*this);
  return Newer(Target(*this)) ? NewPhaseStep(*this, kJobSysBlock) : OldPhaseStep(kJobSysBlock);
}
bool TTvPLC::OnXferRORBlock() {
  if (LinkResult != 0) return Abandon(*this);
  return Newer(Target(*this)) ? NewPhaseStep(*this, kJobROR) : OldPhaseStep(kJobROR);
}
bool TTvPLC::OnXferLadderBlock() {
  if (LinkResult != 0) return Abandon(*this);
  return Newer(Target(*this)) ? NewPhaseStep(*this, kJobLadder) : OldPhaseStep(kJobLadder);
}
bool TTvPLC::OnXferDocBlock() {
  if (LinkResult != 0) return Abandon(*this);
  return Newer(Target(*this)) ? NewPhaseStep(*this, kJobDoc) : OldPhaseStep(kJobDoc);
}
bool TTvPLC::OnXferVectorBlock() {
  if (LinkResult != 0) return Abandon(*this);
  return Newer(Target(*this)) ? NewPhaseStep(*this, kJobVector) : OldPhaseStep(kJobVector);
}

int TTvPLC::BuildProgBlockWrite(AnsiString& body, uint16_t index) const {
  const TPLCMem& m = *ProjectMem;
  if (!Newer(m)) {
    body = Format(m.ProgramStart == image_layout::old::kCompactStart ? "09%02X" : "08%02X", index);
    const uint32_t at = uint32_t(m.ProgramStart) + uint32_t(index) * kOldBlock;
    for (int i = 0; i < kOldBlock; ++i) body += Format("%02X", m.Image[(at + uint32_t(i)) & 0xFFFF]);
  } else {
    const uint32_t at = uint32_t(BlockBase) + uint32_t(index) * kNewBlock;
    body = "13" + xfer::AccessText(*this) + "1000" + Format("%04X", at & 0xFFFF);
    for (int i = 0; i < kNewBlock; ++i) body += Format("%02X", m.Image[(at + uint32_t(i)) & 0xFFFF]);
  }
  return int(body.size());
}

bool TTvPLC::CheckImageAddress(uint32_t address) {
  if (address < TPLCMem::kImageSize) return true;
  Box(*this, "Pointer over ladder size", 0, MB_OK | MB_ICONSTOP);
  return false;
}

bool TTvPLC::IsBlockTailEmpty(const uint8_t* block) const {
  const bool older = ProjectMem->OSVersion < 0x400;
  const uint8_t* tail = block + (older ? 96 : 224);
  return std::all_of(tail, tail + 32, [](uint8_t b) { return b == 0xFF; });
}

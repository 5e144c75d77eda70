// The RUN-mode edit block: opening it at the first edit, checking its code on a
// trial image, writing it to the program and the controller, and abandoning it.
#include <algorithm>
#include <cstring>
#include <vector>

#include "editor/core/LadderRows.h"
#include "editor/core/TTvSectionEdit.h"
#include "editor/core/UndoCodes.h"
#include "editor/core/UndoSupport.h"
#include "model/ImageBytes.h"
#include "model/VectorArea.h"
#include "quillcore/Quillcore18.h"
#include "tvutil/MsgBox.h"

namespace {

constexpr int kBlockBytes = TTvSectionEdit::kCodeBufBytes;  // 128 words: the block must stay below
constexpr uint32_t kMParaTable = 296;
constexpr uint32_t kDerivedBytes[3] = {258, 492, 493};

void ClearBlockFlags(TTvSection& section) {
  for (auto& net : section.Nets)
    net->EditFlags[efSaved] = net->EditFlags[efInBlock] = net->EditFlags[efChanged] = 0;
}

}  // namespace

// The block's networks as they stand: the run of in-block networks from its
// first index, their code in CodeBuf, and where the block's label went.
struct TTvSectionEdit::TBlockCode {
  int count = 0;        // networks in the run
  int oldLen = 0;       // bytes the block took in the image
  int newLen = 0;       // bytes of code gathered
  int labelOffset = 0;  // where the label stands in the new code
  bool labelMoved = false, labelNew = false;
  AnsiString newLabel;
};

void TTvSectionEdit::MeasureBlock(TBlockCode& block) {
  const TRunEditNetInf& rec = plc_.RunEditNetInf;
  const auto& nets = Section->Nets;
  const int size = int(nets.size());
  int end = rec.BlockFirst;
  for (int newLen = 0; end < size && InRunEditBlock(*nets[size_t(end)]); ++end) {
    const TTvNet& net = *nets[size_t(end)];
    if (end != rec.BlockFirst && !block.labelMoved && !block.labelNew) {
      const AnsiString label = LabelOf(net);
      if (!label.empty() && rec.HasLabel && label == rec.LabelText) {
        block.labelMoved = true;
        block.labelOffset = newLen;
      } else if (!label.empty() && !rec.HasLabel) {
        block.labelNew = true;
        block.newLabel = label;
        block.labelOffset = newLen;
      }
    }
    newLen += net.Length;
    block.newLen = newLen;
  }
  block.count = end - rec.BlockFirst;
  // The code after the block still stands where it stood when the block opened.
  int oldEnd = 0;
  if (end < size) {
    oldEnd = nets[size_t(end)]->Start;
  } else {
    oldEnd = rec.BlockStart;
    for (const TRunEditNet& saved : rec.Nets) oldEnd += saved.Length;
  }
  block.oldLen = std::max(0, oldEnd - int(rec.BlockStart));
}

bool TTvSectionEdit::GatherBlock(TBlockCode& block) {
  MeasureBlock(block);
  if (block.newLen >= kBlockBytes) {
    Warn(kTextRunEditTooLong, kTextRunEditCaption);
    return false;
  }
  const TRunEditNetInf& rec = plc_.RunEditNetInf;
  const auto& nets = Section->Nets;
  const int end = rec.BlockFirst + block.count;
  std::memset(CodeBuf, 0xFF, sizeof CodeBuf);
  for (int i = rec.BlockFirst, at = 0; i < end; ++i) {
    const TTvNet& net = *nets[size_t(i)];
    std::memcpy(CodeBuf + at, net.Code, net.Length);
    at += net.Length;
  }
  return true;
}

bool TTvSectionEdit::OpenRunEditBlock() {
  if (Section == nullptr || NetIndex < 0 || NetIndex >= int(Section->Nets.size())) return false;
  const auto& nets = Section->Nets;
  const int size = int(nets.size());
  const TTvNet& at = *nets[size_t(NetIndex)];
  if (IsBlockDirectiveNet(at) && at.Locked) {
    host_.notices->ShowMsgBox(kTextBlockLocked, kCaptionProgramEdit, MB_ICONINFORMATION);
    return false;
  }
  TRunEditNetInf& rec = plc_.RunEditNetInf;
  const TPLCMem& m = *plc_.ProjectMem;
  SaveSystemBytes(m, rec.MPara, rec.SystemBytes);

  // Adding below starts the block at the network after the cursor's; a
  // placeholder starts it at the first of the placeholders before it.
  int first = NetIndex, labelAt = -1;
  if (plc_.RunEditAddBelow && first + 1 < size) {
    ++first;
    if (!LabelOf(*nets[size_t(first)]).empty()) labelAt = first;
  }
  if (nets[size_t(first)]->Length == 0)
    while (first > 0 && nets[size_t(first - 1)]->Length == 0) --first;

  rec.Image.assign(m.Image, m.Image + 2u * m.GetMemWords());
  rec.SubStart = m.SubStart;
  rec.ProgramEnd = m.ProgramEnd;
  rec.NetCount = uint16_t(size);
  rec.BlockFirst = uint16_t(first);
  rec.BlockStart = nets[size_t(first)]->Start;
  rec.WrittenCount = rec.WrittenOldLen = rec.WrittenNewLen = 0;
  rec.HasLabel = 0;
  rec.LabelText.clear();
  rec.LabelSlot = rec.LabelAddress = 0;
  rec.BreakSlots.clear();
  rec.BreakValues.clear();
  rec.Nets.clear();
  plc_.RunEditChangeKind = 0;
  ClearBlockFlags(*Section);

  for (int i = first; i < size && int(rec.Nets.size()) < kSavedNetsMax; ++i) {
    TTvNet& net = *nets[size_t(i)];
    if (net.RowCount == 0 || net.Rows.empty()) break;
    // One label at most, and only where the block may hold one.
    if (const AnsiString label = LabelOf(net); !label.empty()) {
      const int position = i - first;
      const bool allowed =
          labelAt >= 0 ? i == labelAt : position == 0 || (position == 1 && !plc_.RunEditAddAbove);
      if (rec.HasLabel || !allowed) break;
      int32_t slot = -1;
      plc_.GetLabelSlot(label, slot);
      rec.HasLabel = 1;
      rec.LabelText = label;
      rec.LabelSlot = uint16_t(slot);
      rec.LabelAddress = net.Start;
    }
    if (const uint16_t slot = FirstBreakSlot(net); slot != 0 && slot != 0xFFFF) {
      rec.BreakSlots.push_back(slot);
      rec.BreakValues.push_back(m.Word(slot));
    }
    SaveNet(net, rec.Nets.emplace_back());
    net.EditFlags[efSaved] = 1;
    if (i == first) net.EditFlags[efInBlock] = net.EditFlags[efChanged] = 1;
  }
  return true;
}

bool TTvSectionEdit::CheckRunEditBlock() {
  if (Section == nullptr) return false;
  TBlockCode block;
  if (!GatherBlock(block)) return false;
  const TRunEditNetInf& rec = plc_.RunEditNetInf;
  TPLCMem& m = *plc_.ProjectMem;

  // The trial image: the block's new code in place, the code behind it moved.
  std::vector<uint8_t> trial(m.Image, m.Image + TPLCMem::kImageSize);
  const uint32_t start = rec.BlockStart, programEnd = rec.ProgramEnd;
  const uint32_t oldEnd = start + uint32_t(block.oldLen), newEnd = start + uint32_t(block.newLen);
  if (oldEnd < programEnd && newEnd < TPLCMem::kImageSize)
    std::memmove(&trial[newEnd], &trial[oldEnd], std::min(programEnd - oldEnd, TPLCMem::kImageSize - newEnd));
  std::memcpy(&trial[start], CodeBuf, size_t(block.newLen));
  if (block.newLen < block.oldLen && programEnd <= TPLCMem::kImageSize)
    std::fill(trial.begin() + (programEnd - uint32_t(block.oldLen - block.newLen)),
              trial.begin() + programEnd, 0xFF);

  // Vector words follow the code: a new label's slots point at it, addresses
  // behind the block move with the code behind it, a moved label with itself.
  const int delta = block.newLen - block.oldLen;
  auto correct = [&](uint32_t p) {
    if (p + 1 >= TPLCMem::kImageSize) return;
    uint16_t v = ReadWordLE(&trial[p]);
    if (v == 0 || v == 0xFFFF) return;
    if (block.labelNew && (p == plc_.RunEditChange.Slot[0] || p == plc_.RunEditChange.Slot[1]))
      v = uint16_t(start + uint32_t(block.labelOffset));
    else if (v > start)
      v = uint16_t(v + delta);
    else if (block.labelMoved && v == rec.LabelAddress)
      v = uint16_t(v + block.labelOffset);
    WriteWordLE(&trial[p], v);
  };
  for (uint32_t p : SystemVectorWords(m, true)) correct(p);
  VectorAreaRange area;
  if (VectorAreaOf(m, area))
    for (uint32_t p = area.head; p <= area.top; p += 2) correct(p);

  plc_.SetEngineParams();
  char message[512] = {};
  if (!GetRunEditCdSyntax(1, CodeWords(trial.data()), m.GetMemWords(), message)) {
    plc_.Host().notices->ShowMessage(message);
    return false;
  }
  // What the engine derived goes into the project and the pending change.
  for (int i = 0; i < 4; ++i) {
    const uint32_t p = kMParaTable + 2 * uint32_t(i);
    const uint16_t value = ReadWordLE(&trial[p]);
    if (value == m.Word(p)) continue;
    m.SetWord(p, value);
    plc_.RunEditChange.MPara[i] = value;
  }
  for (uint32_t p : kDerivedBytes) m.Image[p] = trial[p];
  plc_.SyncSlotValues(trial.data(), false, true);
  return true;
}

bool TTvSectionEdit::WriteRunEditBlock() {
  if (Section == nullptr) return false;
  TRunEditNetInf& rec = plc_.RunEditNetInf;
  TBlockCode block;
  if (!GatherBlock(block)) {
    // Too large to be written: the block stays open to be made smaller.
    plc_.RunEditEntered = plc_.RunEditPending = true;
    return false;
  }
  LayBlockOut(block);
  rec.WrittenCount = uint16_t(block.count);
  rec.WrittenOldLen = uint16_t(OldLen);
  rec.WrittenNewLen = uint16_t(NewLen);
  // The block written can be taken back as one step.
  plc_.UndoKind = kCommandRunEditBlock;
  plc_.UndoAvailable = true;
  return !Connected() || SendRunEditChange();
}

bool TTvSectionEdit::KeepRunEditBlock() {
  if (Section == nullptr) return false;
  TBlockCode block;
  MeasureBlock(block);
  // No request carries the block's changes now.
  plc_.ClearRunEditChange();
  TPLCMem& m = *plc_.ProjectMem;
  // Nothing checked the networks kept as a whole.
  m.Image[m.GetSyntaxFlagOffset()] = 0;
  LayBlockOut(block);
  return true;
}

void TTvSectionEdit::LayBlockOut(const TBlockCode& block) {
  const TRunEditNetInf& rec = plc_.RunEditNetInf;
  StartAddr = rec.BlockStart;
  FirstNet = rec.BlockFirst;
  OldLen = block.oldLen;
  NewLen = block.newLen;
  LoadProgEnd = plc_.ProjectMem->ProgramEnd;
  ClearBlockFlags(*Section);
  EndEdit();
  plc_.ShiftLabels(StartAddr, NewLen - OldLen, "", false);
  const uint16_t labelAt = uint16_t(StartAddr + block.labelOffset);
  if (block.labelMoved) plc_.SetLabelValue(rec.LabelText, labelAt);
  if (block.labelNew) plc_.UpdateLabelValue(block.newLabel, labelAt);
  plc_.SectionsToImage();
  CountLines();
  LocateCursor();
}

bool TTvSectionEdit::AbandonRunEditBlock() { return RestoreRunEditBlock(); }

bool TTvSectionEdit::RestoreRunEditBlock() {
  if (Section == nullptr) return false;
  TRunEditNetInf& rec = plc_.RunEditNetInf;
  TPLCMem& m = *plc_.ProjectMem;
  const auto& nets = Section->Nets;
  const int first = rec.BlockFirst;
  int inBlock = 0;
  while (first + inBlock < int(nets.size()) && InRunEditBlock(*nets[size_t(first + inBlock)])) ++inBlock;
  // As many saved networks come back as the unit lost against the block's start.
  const int present = int(nets.size()) - inBlock;
  const int count = std::clamp(int(rec.NetCount) - present, 0, int(rec.Nets.size()));
  std::vector<const TRunEditNet*> back;
  for (int k = 0; k < count; ++k)
    if (!rec.Nets[size_t(k)].Rows.empty()) back.push_back(&rec.Nets[size_t(k)]);

  StartAddr = rec.BlockStart;
  FirstNet = uint16_t(first);
  std::vector<uint8_t> code;
  bool treeChanged = false;
  if (!PutSavedNets(first, inBlock, back, rec.Image, false, code, treeChanged)) return false;
  ClearBlockFlags(*Section);
  RestoreSystemBytes(m, rec.MPara, rec.SystemBytes);
  if (rec.HasLabel) plc_.MoveLabelSlot(rec.LabelText, rec.LabelSlot, rec.LabelAddress);
  if (treeChanged) host_.frame->RefreshProgramNodes();
  plc_.ClearRunEditChange();
  for (size_t i = 0; i < rec.BreakSlots.size(); ++i) {
    m.SetWord(rec.BreakSlots[i], rec.BreakValues[i]);
    plc_.SetSlotValue(rec.BreakSlots[i], rec.BreakValues[i]);
    m.UpdateChecksums(false);
  }
  const ModelLink& link = *plc_.Host().link;
  bool checked = true;
  if (link.Connected() && !link.Simulating()) {
    // The read-back waits for its replies with the event loop running. A
    // block of it not given leaves the controller unchecked: told once,
    // nothing reported corrected, and false, so the link ends.
    ShowCommitted();
    Comparison comparison;
    checked = plc_.TellUnansweredRead([&] {
      comparison = CompareWithController(StartAddr, 256, false);
      return comparison.complete;
    });
    if (comparison.differed && checked) TellCorrected();
  }
  if (!CheckVectorsOnCopy(true)) return false;
  CountLines();
  LocateCursor();
  return checked;
}

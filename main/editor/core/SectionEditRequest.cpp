// The online-edit request that sends a committed change to the connected
// controller, the comparison of the changed bytes with the controller after it,
// and the vector check on a copy of the image that follows a restore.
#include <algorithm>
#include <cstring>
#include <vector>

#include "editor/core/RunEditRange.h"
#include "editor/core/TTvSectionEdit.h"
#include "editor/core/UndoCodes.h"
#include "model/ImageBytes.h"
#include "model/NetChangeRequest.h"
#include "quillcore/Quillcore18.h"
#include "tvutil/MsgBox.h"

namespace {

constexpr uint16_t kNewRequestCPU = 0x400;   // "1D" from this CPU type code on, "1C" below
constexpr uint32_t kVectorAreaEnd = 0xA800;  // where the controller's vector area ends
constexpr uint32_t kRangeChunk = 2560;       // the most one comparison of program bytes takes

}  // namespace

void TTvSectionEdit::CompareRange(uint32_t from, uint32_t count, bool writeBack, Comparison& result) {
  ModelLink& link = *plc_.Host().link;
  for (uint32_t done = 0; done < count; done += kRangeChunk) {
    const uint32_t piece = std::min(kRangeChunk, count - done);
    bool complete = false;
    result.differed |=
        link.ReadProgramRange(uint16_t(from + done), uint16_t(piece), writeBack, true, complete);
    result.complete &= complete;
  }
}

void TTvSectionEdit::CompareVectorArea(bool writeBack, Comparison& result) {
  const uint32_t head = plc_.ProjectMem->GetVectorHead();
  if (head < kVectorAreaEnd) CompareRange(head, kVectorAreaEnd - head, writeBack, result);
}

TTvSectionEdit::Comparison TTvSectionEdit::CompareWithController(uint32_t address, uint32_t length,
                                                                 bool writeBack) {
  Comparison result;
  CompareRange(address, length, writeBack, result);
  CompareVectorArea(writeBack, result);
  CompareRange(256, 256, writeBack, result);
  return result;
}

void TTvSectionEdit::TellCorrected() const {
  host_.notices->ShowMsgBox(kTextControllerCorrected, kTextRunEditCaption, MB_ICONINFORMATION);
}

bool TTvSectionEdit::SendRunEditChange() { return SendRunEditRequest(CodeBuf); }

AnsiString TTvSectionEdit::RunEditRange(const uint8_t* code) const {
  // O: the code of the networks the block saved, one after another.
  const TRunEditNetInf& block = plc_.RunEditNetInf;
  std::vector<uint8_t> saved;
  for (const TRunEditNet& net : block.Nets) saved.insert(saved.end(), net.Code, net.Code + net.Length);
  TRunEditRangeInput in;
  in.start = StartAddr;
  in.oldLen = OldLen;
  in.newLen = NewLen;
  in.subStart = block.SubStart;
  in.programEnd = block.ProgramEnd;
  in.code = code;
  in.oldCode = saved.data();
  in.oldCodeLen = int(saved.size());
  return RunEditRangeItem(in);
}

bool TTvSectionEdit::SendRunEditRequest(const uint8_t* code) {
  if (plc_.IsRunEditOpen()) return true;  // the change waits for the block
  if (plc_.HoldBackChange()) return false;
  ModelLink& link = *plc_.Host().link;
  TPLCMem& m = *plc_.ProjectMem;
  const uint16_t cpu = link.CPUType();
  const bool newForm = cpu >= kNewRequestCPU;
  const bool running = link.IsRun();
  uint8_t sequence = 0;
  if (newForm) {
    sequence = uint8_t(link.StatusSequence() + 1);
    m.RunEditSequence = sequence;
  }
  const AnsiString range = newForm && running ? RunEditRange(code) : AnsiString();
  NetChange change{StartAddr, uint16_t(OldLen / 2), uint16_t(NewLen / 2), LoadProgEnd, code, nullptr};
  if (!range.empty()) change.range = range.c_str();
  const AnsiString text =
      BuildNetChangeRequest(m, plc_.RunEditChange, cpu, link.AccessWord(), sequence, change);
  std::snprintf(RunEditText, sizeof RunEditText, "%s", text.c_str());
  ShowCommitted();
  // Unanswered, the change stays recorded for the next request. Refused, the
  // project keeps it, and the user is told that the controller did not take it.
  // A link given up meanwhile ended with it what it knew: the next link
  // compares the two first.
  if (!plc_.TellRefusedWrite([&] { return link.SendAndWait(text, true, false); })) {
    if (Connected()) plc_.ChangeNotTaken = true;
    return false;
  }

  if (newForm && running && !link.Simulating()) {
    // The controller is corrected from the project where its bytes differ. A
    // block of that read-back not given leaves the controller unchecked:
    // told once and nothing reported corrected. The change itself was taken:
    // the project keeps it and the link goes on (程序比对 shows what differs).
    Comparison comparison;
    const bool checked = plc_.TellUnansweredRead([&] {
      comparison = CompareWithController(StartAddr, uint32_t(NewLen), true);
      return comparison.complete;
    });
    if (comparison.differed && checked) TellCorrected();
    if (!CheckVectorsOnCopy(false)) return false;
  } else if (newForm && OldLen != NewLen && !link.Simulating()) {
    // The label addresses behind moved code moved with it in the project, and
    // the request carried the project's vector sum, not those words: the
    // controller's vector area takes them, or its sum would not fit it.
    Comparison comparison;
    plc_.TellUnansweredRead([&] {
      CompareVectorArea(true, comparison);
      return comparison.complete;
    });
    // A correction refused or a block of the area not read leaves the
    // controller's vectors unknown: no later change may go out over them.
    if (!comparison.complete && Connected()) plc_.ChangeNotTaken = true;
  }
  plc_.ClearRunEditChange();
  link.NoteMemoryPack();
  return true;
}

bool TTvSectionEdit::CheckVectorsOnCopy(bool slotValues) {
  const TPLCMem& m = *plc_.ProjectMem;
  std::vector<uint8_t> copy(m.Image, m.Image + TPLCMem::kImageSize);
  plc_.SetEngineParams();
  if (GetLBLVectAddrChk(CodeWords(copy.data()), m.GetMemWords())) {
    const int flags = MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2;
    if (host_.notices->ShowMsgBox(kTextCorrectVectors, kCaptionVectors, flags) != IDYES) return false;
    plc_.SyncVectorTable(copy.data());
  }
  char message[512] = {};
  if (slotValues && GetRunEditCdSyntax(1, CodeWords(copy.data()), m.GetMemWords(), message))
    plc_.SyncSlotValues(copy.data(), false, false);
  return true;
}

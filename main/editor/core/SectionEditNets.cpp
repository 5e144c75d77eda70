// Operations on whole networks: adding, deleting and inserting them, and the
// shape of the cursor's network (width, rows, columns).
#include <cstring>

#include "editor/core/LadderRows.h"
#include "editor/core/TTvSectionEdit.h"
#include "model/ImageBytes.h"
#include "quillcore/Quillcore18.h"

using quillcore::NetNodeRow;

namespace {

constexpr int kTextNetRows = 4219;     // "网络最大列数为16列,..."
constexpr int kTextNetCaption = 4232;  // "功能指令资料"
constexpr int kTextLabelsOnly = 4250;  // "须结束目前区块之编辑..."
constexpr int kTextOneLabel = 4253;    // "只能删除一个LBL或CALL或JMP或BREAK指令"
constexpr uint16_t kLoneLabelBytes = 8;

}  // namespace

bool TTvSectionEdit::AddNet(bool above) {
  return Operation([&] { return AddNetOnce(above); });
}

bool TTvSectionEdit::AddNetOnce(bool above) {
  if (!BeginEdit() || !LoadNet(NetIndex, 0)) return false;
  if (RowCount >= kRowBufRows) {
    Warn(kTextNetRows, kTextNetCaption);
    return false;
  }
  const TSavedNetFields saved = SavedNetFields;
  const bool labelled = above && HasLabel;
  if (above) {
    std::memmove(RowBuf + 1, RowBuf, sizeof(NetNodeRow) * RowCount);
    std::memset(&RowBuf[0], 0, sizeof(NetNodeRow));
  }
  ++RowCount;  // below: the empty row after the last one
  if (!EncodeBuffer() || !CommitNetsForAdd(above)) return false;
  ++netsPutIn_;
  if (!EndEdit()) return false;

  const int kept = above ? NetIndex + 1 : NetIndex;
  if (kept < int(Section->Nets.size())) {
    TTvNet& net = *Section->Nets[size_t(kept)];
    net.FindMark = saved.FindMark;
    net.CheckMark = saved.CheckMark;
    net.TreeIndex = saved.TreeIndex;
    net.Locked = saved.Locked;
    net.BlockPassword = saved.BlockPassword;
    if (!above && RunEditAddingBelow())
      net.EditFlags[efSaved] = net.EditFlags[efInBlock] = net.EditFlags[efChanged] = 0;
    if (above && RunEditAddingAbove()) net.EditFlags[efChanged] = 0;
  }
  ShiftAndLayOut({"", labelled});
  if (labelled && NewLen == OldLen + 2) {
    // Before a labelled network the change online is the one word put in
    // front of it. Where the new network took no code, the project's program
    // is as it was and so is the change: a word sent then would stand twice.
    OldLen = 0;
    NewLen = 2;
  }
  const bool sent = SendChange();
  FollowChange();
  if (sent && !above) MoveCursor(0, VK_DOWN);
  return sent;
}

bool TTvSectionEdit::SetNetWide(bool wide) {
  return Transact([&](TLabelShift& shift) {
    const int refused = wide ? GetLadScrnExp(RowBuf, RowCount) : GetLadScrnCmpr(RowBuf, RowCount);
    shift.AtStart = HasLabel;
    return refused == 0;
  });
}

bool TTvSectionEdit::ChangeRows(bool insert) {
  TEditSteps steps;
  // The row goes into (or out of) the cursor's network, which keeps its place.
  steps.keepEmptyRows = true;
  steps.change = [&](TLabelShift& shift) {
    shift.AtStart = HasLabel;
    if (insert) return InsertBufferRow(Row);
    if (GetLadRowCmpr(RowBuf, RowCount, Row) != 0) return false;
    --RowCount;
    return true;
  };
  return Transact(steps);
}

bool TTvSectionEdit::ChangeColumns(bool insert) {
  return Transact([&](TLabelShift&) {
    return (insert ? GetLadColExp(RowBuf, RowCount, Column) : GetLadColCmpr(RowBuf, RowCount, Column)) == 0;
  });
}

bool TTvSectionEdit::CommitEmptyNet() {
  return Transact([](TLabelShift&) { return true; });
}

bool TTvSectionEdit::DeleteNet(int index) {
  if (Section == nullptr || index < 0 || index >= int(Section->Nets.size())) return false;
  if (index != NetIndex) {
    LocateCursor();
    NetIndex = index;
  }
  // In an open RUN-mode edit block only the block's networks may go, with at
  // most one label, jump, call or BREAK; a deletion that would empty the block
  // leaves an empty network.
  bool emptiesBlock = false, savedStays = false;
  if (RunEditBlockOpen()) {
    bool labelMet = false, inBlockStays = false;
    for (const auto& net : Section->Nets) {
      if (!net->EditFlags[efSelected]) {
        inBlockStays |= InRunEditBlock(*net);
        savedStays |= net->EditFlags[efSaved] != 0;
        continue;
      }
      if (!JoinsRunEditBlock(*net)) {
        Warn(kTextOutsideRunEdit, kTextRunEditCaption);
        return false;
      }
      char label[64] = {};
      int16_t kind = 0;
      const uint16_t* code = CodeWords(net->Code);
      const int words = net->Length / 2;
      if (GetNetMcLabStr(code, words, label) || GetNetMcCJLabStr(code, words, label, &kind) ||
          net->CountBreaks() > 0) {
        if (plc_.RunEditChangeKind != 0) {
          Warn(kTextLabelsOnly, kTextRunEditCaption);
          return false;
        }
        if (labelMet) {
          Warn(kTextOneLabel, kTextRunEditCaption);
          return false;
        }
        labelMet = true;
      }
    }
    emptiesBlock = !inBlockStays && !savedStays;
  }

  std::vector<AnsiString> jumps;
  uint16_t breakSlot = 0;
  int16_t pulseOutputs[4] = {0, 0, 0, 0};
  TEditSteps steps;
  steps.change = [&](TLabelShift& shift) {
    const TTvNet& net = *Section->Nets[size_t(index)];
    const uint16_t* code = CodeWords(net.Code);
    const int words = net.Length / 2;
    jumps = JumpLabelsOf(net);
    int16_t breaks[TTvNet::kMaxCode / 2];
    if (words > 0 && GetBreakCnt(code, int16_t(words)) > 0 &&
        GetBreakAddress(code, int16_t(words), breaks) > 0 && breaks[0] + 1 < words)
      breakSlot = ReadWordBE(net.Code + 2 * (breaks[0] + 1));
    if (words > 0) GetMPARACntPSONo(code, int16_t(words), pulseOutputs);
    std::memset(RowBuf, 0, sizeof RowBuf);
    RowCount = emptiesBlock ? 1 : 0;
    shift.AtStart = OldLen == 0;
    return true;
  };
  steps.committed = [&] {
    if (HasLabel) plc_.UndefineLabel(LabelText);
    for (const AnsiString& label : jumps) plc_.ReleaseLabel(label);
    if (breakSlot != 0 && breakSlot != 0xFFFF) plc_.FreeVectorSlot(breakSlot);
    for (int output = 0; output < 4; ++output)
      if (pulseOutputs[output] > 0) plc_.ClearMParaTable(output);
  };
  if (!Transact(steps)) return false;
  if (savedStays && index < int(Section->Nets.size())) Section->Nets[size_t(index)]->EditFlags[efChanged] = 1;
  return true;
}

bool TTvSectionEdit::InsertNet(const TTvNet& source) {
  return Operation([&] { return InsertNetOnce(source); });
}

bool TTvSectionEdit::InsertNetOnce(const TTvNet& source) {
  if (source.RowCount == 0 || source.Rows.empty() || Section == nullptr) return true;
  if (NetIndex < 0 || NetIndex >= int(Section->Nets.size())) return false;
  // The cursor to the first display line of its network (its comment, when shown).
  if (CursorPlace == cpCell && CurrentNet != nullptr)
    CursorY = ItemLine - NetCommentLines(*CurrentNet);
  else if (CursorPlace == cpNetComment)
    CursorY = ItemLine;
  CursorX = 0;

  TTvNet net = source;
  net.RowCount = uint16_t(std::min<size_t>({net.RowCount, net.Rows.size(), size_t(kRowBufRows)}));
  AnsiString newLabel;
  char label[64] = {};
  if (net.Length == kLoneLabelBytes && GetNetMcLabStr(CodeWords(net.Code), net.Length / 2, label)) {
    newLabel = plc_.MakeUniqueLabel(label);
    if (newLabel != label && !ChangeLabel(net.Rows.data(), net.RowCount, newLabel.c_str())) return false;
  }
  if (!BeginEdit(true)) return false;

  // What the copy takes: a BREAK slot and the uses of its jumps' and calls' labels.
  uint16_t slot = 0;
  bool slotTaken = false, labelDefined = false;
  std::vector<AnsiString> used;
  auto giveBack = [&] {
    if (slotTaken) plc_.FreeVectorSlot(slot);
    for (const AnsiString& name : used) plc_.ReleaseLabel(name);
    if (labelDefined) plc_.UndefineLabel(newLabel);
  };
  std::memset(CodeBuf, 0xFF, sizeof CodeBuf);
  std::memset(RowBuf, 0, sizeof RowBuf);
  NewLen = 0;
  if (net.CountBreaks() > 0) {
    slotTaken = plc_.AllocVectorSlot(slot);
    if (!slotTaken || !net.SetBreakNumber(slot)) {
      giveBack();
      Warn(kTextCompileError, kTextCompileCaption);
      return false;
    }
  }
  std::copy(net.Rows.begin(), net.Rows.begin() + net.RowCount, RowBuf);
  RowCount = net.RowCount;
  StartAddr = Section->Nets[size_t(NetIndex)]->Start;
  OldLen = 0;
  FirstNet = uint16_t(NetIndex);
  LoadedNets = 0;
  LoadProgEnd = plc_.ProjectMem->ProgramEnd;

  // Each jump or call box uses its label once and gets the label's slot.
  const int column = FunctionColumnFor(IsWideRows(RowBuf));
  for (int r = 0; r < RowCount; ++r) {
    quillcore::NodeCell& cell = RowBuf[r].cells[column];
    if (!IsJumpBoxOrigin(cell)) continue;
    const AnsiString text = BoxOperandText(RowBuf, r, column);
    uint16_t labelSlot = 0;
    if (text.empty()) {
      plc_.Host().notices->ShowMessage("Error!");
    } else if (plc_.UseLabel(text, labelSlot)) {
      used.push_back(text);
      cell.slotB = int16_t(labelSlot);
    }
  }
  if (!EncodeBuffer()) {
    giveBack();
    return false;
  }
  if (!newLabel.empty()) {
    if (!plc_.DefineLabel(newLabel, StartAddr)) {
      giveBack();
      return false;
    }
    labelDefined = true;
  }
  // A jump whose box could not be read is still counted once, by its code.
  if (const AnsiString jump = CodeJumpLabel(net); used.empty() && !jump.empty()) {
    uint16_t labelSlot = 0;
    if (plc_.UseLabel(jump, labelSlot)) used.push_back(jump);
  }
  // An undo puts the network back where it stood, with the words it had.
  restoring_ = plc_.UndoInProgress && newLabel.empty() ? &source : nullptr;
  const bool committed = CommitNets();
  restoring_ = nullptr;
  if (!committed) {
    giveBack();
    return false;
  }
  ++netsPutIn_;
  // The comment is the network's whatever the controller makes of its code.
  if (!net.Comment.empty() && NetIndex < int(Section->Nets.size())) {
    TTvNet& inserted = *Section->Nets[size_t(NetIndex)];
    inserted.SetComment(net.Comment);
    CursorY += NetCommentLines(inserted);
  }
  if (!EndEdit()) return false;
  ShiftAndLayOut({newLabel, true});
  if (!SendChange()) return false;
  FollowChange();
  return true;
}

std::vector<AnsiString> TTvSectionEdit::JumpLabelsOf(const TTvNet& net) const {
  std::vector<AnsiString> labels;
  if (net.Rows.empty()) return labels;
  const int column = FunctionColumnFor(IsWideRows(net.Rows.data()));
  for (int r = 0; r < int(net.RowCount) && r < int(net.Rows.size()); ++r) {
    const quillcore::NodeCell& cell = net.Rows[size_t(r)].cells[column];
    if (!IsJumpBoxOrigin(cell)) continue;
    const AnsiString text = BoxOperandText(net.Rows.data(), r, column);
    if (!text.empty()) labels.push_back(text);
  }
  if (labels.empty()) {
    const AnsiString text = CodeJumpLabel(net);
    if (!text.empty()) labels.push_back(text);
  }
  return labels;
}

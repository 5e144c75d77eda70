/*
 * Copies networks, labels, slot records and image bytes out of the live unit and PLC object, and
 * puts them back when an edit has to be reversed. A unit's state contains the label state, so
 * restoring it brings back the networks first and then the tables and image. The remaining helpers
 * read a network's code or first cell to find its slot, its label or its place in the project
 * tree.
 */
#include "editor/core/UndoSupport.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "editor/core/LadderRows.h"
#include "model/ImageBytes.h"
#include "quillcore/Quillcore18.h"

namespace {

constexpr uint32_t kMParaTable = 296;
constexpr uint32_t kSystemBytes[3] = {258, 492, 493};

}  // namespace

void SaveNet(const TTvNet& net, TRunEditNet& slot) {
  slot.Start = net.Start;
  slot.Comment = net.Comment;
  // The cap keeps the copy inside slot.Code; bytes past Length stay 0xFF.
  slot.Length = std::min<uint16_t>(net.Length, sizeof slot.Code);
  std::memset(slot.Code, 0xFF, sizeof slot.Code);
  std::memcpy(slot.Code, net.Code, slot.Length);
  // The smaller of the two counts keeps the copied range inside Rows.
  const size_t rows = std::min<size_t>(net.RowCount, net.Rows.size());
  slot.Rows.assign(net.Rows.begin(), net.Rows.begin() + std::ptrdiff_t(rows));
  slot.FindMark = net.FindMark;
  slot.CheckMark = net.CheckMark;
  slot.TreeIndex = net.TreeIndex;
}

void SaveSystemBytes(const TPLCMem& m, uint8_t mpara[8], uint8_t system[3]) {
  std::memcpy(mpara, m.Image + kMParaTable, 8);
  for (int i = 0; i < 3; ++i) system[i] = m.Image[kSystemBytes[i]];
}

// Takes the arrays as SaveSystemBytes filled them: system[i] belongs to the address at index i of
// kSystemBytes.
void RestoreSystemBytes(TPLCMem& m, const uint8_t mpara[8], const uint8_t system[3]) {
  std::memcpy(m.Image + kMParaTable, mpara, 8);
  for (int i = 0; i < 3; ++i) m.Image[kSystemBytes[i]] = system[i];
}

// The slot is the word after the first break instruction; 0 means none was found. With 5 code
// words, a break at word 3 reads bytes 8 and 9, while one at word 4 has no word after it and gives
// 0.
uint16_t FirstBreakSlot(const TTvNet& net) {
  const int words = net.Length / 2;
  if (words == 0) return 0;
  const uint16_t* code = CodeWords(net.Code);
  int16_t at[TTvNet::kMaxCode / 2];
  if (GetBreakCnt(code, int16_t(words)) <= 0 || GetBreakAddress(code, int16_t(words), at) <= 0) return 0;
  if (at[0] < 0 || at[0] + 1 >= words) return 0;
  return ReadWordBE(net.Code + 2 * (at[0] + 1));
}

AnsiString LabelOf(const TTvNet& net) {
  char label[64] = {};
  if (net.Length == 0 || !GetNetMcLabStr(CodeWords(net.Code), net.Length / 2, label)) return {};
  return label;
}

// The drawn first cell is tested before the code, so a network without code can still count.
bool ShownInTree(const TTvNet& net) {
  if (net.Rows.empty()) return false;
  const quillcore::NodeCell& cell = net.Rows[0].cells[0];
  if (IsBoxCell(cell, true, kBasicSTPI) || IsBoxCell(cell, true, kBasicSTP) ||
      IsBoxCell(cell, false, kFunLBL))
    return true;
  // What the tree itself asks of a network for its nodes.
  return net.IsStepNet() || net.IsStepNetAlt() || !LabelOf(net).empty();
}

TLabelState::TLabelState(const TTvPLC& plc)
    : systemVectors_(plc.SystemVectors),
      labels_(plc.Labels),
      slots_(plc.SlotRecords),
      change_(plc.RunEditChange),
      changeKind_(plc.RunEditChangeKind),
      image_(plc.ProjectMem->Image, plc.ProjectMem->Image + TPLCMem::kImageSize) {}

void TLabelState::RestoreInto(TTvPLC& plc) const {
  plc.SystemVectors = systemVectors_;
  plc.Labels = labels_;
  plc.SlotRecords = slots_;
  plc.RunEditChange = change_;
  plc.RunEditChangeKind = changeKind_;
  std::memcpy(plc.ProjectMem->Image, image_.data(), image_.size());
}

TUnitState::TUnitState(const TTvSection& unit, const TTvPLC& plc) : labels_(plc) {
  nets_.reserve(unit.Nets.size());
  for (const auto& net : unit.Nets) nets_.push_back(*net);
}

// Clearing Nets destroys the unit's current networks, so pointers to them must be fetched again
// afterwards. The saved state is copied, not moved, and stays usable.
void TUnitState::RestoreInto(TTvSection& unit, TTvPLC& plc) const {
  unit.Nets.clear();
  for (const TTvNet& net : nets_) unit.Nets.push_back(std::make_unique<TTvNet>(net));
  labels_.RestoreInto(plc);
}

/*
 * Keeps the networks of one program unit in order and derives their positions from that order.
 * LayCode gives each network its image offset, which FindNetAt later searches, and SetMneStart
 * does the same for mnemonic line numbers; both have to run again after networks are added or
 * their lengths change. The section owns the networks, so the pointers it hands out last until
 * Init or FreeNets clears the list.
 */
#include "model/TTvSection.h"

#include <algorithm>
#include <cstring>

#include "model/TPLCMem.h"

TTvSection::TTvSection() { Init(); }

// IsMain, MneStart and MneCount keep their values.
void TTvSection::Init() {
  Nets.clear();
  Start = 0;
  CommentRows = 0;
  Name.clear();
  Comment.clear();
}

void TTvSection::FreeNets() { Nets.clear(); }

TTvNet* TTvSection::AddNet(const uint8_t* code, uint16_t start, uint16_t length) {
  auto net = std::make_unique<TTvNet>();
  if (!net->SetCode(code, start, length)) return nullptr;
  Nets.push_back(std::move(net));
  return Nets.back().get();
}

// Networks added before a failure stay in the section.
bool TTvSection::AddEmptyNets(int count) {
  for (int i = 0; i < count; ++i)
    if (AddNet(nullptr, 0, 0) == nullptr) return false;
  return true;
}

void TTvSection::LayCode(TPLCMem& image, uint16_t start) {
  Start = start;
  // The 32-bit position does not wrap, so code running past the image is cut off instead of
  // landing at its front. From 100, lengths 20, 0 and 8 give the starts 100, 120 and 120.
  uint32_t p = start;
  for (const auto& net : Nets) {
    net->Start = uint16_t(p);
    if (p < TPLCMem::kImageSize)
      std::memcpy(image.Image + p, net->Code, std::min<uint32_t>(net->Length, TPLCMem::kImageSize - p));
    p += net->Length;
  }
}

uint16_t TTvSection::GetCodeLen() const {
  uint16_t total = 0;
  for (const auto& net : Nets) total = uint16_t(total + net->Length);
  return total;
}

// From 10, networks of 3 and 2 lines start at 10 and 13, and MneCount becomes 5.
void TTvSection::SetMneStart(uint16_t first) {
  uint16_t n = first;
  for (const auto& net : Nets) {
    net->MneStart = n;
    n = uint16_t(n + net->GetMnemonicLen());
  }
  MneCount = uint16_t(n - first);
  MneStart = first;
}

void TTvSection::SetComment(const AnsiString& text) {
  if (text == Comment) return;
  Comment = text;
  CommentRows = CommentRowsOf(text);
}

int TTvSection::GetFirstEmptyNet() const {
  for (size_t i = 0; i < Nets.size(); ++i)
    if (Nets[i]->Length == 0) return int(i);
  // With no empty network the result is one past the last index, so check it before using it.
  return int(Nets.size());
}

int TTvSection::CountOwnNets() const {
  size_t end = Nets.size();
  while (end > 0 && Nets[end - 1]->Length == 0) --end;
  // Lengths 8, 0, 4, 0, 0 give 3.
  return int(end);
}

TTvNet* TTvSection::FindNetAt(uint16_t offset, int& index) const {
  for (size_t i = 0; i < Nets.size(); ++i) {
    const TTvNet& net = *Nets[i];
    // The end is exclusive and computed in 32 bits, so a network reaching the top of the 16-bit
    // range still matches.
    if (net.Start <= offset && offset < uint32_t(net.Start) + net.Length) {
      index = int(i);
      return Nets[i].get();
    }
  }
  return nullptr;
}

std::vector<TTvNet*> TTvSection::ChangeTimerCodes(uint16_t timer001Count, uint16_t timer01Count) {
  std::vector<TTvNet*> refused;
  for (const auto& net : Nets)
    if (net->Length != 0 && !net->ChangeTimerCode(timer001Count, timer01Count)) refused.push_back(net.get());
  return refused;
}

void TTvSection::ClearFindMarks() {
  // -1 stands for unmarked; searching for it finds the first unmarked network.
  for (const auto& net : Nets) net->FindMark = -1;
}

void TTvSection::ClearCheckMarks() {
  for (const auto& net : Nets) net->CheckMark = -1;
}

void TTvSection::ClearTreeMarks() {
  for (const auto& net : Nets) net->TreeIndex = -1;
}

namespace {

// The member pointer lets one loop serve both marks. The first match wins, and index is left alone
// when there is none.
bool FindMarked(const std::vector<std::unique_ptr<TTvNet>>& nets, int16_t TTvNet::*mark, int16_t value,
                int& index) {
  for (size_t i = 0; i < nets.size(); ++i) {
    if ((*nets[i]).*mark == value) {
      index = int(i);
      return true;
    }
  }
  return false;
}

}  // namespace

bool TTvSection::FindNetByFindMark(int16_t mark, int& index) const {
  return FindMarked(Nets, &TTvNet::FindMark, mark, index);
}

bool TTvSection::FindNetByCheckMark(int16_t mark, int& index) const {
  return FindMarked(Nets, &TTvNet::CheckMark, mark, index);
}

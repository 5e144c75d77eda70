/*
 * Recognises special modules by name and keeps the controller's list of their codes in step with
 * the module list. A name becomes a kind, the kind decides whether there is an entry and which
 * code it has, and the editing functions change the entries in place. Entry numbers count from 1,
 * with 0 for a module without an entry, so ModuleCodePositions supplies the numbers that removing
 * and reordering take.
 */
#include "frame/core/ModuleCodeBlock.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>

#include "model/NamingTable.h"

namespace {

struct KindRow {
  int kind;
  TSpecialModule names[2];  // smCount: no second name
};

// clang-format off
constexpr KindRow kKinds[] = {
  { 0, {smVksTC6,    smVks6TC}},
  { 1, {smVksRTD6,   smVks6RTD}},
  { 2, {smVksTC16,   smVks16TC}},
  { 3, {smVksRTD16,  smVks16RTD}},
  { 4, {smVksTC2,    smVks2TC}},
  { 5, {smVks2ATC4,  smVks2A4TC}},
  { 6, {smVks2ARTD4, smVks2A4RTD}},
  { 7, {smVksNTC6,   smVks6NTC}},
  { 8, {smVksNTC16,  smVks16NTC}},
  { 9, {smVks1LC,    smCount}},
  {10, {smVks2LC,    smCount}},
  {11, {smVks2LCH,   smCount}},
  {12, {smVks2LCHH,  smCount}},
  {13, {smVks3SSI,   smCount}},
  {14, {smJq6AD,     smCount}},
  {15, {smJq6TC,     smCount}},
  {16, {smJq6RTD,    smCount}},
};
// clang-format on

// Names that a shorter name of the table also begins: the longer one wins.
constexpr std::pair<TSpecialModule, TSpecialModule> kLongerNames[] = {
    {smVks2LC, smVks2LCH},
    {smVks2LC, smVks2LCHH},
    {smVks2LCH, smVks2LCHH},
};

// An empty table name matches nothing; otherwise it would be the beginning of every module name.
bool BeginsWith(const AnsiString& name, const AnsiString& head) {
  return !head.empty() && name.compare(0, head.size(), head) == 0;
}

bool Matches(const AnsiString& name, TSpecialModule m, const TNamingTable& naming) {
  if (!BeginsWith(name, naming.SpecialModules[m].Get())) return false;
  for (const auto& [shorter, longer] : kLongerNames)
    if (shorter == m && BeginsWith(name, naming.SpecialModules[longer].Get())) return false;
  return true;
}

// The count word comes from the block as it stands; the cap keeps loops and copies within the
// eight entry words.
int Count(const uint16_t* block) { return std::min<int>(block[kModuleCodeCount], kModuleCodeMax); }

}  // namespace

int ClassifySpecialModule(const AnsiString& name, const TNamingTable& naming) {
  for (const KindRow& row : kKinds)
    for (TSpecialModule m : row.names)
      if (m != smCount && Matches(name, m, naming)) return row.kind;
  return -1;
}

bool KindHoldsModuleCode(int kind) { return kind >= 0 && kind <= 9 && kind != 7; }

// Kind 0 gives 21 and kind 1 gives 22 + 0x800 = 0x816. The kind isn't checked here; AddModuleCode
// does that first.
uint16_t ModuleCodeOf(int kind) {
  const bool wide = kind == 1 || kind == 3 || kind == 6 || kind == 8 || kind == 9;
  return uint16_t(kind + 21 + (wide ? 0x800 : 0));
}

bool AddModuleCode(uint16_t* block, int kind) {
  if (!KindHoldsModuleCode(kind) || block[kModuleCodeCount] >= kModuleCodeMax) return false;
  block[kModuleCodeFirst + block[kModuleCodeCount]] = ModuleCodeOf(kind);
  ++block[kModuleCodeCount];
  return true;
}

void RemoveModuleCode(uint16_t* block, int position) {
  const int count = Count(block);
  if (position < 1 || position > count) return;
  uint16_t* entries = block + kModuleCodeFirst;
  // Closes the gap: with 4 entries and position 2, entries 3 and 4 become 2 and 3, and the old
  // fourth word is cleared below.
  std::copy(entries + position, entries + count, entries + position - 1);
  entries[count - 1] = 0;
  block[kModuleCodeCount] = uint16_t(count - 1);
}

// The count word isn't touched, so order has to name each held entry once. With entries A, B, C,
// the order 3, 0, 1, 2 gives C, A, B.
void ReorderModuleCodes(uint16_t* block, const std::vector<int>& order) {
  const int count = Count(block);
  // Collected apart from the block, because writing in place would overwrite entries still to be
  // read.
  std::array<uint16_t, kModuleCodeMax> entries{};
  size_t used = 0;
  for (int position : order)
    if (position >= 1 && position <= count && used < entries.size())
      entries[used++] = block[kModuleCodeFirst + position - 1];
  std::copy(entries.begin(), entries.end(), block + kModuleCodeFirst);
}

// Kinds 0, 7, 9 with a count of 2 give 1, 0, 2; with a count of 1 they give 1, 0, 0.
std::vector<int> ModuleCodePositions(const std::vector<int>& kinds, const uint16_t* block) {
  const int count = Count(block);
  std::vector<int> positions;
  int next = 1;
  for (int kind : kinds) {
    const bool holds = KindHoldsModuleCode(kind) && next <= count;
    positions.push_back(holds ? next : 0);
    if (KindHoldsModuleCode(kind)) ++next;
  }
  return positions;
}

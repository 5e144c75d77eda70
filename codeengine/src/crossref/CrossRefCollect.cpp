// Collecting and ordering the references of a program for its cross-reference table.

#include <algorithm>
#include <tuple>

#include "crossref/CrossRef.h"
#include "decode/ScanNetwork.h"
#include "frame/Workspace.h"
#include "instr/Predicates.h"
#include "operand/OperandAreas.h"
#include "tables/OperandOrder.h"
#include "tables/Tables.h"

namespace quillcore {

namespace {

// Walks the main program and then the subprograms network by network and stores one entry for each
// reference found, then sorts the entries by element. The start words of the networks of both
// parts go into one array, the second part behind the first, and the text writer later needs them
// to number networks within a unit. CollectCrossRefs has to run before OrderCrossRefs, which sorts
// in place and, for network numbers, fills in the program unit of each entry.
constexpr int16_t kTimerElements = 512, kCounterElements = 768;

class Collector {
 public:
  Collector(CrossRefTable& table, uint8_t options) : table_(table), options_(options) {}

  void Part(const CodeImage& image, int part, int32_t start, DecodedNetwork& net) {
    table_.partFirst[part] = stored_;
    int32_t listing = 0, network = 0;
    // The bound on stored_ keeps the shared array of network starts from overflowing, since both
    // parts write into it.
    for (int32_t pos = start; pos < kImageWords && stored_ < kImageWords;) {
      int32_t end = pos;
      if (ScanNetwork(image, pos, end, net) < 0 || end <= pos) break;
      table_.networkStarts[stored_++] = pos;
      int32_t index = 0;
      for (int32_t k = 0; k < net.count; ++k) {
        const DecodedInstr& d = net.records[k];
        if (d.cls == icLayout) continue;  // makes no listing entry
        // Listing numbers run on through the part: if the first network lists 5 instructions, the
        // first of the second network gets 5. Network numbers are the same for all instructions of
        // a network.
        const int32_t reference = (options_ & kXrListingNumbers) ? listing + index : network;
        Instruction(d, part, net.positions[k], reference);
        ++index;
      }
      listing += index;
      ++network;
      pos = end;
    }
    table_.partCount[part] = stored_ - table_.partFirst[part];
  }

 private:
  void Add(CrossRefType type, int16_t element, bool pair, bool inBox, bool special, uint8_t form, int part,
           int32_t address, int32_t reference) {
    // The table is full: a program holds fewer references than it has words.
    if (table_.count >= kCrossRefEntries) return;
    // The last two values stand for no unit yet; with listing numbers they stay as they are.
    table_.entries[table_.count++] = {uint8_t(type), uint16_t(address),  element, pair, inBox, special, form,
                                      uint8_t(part), int16_t(reference), 0,       -1};
  }

  void Instruction(const DecodedInstr& d, int part, int32_t address, int32_t reference) {
    const bool special = IsSpecial(d);
    // Timers and counters are listed here by element: an operand 1 of 5 gives 517 for a timer and
    // 773 for a counter.
    if (options_ & kXrInstructions) {
      if (d.cls != icFunction) return;
      if (!special)
        Add(xrInstruction, d.kind, false, true, false, d.kind, part, address, reference);
      else if (IsTimerKind(d.kind))
        Add(xrTimer, int16_t(kTimerElements + d.operands[1]), false, true, true, d.kind, part, address,
            reference);
      else if (IsCounterKind(d.kind))
        Add(xrCounter, int16_t(kCounterElements + d.operands[1]), false, true, true, d.kind, part, address,
            reference);
      return;
    }
    if (d.cls == icFunction) {
      Operands(d, part, address, reference);
      return;
    }
    const bool element = d.cls == icOrg || d.cls == icLd || d.cls == icAnd || d.cls == icOr || d.cls == icOut;
    // Adding 2 turns the element kind into the form number by which the writer finds the symbol.
    if (element && InRange(d.kind, ekContact, ekOutNot) && d.operands[0] != kFo3Operand)
      Add(xrBit, int16_t(d.operands[0]), false, false, false, uint8_t(d.kind + 2), part, address, reference);
  }

  // The operands of a box that name an element or a register.
  void Operands(const DecodedInstr& shown, int part, int32_t address, int32_t reference) {
    DecodedInstr d = shown;
    // The decoder leaves the operands in display order; putting the copy back into code order
    // makes n the index that the operand tables are asked for.
    ReorderOperands(d, OrderDirection::ToCode);
    const bool special = IsSpecial(d);
    const OperandEnv env = CurrentOperandEnv();
    const int count = std::min(GetOperandCount(special, d.kind), kOperands);
    for (int n = 0; n < count; ++n) {
      const OperandInfo info = GetOperandInfo(d, n);
      if (info.omitted || info.constant) continue;
      if (info.cls == OperandRole::Bit) {
        Add(xrBit, int16_t(d.operands[n]), false, true, special, d.kind, part, address, reference);
      } else if (info.cls == OperandRole::Register) {
        IndexReg index;
        // Without its index bits an indexed register falls under the same element as the plain
        // one.
        const uint16_t plain = SplitIndexBits(d.operands[n], &index);
        if (!IsRegisterRef(plain, env)) continue;
        Add(xrRegister, int16_t(plain), IsDoubleOperand(special, IsDouble(d), d.kind, n), true, special,
            d.kind, part, address, reference);
      }
    }
  }

  CrossRefTable& table_;
  uint8_t options_;
  int32_t stored_ = 0;  // network starts stored
};

// The last unit of the list whose start is not above the word; -1 for none.
int UnitOf(const UnitList* units, int32_t word) {
  int found = -1;
  if (units == nullptr || units->startWords == nullptr) return found;
  // The scan runs to the end and the last hit wins, so the starts must ascend: with starts 0, 100
  // and 250, word 180 gives unit 1. A negative start compares as a huge number and is passed over.
  for (int i = 0; i < units->count; ++i)
    if (uint32_t(units->startWords[i]) <= uint32_t(word)) found = i;
  return found;
}

}  // namespace

void CollectCrossRefs(const Workspace& ws, CrossRefTable& table, uint8_t options, DecodedNetwork& scratch) {
  table.count = 0;
  Collector c(table, options);
  c.Part(ws.image, 0, ws.program.progStartWord, scratch);
  c.Part(ws.image, 1, ws.program.subStartWord, scratch);
}

void OrderCrossRefs(CrossRefTable& table, uint8_t options, const UnitList* mainUnits,
                    const UnitList* subUnits) {
  auto key = [](const CrossRefEntry& e) {
    // Type, pair and element lead, so the references of one element stand together. Box operands
    // count as form 0, so they are ordered by unit and reference whatever their instruction, while
    // contacts and coils are grouped by form first.
    return std::make_tuple(e.type, e.pair, e.element, e.inBox, e.inBox ? 0 : e.form, e.unit, e.reference);
  };
  std::sort(table.entries, table.entries + table.count,
            [&](const CrossRefEntry& a, const CrossRefEntry& b) { return key(a) < key(b); });
  // Listing numbers count through a whole part and need no unit.
  if (options & kXrListingNumbers) return;
  for (int32_t i = 0; i < table.count; ++i) {
    CrossRefEntry& e = table.entries[i];
    const UnitList* units = e.unit == 0 ? mainUnits : subUnits;
    // Entries hold byte addresses and units start at words, hence the halving.
    const int u = UnitOf(units, e.address / 2);
    e.unitIndex = int16_t(u);
    e.unitStart = u < 0 ? -1 : units->startWords[u];
  }
}

}  // namespace quillcore

/*
 * Converts operand positions between code order and display order using the order rows in gTables,
 * where entry j holds the code position shown at display position j. ReorderOperands moves whole
 * operands; the other two functions map a single index.
 */
#include "tables/OperandOrder.h"

#include <algorithm>

#include "instr/Bits.h"
#include "tables/Tables.h"

namespace quillcore {

void ReorderOperands(DecodedInstr& d, OrderDirection direction) {
  if (d.cls != icFunction || (d.flags & dfSpecial)) return;
  const OrderRow* row = GetOrderRow(false, d.kind);
  if (row == nullptr) return;
  const int m = std::min(GetOperandCount(false, d.kind), 6);
  // Values are read from this copy, since a row such as {1, 0, 2, 3, 4, 5} swaps operands and
  // writing in place would overwrite one before it is read.
  const DecodedInstr src = d;
  for (int j = 0; j < m; ++j) {
    const int c = (*row)[size_t(j)];
    if (c < 0 || c >= kHighWords) continue;
    const int to = direction == OrderDirection::ToDisplay ? j : c;
    const int from = direction == OrderDirection::ToDisplay ? c : j;
    d.operands[to] = src.operands[from];
    d.highWords[to] = src.highWords[from];
    SetBit(d.constFlags, to, Bit(src.constFlags, from));
    SetBit(d.omitFlags, to, Bit(src.omitFlags, from));
  }
}

int CodePosition(bool special, int number, int j) {
  const OrderRow* row = GetOrderRow(special, number);
  if (row == nullptr || j < 0 || j >= int(row->size()) || (*row)[size_t(j)] < 0) return j;
  return (*row)[size_t(j)];
}

int DisplayPosition(bool special, int number, int c) {
  const OrderRow* row = GetOrderRow(special, number);
  if (row == nullptr || c < 0) return c;
  for (size_t j = 0; j < row->size(); ++j)
    if ((*row)[j] == c) return int(j);
  return c;
}

}  // namespace quillcore

#pragma once
// The walk of ladder to code: the instruction records of one network's cells, and
// the improvement passes over them.

#include <cstdint>

#include "frame/Buffers.h"
#include "instr/DecodedInstr.h"

namespace quillcore {

// A record of the walk with what the improvement passes need to know about it.
struct WalkRecord {
  DecodedInstr instr;
  bool dropped;
  bool boxInput;     // an LD that opens an extra input block of a box
  int8_t startRow;   // for LD and LD TR: the row the walk left to start the branch
  int8_t branchRow;  // for LD and LD TR: the row of the branch
  int8_t row;        // the row the walk stood on when it wrote the record
  bool stepTr;       // an OUT TR or LD TR of a point on the step line
};

inline constexpr int kMaxWalkRecords = 194;

struct WalkList {
  WalkRecord records[kMaxWalkRecords];
  int count;
};

// Walks rows top..bottom (which passed the drawing checks) into list; 0, or teLinks
// for paths the walk cannot follow. The text flags of a text definition's row are set
// again from its text.
int WalkNetwork(RowBuffer& rows, int top, int bottom, WalkList& list);

// The improvement passes over a finished record list (SHORT records the decoder draws
// itself, TR pairs it does not need, single-element branches written as OR).
void ImproveRecords(WalkList& list, bool wide);

}  // namespace quillcore

#pragma once
// Ladder to code: compiling the node rows of one or more networks into code words.

#include <cstdint>

#include "instr/DecodedInstr.h"

namespace quillcore {

// Compiles the working rows [firstRow, endRow) network by network into gEmitted
// (gEmittedCount words, high byte first); 0 or an error code. The rows get their
// network numbers, start addresses and flags.
int NodeTranNets(int firstRow, int endRow);

// A record of the walk with what the improvement passes need to know about it.
struct WalkRecord {
  DecodedInstr instr;
  bool dropped;
  bool boxInput;      // an LD that opens an extra input block of a box
  int8_t startRow;    // for LD and LD TR: the row the walk left to start the branch
  int8_t branchRow;   // for LD and LD TR: the row of the branch
  int8_t row;         // the row the walk stood on when it wrote the record
  bool stepTr;        // an OUT TR or LD TR of a point on the step line
};

inline constexpr int kMaxWalkRecords = 194;

struct WalkList {
  WalkRecord records[kMaxWalkRecords];
  int count;
};

// The improvement passes over a finished record list (SHORT records the decoder draws
// itself, TR pairs it does not need, single-element branches written as OR).
void ImproveRecords(WalkList& list, bool wide);

}  // namespace quillcore

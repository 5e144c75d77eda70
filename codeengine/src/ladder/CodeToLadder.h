#pragma once
// Code to ladder: the drawing of one network as node rows.

#include <cstdint>

#include "frame/Buffers.h"

namespace quillcore {

struct Workspace;

// What a decode reads and writes.
struct DecodeTarget {
  const CodeImage& image;
  DecodedNetwork& network;
  RowBuffer& rows;
  CellAddrTable& cells;
};

// Decodes the network at word start of the workspace's image into its rows and cell
// address table (the decoded records stay in its network list).
// Returns the number of rows made (0 when no network starts there, 1 on failure with the
// error in row 0's result field); end receives the word position after the network and
// handled the number of instructions handled (the failing index on failure).
int CodeTranNet(const DecodeTarget& target, int32_t start, int32_t& end, int32_t& handled);
int CodeTranNet(Workspace& ws, int32_t start, int32_t& end, int32_t& handled);

// Turns the rows into the one row of a failed decode: row 0 keeps its flags (with rfError
// and rfLast added) and loses its elements and links, and holds the error and the index
// of the instruction it names. Returns 1, the rows made.
int FailDecode(RowBuffer& rows, int error, int index);

}  // namespace quillcore

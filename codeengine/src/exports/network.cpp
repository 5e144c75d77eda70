// Network exports: length, code to ladder and ladder to code.
#include <cstring>

#include "decode/ScanNetwork.h"
#include "frame/Buffers.h"
#include "frame/CopyIn.h"
#include "ladder/CodeToLadder.h"
#include "ladder/LadderToCode.h"
#include "ladder/NodeGrid.h"
#include "tables/Patching.h"
#include "quillcore/Quillcore18.h"

extern "C" {

int32_t GetNetLen(const uint16_t* code) {
  quillcore::LoadNetworkHead(code, quillcore::kImageWords);
  const int32_t end = quillcore::NetworkEnd(0);
  return end < 0 ? 0 : end;
}

namespace {

// Selects the code variant, loads the code and decodes the network at word 0.
int DecodeNetworkAtZero(const uint16_t* code, int32_t words, int32_t& handled) {
  quillcore::SelectCodeVariant();
  quillcore::LoadImage(code, words);
  int32_t end = 0;
  return quillcore::CodeTranNet(0, end, handled);
}

}  // namespace

int32_t CodeTranNode(const uint16_t* code, int32_t words, NetNodeRow* rows, int32_t* rowCount) {
  if (rowCount != nullptr) *rowCount = 0;
  int32_t handled = 0;
  const int made = DecodeNetworkAtZero(code, words, handled);
  if (rowCount != nullptr) *rowCount = made;
  if (made > 0) quillcore::WriteRowsBack(rows, made);
  return quillcore::RowError(quillcore::gRows[0]);
}

int32_t NodeTranCode(NetNodeRow* rows, int32_t rowCount, uint16_t* code, int32_t* words) {
  quillcore::SelectCodeVariant();
  rowCount = quillcore::ClampRows(rowCount);
  quillcore::LoadRows(rows, rowCount);
  if (words != nullptr) *words = 0;
  if (rowCount == 0) return 0;
  const int error = quillcore::NodeTranNets(0, rowCount);
  if (error != 0) return error;
  quillcore::WriteRowsBack(rows, rowCount);
  if (words != nullptr) *words = quillcore::gEmittedCount;
  if (code != nullptr && quillcore::gEmittedCount > 0)
    std::memcpy(code, quillcore::gEmitted, size_t(quillcore::gEmittedCount) * 2);
  return 0;
}

int32_t CodeTranXYAddrTab(const uint16_t* code, int32_t words, CellAddrTable* cells,
                          int32_t* rowCount, int32_t* positions, int32_t* count) {
  int32_t handled = 0;
  const int made = DecodeNetworkAtZero(code, words, handled);
  if (rowCount != nullptr) *rowCount = made;
  if (made > 0 && cells != nullptr) std::memcpy(cells, quillcore::gCellAddr, sizeof(CellAddrTable));
  if (count != nullptr) *count = handled;
  if (handled > 0 && positions != nullptr)
    std::memcpy(positions, quillcore::gPositions, sizeof quillcore::gPositions);
  return quillcore::RowError(quillcore::gRows[0]);
}

}  // extern "C"

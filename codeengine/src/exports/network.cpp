// Network exports: length, code to ladder and ladder to code.
#include <algorithm>
#include <cstring>

#include "decode/ScanNetwork.h"
#include "frame/CopyIn.h"
#include "frame/Workspace.h"
#include "ladder/CodeToLadder.h"
#include "ladder/EditGuard.h"
#include "ladder/LadderToCode.h"
#include "ladder/NodeGrid.h"
#include "quillcore/Quillcore18.h"
#include "tables/Patching.h"

using namespace quillcore;

namespace {

constexpr int32_t kMaxNetworkWords = 128;

// Selects the code variant, loads the code and decodes the network at word 0; end
// receives the word after it.
int DecodeNetworkAtZero(Workspace& ws, const uint16_t* code, int32_t words, int32_t& handled, int32_t& end) {
  SelectCodeVariant();
  LoadNetwork(ws.image, code, words);
  return CodeTranNet(ws, 0, end, handled);
}

// The rows of a decode out to the caller; its error number.
int32_t RowsOut(const Workspace& ws, int made, NetNodeRow* rows, int32_t* rowCount) {
  if (rowCount != nullptr) *rowCount = made;
  if (made > 0) WriteRowsBack(ws.rows, rows, made);
  return RowError(ws.rows[0]);
}

}  // namespace

extern "C" {

int32_t GetNetLen(const uint16_t* code) {
  Workspace& ws = EngineWorkspace();
  LoadNetworkHead(ws.image, code, kImageWords);
  const int32_t end = NetworkEnd(ws.image, 0, ws.network);
  // Only the first 128 words are read: an instruction that runs past them was read from
  // the fill, and a network holds no more than 128 words.
  return std::clamp(end, 0, kMaxNetworkWords);
}

int32_t CodeTranNode(const uint16_t* code, int32_t words, NetNodeRow* rows, int32_t* rowCount) {
  Workspace& ws = EngineWorkspace();
  if (rowCount != nullptr) *rowCount = 0;
  int32_t handled = 0, end = 0;
  return RowsOut(ws, DecodeNetworkAtZero(ws, code, words, handled, end), rows, rowCount);
}

int32_t CodeTranNodeEdit(const uint16_t* code, int32_t words, NetNodeRow* rows, int32_t* rowCount) {
  Workspace& ws = EngineWorkspace();
  if (rowCount != nullptr) *rowCount = 0;
  int32_t handled = 0, end = 0;
  const int made = DecodeNetworkAtZero(ws, code, words, handled, end);
  return RowsOut(ws, GuardDrawing(ws, made, 0, end), rows, rowCount);
}

int32_t NodeTranCode(NetNodeRow* rows, int32_t rowCount, uint16_t* code, int32_t* words) {
  Workspace& ws = EngineWorkspace();
  SelectCodeVariant();
  rowCount = ClampRows(rowCount);
  LoadRows(ws.rows, rows, rowCount);
  if (words != nullptr) *words = 0;
  if (rowCount == 0) return 0;
  const int error = NodeTranNets(ws, 0, rowCount);
  if (error != 0) return error;
  WriteRowsBack(ws.rows, rows, rowCount);
  if (words != nullptr) *words = ws.emitted.words;
  if (code != nullptr && ws.emitted.words > 0)
    std::memcpy(code, ws.emitted.bytes, size_t(ws.emitted.words) * 2);
  return 0;
}

int32_t CodeTranXYAddrTab(const uint16_t* code, int32_t words, CellAddrTable* cells, int32_t* rowCount,
                          int32_t* positions, int32_t* count) {
  Workspace& ws = EngineWorkspace();
  int32_t handled = 0, end = 0;
  const int made = DecodeNetworkAtZero(ws, code, words, handled, end);
  if (rowCount != nullptr) *rowCount = made;
  if (made > 0 && cells != nullptr) std::memcpy(cells, ws.cells, sizeof(CellAddrTable));
  if (count != nullptr) *count = handled;
  if (handled > 0 && positions != nullptr)
    std::memcpy(positions, ws.network.positions, sizeof ws.network.positions);
  return RowError(ws.rows[0]);
}

}  // extern "C"

// Network exports: length, code to ladder and ladder to code.
#include "decode/ScanNetwork.h"
#include "frame/Buffers.h"
#include "frame/CopyIn.h"
#include "quillcore/Quillcore18.h"

extern "C" {

int32_t GetNetLen(const uint16_t* code) {
  quillcore::LoadNetworkHead(code, quillcore::kImageWords);
  const int32_t end = quillcore::NetworkEnd(0);
  return end < 0 ? 0 : end;
}

int32_t CodeTranNode(const uint16_t*, int32_t, NetNodeRow*, int32_t* rowCount) {
  if (rowCount != nullptr) *rowCount = 0;
  return 1;
}

int32_t NodeTranCode(NetNodeRow*, int32_t, uint16_t*, int32_t* words) {
  if (words != nullptr) *words = 0;
  return 1;
}

int32_t CodeTranXYAddrTab(const uint16_t*, int32_t, CellAddrTable*, int32_t* rowCount, int32_t*,
                          int32_t* count) {
  if (rowCount != nullptr) *rowCount = 0;
  if (count != nullptr) *count = 0;
  return 1;
}

}  // extern "C"

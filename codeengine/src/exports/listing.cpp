// Listing exports: mnemonics, labels, breakpoints, MPARA counts and cross reference.
#include "listing/Listing.h"

#include "decode/ScanNetwork.h"
#include "exports/stubs.h"
#include "frame/CopyIn.h"
#include "frame/Workspace.h"
#include "quillcore/Quillcore18.h"
#include "tables/Patching.h"

using namespace quillcore;

namespace {

// Selects the code variant, loads the code and decodes the network at word 0 into the
// workspace's network list (empty when none starts there).
void DecodeFirstNetwork(Workspace& ws, const uint16_t* code, int32_t words) {
  SelectCodeVariant();
  LoadNetwork(ws.image, code, words);
  int32_t end = 0;
  if (ScanNetwork(ws.image, 0, end, ws.network) < 0) ws.network.count = 0;
}

}  // namespace

extern "C" {

int32_t GetNetNMneLen(const uint16_t* code, int32_t words) {
  Workspace& ws = EngineWorkspace();
  DecodeFirstNetwork(ws, code, words);
  return ListedCount(ws.network);
}

int32_t GetNetNMne(const uint16_t* code, int32_t words, int32_t netNumber, char* out) {
  Workspace& ws = EngineWorkspace();
  DecodeFirstNetwork(ws, code, words);
  if (out == nullptr) return 0;
  return WriteNetworkListing(ws, netNumber, out);
}

}  // extern "C"

// Label, breakpoint and MPARA exports.
#include <algorithm>
#include <cstring>

#include "frame/CopyIn.h"
#include "frame/Workspace.h"
#include "query/Query.h"
#include "quillcore/Quillcore18.h"

using namespace quillcore;

namespace {

// At most 128 words are searched, and no more than the caller holds are read: callers
// hand over a network's own words.
LabelFound CodeLabel(const uint16_t* code, int32_t words, LabelKind kind) {
  Workspace& ws = EngineWorkspace();
  LoadNetworkHead(ws.image, code, words);
  return FindCodeLabel(ws.image, kind, 0, words);
}

LabelFound NodeLabel(const NetNodeRow* rows, int32_t rowCount, LabelKind kind) {
  Workspace& ws = EngineWorkspace();
  rowCount = ClampRows(rowCount);
  LoadRows(ws.rows, rows, rowCount);
  return FindNodeLabel(ws.rows, kind, 0, rowCount);
}

bool CopyLabel(const LabelFound& f, char* label, int16_t* target) {
  if (label != nullptr) std::memcpy(label, f.label, kLabelBytes);
  if (target != nullptr) *target = f.target;
  return f.found;
}

// The BREAK and MPARA counts read the image up to `words` words, taken unsigned.
int32_t LoadCountedImage(const uint16_t* image, int16_t words) {
  const int32_t n = std::min<int32_t>(uint16_t(words), kImageWords);
  LoadImage(EngineWorkspace().image, image, n);
  return n;
}

// Every BREAK takes two words, so no image holds more.
constexpr int32_t kMaxBreaks = kImageWords / 2;

}  // namespace

extern "C" {

bool GetNetNdLabStr(const NetNodeRow* rows, int32_t rowCount, char* label) {
  return CopyLabel(NodeLabel(rows, rowCount, LabelKind::Defined), label, nullptr);
}

bool GetNetMcLabStr(const uint16_t* code, int32_t words, char* label) {
  return CopyLabel(CodeLabel(code, words, LabelKind::Defined), label, nullptr);
}

bool GetNetNdCJLabStr(const NetNodeRow* rows, int32_t rowCount, char* label, int16_t* target) {
  return CopyLabel(NodeLabel(rows, rowCount, LabelKind::Target), label, target);
}

bool GetNetMcCJLabStr(const uint16_t* code, int32_t words, char* label, int16_t* target) {
  return CopyLabel(CodeLabel(code, words, LabelKind::Target), label, target);
}

int32_t GetBreakCnt(const uint16_t* image, int16_t words) {
  const int32_t n = LoadCountedImage(image, words);
  return ListBreaks(EngineWorkspace().image, n, nullptr, 0);
}

int32_t GetBreakAddress(const uint16_t* image, int16_t words, int16_t* addresses) {
  const int32_t n = LoadCountedImage(image, words);
  return ListBreaks(EngineWorkspace().image, n, addresses, kMaxBreaks);
}

int32_t GetMPARACntPSONo(const uint16_t* image, int16_t words, int16_t* counts) {
  const int32_t n = LoadCountedImage(image, words);
  int16_t local[kPulseOutputs];
  const int32_t total = CountMpara(EngineWorkspace().image, n, local);
  if (counts != nullptr) std::memcpy(counts, local, sizeof local);
  return total;
}

}  // extern "C"

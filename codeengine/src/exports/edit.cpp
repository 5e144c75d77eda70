// Drawing edit exports: screen, row, column and cell edits, edit limits, operand and label edits.
// Not built yet: each refuses and leaves the rows untouched.
#include "exports/stubs.h"
#include "quillcore/Quillcore18.h"

using namespace quillcore;

namespace {
constexpr int32_t kRefused = 1;
}

extern "C" {

int32_t GetLadScrnExp(NetNodeRow*, int32_t) { return kRefused; }
int32_t GetLadScrnCmpr(NetNodeRow*, int32_t) { return kRefused; }
int32_t GetLadRowExp(NetNodeRow*, int32_t, int32_t) { return kRefused; }
int32_t GetLadRowCmpr(NetNodeRow*, int32_t, int32_t) { return kRefused; }
int32_t GetLadColExp(NetNodeRow*, int32_t, int32_t) { return kRefused; }
int32_t GetLadColCmpr(NetNodeRow*, int32_t, int32_t) { return kRefused; }
int32_t GetLadInsCont(NetNodeRow*, int32_t, int32_t, int32_t) { return kRefused; }
int32_t GetLadDelCont(NetNodeRow*, int32_t, int32_t, int32_t) { return kRefused; }
int32_t ChkEditLimit(const NetNodeRow*, int32_t, int32_t, int32_t, uint32_t*, uint8_t, uint8_t, char* message) {
  EmptyText(message);
  return kRefused;
}
int32_t GetEditLimitCR(NetNodeRow*, int32_t, int32_t, int32_t, uint32_t*, uint8_t, uint8_t, uint8_t, uint8_t,
                       char* message) {
  EmptyText(message);
  return kRefused;
}
int32_t GetFunParaCR(NetNodeRow*, int32_t, int32_t, int32_t, uint8_t, const char*, char* message, int32_t) {
  EmptyText(message);
  return kRefused;
}
bool ChangeLabel(NetNodeRow*, int32_t, const char*) { return false; }

}  // extern "C"

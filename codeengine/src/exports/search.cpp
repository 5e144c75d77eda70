// Search and replace exports.
// Not built yet: nothing is found, nothing is replaced.
#include "exports/stubs.h"
#include "quillcore/Quillcore18.h"

using namespace quillcore;

extern "C" {

bool GetSchStrMask(const char*, uint32_t) { return false; }
bool GetSchNetNode(const uint16_t*, int32_t, int32_t, int32_t, int32_t, const char*, uint32_t, uint8_t, int32_t*,
                   int32_t*, int32_t*, char* text, char* text2) {
  EmptyText(text);
  EmptyText(text2);
  return false;
}

}  // extern "C"

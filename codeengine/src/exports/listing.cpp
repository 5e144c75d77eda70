// Listing exports: mnemonics, labels, breakpoints, MPARA counts and cross reference.
// Not built yet: each answers "nothing" and leaves its texts empty.
#include "exports/stubs.h"
#include "quillcore/Quillcore18.h"

using namespace quillcore;

extern "C" {

int32_t GetNetNMneLen(const uint16_t*, int32_t) { return 0; }
int32_t GetNetNMne(const uint16_t*, int32_t, int32_t, char* out) {
  EmptyText(out);
  return 0;
}

}  // extern "C"

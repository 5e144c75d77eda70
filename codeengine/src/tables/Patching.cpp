#include "tables/Patching.h"

namespace quillcore {

void RepatchForOs(uint16_t) {}

void SelectCodeVariant() {}

}  // namespace quillcore

#pragma once
// The version and configuration pass: instructions, operands and configuration settings
// that a controller of a given OS version cannot take.

#include <cstdint>

namespace quillcore {

struct Workspace;

// Records the findings 41, 42, 46, 47, 50 of every instruction of the loaded program and
// the configuration findings (4, 18, 44, 45, 48, 50) for a controller of OS target.
void VersionPass(Workspace& ws, uint16_t target);

}  // namespace quillcore

#pragma once
// The program checks as the exports run them over the loaded image.

#include <cstdint>

namespace quillcore {

struct Workspace;

// The whole-program check of the working image (the check state reset, the omit mask
// and limits set): header, sums, networks, prescan, instruction scan, version and
// configuration pass, header bytes, step ladders, then the findings sorted and their
// cells located. Returns the program-passed flag.
bool RunProgramCheck(Workspace& ws);

// The version check for a controller of OS target: header, the layout's capacity, then
// the version and configuration pass alone; findings sorted and located.
void RunVersionCheck(Workspace& ws, uint16_t target);

}  // namespace quillcore

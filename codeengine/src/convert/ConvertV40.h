#pragma once
// Converting program code of the V3.0 generation into the code of the V4.0 generation:
// arithmetic and compare boxes recompiled with a second input, new function codes, the
// bits of 32-bit constants spread into their operand words, moved vector-word operands and
// instructions that grow by one word.

#include <cstdint>

namespace quillcore {

struct Workspace;

// What a conversion made of the code.
enum class Conversion {
  Converted,
  Unchanged,  // one network that held nothing to convert
  NoRoom,     // the code has no room to grow
  // A network with an arithmetic or compare box that cannot be compiled again with the
  // second input those boxes take in V4.0: it does not decode, its drawing does not write
  // back as its code, or its drawing does not compile.
  Refused,
};

// Records error 16 at every instruction the V4.0 generation no longer has (functions 72,
// 73, 75, 85) in the program area of the engine's last header check. True when any.
bool FindDroppedInstructions(Workspace& ws);

// Converts the whole program of the loaded image (the header check has run); the image's
// program end, subprogram start, vector words and sums follow. Anything but Converted
// leaves the working image not to be used.
Conversion ConvertImageToV40(Workspace& ws);

// Converts the code loaded at word 0 of the working image (words long), one network as the
// program holds it: Converted when anything changed, with *newWords its new length; the
// rows of the converted network are then in the workspace's rows (*rowCount of them),
// decoded on the V4.0 tables.
Conversion ConvertNetworkToV40(Workspace& ws, int32_t words, int32_t* newWords, int32_t* rowCount);

}  // namespace quillcore

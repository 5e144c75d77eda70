#pragma once
// The three table-driven steps of the format, on a kImageSize-byte program image.

#include <array>
#include <cstdint>
#include <optional>

#include "ZrdFormat.h"
#include "ZrdTable.h"

namespace wrenutil {

// Undoes the scrambling of the code words at start <= i < end (stepping 2). 0x0000
// words are left alone; 0xFFFF words too, and the second one ends the pass. The
// scrambling is its own inverse, so this also scrambles. Needs 0 <= start; a word that
// would end past the image is left alone.
void DescrambleCode(uint8_t* image, const ZrdTable& table, const ZrdParams& p);

// Restores the 6-byte field at image offset field from the image bytes at p.start plus
// table offsets. Returns false, with the field untouched, when one of those bytes would
// lie outside the image. The caller skips fields that are all zero.
bool RestoreField(uint8_t* image, int field, const ZrdTable& table, const ZrdParams& p);

// The image offsets that RestoreField reads, in the order it uses them.
std::array<int, kFieldSize> RestoreReadOffsets(const ZrdTable& table, const ZrdParams& p);

// The two check bytes of a restored image (header bytes 3 and 4 of its file); nothing
// when a byte they are summed from would lie outside the image.
std::optional<std::array<uint8_t, 2>> CheckBytes(const uint8_t* image, const ZrdTable& table,
                                                 const ZrdParams& p);

}  // namespace wrenutil

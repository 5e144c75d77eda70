#pragma once
// The one export of Wrenutil: reads a program file of the earlier tool generation
// (".ZRD") into a caller-owned program image.

#include <cstdint>

namespace wrenutil {

inline constexpr int kImageSize = 0x8000;                 // bytes of the caller's program image
inline constexpr const char* kTableFileName = "zrd.tab";  // the format table, beside the program

// Error codes of ProcReadZRD.
enum ZrdError : int {
  kZrdOk = 0,
  kZrdCannotOpen = 1,   // the file can't be opened; the image is untouched
  kZrdUnreadable = 2,   // unknown type letter, short block A or B, offsets outside the image
  kZrdShortPart1 = 3,   // code part 1 is shorter than its block count says
  kZrdShortPart2 = 4,   // code part 2 is shorter than its block count says
  kZrdCheckFailed = 5,  // check bytes don't match, or no usable format table
  kZrdBadVersion = 6,   // short header or a version character other than "2" or "3"
};

}  // namespace wrenutil

// Fills image (kImageSize bytes) from the file at path. Returns true with *error = 0 on
// success, else false with *error set to a ZrdError; for codes 2-6 the image is first set
// to 0xFF and may hold partly read data. The format table is read from "zrd.tab" in
// ProgramDir() on every call.
extern "C" bool ProcReadZRD(const char* path, uint8_t* image, int* error);

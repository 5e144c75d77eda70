#pragma once
// Disguise of the 32 KB program image in project and backup files: bytes
// 0x0000-0x7EFF are XOR-ed with a 256-byte pad (stored in clear at 0x7F00)
// and the key "QZMRV".
//
// Writing: copy the image, Randomize(copy + 0x7F00, 256), LadderMask(copy).
// Reading: LadderUnMask(image) restores it and sets the pad bytes to 0xFF.

inline constexpr int kLadderImageSize = 0x8000;
inline constexpr int kLadderPadOffset = 0x7F00;
inline constexpr int kLadderPadSize = 0x100;
// The 5-byte key; the split images of project files use it too.
inline constexpr unsigned char kLadderMaskKey[5] = {'Q', 'Z', 'M', 'R', 'V'};

// Fills count bytes with pseudo-random values 0-254; count <= 0 writes nothing.
void Randomize(unsigned char* buffer, int count);
// Masks a 0x8000-byte image in place; the pad must already be in place.
void LadderMask(unsigned char* image);
// Unmasks a 0x8000-byte image in place and fills the pad with 0xFF.
void LadderUnMask(unsigned char* image);

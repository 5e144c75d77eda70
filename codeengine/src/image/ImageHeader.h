#pragma once
// The program image header: layouts, the header check every whole-image export
// runs first, the header the engine builds and the three sums.

#include <cstdint>

#include "frame/Buffers.h"

namespace quillcore {

struct Workspace;

// V4.0 layout: header in bytes 0-511, signature at 508.
inline constexpr int kV4Signature = 508;
inline constexpr int kV4Tag = 256;
inline constexpr int kV4Syntax = 257;
inline constexpr int kV4RequiredOS = 258;
inline constexpr int kV4Flags = 259;
inline constexpr int kV4ProgramSum = 202;
inline constexpr int kV4VectorSum = 204;
inline constexpr int kV4RorSum = 206;
inline constexpr int kV4Used = 262;
inline constexpr int kV4Free = 264;
inline constexpr int kV4ProgStart = 266;
inline constexpr int kV4SubStart = 268;
inline constexpr int kV4ProgEnd = 270;
inline constexpr int kV4VectorStart = 272;
inline constexpr int kV4VectorEnd = 274;
inline constexpr int kV4VectorHead = 276;
inline constexpr int kV4RorStart = 278;
inline constexpr int kV4RorEnd = 280;
inline constexpr int kV4CommentStart = 282;
inline constexpr int kV4CommentHead = 286;
inline constexpr int kV4RorLength = 478;
inline constexpr int kV4StepByte = 492;
inline constexpr int kV4Timers001 = 474;  // number of 0.01 s timers from T0
inline constexpr int kV4Timers01 = 476;   // number of 0.1 s timers after them
inline constexpr int kRorArea = 0xA800;

// Old layout (V2.0, V3.0 and the second V3.0 form): system block below 0x6800.
inline constexpr int kOldSignature = 0x67FC;
inline constexpr int kOldTag = 0x67A7;
inline constexpr int kOldRequiredOS = 0x6790;
inline constexpr int kOldSystemHead = 0x67D8;
inline constexpr int kOldCommentHead = 0x67DA;
inline constexpr int kOldVectorHead = 0x67DC;
inline constexpr int kOldLadderHead = 0x67DE;
inline constexpr int kOldSyntax = 0x67EB;
inline constexpr int kOldStepByte = 0x67EC;
inline constexpr int kOldFlags = 0x67FA;
inline constexpr int kOldProgramSum = 0x67FB;
inline constexpr int kOldTimers001 = 0x67E6;   // as kV4Timers001; bit 7 of the flags byte adds 256
inline constexpr int kOldTimers01 = 0x67E7;    // as kV4Timers01; bit 6 of the flags byte adds 256
inline constexpr int kOldInputsHigh = 0x679C;  // X15 down to X8
inline constexpr int kOldInputsLow = 0x67D0;   // X7 down to X0

// Header fields are little-endian (the code words are big-endian).
uint16_t ReadLE16(const uint8_t* image, int offset);
void WriteLE16(uint8_t* image, int offset, uint16_t value);

// What the header check read from the image.
struct ProgramInfo {
  uint8_t tag;
  uint8_t ladVersion;
  bool compact;
  uint16_t areaStart;  // program area start of the layout
  uint16_t progStart;  // byte offsets
  uint16_t subStart;
  uint16_t progEnd;
  uint16_t vectorHead;
  uint32_t vectorEnd1;  // vector area end + 1
  uint16_t commentHead;
  uint16_t rorStart;
  uint16_t rorEnd;
  int32_t rorLength;
  uint8_t syntaxByte;
  uint8_t stepByte;
  uint8_t flagsByte;
  uint16_t programSum;
  uint16_t vectorSum;
  uint16_t rorSum;
  uint16_t timers001;  // the timer ranges: T0 up to this count run on 0.01 s,
  uint16_t timers01;   // this many after them on 0.1 s, the rest on 1 s
  // After a valid check: word positions and network counts.
  int32_t progStartWord;
  int32_t subStartWord;
  int32_t progEndWord;
  int32_t mainNetworks;
  int32_t subNetworks;
};

// Checks the header of the working image: 0 valid, 1 invalid (header finding 1
// recorded). Fills ws.program and sets the layout fields of the engine parameters.
int CheckImageHeader(Workspace& ws);

// Writes the header of layout type 0-3 into the working image.
void BuildImageHeader(Workspace& ws, int type);

// Sums over an image, by the layout of the engine parameters.
// The V4.0 program sum covers the words from the program start up to, not
// including, the program end: the program end is the position after the last
// network, where the closing 0xFFFF stands, so that word is no program word.
uint16_t ProgramSum(const CodeImage& image);
uint16_t VectorSum(const CodeImage& image);
uint16_t RorSum(const CodeImage& image);
// Computes the program sum and stores it in the image.
void StoreProgramSum(CodeImage& image);

// Rewrites the required OS, flags, syntax and tag bytes and the program sum for
// the conversions, each recorded in the image-correction list.
void RewriteHeaderBytes(Workspace& ws, uint16_t neededOS);

}  // namespace quillcore

#pragma once
// The engine's working buffers as types: program images, the node rows of one
// network, the decoded instructions of a network and the code the compiler
// produced. The one set the exports use lives in the workspace (Workspace.h).

#include <array>
#include <cstdint>

#include "frame/WordBE.h"
#include "instr/DecodedInstr.h"
#include "quillcore/NodeRow.h"

namespace quillcore {

inline constexpr int kImageBytes = 65536;
inline constexpr int kImageWords = 32768;
inline constexpr int kMaxDecoded = 193;  // instructions one network may hold
inline constexpr int kDecodedSlots = 194;
inline constexpr int kEmittedWords = 202;

// A program image of 32,768 big-endian code words. Words from `end` on read as
// 0xFFFF, so a load that copies only the head of an image need not fill the rest;
// byte access is for whole-image loads (end = kImageWords).
struct CodeImage {
  uint8_t bytes[kImageBytes];
  int32_t end = kImageWords;

  uint16_t Word(int32_t w) const { return w >= 0 && w < end ? ReadWordBE(bytes + 2 * w) : uint16_t(0xFFFF); }
  void SetWord(int32_t w, uint16_t value) {
    if (w >= 0 && w < end) WriteWordBE(bytes + 2 * w, value);
  }
};

// The engine's node-row buffer: the rows of one network (and one spare row).
using RowBuffer = std::array<NetNodeRow, kMaxRows>;

// The text of a text definition: words of two characters, high byte first.
struct DecodedText {
  uint8_t bytes[2 * kTextWordsMax];
  int32_t words;
};

// The instructions of one network as the decoder read them, with the byte address
// of each in the image (-1 in unfilled places).
struct DecodedNetwork {
  DecodedInstr records[kDecodedSlots];
  int32_t positions[kDecodedSlots];
  int32_t count;
  DecodedText text;  // of the text definition among them
};

// Code the ladder-to-code worker produced, high byte first as in the image.
struct EmittedCode {
  uint8_t bytes[2 * kEmittedWords];
  int32_t words;

  uint16_t Word(int i) const { return ReadWordBE(bytes + 2 * i); }
};

}  // namespace quillcore

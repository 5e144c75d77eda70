#pragma once
// The code a conversion works on: the program of the working image, or one network at its
// word 0. Words move to make room for what an instruction gains; in the program the
// addresses that the vector words and interrupt vectors hold follow them.

#include <cstdint>

#include "frame/Buffers.h"

namespace quillcore {

struct Workspace;

class CodeBuffer {
 public:
  // The program of the working image (the header check has run); it grows at most up to
  // the comment area (old layout) or the vector area (V4.0 layout).
  static CodeBuffer Program(Workspace& ws);
  // One network of words at word 0 of the working image.
  static CodeBuffer Network(Workspace& ws, int32_t words);

  CodeImage& Image() const;
  // The first word position and the position after the code (the program's closing
  // 0xFFFF, or the network's length).
  int32_t Start() const;
  int32_t End() const;
  uint16_t Word(int32_t pos) const;
  void SetWord(int32_t pos, uint16_t value);

  // Moves the words from `at` to the end by n words (down when n is negative) and the end
  // with them; the words opened up read 0. In the program, the subprogram start follows,
  // and every vector word and interrupt-vector word that holds a byte address from 2 x at
  // on moves by 2n. False, with nothing moved, when the code would outgrow its room.
  bool Move(int32_t at, int32_t n);

 private:
  CodeBuffer(Workspace& ws, bool program, int32_t end, int32_t limit);
  void ShiftAddresses(int32_t from, int32_t bytes);

  Workspace* ws_;
  bool program_;
  int32_t end_;
  int32_t limit_;  // the code and its closing word stay below this word position
};

}  // namespace quillcore

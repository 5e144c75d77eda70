#pragma once
// Small program-wide queries: the label a network defines or jumps to, the BREAK
// instructions of a program and the MPARA instructions per pulse output.

#include <cstdint>

#include "frame/Buffers.h"

namespace quillcore {

inline constexpr int kLabelBytes = 7;  // six characters and a zero byte

// What a label search looks for: the LBL a network defines, or the label a JMP or
// CALL names.
enum class LabelKind { Defined, Target };

struct LabelFound {
  bool found = false;
  char label[kLabelBytes] = {};
  int16_t target = 0;  // the JMP or CALL target word
};

// The first LBL (or JMP/CALL) of the code from word start, searched up to word
// `words` or the end of the code.
LabelFound FindCodeLabel(const CodeImage& image, LabelKind kind, int32_t start, int32_t words);
// The first label box (or jump or call box) in rows first to first + count - 1.
LabelFound FindNodeLabel(const RowBuffer& rows, LabelKind kind, int first, int count);

// Word addresses of the BREAK instructions of the code below word `words`; writes at
// most `capacity` of them to addresses (nullptr: count only) and returns how many there are.
int32_t ListBreaks(const CodeImage& image, int32_t words, int16_t* addresses, int32_t capacity);

inline constexpr int kPulseOutputs = 4;
// Number of MPARA instructions below word `words`; counts[p] receives those of
// pulse output p (0-3).
int32_t CountMpara(const CodeImage& image, int32_t words, int16_t counts[kPulseOutputs]);

}  // namespace quillcore

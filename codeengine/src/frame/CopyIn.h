#pragma once
// The copy pattern of the exports: caller buffers into the working buffers and back.
// Word and row counts are clamped to the buffers (0-32,768 words, 0-17 rows).

#include <cstdint>

#include "quillcore/NodeRow.h"

namespace quillcore {

int32_t ClampWords(int32_t words);
int32_t ClampRows(int32_t rowCount);

// Fill the working image with 0xFF and copy words x 2 bytes from code.
void LoadImage(const uint16_t* code, int32_t words);
// The same for the reference image.
void LoadRefImage(const uint16_t* code, int32_t words);
// Both images.
void LoadBothImages(const uint16_t* code, int32_t words);
// Fill the working image with 0xFF and copy min(words, 128) words: the head of one network.
void LoadNetworkHead(const uint16_t* code, int32_t words);
// Copy words x 2 bytes of the working image to code.
void WriteImageBack(uint16_t* code, int32_t words);

// Zero the row buffer and copy rowCount rows in.
void LoadRows(const NetNodeRow* rows, int32_t rowCount);
// Copy rowCount rows of the row buffer out.
void WriteRowsBack(NetNodeRow* rows, int32_t rowCount);

}  // namespace quillcore

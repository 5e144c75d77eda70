#pragma once
// The copy pattern of the exports: caller buffers into the working buffers and back.
// Word and row counts are clamped to the buffers (0-32,768 words, 0-17 rows).

#include <cstdint>

#include "frame/Buffers.h"

namespace quillcore {

struct Workspace;

int32_t ClampWords(int32_t words);
int32_t ClampRows(int32_t rowCount);

// Fill the image with 0xFF and copy words x 2 bytes from code.
void LoadImage(CodeImage& image, const uint16_t* code, int32_t words);
// Both images of the workspace.
void LoadBothImages(Workspace& ws, const uint16_t* code, int32_t words);
// Copy the words of one network only; the rest of the image reads as 0xFFFF
// without being filled (the decoder reads words, never bytes).
void LoadNetwork(CodeImage& image, const uint16_t* code, int32_t words);
// The same for at most the first 128 words: the head of one network.
void LoadNetworkHead(CodeImage& image, const uint16_t* code, int32_t words);
// Copy words x 2 bytes of the image to code.
void WriteImageBack(const CodeImage& image, uint16_t* code, int32_t words);

// Zero the row buffer and copy rowCount rows in.
void LoadRows(RowBuffer& buffer, const NetNodeRow* rows, int32_t rowCount);
// Copy rowCount rows of the row buffer out.
void WriteRowsBack(const RowBuffer& buffer, NetNodeRow* rows, int32_t rowCount);

}  // namespace quillcore

/*
 * Copies caller code and rows into the working buffers and back, clamping each count on the way.
 * LoadImage refills the whole image, while LoadNetwork copies only the given words and moves the
 * image's end mark.
 */
#include "frame/CopyIn.h"

#include <algorithm>
#include <cstring>

#include "frame/Workspace.h"

namespace quillcore {

namespace {

constexpr int32_t kNetworkHeadWords = 128;

}  // namespace

int32_t ClampWords(int32_t words) { return std::clamp(words, 0, kImageWords); }

int32_t ClampRows(int32_t rowCount) { return std::clamp(rowCount, 0, int32_t(kMaxRows)); }

void LoadImage(CodeImage& image, const uint16_t* code, int32_t words) {
  std::memset(image.bytes, 0xFF, kImageBytes);
  // An earlier LoadNetwork may have left a shorter end, which would hide the words behind it.
  image.end = kImageWords;
  words = ClampWords(words);
  if (code != nullptr && words > 0) std::memcpy(image.bytes, code, size_t(words) * 2);
}

void LoadBothImages(Workspace& ws, const uint16_t* code, int32_t words) {
  LoadImage(ws.image, code, words);
  LoadImage(ws.refImage, code, words);
}

void LoadNetwork(CodeImage& image, const uint16_t* code, int32_t words) {
  // Null code counts as zero words, so the end drops to 0 and nothing of the previous load can be
  // read.
  words = code != nullptr ? ClampWords(words) : 0;
  if (words > 0) std::memcpy(image.bytes, code, size_t(words) * 2);
  // Old bytes remain behind the end, and only this mark hides them: after a load of 5 words,
  // Word(5) reads 0xFFFF.
  image.end = words;
}

void LoadNetworkHead(CodeImage& image, const uint16_t* code, int32_t words) {
  LoadNetwork(image, code, std::min(ClampWords(words), kNetworkHeadWords));
}

// This copies bytes without regard to image.end, so it belongs after LoadImage, not LoadNetwork.
void WriteImageBack(const CodeImage& image, uint16_t* code, int32_t words) {
  words = ClampWords(words);
  if (code != nullptr && words > 0) std::memcpy(code, image.bytes, size_t(words) * 2);
}

void LoadRows(RowBuffer& buffer, const NetNodeRow* rows, int32_t rowCount) {
  // Rows past rowCount would otherwise still hold the previous network.
  std::memset(buffer.data(), 0, sizeof buffer);
  rowCount = ClampRows(rowCount);
  if (rows != nullptr && rowCount > 0)
    std::memcpy(buffer.data(), rows, size_t(rowCount) * sizeof(NetNodeRow));
}

void WriteRowsBack(const RowBuffer& buffer, NetNodeRow* rows, int32_t rowCount) {
  rowCount = ClampRows(rowCount);
  if (rows != nullptr && rowCount > 0)
    std::memcpy(rows, buffer.data(), size_t(rowCount) * sizeof(NetNodeRow));
}

}  // namespace quillcore

#include "frame/CopyIn.h"

#include <algorithm>
#include <cstring>

#include "frame/Buffers.h"

namespace quillcore {

namespace {

constexpr int32_t kNetworkHeadWords = 128;

void FillAndCopy(uint8_t* image, const uint16_t* code, int32_t words) {
  std::memset(image, 0xFF, kImageBytes);
  words = ClampWords(words);
  if (code != nullptr && words > 0) std::memcpy(image, code, size_t(words) * 2);
}

}  // namespace

int32_t ClampWords(int32_t words) { return std::clamp(words, 0, kImageWords); }

int32_t ClampRows(int32_t rowCount) { return std::clamp(rowCount, 0, int32_t(kMaxRows)); }

void LoadImage(const uint16_t* code, int32_t words) { FillAndCopy(gWorkImage, code, words); }

void LoadRefImage(const uint16_t* code, int32_t words) { FillAndCopy(gRefImage, code, words); }

void LoadBothImages(const uint16_t* code, int32_t words) {
  LoadImage(code, words);
  LoadRefImage(code, words);
}

void LoadNetworkHead(const uint16_t* code, int32_t words) {
  FillAndCopy(gWorkImage, code, std::min(ClampWords(words), kNetworkHeadWords));
}

void WriteImageBack(uint16_t* code, int32_t words) {
  words = ClampWords(words);
  if (code != nullptr && words > 0) std::memcpy(code, gWorkImage, size_t(words) * 2);
}

void LoadRows(const NetNodeRow* rows, int32_t rowCount) {
  std::memset(gRows, 0, sizeof gRows);
  rowCount = ClampRows(rowCount);
  if (rows != nullptr && rowCount > 0) std::memcpy(gRows, rows, size_t(rowCount) * sizeof(NetNodeRow));
}

void WriteRowsBack(NetNodeRow* rows, int32_t rowCount) {
  rowCount = ClampRows(rowCount);
  if (rows != nullptr && rowCount > 0) std::memcpy(rows, gRows, size_t(rowCount) * sizeof(NetNodeRow));
}

}  // namespace quillcore

// The library's export: the file and the format table come from disk, the rest is
// ReadZrd. No exception leaves it.

#include <exception>
#include <optional>
#include <vector>

#include "ZrdReader.h"
#include "ZrdTable.h"
#include "platform/Streams.h"
#include "wrenutil/Wrenutil.h"

using namespace wrenutil;

namespace {

// Up to kMaxUsefulFileSize bytes of the file; nothing when it can't be opened.
std::optional<std::vector<uint8_t>> ReadFileHead(const char* path) {
  std::vector<uint8_t> bytes(kMaxUsefulFileSize);
  try {
    TFileStream file(path, fmOpenRead);
    bytes.resize(size_t(file.Read(bytes.data(), kMaxUsefulFileSize)));
  } catch (const EStreamError&) {
    return std::nullopt;
  }
  return bytes;
}

}  // namespace

extern "C" bool ProcReadZRD(const char* path, uint8_t* image, int* error) {
  int ignored = 0;
  int& result = error ? *error : ignored;
  result = kZrdOk;
  try {
    const auto file = path && image ? ReadFileHead(path) : std::nullopt;
    if (!file) {
      result = kZrdCannotOpen;
      return false;
    }
    const std::optional<ZrdTable> table = LoadZrdTable();
    result = ReadZrd(*file, table ? &*table : nullptr, image);
  } catch (const std::exception&) {
    // Only the buffers for the file and the table can fail, before the image is touched.
    result = kZrdCannotOpen;
  }
  return result == kZrdOk;
}

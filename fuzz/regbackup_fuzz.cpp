// The register backup file (".xrd", reg_backup::Unpack in main/frame/core):
// the whole input is the file.
//
// Contracts: a file shorter than the layout is refused and changes no word;
// a longer one gives the words of its head, which packed again give that head
// byte for byte.
#include <cstring>
#include <vector>

#include "frame/core/RegBackupFile.h"
#include "support/Contract.h"

namespace {

constexpr uint16_t kUntouched = 0xA55A;

void Run(const uint8_t* data, size_t size) {
  std::vector<uint16_t> words(size_t(reg_backup::kBlocks) * reg_backup::kBlockWords, kUntouched);
  const bool read = reg_backup::Unpack(data, size, words.data());
  fuzz::Check(read == (size >= reg_backup::kFileBytes), "refusal by size");
  if (!read) {
    for (uint16_t w : words) fuzz::Check(w == kUntouched, "refused file changed words");
    return;
  }
  const std::vector<uint8_t> again = reg_backup::Pack(words.data());
  fuzz::Check(again.size() == reg_backup::kFileBytes, "packed size");
  fuzz::Check(std::memcmp(again.data(), data, again.size()) == 0, "head packed back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunInput(data, size, Run);
}

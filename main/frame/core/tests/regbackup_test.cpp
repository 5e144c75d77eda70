// The register backup file's layout: block order, byte order, and what a
// file of another size gives.
#include <gtest/gtest.h>

#include <vector>

#include "frame/core/RegBackupFile.h"

using namespace reg_backup;

namespace {

std::vector<uint16_t> Numbered() {
  std::vector<uint16_t> w(size_t(kBlocks) * kBlockWords);
  for (size_t i = 0; i < w.size(); ++i) w[i] = uint16_t(0x8000 + i);
  return w;
}

uint16_t WordAtFileOffset(const std::vector<uint8_t>& f, size_t at) {
  return uint16_t(f[at] << 8 | f[at + 1]);
}

TEST(RegBackupFile, RThenDThenTheHighRegistersHighByteFirst) {
  const std::vector<uint8_t> file = Pack(Numbered().data());
  ASSERT_EQ(file.size(), 19968u);
  struct Probe {
    size_t offset;
    int block;
  };
  // R0 at 0, D0 after the 7,680 bytes of R0-R3839, R5000 after D0-D3071's 6,144.
  for (const Probe p : {Probe{0, 0}, Probe{7680, 108}, Probe{7680 + 6144, 60}, Probe{19968 - 128, 107}})
    EXPECT_EQ(WordAtFileOffset(file, p.offset), uint16_t(0x8000 + p.block * 64)) << p.offset;
  EXPECT_EQ(file[0], 0x80);
  EXPECT_EQ(file[1], 0x00);
}

TEST(RegBackupFile, ReadsBackWhatItWroteAndTakesTheHeadOfALongerFile) {
  const std::vector<uint16_t> words = Numbered();
  std::vector<uint8_t> file = Pack(words.data());
  file.resize(file.size() + 10, 0x55);
  std::vector<uint16_t> back(words.size(), 0);
  ASSERT_TRUE(Unpack(file.data(), file.size(), back.data()));
  EXPECT_EQ(back, words);
}

TEST(RegBackupFile, AShortFileIsRefusedAndChangesNothing) {
  const std::vector<uint8_t> file = Pack(Numbered().data());
  std::vector<uint16_t> back(size_t(kBlocks) * kBlockWords, 7);
  for (size_t size : {size_t(0), size_t(1), kFileBytes - 1}) {
    EXPECT_FALSE(Unpack(file.data(), size, back.data())) << size;
    EXPECT_EQ(back, std::vector<uint16_t>(back.size(), 7));
  }
}

}  // namespace

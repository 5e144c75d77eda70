// Read-only register values in the project image's ROR area.
#include "tables/core/RorWords.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/TPLCMem.h"

namespace {

class RorWords : public testing::TestWithParam<uint16_t> {
 protected:
  void SetUp() override {
    m.Init(16, GetParam());
    m.ProgramStart = m.IsNewLayout() ? 512 : 10240;
    m.SetRORSize(10);
    // Word k holds 0x100 + k and R5000 is word 0, so R5006 reads as 0x106.
    for (uint32_t k = 0; k < 10; ++k) m.SetWord(m.GetRORHead() + 2 * k, uint16_t(0x100 + k));
  }
  TPLCMem m;
};

TEST_P(RorWords, ReadOnlyInsideTheAllocatedArea) {
  std::vector<uint16_t> out(4, 0xAAAA);
  // Four words from R5006 end at R5009, the last of the ten allocated.
  ASSERT_TRUE(ReadRORWords(m, "R5006", out.data(), 4));
  EXPECT_EQ(out, (std::vector<uint16_t>{0x106, 0x107, 0x108, 0x109}));
  out.assign(4, 0xAAAA);
  EXPECT_FALSE(ReadRORWords(m, "R5007", out.data(), 4)) << "R5010 lies past the allocated size";
  EXPECT_FALSE(ReadRORWords(m, "R100", out.data(), 1));
  EXPECT_FALSE(ReadRORWords(m, "D0", out.data(), 1));
  EXPECT_FALSE(ReadRORWords(m, "junk", out.data(), 1));
  // A refused read must leave the caller's buffer alone, so the fill value is still there.
  EXPECT_EQ(out, std::vector<uint16_t>(4, 0xAAAA));
}

TEST_P(RorWords, StoresTheWordsThatFitAndKeepsTheSumCurrent) {
  const std::vector<uint16_t> words = {1, 2, 3, 4};
  // Only R5008 and R5009 are left in the area, so two of the four values are stored and the result
  // says so.
  EXPECT_EQ(StoreRORWords(m, "R5008", words.data(), 4), 2);
  std::vector<uint16_t> back(2);
  ASSERT_TRUE(ReadRORWords(m, "R5008", back.data(), 2));
  EXPECT_EQ(back, (std::vector<uint16_t>{1, 2}));
  const std::vector<uint8_t> before(m.Image, m.Image + TPLCMem::kImageSize);
  // Recomputing the sums must change no byte of the image; a store that left a stale sum behind
  // would show up as a difference here.
  m.UpdateChecksums(false);
  EXPECT_EQ(std::vector<uint8_t>(m.Image, m.Image + TPLCMem::kImageSize), before);
  EXPECT_EQ(StoreRORWords(m, "R100", words.data(), 4), 0);
  EXPECT_EQ(StoreRORWords(m, "R5010", words.data(), 4), 0);
}

INSTANTIATE_TEST_SUITE_P(Layouts, RorWords,
                         testing::Values(uint16_t(0x3F0), uint16_t(0x400), uint16_t(0x550)));

}  // namespace

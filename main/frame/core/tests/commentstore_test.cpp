// The comment area rebuilt from the project's comment list: emptied, records
// laid from the area's end down in list order, and a list too large for the
// area cut where the area ends.
#include "frame/core/CommentStore.h"

#include <gtest/gtest.h>

#include <string>

#include "model/DocArea.h"
#include "model/ImageBytes.h"
#include "model/TTvPLC.h"

namespace {

// Each test gets its own plc, so comment list, marks and image start separately. The helpers look
// up the area's bounds in the image, since they can differ with the OS version.
class CommentStore : public testing::Test {
 protected:
  // The marks are cleared too, so those set by ProjectOnly in one OS round do not carry into the
  // next.
  void Fresh(uint16_t os) {
    plc.ClearProgram();
    plc.ResetProgramState(16, os);
    plc.ClearDocFlags();
  }
  TPLCMem& M() { return *plc.ProjectMem; }
  // The end is exclusive: records lie below it, and the closing bytes start at this address.
  uint32_t ScanEnd() {
    DocAreaRange area;
    EXPECT_TRUE(DocAreaOf(M(), area));
    return area.scanEnd;
  }
  bool AllFree(uint32_t from, uint32_t to) {
    for (uint32_t i = from; i < to; ++i)
      if (M().Image[i] != 0xFF) return false;
    return true;
  }
  // Marks the element's comment as kept in the project only.
  void ProjectOnly(uint16_t index) { plc.DocFlagTable[index] |= 1; }

  TTvPLC plc;
};

TEST_F(CommentStore, NothingKeptInTheProgramLeavesAnEmptyArea) {
  for (uint16_t os : {0x3F0, 0x400, 0x550}) {
    SCOPED_TRACE(os);
    Fresh(os);
    ASSERT_TRUE(plc.SetDocText("X1", "first", true));
    ASSERT_TRUE(plc.SetDocText("M7", "second", true));
    ASSERT_TRUE(plc.SetDocDescription("Y2", "a description only"));
    // Both addresses are needed before storing, because emptying the area moves the head up to the
    // end and the range once used could no longer be told.
    const uint32_t end = ScanEnd(), usedFrom = M().GetDocHead();
    ASSERT_LT(usedFrom, end) << "the entries are in the image";
    // X1 has index 1 and M7 has 2064 + 7. With both marked and Y2 holding no comment text, none of
    // the three entries is left to store.
    ProjectOnly(1);
    ProjectOnly(2064 + 7);

    const CommentStoreResult r = StoreCommentsInArea(plc);
    EXPECT_EQ(r.stored, 0);
    EXPECT_TRUE(r.complete);
    EXPECT_EQ(M().GetDocHead(), end);
    EXPECT_TRUE(AllFree(usedFrom, end));
    EXPECT_EQ(M().Image[end], 0x00) << "the closing bytes stay";
    EXPECT_EQ(M().Image[end + 1], 0xFF);
    EXPECT_EQ(M().GetDocUsed(), 0);
    EXPECT_EQ(plc.DocList.size(), 3u) << "the list itself is not touched";
  }
}

TEST_F(CommentStore, RecordsGoBelowEachOtherInListOrder) {
  Fresh(0x400);
  // A record is a zero byte, the element index as a little-endian word, then the text without a
  // terminator: 1 + 2 + 16 = 19 bytes here, and 6 for "out".
  plc.SetDocText("X1", "ABCDEFGHIJKLMNOP", false);  // 16 characters: 19 bytes
  plc.SetDocText("Y0", "out", false);
  plc.SetDocText("D5", "", false);  // no comment: no record
  plc.SetDocDescription("D5", "kept in the project file only");
  plc.SetDocText("M3", "project only", false);
  ProjectOnly(2064 + 3);
  const uint32_t end = ScanEnd();

  const CommentStoreResult r = StoreCommentsInArea(plc);
  EXPECT_EQ(r.stored, 2);
  EXPECT_TRUE(r.complete);
  // List order: X1, then Y0, each record below the one before.
  const uint32_t x1 = end - 19, y0 = x1 - 6;
  // The head is the start of the lowest record, here end - 25. Y0 was stored last and has index
  // 256.
  EXPECT_EQ(M().GetDocHead(), y0);
  EXPECT_EQ(M().Image[x1], 0x00);
  EXPECT_EQ(ReadWordLE(M().Image + x1 + 1), 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(M().Image + x1 + 3), 16), "ABCDEFGHIJKLMNOP");
  EXPECT_EQ(M().Image[y0], 0x00);
  EXPECT_EQ(ReadWordLE(M().Image + y0 + 1), 256);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(M().Image + y0 + 3), 3), "out");

  // The model reads back what was stored.
  DocAreaRange area;
  ASSERT_TRUE(DocAreaOf(M(), area));
  EXPECT_EQ(ReadDocEntries(M(), area).size(), 2u);
  // Sums are current: a recomputation changes nothing.
  const std::vector<uint8_t> before(M().Image, M().Image + 512);
  M().UpdateChecksums(false);
  EXPECT_EQ(std::vector<uint8_t>(M().Image, M().Image + 512), before);
}

TEST_F(CommentStore, StoringStopsAboveTheAreasLowerLimit) {
  Fresh(0x400);
  const uint32_t lower = DocLowerBound(M());
  const uint32_t end = ScanEnd();
  // Each text is "comment " plus eight digits, 16 characters, so every record takes 19 bytes and
  // the count that fits does not depend on list order. Twenty entries more than fit force the cut.
  const int fit = int((end - lower) / 19);
  for (int i = 0; i < fit + 20; ++i)
    plc.SetDocText("M" + std::to_string(i), "comment " + std::to_string(10000000 + i), false);
  const uint8_t below = M().Image[lower - 1];

  const CommentStoreResult r = StoreCommentsInArea(plc);
  EXPECT_FALSE(r.complete);
  EXPECT_EQ(r.stored, fit);
  EXPECT_GE(M().GetDocHead(), lower);
  EXPECT_EQ(M().GetDocHead(), end - 19 * uint32_t(fit));
  EXPECT_EQ(M().Image[lower - 1], below) << "nothing is written below the area";
  // The need is in bytes while the free space is counted in words, hence the factor 2.
  EXPECT_GT(CommentAreaNeed(plc.DocList), 2u * M().GetDocFree());
}

TEST_F(CommentStore, AnAreaTheWordsDontDescribeIsLeftAlone) {
  Fresh(0x400);
  plc.SetDocText("X1", "lost", false);
  M().SetDocHead(0x1000);  // below the area's lower limit
  // Taken after the head is changed, so the comparison covers only what the two calls do. Both
  // must refuse before writing, although X1 has a comment to store.
  const std::vector<uint8_t> before(M().Image + 0xC000, M().Image + 0x10000);
  EXPECT_FALSE(EmptyCommentArea(M()));
  const CommentStoreResult r = StoreCommentsInArea(plc);
  EXPECT_FALSE(r.complete);
  EXPECT_EQ(r.stored, 0);
  EXPECT_EQ(std::vector<uint8_t>(M().Image + 0xC000, M().Image + 0x10000), before);
}

TEST(CommentAreaNeed, CountsEveryEntryWithItsRecordHead) {
  std::map<AnsiString, TvDocInf> docs;
  EXPECT_EQ(CommentAreaNeed(docs), 0u);
  docs["X1"] = {"ABCDEFGHIJKLMNOP", ""};
  docs["X2"] = {"", "description only"};
  // X2 has no comment text but still counts its 3 head bytes, though storing writes no record for
  // it. The need can therefore exceed the bytes written; descriptions add nothing.
  EXPECT_EQ(CommentAreaNeed(docs), 19u + 3u);
}

}  // namespace

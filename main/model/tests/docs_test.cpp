// Element comments: the project's list and the entries of the image's comment
// area, written, found room for, erased and read back.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "model/DocArea.h"
#include "model/ImageBytes.h"
#include "platform/Gbk.h"
#include "platform/StringTable.h"
#include "support/ModelFixture.h"
#include "tvutil/OperandRef.h"

namespace {

using model_test::ModelFixture;

constexpr uint16_t kNewEnd = 0xFFFE;  // the closing 00 FF of a new-layout area

// An entry laid by hand: 00, DocRef low byte first, text.
uint32_t PutEntry(TPLCMem& m, uint32_t at, uint16_t ref, const std::string& text) {
  m.Image[at] = 0x00;
  WriteWordLE(m.Image + at + 1, ref);
  std::memcpy(m.Image + at + 3, text.data(), text.size());
  // Returns the address behind the text, so calls can be chained to lay entries without gaps. The
  // document head isn't moved; a test must set it itself before the area is read.
  return at + 3 + uint32_t(text.size());
}

// The text starts behind the three bytes of 00 and reference, and textEnd is the address just past
// its last byte.
std::string EntryText(const TPLCMem& m, const DocEntry& e) {
  return std::string(reinterpret_cast<const char*>(m.Image + e.at + 3), e.textEnd - e.at - 3);
}

// Reads the area back from the image itself. The tests index the result by address, lowest entry
// first.
std::vector<DocEntry> Entries(const TPLCMem& m) {
  DocAreaRange area;
  EXPECT_TRUE(DocAreaOf(m, area));
  return ReadDocEntries(m, area);
}

class DocsTest : public ModelFixture {
 protected:
  void Fresh(uint16_t os) { NewProject(os); }
  TPLCMem& M() { return *plc->ProjectMem; }
};

TEST_F(DocsTest, CommentIsCutTo16BytesAndWrittenBelowTheHead) {
  Fresh(0x400);
  ASSERT_TRUE(plc->SetDocText("m5", "ABCDEFGHIJKLMNOPQRST", true));
  ASSERT_NE(plc->FindDoc("M5"), nullptr);
  EXPECT_EQ(plc->FindDoc("M5")->Comment, "ABCDEFGHIJKLMNOP");
  EXPECT_EQ(plc->DocList.count("M5"), 1u) << "kept under the canonical reference";
  // An entry takes 3 bytes and its text, here 3 + 16 = 19, so the head goes from 0xFFFE down to
  // 0xFFEB.
  EXPECT_EQ(M().GetDocHead(), kNewEnd - 19);
  const auto entries = Entries(M());
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].ref, 2064 + 5);
  EXPECT_EQ(EntryText(M(), entries[0]), "ABCDEFGHIJKLMNOP");
  EXPECT_EQ(host.panel6, M().GetUsageText());

  // A two-byte character across the 16th byte is left out whole.
  const AnsiString gbk = "ABCDEFGHIJKLMNO" + Utf8ToGbk("中");
  ASSERT_TRUE(plc->SetDocText("X1", gbk, true));
  EXPECT_EQ(plc->FindDoc("X1")->Comment, "ABCDEFGHIJKLMNO");
}

// A gap of exactly 8 bytes is used and one of 7 isn't. In a gap of 12 the entry takes the upper 8
// bytes and the 4 free ones stay below it. Where an entry lands depends on room and not on its
// reference: X2 may come to lie before X0.
TEST_F(DocsTest, NewEntryTakesTheEndOfAGapThatHoldsItElseTheAreaGrows) {
  struct Case {
    uint32_t gap;
    bool inGap;
  };
  // "ABCDE" takes 8 bytes with its head.
  for (const Case c : {Case{8, true}, Case{7, false}, Case{12, true}}) {
    SCOPED_TRACE(c.gap);
    Fresh(0x400);
    TPLCMem& m = M();
    const uint32_t upper = kNewEnd - 5;
    PutEntry(m, upper, 1, "B1");
    // The lower entry is 5 bytes long, so this leaves exactly c.gap bytes between its end and the
    // upper one.
    const uint32_t lower = upper - c.gap - 5;
    PutEntry(m, lower, 0, "A0");
    m.SetDocHead(uint16_t(lower));
    ASSERT_TRUE(plc->SetDocText("X2", "ABCDE", true));
    const auto entries = Entries(m);
    ASSERT_EQ(entries.size(), 3u);
    if (c.inGap) {
      EXPECT_EQ(m.GetDocHead(), lower);
      EXPECT_EQ(entries[1].at, upper - 8);
      EXPECT_EQ(EntryText(m, entries[1]), "ABCDE");
      EXPECT_EQ(entries[2].at, upper) << "the next entry keeps its 0x00";
    } else {
      EXPECT_EQ(m.GetDocHead(), lower - 8);
      EXPECT_EQ(entries[0].at, lower - 8);
      EXPECT_EQ(EntryText(m, entries[0]), "ABCDE");
    }
  }
}

// The entry needs 8 bytes and 3 are already free at the head, so the area grows by 5 and not by 8.
TEST_F(DocsTest, FreeBytesAtTheHeadCountAsRoomWhenTheAreaGrows) {
  Fresh(0x400);
  TPLCMem& m = M();
  PutEntry(m, kNewEnd - 5, 1, "B1");
  m.SetDocHead(kNewEnd - 5 - 3);  // three free bytes at the head
  ASSERT_TRUE(plc->WriteDocToImage("X2", "ABCDE"));
  EXPECT_EQ(m.GetDocHead(), kNewEnd - 5 - 8);
  EXPECT_EQ(Entries(m).size(), 2u);
}

TEST_F(DocsTest, GrowthBelowTheFamilysLowerBoundIsRefused) {
  for (uint16_t os : {0x400, 0x500, 0x550}) {
    SCOPED_TRACE(testing::Message() << std::hex << os);
    Fresh(os);
    TPLCMem& m = M();
    const uint32_t bound = os == 0x400 ? 0xC000 : os == 0x500 ? 0xF000 : 0xE000;
    // Entries from the bound up to the closing 00 FF, without a free byte.
    uint32_t p = bound;
    uint16_t ref = 2064;
    while (kNewEnd - p >= 2 * 19) p = PutEntry(m, p, ref++, std::string(16, 'c'));
    // The loop stops with 19 to 37 bytes left, and one longer entry fills them so that no gap
    // remains. For 0x400 there are 16382 bytes: 861 entries of 19 leave 23, and the last text is
    // 20 bytes long.
    PutEntry(m, p, ref, std::string(kNewEnd - p - 3, 'd'));
    m.SetDocHead(uint16_t(bound));
    // The checksums are settled before the copy is taken, so that a later refresh doesn't show up
    // as a change.
    m.UpdateChecksums(false);
    const std::vector<uint8_t> before = ImageCopy();

    EXPECT_FALSE(plc->SetDocText("X0", "Q", true));
    EXPECT_FALSE(plc->WriteDocToImage("X0", "Q"));
    ASSERT_EQ(host.boxes.size(), 2u);
    for (const auto& box : host.boxes) {
      EXPECT_EQ(box.text, Utf8ToGbk("批注容量不足"));
      EXPECT_EQ(box.caption, 4050);
      EXPECT_TRUE(box.flagged) << "the link knows a warning is shown";
    }
    // The image is tried before the list is changed for good: a refused comment leaves no record
    // behind.
    EXPECT_EQ(plc->FindDoc("X0"), nullptr);
    EXPECT_EQ(std::memcmp(before.data(), m.Image, before.size()), 0);
    host.boxes.clear();
  }
}

TEST_F(DocsTest, OldLayoutGrowsDownToTheProgramEnd) {
  Fresh(0x3F0);
  TPLCMem& m = M();
  // The old layout closes its area at 0x672E, and "tank level" takes 3 + 10 = 13 bytes below that
  // mark.
  ASSERT_EQ(m.GetDocHead(), 0x672E);
  ASSERT_TRUE(plc->SetDocText("D10", "tank level", true));
  EXPECT_EQ(m.GetDocHead(), 0x672E - 13);
  EXPECT_EQ(m.Image[0x672E], 0x00) << "the closing mark stays";
  EXPECT_EQ(m.Image[0x672F], 0xFF);
  // A program end just below the head leaves no room.
  m.ProgramEnd = uint16_t(m.GetDocHead() - 4);
  EXPECT_FALSE(plc->WriteDocToImage("D11", "pump"));
}

TEST_F(DocsTest, DeletingAnEntryThatIsNotThereChangesNothing) {
  Fresh(0x400);
  ASSERT_TRUE(plc->SetDocText("X1", "kept", true));
  // The controller is connected so that a needless write would show up in linkCalls. A missing
  // entry counts as deleted, but text that isn't a reference gives false.
  host.connected = true;
  const std::vector<uint8_t> before = ImageCopy();
  EXPECT_TRUE(plc->DeleteDocFromImage("X3"));
  EXPECT_EQ(std::memcmp(before.data(), M().Image, before.size()), 0);
  EXPECT_TRUE(host.linkCalls.empty());
  EXPECT_FALSE(plc->DeleteDocFromImage("Q7")) << "not a reference";
}

// A record lives as long as its comment or its description has text, whereas the image holds an
// entry for the comment alone. The two can therefore come and go at different times.
TEST_F(DocsTest, RecordsFollowCommentAndDescription) {
  Fresh(0x400);
  ASSERT_TRUE(plc->SetDoc("Y2", "valve", "opens the main valve"));
  const uint16_t head = M().GetDocHead();
  // An empty comment keeps the record while it has a description; its entry goes.
  ASSERT_TRUE(plc->SetDocText("Y2", "", true));
  ASSERT_NE(plc->FindDoc("Y2"), nullptr);
  EXPECT_EQ(plc->FindDoc("Y2")->Description, "opens the main valve");
  EXPECT_TRUE(Entries(M()).empty());
  // The erased bytes stay inside the area as free room that a later entry can take.
  EXPECT_EQ(M().GetDocHead(), head) << "the head does not move back";
  // Both empty: the record goes.
  ASSERT_TRUE(plc->SetDocDescription("Y2", ""));
  EXPECT_EQ(plc->FindDoc("Y2"), nullptr);
  // A description alone makes a record and writes nothing into the image.
  ASSERT_TRUE(plc->SetDocDescription("Y3", "spare"));
  EXPECT_EQ(plc->FindDoc("Y3")->Comment, "");
  EXPECT_TRUE(Entries(M()).empty());
  EXPECT_FALSE(plc->SetDocText("Y9x", "bad", true));
  EXPECT_FALSE(plc->SetDocDescription("", "bad"));
}

TEST_F(DocsTest, ElementsMarkedProjectOnlyStayOutOfTheImage) {
  Fresh(0x400);
  uint16_t index = 0;
  ASSERT_TRUE(plc->GetDocIndex(otY, 3, index));
  // The index is 256 + 3, so Y elements are counted from 256 in the flag table.
  EXPECT_EQ(index, 259);
  // A set flag keeps the element's comment in the project's list: SetDocText still succeeds and
  // stores it but writes no entry.
  plc->DocFlagTable[index] = 1;
  EXPECT_FALSE(plc->IsDocInProgram("Y3"));
  EXPECT_TRUE(plc->IsDocInProgram("Y4"));
  ASSERT_TRUE(plc->SetDocText("Y3", "project only", true));
  EXPECT_EQ(plc->FindDoc("Y3")->Comment, "project only");
  EXPECT_TRUE(Entries(M()).empty());
  // otF has no index in the table, and its elements count as not in the program.
  EXPECT_FALSE(plc->GetDocIndex(otF, 3, index));
  EXPECT_FALSE(plc->IsDocInProgram("F3"));
}

TEST_F(DocsTest, OnlineEntriesAndErasedRangesGoToTheController) {
  Fresh(0x400);
  host.connected = true;
  ASSERT_TRUE(plc->SetDocText("Y2", "pump", true));
  // Erasing doesn't move the head, so this address serves for both expected calls. Each covers 7
  // bytes, the 3 of the entry's head and the 4 of "pump".
  const uint32_t at = M().GetDocHead();
  ASSERT_TRUE(plc->SetDocText("Y2", "", true));
  EXPECT_EQ(host.linkCalls, (std::vector<std::string>{"bytes " + std::to_string(at) + " 7",
                                                      "bytes " + std::to_string(at) + " 7"}));
}

// The range of the stored number selects the element: 0x3000 + 5 is D5, 0x4000 + 100 is R100, 2064
// + 5 is M5 and a plain 5 is X5. Of the seven entries 0x2005 matches no element and the last has
// no text, so five records remain, without a warning.
TEST_F(DocsTest, LoadingMapsImageEntriesToReferences) {
  Fresh(0x400);
  TPLCMem& m = M();
  uint32_t p = 0xFF00;
  p = PutEntry(m, p, 0x3000 + 5, "d five");
  p = PutEntry(m, p, 0x4000 + 100, "r hundred");
  p = PutEntry(m, p, 0x4000 + 5000, "r five thousand");
  p = PutEntry(m, p, 5, "x five");
  p = PutEntry(m, p, 2064 + 5, "m five");
  p = PutEntry(m, p, 0x2005, "no reference");
  p = PutEntry(m, p, 6, "");
  m.SetDocHead(0xFF00);
  ASSERT_TRUE(plc->LoadDocsFromImage());
  EXPECT_TRUE(host.boxes.empty());
  ASSERT_EQ(plc->DocList.size(), 5u);
  EXPECT_EQ(plc->FindDoc("D5")->Comment, "d five");
  EXPECT_EQ(plc->FindDoc("R100")->Comment, "r hundred");
  EXPECT_EQ(plc->FindDoc("R5000")->Comment, "r five thousand");
  EXPECT_EQ(plc->FindDoc("X5")->Comment, "x five");
  EXPECT_EQ(plc->FindDoc("M5")->Comment, "m five");
}

TEST_F(DocsTest, LoadingSumsUpWhatItCouldNotTake) {
  struct Case {
    const char* name;
    bool badEntry, conflict;
    int want;  // 0: no warning
  };
  // A load shows at most one box, and a bad register outranks a differing comment when both occur.
  // In a conflict the image's comment replaces the one in the list.
  const Case cases[] = {
      {"clean", false, false, 0},
      {"a register that does not exist", true, false, 4237},
      {"a different comment in the list", false, true, 4238},
      {"both", true, true, 4237},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh(0x400);
    host.boxes.clear();
    TPLCMem& m = M();
    uint32_t p = 0xFF00;
    p = PutEntry(m, p, 1, "new");
    // This is R4500, which doesn't exist, although R5000 in the test above does.
    if (c.badEntry) p = PutEntry(m, p, 0x4000 + 4500, "bad");
    m.SetDocHead(0xFF00);
    plc->DocList.clear();
    if (c.conflict) plc->DocList["X1"] = TvDocInf{"old", ""};
    ASSERT_TRUE(plc->LoadDocsFromImage());
    EXPECT_EQ(plc->FindDoc("X1")->Comment, "new");
    if (c.want == 0) {
      EXPECT_TRUE(host.boxes.empty());
    } else {
      ASSERT_EQ(host.boxes.size(), 1u);
      EXPECT_EQ(host.boxes[0].text, LoadStr(c.want));
      EXPECT_EQ(host.boxes[0].caption, 4050);
    }
  }
}

TEST_F(DocsTest, LoadingWaitsForTheMainWindowsOption) {
  Fresh(0x400);
  PutEntry(M(), 0xFFF0, 1, "x one");
  M().SetDocHead(0xFFF0);
  host.commentsInProgram = false;
  // With the option off the load returns true without reading the area, so true doesn't mean that
  // comments were taken over.
  EXPECT_TRUE(plc->LoadDocsFromImage());
  EXPECT_TRUE(plc->DocList.empty());
}

TEST_F(DocsTest, WrittenCommentsComeBackThroughLoading) {
  for (uint16_t os : {0x3F0, 0x400, 0x550}) {
    SCOPED_TRACE(testing::Message() << std::hex << os);
    Fresh(os);
    ASSERT_TRUE(plc->SetDocText("X0", "start button", true));
    ASSERT_TRUE(plc->SetDocText("M100", "run", true));
    ASSERT_TRUE(plc->SetDocText("D3000", "recipe", true));
    ASSERT_TRUE(plc->SetDocText("R5000", "setpoint", true));
    ASSERT_TRUE(plc->SetDocText("T5", "delay", true));
    // "run" and "cnt" both make entries of 6 bytes, so C7 fits the freed place exactly. The longer
    // text for X0 can't go back into its old 15 bytes; it is cut to 16 characters and needs 19.
    ASSERT_TRUE(plc->SetDocText("M100", "", true));                 // leaves a gap
    ASSERT_TRUE(plc->SetDocText("C7", "cnt", true));                // fits into it
    ASSERT_TRUE(plc->SetDocText("X0", "start push button", true));  // rewritten, longer
    // Taken after the writes, so it holds the comments as they were cut and can be compared
    // directly with what the image gives back.
    const auto kept = plc->DocList;
    plc->DocList.clear();
    ASSERT_TRUE(plc->LoadDocsFromImage());
    EXPECT_TRUE(host.boxes.empty());
    ASSERT_EQ(plc->DocList.size(), kept.size());
    for (const auto& [ref, doc] : kept) {
      ASSERT_NE(plc->FindDoc(ref), nullptr) << ref;
      EXPECT_EQ(plc->FindDoc(ref)->Comment, doc.Comment) << ref;
    }
  }
}

TEST_F(DocsTest, CorruptAreaWordsAreNeitherReadNorWritten) {
  Fresh(0x400);
  TPLCMem& m = M();
  m.SetWord(284, 0x1000);  // the area's end below its head
  const std::vector<uint8_t> before = ImageCopy();
  EXPECT_FALSE(plc->WriteDocToImage("X1", "x"));
  EXPECT_EQ(std::memcmp(before.data(), m.Image, before.size()), 0);
  EXPECT_TRUE(plc->LoadDocsFromImage());
  // The refused write shows the first box and the load the second. The load returns true in spite
  // of the damaged words, so the warning is what tells the user.
  ASSERT_EQ(host.boxes.size(), 2u);
  EXPECT_EQ(host.boxes[1].text, Utf8ToGbk("有批注内容错误,可以透过执行[批注]-[重整]来校正"));
}

TEST_F(DocsTest, RandomAreasAreReadAndWrittenWithinTheirBounds) {
  // A fixed seed makes a failing round repeatable; the trace names its number.
  std::mt19937 random(611);
  for (int round = 0; round < 200; ++round) {
    const uint16_t os = round % 2 ? 0x400 : 0x3F0;
    SCOPED_TRACE(testing::Message() << "round " << round);
    Fresh(os);
    TPLCMem& m = M();
    // Random bytes in a random area, with random area words every fourth round.
    const uint32_t end = os >= 0x400 ? 0xFFFE : 0x672E;
    const uint32_t head = end - random() % 600;
    // More than a quarter of the bytes are 0xFF, so the noise holds many free bytes between
    // possible entries.
    for (uint32_t p = head; p < end; ++p) m.Image[p] = uint8_t(random() % 4 == 0 ? 0xFF : random());
    m.SetDocHead(uint16_t(head));
    if (round % 4 == 3) {
      m.SetDocHead(uint16_t(random()));
      m.SetWord(os >= 0x400 ? 284 : 0x67DC, uint16_t(random()));
    }
    const std::vector<uint8_t> before = ImageCopy();
    plc->DocList.clear();
    EXPECT_TRUE(plc->LoadDocsFromImage());
    // The results of the write and the deletion aren't checked, because a random area may have no
    // room for them. What counts is that neither touches bytes outside the area.
    plc->SetDocText("M7", "after the load", true);
    plc->SetDocText("X1", "", true);
    // Nothing changes between the system block and the area's lower bound, nor in
    // the old layout's system data.
    const uint32_t from = os >= 0x400 ? 512 : 0, bound = DocLowerBound(m);
    EXPECT_EQ(std::memcmp(&before[from], m.Image + from, bound - from), 0);
    if (os < 0x400) {
      // The two ranges leave out the word at 0x67DA and the bytes from 0x67FB on, which may differ
      // after a comment is written.
      EXPECT_EQ(std::memcmp(&before[0x6730], m.Image + 0x6730, 0x67DA - 0x6730), 0);
      EXPECT_EQ(std::memcmp(&before[0x67DC], m.Image + 0x67DC, 0x67FB - 0x67DC), 0);
    }
  }
}

}  // namespace

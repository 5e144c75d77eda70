// The central PLC object's program side: building units and networks from the
// project image, laying them back, the unit lists and the engine parameters,
// with the real code engine and a host that records what the model shows.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>

#include "model/ImageBytes.h"
#include "model/TTvPLC.h"
#include "platform/Gbk.h"
#include "platform/StringTable.h"
#include "quillcore/Quillcore18.h"
#include "support/ModelFixture.h"
#include "support/ProgramImages.h"
#include "support/RecordingHost.h"

namespace {

using model_test::CodeBytes;
using model_test::RecordingHost;

// Adds a short wrapper that turns a UTF-8 literal into GBK, so that expected unit names and host
// messages can be compared with the AnsiString texts of the model.
class ModelTest : public model_test::ModelFixture {
 protected:
  static AnsiString Gbk(const char* utf8) { return Utf8ToGbk(utf8); }
};

// A unit holds blank networks besides its coded ones, so Nets.size() does not tell how much code
// was read. Counting the networks with a nonzero Length does: a unit with two coded networks has
// 18 entries here, and this returns 2.
int CodedNets(const TTvSection& s) {
  int n = 0;
  for (const auto& net : s.Nets) n += net->Length != 0;
  return n;
}

// Runs once for each image layout. With no code, the main end mark is the word at the ladder head,
// so the subroutine area begins two bytes later and, being empty as well, ends at that same
// offset. Both units still get 16 blank networks to edit in.
TEST_F(ModelTest, FreshImageGivesOneEmptyMainAndSubroutineUnit) {
  for (uint16_t os : {0x400, 0x3F0}) {
    SCOPED_TRACE(testing::Message() << std::hex << os);
    NewProject(os);
    const uint16_t head = plc->ProjectMem->GetLadderHead();
    ASSERT_TRUE(plc->ImageToSections(nullptr, nullptr));
    ASSERT_EQ(plc->MainSections.Count(), 1);
    ASSERT_EQ(plc->SubSections.Count(), 1);
    EXPECT_EQ(plc->MainSections.Strings(0), Gbk("主单元一"));
    EXPECT_EQ(plc->SubSections.Strings(0), Gbk("副单元一"));
    EXPECT_EQ(Main(0)->Name, Gbk("主单元一"));
    EXPECT_TRUE(Main(0)->IsMain);
    EXPECT_FALSE(Sub(0)->IsMain);
    EXPECT_EQ(Main(0)->Nets.size(), 16u);
    EXPECT_EQ(Sub(0)->Nets.size(), 16u);
    EXPECT_TRUE(Main(0)->Nets[15]->IsEmpty());
    EXPECT_EQ(plc->ProjectMem->SubStart, head + 2);
    EXPECT_EQ(plc->ProjectMem->ProgramEnd, head + 2);
    EXPECT_EQ(Sub(0)->Start, head + 2);
    EXPECT_EQ(host.panel6, plc->ProjectMem->GetUsageText());
    EXPECT_EQ(host.busyDepth, 0);
    EXPECT_EQ(host.events.front(), "busy");
    EXPECT_TRUE(host.lines.empty());
  }
  // The loop ends on the 0x3F0 project, whose ladder head is 10240; the empty subroutine area
  // therefore starts at 10242.
  EXPECT_EQ(plc->ProjectMem->SubStart, 10242);
}

// Offsets follow from two bytes per word with the ladder head at 512: networks at 512 and 516, the
// main end mark at 522, the subroutine network at 524 and the end of the program at 528.
TEST_F(ModelTest, NetworksAreSplitByTheEndMark) {
  NewProject(0x400, {{0x4000, 0xC100}, {0x4001, 0x8002, 0xC101}});
  TPLCMem& m = *plc->ProjectMem;
  // One subroutine network after the end mark, then the second end mark.
  const std::vector<uint8_t> sub = CodeBytes({0x4003, 0xC102});
  std::memcpy(m.Image + 524, sub.data(), sub.size());
  ASSERT_TRUE(plc->ImageToSections(nullptr, nullptr));
  EXPECT_EQ(CodedNets(*Main(0)), 2);
  EXPECT_EQ(Main(0)->Nets.size(), 18u);
  EXPECT_EQ(Main(0)->Nets[1]->Start, 516);
  EXPECT_EQ(CodedNets(*Sub(0)), 1);
  EXPECT_EQ(Sub(0)->Nets[0]->Start, 524);
  EXPECT_EQ(m.SubStart, 524);
  EXPECT_EQ(m.ProgramEnd, 528);
  // Counted in words and without the end mark between the two areas: 2 + 3 + 2 = 7.
  EXPECT_EQ(m.GetProgramUsed(), 7);
}

// Entries are matched by code offset. The main networks lie at 512, 516 and 520 and their end mark
// at 524, so 526 is the start of the subroutine area and names a subroutine unit even though no
// code is there. Offset 700 lies past the program and matches nothing.
TEST_F(ModelTest, FileUnitListNamesUnitsAndSplitsThem) {
  NewProject(0x400, {{0x4000, 0xC100}, {0x4001, 0xC101}, {0x4002, 0xC102}});
  TTvFileSectionNet names;
  names.Add(512, "EMPTY", "no code");
  names.Add(512, "FIRST", "one");
  names.Add(int16_t(starts[2]), "THIRD", "");
  names.Add(526, "SUBA", "sub");
  names.Add(700, "NOWHERE", "");
  ASSERT_TRUE(plc->ImageToSections(&names, nullptr));
  ASSERT_EQ(plc->MainSections.Count(), 3);
  EXPECT_EQ(plc->MainSections.Strings(0), "EMPTY");
  EXPECT_EQ(Main(0)->Comment, "no code");
  EXPECT_EQ(Main(0)->Nets.size(), 16u) << "two names at one offset: the first is an empty unit";
  EXPECT_EQ(CodedNets(*Main(0)), 0);
  EXPECT_EQ(plc->MainSections.Strings(1), "FIRST");
  // The unit runs up to the next named offset, so FIRST takes the networks at 512 and 516 and
  // THIRD begins at 520.
  EXPECT_EQ(CodedNets(*Main(1)), 2);
  EXPECT_EQ(plc->MainSections.Strings(2), "THIRD");
  EXPECT_EQ(Main(2)->Start, starts[2]);
  EXPECT_TRUE(Main(2)->IsMain);
  EXPECT_EQ(CodedNets(*Main(2)), 1);
  ASSERT_EQ(plc->SubSections.Count(), 1);
  EXPECT_EQ(plc->SubSections.Strings(0), "SUBA");
  EXPECT_EQ(Sub(0)->Comment, "sub");
  ASSERT_EQ(names.Count(), 1) << "the entries used are removed";
  EXPECT_EQ(names.Find(700)->Name, "NOWHERE");
}

// Comments are looked up by the start offset of a network. The first network covers 512 to 515, so
// 514 falls on its second word and must not attach to it. Entries that were used leave the list,
// which lets a caller see what found no place.
TEST_F(ModelTest, NetworkCommentsGoToTheNetworkAtTheirOffset) {
  NewProject(0x400, {{0x4000, 0xC100}, {0x4001, 0xC101}});
  TTvFileSectionNet comments;
  comments.Add(516, "", "second\r\nnetwork\r\ncomment");
  comments.Add(514, "", "inside a network");
  ASSERT_TRUE(plc->ImageToSections(nullptr, &comments));
  EXPECT_EQ(Main(0)->Nets[1]->Comment, "second\r\nnetwork\r\ncomment");
  // Three lines of text with two line breaks between them give 2 here, not 3.
  EXPECT_EQ(Main(0)->Nets[1]->CommentRows, 2);
  EXPECT_EQ(Main(0)->Nets[0]->Comment, "");
  ASSERT_EQ(comments.Count(), 1);
  EXPECT_EQ(comments.Find(514)->Comment, "inside a network") << "a comment matching no network stays";
}

// One network that cannot be drawn must not stop the rest from loading. It keeps its code and
// length, carries DecodeError, and produces one message line, while its neighbours are built as
// usual.
TEST_F(ModelTest, UndrawableNetworkIsKeptAndReportedOnce) {
  // The middle network joins a branch row that does not exist.
  NewProject(0x400, {{0x4000, 0xC100}, {0x4001, 0xE4FF, 0xC101}, {0x4002, 0xC102}});
  ASSERT_TRUE(plc->ImageToSections(nullptr, nullptr));
  ASSERT_EQ(CodedNets(*Main(0)), 3);
  const TTvNet& bad = *Main(0)->Nets[1];
  EXPECT_TRUE(bad.DecodeError);
  EXPECT_EQ(bad.Length, 6);
  ASSERT_EQ(host.lines.size(), 1u);
  // The message number carries the code offset on top of a fixed base: the network starts at 516,
  // or 0x204, which gives 0x10000204.
  EXPECT_EQ(host.lines[0].message, 0x10000000u + bad.Start);
  EXPECT_EQ(host.lines[0].text, Gbk("无法组图"));
  EXPECT_EQ(host.lines[0].text, Utf8ToGbk("无法组图"));
  // Checks the tail of the event log, since the order matters: old messages are cleared and the
  // panel is docked before the new line is added, and the busy state ends last.
  const std::vector<std::string> order(host.events.end() - 4, host.events.end());
  EXPECT_EQ(order, (std::vector<std::string>{"clear", "dock", "line", "idle"}));
  EXPECT_EQ(plc->ProjectMem->Image[518], 0xE4) << "the code stays in the image";
}

// A network whose drawing a compile would write in other words is not drawn: it is
// reported like one that cannot be decoded and its code is laid back as it was read.
TEST_F(ModelTest, NetworkWrittenBackOtherwiseIsReportedAndLaidBackAsRead) {
  const std::vector<uint16_t> otherwise = {0x4001, 0xFCD7, 0x0210, 0xF4F3, 0x4000,
                                           0x4003, 0x4006, 0x6FFC, 0xC101};
  NewProject(0x400, {{0x4000, 0xC100}, otherwise, {0x4002, 0x6003, 0xE400, 0xC102}});
  // The three networks take 2 + 9 + 4 = 15 words, so 30 bytes from offset 512 cover all of the
  // main code without its end mark. The copy is taken before loading, to compare with what the
  // layout writes later.
  const std::vector<uint8_t> before(plc->ProjectMem->Image + 512, plc->ProjectMem->Image + 512 + 30);
  ASSERT_TRUE(plc->ImageToSections(nullptr, nullptr));
  ASSERT_EQ(CodedNets(*Main(0)), 3);
  const TTvNet& kept = *Main(0)->Nets[1];
  EXPECT_TRUE(kept.DecodeError);
  EXPECT_FALSE(Main(0)->Nets[2]->DecodeError) << "an ORLD closing one contact is an OR";
  ASSERT_EQ(host.lines.size(), 1u);
  EXPECT_EQ(host.lines[0].message, 0x10000000u + kept.Start);
  EXPECT_EQ(host.lines[0].text, Utf8ToGbk("无法组图"));
  // The layout must take the bytes as read for the undrawn network and still reproduce the two
  // drawn ones exactly; a difference in any of the three would show in this comparison.
  plc->SectionsToImage();
  EXPECT_EQ(std::vector<uint8_t>(plc->ProjectMem->Image + 512, plc->ProjectMem->Image + 542), before);
}

// The byte that is broken depends on the layout: 508 for the 0x400 image, 0x67FF for the 0x3F0
// one. The refusal leaves both unit lists empty instead of half filled, and the busy state must be
// balanced on this early exit too.
TEST_F(ModelTest, InvalidImageBuildsNoModel) {
  NewProject(0x400, {{0x4000, 0xC100}});
  plc->ProjectMem->Image[508] = 0;
  EXPECT_FALSE(plc->ImageToSections(nullptr, nullptr));
  EXPECT_EQ(host.messages, std::vector<AnsiString>{"Ladder is Error!!"});
  EXPECT_EQ(plc->MainSections.Count(), 0);
  EXPECT_EQ(plc->SubSections.Count(), 0);
  EXPECT_EQ(host.busyDepth, 0) << "the hourglass goes away again";

  NewProject(0x3F0);
  plc->ProjectMem->Image[0x67FF] = 0;
  EXPECT_FALSE(plc->ImageToSections(nullptr, nullptr));
}

// The ladder head is tried below the program area and above it. The refusal has to come before
// anything is erased or summed, so the whole image is compared, including the bad head itself,
// which is already set when the copy is taken.
TEST_F(ModelTest, LadderHeadOutsideTheProgramAreaIsRefusedAndLosesNothing) {
  for (uint16_t head : {0x0100, 0xA000, 0xFFF0}) {
    NewProject(0x400);
    TPLCMem& m = *plc->ProjectMem;
    m.SetLadderHead(head);
    // A byte that is not 0xFF, so that an erase running from a wrong head to the end of the image
    // would be noticed.
    m.Image[0xFFF0] = 0x12;
    std::vector<uint8_t> before(m.Image, m.Image + TPLCMem::kImageSize);
    EXPECT_FALSE(plc->ImageToSections(nullptr, nullptr)) << std::hex << head;
    EXPECT_EQ(std::memcmp(before.data(), m.Image, before.size()), 0);
  }
}

// Feeds random words in as code, under three OS versions in turn. The seed is fixed, so a failing
// round can be repeated and is named by the trace.
TEST_F(ModelTest, CorruptProgramsAreReadWithoutTouchingTheAreasInUse) {
  std::mt19937 random(20240611);
  for (int round = 0; round < 60; ++round) {
    const uint16_t os = round % 3 == 0 ? 0x3F0 : round % 3 == 1 ? 0x400 : 0x500;
    SCOPED_TRACE(testing::Message() << "round " << round << " OS " << std::hex << os);
    NewProject(os);
    TPLCMem& m = *plc->ProjectMem;
    const uint32_t head = m.GetLadderHead();
    // Between 64 and 4063 bytes, written from the ladder head on, so end marks and network
    // boundaries fall wherever chance puts them.
    const uint32_t length = 64 + random() % 4000;
    for (uint32_t i = 0; i < length; ++i) m.Image[head + i] = uint8_t(random());
    if (random() % 2) m.SetWord(260, uint16_t(random()));  // a capacity word out of range
    const std::vector<uint8_t> before(m.Image, m.Image + TPLCMem::kImageSize);
    plc->ClearProgram();
    // The result is ignored on purpose: random code may be accepted or refused, and either is fine
    // as long as the areas checked below keep their bytes.
    plc->ImageToSections(nullptr, nullptr);
    // Vectors, read-only registers and comments in use, and the system data
    // (but its sums and area words), stay.
    auto recomputed = [&m](uint32_t i) { return m.IsNewLayout() ? (i >= 200 && i < 288) : i == 0x67FB; };
    // The protected range depends on the layout: from the vector head to the end of the image in
    // the new one, from the comment head up to 0x6800 in the other. Below these heads the space is
    // free and may be erased.
    const uint32_t keepFrom = m.IsNewLayout() ? m.GetVectorHead() : m.GetDocHead();
    const uint32_t keepTo = m.IsNewLayout() ? TPLCMem::kImageSize : 0x6800;
    for (uint32_t i = keepFrom; i < keepTo; ++i) {
      if (!recomputed(i)) {
        ASSERT_EQ(m.Image[i], before[i]) << std::hex << i;
      }
    }
    // The system data in front of the program exists at these offsets in the new layout alone, so
    // the loop condition skips it for the other one.
    for (uint32_t i = 0; m.IsNewLayout() && i < 512; ++i) {
      if (!recomputed(i)) {
        ASSERT_EQ(m.Image[i], before[i]) << i;
      }
    }
  }
}

// Lays out two main units and a subroutine unit by hand. The expected map is 512 for the first
// unit, 516 for SECOND, 522 for the main end mark, 524 for the subroutine and 528 for the end of
// the program.
TEST_F(ModelTest, SectionsToImageNumbersLinesAndWritesEndMarkAndSums) {
  NewProject(0x400);
  ASSERT_TRUE(plc->ImageToSections(nullptr, nullptr));
  const std::vector<uint8_t> a = CodeBytes({0x4000, 0xC100});
  const std::vector<uint8_t> b = CodeBytes({0x4001, 0x8002, 0xC101});
  Main(0)->Nets[0]->SetCode(a.data(), 0, 4);
  ASSERT_TRUE(plc->AddSection(true, "SECOND"));
  plc->FindSection("SECOND")->Nets[0]->SetCode(b.data(), 0, 6);
  Sub(0)->Nets[0]->SetCode(a.data(), 0, 4);
  TPLCMem& m = *plc->ProjectMem;
  // Done after AddSection, which lays the program out itself and would overwrite these bytes. They
  // cover 512 to 551, so checks at 528 and 551 show that the erase reaches past the new code to
  // the last stale byte.
  std::memset(m.Image + 512, 0x11, 40);  // stale bytes of an earlier layout
  m.SetWord(202, 0);

  plc->SectionsToImage();
  EXPECT_EQ(std::memcmp(m.Image + 512, a.data(), 4), 0);
  EXPECT_EQ(std::memcmp(m.Image + 516, b.data(), 6), 0);
  EXPECT_EQ(m.Image[522], 0xFF);
  EXPECT_EQ(m.Image[523], 0xFF);
  EXPECT_EQ(std::memcmp(m.Image + 524, a.data(), 4), 0);
  EXPECT_EQ(m.Image[528], 0xFF) << "the rest of the program area is erased";
  EXPECT_EQ(m.Image[551], 0xFF);
  EXPECT_EQ(m.SubStart, 524);
  EXPECT_EQ(m.ProgramEnd, 528);
  // The two area limits are also stored in the system data of the image, at 268 and 270, and must
  // agree with the fields.
  EXPECT_EQ(m.Word(268), 524);
  EXPECT_EQ(m.Word(270), 528);
  // The sum adds 16-bit words and wraps on overflow. It includes the end mark at 522 between the
  // areas but stops before the one at 528.
  uint16_t sum = 0;
  for (uint32_t i = 512; i < 528; i += 2) sum = uint16_t(sum + m.Word(i));
  EXPECT_EQ(m.Word(202), sum);
  EXPECT_EQ(Main(0)->MneStart, 0);
  EXPECT_EQ(Sub(0)->MneStart, 0x8000);
  EXPECT_EQ(Sub(0)->Nets[0]->MneStart, 0x8000);
  EXPECT_EQ(Main(0)->MneCount, 2);
  EXPECT_EQ(plc->FindSection("SECOND")->MneStart, 2);
  EXPECT_EQ(Sub(0)->MneCount, 2);
}

// Vectors and comments both fill their areas downwards from the top, so what lies below each head
// is free. The layout clears the free part to 0xFF and must leave everything from the head upwards
// untouched.
TEST_F(ModelTest, SectionsToImageErasesOnlyTheFreeVectorAndCommentAreas) {
  NewProject(0x400);
  ASSERT_TRUE(plc->ImageToSections(nullptr, nullptr));
  TPLCMem& m = *plc->ProjectMem;
  // With the head here, the slots at 0xA7FC and 0xA7FE count as in use, while 0xA000 lies in the
  // free part.
  m.SetVectorHead(0xA7FC);
  m.SetWord(0xA7FC, 0x0200);
  m.SetWord(0xA7FE, 0x0300);
  m.Image[0xA000] = 0x12;  // stray bytes below the vector head
  m.SetDocHead(0xFFF0);
  m.Image[0xFFF0] = 0x34;
  m.Image[0xC000] = 0x56;  // stray bytes below the comment head
  plc->SectionsToImage();
  EXPECT_EQ(m.Image[0xA000], 0xFF);
  EXPECT_EQ(m.Word(0xA7FC), 0x0200);
  EXPECT_EQ(m.Word(0xA7FE), 0x0300);
  EXPECT_EQ(m.Image[0xC000], 0xFF);
  EXPECT_EQ(m.Image[0xFFF0], 0x34);
}

// While an edit is open the model may change but the image must not, until RunEditWriting lifts
// the block. Words are stored high byte first, so byte 513 tells the two codes apart: 0x00 for
// 0x4000, 0x01 for 0x4001.
TEST_F(ModelTest, NothingIsLaidOutWhileARunModeEditIsOpen) {
  NewProject(0x400, {{0x4000, 0xC100}});
  ASSERT_TRUE(plc->ImageToSections(nullptr, nullptr));
  plc->RunEditEntered = plc->RunEditPending = true;
  const std::vector<uint8_t> code = CodeBytes({0x4001, 0xC101});
  Main(0)->Nets[0]->SetCode(code.data(), 0, 4);
  plc->SectionsToImage();
  EXPECT_EQ(plc->ProjectMem->Image[513], 0x00) << "the image is frozen";
  plc->RunEditWriting = true;
  plc->SectionsToImage();
  EXPECT_EQ(plc->ProjectMem->Image[513], 0x01);
}

// Main and subroutine units share one set of names, compared without regard to case. A refused
// call must leave the lists as they were, hence the count of two: the default subroutine unit and
// Unit1.
TEST_F(ModelTest, AddSectionRefusesANameTakenInEitherList) {
  NewProject(0x400);
  ASSERT_TRUE(plc->ImageToSections(nullptr, nullptr));
  ASSERT_TRUE(plc->AddSection(false, "Unit1"));
  EXPECT_FALSE(plc->AddSection(true, "UNIT1"));
  EXPECT_FALSE(plc->AddSection(false, "unit1"));
  ASSERT_EQ(plc->SubSections.Count(), 2);
  EXPECT_EQ(Sub(1)->Name, "Unit1");
  EXPECT_FALSE(Sub(1)->IsMain);
  EXPECT_EQ(Sub(1)->Nets.size(), 16u);
  EXPECT_EQ(Sub(1)->Start, plc->ProjectMem->ProgramEnd) << "laid out at once";
  EXPECT_EQ(plc->FindSection("uNIT1"), Sub(1));
  EXPECT_EQ(plc->FindSection(Gbk("主单元一")), Main(0));
  EXPECT_EQ(plc->FindSection("none"), nullptr);
}

// Case folding must work on whole characters. The trail bytes 0x41 and 0x61 look like 'A' and 'a',
// and folding byte by byte would make two different names equal and refuse the second unit.
TEST_F(ModelTest, UnitNamesDifferingInASecondByteAreDistinct) {
  // Two GBK characters whose second bytes are 'A' and 'a'.
  NewProject(0x400);
  ASSERT_TRUE(plc->AddSection(true, "\xB0\x41"));
  EXPECT_TRUE(plc->AddSection(true, "\xB0\x61"));
  // Single-byte letters are still folded when they stand next to a double-byte character.
  EXPECT_TRUE(SameTextGbk("Ab\xB0\x41", "aB\xB0\x41"));
  EXPECT_FALSE(SameTextGbk("\xB0\x41", "\xB0\x61"));
}

// Unit B covers 516 to 521, so deleting it removes six bytes. Values above it drop by 6, from 522
// to 516, for labels and system vectors alike, while 512 lies below the gap and stays.
TEST_F(ModelTest, DeleteSectionShiftsTheVectorsAboveIt) {
  NewProject(0x400, {{0x4000, 0xC100}, {0x4001, 0x8002, 0xC101}, {0x4002, 0xC102}});
  TTvFileSectionNet names;
  names.Add(512, "A", "");
  names.Add(516, "B", "");
  names.Add(522, "C", "");
  ASSERT_TRUE(plc->ImageToSections(&names, nullptr));
  TPLCMem& m = *plc->ProjectMem;
  // The layout erases what lies below the vector head, so the head has to be at the lowest slot
  // for the rewritten values to survive.
  m.SetVectorHead(0xA7FC);  // the two label slots are in use
  plc->Labels["BEFORE"] = TvVectorInf{"BEFORE", 1, 0xA7FE, 512};
  plc->Labels["AFTER"] = TvVectorInf{"AFTER", 1, 0xA7FC, 522};
  plc->SystemVectors["INT0"] = TvVectorInf{"INT0", 1, 304, 522};

  ASSERT_TRUE(plc->DeleteSection("b"));
  EXPECT_EQ(plc->MainSections.Count(), 2);
  EXPECT_EQ(plc->Labels["BEFORE"].Value, 512);
  EXPECT_EQ(plc->Labels["AFTER"].Value, 516);
  EXPECT_EQ(plc->SystemVectors["INT0"].Value, 516);
  EXPECT_EQ(m.Word(0xA7FC), 516) << "the slots are rewritten";
  EXPECT_EQ(m.Word(304), 516);
  // The records were put straight into the map and their slots never written, so this one still
  // holds the erased value. That shows that slots are rewritten for moved values alone.
  EXPECT_EQ(m.Word(0xA7FE), 0xFFFF) << "a value not moved keeps its slot as it was";
  EXPECT_EQ(plc->FindSection("C")->Start, 516);
  // The first word of C, 0x4002, now stands where B began, high byte first.
  EXPECT_EQ(m.Image[516], 0x40);
  EXPECT_EQ(m.Image[517], 0x02);
  EXPECT_FALSE(plc->DeleteSection("B"));
}

// By default a value equal to the offset stays and larger ones move; with the last argument true
// the equal one moves as well. For example, offset 1000 with +6 turns 1000 into 1006 and 1002 into
// 1008, but leaves 998.
TEST_F(ModelTest, ShiftLabelsLeavesOutOneNameAndCanLookBefore) {
  struct Case {
    uint16_t offset;
    int32_t delta;
    const char* leaveOut;
    bool before;
    uint16_t low, at, high;  // the values 998, 1000 and 1002 afterwards
  };
  const Case cases[] = {
      {1000, -20, "", false, 998, 1000, 982},
      {1000, +6, "", true, 998, 1006, 1008},
      {1000, -20, "HIGH", false, 998, 1000, 1002},
  };
  NewProject(0x400);
  for (const Case& c : cases) {
    // Each case changes the stored values, so the three labels are set up afresh.
    plc->Labels.clear();
    plc->Labels["LOW"] = TvVectorInf{"LOW", 1, 0xA7FE, 998};
    plc->Labels["AT"] = TvVectorInf{"AT", 1, 0xA7FC, 1000};
    plc->Labels["HIGH"] = TvVectorInf{"HIGH", 1, 0xA7FA, 1002};
    EXPECT_TRUE(plc->ShiftLabels(c.offset, c.delta, c.leaveOut, c.before));
    EXPECT_EQ(plc->Labels["LOW"].Value, c.low);
    EXPECT_EQ(plc->Labels["AT"].Value, c.at);
    EXPECT_EQ(plc->Labels["HIGH"].Value, c.high);
  }
  plc->RunEditEntered = plc->RunEditPending = true;
  // The call still reports success when it is blocked. Without the block LOW would become 1098.
  EXPECT_TRUE(plc->ShiftLabels(0, 100, "", false));
  EXPECT_EQ(plc->Labels["LOW"].Value, 998) << "nothing moves while a RUN-mode edit is open";
}

// The unit named at 516 splits the code, and the networks before it go to a unit of their own
// although no entry names 512. Address 519 is the last byte of the second unit; 520 is the end
// mark and belongs to none.
TEST_F(ModelTest, FindSectionByAddressTakesTheUnitHoldingTheCode) {
  NewProject(0x400, {{0x4000, 0xC100}, {0x4001, 0xC101}});
  TTvFileSectionNet names;
  names.Add(516, "B", "");
  ASSERT_TRUE(plc->ImageToSections(&names, nullptr));
  EXPECT_EQ(plc->FindSectionByAddress(512), Main(0));
  EXPECT_EQ(plc->FindSectionByAddress(519), Main(1));
  EXPECT_EQ(plc->FindSectionByAddress(520), nullptr);
}

// The index of a flag is the password level, with the data password at index 3. The flags are read
// again by ImageToSections, so a project loaded after a reset must not inherit them from the one
// before.
TEST_F(ModelTest, PasswordFlagsComeFromTheImage) {
  NewProject(0x400);
  plc->ProjectMem->SetPassword("P", 2);
  plc->ProjectMem->SetDataPassword("D");
  ASSERT_TRUE(plc->ImageToSections(nullptr, nullptr));
  EXPECT_FALSE(plc->PasswordFlags[0]);
  EXPECT_FALSE(plc->PasswordFlags[1]);
  EXPECT_TRUE(plc->PasswordFlags[2]);
  EXPECT_TRUE(plc->PasswordFlags[3]);

  plc->ClearProgram();
  plc->ResetProgramState(16, 0x3F0);
  for (bool f : plc->PasswordFlags) EXPECT_FALSE(f);
  plc->ProjectMem->SetPassword("OLD", 0);
  ASSERT_TRUE(plc->ImageToSections(nullptr, nullptr));
  EXPECT_TRUE(plc->PasswordFlags[0]);
  EXPECT_FALSE(plc->PasswordFlags[2]);
}

// Marks the highest index used in each table, so that a clear which stops short is noticed. The
// three calls share the work: the reset is checked for the status table, the memory and the host,
// the other two for the comment flags and for the units and record stores.
TEST_F(ModelTest, ResetAndClearEmptyTheProjectStores) {
  NewProject(0x400);
  ASSERT_TRUE(plc->ImageToSections(nullptr, nullptr));
  plc->ElementStatusTable[25023] = 1;
  plc->DocFlagTable[16263] = 1;
  plc->DocList["X0"] = TvDocInf{"start", ""};
  plc->Labels["L"] = TvVectorInf{"L", 1, 0xA7FE, 600};
  plc->AddSlotRecord(0xA7FA, 0);
  // Creating the project may already have notified the host, so the test compares with the count
  // at this point rather than with a fixed number.
  const int resets = host.projectResets;
  EXPECT_TRUE(plc->ResetProgramState(64, 0x550));
  EXPECT_EQ(plc->ElementStatusTable.size(), 25024u);
  EXPECT_EQ(plc->ElementStatusTable[25023], 0);
  EXPECT_EQ(plc->ProjectMem->OSVersion, 0x550);
  EXPECT_EQ(plc->ProjectMem->ModelClass, 64);
  EXPECT_EQ(host.projectResets, resets + 1);
  plc->ClearDocFlags();
  EXPECT_EQ(plc->DocFlagTable[16263], 0);
  EXPECT_TRUE(plc->ClearProgram());
  EXPECT_EQ(plc->MainSections.Count() + plc->SubSections.Count(), 0);
  EXPECT_TRUE(plc->DocList.empty());
  EXPECT_TRUE(plc->Labels.empty());
  EXPECT_TRUE(plc->SlotRecords.empty());
}

// In the 0x3F0 layout the byte at 0x67A7 selects the program start: 'T' and 'V' give 256, any
// other value tried gives 10240. The new layout starts at 512; the field is zeroed first there so
// that the call has something to change.
TEST_F(ModelTest, DefaultCodeSizeFollowsTheLayoutAndTheCodeSizeMark) {
  NewProject(0x3F0);
  TPLCMem& m = *plc->ProjectMem;
  for (uint8_t mark : {uint8_t('T'), uint8_t('V'), uint8_t('S'), uint8_t(0xFF)}) {
    m.Image[0x67A7] = mark;
    plc->SetDefaultCodeSize();
    EXPECT_EQ(m.ProgramStart, mark == 'T' || mark == 'V' ? 256 : 10240) << mark;
  }
  NewProject(0x500);
  plc->ProjectMem->ProgramStart = 0;
  plc->SetDefaultCodeSize();
  EXPECT_EQ(plc->ProjectMem->ProgramStart, 512);
}

// Without a link, or with a simulator, the engine gets the highest version of the project's
// family, as in 0x460 to 0x4FF. With a real controller it gets the version the controller reports,
// here 0x463.
TEST_F(ModelTest, EngineOSVersionAndFlagsFollowTheLink) {
  struct Case {
    uint16_t os;
    bool connected, simulating;
    uint16_t cpu;
    uint8_t status1, status3, hMark, flags67FA;
    uint16_t wantOS;
    uint8_t wantFlags;
  };
  // In the wanted flags, 0x80 goes with a link and 0x40 with simulation. 0x20 comes from
  // HModelMark offline, or from bit 7 of status byte 3 when linked. 0x01 follows the low bit of
  // the byte at 0x67FA in an unlinked 0x3F0 image, which is why 5 gives 0x01 and 4 gives 0x00.
  const Case cases[] = {
      {0x512, false, false, 0, 0, 0, 0, 5, 0x54F, 0x00},
      {0x460, false, false, 0, 0, 0, 1, 5, 0x4FF, 0x20},
      {0x3F0, false, false, 0, 0, 0, 0, 5, 0x3FF, 0x01},
      {0x3F0, false, false, 0, 0, 0, 0, 4, 0x3FF, 0x00},
      {0x460, true, false, 0x463, 0, 0x80, 0, 5, 0x463, 0xA0},
      {0x460, true, true, 0x463, 0, 0, 0, 5, 0x4FF, 0xC0},
      {0x3F0, true, false, 0x3F2, 1, 0, 0, 5, 0x3F2, 0x81},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.os << " connected " << c.connected);
    plc->ProjectMem->Init(16, c.os);
    plc->ProjectMem->HModelMark = c.hMark;
    if (c.os < 0x400) plc->ProjectMem->Image[0x67FA] = c.flags67FA;
    host.connected = c.connected;
    host.simulating = c.simulating;
    host.cpuType = c.cpu;
    host.status[1] = c.status1;
    host.status[3] = c.status3;
    EXPECT_EQ(plc->GetLadOSVersion(), c.wantOS);
    EXPECT_EQ(plc->GetLadFlags(), c.wantFlags);
  }
  // A compact OS 0x2xx program.
  host.connected = false;
  plc->ProjectMem->Init(16, 0x2A5);
  plc->ProjectMem->Image[0x67A7] = 'T';
  // The 'T' mark on this OS version adds 0x02, a bit that none of the cases above sets.
  EXPECT_EQ(plc->GetLadFlags(), 0x03);
}

// IsImageInvalid does more than answer: with the signature intact it moves the system head from
// 0x6700 to 0x6730 and rewrites the two bytes just below it. A caller must expect the image to
// change.
TEST_F(ModelTest, OldImageWithItsSignatureIsRepaired) {
  NewProject(0x3F0);
  TPLCMem& m = *plc->ProjectMem;
  m.SetSysHead(0x6700);
  m.Image[0x672E] = 0x12;
  m.Image[0x672F] = 0x34;
  EXPECT_FALSE(plc->IsImageInvalid());
  EXPECT_EQ(m.GetSysHead(), 0x6730);
  EXPECT_EQ(m.Image[0x672E], 0x00);
  EXPECT_EQ(m.Image[0x672F], 0xFF);
  // Breaks the signature and sets the same wrong head again, so the missing signature is what now
  // prevents the repair.
  m.Image[0x67FC] = 0;
  m.SetSysHead(0x6700);
  EXPECT_TRUE(plc->IsImageInvalid());
  EXPECT_EQ(m.GetSysHead(), 0x6700) << "an image without its signature is left alone";
}

// The expected marks come from asking the engine about the same code, so the test checks that the
// model passes the answer on, not what the answer is.
TEST_F(ModelTest, ProgramTypeMarksFollowTheEngine) {
  for (uint16_t os : {0x400, 0x3F0}) {
    NewProject(os);
    TPLCMem& m = *plc->ProjectMem;
    if (os < 0x400) m.Image[0x67FA] |= 0x80;  // 256 timers of 0.01 s
    const bool mc = GetLadIsMAMBType(CodeWords(m.Image), m.GetMemWords());
    plc->SetProgramTypeMarks();
    if (os >= 0x400) {
      EXPECT_EQ(m.Image[259], mc ? 2 : 0);
    } else {
      EXPECT_EQ(m.Image[0x67FA], 0x80 | (mc ? 7 : 5)) << "the timer flags stay";
      uint8_t sum = 0;
      // In this layout the marks lie inside the summed range, which ends at 0x67FA, so the 8-bit
      // sum at 0x67FB has to be renewed after they change.
      for (uint32_t i = 10240; i <= 0x67FA; ++i) sum = uint8_t(sum + m.Image[i]);
      EXPECT_EQ(m.Image[0x67FB], sum);
    }
  }
  // Connected to an old controller: bit 0 follows its status byte 1.
  host.connected = true;
  host.status[1] = 0;
  plc->SetProgramTypeMarks();
  EXPECT_EQ(plc->ProjectMem->Image[0x67FA] & 1, 0);
  host.status[1] = 1;
  plc->SetProgramTypeMarks();
  EXPECT_EQ(plc->ProjectMem->Image[0x67FA] & 1, 1);
}

TEST_F(ModelTest, RelocateSectionsRecodesTimersAndReportsWhatCannotBeDrawn) {
  // A drawable timer network, then one that joins a branch row that does not exist.
  NewProject(0x400, {{0x4000, 0xFD81, 100, 912}, {0x4001, 0xE4FF, 0xFD81, 100, 914}});
  ASSERT_TRUE(plc->ImageToSections(nullptr, nullptr));
  // Loading has already reported the second network; clearing the list leaves the lines that the
  // relocation adds.
  host.lines.clear();
  const std::vector<uint8_t> bad(Main(0)->Nets[1]->Code, Main(0)->Nets[1]->Code + 10);
  std::vector<uint8_t> recoded = bad;
  // Tries the re-coding on a copy, with both timer counts at 0 as set below. If the engine would
  // change this network, the model has to refuse the result and report it; if not, there is
  // nothing to report. The last check follows that answer.
  const bool engineRecodes = GetChgTMRCode(CodeWords(recoded.data()), 5, 0, 0);
  plc->ProjectMem->SetTimer001Count(0);
  plc->ProjectMem->SetTimer01Count(0);
  plc->RelocateSections();
  EXPECT_NE(Main(0)->Nets[0]->Code[3], 0x81) << "T0 now counts in 1 s";
  EXPECT_EQ(std::memcmp(Main(0)->Nets[1]->Code, bad.data(), bad.size()), 0) << "its last good code is kept";
  ASSERT_EQ(host.lines.size(), engineRecodes ? 1u : 0u) << "a refused re-coding is reported";
  if (engineRecodes) {
    EXPECT_EQ(host.lines[0].message, 0x10000000u + Main(0)->Nets[1]->Start);
  }
}

// A cancelled download has to be followed by an abandon call on the link, in that order, and must
// return false. A finished one makes the download call alone.
TEST_F(ModelTest, WriteProgramToPLCAbandonsACancelledDownload) {
  EXPECT_TRUE(plc->WriteProgramToPLC());
  EXPECT_EQ(host.linkCalls, std::vector<std::string>{"download"});
  host.downloadFinishes = false;
  host.linkCalls.clear();
  EXPECT_FALSE(plc->WriteProgramToPLC());
  EXPECT_EQ(host.linkCalls, (std::vector<std::string>{"download", "abandon"}));
}

// Loading has to work with no host to show anything, and the engine version then falls back to the
// offline value. The global object is separate from this one and must keep its own OS version.
TEST_F(ModelTest, DetachedModelRunsWithoutAHost) {
  TTvPLC alone;
  alone.ResetProgramState(16, 0x400);
  EXPECT_TRUE(alone.ImageToSections(nullptr, nullptr));
  EXPECT_FALSE(alone.WriteProgramToPLC()) << "no link: nothing downloaded";
  EXPECT_EQ(alone.GetLadOSVersion(), 0x4FF);
  ASSERT_NE(PLC, nullptr);
  EXPECT_EQ(PLC->ProjectMem->OSVersion, 0x3F0) << "the global object starts with an empty image";
}

// The first use of a label creates its record and fixes the slot; a later use raises the count and
// leaves the slot, so 0x1234 is not stored. Lookup is exact about case, unlike unit names, and a
// system vector hides a label of the same name.
TEST_F(ModelTest, VectorRecordsAndLookup) {
  plc->AddLabelUse("LOOP", 0xA7FE);
  plc->AddLabelUse("LOOP", 0x1234);
  ASSERT_EQ(plc->Labels.size(), 1u);
  EXPECT_EQ(plc->Labels["LOOP"].UseCount, 2);
  EXPECT_EQ(plc->Labels["LOOP"].Slot, 0xA7FE);
  EXPECT_EQ(plc->Labels["LOOP"].Value, 0);
  plc->SystemVectors["LOOP"] = TvVectorInf{"LOOP", 1, 304, 700};
  EXPECT_EQ(plc->FindVector("LOOP")->Slot, 304) << "system vectors first";
  EXPECT_EQ(plc->FindVector("loop"), nullptr) << "names match exactly";
  plc->AddSlotRecord(0xA7FA, 0x0300);
  ASSERT_EQ(plc->SlotRecords.size(), 1u);
  EXPECT_EQ(plc->SlotRecords[0].UseCount, 0);
  EXPECT_EQ(plc->SlotRecords[0].Value, 0x0300);
}

}  // namespace

// Real programs from the code engine, laid into images of both layouts: image to
// units and networks and back to the image gives the same bytes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "model/TTvPLC.h"
#include "support/ImageFixture.h"
#include "support/ProgramImages.h"
#include "support/RecordingHost.h"

namespace {

using model_test::LaidProgram;
using model_test::LayProgram;
using model_test::RecordingHost;

// One case of the suite: SetUp passes modelClass and os to ResetProgramState, and compact makes it
// patch the fresh image before anything is laid.
struct Layout {
  uint8_t modelClass;
  uint16_t os;
  bool compact;  // old layout with the program from 256 (code-size mark 'T')
};
// No two rows may share both modelClass and os, because the test names at the end are built from
// those two alone and gtest needs them unique.
const Layout kLayouts[] = {{16, 0x400, false}, {64, 0x3F0, false}, {16, 0x3F0, true}, {16, 0x550, false}};
constexpr int kMainNets = 120;
constexpr int kSubNets = 30;

class RoundTripTest : public testing::TestWithParam<Layout> {
 protected:
  // The order matters: the reset comes first, then the compact patches, so that LayProgram finds
  // the final program start, and the snapshot last, so that it holds the finished image.
  void SetUp() override {
    plc = std::make_unique<TTvPLC>();
    plc->SetHost(host.Host());
    plc->ResetProgramState(GetParam().modelClass, GetParam().os);
    if (GetParam().compact) {
      TPLCMem& m = *plc->ProjectMem;
      m.Image[0x67A7] = 'T';
      m.ProgramStart = 256;
      m.SetLadderHead(256);
    }
    laid = LayProgram(*plc, kMainNets, kSubNets);
    before.assign(plc->ProjectMem->Image, plc->ProjectMem->Image + TPLCMem::kImageSize);
  }

  // Compares the whole image with the snapshot from SetUp, so it fits only tests that have not
  // changed the image themselves. A mismatch does not end the test, and the differences are
  // described only then.
  void ExpectImageUnchanged(const char* when) {
    EXPECT_EQ(std::memcmp(before.data(), plc->ProjectMem->Image, before.size()), 0)
        << when << ": "
        << model_test::DescribeDifferences(before.data(), plc->ProjectMem->Image, before.size());
  }

  // The coded networks of a list's units, in order, with their starts.
  static std::vector<uint16_t> CodedStarts(const SectionList& list) {
    // Networks of Length 0 hold no code and have no counterpart in the laid program's starts, so
    // they are left out.
    std::vector<uint16_t> out;
    for (int i = 0; i < list.Count(); ++i)
      for (const auto& net : list.Objects(i)->Nets)
        if (net->Length != 0) out.push_back(net->Start);
    return out;
  }

  // Declared before plc so that it is destroyed after it: plc holds the interface taken from this
  // host.
  RecordingHost host;
  std::unique_ptr<TTvPLC> plc;
  LaidProgram laid;
  std::vector<uint8_t> before;
};

TEST_P(RoundTripTest, ImageToUnitsAndBackGivesTheSameBytes) {
  // Nearly every seed compiles, and the program holds its label, jump, call and BREAK.
  ASSERT_GE(laid.mainStarts.size(), size_t(kMainNets));
  // Up to a tenth of the subroutine seeds may be missing: 30 * 9 / 10 asks for at least 27.
  ASSERT_GE(laid.subStarts.size(), size_t(kSubNets * 9 / 10));
  ASSERT_NE(laid.breakNetStart, 0);

  // Without name and comment lists each program part becomes a single unit, which the two counts
  // below check.
  ASSERT_TRUE(plc->ImageToSections(nullptr, nullptr));
  ExpectImageUnchanged("after building the model");
  ASSERT_EQ(plc->MainSections.Count(), 1);
  ASSERT_EQ(plc->SubSections.Count(), 1);
  EXPECT_EQ(CodedStarts(plc->MainSections), laid.mainStarts);
  EXPECT_EQ(CodedStarts(plc->SubSections), laid.subStarts);
  // The unit carries 16 networks beyond the coded ones. CodedStarts matched the laid starts just
  // above, so these extra ones have Length 0.
  EXPECT_EQ(plc->MainSections.Objects(0)->Nets.size(), laid.mainStarts.size() + 16);
  for (const SectionList* list : {&plc->MainSections, &plc->SubSections})
    for (const auto& net : list->Objects(0)->Nets) EXPECT_FALSE(net->DecodeError) << net->Start;
  EXPECT_TRUE(host.lines.empty());

  plc->SectionsToImage();
  ExpectImageUnchanged("after laying the model out again");
}

TEST_P(RoundTripTest, UnitsAndCommentsFromTheFileKeepTheBytes) {
  TTvFileSectionNet names, comments;
  // Entries are matched by network start. The second name splits the main program at network 40,
  // so the first unit keeps networks 0 to 39 plus its 16 empty ones, 56 in all.
  names.Add(int16_t(laid.mainStarts[0]), "MAIN", "first part");
  names.Add(int16_t(laid.mainStarts[40]), "PART2", "");
  names.Add(int16_t(laid.subStarts[0]), "SUBS", "");
  comments.Add(int16_t(laid.mainStarts[5]), "", "pump on");
  comments.Add(int16_t(laid.subStarts[2]), "", "valve");
  ASSERT_TRUE(plc->ImageToSections(&names, &comments));
  ExpectImageUnchanged("after building named units");
  ASSERT_EQ(plc->MainSections.Count(), 2);
  EXPECT_EQ(plc->MainSections.Strings(1), "PART2");
  EXPECT_EQ(plc->MainSections.Objects(1)->Start, laid.mainStarts[40]);
  EXPECT_EQ(plc->MainSections.Objects(0)->Nets.size(), 40u + 16u);
  EXPECT_EQ(plc->MainSections.Objects(0)->Nets[5]->Comment, "pump on");
  EXPECT_EQ(plc->SubSections.Objects(0)->Nets[2]->Comment, "valve");
  // Building uses up the entries of both lists, so a caller cannot pass the same lists again.
  EXPECT_EQ(names.Count() + comments.Count(), 0);
}

TEST_P(RoundTripTest, JumpsAndCallsCountAsUsesOfTheirLabels) {
  ASSERT_TRUE(plc->ImageToSections(nullptr, nullptr));
  // Asserted before the lookups because operator[] would quietly add an empty entry for a missing
  // label.
  ASSERT_EQ(plc->Labels.count("LOOP"), 1u);
  EXPECT_EQ(plc->Labels["LOOP"].UseCount, 2) << "its definition and the one jump";
  EXPECT_EQ(plc->Labels["LOOP"].Slot, laid.loopSlot);
  ASSERT_EQ(plc->Labels.count("SUB1"), 1u);
  EXPECT_EQ(plc->Labels["SUB1"].Slot, laid.subSlot);
}

TEST_P(RoundTripTest, BreakRecordsItsVectorSlot) {
  // A marker value in the slot shows that the record's Value is read from the image. The checksums
  // are then brought up to date with the changed word.
  plc->ProjectMem->SetWord(laid.breakSlot, 0x1234);
  plc->ProjectMem->UpdateChecksums(false);
  ASSERT_TRUE(plc->ImageToSections(nullptr, nullptr));
  ASSERT_EQ(plc->SlotRecords.size(), 1u);
  EXPECT_EQ(plc->SlotRecords[0].Slot, laid.breakSlot);
  EXPECT_EQ(plc->SlotRecords[0].Value, 0x1234);
  EXPECT_EQ(plc->SlotRecords[0].UseCount, 0);
}

TEST_P(RoundTripTest, RefreshLabelVectorsPointsSlotsAtTheLabelledNetworks) {
  ASSERT_TRUE(plc->ImageToSections(nullptr, nullptr));
  // The label table is rebuilt by hand with one use each, and both slots are zeroed, so the
  // addresses found afterwards can only come from RefreshLabelVectors. It needs the model built
  // first to find the labelled networks.
  plc->Labels.clear();
  plc->AddLabelUse("LOOP", laid.loopSlot);
  plc->AddLabelUse("SUB1", laid.subSlot);
  plc->ProjectMem->SetWord(laid.loopSlot, 0);
  plc->ProjectMem->SetWord(laid.subSlot, 0);
  plc->RefreshLabelVectors();
  EXPECT_EQ(plc->ProjectMem->Word(laid.loopSlot), laid.mainStarts[0]);
  EXPECT_EQ(plc->ProjectMem->Word(laid.subSlot), laid.subStarts[0]);
  EXPECT_EQ(plc->Labels["SUB1"].Value, laid.subStarts[0]);
}

// Area words of a damaged image that place the vector or comment area over the
// system block or the program: laying the model back clears only the areas' own
// free room, and the laid image builds again into the same bytes.
TEST(RoundTripDamagedAreas, LayingBackKeepsTheSystemBlockAndTheProgram) {
  // Each pair in words is an image offset and the 16-bit value written there over the laid
  // program's own.
  struct Case {
    const char* what;
    std::vector<std::pair<uint32_t, uint16_t>> words;
  };
  const Case cases[] = {
      {"comment area from offset 0", {{282, 0x0000}}},
      {"vector area from offset 0, head in the system block", {{272, 0x0000}, {276, 0x0100}}},
      {"vector head in the system block", {{276, 0x00C0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingHost host;
    TTvPLC plc;
    plc.SetHost(host.Host());
    plc.ResetProgramState(16, 0x400);
    LayProgram(plc, 20, 5);
    TPLCMem& m = *plc.ProjectMem;
    for (const auto& [offset, value] : c.words) m.SetWord(offset, value);
    m.UpdateChecksums(false);
    // Taken after the damage, so the bad area words belong to the state compared against.
    const std::vector<uint8_t> before(m.Image, m.Image + TPLCMem::kImageSize);
    // Noted before the build, so the range compared later is that of the program as laid.
    const uint32_t head = m.GetLadderHead(), end = m.ProgramEnd;

    // A plain failure with continue lets the remaining cases run, where an ASSERT would leave the
    // whole test.
    if (!plc.ImageToSections(nullptr, nullptr)) {
      ADD_FAILURE() << "the image does not build";
      continue;
    }
    // Only the first 200 bytes are compared; the altered words at 272 to 282 lie beyond them.
    EXPECT_EQ(std::memcmp(before.data(), m.Image, 200), 0) << "the system block's head";
    EXPECT_EQ(std::memcmp(before.data() + head, m.Image + head, end - head), 0) << "the program";
    // Copied before ClearProgram, so the last comparison covers the clearing as well as the second
    // build.
    const std::vector<uint8_t> laid(m.Image, m.Image + TPLCMem::kImageSize);
    plc.ClearProgram();
    EXPECT_TRUE(plc.ImageToSections(nullptr, nullptr)) << "the laid image builds again";
    EXPECT_EQ(std::memcmp(laid.data(), m.Image, laid.size()), 0)
        << model_test::DescribeDifferences(laid.data(), m.Image, laid.size());
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, RoundTripTest, testing::ValuesIn(kLayouts),
                         [](const testing::TestParamInfo<Layout>& info) {
                           // The longest possible name, three digits of class and four of OS,
                           // takes 14 characters. The third row gives "Class16OS3F0".
                           char name[32];
                           std::snprintf(name, sizeof name, "Class%dOS%X", info.param.modelClass,
                                         info.param.os);
                           return std::string(name);
                         });

}  // namespace

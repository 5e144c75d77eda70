// Labels, system vectors and unnamed slots: their records, their slots in the
// vector area (low byte first, 0xFFFF free) and the changes the RUN-mode edit sends.
#include <gtest/gtest.h>

#include "model/ImageBytes.h"
#include "model/SystemVectors.h"
#include "support/ModelFixture.h"
#include "support/ProgramImages.h"

namespace {

using model_test::CompileNet;
using model_test::JumpSeed;
using model_test::LabelSeed;
using model_test::ModelFixture;
using model_test::WordsOf;

// Follows labels from their records in the project to the two-byte slots in the image that hold
// their byte offsets. Defining or using a name takes a slot and raises its use count; releasing or
// undefining lowers it, and the slot is freed when the count reaches 0. A slot word of 0xFFFF is
// free, 0x0000 is held without a target. Later tests go the other way and rebuild records from an
// image, where the fixture's starts array gives the byte offset of each network laid. This
// constant is a network without a label.
const std::vector<uint16_t> kLadder = {0x4000, 0xC100};

// M() looks up the project image at each call and keeps no reference, so it stays right in tests
// that call NewProject more than once.
class LabelsTest : public ModelFixture {
 protected:
  TPLCMem& M() { return *plc->ProjectMem; }
  uint16_t SlotWord(uint16_t slot) { return M().Word(slot); }
};

// Slots are handed out downwards from 0xA800, so the first is 0xA7FE and the vector head follows
// it. The value 600 is 0x0258, stored as 0x58 and then 0x02. The slot and value are also noted in
// RunEditChange, and a second definition is refused without touching the first.
TEST_F(LabelsTest, DefiningALabelTakesTheTopSlotOfAFreshImage) {
  NewProject(0x400);
  ASSERT_TRUE(plc->DefineLabel("L", 600));
  ASSERT_EQ(plc->Labels.count("L"), 1u);
  const TvVectorInf& l = plc->Labels["L"];
  EXPECT_EQ(l.Slot, 0xA7FE);
  EXPECT_EQ(l.UseCount, 1);
  EXPECT_EQ(l.Value, 600);
  EXPECT_EQ(M().Image[0xA7FE], 0x58);
  EXPECT_EQ(M().Image[0xA7FF], 0x02);
  EXPECT_EQ(M().GetVectorHead(), 0xA7FE);
  EXPECT_TRUE(plc->IsLabelDefined("L"));
  EXPECT_EQ(plc->RunEditChange.Slot[0], 0xA7FE);
  EXPECT_EQ(plc->RunEditChange.Value[0], 600);
  EXPECT_FALSE(plc->DefineLabel("L", 700)) << "already defined";
  EXPECT_EQ(plc->Labels["L"].Value, 600);
}

// Two uses and one definition make a count of 3. Undefining takes it to 2 and sets value and slot
// word to 0, because the remaining uses still refer to the slot. Two releases bring it to 0, and
// then both record and slot are given up.
TEST_F(LabelsTest, UsesAndDefinitionCountTogether) {
  NewProject(0x400);
  uint16_t slot = 0, again = 0;
  ASSERT_TRUE(plc->UseLabel("L", slot));
  EXPECT_EQ(SlotWord(slot), 0x0000) << "a used slot without a target";
  ASSERT_TRUE(plc->UseLabel("L", again));
  EXPECT_EQ(again, slot);
  EXPECT_FALSE(plc->IsLabelDefined("L"));
  ASSERT_TRUE(plc->DefineLabel("L", 600));
  EXPECT_EQ(plc->Labels["L"].UseCount, 3);
  EXPECT_EQ(plc->Labels["L"].Slot, slot);

  ASSERT_TRUE(plc->UndefineLabel("L"));
  EXPECT_EQ(plc->Labels["L"].UseCount, 2);
  EXPECT_EQ(plc->Labels["L"].Value, 0);
  EXPECT_EQ(SlotWord(slot), 0x0000);

  ASSERT_TRUE(plc->ReleaseLabel("L"));
  EXPECT_EQ(SlotWord(slot), 0x0000) << "still used once";
  ASSERT_TRUE(plc->ReleaseLabel("L"));
  EXPECT_EQ(plc->Labels.count("L"), 0u);
  EXPECT_EQ(SlotWord(slot), 0xFFFF) << "the last use of an undefined label frees its slot";

  EXPECT_FALSE(plc->ReleaseLabel("L"));
  EXPECT_FALSE(plc->UndefineLabel("L"));
  int32_t where = 0;
  EXPECT_FALSE(plc->GetLabelSlot("L", where));
  // A failed lookup writes -1, so the output must not be used as an offset without looking at the
  // result.
  EXPECT_EQ(where, -1);
}

// With the definition as the sole use, undefining drops the count from 1 to 0 and frees the slot
// at once. The third label fills that hole at 0xA7FE, so the head stays at 0xA7FC, the slot of the
// second label.
TEST_F(LabelsTest, UndefiningTheOnlyUseFreesTheSlot) {
  NewProject(0x400);
  ASSERT_TRUE(plc->DefineLabel("A", 600));
  ASSERT_TRUE(plc->DefineLabel("B", 700));
  const uint16_t slotA = plc->Labels["A"].Slot;
  ASSERT_TRUE(plc->UndefineLabel("A"));
  EXPECT_EQ(SlotWord(slotA), 0xFFFF);
  EXPECT_EQ(plc->Labels.count("A"), 0u);
  ASSERT_TRUE(plc->DefineLabel("C", 800));
  EXPECT_EQ(plc->Labels["C"].Slot, slotA) << "a freed slot is taken again";
  EXPECT_EQ(M().GetVectorHead(), 0xA7FC);
}

// In the old layout the comment area reaches up to 0x6730, where the slots grow down from, so the
// first slot at 0x672E needs the last two bytes of that area. All comment bytes move 2 lower and
// the comment head with them.
TEST_F(LabelsTest, OldLayoutMovesTheCommentAreaDownForANewSlot) {
  NewProject(0x3F0);
  // A comment must exist beforehand, or there would be no bytes whose move could be checked.
  ASSERT_TRUE(plc->SetDocText("X1", "pump", true));
  TPLCMem& m = M();
  const uint16_t docHead = m.GetDocHead();
  const std::vector<uint8_t> area(m.Image + docHead, m.Image + 0x6730);
  ASSERT_TRUE(plc->DefineLabel("L", 10300));
  EXPECT_EQ(plc->Labels["L"].Slot, 0x672E);
  EXPECT_EQ(m.GetVectorHead(), 0x672E);
  EXPECT_EQ(m.GetDocHead(), docHead - 2);
  EXPECT_EQ(std::memcmp(m.Image + docHead - 2, area.data(), area.size()), 0) << "the comment bytes, 2 lower";
  EXPECT_EQ(m.Word(0x672E), 10300);
  // The list in memory is emptied so that the comment found afterwards must come from the moved
  // bytes in the image.
  plc->DocList.clear();
  ASSERT_TRUE(plc->LoadDocsFromImage());
  EXPECT_EQ(plc->FindDoc("X1")->Comment, "pump");
}

// With the limit at 0xA7FC there is room for 0xA7FE and 0xA7FC. After that defining, using and
// allocating must all fail without leaving a record or a changed byte behind.
TEST_F(LabelsTest, NoSlotBelowTheVectorLimit) {
  NewProject(0x400);
  M().SetWord(272, 0xA7FC);  // room for two slots
  ASSERT_TRUE(plc->DefineLabel("A", 600));
  uint16_t slot = 0;
  ASSERT_TRUE(plc->UseLabel("B", slot));
  EXPECT_EQ(slot, 0xA7FC);
  const std::vector<uint8_t> before = ImageCopy();
  EXPECT_FALSE(plc->DefineLabel("C", 800));
  EXPECT_FALSE(plc->UseLabel("D", slot));
  EXPECT_FALSE(plc->AllocVectorSlot(slot));
  EXPECT_EQ(plc->Labels.size(), 2u);
  EXPECT_TRUE(plc->SlotRecords.empty());
  EXPECT_EQ(std::memcmp(before.data(), M().Image, before.size()), 0);
}

// Slots without a name have records of their own in SlotRecords but share the vector area with the
// labels. SetSlotValue changes the record and not the image, and adds a record when the slot has
// none. FreeVectorSlot removes the record as well, so deleting it again fails.
TEST_F(LabelsTest, UnnamedSlots) {
  NewProject(0x400);
  ASSERT_TRUE(plc->DefineLabel("L", 600));
  uint16_t slot = 0;
  ASSERT_TRUE(plc->AllocVectorSlot(slot));
  EXPECT_EQ(slot, 0xA7FC);
  ASSERT_EQ(plc->SlotRecords.size(), 1u);
  EXPECT_EQ(plc->SlotRecords[0].UseCount, 1);
  EXPECT_EQ(SlotWord(slot), 0x0000);
  plc->SetSlotValue(slot, 0x0300);
  EXPECT_EQ(plc->SlotRecords[0].Value, 0x0300);
  EXPECT_EQ(SlotWord(slot), 0x0000) << "the record only";
  plc->SetSlotValue(0xA7F0, 5);
  EXPECT_EQ(plc->SlotRecords.size(), 2u);
  ASSERT_TRUE(plc->FreeVectorSlot(slot));
  EXPECT_EQ(SlotWord(slot), 0xFFFF);
  EXPECT_FALSE(plc->DeleteSlotRecord(slot));
  ASSERT_TRUE(plc->NewSlotRecord(slot));
  EXPECT_EQ(slot, 0xA7FC) << "the freed slot again";
}

// Called when code moves, so that stored targets follow it. With false, values above the offset
// move: 1100 becomes 1080 while 1000 stays. With true the offset itself is included and 1000
// becomes 1004. The named label is left out, and record and slot word change together.
TEST_F(LabelsTest, ShiftLabelsMovesOnlyValuesAboveTheOffset) {
  NewProject(0x400);
  // The first element names its type so that the list has one; the other braces are converted to
  // it.
  for (const auto& [name, value] : {std::pair{"A", 900}, {"B", 1000}, {"C", 1100}, {"KEEP", 1200}})
    ASSERT_TRUE(plc->DefineLabel(name, uint16_t(value)));
  ASSERT_TRUE(plc->ShiftLabels(1000, -20, "KEEP", false));
  EXPECT_EQ(plc->Labels["A"].Value, 900);
  EXPECT_EQ(plc->Labels["B"].Value, 1000);
  EXPECT_EQ(plc->Labels["C"].Value, 1080);
  EXPECT_EQ(SlotWord(plc->Labels["C"].Slot), 1080);
  EXPECT_EQ(plc->Labels["KEEP"].Value, 1200);
  ASSERT_TRUE(plc->ShiftLabels(1000, 4, "", true)) << "before: the offset itself moves too";
  EXPECT_EQ(plc->Labels["B"].Value, 1004);
  // Both flags are set to open the edit. The call then still reports success, so its result does
  // not tell whether anything moved.
  plc->RunEditEntered = plc->RunEditPending = true;
  ASSERT_TRUE(plc->ShiftLabels(0, 100, "", false));
  EXPECT_EQ(plc->Labels["A"].Value, 900) << "nothing while a RUN-mode edit is open";
}

// RunEditChange has two slot and value pairs. A further value for a slot already held reuses its
// pair, and a third label is refused, with its value left at 600.
TEST_F(LabelsTest, ChangePairsOfTheRunModeEdit) {
  NewProject(0x400);
  for (const char* name : {"A", "B", "C"}) ASSERT_TRUE(plc->DefineLabel(name, 600));
  // The three definitions above left their own entries in the pairs, so these are emptied before
  // counting starts.
  plc->ClearRunEditChange();
  EXPECT_EQ(plc->RunEditChange.Data[0], 0xFF);
  ASSERT_TRUE(plc->SetLabelValue("A", 700));
  ASSERT_TRUE(plc->UpdateLabelValue("A", 710)) << "the first pair holds A's slot";
  EXPECT_EQ(plc->RunEditChange.Slot[0], plc->Labels["A"].Slot);
  EXPECT_EQ(plc->RunEditChange.Value[0], 710);
  EXPECT_EQ(plc->RunEditChange.Slot[1], 0);
  ASSERT_TRUE(plc->SetLabelValue("B", 800));
  EXPECT_FALSE(plc->SetLabelValue("C", 900)) << "both pairs taken";
  EXPECT_FALSE(plc->UpdateLabelValue("C", 900));
  EXPECT_EQ(plc->Labels["C"].Value, 600);
  EXPECT_FALSE(plc->SetLabelValue("nobody", 1));
  EXPECT_EQ(SlotWord(plc->Labels["B"].Slot), 800);

  // Change kinds are noted only while a RUN-mode edit is open.
  uint16_t slot = 0;
  ASSERT_TRUE(plc->UseLabel("A", slot));
  EXPECT_EQ(plc->RunEditChangeKind, 0);
  plc->RunEditEntered = plc->RunEditPending = true;
  // The extra use taken above keeps the count at 1 after this release, so the label itself
  // survives. The kind noted is 4 for a release and 5 for a new unnamed slot.
  ASSERT_TRUE(plc->ReleaseLabel("A"));
  EXPECT_EQ(plc->RunEditChangeKind, 4);
  ASSERT_TRUE(plc->AllocVectorSlot(slot));
  EXPECT_EQ(plc->RunEditChangeKind, 5);
}

// Moving frees the old slot, writes the given value into the new one and updates the record. A
// move onto the slot already held is refused, as is an unknown name.
TEST_F(LabelsTest, MoveLabelSlot) {
  NewProject(0x400);
  ASSERT_TRUE(plc->DefineLabel("L", 600));
  const uint16_t old = plc->Labels["L"].Slot;
  EXPECT_FALSE(plc->MoveLabelSlot("L", old, 600));
  ASSERT_TRUE(plc->MoveLabelSlot("L", 0xA7F0, 640));
  EXPECT_EQ(SlotWord(old), 0xFFFF);
  EXPECT_EQ(SlotWord(0xA7F0), 640);
  EXPECT_EQ(plc->Labels["L"].Slot, 0xA7F0);
  EXPECT_FALSE(plc->MoveLabelSlot("X", 0xA7F2, 1));
}

// A taken name gets a digit at its end, and a name of six characters loses its last one to make
// room: "LOOPXY" becomes "LOOPX0". The given name is free unless it is defined, but a made-up name
// must not be held at all, so "LOOP0" is skipped although it is merely used.
TEST_F(LabelsTest, UniqueLabelNames) {
  NewProject(0x400);
  for (const char* name : {"LOOP", "LOOPXY", "ABCDEF"}) ASSERT_TRUE(plc->DefineLabel(name, 600));
  uint16_t slot = 0;
  ASSERT_TRUE(plc->UseLabel("USED", slot));
  EXPECT_EQ(plc->MakeUniqueLabel("LOOP"), "LOOP0");
  EXPECT_EQ(plc->MakeUniqueLabel("LOOPXY"), "LOOPX0");
  EXPECT_EQ(plc->MakeUniqueLabel("ABCDEF"), "ABCDE0");
  EXPECT_EQ(plc->MakeUniqueLabel("USED"), "USED") << "used but not defined: not taken";
  EXPECT_EQ(plc->MakeUniqueLabel("NEW"), "NEW");
  ASSERT_TRUE(plc->UseLabel("LOOP0", slot));
  EXPECT_EQ(plc->MakeUniqueLabel("LOOP"), "LOOP1") << "a held name is no candidate, defined or not";
}

// DefineLabel sorts names itself: INT3 goes to SystemVectors with its fixed slot 0x0146 and takes
// nothing from the vector area, while HSC0 becomes an ordinary label for this model. Undefining
// sets the fixed slot back to 0xFFFF.
TEST_F(LabelsTest, SystemVectorIsDefinedInItsFixedSlot) {
  NewProject(0x400);  // class 16, generation 4
  ASSERT_TRUE(plc->DefineLabel("INT3", 700));
  ASSERT_EQ(plc->SystemVectors.count("INT3"), 1u);
  EXPECT_EQ(plc->SystemVectors["INT3"].Slot, 0x0146);
  EXPECT_EQ(SlotWord(0x0146), 700);
  EXPECT_TRUE(plc->Labels.empty());
  EXPECT_TRUE(plc->IsLabelDefined("INT3"));
  EXPECT_EQ(plc->MakeUniqueLabel("INT3"), "INT30");
  ASSERT_TRUE(plc->UndefineLabel("INT3"));
  EXPECT_EQ(SlotWord(0x0146), 0xFFFF);
  EXPECT_FALSE(plc->IsLabelDefined("INT3"));
  ASSERT_TRUE(plc->DefineLabel("HSC0", 800)) << "not a system vector: a label";
  EXPECT_EQ(plc->Labels.count("HSC0"), 1u);
}

TEST_F(LabelsTest, SystemVectorWordAtAnUnlabelledNetworkStopsTheLoad) {
  for (uint16_t os : {0x400, 0x3F0}) {
    NewProject(os, {kLadder});
    // The word lies at 306 in the new layout and at 0x6732 in the old one. It is pointed at a
    // network that has no label, so there is no name to record and the load reports failure.
    plc->ProjectMem->SetWord(os >= 0x400 ? 306 : 0x6732, starts[0]);
    EXPECT_FALSE(plc->LoadVectorsFromImage()) << std::hex << os;
  }
  NewProject(0x400, {kLadder});
  EXPECT_TRUE(plc->LoadVectorsFromImage()) << "free and empty words are passed over";
}

// The same fault is treated differently by area: a vector slot at an unlabelled network is
// skipped, a system-vector word stops the load. LOOP and ALARM are read before that stop, so a
// caller that gets false still finds partly filled records.
TEST_F(LabelsTest, VectorsOfLabelledNetworksAreLoaded) {
  NewProject(0x400,
             {WordsOf(CompileNet(LabelSeed("LOOP"))), kLadder, WordsOf(CompileNet(LabelSeed("ALARM")))});
  TPLCMem& m = M();
  // Lowered to cover three slots, as the load has to see the words at 0xA7FE, 0xA7FC and 0xA7FA.
  m.SetVectorHead(0xA7FA);
  m.SetWord(0xA7FE, starts[0]);
  m.SetWord(0xA7FC, starts[1]);  // a network without a label: passed over
  m.SetWord(0xA7FA, 0x0000);
  m.SetWord(0x130, starts[2]);  // a system-vector word at a labelled network
  m.SetWord(0x132, starts[1]);  // ... and one at a network without a label
  EXPECT_FALSE(plc->LoadVectorsFromImage());
  ASSERT_EQ(plc->Labels.count("LOOP"), 1u);
  EXPECT_EQ(plc->Labels["LOOP"].Slot, 0xA7FE);
  EXPECT_EQ(plc->Labels["LOOP"].Value, starts[0]);
  EXPECT_EQ(plc->Labels["LOOP"].UseCount, 1);
  EXPECT_EQ(plc->Labels.size(), 1u);
  ASSERT_EQ(plc->SystemVectors.count("ALARM"), 1u) << "records added before the stop stay";
  EXPECT_EQ(plc->SystemVectors["ALARM"].Slot, 0x130);
}

// The compiled jump contains the slot number, so after the rebuild the label must still have that
// very slot. RefreshLabelVectors then puts the byte offset of the labelled network, starts[1],
// into it.
TEST_F(LabelsTest, JumpCompiledWithTheSlotUseLabelGaveIsRefreshedAfterTheRebuild) {
  NewProject(0x400);
  uint16_t slot = 0;
  ASSERT_TRUE(plc->UseLabel("LOOP", slot));
  const std::vector<uint8_t> jump = CompileNet(JumpSeed(0, 0x8C, slot, "LOOP"));
  ASSERT_FALSE(jump.empty());
  char label[8] = {};
  int16_t named = 0;
  // Reads name and slot back out of the compiled jump, so that a fault in compiling is not
  // mistaken for one in the rebuild.
  ASSERT_TRUE(GetNetMcCJLabStr(CodeWords(jump.data()), int32_t(jump.size() / 2), label, &named));
  EXPECT_STREQ(label, "LOOP");
  EXPECT_EQ(uint16_t(named), slot);

  LayNets({kLadder, WordsOf(CompileNet(LabelSeed("LOOP"))), WordsOf(jump)});
  plc->ClearProgram();
  ASSERT_TRUE(plc->ImageToSections(nullptr, nullptr));
  plc->RefreshLabelVectors();
  ASSERT_EQ(plc->Labels.count("LOOP"), 1u);
  EXPECT_EQ(plc->Labels["LOOP"].Slot, slot);
  EXPECT_EQ(SlotWord(slot), starts[1]) << "the labelled network's byte offset";
}

// Words that differ are copied and, while connected, written online as well: 43006 is 0xA7FE, 310
// lies in the system vectors. The new vector sum in word 204 goes last, once for both changes.
TEST_F(LabelsTest, VectorWordsAreTakenFromAnotherImage) {
  NewProject(0x400);
  ASSERT_TRUE(plc->DefineLabel("L", 600));
  std::vector<uint8_t> other = ImageCopy();
  WriteWordLE(&other[0xA7FE], 640);
  WriteWordLE(&other[310], 900);
  WriteWordLE(&other[0xA7FC], 1);  // below the project's vector head: not taken
  host.connected = true;
  ASSERT_TRUE(plc->SyncVectorTable(other.data()));
  EXPECT_EQ(SlotWord(0xA7FE), 640);
  EXPECT_EQ(SlotWord(310), 900);
  EXPECT_EQ(SlotWord(0xA7FC), 0xFFFF);
  EXPECT_EQ(host.linkCalls, (std::vector<std::string>{"word 43006", "word 310", "word 204"}));
  EXPECT_EQ(M().Word(204), 640) << "the vector sum follows";
}

// The two flags are tried apart. With false and true the change is listed in RunEditSlotChanges
// and nothing is sent; with true and false it is written online, followed by the sum.
TEST_F(LabelsTest, UnnamedSlotValuesAreTakenAndRecorded) {
  NewProject(0x400);
  uint16_t a = 0, b = 0;
  ASSERT_TRUE(plc->AllocVectorSlot(a));
  ASSERT_TRUE(plc->AllocVectorSlot(b));
  std::vector<uint8_t> other = ImageCopy();
  WriteWordLE(&other[b], 0x0420);
  host.connected = true;
  ASSERT_TRUE(plc->SyncSlotValues(other.data(), false, true));
  EXPECT_EQ(SlotWord(b), 0x0420);
  EXPECT_EQ(plc->SlotRecords[1].Value, 0x0420);
  EXPECT_EQ(plc->RunEditSlotChanges, (std::vector<std::pair<uint16_t, uint16_t>>{{b, 0x0420}}));
  EXPECT_TRUE(host.linkCalls.empty()) << "no online write asked";
  WriteWordLE(&other[a], 0x0440);
  ASSERT_TRUE(plc->SyncSlotValues(other.data(), true, false));
  // The second slot already agrees with the other image from the first call, so the first slot
  // alone is sent.
  EXPECT_EQ(host.linkCalls, (std::vector<std::string>{"word " + std::to_string(a), "word 204"}));
}

// The words start at 296, two bytes per axis, so axis 1 is at 298. Axis 4 would land on 304, or
// 0x130, where the system vectors begin, and must therefore write nothing.
TEST_F(LabelsTest, MParaTableWords) {
  NewProject(0x400);
  plc->SetMParaTable(1, 0x1234);
  EXPECT_EQ(M().Word(298), 0x1234);
  EXPECT_EQ(plc->RunEditChange.MPara[1], 0x1234);
  plc->ClearMParaTable(1);
  EXPECT_EQ(M().Word(298), 0xFFFF);
  const std::vector<uint8_t> before = ImageCopy();
  plc->SetMParaTable(4, 1);
  EXPECT_EQ(std::memcmp(before.data(), M().Image, before.size()), 0) << "axes above 3 are ignored";
  NewProject(0x3F0);
  plc->SetMParaTable(0, 1);
  EXPECT_EQ(M().Word(296), 0xFFFF) << "the old layout has no table";
}

}  // namespace

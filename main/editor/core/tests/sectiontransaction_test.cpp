// The edit transaction with the real code engine and program model: drawing
// into placeholders, networks the engine splits, labels behind a change, the
// syntax-checked flag, and refusals that must leave unit and image untouched.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "editor/core/TTvSectionEdit.h"
#include "model/ImageBytes.h"
#include "model/tests/support/ProgramImages.h"
#include "platform/Gbk.h"
#include "quillcore/Quillcore18.h"
#include "support/EditorPrograms.h"
#include "support/EditorTestHost.h"
#include "support/SectionFixture.h"
#include "tvutil/MsgBox.h"

namespace {

using namespace editor_test;
using quillcore::NetNodeRow;

// A network of empty cells has no instruction.
const std::vector<uint8_t> kEmptyNet;
const std::vector<uint8_t> kX0X1Y0 = {0x40, 0x00, 0x80, 0x01, 0xC1, 0x00};

class TransactionTest : public SectionFixture {
 protected:
  // An edit that draws contacts and a coil in series on the loaded network's first row.
  bool DrawSeriesEdit(std::initializer_list<int16_t> contacts, int16_t coil) {
    return edit->Transact([&](TLabelShift&) {
      std::memset(&edit->RowBuf[0].cells, 0, sizeof edit->RowBuf[0].cells);
      DrawSeries(edit->RowBuf[0], contacts, coil);
      return true;
    });
  }

  int TrailingPlaceholders(const TTvSection& unit) const {
    int n = 0;
    for (auto it = unit.Nets.rbegin(); it != unit.Nets.rend() && (*it)->Length == 0; ++it) ++n;
    return n;
  }

  std::vector<uint8_t> ImageBytes(uint32_t from, uint32_t count) const {
    const uint8_t* image = plc->ProjectMem->Image;
    return {image + from, image + from + count};
  }
};

TEST_F(TransactionTest, DrawingIntoTheThirdPlaceholderFirstCommitsTheTwoBeforeIt) {
  ASSERT_TRUE(BuildProgram(*plc, 0x400, {}));
  ASSERT_EQ(plc->MainSections.Strings(0), Utf8ToGbk("主单元一"));
  TTvSection& unit = Open(2);

  bool changed = false;
  ASSERT_TRUE(edit->Transact([&](TLabelShift&) {
    // By now the placeholders up to the cursor's are networks, empty ones:
    // they take no room in the image.
    EXPECT_EQ(CodeOf(*unit.Nets[0]), kEmptyNet);
    EXPECT_EQ(CodeOf(*unit.Nets[1]), kEmptyNet);
    EXPECT_EQ(unit.Nets[1]->Start, 512);
    EXPECT_EQ(ImageBytes(512, 2), (std::vector<uint8_t>{0xFF, 0xFF}));
    EXPECT_EQ(edit->OldLen, 0) << "the cursor's placeholder was loaded as an empty network";
    DrawSeries(edit->RowBuf[0], {kX0, kX1}, kY0);
    changed = true;
    return true;
  }));
  ASSERT_TRUE(changed);

  EXPECT_EQ(CodeOf(*unit.Nets[2]), kX0X1Y0);
  EXPECT_EQ(unit.Nets[2]->Start, 512);
  EXPECT_EQ(edit->CurrentNet, unit.Nets[2].get());
  EXPECT_EQ(unit.Nets.size(), 19u);
  EXPECT_EQ(TrailingPlaceholders(unit), 16);
  EXPECT_EQ(ImageBytes(512, 8), (std::vector<uint8_t>{0x40, 0x00, 0x80, 0x01, 0xC1, 0x00, 0xFF, 0xFF}));
  EXPECT_EQ(plc->ProjectMem->ProgramEnd, 520);
  EXPECT_EQ(host.modified, (std::vector<char>{'2', '2'})) << "the placeholders, then the drawing";
  EXPECT_TRUE(host.boxes.empty());
}

TEST_F(TransactionTest, DrawingIntoTheFirstPlaceholderAppendsOne) {
  ASSERT_TRUE(BuildProgram(*plc, 0x400, {SeriesNet(1)}));
  TTvSection& unit = Open(1);
  ASSERT_EQ(unit.Nets.size(), 17u);
  ASSERT_TRUE(DrawSeriesEdit({kX1}, kY1));
  EXPECT_EQ(unit.Nets.size(), 18u);
  EXPECT_EQ(TrailingPlaceholders(unit), 16);
  EXPECT_EQ(unit.Nets[1]->Start, 516);
  EXPECT_EQ(CodeOf(*unit.Nets[1]), (std::vector<uint8_t>{0x40, 0x01, 0xC1, 0x01}));
  EXPECT_EQ(host.modified.size(), 1u) << "no placeholder before it to commit";
}

TEST_F(TransactionTest, SeventeenPlaceholdersBeforeTheCursorBecomeNetworksInParts) {
  ASSERT_TRUE(BuildProgram(*plc, 0x400, {}));
  TTvSection& unit = *plc->MainSections.Objects(0);
  ASSERT_TRUE(unit.AddEmptyNets(2));  // as an undo can leave them
  plc->SectionsToImage();
  Open(17);

  ASSERT_TRUE(DrawSeriesEdit({kX0, kX1}, kY0));
  // The search looks 16 networks back: network 0 stays a placeholder; the
  // others become empty networks, which take no room.
  EXPECT_EQ(unit.Nets[0]->Length, 0);
  for (int i = 1; i <= 16; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(CodeOf(*unit.Nets[size_t(i)]), kEmptyNet);
    EXPECT_EQ(unit.Nets[size_t(i)]->Start, 512);
  }
  EXPECT_EQ(CodeOf(*unit.Nets[17]), kX0X1Y0);
  EXPECT_EQ(unit.Nets[17]->Start, 512);
  EXPECT_EQ(ImageBytes(512, 6), kX0X1Y0);
  EXPECT_EQ(TrailingPlaceholders(unit), 16);
  EXPECT_EQ(unit.Nets.size(), 34u);
}

TEST_F(TransactionTest, OnlyThePlaceholdersRightBeforeTheCursorBecomeNetworks) {
  // Placeholders in the middle of a unit, as an undo can leave them; the
  // edit changes no cell, so every coded network must keep its code.
  struct Case {
    const char* name;
    std::vector<bool> coded;  // the unit's first networks, before the trailing placeholders
    int cursor;
    std::vector<std::vector<uint8_t>> want;
  };
  const std::vector<uint8_t> x0y0 = {0x40, 0x00, 0xC1, 0x00}, none;
  const Case cases[] = {
      {"cursor on a network after a placeholder", {false, true}, 1, {kEmptyNet, x0y0}},
      {"cursor on a placeholder after a network", {false, true, false}, 2, {none, x0y0, kEmptyNet}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(BuildProgram(*plc, 0x400, {}));
    TTvSection& unit = *plc->MainSections.Objects(0);
    unit.Nets.resize(c.coded.size());
    for (size_t i = 0; i < c.coded.size(); ++i) {
      unit.Nets[i] = std::make_unique<TTvNet>();
      const std::vector<uint8_t> code = x0y0;
      ASSERT_TRUE(unit.Nets[i]->SetCode(c.coded[i] ? code.data() : nullptr, 0, c.coded[i] ? 4 : 0));
    }
    ASSERT_TRUE(unit.AddEmptyNets(16));
    plc->SectionsToImage();
    Open(c.cursor);
    ASSERT_TRUE(edit->Transact([](TLabelShift&) { return true; }));
    for (size_t i = 0; i < c.want.size(); ++i) EXPECT_EQ(CodeOf(*unit.Nets[i]), c.want[i]) << i;
  }
}

TEST_F(TransactionTest, ABufferSplitInTwoGivesConsecutiveNetworksAndLabelsBehindMove) {
  ASSERT_TRUE(BuildProgram(*plc, 0x400, {{0x4000, 0xC100}, {0x4002, 0xC102}}));
  TTvSection& unit = *plc->MainSections.Objects(0);
  unit.Nets[0]->SetComment("first");
  const uint16_t loopSlot = 0xA7FE, startSlot = 0xA7FC;
  plc->Labels["LOOP"] = {"LOOP", 1, loopSlot, 516};     // the network after the change
  plc->Labels["START"] = {"START", 1, startSlot, 512};  // the changed network itself
  TPLCMem& m = *plc->ProjectMem;
  m.SetVectorHead(startSlot);
  m.SetWord(loopSlot, 516);
  m.SetWord(startSlot, 512);
  Open(0);

  ASSERT_TRUE(edit->Transact([&](TLabelShift&) {
    edit->RowCount = 2;  // two rows without a link between them: two networks
    DrawSeries(edit->RowBuf[1], {kX1}, kY1);
    return true;
  }));
  ASSERT_EQ(unit.Nets.size(), 19u);
  EXPECT_EQ(CodeOf(*unit.Nets[0]), (std::vector<uint8_t>{0x40, 0x00, 0xC1, 0x00}));
  EXPECT_EQ(CodeOf(*unit.Nets[1]), (std::vector<uint8_t>{0x40, 0x01, 0xC1, 0x01}));
  EXPECT_EQ(unit.Nets[0]->Start, 512);
  EXPECT_EQ(unit.Nets[1]->Start, 516);
  EXPECT_EQ(unit.Nets[2]->Start, 520);
  EXPECT_EQ(unit.Nets[0]->Comment, "first");
  EXPECT_EQ(unit.Nets[1]->Comment, "") << "the comment goes to one network only";
  EXPECT_EQ(edit->NewLen - edit->OldLen, 4);

  EXPECT_EQ(plc->Labels["LOOP"].Value, 520);
  EXPECT_EQ(plc->ProjectMem->Word(loopSlot), 520);
  EXPECT_EQ(plc->Labels["START"].Value, 512) << "a label at the start moves only when asked";
  EXPECT_EQ(m.Word(startSlot), 512);
}

TEST_F(TransactionTest, AnEmptyNetworkAddedAboveOrBelowLeavesTheCommentWithTheNetworkThatWasThere) {
  for (bool above : {true, false}) {
    SCOPED_TRACE(above ? "above" : "below");
    ASSERT_TRUE(BuildProgram(*plc, 0x400, {{0x4000, 0xC100}}));
    TTvSection& unit = *plc->MainSections.Objects(0);
    unit.Nets[0]->SetComment("kept");
    Open(0);
    ASSERT_TRUE(edit->BeginEdit());
    ASSERT_TRUE(edit->LoadNet(0, 0));
    NetNodeRow* rows = edit->RowBuf;
    rows[1] = rows[0];
    std::memset(&rows[above ? 0 : 1], 0, sizeof(NetNodeRow));
    edit->RowCount = 2;
    ASSERT_EQ(NodeTranCode(rows, edit->RowCount, CodeWords(edit->CodeBuf), &edit->NewLen), 0);
    ASSERT_TRUE(edit->CommitNetsForAdd(above));
    const size_t original = above ? 1 : 0;
    EXPECT_EQ(CodeOf(*unit.Nets[original]), (std::vector<uint8_t>{0x40, 0x00, 0xC1, 0x00}));
    EXPECT_EQ(CodeOf(*unit.Nets[1 - original]), kEmptyNet);
    EXPECT_EQ(unit.Nets[original]->Comment, "kept");
    EXPECT_EQ(unit.Nets[1 - original]->Comment, "");
    EXPECT_EQ(unit.Nets[1 - original]->FindMark, -1);
  }
}

TEST_F(TransactionTest, ANetworkTheEngineRefusesAloneCostsNoOtherNetwork) {
  ASSERT_TRUE(BuildProgram(*plc, 0x400, {{0x4000, 0xC100}, {0x4002, 0xC102}}));
  Open(0);
  const Snapshot before = Take(*plc);
  ASSERT_TRUE(edit->BeginEdit());
  ASSERT_TRUE(edit->LoadNet(0, 0));
  // Two networks as the engine would mark them, the second with a link down
  // out of its last row.
  NetNodeRow* rows = edit->RowBuf;
  DrawSeries(rows[1], {kX1}, kY1);
  rows[1].cells[1].links |= quillcore::lkDown;
  rows[1].rowFlags = quillcore::rfFirst | quillcore::rfLast;
  edit->RowCount = 2;
  edit->NewLen = 4;
  EXPECT_FALSE(edit->CommitNets());
  EXPECT_EQ(host.boxes,
            (std::vector<EditorTestHost::Box>{{kTextCompileError, kTextCompileCaption, MB_ICONSTOP}}));
  EXPECT_TRUE(Take(*plc) == before);
}

TEST_F(TransactionTest, EndEditClearsTheSyntaxFlagUnlessARunningControllerIsEdited) {
  struct Case {
    const char* name;
    uint16_t os;
    bool connected, running, cleared;
  };
  const Case cases[] = {
      {"offline", 0x400, false, false, true},
      {"connected, stopped", 0x400, true, false, true},
      {"connected, running", 0x400, true, true, false},
      {"older layout, running", 0x3F0, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.connected = c.connected;
    host.running = c.running;
    ASSERT_TRUE(BuildProgram(*plc, c.os, {{0x4000, 0xC100}}));
    TPLCMem& m = *plc->ProjectMem;
    const uint16_t flag = m.GetSyntaxFlagOffset();
    m.Image[flag] = 1;
    Open(0);
    ASSERT_TRUE(DrawSeriesEdit({kX1}, kY1));
    EXPECT_EQ(m.Image[flag], c.cleared ? 0 : 1);
  }
}

TEST_F(TransactionTest, RefusedEditsLeaveUnitAndImageAsTheyWere) {
  struct Case {
    const char* name;
    int freeWords;
    void (*draw)(NetNodeRow*, uint16_t&);
    int text;
  };
  const Case cases[] = {
      {"down link without its lower half", 100,
       [](NetNodeRow* rows, uint16_t&) {
         DrawSeries(rows[0], {kX0}, kY0);
         rows[0].cells[1].links |= quillcore::lkDown;
       },
       kTextCompileError},
      {"growth beyond the free words", 2,
       [](NetNodeRow* rows, uint16_t&) {
         DrawSeries(rows[0], {kX0, kX1}, kY0);
       },
       kTextProgramFull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(BuildFullProgram(*plc, c.freeWords));
    ASSERT_EQ(plc->ProjectMem->GetProgramFree(), c.freeWords);
    TTvSection& unit = *plc->MainSections.Objects(0);
    Open(int(unit.Nets.size()) - 16);  // the first placeholder
    const Snapshot before = Take(*plc);
    host.boxes.clear();
    host.modified.clear();

    EXPECT_FALSE(edit->Transact([&](TLabelShift&) {
      c.draw(edit->RowBuf, edit->RowCount);
      return true;
    }));
    EXPECT_EQ(host.boxes,
              (std::vector<EditorTestHost::Box>{{c.text, kTextCompileCaption, MB_ICONEXCLAMATION}}));
    EXPECT_TRUE(Take(*plc) == before);
    EXPECT_TRUE(host.modified.empty());
  }
}

// Online, every editor window reads the unit again before the request of a
// committed change waits for its reply; when the controller refuses it, the
// change stays in the project, the result is false and the windows are read
// again, as their callers do only after a success. The next change is not
// sent until the link starts again, and is told. A change refused before it
// was committed rebuilds nothing.
TEST_F(TransactionTest, ACommittedChangeIsShownBeforeItsRequestWaitsAndAfterARefusal) {
  ASSERT_TRUE(BuildProgram(*plc, 0x400, {}));
  Open(0);
  host.connected = true;
  host.answerRequests = false;
  const Snapshot before = Take(*plc);
  EXPECT_FALSE(DrawSeriesEdit({kX0}, kY0));
  EXPECT_FALSE(Take(*plc) == before) << "the project keeps the change";
  EXPECT_EQ(host.sent.size(), 1u);
  EXPECT_EQ(host.sentAtRebuild, (std::vector<size_t>{0, 1})) << "before the request, and after its refusal";
  EXPECT_EQ(host.modified, std::vector<char>{'2'});

  host.answerRequests = true;
  host.messages.clear();
  host.textBoxCaptions.clear();
  EXPECT_FALSE(DrawSeriesEdit({kX1}, kY0));
  EXPECT_EQ(host.sent.size(), 1u) << "nothing sent over the change not taken";
  EXPECT_EQ(host.messages,
            std::vector<AnsiString>{Utf8ToGbk("目前项目与联机PLC资料不一致或PLC程序密码封锁!\n 请重新联机")});
  EXPECT_EQ(host.textBoxCaptions, std::vector<int>{4492});
  plc->ChangeNotTaken = false;  // a new link, which compares the two first
  host.sentAtRebuild.clear();
  EXPECT_TRUE(DrawSeriesEdit({kX2}, kY0));
  EXPECT_EQ(host.sentAtRebuild, std::vector<size_t>{1}) << "before the request only";

  host.sentAtRebuild.clear();
  EXPECT_FALSE(edit->Transact([](TLabelShift&) { return false; }));
  EXPECT_TRUE(host.sentAtRebuild.empty());
}

// A network other than the cursor's deleted online, with placeholders before
// it that become networks first (each change sent on its own): the windows
// rebuilt while those requests wait read every cursor from its line again,
// yet the deletion goes on with the network it was given.
TEST_F(TransactionTest, RebuildingWhileARequestWaitsKeepsTheNetworkBeingChanged) {
  ASSERT_TRUE(BuildProgram(*plc, 0x400, {SeriesNet(1)}));
  Open(0);
  const std::vector<uint8_t> first = CodeOf(Net(0));
  host.connected = true;
  host.onRebuild = [this] { edit->LocateCursor(); };
  ASSERT_TRUE(edit->DeleteNet(3));
  EXPECT_EQ(CodeOf(Net(0)), first) << "the cursor's network stays";
  EXPECT_EQ(host.sent.size(), 2u) << "the placeholders before it, then the deletion";
}

// The project tree's nodes name the networks of labels and steps: a commit
// that replaces such a network has the tree built again, offline or online,
// once per edit; other edits leave it.
TEST_F(TransactionTest, ALabelNetworkReplacedHasTheProjectTreeBuiltAgain) {
  for (const bool online : {false, true}) {
    SCOPED_TRACE(online ? "online" : "offline");
    ASSERT_TRUE(BuildProgram(*plc, 0x400, {model_test::LabelSeed("LOOP"), SeriesNet(1)}));
    host.connected = online;
    host.treeRefreshes = 0;
    Open(1);
    ASSERT_TRUE(DrawSeriesEdit({kX0, kX1}, kY0));
    EXPECT_EQ(host.treeRefreshes, 0) << "a network without label or step";
    Open(0);
    ASSERT_TRUE(edit->ChangeRows(true));
    EXPECT_EQ(host.treeRefreshes, 1) << "the label's network";
  }
}

TEST_F(TransactionTest, AnAbandonedChangeCommitsNothing) {
  ASSERT_TRUE(BuildProgram(*plc, 0x400, {{0x4000, 0xC100}}));
  Open(0);
  const Snapshot before = Take(*plc);
  EXPECT_FALSE(edit->Transact([](TLabelShift&) { return false; }));
  EXPECT_TRUE(Take(*plc) == before);
  EXPECT_TRUE(host.boxes.empty());
}

TEST_F(TransactionTest, LoadNetAppendsTheNextNetworkOnlyWhileSixteenRowsHoldIt) {
  // Fifteen coils below one contact: a network of 15 rows.
  Words tall = {0x4000};
  for (int i = 0; i < 15; ++i) tall.push_back(uint16_t(0xC100 | i));
  ASSERT_TRUE(BuildProgram(*plc, 0x400, {tall, {0x4001, 0xC110}, {0x4002, 0xC111}}));
  TTvSection& unit = Open(0);
  ASSERT_EQ(unit.Nets[0]->RowCount, 15);

  ASSERT_TRUE(edit->LoadNet(0, 0));
  EXPECT_EQ(edit->OldLen, 32);
  ASSERT_TRUE(edit->LoadNet(1, edit->RowCount));
  EXPECT_EQ(edit->RowCount, 16);
  EXPECT_EQ(edit->OldLen, 36);
  EXPECT_EQ(edit->LoadedNets, 2);
  EXPECT_FALSE(edit->LoadNet(2, edit->RowCount)) << "a 17th row";
  EXPECT_EQ(edit->RowCount, 16);
  EXPECT_EQ(edit->LoadedNets, 2);
}

}  // namespace

// RUN-mode editing with the real engine and model and a recording controller:
// where the block opens, the rules that keep edits inside it, writing it,
// taking a written block back, abandoning it, and the online-edit requests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/core/LadderRows.h"
#include "editor/core/NetCommands.h"
#include "model/tests/support/ProgramImages.h"
#include "support/UndoFixture.h"

namespace {

using namespace editor_test;
using Box = EditorTestHost::Box;
using Range = EditorTestHost::Range;

constexpr int kWarn = MB_ICONEXCLAMATION;

// A compiled network's code words.
Words Compiled(const Words& seed) { return model_test::WordsOf(model_test::CompileNet(seed)); }
Words Label(const std::string& name) { return Compiled(model_test::LabelSeed(name)); }
Words Jump(const std::string& name) { return Compiled(model_test::JumpSeed(0, 0x8C, 0xA7FE, name)); }
Words Break() {
  Words w = Compiled({0x4002, 0xF476, 0});
  if (w.size() >= 3) w[2] = 0xA7FC;
  return w;
}

AnsiString Hex(const uint8_t* bytes, size_t count) {
  AnsiString text;
  for (size_t i = 0; i < count; ++i) text += Format("%02X", bytes[i]);
  return text;
}

class RunEditTest : public UndoFixture {
 protected:
  void SetUp() override {
    UndoFixture::SetUp();
    host.connected = host.running = true;
    host.accessWord = 0x1234;
    host.sequence = 6;
  }

  // A running controller with RUN-mode editing entered, the cursor on a cell.
  void Enter(const std::vector<Words>& program, int net, int row = 0, int column = 0) {
    ASSERT_TRUE(BuildProgram(*plc, 0x400, program));
    plc->RunEditEntered = true;
    plc->RunEditPending = false;
    Open(net, row, column);
  }
  // The first edit passes the gate, which opens the block.
  bool Gate() { return window->commands.CheckEditable(); }
  bool PutContact(int net, int row, int column) {
    Open(net, row, column);
    return edit->PutElement(0, quillcore::nkContact, kX0 + 5, false);
  }
  // The write and abandon commands around the section editor.
  bool Write() {
    if (!edit->CheckRunEditBlock()) return false;
    plc->RunEditEntered = plc->RunEditPending = false;
    plc->RunEditWriting = true;
    const bool written = edit->WriteRunEditBlock();
    plc->RunEditWriting = false;
    return written;
  }
  bool Abandon() {
    plc->RunEditEntered = plc->RunEditPending = plc->RunEditWriting = false;
    plc->RunEditAbandoning = true;
    const bool done = edit->AbandonRunEditBlock();
    plc->RunEditAbandoning = false;
    return done;
  }
  std::vector<int> InBlock() const {
    std::vector<int> in;
    for (int i = 0; i < int(Unit().Nets.size()); ++i)
      if (Net(i).EditFlags[efInBlock]) in.push_back(i);
    return in;
  }
  // The items every "1D" request carries: the check words and the system bytes.
  AnsiString SystemItems() const {
    const TPLCMem& m = *plc->ProjectMem;
    return "08p00C8" + Hex(m.Image + 200, 8) + "1Fp0101" + Hex(m.Image + 257, 31);
  }
  AnsiString Head() const { return Format("1D%04X%02X", 0x1234 ^ 0xFFFF, 7); }
};

TEST_F(RunEditTest, TheFixturesCompile) {
  EXPECT_EQ(Label("AA").size(), 4u);
  EXPECT_EQ(Jump("AA").size(), 6u);
  EXPECT_EQ(Break().size(), 3u);
}

TEST_F(RunEditTest, TheBlockOpensWhereTheFirstEditIs) {
  struct Case {
    const char* name;
    std::vector<Words> program;
    int cursor;
    bool addBelow;
    int first;
    size_t saved;
  };
  const Case cases[] = {
      {"a network with code", {SeriesNet(2), SeriesNet(3), SeriesNet(4)}, 1, false, 1, 16},
      {"a placeholder: the first of its run", {SeriesNet(2)}, 3, false, 1, 16},
      {"adding below: the network after the cursor's",
       {SeriesNet(2), SeriesNet(3), SeriesNet(4)},
       0,
       true,
       1,
       16},
      {"a second label ends what the block saves", {Label("AA"), Label("BB"), SeriesNet(2)}, 0, false, 0, 1},
      {"a label past the second network ends it", {SeriesNet(2), SeriesNet(3), Label("AA")}, 0, false, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Enter(c.program, c.cursor);
    plc->RunEditAddBelow = c.addBelow;
    const int refreshes = window->refreshes;
    ASSERT_TRUE(Gate());
    plc->RunEditAddBelow = false;
    EXPECT_EQ(window->refreshes, refreshes + 1)
        << "every window shows the block, whatever the command does next";
    const TRunEditNetInf& rec = plc->RunEditNetInf;
    EXPECT_TRUE(plc->IsRunEditOpen());
    EXPECT_EQ(rec.BlockFirst, c.first);
    EXPECT_EQ(rec.BlockStart, Net(c.first).Start);
    EXPECT_EQ(rec.Nets.size(), c.saved);
    EXPECT_EQ(InBlock(), std::vector<int>{c.first});
    EXPECT_TRUE(Net(c.first + int(c.saved) - 1).EditFlags[efSaved]);
  }
}

TEST_F(RunEditTest, AddingBelowStartsTheBlockWithTheNewNetwork) {
  Enter({SeriesNet(2), SeriesNet(3), SeriesNet(4)}, 0);
  // Refused by the edit gate: nothing added, no block, no mark left.
  host.blockPending = true;
  const size_t nets = Unit().Nets.size();
  EXPECT_FALSE(window->net.AddNetsBelow(1));
  EXPECT_EQ(Unit().Nets.size(), nets);
  EXPECT_FALSE(plc->RunEditAddBelow);
  EXPECT_FALSE(plc->IsRunEditOpen());
  host.blockPending = false;

  ASSERT_TRUE(window->net.AddNetsBelow(1));
  EXPECT_FALSE(plc->RunEditAddBelow) << "only the first insertion starts the block";
  EXPECT_EQ(plc->RunEditNetInf.BlockFirst, 1);
  EXPECT_EQ(Net(1).Length, 0) << "an empty network has no code";
  EXPECT_EQ(InBlock(), (std::vector<int>{1, 2}));
  EXPECT_FALSE(Net(0).EditFlags[efChanged]) << "the network above keeps its place outside";
  EXPECT_TRUE(host.sent.empty()) << "nothing is sent while the block is open";
}

TEST_F(RunEditTest, EditsStayInsideTheBlock) {
  // 20 networks: the block at network 1 saves 16 of them.
  std::vector<Words> twenty(20, SeriesNet(2));
  Enter(twenty, 1);
  ASSERT_TRUE(Gate());
  const Snapshot before = Take(*plc);
  host.boxes.clear();
  EXPECT_FALSE(PutContact(18, 0, 0));
  EXPECT_EQ(host.boxes, (std::vector<Box>{{4246, 4245, kWarn}}));
  EXPECT_TRUE(Take(*plc) == before);

  // Networks that join the block on the way need no room of their own: a block
  // of 128 words is refused at the edit, the check and the write, and stays open.
  Enter({BlockNet(8, 7), BlockNet(8, 7), SeriesNet(2)}, 0);
  ASSERT_EQ(Net(0).Length + Net(1).Length, 256);
  ASSERT_TRUE(Gate());
  host.boxes.clear();
  EXPECT_FALSE(PutContact(2, 0, 1));
  EXPECT_FALSE(edit->CheckRunEditBlock());
  EXPECT_FALSE(Write());
  EXPECT_EQ(host.boxes, (std::vector<Box>(3, {4244, 4245, kWarn})));
  EXPECT_TRUE(plc->IsRunEditOpen());
  EXPECT_TRUE(host.sent.empty());
}

TEST_F(RunEditTest, LabelsBreaksJumpsAndCallsInTheBlock) {
  struct Case {
    const char* name;
    uint8_t kind;
    bool fromUnit, hasLabel;
    uint8_t changeKind;
    int text;  // 0: allowed
  };
  const Case cases[] = {
      {"a second label placed", kFunLBL, false, true, 0, 4252},
      {"a label removed from a block with one", kFunLBL, true, true, 0, 0},
      {"a first label placed", kFunLBL, false, false, 0, 0},
      {"a label after a label change", kFunLBL, false, false, 3, 4250},
      {"a BREAK after a label change", kFunBREAK, false, false, 1, 4250},
      {"a jump after a label change", kFunJMP, true, false, 2, 4250},
      {"a call after a label change", kFunCALL, false, false, 4, 4250},
      {"another instruction after a label change", 10, false, false, 1, 0},
  };
  Enter({SeriesNet(2), SeriesNet(3)}, 0);
  ASSERT_TRUE(Gate());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    quillcore::NodeCell& cell = c.fromUnit ? Net(0).Rows[0].cells[7] : edit->RowBuf[0].cells[7];
    cell.flags = quillcore::cfBox;
    cell.kind = c.kind;
    plc->RunEditNetInf.HasLabel = c.hasLabel;
    plc->RunEditChangeKind = c.changeKind;
    host.boxes.clear();
    EXPECT_EQ(edit->CheckRunEditNode(c.fromUnit, 0, 0, 7), c.text == 0);
    if (c.text != 0) {
      EXPECT_EQ(host.boxes, (std::vector<Box>{{c.text, 4245, kWarn}}));
    }
    cell = {};
  }
}

TEST_F(RunEditTest, DeletingNetworksOfTheBlock) {
  // Two of jumps, labels and BREAKs cannot go together.
  Enter({SeriesNet(2), Jump("AA"), Break(), SeriesNet(3)}, 1);
  ASSERT_TRUE(Gate());
  edit->SetNetSelectMode(true);
  edit->SelectNets(1, 2);
  const Snapshot before = Take(*plc);
  host.boxes.clear();
  EXPECT_FALSE(window->net.DeleteNetsAsked());
  EXPECT_EQ(host.boxes.back(), (Box{4253, 4245, kWarn}));
  EXPECT_TRUE(Take(*plc) == before);

  // Not one after a label change.
  edit->SelectNets(2, 2);
  plc->RunEditChangeKind = 5;
  host.boxes.clear();
  EXPECT_FALSE(window->net.DeleteNetsAsked());
  EXPECT_EQ(host.boxes.back(), (Box{4250, 4245, kWarn}));
  EXPECT_TRUE(Take(*plc) == before);

  // The block's only network leaves an empty one.
  Enter({Label("AA"), Label("BB"), SeriesNet(2)}, 0);
  ASSERT_TRUE(Gate());
  ASSERT_EQ(plc->RunEditNetInf.Nets.size(), 1u);
  edit->SetNetSelectMode(true);
  edit->SelectNets(0, 0);
  ASSERT_TRUE(window->net.DeleteNetsAsked());
  EXPECT_EQ(Net(0).Length, 0) << "an empty network has no code";
  EXPECT_EQ(CodeOf(Net(1)), Bytes(Label("BB")));
  EXPECT_EQ(InBlock(), std::vector<int>{0});
}

TEST_F(RunEditTest, AWrittenBlockIsOneRequestAndOneUndo) {
  Enter({SeriesNet(3), SeriesNet(4), SeriesNet(2)}, 1, 0, 1);
  const Snapshot before = Take(*plc);
  const uint16_t start = Net(1).Start, programEnd = plc->ProjectMem->ProgramEnd;
  ASSERT_TRUE(Gate());
  ASSERT_TRUE(edit->PutElement(0, quillcore::nkContact, kX0 + 5, false));
  EXPECT_TRUE(host.sent.empty());
  EXPECT_TRUE(Take(*plc).image == before.image) << "the image stays the controller's while the block is open";

  ASSERT_TRUE(Write());
  EXPECT_FALSE(plc->IsRunEditOpen());
  EXPECT_TRUE(InBlock().empty());
  // Same length, in the middle of the program: no move, the edited range.
  const AnsiString want = Head() + "00" + Format("%04X%04X", 10, start) + Hex(Net(1).Code, 10) + "2" +
                          SystemItems() + Format("3%04X%04X%04X", start / 2, (start + 8) / 2, start / 2);
  ASSERT_EQ(host.sent.size(), 1u);
  EXPECT_EQ(host.sent[0], want);
  EXPECT_EQ(programEnd, plc->ProjectMem->ProgramEnd);
  // The controller checked against the project over the block, the vectors and the system block.
  ASSERT_FALSE(host.ranges.empty());
  EXPECT_EQ(host.ranges.front(), (Range{start, 10, true}));
  EXPECT_EQ(host.ranges.back(), (Range{256, 256, true}));
  EXPECT_EQ(plc->UndoKind, 21);
  EXPECT_TRUE(plc->UndoAvailable);

  // Undo stops the controller first, then takes the whole block back.
  host.answers[4450] = IDYES;
  host.boxes.clear();
  EXPECT_TRUE(list->Undo());
  EXPECT_EQ(host.runChanges, std::vector<bool>{false});
  const Snapshot after = Take(*plc);
  EXPECT_EQ(after.codes, before.codes);
  EXPECT_EQ(after.starts, before.starts);
  EXPECT_FALSE(plc->UndoAvailable);
}

TEST_F(RunEditTest, AbandoningPutsTheSavedNetworksBack) {
  const struct {
    const char* name;
    bool differs, answered;
  } cases[] = {
      {"they agreed", false, true},
      {"the controller's bytes differed", true, true},
      // Not checked: no correction reported, and false so that the link ends.
      {"a block of the read-back unanswered", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Enter({SeriesNet(3), SeriesNet(4), SeriesNet(2)}, 1, 0, 1);
    const Snapshot before = Take(*plc);
    ASSERT_TRUE(Gate());
    ASSERT_TRUE(edit->PutElement(0, quillcore::nkContact, kX0 + 5, false));
    ASSERT_TRUE(window->net.AddNetsAbove(1));
    ASSERT_NE(Take(*plc).codes, before.codes);
    host.rangeDiffers = c.differs;
    host.rangesAnswered = c.answered;
    host.ranges.clear();
    host.boxes.clear();
    EXPECT_EQ(Abandon(), c.answered);
    EXPECT_TRUE(Take(*plc) == before);
    EXPECT_TRUE(InBlock().empty());
    EXPECT_TRUE(host.sent.empty());
    // The project is corrected from the controller over the block's first 256 bytes,
    // the vectors and the system block.
    ASSERT_FALSE(host.ranges.empty());
    EXPECT_EQ(host.ranges.front(), (Range{before.starts[1], 256, false}));
    EXPECT_EQ(host.ranges.back(), (Range{256, 256, false}));
    const std::vector<Box> informed = {{4478, 4245, MB_ICONINFORMATION}};
    EXPECT_EQ(host.boxes, c.differs && c.answered ? informed : std::vector<Box>{});
  }
  host.rangesAnswered = true;
}

TEST_F(RunEditTest, OnlineEditRequests) {
  // A 10-word network inserted before an unchanged 6-word one: the old code
  // follows the new, so the range starts at the block.
  Enter({SeriesNet(2), SeriesNet(5), SeriesNet(3)}, 1);
  const uint16_t start = Net(1).Start, end = plc->ProjectMem->ProgramEnd;
  ASSERT_TRUE(Gate());
  TTvNet ten;
  const std::vector<uint8_t> code = Bytes(SeriesNet(9));
  ASSERT_TRUE(ten.SetCode(code.data(), 0, uint16_t(code.size())));
  ASSERT_TRUE(window->net.InsertNet(ten));
  ASSERT_TRUE(Write());
  ASSERT_EQ(host.sent.size(), 1u);
  std::vector<uint8_t> block = code;
  const std::vector<uint8_t> six = Bytes(SeriesNet(5));
  block.insert(block.end(), six.begin(), six.end());
  EXPECT_EQ(host.sent[0], Head() + Format("0A0%04X%04X", start + 12, end + 2) +
                              Format("%04X%04X", 32, start) + Hex(block.data(), 32) + "2" + SystemItems() +
                              Format("1%04X%04X%04X", start / 2, (end - 2) / 2, (start + 20) / 2));

  // The last network deleted while the controller runs: no new code, the range at the end.
  ASSERT_TRUE(BuildProgram(*plc, 0x400, {SeriesNet(2), SeriesNet(3)}));
  plc->RunEditNetInf = TRunEditNetInf{};
  host.sent.clear();
  const uint16_t last = Net(1).Start, programEnd = plc->ProjectMem->ProgramEnd;
  Open(1);
  ASSERT_TRUE(edit->DeleteNet(1));
  ASSERT_EQ(host.sent.size(), 1u);
  EXPECT_EQ(host.sent[0], Head() + Format("041%04X%04X", last + 8, programEnd + 2) + "0000" + "2" +
                              SystemItems() + Format("3%04X%04X%04X", last / 2, last / 2 - 1, last / 2));

  // Below CPU type 0x400: the older form, no range, no comparison afterwards.
  host.cpuType = 0x3F0;
  ASSERT_TRUE(BuildProgram(*plc, 0x3F0, {SeriesNet(2), SeriesNet(3)}));
  host.sent.clear();
  host.ranges.clear();
  ASSERT_TRUE(PutContact(1, 0, 1));
  ASSERT_EQ(host.sent.size(), 1u);
  const TPLCMem& m = *plc->ProjectMem;
  const uint16_t at = Net(1).Start;
  EXPECT_EQ(host.sent[0],
            Format("1C%04X%04X%04X%04X%04X%02X%02X", 0, 0, 0, 0, m.GetVectorHead(), m.Image[0x67EC],
                   m.Image[0x67ED]) +
                Format("0%02X%04X%04X%02X0%04X", 0, at + 8, m.ProgramEnd + 2, m.GetProgramSumByte(), at) +
                Format("00000000%X%04X", 0, m.GetDocHead()) + Hex(Net(1).Code, 8));
  EXPECT_EQ(host.sent[0].size(), 57u + 2 * 8);
  EXPECT_TRUE(host.ranges.empty());
}

TEST_F(RunEditTest, AnUnansweredRequestKeepsTheChangeRecord) {
  ASSERT_TRUE(BuildProgram(*plc, 0x400, {SeriesNet(2), SeriesNet(3)}));
  host.running = false;
  host.answerRequests = false;
  plc->RunEditChange.Slot[0] = 0xA7FE;
  EXPECT_FALSE(PutContact(1, 0, 1));
  EXPECT_EQ(plc->RunEditChange.Slot[0], 0xA7FE) << "it goes with the next request";
  EXPECT_EQ(Net(1).Rows[0].cells[1].slotA, kX0 + 5) << "the project keeps the change";
  host.answerRequests = true;
  plc->ChangeNotTaken = false;  // a new link, which compares the two first
  EXPECT_TRUE(PutContact(1, 0, 2));
  EXPECT_EQ(plc->RunEditChange.Slot[0], 0);
  EXPECT_EQ(host.packNotes, 1);
}

}  // namespace

// The edit gate, the placement rules and the element commands with the real
// section editor, code engine and program model. The element dialog is
// answered by a scripted window here; the dialog itself is tested with real
// widgets beside the window.
#include "editor/core/EditCommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/core/LadderRows.h"
#include "platform/Gbk.h"
#include "support/EngineEdits.h"
#include "support/SectionFixture.h"
#include "tvutil/MsgBox.h"
#include "tvutil/RefCodes.h"

namespace {

using namespace editor_test;
using Box = EditorTestHost::Box;

// The code of a text network holding text.
Words TextNet(const std::string& text) {
  // The second word holds the number of text words in its high byte, so text may have at most 510
  // bytes. Characters are packed two to a word, the first in the high byte, and an odd last one is
  // padded with 0. "BLOCKS:" has 7 bytes, so 4 words follow and the last is 0x3A00.
  Words words = {0xF07F, uint16_t(((text.size() + 1) / 2) << 8 | 0x2D)};
  for (size_t i = 0; i < text.size(); i += 2)
    words.push_back(uint16_t(uint8_t(text[i]) << 8 | (i + 1 < text.size() ? uint8_t(text[i + 1]) : 0)));
  return words;
}

// The window around the commands: its tab, and an element dialog that records
// how it was asked and answers with a scripted name.
class ScriptedWindow final : public EditCommandWindow {
 public:
  TTvSectionEdit* edit = nullptr;
  int tab = 0;
  std::vector<std::string> asked;  // the start texts, in order
  std::vector<int> askedKinds;
  const char* answer = "";  // the name typed; null cancels
  int answerKind = -1;      // the kind chosen in it; -1 keeps the one asked
  int refreshes = 0, treeRefreshes = 0;

  TTvSectionEdit* CurrentEdit() override { return edit; }
  int SelectedTab() const override { return tab; }
  // Records the question before it looks at the answer, so a cancelled dialog still shows how it
  // was asked. A null answer, or a name that StrToDRef rejects, returns false. The last parameter
  // plays no part in the script.
  bool RunElementDialog(uint8_t& kind, uint16_t& operand, const AnsiString& start, bool) override {
    asked.push_back(start);
    askedKinds.push_back(kind);
    if (answer == nullptr) return false;
    if (answerKind >= 0) kind = uint8_t(answerKind);
    // An empty name is accepted as no operand, which is 4095.
    if (*answer == 0) {
      operand = 4095;
      return true;
    }
    // Parsed into a local, so a rejected name leaves the caller's operand as it was.
    unsigned short ref = 0;
    if (!StrToDRef(answer, ref)) return false;
    operand = ref;
    return true;
  }
  void RefreshAll() override { ++refreshes; }
  void RefreshProjectTree() override { ++treeRefreshes; }
};

// Joins the commands to the section editor of SectionFixture and to the scripted window. Tests
// build a program, place the cursor with Open(network, row, column) and then run a command.
class CommandsTest : public SectionFixture {
 protected:
  void SetUp() override {
    // The base class comes first, because the commands take a reference to *plc and the window
    // takes the edit.
    SectionFixture::SetUp();
    commands = std::make_unique<TEditCommands>(window, host.Editor(), *plc);
    window.edit = edit.get();
  }

  const quillcore::NodeCell& Cell(int net, int row, int column) const {
    return Net(net).Rows[size_t(row)].cells[column];
  }

  // Stands before commands, which is built on it, and so outlives it.
  ScriptedWindow window;
  std::unique_ptr<TEditCommands> commands;
};

// The edit gate informs, while the placement and link rules warn. The expected boxes tell the two
// apart by these flags.
constexpr int kInfo = MB_OK | MB_ICONINFORMATION;
constexpr int kWarn = MB_OK | MB_ICONEXCLAMATION;

// Each obstacle is set up alone and must bring up its own message. The deletion of a block is the
// exception that passes a locked program without any box.
TEST_F(CommandsTest, TheGateNamesWhatStandsInTheWay) {
  struct Case {
    const char* name;
    std::vector<Words> program;
    bool noUnit, onUnitComment, blockPending, blockDeleting;
    std::vector<Box> boxes;
    bool passes;
  };
  // The cursor goes to the last network, the series network behind the three text networks.
  const std::vector<Words> locked = {TextNet("BLOCKS:"), TextNet("LADEDIT:CLOSE"), TextNet("BLOCKE:"),
                                     SeriesNet(1)};
  const Case cases[] = {
      {"no unit open", {SeriesNet(1)}, true, false, false, false, {{4258, 4249, kInfo}}, false},
      {"the cursor on the unit comment",
       {SeriesNet(1)},
       false,
       true,
       false,
       false,
       {{4259, 4249, kInfo}},
       false},
      {"a block operation unfinished",
       {SeriesNet(1)},
       false,
       false,
       true,
       false,
       {{1226, 4249, kInfo}},
       false},
      {"editing locked", locked, false, false, false, false, {{1222, 4249, kInfo}}, false},
      {"editing locked but a block is deleted", locked, false, false, false, true, {}, true},
      {"free", {SeriesNet(1)}, false, false, false, false, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(BuildProgram(*plc, 0x400, c.program));
    // The locked program is the one with more than one network, so its size decides whether the
    // blocks are locked.
    if (c.program.size() > 1) {
      ASSERT_TRUE(plc->LockMainBlocks(Net(0).Start, false, true));
    }
    Unit().SetComment("unit");
    config.ViewSectionQ = c.onUnitComment;
    Open(int(c.program.size()) - 1);
    // With the unit comment shown, the top position is the comment and not a network.
    if (c.onUnitComment) edit->SetCursor(0, 0);
    // Set in each case, because the first one leaves a null edit behind.
    window.edit = c.noUnit ? nullptr : edit.get();
    host.blockPending = c.blockPending;
    host.blockDeleting = c.blockDeleting;
    // Drops boxes from the setup and from the case before, so that just those of the check are
    // compared.
    host.boxes.clear();
    EXPECT_EQ(commands->CheckEditable(), c.passes);
    EXPECT_EQ(host.boxes, c.boxes);
  }
}

// A passed gate leaves the tab, unit and cursor in EditCommandStart.
TEST_F(CommandsTest, TheGateRecordsWhereTheCommandStarts) {
  ASSERT_TRUE(BuildProgram(*plc, 0x400, {SeriesNet(1), SeriesNet(2)}));
  Open(1, 0, 4);
  window.tab = 2;
  ASSERT_TRUE(commands->CheckEditable());
  const TEditStart& start = plc->EditCommandStart;
  EXPECT_EQ(start.TabIndex, 2);
  EXPECT_EQ(start.UnitStart, Unit().Start);
  EXPECT_EQ(start.IsMain, 1);
  EXPECT_EQ(start.CursorX, 4);
  // The cursor is in row 0 of the second network, so CursorY isn't counted from the start of its
  // network.
  EXPECT_EQ(start.CursorY, 1);

  host.controllerAllows = false;
  EXPECT_FALSE(commands->CheckEditable()) << "the controller's refusal ends it";
  // Allowed again before the next refusal is set, so that each of the two is seen to stop the
  // command by itself.
  host.controllerAllows = true;
  host.runEditAllows = false;
  EXPECT_FALSE(commands->CheckEditable());
  EXPECT_TRUE(host.boxes.empty()) << "those show their own messages";
}

// The cases cover the refusals with their messages, the replacements that are allowed, and a kind
// the rules don't know, which is refused without a box. An output column is 10 in a network of 11
// columns and 21 in one of 22.
TEST_F(CommandsTest, ElementPlacementRules) {
  // X2 and a BREAK; X0 to a timer with a gap before it; X0 to Y0; X0..X10 to Y1.
  const std::vector<Words> program = {
      {0x4002, 0xF476, 0}, {0x4000, 0xFD81, 100, 912}, SeriesNet(1), SeriesNet(11)};
  struct Case {
    const char* name;
    int net, column;
    uint8_t kind;
    std::vector<Box> boxes;
    bool allowed;
  };
  const Case cases[] = {
      {"a contact on a box", 1, 8, quillcore::nkContact, {{4200, 4388, kWarn}}, false},
      {"a contact behind a timer", 1, 10, quillcore::nkContact, {{4201, 4388, kWarn}}, false},
      {"a contact in a 22-column output column",
       3,
       21,
       quillcore::nkContactNot,
       {{4202, 4388, kWarn}},
       false},
      {"a coil behind a line", 2, 3, quillcore::nkCoil, {{4206, 4388, kWarn}}, false},
      {"a coil behind a box", 1, 5, quillcore::nkCoilNot, {{4205, 4388, kWarn}}, false},
      {"a coil beside a box without outputs", 0, 10, quillcore::nkCoil, {{4204, 4388, kWarn}}, false},
      {"a coil replacing a coil", 2, 10, quillcore::nkCoilSet, {}, true},
      {"a line on a line", 2, 4, quillcore::nkLine, {}, true},
      {"a latched coil", 2, 10, quillcore::nkCoilL, {}, true},
      {"a kind without rules", 2, 4, 11, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Rebuilt for each case, since the gap is cut into the program afterwards.
    ASSERT_TRUE(BuildProgram(*plc, 0x400, program));
    Open(1, 0, 5);
    // Works at the cursor, so the editor is first opened on the timer's network and only then on
    // the cell of the case.
    ASSERT_TRUE(edit->ClearLines(0, false));  // the gap before the timer
    Open(c.net, 0, c.column);
    host.boxes.clear();
    const TPlacement placement = commands->CheckElementPlacement(c.kind);
    EXPECT_EQ(bool(placement), c.allowed);
    // None of these cases may ask for widening, not even the allowed ones.
    EXPECT_FALSE(placement.widen);
    EXPECT_EQ(host.boxes, c.boxes);
  }
}

// The check and the change are separate steps: CheckElementPlacement just reports widen, and
// PlaceElement carries it out. The coil then moves from column 10 to 21, which frees column 10 for
// the contact.
TEST_F(CommandsTest, AContactInTheOutputColumnOfElevenColumnsAsksForTheWidening) {
  ASSERT_TRUE(BuildProgram(*plc, 0x400, {SeriesNet(1)}));
  Open(0, 0, 10);
  // Compared after the check to show that the program is untouched.
  const Snapshot before = Take(*plc);
  const TPlacement placement = commands->CheckElementPlacement(quillcore::nkContact);
  EXPECT_TRUE(Take(*plc) == before) << "the check widens nothing itself";
  EXPECT_TRUE(host.boxes.empty());
  ASSERT_TRUE(placement);
  EXPECT_TRUE(placement.widen);
  // The A key over the coil: the contact kind stays (an operand letter such as X would keep
  // the coil and only change its operand) and the dialog starts with the coil's operand.
  window.answer = "X1";
  ASSERT_TRUE(commands->PlaceElement(0, quillcore::nkContact, 'A'));
  EXPECT_EQ(window.asked, std::vector<std::string>{"Y0"});
  EXPECT_TRUE(IsWideNet(Net(0)));
  EXPECT_EQ(Cell(0, 0, 10).kind, quillcore::nkContact);
  EXPECT_EQ(Cell(0, 0, 10).slotA, kX1);
  EXPECT_EQ(Cell(0, 0, 21).kind, quillcore::nkCoil);
}

// On version 0x300 the set coil is refused with a text of its own instead of a numbered message,
// so it shows up in host.messages. A plain coil is still allowed.
TEST_F(CommandsTest, SetAndResetCoilsNeedOS4) {
  ASSERT_TRUE(BuildProgram(*plc, 0x300, {SeriesNet(1)}));
  Open(0, 0, 10);
  EXPECT_FALSE(commands->CheckElementPlacement(quillcore::nkCoilSet));
  EXPECT_EQ(host.messages, std::vector<AnsiString>{Utf8ToGbk("Vks(V4.x)机型指令")});
  EXPECT_EQ(host.textBoxCaptions, std::vector<int>{4388});
  EXPECT_TRUE(commands->CheckElementPlacement(quillcore::nkCoil));
}

// A link downward can join two networks, so both must have the same width and together at most 16
// rows: 15 and 2 make 17 and are refused. In insert mode the link adds a row, which a network of
// 16 rows can't take.
TEST_F(CommandsTest, VerticalLinkRules) {
  struct Case {
    const char* name;
    std::vector<Words> program;
    int net, row, column;
    uint8_t insertMode;
    std::vector<Box> boxes;
    bool allowed;
  };
  const Case cases[] = {
      {"column 0", {SeriesNet(1)}, 0, 0, 0, 0, {{4210, 4389, kWarn}}, false},
      {"beside a timer", {{0x4000, 0xFD81, 100, 912}}, 0, 0, 10, 0, {{4211, 4389, kWarn}}, false},
      {"into a network of other width",
       {SeriesNet(1), SeriesNet(11)},
       0,
       0,
       2,
       0,
       {{4214, 4389, kWarn}},
       false},
      {"joining past 16 rows", {ParallelNet(15), ParallelNet(2)}, 0, 14, 2, 0, {{4215, 4389, kWarn}}, false},
      {"a row more in insert mode at 16", {ParallelNet(16)}, 0, 3, 2, 1, {{4215, 4389, kWarn}}, false},
      {"down to the next network", {SeriesNet(1), SeriesNet(2)}, 0, 0, 2, 0, {}, true},
      {"between rows", {ParallelNet(3)}, 0, 0, 3, 0, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(BuildProgram(*plc, 0x400, c.program));
    Open(c.net, c.row, c.column);
    // Set after the cursor is placed and before the check, which reads it.
    edit->InsertMode = c.insertMode;
    host.boxes.clear();
    EXPECT_EQ(bool(commands->CheckVerticalLink()), c.allowed);
    EXPECT_EQ(host.boxes, c.boxes);
  }
}

// The host notes EditCommandKind while an edit commits, because afterwards it is back at 0 and
// can't be seen. A refused command must leave 0 as well.
TEST_F(CommandsTest, TheCommandKindIsOneInAnElementThreeInALinkAndZeroAfter) {
  ASSERT_TRUE(BuildProgram(*plc, 0x400, {SeriesNet(2), SeriesNet(1)}));
  Open(0, 0, 1);
  host.kindsSeen.clear();
  // Shift avoids the dialog, so the edit commits directly.
  ASSERT_TRUE(commands->PlaceElement(kShiftBit, quillcore::nkContactNot, 'B'));
  EXPECT_EQ(host.kindsSeen.front(), 1) << "while the edit commits";
  EXPECT_EQ(plc->EditCommandKind, 0);

  Open(0, 0, 2);
  host.kindsSeen.clear();
  ASSERT_TRUE(commands->ToggleVerticalLink(0));
  EXPECT_EQ(host.kindsSeen.front(), 3);
  EXPECT_EQ(plc->EditCommandKind, 0);

  Open(0, 0, 0);
  EXPECT_FALSE(commands->ToggleVerticalLink(0)) << "column 0";
  EXPECT_EQ(plc->EditCommandKind, 0);
}

// With Shift the new kind is placed at once, using the operand found in the cell. A line has none,
// so the contact placed on it gets 4095.
TEST_F(CommandsTest, ShiftChangesTheKindAndKeepsTheOperand) {
  struct Case {
    const char* name;
    int column;
    uint16_t operand;
  };
  const Case cases[] = {
      {"on a contact", 1, uint16_t(kX1)},
      {"on a line", 5, 4095},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(BuildProgram(*plc, 0x400, {SeriesNet(2)}));
    Open(0, 0, c.column);
    window.asked.clear();
    ASSERT_TRUE(commands->PlaceElement(kShiftBit, quillcore::nkContactUp, 'U'));
    EXPECT_TRUE(window.asked.empty()) << "no dialog";
    EXPECT_EQ(Cell(0, 0, c.column).kind, quillcore::nkContactUp);
    EXPECT_EQ(uint16_t(Cell(0, 0, c.column).slotA), c.operand);
    EXPECT_EQ(edit->Column, c.column + 1) << "the cursor moves right";
  }
}

// The start text depends on the cell and the letter. On an element an operand letter such as X
// keeps the element's kind and replaces its operand, while a command letter such as B changes the
// kind and offers the old operand X1.
TEST_F(CommandsTest, WhatTheDialogStartsWith) {
  struct Case {
    const char* name;
    int net, column;
    uint8_t insertMode;
    uint8_t kind;
    char letter;
    std::string start;
    int askedKind;
  };
  const Case cases[] = {
      {"an empty cell: the letter", 1, 5, 0, quillcore::nkCoil, 'O', "O", quillcore::nkCoil},
      {"an operand letter on an element keeps its kind", 0, 1, 0, quillcore::nkContactNot, 'X', "X",
       quillcore::nkContact},
      {"another letter on an element starts with its operand", 0, 1, 0, quillcore::nkContactNot, 'B', "X1",
       quillcore::nkContactNot},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(BuildProgram(*plc, 0x400, {SeriesNet(2)}));
    Open(c.net, 0, c.column);
    edit->InsertMode = c.insertMode;
    window.asked.clear();
    window.askedKinds.clear();
    // The dialog returns false, so PlaceElement must too, but the start text and kind have been
    // recorded by then.
    window.answer = nullptr;  // cancelled: only the start matters here
    EXPECT_FALSE(commands->PlaceElement(0, c.kind, c.letter));
    EXPECT_EQ(window.asked, std::vector<std::string>{c.start});
    EXPECT_EQ(window.askedKinds, std::vector<int>{c.askedKind});
  }
}

// Ctrl together with Shift is in the list to show that Shift doesn't make the letter valid again.
// Ignored means no dialog, no message and no change.
TEST_F(CommandsTest, LettersWithCtrlOrAltAreIgnored) {
  ASSERT_TRUE(BuildProgram(*plc, 0x400, {SeriesNet(2)}));
  Open(0, 0, 1);
  const Snapshot before = Take(*plc);
  for (uint16_t mask : {kCtrlBit, kAltBit, uint16_t(kCtrlBit | kShiftBit)}) {
    EXPECT_FALSE(commands->PlaceElement(mask, quillcore::nkContact, 'A'));
    EXPECT_FALSE(commands->PlaceHorizontalLine(mask, true));
  }
  EXPECT_TRUE(window.asked.empty());
  EXPECT_TRUE(host.boxes.empty());
  EXPECT_TRUE(Take(*plc) == before);
}

TEST_F(CommandsTest, LinksNeverAskAndCarryNoOperand) {
  for (uint8_t kind : {quillcore::nkFlowUp, quillcore::nkFlowDown, quillcore::nkFlowNot}) {
    SCOPED_TRACE(int(kind));
    ASSERT_TRUE(BuildProgram(*plc, 0x400, {SeriesNet(2)}));
    // The second round runs on the cell that already holds the link, so placing the same kind
    // again must work too.
    for (uint16_t mask : {uint16_t(0), kShiftBit}) {
      Open(0, 0, 1);
      window.asked.clear();
      ASSERT_TRUE(commands->PlaceElement(mask, kind, 'P'));
      EXPECT_TRUE(window.asked.empty());
      EXPECT_EQ(Cell(0, 0, 1).kind, kind);
      // 4095 stands for no operand, although the cell held a contact with one before.
      EXPECT_EQ(Cell(0, 0, 1).slotA, 4095);
    }
  }
}

// Starts from an empty program. The coil is entered with the cursor in column 1 but lands in the
// output column, 10.
TEST_F(CommandsTest, ACoilGoesToTheOutputColumnAndTheCursorFollows) {
  ASSERT_TRUE(BuildProgram(*plc, 0x400, {}));
  Open(0);
  window.answer = "X5";
  ASSERT_TRUE(commands->PlaceElement(0, quillcore::nkContactNot, 'B'));
  EXPECT_EQ(edit->Column, 1);
  window.answer = "Y5";
  ASSERT_TRUE(commands->PlaceElement(0, quillcore::nkCoilSet, 'E'));
  EXPECT_EQ(edit->Column, 10) << "End after a coil";
  EXPECT_EQ(CodeOf(Net(0)), (std::vector<uint8_t>{0x50, 0x05, 0x11, 0x05}));
  // A lower bound, as a command may refresh more than once.
  EXPECT_GE(window.refreshes, 2);
  // The coil placed last doesn't replace the remembered contact kind.
  EXPECT_EQ(commands->LastContactKind, quillcore::nkContactNot);
}

// The same command sets the link and removes it. Setting it makes one network of two rows, and
// removing it must give back two networks.
TEST_F(CommandsTest, ATogglePutsALinkAndTakesItAwayInOverwriteMode) {
  ASSERT_TRUE(BuildProgram(*plc, 0x400, {SeriesNet(1), {0x4001, 0xC101}}));
  Open(0, 0, 1);
  ASSERT_TRUE(commands->ToggleVerticalLink(kShiftBit));
  EXPECT_TRUE(Cell(0, 0, 1).links & quillcore::lkDown);
  EXPECT_EQ(Net(0).RowCount, 2) << "the link joined the next network";
  EXPECT_EQ(edit->Row, 1) << "Shift moves the cursor down";
  // Shift moved the cursor down, so it goes back to the cell with the link.
  Open(0, 0, 1);
  ASSERT_TRUE(commands->ToggleVerticalLink(0));
  EXPECT_FALSE(Cell(0, 0, 1).links & kDownLinks);
  // The second network has its old code again, so joining and splitting lost nothing.
  EXPECT_EQ(CodeOf(Net(1)), Bytes({0x4001, 0xC101})) << "and its removal split them again";
  EXPECT_FALSE(commands->DeleteVerticalLink()) << "nothing left to delete";
}

// A click with Shift changes the kind and keeps operand X1, and one without Shift asks for the
// operand.
TEST_F(CommandsTest, ToolClicksKeepOrAskTheOperand) {
  ASSERT_TRUE(BuildProgram(*plc, 0x400, {SeriesNet(2)}));
  Open(0, 0, 1);
  ASSERT_TRUE(commands->PlaceToolElement(0x08 | kShiftBit, quillcore::nkContactDown));
  EXPECT_EQ(Cell(0, 0, 1).kind, quillcore::nkContactDown);
  EXPECT_EQ(Cell(0, 0, 1).slotA, kX1);
  EXPECT_EQ(edit->Column, 1) << "a click leaves the cursor";
  window.answer = "M7";
  ASSERT_TRUE(commands->PlaceToolElement(0x08, quillcore::nkContact));
  // One entry for two clicks shows that the Shift click opened no dialog. Its empty start text
  // differs from a letter key, which offers the letter or the old operand.
  EXPECT_EQ(window.asked, std::vector<std::string>{""});
  unsigned short m7 = 0;
  ASSERT_TRUE(StrToDRef("M7", m7));
  EXPECT_EQ(uint16_t(Cell(0, 0, 1).slotA), m7);
}

}  // namespace

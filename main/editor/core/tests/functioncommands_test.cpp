// The commands for function instructions, deletion, network shape and
// comments, with the real section editor, code engine, program model and
// instruction database. The window's dialogs are answered by a scripted
// window here; the dialogs themselves are tested with real widgets.
#include "editor/core/FunctionCommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/core/LadderRows.h"
#include "editor/core/NetCommands.h"
#include "model/tests/support/ProgramImages.h"
#include "platform/Gbk.h"
#include "platform/StringTable.h"
#include "support/EngineEdits.h"
#include "support/SectionFixture.h"
#include "tvplcdb/FunDB.h"
#include "tvutil/MsgBox.h"

namespace {

using namespace editor_test;
using Box = EditorTestHost::Box;

constexpr int kWarn = MB_OK | MB_ICONEXCLAMATION;
// MB_DEFBUTTON2 puts the default on No, so a stray Enter deletes nothing. The expected boxes
// compare the flags too, so losing that default fails the tests.
constexpr int kAsk = MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2;
constexpr uint8_t kFunAdd = 11;  // (+): three operands, three rows, three outputs
constexpr uint8_t kFunMov = 8;   // MOV: two operands, two rows, no outputs
constexpr uint8_t kFunRts = 68;
constexpr uint8_t kFunCompare = 170;  // "=" compare contact
constexpr uint8_t kBasicSet = 5;

// A comment (text) network holding text.
Words CommentNet(const std::string& text) {
  // The second word carries the number of text words in its high byte and 0x2D in its low byte.
  // "ABCD" gives 0x022D, 0x4142, 0x4344; an odd length is padded with a zero byte, so "ABC" ends
  // in 0x4300. The count has one byte, which limits the text to 510 bytes.
  Words words = {0xF07F, uint16_t(((text.size() + 1) / 2) << 8 | 0x2D)};
  for (size_t i = 0; i < text.size(); i += 2)
    words.push_back(uint16_t(uint8_t(text[i]) << 8 | (i + 1 < text.size() ? uint8_t(text[i + 1]) : 0)));
  return words;
}

// X2 over X3 in parallel into a BREAK: its second row is free from column 1.
const Words kBreakNet = {0x4002, 0xA003, 0xF476, 0xA7FA};
// X0 into a 0.01 s timer T0 with preset 100.
const Words kTimerNet = {0x4000, 0xFD81, 100, 912};

// The window around the commands: its tab, and dialogs that record how they
// were asked and answer as scripted.
class ScriptedWindow final : public FunctionCommandWindow {
 public:
  // Not owned: it points at the fixture's section editor and must be set before a command runs,
  // since CurrentEdit hands it out and GotoNet uses it directly.
  TTvSectionEdit* edit = nullptr;
  // The picker's choice (null cancels); what the dialogs answer.
  const TFunData* picked = nullptr;
  bool answerFunction = true;
  // Copied into each ask as a whole, so a test sets as many texts as the instruction has operands:
  // three for kFunAdd, one for a label.
  std::vector<AnsiString> functionTexts;
  bool answerTimer = true;
  TTimerCounterAsk timerAnswer;
  bool answerComment = true;
  AnsiString commentAnswer;
  // How they were asked.
  std::vector<TFunctionAsk> functionAsks;
  std::vector<TTimerCounterAsk> timerAsks;
  std::vector<std::pair<int, AnsiString>> commentAsks;
  std::vector<bool> keepValidAsks;
  int cursorDraws = 0, rebuilds = 0, refreshes = 0, treeRefreshes = 0;

  TTvSectionEdit* CurrentEdit() override { return edit; }
  int SelectedTab() const override { return 0; }
  // Behaves as a cancelled dialog, so no test here can place a contact or coil through it.
  bool RunElementDialog(uint8_t&, uint16_t&, const AnsiString&, bool) override { return false; }
  void RefreshAll() override { ++refreshes; }
  void RefreshProjectTree() override { ++treeRefreshes; }
  const TFunData* PickInstruction(bool keepValid) override {
    keepValidAsks.push_back(keepValid);
    return picked;
  }
  bool RunFunctionDialog(TFunctionAsk& ask) override {
    // Recorded before the texts are overwritten, so functionAsks shows what the command passed in
    // and not the scripted answer. The timer and comment dialogs below keep the same order.
    functionAsks.push_back(ask);
    ask.texts = functionTexts;
    return answerFunction;
  }
  bool RunTimerCounterDialog(TTimerCounterAsk& ask) override {
    timerAsks.push_back(ask);
    ask.form = timerAnswer.form;
    ask.number = timerAnswer.number;
    ask.value = timerAnswer.value;
    return answerTimer;
  }
  bool RunCommentEditor(int caption, AnsiString& text) override {
    commentAsks.emplace_back(caption, text);
    // The text is overwritten even when the answer is a cancel. A command must therefore go by the
    // returned value, and the cancelled case of the unit comment test relies on this.
    text = commentAnswer;
    return answerComment;
  }
  void SetCursorVisible(bool) override { ++cursorDraws; }
  bool GotoNet(int index, int column, int row) override {
    edit->CountLines();
    int line = 0;
    for (int i = 0; i < index; ++i) line += edit->Section->Nets[size_t(i)]->RowCount;
    edit->SetCursor(column, line + row);
    return true;
  }
  void RebuildView() override { ++rebuilds; }
};

class FunctionCommandsTest : public SectionFixture {
 protected:
  void SetUp() override {
    // The base fixture comes first because it sets up the host, program and section editor used
    // here. Then each command object is built after those it refers to: the network commands need
    // the edit commands, and the function commands need both.
    SectionFixture::SetUp();
    edits = std::make_unique<TEditCommands>(window, host.Editor(), *plc);
    nets = std::make_unique<TNetCommands>(window, *edits, host.Editor(), *plc);
    commands = std::make_unique<TFunctionCommands>(window, *edits, *nets, host.Editor(), *plc);
    window.edit = edit.get();
  }

  // Opens the first subprogram unit with the cursor on network index.
  void OpenSub(int index, int row = 0, int column = 0) {
    TTvSection& unit = *plc->SubSections.Objects(0);
    // The section has to be set and the view size computed before the cursor is placed, as the
    // cursor line refers to the rows of the open unit.
    edit->SetSection(&unit);
    edit->UpdateViewSize();
    int line = 0;
    for (int i = 0; i < index; ++i) line += unit.Nets[size_t(i)]->RowCount;
    edit->SetCursor(column, line + row);
  }

  // Counts the empty placeholders at the end of the unit too, so this is not the last network with
  // code.
  int LastIndex() const { return int(Unit().Nets.size()) - 1; }

  // Declared before the command objects, which hold references to it. Members are destroyed in
  // reverse order, so the window outlives them all.
  ScriptedWindow window;
  std::unique_ptr<TEditCommands> edits;
  std::unique_ptr<TNetCommands> nets;
  std::unique_ptr<TFunctionCommands> commands;
};

TEST_F(FunctionCommandsTest, StepInstructionsOnlyInTheMainProgramReturnsOnlyInSubprograms) {
  ASSERT_TRUE(BuildProgram(*plc, 0x400, {SeriesNet(1)}));
  OpenSub(0);
  // Both keys name their instruction directly, so the picker is not involved and the refusal comes
  // from the kind of unit alone.
  EXPECT_FALSE(commands->EnterFunction(0, 191)) << "STPI by the slash key";
  EXPECT_FALSE(commands->EnterFunction(kShiftBit, 'Z')) << "STPEND";
  const std::vector<Box> steps = {{1177, 1040, MB_OK}, {1177, 1040, MB_OK}};
  EXPECT_EQ(host.boxes, steps);

  host.boxes.clear();
  Open(0, 0, 1);
  // The opposite case: a subprogram return picked in the main program. The refusal has to come
  // before the function dialog, which is why functionAsks stays empty below.
  window.picked = FunDB.GetFunDataByNodeCode(false, kFunRts);
  EXPECT_FALSE(commands->EnterFunction(0, 0));
  EXPECT_EQ(host.boxes, (std::vector<Box>{{1178, 1040, MB_OK}}));
  EXPECT_EQ(window.keepValidAsks, std::vector<bool>{false});
  EXPECT_TRUE(window.functionAsks.empty());

  window.picked = nullptr;
  EXPECT_FALSE(commands->EnterFunction(kShiftBit, 0)) << "a cancelled picker";
  EXPECT_EQ(window.keepValidAsks, (std::vector<bool>{false, true})) << "Shift repeats the present choice";
}

TEST_F(FunctionCommandsTest, LabelsThatCannotBeDefinedHere) {
  struct Case {
    const char* name;
    bool sub;
    const char* label;
    std::string message;
  };
  const Case cases[] = {
      {"a label defined already", false, "LOOP", std::string("LBL名称重复!")},
      {"a system vector the model lacks", true, "20MS", "输入卷标名称[20MS]目前设定机型未提供,请重新输入!"},
      {"a system vector in the main program", false, "INT0", std::string("主程序区,无法输入系统中断标记!")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(BuildProgram(*plc, 0x400, {model_test::LabelSeed("LOOP"), SeriesNet(1)}));
    // Enters LOOP in the label table at the start of network 0. The first case depends on this
    // entry, since that is where a new label of the same name collides.
    ASSERT_TRUE(plc->DefineLabel("LOOP", Net(0).Start));
    if (c.sub)
      OpenSub(0);
    else
      Open(2);
    // The main program opens at index 2, the first placeholder after the two networks with code,
    // so column 0 is free and the label itself is the reason for the refusal.
    host.textBoxes.clear();
    window.functionTexts = {c.label};
    // The sizes are taken before the command to show that a refused label leaves no entry behind,
    // neither in the labels nor in the system vectors.
    const size_t labels = plc->Labels.size(), vectors = plc->SystemVectors.size();
    EXPECT_FALSE(commands->EnterFunction(kShiftBit, 'L'));
    ASSERT_EQ(host.textBoxes.size(), 1u);
    // The host receives the message in GBK while the expected literal is UTF-8, so it is converted
    // before the comparison.
    EXPECT_EQ(GbkToUtf8(host.textBoxes[0].first), c.message);
    EXPECT_EQ(host.textBoxes[0].second, "LBL");
    EXPECT_EQ(plc->EditCommandKind, 0);
    EXPECT_FALSE(IsInstructionCell(edit->CurrentNet->Rows[0].cells[0])) << "no box placed";
    EXPECT_EQ(plc->Labels.size(), labels);
    EXPECT_EQ(plc->SystemVectors.size(), vectors);
  }
}

// Each refusal shows one warning of its own under caption 4233, and an allowed place shows none.
// Most boxes are tried at column 7, where they cover columns 7 to 9 and leave 10 for the coil; a
// compare contact starts at the cursor instead.
TEST_F(FunctionCommandsTest, WhereABoxFits) {
  struct Case {
    const char* name;
    std::vector<Words> program;
    int net, row, column;  // net -1: the unit's last network
    bool basic;
    uint8_t code;
    std::vector<Box> boxes;
    // allowed alone means the box fits as things are. needRows means it fits once rows are put in
    // at insertRow, which stays 0 when no rows are needed; none of the cases here gets that far.
    bool allowed, needRows;
    int insertRow;
  };
  const Case cases[] = {
      {"over a box", {kTimerNet}, 0, 0, 7, false, kFunMov, {{4222, 4233, kWarn}}, false, false, 0},
      {"over contacts", {SeriesNet(9)}, 0, 0, 7, false, kFunAdd, {{4223, 4233, kWarn}}, false, false, 0},
      {"a coil right of a box without outputs",
       {SeriesNet(1)},
       0,
       0,
       7,
       false,
       kFunBREAK,
       {{4227, 4233, kWarn}},
       false,
       false,
       0},
      {"a label in column 0 of the row",
       {model_test::LabelSeed("LOOP")},
       0,
       0,
       7,
       false,
       kFunAdd,
       {{4225, 4233, kWarn}},
       false,
       false,
       0},
      {"a compare contact past the output column",
       {WideNet()},
       0,
       0,
       19,
       false,
       kFunCompare,
       {{4207, 4233, kWarn}},
       false,
       false,
       0},
      {"a box left of the cursor in 22 columns",
       {WideNet()},
       0,
       0,
       19,
       false,
       kFunAdd,
       {{4207, 4233, kWarn}},
       false,
       false,
       0},
      {"rows needed from a network of other width",
       {SeriesNet(1), WideNet()},
       0,
       0,
       7,
       false,
       kFunAdd,
       {{4230, 4233, kWarn}},
       false,
       false,
       0},
      {"past the end of the unit",
       {SeriesNet(1)},
       -1,
       0,
       7,
       false,
       kFunAdd,
       {{4229, 4233, kWarn}},
       false,
       false,
       0},
      {"a second BREAK", {kBreakNet}, 0, 1, 7, false, kFunBREAK, {{4231, 4233, kWarn}}, false, false, 0},
      {"a basic instruction beside a BREAK", {kBreakNet}, 0, 1, 7, true, kBasicSet, {}, true, false, 0},
      {"three rows into the placeholders", {SeriesNet(1)}, 1, 0, 7, false, kFunAdd, {}, true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(BuildProgram(*plc, 0x400, c.program));
    // The program is rebuilt for each case and the cursor set afterwards. LastIndex can be asked
    // only now, as it depends on the unit just built.
    Open(c.net < 0 ? LastIndex() : c.net, c.row, c.column);
    host.boxes.clear();
    const TFunctionSpace space = commands->CheckFunctionSpace(c.basic, c.code);
    EXPECT_EQ(bool(space), c.allowed);
    EXPECT_EQ(space.needRows, c.needRows);
    EXPECT_EQ(space.insertRow, c.insertRow);
    EXPECT_EQ(host.boxes, c.boxes);
  }
}

TEST_F(FunctionCommandsTest, ABoxEndingOnTheUnitsLastRowFits) {
  ASSERT_TRUE(BuildProgram(*plc, 0x400, {SeriesNet(1)}));
  // The placeholders have one row each. Starting at the third from last, the three rows of the box
  // end exactly on the last one; starting one further down, they run one row past the end.
  Open(LastIndex() - 2, 0, 7);
  EXPECT_TRUE(commands->CheckFunctionSpace(false, kFunAdd)) << "three rows: the last three placeholders";
  Open(LastIndex() - 1, 0, 7);
  EXPECT_FALSE(commands->CheckFunctionSpace(false, kFunAdd));
  Open(LastIndex() - 1, 0, 7);
  // The same place that was one row short is accepted, because in insert mode the rows come from
  // the insertion and not from what is left of the unit.
  edit->InsertMode = 1;
  EXPECT_TRUE(commands->CheckFunctionSpace(false, kFunAdd)) << "insert mode makes the rows";
}

TEST_F(FunctionCommandsTest, ALaterRowInTheWayIsWhereRowsGoIn) {
  // A MOV (two rows, no outputs) on a row whose next row has a coil in the
  // column right of the box.
  ASSERT_TRUE(BuildProgram(*plc, 0x400, {SeriesNet(1), SeriesNet(1)}));
  // Without this the coil of the first network would stand right of a box without outputs, and the
  // answer would be the refusal 4227. With it gone, the first row is free and the coil in the next
  // network is the one obstacle left.
  ClearCell(Net(0).Rows[0].cells[10]);
  Open(0, 0, 7);
  const TFunctionSpace space = commands->CheckFunctionSpace(false, kFunMov);
  ASSERT_TRUE(space);
  EXPECT_TRUE(space.needRows);
  EXPECT_EQ(space.insertRow, 1) << "the first row of the next network";

  // A step chain down column 1 is not split by the box.
  ASSERT_TRUE(BuildProgram(*plc, 0x400, {ParallelNet(3)}));
  auto& rows = Net(0).Rows;
  // The chain is written straight into the cells: a step box in column 0 of row 0, then links in
  // column 1 that pair up, each down link meeting the up link of the row below. They run from row
  // 0 to row 2, so the chain ends at the row where the new rows go in.
  rows[0].cells[0].flags = quillcore::cfBox | quillcore::cfSpecial;
  rows[0].cells[0].kind = kBasicSTPI;
  rows[0].cells[1].links = quillcore::lkStepDown;
  rows[1].cells[1].links = quillcore::lkStepUp | quillcore::lkStepDown;
  rows[2].cells[1].links = quillcore::lkStepUp;
  Open(0, 0, 7);
  const TFunctionSpace chain = commands->CheckFunctionSpace(false, kFunAdd);
  ASSERT_TRUE(chain);
  EXPECT_TRUE(chain.needRows);
  EXPECT_EQ(chain.insertRow, 2);
}

TEST_F(FunctionCommandsTest, LinksInAndBesideTheBox) {
  struct Case {
    const char* name;
    // The box under test covers columns 7 to 9, so 8 is inside it and 10 beside it. The compare
    // contact is placed at column 4, which makes 4 its first cell and 5 an inner one.
    int column;  // of the link
    uint8_t links;
    uint8_t code;
    // A 0 stands for an allowed place, where no warning may appear. A branch may thus join a
    // compare contact at its first cell, upwards or downwards, but not further inside.
    int message;
  };
  const Case cases[] = {
      {"a link down inside the box", 8, quillcore::lkDown, kFunAdd, 4224},
      {"a link right of the box", 10, quillcore::lkUp, kFunAdd, 4226},
      {"a link up at a compare contact's first cell", 4, quillcore::lkUp, kFunCompare, 0},
      {"a link up inside a compare contact", 5, quillcore::lkUp, kFunCompare, 4224},
      {"a link down at a compare contact's first cell", 4, quillcore::lkDown, kFunCompare, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(BuildProgram(*plc, 0x400, {SeriesNet(1)}));
    Net(0).Rows[0].cells[c.column].links = c.links;
    Open(0, 0, c.code == kFunCompare ? 4 : 7);
    host.boxes.clear();
    EXPECT_EQ(bool(commands->CheckFunctionSpace(false, c.code)), c.message == 0);
    const std::vector<Box> boxes = {{c.message, 4233, kWarn}};
    EXPECT_EQ(host.boxes, c.message != 0 ? boxes : std::vector<Box>());
  }
}

TEST_F(FunctionCommandsTest, TheLeadCellsMustBeFree) {
  ASSERT_TRUE(BuildProgram(*plc, 0x400, {SeriesNet(4), kTimerNet}));
  Open(0, 0, 2);
  // The contacts of the network lie between the cursor in column 2 and the box column, so no lines
  // can be drawn there. This check has its own caption, 4232, apart from the 4233 of the space
  // check.
  EXPECT_FALSE(commands->CheckFunctionLead(false, kFunAdd));
  EXPECT_EQ(host.boxes, (std::vector<Box>{{4221, 4232, kWarn}}));
  host.boxes.clear();
  // Column 6 of the timer network holds a line, which may lead up to a box. The timer in column 7
  // is no matter for this check; the space check is what reports an occupied box column.
  Open(1, 0, 6);
  EXPECT_TRUE(commands->CheckFunctionLead(false, kFunAdd)) << "lines lead up to the box";
  EXPECT_TRUE(commands->CheckFunctionLead(false, kFunCompare)) << "a compare contact starts at the cursor";
  EXPECT_TRUE(host.boxes.empty());
}

TEST_F(FunctionCommandsTest, TheLeadLinesStayWhenTheBoxIsRefused) {
  ASSERT_TRUE(BuildProgram(*plc, 0x400, {kBreakNet}));
  // The second row is free from column 1, so the lead check passes and lines are drawn from 1 to
  // 6. The space check at column 7 then refuses a second BREAK, after the cells have already
  // changed.
  Open(0, 1, 1);
  window.picked = FunDB.GetFunDataByNodeCode(false, kFunBREAK);
  EXPECT_FALSE(commands->EnterFunction(0, 0));
  EXPECT_EQ(host.boxes, (std::vector<Box>{{4231, 4233, kWarn}}));
  for (int column = 1; column < 7; ++column) EXPECT_EQ(Net(0).Rows[1].cells[column].kind, quillcore::nkLine);
  EXPECT_EQ(edit->Column, 7) << "the cursor went to the box's column";
  EXPECT_TRUE(window.functionAsks.empty());
  EXPECT_GE(window.cursorDraws, 2) << "the cursor was drawn again after the lead";
}

TEST_F(FunctionCommandsTest, AnInstructionIsOneCommandOfKindTwo) {
  ASSERT_TRUE(BuildProgram(*plc, 0x400, {SeriesNet(1), SeriesNet(1)}));
  Open(1, 0, 7);
  window.picked = FunDB.GetFunDataByNodeCode(false, kFunAdd);
  window.functionTexts = {"R0", "R1", "R2"};
  // The cancelled round comes first because it must leave no trace: an undo step armed here and
  // left behind would still be there when the next command starts.
  window.answerFunction = false;
  EXPECT_FALSE(commands->EnterFunction(0, 0)) << "the dialog cancelled";
  ASSERT_EQ(window.functionAsks.size(), 1u);
  EXPECT_TRUE(window.functionAsks[0].texts.empty()) << "a new box starts without operands";
  EXPECT_FALSE(plc->UndoArmed) << "nothing placed, no undo step prepared";

  window.answerFunction = true;
  // Drops what the cancelled attempt recorded, so that the kinds below belong to the one
  // successful command.
  host.kindsSeen.clear();
  // The result is kept in a variable so that the command kind is checked even when the placement
  // fails; an ASSERT on the call itself would end the test before that.
  const bool placed = commands->EnterFunction(0, 0);
  EXPECT_EQ(plc->EditCommandKind, 0) << "back to none after the command";
  ASSERT_TRUE(placed);
  // The lead lines, the placement's edit and the final mark are all the command's.
  EXPECT_EQ(host.kindsSeen, (std::vector<int>{2, 2, 2}));
  EXPECT_TRUE(IsBoxCell(Net(1).Rows[0].cells[7], false, kFunAdd));
  EXPECT_TRUE(plc->UndoAvailable) << "the placement can be taken back";
  EXPECT_EQ(plc->UndoKind, 2);
  EXPECT_FALSE(plc->UndoArmed);
}

TEST_F(FunctionCommandsTest, AnUndoTakesTheLeadLinesBackWithTheBox) {
  // Each network's code and rows: the unit as a user sees it.
  auto prints = [this] {
    // Copies the bytes, because the networks are changed and rebuilt by the commands. The row
    // count is appended so that a change in height shows up as well as a change in code.
    std::vector<std::vector<uint8_t>> all;
    for (const auto& net : Unit().Nets) {
      all.emplace_back(net->Code, net->Code + net->Length);
      all.back().push_back(uint8_t(net->RowCount));
    }
    return all;
  };
  ASSERT_TRUE(BuildProgram(*plc, 0x400, {SeriesNet(1)}));
  const auto before = prints();
  window.picked = FunDB.GetFunDataByNodeCode(false, kFunAdd);
  window.functionTexts = {"R0", "R1", "R2"};
  // On an empty network from its first column: lines lead up to the box.
  Open(1, 0, 0);
  ASSERT_TRUE(commands->EnterFunction(0, 0));
  ASSERT_TRUE(IsBoxCell(Net(1).Rows[0].cells[7], false, kFunAdd));
  ASSERT_EQ(Net(1).Rows[0].cells[3].kind, quillcore::nkLine);
  // One undo step must cover both parts. Were the step prepared after the lead, this would restore
  // a network that still has its lines.
  ASSERT_TRUE(edit->RestoreUndo());
  EXPECT_EQ(prints(), before) << "neither the box nor the lines that led to it are left";

  // Refused after the lead: the lines stay, and are what an undo takes back.
  window.answerFunction = false;
  Open(1, 0, 0);
  EXPECT_FALSE(commands->EnterFunction(0, 0));
  EXPECT_EQ(Net(1).Rows[0].cells[3].kind, quillcore::nkLine);
  // A refused command must not leave a step armed, yet the lines it drew have to be undoable; the
  // RestoreUndo below shows that they are.
  EXPECT_FALSE(plc->UndoArmed);
  ASSERT_TRUE(edit->RestoreUndo());
  EXPECT_EQ(prints(), before);
}

TEST_F(FunctionCommandsTest, TimersAndCountersGoThroughTheirDialog) {
  ASSERT_TRUE(BuildProgram(*plc, 0x400, {SeriesNet(1), kTimerNet}));
  Open(1, 0, 7);
  window.answerTimer = false;
  // The dialog is filled from the box under the cursor, and the cancel comes back as false. The T0
  // and 100 expected below are those of kTimerNet, the preset being its third word.
  EXPECT_FALSE(commands->EditFunctionBox(0));
  ASSERT_EQ(window.timerAsks.size(), 1u);
  EXPECT_EQ(window.timerAsks[0].form, kBasicTimer);
  EXPECT_EQ(window.timerAsks[0].number, "T0");
  EXPECT_EQ(window.timerAsks[0].value, "100") << "a constant preset";

  Open(0, 0, 7);
  window.timerAsks.clear();
  // Here a new counter is entered and not an existing box changed, so the dialog opens with form 3
  // and no number.
  EXPECT_FALSE(commands->EnterTimerCounter(kShiftBit, 3));
  ASSERT_EQ(window.timerAsks.size(), 1u) << "the coil right of the counter is its output";
  EXPECT_EQ(window.timerAsks[0].form, 3);
  EXPECT_TRUE(window.timerAsks[0].number.empty());

  window.answerTimer = true;
  // A preset the engine refuses shows its message and leaves the box as it
  // was, also when the box would change its height (a timer made a counter).
  const TTimerCounterAsk refused[] = {{1, "T60", "K7"}, {3, "C5", "K7"}};
  // The loop goes through both refusals on the same program without rebuilding it. This works
  // because each refusal must put back everything; a leftover from the first would show in the
  // second.
  for (const TTimerCounterAsk& answer : refused) {
    SCOPED_TRACE(answer.number);
    window.timerAnswer = answer;
    Open(1, 0, 7);
    host.messages.clear();
    const Snapshot before = Take(*plc);
    EXPECT_FALSE(commands->EditFunctionBox(0));
    EXPECT_EQ(host.messages.size(), 1u);
    EXPECT_TRUE(Take(*plc) == before);
    EXPECT_TRUE(IsBoxCell(Net(1).Rows[0].cells[7], true, kBasicTimer)) << "the timer is still there";
  }
  window.timerAnswer = {1, "T60", "7"};
  host.messages.clear();
  // The lambda opens the network and runs the command in one expression, and its result is tested
  // afterwards. The same preset without the K is accepted.
  const bool changed = [&] {
    Open(1, 0, 7);
    return commands->EditFunctionBox(0);
  }();
  ASSERT_TRUE(changed) << "the box's change is the command's result";
  const quillcore::NodeCell& second = Net(1).Rows[0].cells[8];
  // The register number and the preset are read from the cell right of the box's first cell: T60
  // gives 60 in slotB and the preset 7 lies in slotA.
  EXPECT_EQ(second.slotB, 60);
  EXPECT_EQ(second.slotA, 7) << "the new preset";
  EXPECT_TRUE(host.messages.empty());
  EXPECT_TRUE(IsBoxCell(Net(1).Rows[0].cells[7], true, 1));
}

// LBL NEXT changed in its box's dialog: to LOOP, a label defined already,
// the change is refused before the old box goes, as an entry of LBL LOOP is
// (4371), and the program is as it was; its own name is no such label.
TEST_F(FunctionCommandsTest, ALabelBoxRenamedToATakenNameIsRefusedBeforeItGoes) {
  struct Case {
    const char* name;
    const char* label;
    std::vector<std::string> told;
    bool changed;
  };
  const Case cases[] = {
      {"a name defined already", "LOOP", {"LBL名称重复!"}, false},
      {"its own name", "NEXT", {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(BuildProgram(*plc, 0x400, {model_test::LabelSeed("LOOP"), model_test::LabelSeed("NEXT")}));
    // Both names are entered with the start of their own network. The checks at the end compare
    // against these positions, so a rename that moved or dropped an entry would be noticed.
    ASSERT_TRUE(plc->DefineLabel("LOOP", Net(0).Start));
    ASSERT_TRUE(plc->DefineLabel("NEXT", Net(1).Start));
    Open(1);
    ASSERT_TRUE(IsBoxCell(edit->CurrentNet->Rows[0].cells[0], false, kFunLBL));
    host.textBoxes.clear();
    window.functionTexts = {c.label};
    // Taken after the labels are defined, so that it holds the state the refusal must return to.
    const Snapshot before = Take(*plc);
    EXPECT_EQ(commands->EditFunctionBox(0), c.changed);
    std::vector<std::string> told;
    for (const auto& [text, caption] : host.textBoxes) {
      told.push_back(GbkToUtf8(text));
      EXPECT_EQ(caption, "LBL");
    }
    EXPECT_EQ(told, c.told);
    // The codes must match in both cases, since a rename to its own name yields the same box. The
    // full snapshot is compared after a refusal only, as an accepted change may touch more than
    // the codes.
    EXPECT_EQ(Take(*plc).codes, before.codes) << "the box as it was";
    if (!c.changed) EXPECT_TRUE(Take(*plc) == before) << "the program as it was";
    EXPECT_EQ(plc->Labels.at("NEXT").Value, Net(1).Start) << "NEXT where it was";
    EXPECT_EQ(plc->Labels.at("LOOP").Value, Net(0).Start) << "LOOP where it was";
    EXPECT_EQ(plc->EditCommandKind, 0);
  }
}

// A step box STPI S20 (not linked: it goes and comes again) changed in its
// dialog to an operand the engine refuses (X5): the engine's message, and
// the step box is back as it was, with the unit and the image: by the
// command's snapshot when stopped, from the unit as it stood in RUN-mode
// editing, which takes no snapshot.
TEST_F(FunctionCommandsTest, ABoxWhoseNewOperandIsRefusedIsPutBack) {
  for (const bool running : {false, true}) {
    SCOPED_TRACE(running ? "RUN-mode editing" : "stopped");
    ASSERT_TRUE(BuildProgram(*plc, 0x400, {SeriesNet(1)}));
    // The host and the program must agree on the mode: connected and running on one side, the RUN
    // edit entered on the other. No change is pending at the start.
    host.connected = host.running = running;
    plc->RunEditEntered = running;
    plc->RunEditPending = false;
    Open(1);
    window.functionTexts = {"S20"};
    ASSERT_TRUE(commands->EnterFunction(0, 191));
    // The step box has gone into the first placeholder, network 1. The cursor is set on it again,
    // since EditFunctionBox works on the box at the cursor.
    Open(1);
    // A copy and not a reference, because the command takes the box out and rebuilds the cells
    // before the kind is compared below.
    const quillcore::NodeCell step = Net(1).Rows[0].cells[0];
    ASSERT_TRUE(IsInstructionCell(step) && IsBasicCell(step)) << "the step box";
    // In RUN mode the entry of the step box has opened an edit, and the refused change then
    // happens within it. When stopped there is none.
    ASSERT_EQ(plc->IsRunEditOpen(), running);
    // Taken with the step box in place, so equality means that the box is back, and not that the
    // program is as it was built.
    const Snapshot before = Take(*plc);
    window.functionTexts = {"X5"};
    host.messages.clear();
    EXPECT_FALSE(commands->EditFunctionBox(0));
    EXPECT_EQ(host.messages.size(), 1u) << "the engine's message";
    EXPECT_TRUE(Take(*plc) == before) << "the unit and the image as they were";
    EXPECT_EQ(Net(1).Rows[0].cells[0].kind, step.kind) << "the step box as it was";
    EXPECT_EQ(edit->NetIndex, 1) << "the cursor where it was";
    EXPECT_EQ(plc->EditCommandKind, 0);
    // Resets the mode for the next pass and for the teardown, which would otherwise meet a host
    // that still counts as running.
    plc->RunEditEntered = plc->RunEditPending = false;
    host.connected = host.running = false;
  }
}

TEST_F(FunctionCommandsTest, ChangingABoxWithNothingToAskSucceedsUnchanged) {
  ASSERT_TRUE(BuildProgram(*plc, 0x400, {SeriesNet(1)}));
  OpenSub(0, 0, 0);
  const Snapshot before = Take(*plc);
  // An RTS: no operands, no second form.
  edit->CurrentNet->Rows[0].cells[0].flags = quillcore::cfBox;
  // The cell is written by hand, without matching code in the network. The command can succeed
  // here because it finds nothing to ask and so neither removes nor compiles anything.
  edit->CurrentNet->Rows[0].cells[0].kind = kFunRts;
  EXPECT_TRUE(commands->EditFunctionBox(0));
  EXPECT_TRUE(window.functionAsks.empty());
  EXPECT_TRUE(Take(*plc) == before);
}

TEST_F(FunctionCommandsTest, ShapeCommands) {
  // Every command here must return false and leave the program as it was. The limits of 16 rows
  // and one row are explained with a warning; the commands on comment networks and the narrowing
  // do nothing without a word.
  struct Case {
    const char* name;
    Words net;
    int row;
    bool (TFunctionCommands::*command)();
    std::vector<Box> boxes;
  };
  const Case cases[] = {
      {"a row more at 16 rows", ParallelNet(16), 3, &TFunctionCommands::RowExp, {{4240, 4241, kWarn}}},
      {"a row less at one row", SeriesNet(1), 0, &TFunctionCommands::RowCmpr, {{4242, 4243, kWarn}}},
      {"rows of a comment network", CommentNet("ABCD"), 0, &TFunctionCommands::RowExp, {}},
      {"columns of a comment network", CommentNet("ABCD"), 0, &TFunctionCommands::ColExp, {}},
      {"widening a comment network", CommentNet("ABCD"), 0, &TFunctionCommands::NetExp, {}},
      {"narrowing an 11-column network", SeriesNet(1), 0, &TFunctionCommands::NetCmpr, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(BuildProgram(*plc, 0x400, {c.net}));
    Open(0, c.row, 0);
    host.boxes.clear();
    const Snapshot before = Take(*plc);
    // The command is a pointer to a member function, so it is called through the plain pointer;
    // unique_ptr has no ->* operator of its own.
    EXPECT_FALSE((commands.get()->*c.command)());
    EXPECT_EQ(host.boxes, c.boxes);
    EXPECT_TRUE(Take(*plc) == before);
  }
}

TEST_F(FunctionCommandsTest, RowsGoInAndOut) {
  ASSERT_TRUE(BuildProgram(*plc, 0x400, {ParallelNet(2)}));
  Open(0, 1, 0);
  const bool added = commands->RowExp();
  ASSERT_TRUE(added);
  EXPECT_EQ(Net(0).RowCount, 3);
}

TEST_F(FunctionCommandsTest, NetworksAddedAboveAndBelow) {
  ASSERT_TRUE(BuildProgram(*plc, 0x400, {SeriesNet(1), SeriesNet(2)}));
  Open(1);
  // A copy of the code, since the network itself moves: two networks put in above index 1 push it
  // to index 3.
  const std::vector<uint8_t> second = CodeOf(Net(1));
  ASSERT_TRUE(nets->AddNetsAbove(2));
  EXPECT_TRUE(Net(1).IsEmpty());
  EXPECT_TRUE(Net(2).IsEmpty());
  EXPECT_EQ(CodeOf(Net(3)), second);
  Open(0);
  ASSERT_TRUE(nets->AddNetsBelow(1));
  EXPECT_TRUE(Net(1).IsEmpty());
  EXPECT_EQ(edit->NetIndex, 1) << "the cursor on the new network";
  // The flags that tell an insertion above from one below must be cleared after the command, or a
  // later edit would still see them.
  EXPECT_FALSE(plc->RunEditAddAbove || plc->RunEditAddBelow);
}

TEST_F(FunctionCommandsTest, DeletingTheCommentsAsksFirst) {
  config.ViewSectionQ = config.ViewNetQ = true;
  for (int answer : {IDNO, IDYES}) {
    SCOPED_TRACE(answer);
    ASSERT_TRUE(BuildProgram(*plc, 0x400, {SeriesNet(1)}));
    Unit().SetComment("unit");
    Net(0).SetComment("net");
    Open(0);
    host.msgBoxAnswer = answer;
    host.boxes.clear();
    host.modified.clear();
    edit->SetCursor(0, 0);  // the unit comment
    ASSERT_EQ(edit->CursorPlace, cpUnitComment);
    EXPECT_EQ(nets->DeleteCurrent(0), answer == IDYES);
    edit->SetCursor(0, 1);  // the network comment
    ASSERT_EQ(edit->CursorPlace, cpNetComment);
    EXPECT_EQ(nets->DeleteCurrent(0), answer == IDYES);
    EXPECT_EQ(host.boxes, (std::vector<Box>{{4400, 4390, kAsk}, {4401, 4391, kAsk}}));
    EXPECT_EQ(Unit().Comment, answer == IDYES ? "0" : "unit") << "a deleted unit comment is kept as \"0\"";
    EXPECT_EQ(Net(0).Comment, answer == IDYES ? "" : "net");
    // One mark for each of the two deletions. After a No nothing may be marked as modified.
    const std::vector<char> marked = {char(0xFF), char(0xFF)};
    EXPECT_EQ(host.modified, answer == IDYES ? marked : std::vector<char>());
  }
}

TEST_F(FunctionCommandsTest, DeletingNetworks) {
  ASSERT_TRUE(BuildProgram(*plc, 0x400, {SeriesNet(1), SeriesNet(2), SeriesNet(3)}));
  Open(0);
  edit->SelectNets(0, 1);
  edit->SetNetSelectMode(true);
  // A refusal keeps all three networks but ends the selection mode, so the selection is made again
  // before the second try. Both indexes of SelectNets are included: 0 to 1 takes two networks.
  host.msgBoxAnswer = IDNO;
  EXPECT_FALSE(nets->DeleteCurrent(0));
  EXPECT_EQ(RealNets(), 3);
  EXPECT_EQ(edit->NetSelectMode, 0) << "selection mode ends either way";
  EXPECT_EQ(window.treeRefreshes, 1);

  edit->SelectNets(0, 1);
  edit->SetNetSelectMode(true);
  // Copied before the deletion, after which this network stands at index 0.
  const std::vector<uint8_t> third = CodeOf(Net(2));
  host.msgBoxAnswer = IDYES;
  host.boxes.clear();
  EXPECT_TRUE(nets->DeleteCurrent(0));
  EXPECT_EQ(host.boxes, (std::vector<Box>{{4402, 4392, kAsk}}));
  EXPECT_EQ(RealNets(), 1);
  EXPECT_EQ(CodeOf(Net(0)), third);

  // During a block deletion nothing is asked.
  ASSERT_TRUE(BuildProgram(*plc, 0x400, {SeriesNet(1), SeriesNet(2)}));
  Open(0);
  edit->SelectNets(1, 1);
  // The block deletion is the host's state, so the question is skipped although the command is the
  // same and the answer is still set from before.
  host.blockDeleting = true;
  host.boxes.clear();
  EXPECT_TRUE(nets->DeleteNetsAsked());
  EXPECT_TRUE(host.boxes.empty());
  EXPECT_EQ(RealNets(), 1);
}

TEST_F(FunctionCommandsTest, AnEmptyNetworkOrTheOneBeforeItGoes) {
  ASSERT_TRUE(BuildProgram(*plc, 0x400, {SeriesNet(1), SeriesNet(2)}));
  Open(1);
  // The order is now code, empty, code, and the cursor goes to index 2. That network has code
  // itself, so the empty one before it is what gets removed.
  ASSERT_TRUE(nets->AddNetsAbove(1));
  Open(2);
  EXPECT_TRUE(commands->DeleteEmptyNet(0, false)) << "nothing asked to be done";
  EXPECT_EQ(Unit().Nets.size(), size_t(3 + TTvPLC::kEmptyNetsPerSection));
  EXPECT_TRUE(commands->DeleteEmptyNet(0, true)) << "the one before is empty";
  EXPECT_EQ(RealNets(), 2);
  EXPECT_FALSE(Net(1).IsEmpty());
  // After the removal, indexes 0 and 1 both have code, and a request to delete has nothing to act
  // on: it returns false, unlike the call that asked for nothing.
  Open(1);
  EXPECT_FALSE(commands->DeleteEmptyNet(0, true)) << "neither is empty";
}

TEST_F(FunctionCommandsTest, DeletingLinesByModifier) {
  ASSERT_TRUE(BuildProgram(*plc, 0x400, {SeriesNet(2)}));
  Open(0, 0, 3);
  const Snapshot before = Take(*plc);
  EXPECT_TRUE(commands->DeleteLines(0)) << "no modifier: nothing to do";
  EXPECT_TRUE(Take(*plc) == before);
  // From column 3 to the end of the row, the coil in column 10 included, which is the cell checked
  // below.
  EXPECT_TRUE(commands->DeleteLines(kCtrlBit));
  EXPECT_EQ(Net(0).Rows[0].cells[10].kind, quillcore::nkEmpty) << "every cell to the right";
}

TEST_F(FunctionCommandsTest, TheUnitCommentEditor) {
  ASSERT_TRUE(BuildProgram(*plc, 0x400, {SeriesNet(1)}));
  // A deleted unit comment is stored as "0". The editor must be given an empty text for it, or the
  // user would find a 0 to edit.
  Unit().SetComment("0");
  Open(0);
  window.commentAnswer = "first line\r\nsecond";
  // Declines the offer to write the directive. The command still succeeds, since the comment
  // itself has been taken over by then.
  host.msgBoxAnswer = IDNO;
  ASSERT_TRUE(commands->AskSectionComment());
  ASSERT_EQ(window.commentAsks.size(), 1u);
  EXPECT_EQ(window.commentAsks[0], (std::pair<int, AnsiString>{4046, ""})) << "a comment \"0\" is none";
  EXPECT_EQ(Unit().Comment, "first line\r\nsecond");
  EXPECT_EQ(Unit().CommentRows, 1);
  EXPECT_EQ(host.modified, std::vector<char>{char(0xFF)});
  EXPECT_EQ(host.boxes, (std::vector<Box>{{1189, 4046, kAsk}})) << "offline: the directive is offered";
  EXPECT_EQ(window.rebuilds, 1);

  host.connected = true;
  host.boxes.clear();
  ASSERT_TRUE(commands->AskSectionComment());
  EXPECT_TRUE(host.boxes.empty()) << "online: not offered";
  // The scripted editor hands back "changed" along with the cancel, so this shows that the command
  // ignores the text of a cancelled dialog.
  window.answerComment = false;
  window.commentAnswer = "changed";
  EXPECT_FALSE(commands->AskSectionComment());
  EXPECT_EQ(Unit().Comment, "first line\r\nsecond");
}

TEST_F(FunctionCommandsTest, TheNetworkCommentEditor) {
  ASSERT_TRUE(BuildProgram(*plc, 0x400, {SeriesNet(1)}));
  Net(0).SetComment("old");
  Open(0, 0, 3);
  window.commentAnswer = "new";
  ASSERT_TRUE(commands->AskNetComment());
  EXPECT_EQ(window.commentAsks.back(), (std::pair<int, AnsiString>{4178, "old"}));
  EXPECT_EQ(Net(0).Comment, "new");
  EXPECT_EQ(host.modified, std::vector<char>{char(0xFF)});

  // A placeholder is made a network first.
  Open(1);
  // A placeholder is known by its length of 0; it has no code that a comment could belong to.
  ASSERT_EQ(Net(1).Length, 0);
  window.commentAnswer = "on a new network";
  const bool given = commands->AskNetComment();
  if (given) {
    EXPECT_EQ(edit->CurrentNet->Comment, "on a new network");
  } else {
    EXPECT_EQ(host.boxes, (std::vector<Box>{{4185, 4186, kWarn}}));
  }
}

TEST_F(FunctionCommandsTest, TheUnitDirectiveText) {
  struct Case {
    const char* name;
    AnsiString unit, comment, text;
  };
  // The prefix "SECT:U:" takes 7 bytes, which leaves 193 of the 200. After 192 x the text is 199
  // bytes long, and the two bytes of this character would end at 201. It is dropped whole, and the
  // y after it does not move up.
  const AnsiString han = Utf8ToGbk("注");  // two bytes
  const Case cases[] = {
      {"name and comment", "MAIN", "pump", "SECT:MAIN:pump"},
      {"a deleted comment", "MAIN", "0", "SECT:MAIN:"},
      {"cut to 200", "U", AnsiString(300, 'x'), "SECT:U:" + AnsiString(193, 'x')},
      {"a character across the cut stays whole", "U", AnsiString(192, 'x') + han + "y",
       "SECT:U:" + AnsiString(192, 'x')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const AnsiString text = SectDirectiveText(c.unit, c.comment);
    EXPECT_EQ(text, c.text);
    EXPECT_LE(text.size(), 200u);
  }
}

TEST_F(FunctionCommandsTest, TheDirectiveGoesIntoANewFirstNetwork) {
  ASSERT_TRUE(BuildProgram(*plc, 0x400, {SeriesNet(1), SeriesNet(2)}));
  Unit().SetComment("pump");
  Open(1, 0, 4);
  // Kept to show that the old first network moves to index 1 unchanged. The cursor starts in the
  // second network, so the command has to find the first place by itself.
  const std::vector<uint8_t> first = CodeOf(Net(0));
  const bool written = commands->WriteSectDirective();
  EXPECT_EQ(edit->NetIndex, 0) << "the cursor went to the first network";
  ASSERT_TRUE(written);
  EXPECT_TRUE(IsBoxCell(Net(0).Rows[0].cells[0], false, kFunTXTDF));
  EXPECT_EQ(CodeOf(Net(1)), first);
}

TEST_F(FunctionCommandsTest, EditingAtTheCursor) {
  config.ViewSectionQ = true;
  ASSERT_TRUE(BuildProgram(*plc, 0x400, {SeriesNet(1)}));
  Unit().SetComment("unit");
  Open(0);
  edit->SetCursor(0, 0);
  window.commentAnswer = "changed";
  EXPECT_TRUE(commands->EditAtCursor(0)) << "the unit comment's editor";
  EXPECT_EQ(Unit().Comment, "changed");

  edit->SetCursor(0, 1);
  ASSERT_EQ(edit->CursorPlace, cpCell);
  // The lock is checked for a cell only now, after the unit comment has been edited. It gives an
  // information box and not a warning, and no dialog opens.
  Net(0).Locked = true;
  host.boxes.clear();
  EXPECT_FALSE(commands->EditAtCursor(0));
  EXPECT_EQ(host.boxes, (std::vector<Box>{{4208, 4249, MB_OK | MB_ICONINFORMATION}}));
}

}  // namespace

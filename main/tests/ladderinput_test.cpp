// The ladder editor's keyboard, mouse and wheel on the real window offscreen
// (QTest keys and mouse events on its paint panel), with the real code
// engine, program model, instruction database and dialogs.
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWheelEvent>

#include "editor/LadderKeys.h"
#include "editor/core/tests/support/EngineEdits.h"
#include "platform/Gbk.h"
#include "platform/StringTable.h"
#include "support/EditWindow.h"
#include "support/LadderFixture.h"
#include "tvutil/MsgBox.h"

namespace {

using namespace edit_window_test;
using editor_test::ParallelNet;
using editor_test::SeriesNet;
using Box = editor_test::EditorTestHost::Box;

// Adds nothing to EditWindowTest; it only gives these tests a suite of their own. Open builds the
// unit and its window, and Edit, Unit and Net then read the state that the keys and mouse events
// left behind.
class LadderInputTest : public EditWindowTest {};

TEST_F(LadderInputTest, ShiftAThenShiftOInAnEmptyUnit) {
  TFormLadderEdit& window = Open({});
  ASSERT_EQ(Edit().InsertMode, 0);
  Key(Qt::Key_A, Qt::ShiftModifier);
  EXPECT_EQ(Edit().Column, 1);
  Key(Qt::Key_O, Qt::ShiftModifier);
  // Each element takes two bytes. The leading 4 and C are those of the 0x4000 contact and the
  // 0xC100 coil used elsewhere, and the bits that would hold an operand are all set.
  EXPECT_EQ(editor_test::CodeOf(Net(0)), (std::vector<uint8_t>{0x4F, 0xFF, 0xCF, 0xFF}))
      << "a contact and a coil without operands";
  EXPECT_EQ(Edit().Column, 10) << "after a coil the cursor stands in the output column";
  EXPECT_TRUE(host.boxes.empty());
  EXPECT_EQ(window.Input.CursorTimerOn, true) << "the cursor is shown again";
}

TEST_F(LadderInputTest, EnterAddsANetworkInInsertModeAndMovesInOverwriteMode) {
  Open({SeriesNet(1), SeriesNet(2), SeriesNet(3)}, 1);
  const std::vector<uint8_t> second = editor_test::CodeOf(Net(1));
  Edit().InsertMode = 1;
  // With the cursor at the start of network 1 the new network goes in before it, so the coded one
  // moves from index 1 to 2 and the cursor's index has to follow.
  Key(Qt::Key_Return);
  EXPECT_TRUE(Net(1).IsEmpty()) << "added above";
  EXPECT_EQ(editor_test::CodeOf(Net(2)), second);
  EXPECT_EQ(Edit().NetIndex, 2) << "the cursor stays on its network, one line down";
  EXPECT_EQ(Edit().CursorX, 0);

  // Any column other than the first will do here: column 4 of network 2 makes Enter add at index 3
  // and takes the cursor there.
  Edit().SetCursor(4, LineOf(2));
  Key(Qt::Key_Return);
  EXPECT_TRUE(Net(3).IsEmpty()) << "elsewhere added below";
  EXPECT_EQ(Edit().NetIndex, 3);
  EXPECT_EQ(Edit().CursorX, 0);

  Edit().InsertMode = 0;
  // Counted after the two insertions above, so that only an insertion in overwrite mode could
  // change it.
  const size_t nets = Unit().Nets.size();
  Edit().SetCursor(5, LineOf(0));
  Key(Qt::Key_Return);
  EXPECT_EQ(Unit().Nets.size(), nets) << "overwrite mode changes nothing";
  EXPECT_EQ(Edit().NetIndex, 1);
  EXPECT_EQ(Edit().Row, 0);
  EXPECT_EQ(Edit().CursorX, 0);
  Key(Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(Edit().NetIndex, 1) << "other modifiers leave the cursor";
}

TEST_F(LadderInputTest, CtrlDeleteAsksOnlyForACodedNetwork) {
  Open({SeriesNet(1), SeriesNet(2), SeriesNet(3)}, 1);
  Edit().InsertMode = 1;
  Key(Qt::Key_Return);  // an empty network above the second
  ASSERT_TRUE(Net(1).IsEmpty());
  // Enter left the cursor on the coded network, now index 2, so it has to be put back on the empty
  // one before the delete.
  Edit().SetCursor(0, LineOf(1));
  host.boxes.clear();
  Key(Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_TRUE(host.boxes.empty()) << "an empty network goes without a question";
  EXPECT_FALSE(Net(1).IsEmpty());

  // Both codes are taken before the delete because the networks close up: what stood at index 2 is
  // expected at index 1 afterwards. The two differ in length, so they can't be mistaken for each
  // other.
  const std::vector<uint8_t> second = editor_test::CodeOf(Net(1)), third = editor_test::CodeOf(Net(2));
  host.msgBoxAnswer = IDNO;
  Key(Qt::Key_Delete, Qt::ControlModifier);
  // The whole list is compared, so a second question would fail here as well as a missing one.
  EXPECT_EQ(host.boxes, (std::vector<Box>{{4072, 4392, MB_YESNO | MB_ICONQUESTION}}));
  EXPECT_EQ(editor_test::CodeOf(Net(1)), second);
  host.msgBoxAnswer = IDYES;
  Key(Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(editor_test::CodeOf(Net(1)), third) << "a coded network goes after the question";
}

TEST_F(LadderInputTest, InsertTogglesTheModeShownInPanelFour) {
  Open({SeriesNet(1)});
  Key(Qt::Key_Insert);
  EXPECT_EQ(Edit().InsertMode, 1);
  // The panel texts are held as GBK bytes, so the UTF-8 literal has to be converted before it is
  // compared.
  EXPECT_EQ(host.panels[4], Utf8ToGbk("插入"));
  Key(Qt::Key_Insert);
  EXPECT_EQ(Edit().InsertMode, 0);
  EXPECT_EQ(host.panels[4], Utf8ToGbk("覆盖"));
}

TEST_F(LadderInputTest, ShiftAndTheCursorKeysSelectARangeOfNetworks) {
  Open({SeriesNet(1), SeriesNet(2), SeriesNet(3), SeriesNet(4)}, 1);
  Key(Qt::Key_Down, Qt::ShiftModifier);
  Key(Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(SelectedNets(), (std::vector<int>{1, 2, 3})) << "from where the first Shift+Down was pressed";
  EXPECT_EQ(Edit().NetSelectMode, 1);
  Key(Qt::Key_Up, Qt::ShiftModifier);
  EXPECT_EQ(SelectedNets(), (std::vector<int>{1, 2}));
  // The cursor stands on network 2 after Shift+Up; this plain Down takes it to 3 and drops the
  // range. The next Shift+Down therefore anchors at 3, not at the old 1, and reaches 4, a network
  // behind the four given to Open.
  Key(Qt::Key_Down);
  EXPECT_EQ(Edit().NetSelectMode, 0) << "an arrow without Shift ends the range";
  EXPECT_TRUE(SelectedNets().empty());
  Key(Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(SelectedNets(), (std::vector<int>{3, 4})) << "a new range from here";
}

TEST_F(LadderInputTest, BackspaceRemovesAnEmptyNetworkOrTheElementLeftOfTheCursor) {
  Open({SeriesNet(1), SeriesNet(3)}, 1);
  Edit().InsertMode = 1;
  Key(Qt::Key_Return);  // an empty network 1; the cursor stays on the coded one
  ASSERT_TRUE(Net(1).IsEmpty());
  ASSERT_EQ(Edit().NetIndex, 2);
  Edit().InsertMode = 0;
  Key(Qt::Key_Backspace);
  EXPECT_FALSE(Net(1).IsEmpty()) << "the empty network before it went";
  EXPECT_EQ(Edit().NetIndex, 1) << "the cursor moved up a line, with its network";
  EXPECT_EQ(Edit().CursorY, 1);

  Edit().SetCursor(2, LineOf(1));
  Key(Qt::Key_Backspace);
  // The cell is emptied in place: had the rest of the row closed up, X2 from column 2 would stand
  // here.
  EXPECT_EQ(Net(1).Rows[0].cells[1].kind, quillcore::nkEmpty) << "X1 left of the cursor deleted";
  EXPECT_EQ(Edit().Column, 1);
}

TEST_F(LadderInputTest, WithAToolLettersSelectToolsAndOperandLettersBeep) {
  TFormLadderEdit& window = Open({SeriesNet(1), {}});
  const std::vector<uint8_t> before = editor_test::CodeOf(Net(0));
  window.SetCursorTool(1);
  Key(Qt::Key_B);
  Key(Qt::Key_O);
  EXPECT_EQ(window.CurTool, 5);
  // The first entry comes from SetCursorTool itself; B then selects tool 2 and O tool 5.
  EXPECT_EQ(host.toolButtons, (std::vector<uint16_t>{1, 2, 5}));
  for (int key : {Qt::Key_M, Qt::Key_X, Qt::Key_Y}) Key(key);
  EXPECT_EQ(host.beeps, 3);
  EXPECT_EQ(window.CurTool, 5);
  EXPECT_EQ(editor_test::CodeOf(Net(0)), before) << "nothing placed";
  Key(Qt::Key_Escape);
  EXPECT_EQ(window.CurTool, 0) << "Esc goes back to the cursor tool";
  EXPECT_EQ(host.toolButtons.back(), 0);
  EXPECT_EQ(window.TvPaintPanel->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(LadderInputTest, ATheWheelScrollsThreeCellsANotch) {
  // Forty networks make the unit taller than the window. With a disabled scroll bar the values
  // below would mean nothing, hence the assertion that follows.
  std::vector<Words> nets(40, SeriesNet(1));
  TFormLadderEdit& window = Open(nets);
  ASSERT_TRUE(window.ScrollBarV->isEnabled());
  auto wheel = [&](int delta) {
    // The pixel delta stays empty and only the angle delta is given, in Qt's unit of 120 for one
    // wheel notch.
    QWheelEvent event(QPointF(50, 50), window.TvPaintPanel->mapToGlobal(QPoint(50, 50)), QPoint(),
                      QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(window.TvPaintPanel, &event);
  };
  wheel(-120);
  EXPECT_EQ(window.ScrollBarV->value(), 3 * kRow);
  // Half a notch is 1.5 cells and counts as 1, so 3 becomes 4. The lost half isn't saved up: a
  // full notch back gives 4 - 3 = 1, where a carried remainder would have left the view at 2.
  wheel(-60);
  EXPECT_EQ(window.ScrollBarV->value(), 4 * kRow) << "whole cells, truncated";
  wheel(120);
  EXPECT_EQ(window.ScrollBarV->value(), kRow);
}

TEST_F(LadderInputTest, APressMustMoveEightPixelsBeforeItDragsNetworks) {
  Open({SeriesNet(1), SeriesNet(2), SeriesNet(3)});
  const QPoint down = CellPoint(3, 1);
  Press(down);
  EXPECT_EQ(Edit().NetIndex, 1);
  // The distance is the sum of both axes: 4 + 3 = 7 stays below the limit and 5 + 3 = 8 reaches
  // it. Measured in a straight line, neither move would come to 8.
  DragTo(down + QPoint(4, 3));
  EXPECT_EQ(Edit().NetSelectMode, 0) << "7 pixels is no drag";
  DragTo(down + QPoint(5, 3));
  EXPECT_EQ(Edit().NetSelectMode, 1);
  EXPECT_EQ(SelectedNets(), std::vector<int>{1});
  DragTo(CellPoint(3, 2));
  EXPECT_EQ(SelectedNets(), (std::vector<int>{1, 2})) << "the range follows the mouse";
  Release(CellPoint(3, 2));
  EXPECT_TRUE(form->IsActiveEditor);

  // A press in the band left of the cells selects its network at once;
  // Ctrl+click then toggles single networks.
  Press(CellPoint(-1, 0));
  EXPECT_EQ(SelectedNets(), std::vector<int>{0});
  Press(CellPoint(4, 2), Qt::ControlModifier);
  EXPECT_EQ(SelectedNets(), (std::vector<int>{0, 2}));
  // The anchor is still network 0 from the press in the band. Had the Ctrl+click moved it to 2,
  // the range would be 1 to 2. The range also replaces the earlier selection, so 2 drops out.
  Press(CellPoint(4, 1), Qt::ShiftModifier);
  EXPECT_EQ(SelectedNets(), (std::vector<int>{0, 1})) << "Shift+click: from the anchor to here";
  Press(CellPoint(4, 1));
  EXPECT_EQ(Edit().NetSelectMode, 0) << "a plain click on the cells ends it";
}

TEST_F(LadderInputTest, AToolClickPlacesAndTheLockedNetworkRefuses) {
  // A locked block shows only its directive network; the cursor can stand on it.
  TFormLadderEdit& window = Open({SeriesNet(3), ladder_test::TextDefinition("BLOCKS:"), SeriesNet(1)});
  window.SetCursorTool(2);
  Press(CellPoint(1, 0), Qt::ShiftModifier);
  EXPECT_EQ(Net(0).Rows[0].cells[1].kind, quillcore::nkContactNot) << "Shift: the kind changes, X1 stays";
  EXPECT_EQ(Net(0).Rows[0].cells[1].slotA, 1);

  Net(1).Locked = true;
  const std::vector<uint8_t> locked = editor_test::CodeOf(Net(1));
  host.boxes.clear();
  Press(CellPoint(0, 1), Qt::ShiftModifier);
  // Shows that the press did reach the locked network; without this, the unchanged code below
  // could just mean that the click landed elsewhere.
  ASSERT_EQ(Edit().NetIndex, 1);
  EXPECT_EQ(host.boxes, (std::vector<Box>{{4208, 4249, MB_OK | MB_ICONINFORMATION}}));
  EXPECT_EQ(editor_test::CodeOf(Net(1)), locked);
  EXPECT_TRUE(window.Input.CursorTimerOn) << "the cursor is shown again after the refusal";
}

TEST_F(LadderInputTest, SpaceOpensTheElementDialogOfTheCell) {
  Open({SeriesNet(2)}, 0, 0, 1);
  // The handler has to be set before the key is sent, because the dialog is opened and answered
  // while Key is still running. A failed ASSERT inside it leaves only the handler, not the test.
  OnNextDialog([](QDialog&) {
    ASSERT_NE(FormDiscrete, nullptr);
    EXPECT_EQ(FormDiscrete->EditName->text(), "X1");
    FormDiscrete->EditName->setText("X7");
    QTest::keyClick(FormDiscrete->EditName, Qt::Key_Return);
  });
  Key(Qt::Key_Space);
  // Only the middle word differs from the network as built: the contact's operand number goes from
  // 1 to 7, while X0 and the coil keep their codes.
  EXPECT_EQ(editor_test::CodeOf(Net(0)), editor_test::Bytes({0x4000, 0x8007, 0xC100})) << "changed in place";
}

TEST_F(LadderInputTest, ADoubleClickOnTheUnitCommentOpensItsEditor) {
  config.ViewSectionQ = true;
  Open({SeriesNet(1)});
  Unit().SetComment("old");
  Edit().CountLines();
  Edit().SetCursor(0, 0);
  ASSERT_EQ(Edit().CursorPlace, cpUnitComment);
  host.msgBoxAnswer = IDNO;  // no unit directive
  OnNextDialog([](QDialog& dialog) {
    ASSERT_EQ(&dialog, FormEditSectionQ);
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("程序单元批注"));
    EXPECT_EQ(FormEditSectionQ->Memo->toPlainText(), "old");
    FormEditSectionQ->Memo->setPlainText("pump\nstation");
    Shot(dialog, "TFormEditSectionQ");
    dialog.accept();
  });
  Mouse(QEvent::MouseButtonDblClick, CellPoint(2, 0), Qt::LeftButton, Qt::LeftButton);
  // The memo separates lines with a bare line feed, while the unit keeps its comment with carriage
  // return and line feed.
  EXPECT_EQ(Unit().Comment, "pump\r\nstation");
  EXPECT_EQ(host.modified, std::vector<char>{char(0xFF)});
}

TEST_F(LadderInputTest, ShiftTOpensTheTimerDialogWithTTyped) {
  Open({SeriesNet(1), {}}, 1, 0, 0);
  // Both counts are set to zero before the dialog opens, so that T5 falls among the 1 s timers
  // whatever the project's defaults are.
  PLC->ProjectMem->SetTimer001Count(0);
  PLC->ProjectMem->SetTimer01Count(0);
  QString typed, caption;
  OnNextDialog([&](QDialog& dialog) {
    ASSERT_EQ(&dialog, FormFunTC);
    // Delivers the events still queued for the edit field before its text is read; a letter that
    // was posted but not yet handled would otherwise be missed.
    QCoreApplication::sendPostedEvents(FormFunTC->Edit1);
    typed = FormFunTC->Edit1->text();
    QTest::keyClicks(FormFunTC->Edit1, "5");
    caption = FormFunTC->PanelCaption->text();
    QTest::keyClick(FormFunTC->Edit1, Qt::Key_Down);
    QTest::keyClicks(FormFunTC->Edit2, "100");
    FormFunTC->BitBtnOK->click();
  });
  Key(Qt::Key_T, Qt::ShiftModifier);
  EXPECT_EQ(typed, "T") << "the element's letter stands typed";
  EXPECT_EQ(caption, "T (1S)") << "no 0.01 s or 0.1 s timers are configured";
  // The cursor stood in column 0, yet the box starts at column 7; the seven cells before it are
  // filled with line so that the box is connected to the left side.
  for (int column = 0; column < 7; ++column) EXPECT_EQ(Net(1).Rows[0].cells[column].kind, quillcore::nkLine);
  EXPECT_TRUE(IsBoxCell(Net(1).Rows[0].cells[7], true, 2));
  EXPECT_EQ(Net(1).Rows[0].cells[8].slotB, 5);
}

TEST_F(LadderInputTest, TabStaysOnThePanel) {
  TFormLadderEdit& window = Open({SeriesNet(1)});
  window.show();
  // Qt reports a focus widget only for the active window, so the window must be shown and active
  // before the focus check can say anything. Tab would normally pass the focus on to another
  // widget.
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  window.TvPaintPanel->setFocus();
  Key(Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), window.TvPaintPanel);
}

TEST(LadderKeys, TheKeyTable) {
  struct Case {
    int qt;
    uint16_t vk;
  };
  // Several Qt keys share one Windows virtual-key code, since Qt names the symbol or the keypad
  // variant and Windows the key: Comma and Less both give 188, Return and Enter 13, Tab and
  // Backtab 9. The last case checks that a key without an entry gives 0.
  const Case cases[] = {
      {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9},      {Qt::Key_Backtab, 9}, {Qt::Key_Return, 13},
      {Qt::Key_Enter, 13},    {Qt::Key_Escape, 27},  {Qt::Key_Space, 32},  {Qt::Key_PageUp, 33},
      {Qt::Key_Down, 40},     {Qt::Key_Insert, 45},  {Qt::Key_Delete, 46}, {Qt::Key_0, 0x30},
      {Qt::Key_9, 0x39},      {Qt::Key_A, 0x41},     {Qt::Key_Z, 0x5A},    {Qt::Key_Comma, 188},
      {Qt::Key_Less, 188},    {Qt::Key_Period, 190}, {Qt::Key_Slash, 191}, {Qt::Key_F4, 0x73},
      {Qt::Key_Launch0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(VirtualKeyOf(c.qt), c.vk) << std::hex << c.qt;
}

}  // namespace

// Operations of the ladder editor window on real windows offscreen over the
// real engine and model, with the link and the data tables recorded: jumps,
// what the cursor is on, box tables, element commands, help and breakpoint
// places, popup menus, hover hints and the RUN-mode block commands.
#include <QCursor>
#include <QFontMetrics>
#include <QMenu>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <cstdlib>

#include "editor/core/EditorCodes.h"
#include "editor/core/TTvSectionEdit.h"
#include "model/TableType.h"
#include "model/tests/support/ProgramImages.h"
#include "platform/QtGbk.h"
#include "support/LadderFixture.h"
#include "tvplcdb/FunDB.h"
#include "tvutil/MsgBox.h"
#include "tvwin/PaintPanel.h"

// The case tables below are laid out by hand, one case a line.
// clang-format off
namespace {

using namespace ladder_test;
using editor_test::kX0;
using editor_test::ParallelNet;
using editor_test::SeriesNet;
using Box = editor_test::EditorTestHost::Box;
using quillcore::NodeCell;

// Seeds a network that carries just the label, compiles it, and returns its words in the form
// Build takes for one network.
Words Label(const std::string& name) {
  return model_test::WordsOf(model_test::CompileNet(model_test::LabelSeed(name)));
}

// The data tables and the link's end, recorded.
class Services final : public EditorTables, public EditorLinkControl {
 public:
  // Tables that already exist, keyed by type and reference together. A key not entered here gives
  // an empty name, which is how a test says the table has yet to be made.
  std::map<std::pair<uint32_t, AnsiString>, AnsiString> existing;
  // One log for both interfaces, so the order between table calls and link calls can be compared
  // as well.
  std::vector<AnsiString> calls;
  AnsiString FindByTypeRef(uint32_t type, const AnsiString& ref) override {
    const auto it = existing.find({type, ref});
    return it != existing.end() ? it->second : AnsiString();
  }
  void SetTableParameter(const AnsiString& name, uint16_t parameter) override {
    calls.push_back(Format("param %s %u", name.c_str(), parameter));
  }
  void OpenTableEditor(const AnsiString& name, const AnsiString& position) override {
    calls.push_back(Format("open %s [%s]", name.c_str(), position.c_str()));
  }
  void AddTable(uint32_t type, const AnsiString& ref, uint16_t parameter, const AnsiString& position,
                bool loading) override {
    // The last number is the loading flag. In the cases below it is 1 for a table added online and
    // 0 for one added offline.
    calls.push_back(Format("add %08X %s %u [%s] %d", type, ref.c_str(), parameter, position.c_str(), int(loading)));
  }
  void AddInstructionTable(uint32_t type, const AnsiString& ref, uint16_t parameter,
                           const AnsiString& position) override {
    calls.push_back(Format("instr %08X %s %u [%s]", type, ref.c_str(), parameter, position.c_str()));
  }
  void CloseLink() override { calls.push_back("close link"); }
  void SetLinkState(int state) override { calls.push_back(Format("link state %d", state)); }
  void SetRunPopups(bool running) override { calls.push_back(Format("popups %d", int(running))); }
};

class WindowOpsTest : public LadderTest {
 protected:
  // Builds the window on first use and returns the same one afterwards. Build has to run first,
  // since the form takes the program and opens its main unit; network flags such as Locked are set
  // before the first call where opening should see them.
  TFormLadderEdit& Window() {
    if (forms.empty()) {
      EditorHost h = host.Editor();
      h.tables = &services;
      h.linkControl = &services;
      auto form = std::make_unique<TFormLadderEdit>(nullptr, h, *plc, config);
      // The forms list owns the window through a unique_ptr, so a close must not delete it too.
      // Tests can then still ask a closed window whether it is visible.
      form->setAttribute(Qt::WA_DeleteOnClose, false);
      form->resize(700, 300);
      // Lays the children out at the new size without showing the window, as most tests never show
      // it.
      form->layout()->activate();
      form->OpenSection(MainUnit());
      forms.push_back(std::move(form));
    }
    return *forms.front();
  }
  TTvSectionEdit& Edit() { return *Window().CurEdit; }
  // Takes row before column, while GotoNet takes column before row. A failed assertion here
  // returns from this helper only; the test itself runs on.
  void At(int net, int row, int column) { ASSERT_TRUE(Window().GotoNet(net, column, row)); }
  // A function box drawn by hand into network net: its first cell at row 0,
  // column 7, with slot A of the second cell and slots B, C, D below it.
  void PutBox(int net, uint8_t function, uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
    auto& rows = Net(net).Rows;
    // Slot D lies in the third row, so the network must have at least three. ParallelNet(3) meets
    // this.
    ASSERT_GE(rows.size(), 3u);
    NodeCell& origin = rows[0].cells[7];
    // Clears what an earlier case left in the cell; the four slots need no clearing because each
    // call overwrites them all.
    origin = {};
    origin.flags = quillcore::cfBox;
    origin.kind = function;
    // Slots are signed, so 0xFFFF is stored as -1. The case with a constant in place of a register
    // relies on that value.
    rows[0].cells[8].slotA = int16_t(a);
    rows[1].cells[8].slotB = int16_t(b);
    rows[1].cells[8].slotA = int16_t(c);
    rows[2].cells[8].slotB = int16_t(d);
    // Places the cursor by setting the editor's fields directly, since the box was drawn into the
    // cells and never compiled.
    Edit().CursorPlace = cpCell;
    Edit().CurrentNet = &Net(net);
    Edit().Row = 0;
    Edit().Column = 7;
  }

  Services services;
};

TEST_F(WindowOpsTest, GotoNetOnALockedNetworkLandsOnTheVisibleOneBefore) {
  Build({SeriesNet(2), ParallelNet(2), SeriesNet(3), SeriesNet(4)});
  // Networks 2 and 3 are both locked, so a jump to 3 has to pass over 2 as well and ends on 1. The
  // row 1 and column 4 asked for are dropped, and the cursor goes to the network's first cell.
  Net(2).Locked = Net(3).Locked = true;
  Window();
  At(3, 1, 4);
  EXPECT_EQ(Edit().NetIndex, 1);
  EXPECT_EQ(Edit().Row, 0);
  EXPECT_EQ(Edit().CursorX, 0);
}

TEST_F(WindowOpsTest, GotoLabelComparesExactlyAndSkipsLockedNetworks) {
  // LOOP is network 1 and HIDDEN is network 3. Locking network 3 makes its label unreachable even
  // though the name matches exactly.
  Build({SeriesNet(2), Label("LOOP"), SeriesNet(3), Label("HIDDEN"), SeriesNet(2)});
  Net(3).Locked = true;
  Window();
  EXPECT_FALSE(Window().GotoLabel("loop")) << "case matters";
  EXPECT_FALSE(Window().GotoLabel("HIDDEN"));
  ASSERT_TRUE(Window().GotoLabel("LOOP"));
  EXPECT_EQ(Edit().NetIndex, 1);
  EXPECT_EQ(Edit().CursorX, 0);
  EXPECT_EQ(Edit().Row, 0);
}

TEST_F(WindowOpsTest, WhatTheCursorIsOn) {
  // Three networks: a series of contacts, a MOV box, and an empty one whose Length is 0.
  Build({SeriesNet(3), {0x4009, 0xF5AC, 100, RegisterWord("R100")}, {}});
  Window();
  At(0, 0, 1);
  EXPECT_TRUE(Window().IsCursorOnElement());
  EXPECT_EQ(Window().GetCursorRefText(), "X1");
  EXPECT_EQ(Window().GetFunctionHelpId(), 160);
  At(0, 0, 5);  // a line
  EXPECT_FALSE(Window().IsCursorOnElement());
  EXPECT_EQ(Window().GetCursorRefText(), "");
  EXPECT_EQ(Window().GetFunctionHelpId(), 160);

  At(1, 0, 7);  // the MOV box
  // Reads the column back from the editor instead of assuming 7, so the check holds for the cell
  // the cursor really came to rest on.
  ASSERT_TRUE(IsInstructionCell(Net(1).Rows[0].cells[Edit().Column]));
  const TFunData* mov = BoxDataOf(Net(1).Rows[0].cells[Edit().Column]);
  ASSERT_NE(mov, nullptr);
  // A help context of 0 means the function has no page of its own, and the general page 160 stands
  // in, as it does for contacts and lines.
  EXPECT_EQ(Window().GetFunctionHelpId(), mov->helpContext != 0 ? mov->helpContext : 160);
  uint16_t start = 0, length = 0;
  ASSERT_TRUE(Window().GetBreakpointNet(start, length));
  EXPECT_EQ(start, Net(1).Start);
  EXPECT_EQ(length, Net(1).Length);

  At(2, 0, 0);
  ASSERT_EQ(Net(2).Length, 0);
  EXPECT_FALSE(Window().GetBreakpointNet(start, length));
  // Comparing the whole list also proves that the earlier successful calls showed no box; only the
  // empty network raised one.
  EXPECT_EQ(host.boxes, (std::vector<Box>{{1038, 1026, MB_ICONINFORMATION}}));
}

TEST_F(WindowOpsTest, ElementCommandsSendTheElementAndItsOperation) {
  Build({{0x4005, 0xC100}});  // ORG X5, OUT Y0
  Window();
  At(0, 0, 0);
  ASSERT_TRUE(Window().NodeEnable());
  ASSERT_TRUE(Window().ForceOff());
  // Column 10 holds the coil, so the next two commands must name Y0 and no longer X5.
  At(0, 0, 10);
  ASSERT_TRUE(Window().NodeDisable());
  ASSERT_TRUE(Window().ForceOn());
  // The messages follow the order of the calls: enable sends 102, force off 104, disable 101 and
  // force on 103, each followed by the element with a four-digit number.
  EXPECT_EQ(host.sent, (std::vector<AnsiString>{"102X0005", "104X0005", "101Y0000", "103Y0000"}));
  At(0, 0, 4);  // a line: nothing is sent
  EXPECT_FALSE(Window().ForceOn());
  EXPECT_EQ(host.sent.size(), 4u);
}

TEST_F(WindowOpsTest, TheDataTableOfAFunctionBox) {
  Build({ParallelNet(3)});
  Window();
  const uint16_t r100 = RegisterWord("R100"), d200 = RegisterWord("D200"), r7 = RegisterWord("R7");
  // Fields a to d are the box's slots from top to bottom, online sets the link, and yes answers
  // the question asked before a table is made online. An empty calls list means the box has no
  // table to open.
  struct Case {
    const char* what;
    uint8_t function;
    uint16_t a, b, c, d;
    bool online, yes;
    std::vector<AnsiString> calls;
  };
  // In the HSPSO case slot A is 3, B is R100 and C is D200. With the question refused the log
  // reads "instr 20000010 R100 3 [D200]": the table is named by R100, takes 3 as parameter and
  // D200 as position. CLINK has a port and a mode first, so its table and position come from slots
  // C and D.
  const std::vector<Case> cases = {
      {"CLINK mode 3 on port 1", 151, 1, 3, r100, d200, false, false, {}},
      {"CLINK mode 3 on port 2 offline", 151, 2, 3, r100, d200, false, false,
       {"add 20000004 R100 0 [D200] 0"}},
      {"CLINK user link, online, created on yes", 151, 0, 1, r100, d200, true, true,
       {"add 20000020 R100 0 [D200] 1"}},
      {"HSPSO online, refused question: the instruction's own table", 140, 3, r100, d200, 0, true, false,
       {"instr 20000010 R100 3 [D200]"}},
      {"ASCWR offline", 94, 0, r7, 0, 0, false, false, {"add 00000001 R7 0 [] 0"}},
      {"ASCWR not in mode 0", 94, 1, r7, 0, 0, false, false, {}},
      {"LINK1 does no high-speed link", 97, 3, r100, d200, 0, false, false, {}},
      {"LINK2 high-speed link offline", 96, 3, r100, d200, 0, false, false, {"add 20000004 R100 0 [D200] 0"}},
      {"MPARA online, yes: no position, no parameter", 141, 7, r100, d200, 0, true, true,
       {"add 10000008 R100 0 [] 1"}},
      {"MHSPO offline: the parameter waits for the link", 147, 2, r100, d200, 0, false, false,
       {"add 20000100 R100 0 [D200] 0"}},
      {"M-BUS with a constant where a register belongs", 150, 0, 0xFFFF, d200, 0, false, false, {}},
      {"CLINK mode 4", 151, 2, 4, r100, d200, false, false, {}},
  };
  for (const Case& c : cases) {
    // Window, host and services are shared by all the cases, so both logs start empty for each
    // one.
    services.calls.clear();
    host.boxes.clear();
    host.connected = c.online;
    host.answers[7098] = c.yes ? IDYES : IDNO;
    PutBox(0, c.function, c.a, c.b, c.c, c.d);
    // CanZoom must agree with what ZoomTable then does. The logs are compared after both calls, so
    // a CanZoom that added a table or showed a box would fail the case.
    EXPECT_EQ(Window().CanZoom(), !c.calls.empty()) << c.what;
    EXPECT_EQ(Window().ZoomTable(), !c.calls.empty()) << c.what;
    EXPECT_EQ(services.calls, c.calls) << c.what;
    // Only CLINK mode 3 on a port other than 2 brings the warning. Mode 4 is turned down without a
    // box.
    const bool warned = c.function == 151 && c.b == 3 && c.a != 2;
    // At most one box is expected: the port warning, or online the question before a table is
    // made. Offline the table is added without asking.
    EXPECT_EQ(host.boxes.size(), size_t(warned || (c.online && !c.calls.empty()))) << c.what;
    if (warned) {
      EXPECT_EQ(host.boxes[0], (Box{4236, 4232, MB_ICONEXCLAMATION}));
    }
  }

  // An existing table opens: online with the box's parameter and position.
  services.existing[{ttMotionC, "R100"}] = "MOTION";
  // Slot A is 5, which becomes the parameter written before the table opens. Offline no parameter
  // is written and the position stays empty.
  PutBox(0, 140, 5, r100, d200, 0);
  services.calls.clear();
  host.connected = true;
  ASSERT_TRUE(Window().ZoomTable());
  EXPECT_EQ(services.calls, (std::vector<AnsiString>{"param MOTION 5", "open MOTION [D200]"}));
  services.calls.clear();
  host.connected = false;
  ASSERT_TRUE(Window().ZoomTable());
  EXPECT_EQ(services.calls, (std::vector<AnsiString>{"open MOTION []"}));
}

TEST_F(WindowOpsTest, ClosingTheLastTabClosesTheWindow) {
  Build({SeriesNet(2)});
  ASSERT_TRUE(plc->AddSection(true, "SECOND"));
  // The main unit is already on tab 0, so SECOND becomes tab 1 and is the one left when tab 0 is
  // closed.
  Window().OpenSection(plc->FindSection("SECOND"));
  Window().show();
  ASSERT_EQ(Window().TabSet->count(), 2);
  Window().TabSet->setCurrentIndex(0);
  Window().PMCloseWindowClick();
  EXPECT_EQ(Window().TabSet->count(), 1);
  EXPECT_EQ(Window().GetCurrentSectionName(), "SECOND");
  EXPECT_TRUE(Window().isVisible());
  Window().PMCloseWindowClick();
  EXPECT_FALSE(Window().isVisible());
}

// --- popup menus and hover ---

TEST_F(WindowOpsTest, TheRightClickChoosesTheMenu) {
  Build({SeriesNet(2), SeriesNet(3)});
  TFormLadderEdit& w = Window();
  At(0, 0, 1);
  // The left edge of column 1, just right of the band. The x of 5 used first lies within the band.
  const int cells = kMargin + kCell;
  EXPECT_EQ(w.ChoosePopupMenu(5), w.PopupMenuNetEdit);
  EXPECT_EQ(w.ChoosePopupMenu(cells), w.PopupMenuStop);
  // While the controller runs, the CPU type decides between the two run menus: 0x300 gets
  // PopupMenuRun and 0x400 gets PopupMenuRERun.
  host.connected = host.running = true;
  host.cpuType = 0x300;
  EXPECT_EQ(w.ChoosePopupMenu(cells), w.PopupMenuRun);
  host.cpuType = 0x400;
  EXPECT_EQ(w.ChoosePopupMenu(cells), w.PopupMenuRERun);
  // A network of the open block, whatever the controller does.
  plc->RunEditEntered = true;
  Net(0).EditFlags[efInBlock] = 1;
  EXPECT_EQ(w.ChoosePopupMenu(cells), w.PopupMenuREStop);
  host.running = false;
  EXPECT_EQ(w.ChoosePopupMenu(cells), w.PopupMenuREStop);
  // Without a current network no menu fits, even though the block is still open.
  Edit().CurrentNet = nullptr;
  EXPECT_EQ(w.ChoosePopupMenu(cells), w.PopupMenuNone);
}

TEST_F(WindowOpsTest, MenusArePreparedAndCancelAPendingHover) {
  Build({SeriesNet(2)});
  TFormLadderEdit& w = Window();
  w.ChoosePopupMenu(0);
  auto* control = w.PopupMenuStop->findChild<QMenu*>("PMControl");
  ASSERT_NE(control, nullptr);
  At(0, 0, 5);  // a line
  // Stands for a hover hint about to appear; preparing a menu has to stop it, or the hint could
  // come up over the open menu.
  w.TimerView->start();
  w.PreparePopup(w.PopupMenuStop);
  EXPECT_FALSE(w.TimerView->isActive());
  // The control submenu acts on an element, so it is hidden on a line and comes back once the
  // cursor is on a contact.
  EXPECT_FALSE(control->menuAction()->isVisible());
  At(0, 0, 0);
  w.PreparePopup(w.PopupMenuStop);
  EXPECT_TRUE(control->menuAction()->isVisible());
  // The simulation items of the band's menu only while simulating.
  auto* breakpoints = w.PopupMenuNetEdit->findChild<QAction*>("ActionSimuAddDelBrkPt");
  ASSERT_NE(breakpoints, nullptr);
  w.PreparePopup(w.PopupMenuNetEdit);
  EXPECT_FALSE(breakpoints->isVisible());
  host.simulating = true;
  w.PreparePopup(w.PopupMenuNetEdit);
  EXPECT_TRUE(breakpoints->isVisible());
  // Opened, every caption shows whole. QUILLON_MENU names a file to look at it in.
  w.PopupMenuStop->popup(QPoint(10, 10));
  // The menu has to be on screen before its items' geometry can be measured.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.PopupMenuStop));
  const QFontMetrics metrics(w.PopupMenuStop->font());
  for (QAction* item : w.PopupMenuStop->actions()) {
    if (!item->isVisible() || item->isSeparator()) continue;
    EXPECT_GE(w.PopupMenuStop->actionGeometry(item).width(), metrics.horizontalAdvance(item->text()))
        << item->text().toStdString();
  }
  if (const char* file = std::getenv("QUILLON_MENU")) w.PopupMenuStop->grab().save(file);
  w.PopupMenuStop->close();
  // Tool items carry their tool code.
  auto* gateB = w.PopupMenuStop->findChild<QAction*>("ActionGateB");
  ASSERT_NE(gateB, nullptr);
  // The number comes from the action's data, so the tool is found without relying on the caption.
  EXPECT_EQ(gateB->data().toInt(), 2);
}

TEST_F(WindowOpsTest, RestingOnAContactHintsItsCommentAndDescription) {
  Build({{0x4005, 0xC100}, SeriesNet(3)});  // ORG X5, OUT Y0
  // Only X5 gets a record, with the comment in GBK as the program keeps it. Y0 has none, which the
  // check on column 10 below uses.
  plc->DocList["X5"] = {ToGbk(QString::fromUtf8("启动")), "motor start"};
  TFormLadderEdit& w = Window();
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  // Puts the pointer and the remembered hint position on the centre of a cell, then calls the
  // timer's handler directly instead of waiting for the delay. Column 0, row 0 gives x = kMargin +
  // kCell / 2 and y = kRow / 2.
  auto restOn = [&](int column, int row) {
    const QPoint at(kMargin + column * kCell + kCell / 2, row * kRow + kRow / 2);
    w.HintMouseX = at.x();
    w.HintMouseY = at.y();
    // The point is counted from inside the panel's frame, so the corner of the contents is added
    // before mapping to the screen.
    QCursor::setPos(w.TvPaintPanel->mapToGlobal(w.TvPaintPanel->contentsRect().topLeft() + at));
    w.TimerViewTimer();
    return w.TvPaintPanel->toolTip();
  };
  // Skips only when the hint is empty and the pointer still reads (0, 0). An empty hint with a
  // real pointer position goes on and fails below.
  if (restOn(0, 0).isEmpty() && QCursor::pos() == QPoint()) GTEST_SKIP() << "this platform keeps no pointer position";
  EXPECT_EQ(restOn(1, 0), "") << "a line";
  EXPECT_EQ(restOn(0, 0), QString::fromUtf8("[启动]\nmotor start"));
  // With this setting at 1 the bracketed comment is left out and the description stands alone.
  config.ViewDeviceQ = 1;
  restOn(1, 0);  // another cell first: the same cell again is not prepared anew
  EXPECT_EQ(restOn(0, 0), "motor start");
  config.ViewDeviceQ = 0;
  // An element without a comment record clears the hint.
  EXPECT_EQ(restOn(10, 0), "");
  // Over the band no hint either.
  restOn(0, 0);
  // The hint was just set again on the contact, so an empty text here shows that the band clears
  // it.
  const QPoint band(5, kRow / 2);
  w.HintMouseX = band.x();
  w.HintMouseY = band.y();
  QCursor::setPos(w.TvPaintPanel->mapToGlobal(w.TvPaintPanel->contentsRect().topLeft() + band));
  w.TimerViewTimer();
  EXPECT_EQ(w.TvPaintPanel->toolTip(), "");
}

// --- the RUN-mode block commands ---

TEST_F(WindowOpsTest, WithoutABlockWriteAndAbandonDoNothing) {
  Build({SeriesNet(2)});
  // With no block open both commands report success without asking, so a caller can go on as if
  // the block were settled.
  EXPECT_TRUE(Window().SaveRunEditBlock());
  EXPECT_TRUE(Window().AbandonRunEditBlock());
  EXPECT_TRUE(host.boxes.empty());
}

TEST_F(WindowOpsTest, TheBlockIsWrittenOnlyFromItsOwnUnit) {
  Build({SeriesNet(2), SeriesNet(3)});
  ASSERT_TRUE(plc->AddSection(true, "SECOND"));
  TFormLadderEdit& w = Window();
  w.OpenSection(plc->FindSection("SECOND"));
  // Sets up an open block by hand, recorded as begun in the main unit, while the window shows
  // SECOND.
  plc->RunEditEntered = plc->RunEditPending = true;
  plc->RunEditBlockStart = {0, MainUnit()->Start, 1, 0, 0};
  // Both questions are answered yes, so the refusals that follow come from the unit check and not
  // from the user.
  host.answers[4467] = host.answers[4468] = IDYES;
  ASSERT_EQ(w.TabSet->currentIndex(), 1);
  EXPECT_FALSE(w.SaveRunEditBlock());
  EXPECT_FALSE(w.AbandonRunEditBlock());
  // Each command asks first and checks the unit afterwards, so a question and a refusal appear in
  // pairs.
  EXPECT_EQ(host.boxes, (std::vector<Box>{{4467, 4321, MB_YESNO | MB_ICONQUESTION},
                                          {4247, 4245, MB_ICONEXCLAMATION},
                                          {4468, 4321, MB_YESNO | MB_ICONQUESTION},
                                          {4247, 4245, MB_ICONEXCLAMATION}}));
  EXPECT_TRUE(plc->RunEditEntered) << "the block stays open";
  // The unit moved since the block began.
  host.boxes.clear();
  w.TabSet->setCurrentIndex(0);
  // The right tab is in front now, but the recorded start is 2 higher than the unit's real one.
  // That brings message 4254 in place of 4247.
  plc->RunEditBlockStart.UnitStart = uint16_t(MainUnit()->Start + 2);
  EXPECT_FALSE(w.SaveRunEditBlock());
  EXPECT_EQ(host.boxes.back(), (Box{4254, 4245, MB_ICONEXCLAMATION}));
  // No to the question leaves it too.
  host.answers[4467] = IDNO;
  EXPECT_FALSE(w.SaveRunEditBlock());
  EXPECT_TRUE(plc->RunEditEntered);
}

TEST_F(WindowOpsTest, AFailedWriteEndsOnlineWork) {
  Build({SeriesNet(3), SeriesNet(4), SeriesNet(2)});
  host.connected = host.running = true;
  host.accessWord = 0x1234;
  plc->RunEditEntered = true;
  // The block is entered but not yet begun; the CheckEditable call below begins it at the network
  // under the cursor.
  plc->RunEditPending = false;
  TFormLadderEdit& w = Window();
  At(1, 0, 1);
  ASSERT_TRUE(w.CheckEditable()) << "the first edit opens the block";
  ASSERT_TRUE(w.PutElement(quillcore::nkContact, uint16_t(kX0 + 5)));
  ASSERT_TRUE(plc->IsRunEditOpen());
  host.answers[4467] = IDYES;
  // Set only after the edit, so that the write is the first request to go unanswered.
  host.answerRequests = false;
  // Returns true although the write failed: the result tells that the command ran its course, not
  // that the controller took the block.
  EXPECT_TRUE(w.SaveRunEditBlock());
  // The order counts here: the link closes first, then the popups and the link state are set.
  EXPECT_EQ(services.calls, (std::vector<AnsiString>{"close link", "popups 1", "link state 1"}));
  // The writing mark must be cleared on failure too, or the program would still look busy with a
  // write.
  EXPECT_FALSE(plc->RunEditWriting);
}

TEST_F(WindowOpsTest, AWrittenBlockCanBeUndone) {
  Build({SeriesNet(3), SeriesNet(4), SeriesNet(2)});
  host.connected = host.running = true;
  plc->RunEditEntered = true;
  plc->RunEditPending = false;
  TFormLadderEdit& w = Window();
  At(1, 0, 1);
  ASSERT_TRUE(w.CheckEditable());
  ASSERT_TRUE(w.PutElement(quillcore::nkContact, uint16_t(kX0 + 5)));
  host.answers[4467] = IDYES;
  EXPECT_TRUE(w.SaveRunEditBlock());
  // A write that succeeds leaves the link alone, unlike the failed one above.
  EXPECT_TRUE(services.calls.empty());
  EXPECT_EQ(plc->UndoKind, 21);
  EXPECT_TRUE(plc->UndoAvailable);
  // Writing ends the block, and from then on the change can be taken back through the undo record.
  EXPECT_FALSE(plc->RunEditEntered);
  // The count covers the whole test, so the edit itself sent nothing and the block went out in a
  // single request.
  EXPECT_EQ(host.sent.size(), 1u);
}

}  // namespace
// clang-format on

// The ladder editor window's own handling on the real main form: a range of
// networks dragged past the panel's edge scrolls on and grows, the unit tabs
// keep their share of the bottom bar as the window is resized, and the
// right-click menus read as the main window's actions read, with their
// state of the moment.
#include <QContextMenuEvent>
#include <QCursor>
#include <QMenu>
#include <QScrollBar>
#include <QSplitter>
#include <QTabBar>
#include <QTimer>

#include "editor/core/EditConfig.h"
#include "editor/core/TTvSectionEdit.h"
#include "support/MainFormDriver.h"
#include "support/ProgramNets.h"
#include "tvwin/PaintPanel.h"

namespace {

using main_form_test::MainFormDriver;

class EditorWindowRoad : public MainFormDriver {
 protected:
  void SetUp() override {
    MainFormDriver::SetUp();
    Form().SimulatorDir = QUILLON_BIN_DIR;
    OpenRoadProject();
  }
  void TearDown() override {
    if (PLC->Simulating()) Form().ActionSimuLadStopExecute();
    MainFormDriver::TearDown();
  }

  TTvPaintPanel& Panel() const { return *Editor()->TvPaintPanel; }
  QScrollBar& Bar() const { return *Editor()->ScrollBarV; }
  // A point of the panel at the height of display line, in the band left of
  // the cells (band) or over the first cell.
  QPoint LinePoint(int line, bool band) const {
    const TTvEditConfig& c = EditConfig;
    return Panel().contentsRect().topLeft() + QPoint(band ? c.LeftMargin / 2 : c.LeftMargin + c.CellWidth / 2,
                                                     line * c.CellHeight + c.CellHeight / 2 - Bar().value());
  }
  // The mouse moved to at (panel coordinates) with the left button held.
  void DragTo(QPoint at) {
    QCursor::setPos(Panel().mapToGlobal(at));
    QMouseEvent move(QEvent::MouseMove, at, Panel().mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&Panel(), &move);
  }
  // The networks selected, as their indexes.
  std::vector<int> Selected() const {
    std::vector<int> out;
    const auto& nets = Edit().Section->Nets;
    for (size_t i = 0; i < nets.size(); ++i)
      if (nets[i]->EditFlags[efSelected]) out.push_back(int(i));
    return out;
  }
  static std::vector<int> Range(int from, int to) {
    std::vector<int> out;
    for (int i = std::min(from, to); i <= std::max(from, to); ++i) out.push_back(i);
    return out;
  }
  // A right click at at (panel coordinates): the menu it opens, shown.
  QMenu* RightClick(QPoint at) {
    QTest::mousePress(&Panel(), Qt::RightButton, {}, at);
    // What the window system sends for the right button.
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, Panel().mapToGlobal(at));
    QApplication::sendEvent(&Panel(), &click);
    QTest::mouseRelease(&Panel(), Qt::RightButton, {}, at);
    QMenu* shown = nullptr;
    const bool opened = QTest::qWaitFor(
        [&] {
          shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
          return shown != nullptr;
        },
        2000);
    EXPECT_TRUE(opened) << "a menu opens";
    return shown;
  }
};

// Dragged from the band below the panel, the view scrolls by four lines a
// tick and the range runs to the last network in view; above the panel the
// same upwards, and at the top nothing scrolls while the range still follows
// the mouse back over the panel.
TEST_F(EditorWindowRoad, ARangeDraggedPastThePanelScrollsAndGrows) {
  // Thirty-two networks more, from the Edit menu: the unit runs past the view.
  QMenu* edit = Form().findChild<QMenu*>("MMEdit");
  QMenu* nets = nullptr;
  for (QMenu* m : edit->findChildren<QMenu*>())
    if (m->actions().contains(Form().ActionAddDownNets)) nets = m;
  for (int i = 0; i < 2; ++i) ClickMenu(edit, Form().ActionAddDownNets, nets);
  const int ch = EditConfig.CellHeight;
  ASSERT_GT(Bar().maximum(), 8 * ch) << "the unit is taller than the view";
  const int height = Panel().contentsRect().height();
  int ticks = 0;
  QObject::connect(Editor()->TimerScroll, &QTimer::timeout, Editor(), [&ticks] { ++ticks; });
  const int anchor = 2;
  const QPoint press = LinePoint(Edit().LineOfNet(anchor), true);
  QTest::mousePress(&Panel(), Qt::LeftButton, {}, press);
  ASSERT_EQ(Selected(), Range(anchor, anchor));
  // The network at a display line of the view, the first or the last.
  const auto inView = [&](bool first) {
    return Edit().NetIndexAtLine(0, first ? Bar().value() / ch : (Bar().value() + height - 1) / ch);
  };

  DragTo({press.x(), height + 20});
  ASSERT_TRUE(QTest::qWaitFor([&] { return Bar().value() >= 4 * ch; }, 2000)) << "it scrolls down";
  EXPECT_EQ(Bar().value(), 4 * ch);
  EXPECT_EQ(Selected(), Range(anchor, inView(false))) << "to the last network in view";

  DragTo({press.x(), -20});
  ASSERT_TRUE(QTest::qWaitFor([&] { return Bar().value() == 0; }, 2000)) << "it scrolls up";
  const int top = inView(true);
  EXPECT_EQ(Selected(), Range(anchor, top >= 0 ? top : anchor)) << "to the first network in view";
  const int before = ticks;
  ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= before + 2; }, 2000));
  EXPECT_EQ(Bar().value(), 0) << "at the top nothing scrolls";

  const QPoint back = LinePoint(Edit().LineOfNet(anchor + 3), true);
  DragTo(back);
  EXPECT_EQ(Selected(), Range(anchor, anchor + 3)) << "the range follows the mouse back";
  EXPECT_FALSE(Editor()->TimerScroll->isActive()) << "over the panel the scrolling stops";
  QTest::mouseRelease(&Panel(), Qt::LeftButton, {}, back);
}

// The tab strip's width follows the panel's as the main window grows and shrinks.
TEST_F(EditorWindowRoad, TheTabsKeepTheirShareOfTheWindowsWidth) {
  for (const int width : {1500, 800}) {
    SCOPED_TRACE(width);
    const double panel = Panel().width(), tabs = Editor()->TabSet->width();
    Quillon->resize(width, Quillon->height());
    Idle();
    ASSERT_NE(Panel().width(), int(panel));
    EXPECT_NEAR(Editor()->TabSet->width(), tabs * Panel().width() / panel, 2.0);
  }
}

// The right-click menus read as the main window's actions read, in the state
// of the moment the menu opens: over the cells "区块开启" for the locked block
// at the cursor, and nothing to open right after a click on a network outside
// it; in the left band, while the scan is paused, "继续扫描" and the captions
// of the breakpoint commands.
TEST_F(EditorWindowRoad, TheRightClickMenusReadAsTheMainWindowsActions) {
  TTvSection& main = *PLC->MainSections.Objects(0);
  const int block = main.GetFirstEmptyNet();
  ASSERT_GE(block, 0);
  ASSERT_LT(size_t(block) + 3, main.Nets.size());
  const frame_test::NetCode nets[] = {frame_test::TextNet("BLOCKS:"), frame_test::Plain(),
                                      frame_test::TextNet("BLOCKE:")};
  for (size_t i = 0; i < std::size(nets); ++i)
    ASSERT_TRUE(main.Nets[size_t(block) + i]->SetCode(nets[i].data(), 0, uint16_t(nets[i].size())));
  PLC->SectionsToImage();
  Key(Qt::Key_S, Qt::ControlModifier);
  Key(Qt::Key_O, Qt::ControlModifier);
  CursorToNet(block);
  ClickMenu(Form().findChild<QMenu*>("MMEdit"), Form().ActionProgBlockClose);
  ASSERT_TRUE(Net(block).Locked);

  // The item, its text and whether it is enabled, read from the menu.
  const auto item = [](QMenu& menu, const char* name) {
    QAction* a = menu.findChild<QAction*>(name);
    EXPECT_NE(a, nullptr) << name;
    return a != nullptr ? std::make_pair(a->text(), a->isEnabled()) : std::make_pair(QString(), false);
  };
  QMenu* menu = RightClick(CellPoint(0, 0));
  ASSERT_EQ(menu, Editor()->PopupMenuStop);
  EXPECT_EQ(item(*menu, "ActionProgBlockOpen"), std::make_pair(QString::fromUtf8("区块开启"), true));
  EXPECT_EQ(item(*menu, "ActionProgBlockClose"), std::make_pair(QString::fromUtf8("区块封锁"), false));
  EXPECT_EQ(item(*menu, "ActionEditNetQ").first, QString::fromUtf8("网络批注编辑"));
  menu->close();
  Idle();

  // A click on the network after the block, the right click at once after it.
  const int after = block + 3;
  const QPoint there = LinePoint(Edit().LineOfNet(after), false);
  QTest::mouseClick(&Panel(), Qt::LeftButton, {}, there);
  menu = RightClick(there);
  ASSERT_EQ(menu, Editor()->PopupMenuStop);
  EXPECT_EQ(Edit().NetIndex, after);
  EXPECT_FALSE(item(*menu, "ActionProgBlockOpen").second) << "no block at the cursor now";
  menu->close();
  Idle();

  SimulateAndRun();
  ClickMenu(Form().PlcMenu(), Form().ActionSimuRunPause);  // 暂停扫描
  ASSERT_TRUE(EditConfig.SimuPause) << "the scan is paused";
  menu = RightClick(LinePoint(Edit().LineOfNet(0), true));
  ASSERT_EQ(menu, Editor()->PopupMenuNetEdit);
  const struct {
    const char* name;
    const char* text;
  } band[] = {
      {"ActionSimuRunPause", "继续扫描"},
      {"ActionSimuAddDelBrkPt", "加入/移除位置断点"},
      {"ActionSimuSetBrkPt", "设定内容中断条件"},
      {"ActionSimuBrkMsg", "检视位置断点"},
  };
  for (const auto& b : band) EXPECT_EQ(item(*menu, b.name).first, QString::fromUtf8(b.text)) << b.name;
  menu->close();
  Idle();
}

}  // namespace

// Each drawing tool picked on the tool bar shows a cursor of its own over the
// ladder, aiming with its cross at the cell it changes; the cursor tool
// points with the arrow.
TEST_F(EditorWindowRoad, EachDrawingToolShowsACursorOfItsOwn) {
  std::vector<QImage> seen;
  for (QAction* tool : Form().LadderToolActions) {
    const int code = tool->property("Tag").toInt();
    if (code == 0 || !tool->isVisible() || Form().ToolBarLadder->widgetForAction(tool) == nullptr) continue;
    ClickToolButton(Form().ToolBarLadder, tool);
    ASSERT_EQ(Editor()->CurTool, code);
    const QCursor cursor = Panel().cursor();
    ASSERT_EQ(cursor.shape(), Qt::BitmapCursor) << tool->text().toStdString();
    EXPECT_EQ(cursor.hotSpot(), QPoint(7, 7));
    const QImage picture = cursor.pixmap().toImage();
    for (const QImage& other : seen) EXPECT_NE(picture, other) << tool->text().toStdString();
    seen.push_back(picture);
  }
  EXPECT_GE(seen.size(), 20u);
  ClickToolButton(Form().ToolBarLadder, Form().LadderToolActions[0]);
  EXPECT_EQ(Panel().cursor().shape(), Qt::ArrowCursor);
}

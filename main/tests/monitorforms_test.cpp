// The register information dialog and the used-element check page, opened
// from the main form's Project menu over the real program model: the rows the
// dialog lists for the image's allocation and the connection, and the use
// marks, views and remembered rows of the page.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include "monitor/TFormDockUseCheck.h"
#include "monitor/TFormPLCRegInf.h"
#include "monitor/UseListGrid.h"
#include "support/CommandFixture.h"
#include "support/MenuPick.h"
#include "support/PanelFits.h"
#include "tvwin/BtnPanel.h"

namespace {

using namespace command_test;

// Fixture for both the register dialog and the use-check page. A test begins with a 0x400 project
// loaded and the main form shown, so menu actions can be picked as a user would pick them.
class MonitorForms : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    NewProject(0x400);
    form->show();
  }
  // PLC is shared beyond a single test, so the connection and CPU type a test set are put back
  // before the base teardown. The page pointer is checked after that teardown, because the page
  // has to be gone once the form is.
  void TearDown() override {
    PLC->SetConnected(false);
    PLC->SetCPUType(0);
    CommandTest::TearDown();
    EXPECT_EQ(FormDockUseCheck, nullptr);
  }
  void Pick(QAction* item) { menu_pick::Pick(form->MMProject, item); }
  // The dialog's rows as "M|内部继电器 保持型|M0 - M1399|1400", then OK.
  std::vector<QString> RegInfRows(char letter) {
    std::vector<QString> rows;
    bool shown = false;
    // The handler is queued first and runs while Pick is still inside the open dialog. It captures
    // the locals by reference, which holds only because Pick returns after the dialog has closed.
    modal.Add([&](QDialog& d) {
      shown = true;
      auto& f = static_cast<TFormPLCRegInf&>(d);
      for (int i = 0; i < f.ListView->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = f.ListView->topLevelItem(i);
        if (item->text(0) == QChar(letter))
          rows.push_back(QStringList{item->text(0), item->text(1), item->text(2), item->text(3)}.join('|'));
      }
      // This click ends the modal dialog; without it Pick would not return.
      QTest::mouseClick(f.TvBtnPanel->OkButton(), Qt::LeftButton);
    });
    Pick(form->ActionRegInf);
    // Proves that the handler ran. An empty result then means that the dialog had no row for the
    // letter, which the D check at CPU type 0x520 relies on.
    EXPECT_TRUE(shown);
    return rows;
  }
  static QString U(const char* s) { return QString::fromUtf8(s); }
  static std::vector<QString> L(std::initializer_list<const char*> rows) {
    std::vector<QString> out;
    for (const char* r : rows) out.push_back(U(r));
    return out;
  }
};

TEST_F(MonitorForms, RegisterInformationFollowsTheAllocation) {
  // The retentive block ends at M1399 in both non-zero cases, so its size moves its start. For 600
  // it begins at 1400 - 600 = M800, which splits the rest into M0 - M799 and M1400 - M1911: 800 +
  // 600 + 512 = 1912. The retentive row comes first even when its range lies in the middle.
  struct Case {
    uint16_t mret;
    std::vector<QString> rows;
  } cases[] = {
      {0, L({"M|内部继电器 非保持型|M0 - M1911|1912", "M|特殊继电器|M1912 - M2001|90"})},
      {1400, L({"M|内部继电器 保持型|M0 - M1399|1400", "M|内部继电器 非保持型|M1400 - M1911|512",
                "M|特殊继电器|M1912 - M2001|90"})},
      {600, L({"M|内部继电器 保持型|M800 - M1399|600", "M|内部继电器 非保持型|M0 - M799|800",
               "M|内部继电器 非保持型|M1400 - M1911|512", "M|特殊继电器|M1912 - M2001|90"})},
  };
  // Each opening shows the allocation as it is then.
  for (const Case& c : cases) {
    Image().SetRetentiveMCount(c.mret);
    EXPECT_EQ(RegInfRows('M'), c.rows) << c.mret;
  }
  // The 1 second timers get what the other two leave of 256: 256 - 50 - 150 = 56, from T200 on.
  Image().SetTimer001Count(50);
  Image().SetTimer01Count(150);
  EXPECT_EQ(RegInfRows('T'), L({"T|定时器 0.01秒|T0 - T49|50", "T|定时器 0.1秒|T50 - T199|150",
                                "T|定时器 1秒|T200 - T255|56"}));
  // Now 50 + 206 = 256 uses up the timers. The 1 second row stays in the list with an empty range
  // and a count of 0.
  Image().SetTimer01Count(206);
  EXPECT_EQ(RegInfRows('T').back(), U("T|定时器 1秒||0"));
  // An empty retentive S area also keeps its row, unlike M above, where a retentive count of 0
  // drops the row.
  Image().SetRetentiveSCount(0);
  EXPECT_EQ(RegInfRows('S').front(), U("S|步进继电器 保持型||0"));
}

TEST_F(MonitorForms, RegisterInformationFollowsTheConnectedController) {
  NewProject(0x520);
  // Taken while offline, as the reference for the connected lists below.
  const auto full = RegInfRows('M');
  EXPECT_EQ(full.at(2), U("M|内部继电器 非保持型|M768 - M1911|1144"));
  EXPECT_EQ(RegInfRows('S').back(), U("S|步进继电器 非保持型|S272 - S999|728"));
  EXPECT_EQ(RegInfRows('D'), L({"D|数据缓存器 非保持型|D0 - D4095|4096"}));
  EXPECT_EQ(RegInfRows('F'), L({"F|档案缓存器 非保持型|F0 - F8071|8072"}));
  // The project stays the same from here on; the connection and the CPU type alone change the
  // rows. At 0x520 the D row disappears while M keeps three rows, and at 0x540 the M rows equal
  // the offline ones again.
  PLC->SetConnected(true);
  PLC->SetCPUType(0x520);
  EXPECT_EQ(RegInfRows('M').size(), 3u);
  EXPECT_TRUE(RegInfRows('D').empty());
  PLC->SetCPUType(0x540);
  EXPECT_EQ(RegInfRows('M'), full);
  EXPECT_EQ(RegInfRows('F').size(), 1u);
}

TEST_F(MonitorForms, RegisterInformationButtonsAreCaptionedAndShownWhole) {
  QStringList captions;
  bool closed = false;
  modal.Add([&](QDialog& d) {
    EXPECT_EQ(CutPanelButtons(d), std::vector<std::string>{});
    auto& f = static_cast<TFormPLCRegInf&>(d);
    // A hidden button adds an empty string instead of being skipped, so the comparison after Pick
    // fails at its position.
    for (QPushButton* b :
         {f.TvBtnPanel->OkButton(), f.TvBtnPanel->CancelButton(), f.TvBtnPanel->HelpButton()})
      captions << (b->isVisible() ? b->text() : QString());
    QTest::mouseClick(f.TvBtnPanel->CancelButton(), Qt::LeftButton);
    // Read inside the handler, while the reference to the dialog is still valid; Pick has not
    // returned yet.
    closed = !d.isVisible();
  });
  Pick(form->ActionRegInf);
  EXPECT_EQ(captions, QStringList({U("确定"), U("取消"), U("说明")}));
  EXPECT_TRUE(closed);
}

TEST_F(MonitorForms, CommandsWaitForAProject) {
  // The enabled state is worked out in UpdateActions, so it must be called after LinkState changes
  // for the actions to follow.
  form->LinkState = 0;
  form->UpdateActions();
  EXPECT_FALSE(form->ActionRegInf->isEnabled());
  EXPECT_FALSE(form->ActionUserInf->isEnabled());
  form->LinkState = 1;
  form->UpdateActions();
  EXPECT_TRUE(form->ActionRegInf->isEnabled());
  EXPECT_TRUE(form->ActionUserInf->isEnabled());
}

// The use-check page opened from the menu; use words set by the test, the
// list rebuilt by the user's clicks on the view buttons.
class UseCheckPage : public MonitorForms {
 protected:
  // A failed ASSERT here keeps the test body from running, so the tests can use page without a
  // null check.
  void SetUp() override {
    MonitorForms::SetUp();
    Pick(form->ActionUserInf);
    ASSERT_NE(FormDockUseCheck, nullptr);
    page = FormDockUseCheck;
    ASSERT_TRUE(QTest::qWaitFor([this] { return page->isVisible(); }, 2000));
  }
  // Returns a writable reference to an element's use word, found by adding n to the first index of
  // its letter: Use(0, 'Y', 20) is entry 276. An unlisted letter throws, but n must be kept inside
  // its letter's range by the caller, since X256 would land on Y0.
  static uint32_t& Use(int word, char letter, int n) {
    const std::map<char, int> first = {{'X', 0},    {'Y', 256},  {'T', 512},  {'C', 768},
                                       {'S', 1064}, {'M', 2064}, {'R', 4096}, {'D', 12168}};
    return PLC->ElementUseTable[word].at(size_t(first.at(letter) + n));
  }
  // The tool button behind the action is clicked, and pending events are run afterwards so that
  // the grid is up to date when the test reads it.
  void Click(QAction* view) {
    QTest::mouseClick(page->ToolBar->widgetForAction(view), Qt::LeftButton);
    QCoreApplication::processEvents();
  }
  void Tab(int index) {
    QTabBar* tabs = page->TabControl;
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    QCoreApplication::processEvents();
  }
  // The grid as the page counts its rows: row 0 the titles, row r entry r - 1.
  UseListModel& Grid() { return *page->GridModel; }
  int CurrentRow() const { return UseListModel::GridRow(page->StringGrid->currentIndex()); }
  QString Text(int row, int col = 0) { return Grid().GridIndex(row, col).data().toString(); }
  // Returns -1 for a cell without a mark, which keeps it apart from any mark number.
  int Mark(int row, int col) {
    const QVariant v = Grid().GridIndex(row, col).data(kUseMarkRole);
    return v.isValid() ? v.toInt() : -1;
  }
  // Clears the words behind the list, not the list itself. A view or tab click has to follow
  // before the grid shows the change.
  void ClearUses() {
    for (auto& table : PLC->ElementUseTable) std::fill(table.begin(), table.end(), 0u);
  }
  TFormDockUseCheck* page = nullptr;
};

TEST_F(UseCheckPage, EmptyViewsShowOneEmptyRow) {
  ClearUses();
  Click(page->TBUser);
  // The title row plus one blank row; an empty list does not shrink to the title alone.
  EXPECT_EQ(Grid().GridRows(), 2);
  EXPECT_EQ(Text(1), QString());
  Click(page->TBUnuse);
  EXPECT_EQ(Grid().GridRows(), 257);  // X0-X255
  EXPECT_EQ(Text(256), U("X255"));
}

TEST_F(UseCheckPage, EachColumnShowsItsBits) {
  ClearUses();
  // Entry i is written to element Y(i) with that single bit set, so a mark in a wrong column can
  // be traced to one bit. The 15 entries fill Y0 - Y14.
  const struct {
    int bit, column, mark;
  } cases[] = {{0, 1, 12},  {3, 1, 12},  {4, 2, 12},  {5, 2, 12},  {12, 3, 12},
               {17, 4, 12}, {19, 4, 12}, {14, 5, 12}, {15, 5, 12}, {25, 6, 15},
               {26, 6, 12}, {30, 7, 12}, {31, 8, 12}, {28, 9, 12}, {29, 10, 12}};
  for (size_t i = 0; i < std::size(cases); ++i) Use(0, 'Y', int(i)) = 1u << cases[i].bit;
  Use(1, 'Y', 20) = 1;  // used only through the second word
  Use(0, 'Y', 21) = (1u << 25) | (1u << 26);
  // Switching to the Y tab builds the list from the words set above, so it has to come after them.
  Tab(1);
  ASSERT_EQ(Text(1), U("Y0"));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const int row = int(i) + 1;
    for (int col = 1; col <= 10; ++col)
      EXPECT_EQ(Mark(row, col), col == cases[i].column ? cases[i].mark : -1)
          << cases[i].bit << " col " << col;
    EXPECT_EQ(Mark(row, 0), 12) << cases[i].bit;
  }
  // Row 21 is Y20. Its second word makes it count as used in column 0 but puts no mark in the ten
  // detail columns.
  for (int col = 1; col <= 10; ++col) EXPECT_EQ(Mark(21, col), -1) << col;
  EXPECT_EQ(Mark(21, 0), 12);
  // Row 22 is Y21. Bits 25 and 26 share column 6 with marks 15 and 12, and 15 is the one shown.
  EXPECT_EQ(Mark(22, 6), 15);  // the second mark wins
  EXPECT_EQ(Mark(23, 0), -1);  // unused
  // The used mark of column 0 belongs to the all view only.
  Click(page->TBUser);
  // The used view leaves out Y15 - Y19, so Y20 follows the 15 elements Y0 - Y14 as row 16.
  EXPECT_EQ(Text(16), U("Y20"));
  EXPECT_EQ(Mark(16, 0), -1);
  EXPECT_EQ(Grid().headerData(6, Qt::Horizontal, Qt::DisplayRole).toString(), U("功能内部"));
}

TEST_F(UseCheckPage, AreasKeepTheirLimits) {
  Click(page->TBAll);
  Tab(6);  // R
  const int rows = Grid().GridRows();
  // R has a gap between R4167 and R5000 of 5000 - 4168 = 832 registers. The list therefore has
  // 8072 - 832 = 7240 entries, plus the title row.
  EXPECT_EQ(rows, 8072 - 832 + 1);
  EXPECT_EQ(Text(4168), U("R4167"));
  EXPECT_EQ(Text(4169), U("R5000"));
  Tab(7);  // D, a 0x400 image
  EXPECT_EQ(Grid().GridRows(), 4097);
  NewProject(0x300);
  ClearUses();
  // The click rebuilds the list for the new project with the D tab still chosen: 3072 registers
  // and the title row.
  Click(page->TBAll);
  EXPECT_EQ(Grid().GridRows(), 3073);
  EXPECT_EQ(Text(3072), U("D3071"));
}

TEST_F(UseCheckPage, TabsBringBackTheirRow) {
  ClearUses();
  Click(page->TBAll);
  Tab(2);  // M
  QTableView* grid = page->StringGrid;
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(Grid().GridIndex(5, 3)).center());
  EXPECT_EQ(CurrentRow(), 5);
  Tab(0);  // X: nothing remembered yet
  EXPECT_EQ(CurrentRow(), 1);
  QTest::keyClick(grid, Qt::Key_Down);
  QTest::keyClick(grid, Qt::Key_Down);
  EXPECT_EQ(CurrentRow(), 3);
  Tab(2);
  EXPECT_EQ(CurrentRow(), 5);
  EXPECT_EQ(grid->currentIndex().column(), 3);
  Tab(0);
  EXPECT_EQ(CurrentRow(), 3);

  // A remembered row past the new list's end: the grid keeps its selection.
  Tab(2);
  grid->setCurrentIndex(Grid().GridIndex(1500, 2));  // M1499
  Use(0, 'M', 0) = 1;
  Use(0, 'M', 1) = 1;
  Use(0, 'M', 2) = 1;
  Click(page->TBUser);  // three used relays, nothing remembered in this view
  EXPECT_EQ(CurrentRow(), 1);
  // Moves to row 2 so that the used view has a position of its own. The checks below show that the
  // row is kept per view as well as per tab: 1500 in the all view, 2 in the used one.
  QTest::keyClick(grid, Qt::Key_Down);
  Click(page->TBAll);
  EXPECT_EQ(CurrentRow(), 1500);
  ClearUses();
  for (int n = 0; n < 10; ++n) Use(0, 'M', n) = 1;
  Click(page->TBUser);
  EXPECT_EQ(CurrentRow(), 2);
  grid->setCurrentIndex(Grid().GridIndex(9, 2));
  for (int n = 5; n < 10; ++n) Use(0, 'M', n) = 0;
  // Leaving the tab stores row 9 and coming back rebuilds the list, which now holds M0 - M4 and
  // the title.
  Tab(0);
  Tab(2);  // remembered row 9 of 6 rows: the grid's own selection stays
  EXPECT_EQ(Grid().GridRows(), 6);
  EXPECT_TRUE(CurrentRow() < 6);
}

TEST_F(UseCheckPage, RefreshRunsTheAnalysisAgain) {
  ClearUses();
  // The planted mark shows up after a view click, so views read the use words as they stand.
  // Refresh works the words out anew, which removes it.
  Use(0, 'X', 7) = 1;  // no program uses X7
  Click(page->TBUser);
  ASSERT_EQ(Grid().GridRows(), 2);
  EXPECT_EQ(Text(1), U("X7"));
  QTest::mouseClick(page->ToolBar->widgetForAction(page->TBRefresh), Qt::LeftButton);
  EXPECT_NE(Text(1), U("X7"));
  EXPECT_EQ(Use(0, 'X', 7), 0u);
}

}  // namespace

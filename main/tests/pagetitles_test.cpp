// The column titles of the monitoring pages on the real main form: the
// status, diagnosis, use-check and comment pages, each opened from the
// Project menu, show their titles in a row of their own above the cells.
// The user drags a title's edge to widen its column, the titles stay in
// sight when the list scrolls to its end, and the first row under them is
// the first row of the list.
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableView>
#include <functional>

#include "editor/dialogs/TFormInputName.h"
#include "monitor/TFormDockComQ.h"
#include "monitor/TFormDockStatusPage.h"
#include "monitor/TFormDockSysCdMoniPage.h"
#include "monitor/TFormDockUseCheck.h"
#include "support/MainFormDriver.h"

namespace {

using main_form_test::MainFormDriver;

QStringList Utf8(std::initializer_list<const char*> texts) {
  QStringList out;
  for (const char* t : texts) out << QString::fromUtf8(t);
  return out;
}

// The four groups of a page grid: reference, state and value.
QStringList GroupTitles() {
  QStringList titles;
  for (int g = 0; g < 4; ++g) titles << Utf8({"编号", "状态", "资料"});
  return titles;
}

class PageTitles : public MainFormDriver {
 protected:
  void SetUp() override {
    MainFormDriver::SetUp();
    OpenRoadProject();
  }

  // The submenu of the Project menu that holds item.
  QMenu* SubmenuOf(QAction* item) const {
    for (QMenu* m : Form().MMProject->findChildren<QMenu*>())
      if (m->actions().contains(item)) return m;
    return nullptr;
  }
  // A page added by item of its Project submenu, its proposed name taken.
  void AddPage(QAction* item) {
    OnModal = [](QDialog& d) { return int(&d == FormInputName ? QDialog::Accepted : QDialog::Rejected); };
    QMenu* via = SubmenuOf(item);
    ASSERT_NE(via, nullptr) << item->objectName().toStdString();
    ClickMenu(Form().MMProject, item, via);
    OnModal = nullptr;
  }

  static QStringList Titles(const QTableView& grid) {
    QStringList titles;
    for (int c = 0; c < grid.model()->columnCount(); ++c)
      titles << grid.model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    return titles;
  }

  // The user drags the right edge of column's title by dx pixels.
  static void DragTitleEdge(QTableView& grid, int column, int dx) {
    QHeaderView& titles = *grid.horizontalHeader();
    QWidget* area = titles.viewport();
    const QPoint from(titles.sectionViewportPosition(column) + titles.sectionSize(column) - 1,
                      titles.height() / 2);
    const QPoint to = from + QPoint(dx, 0);
    const auto send = [area](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
      QMouseEvent e(type, at, area->mapToGlobal(at), button, held, Qt::NoModifier);
      QApplication::sendEvent(area, &e);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, from + QPoint(dx / 2, 0), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    Idle();
  }
};

TEST_F(PageTitles, EachPageKeepsItsTitlesInAResizableRowOfTheirOwn) {
  const struct {
    const char* name;
    std::function<void()> open;
    std::function<QTableView*()> grid;
    QStringList titles;
    QString firstCell;  // of the list's first row
  } pages[] = {
      {"StatusPage", [this] { AddPage(Form().ActionAddStatusPage); },
       [] { return FormDockStatusPage->StringGrid; }, GroupTitles(), ""},
      {"DiagnosisPage", [this] { AddPage(Form().ActionAddSysCdMoniPage); },
       [] { return FormDockSysCdMoniPage->StringGrid; }, GroupTitles(), ""},
      {"UseCheck", [this] { ClickMenu(Form().MMProject, Form().ActionUserInf); },
       [] { return FormDockUseCheck->StringGrid; },
       Utf8({"编号", "接点", "线圈", "重复", "功能写入", "功能指令", "功能内部", "表格起始", "表格内部",
             "I/O组态", "I/O内部"}),
       "X0"},
      {"Comments", [this] { ClickMenu(Form().MMProject, Form().ActionDeviceQ); },
       [] { return FormDockComQ->StringGrid; }, Utf8({"编号", "批注", "说明"}), "X0"},
  };
  for (const auto& p : pages) {
    SCOPED_TRACE(p.name);
    p.open();
    QTableView* grid = p.grid();
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([grid] { return grid->isVisible(); }, 2000));
    QHeaderView& titles = *grid->horizontalHeader();
    EXPECT_TRUE(titles.isVisible()) << "the title row";
    EXPECT_EQ(Titles(*grid), p.titles);
    EXPECT_EQ(grid->model()->index(0, 0).data().toString(), p.firstCell)
        << "the list's first row comes first";

    const int width = grid->columnWidth(1);
    DragTitleEdge(*grid, 1, 40);
    EXPECT_EQ(grid->columnWidth(1), width + 40) << "the dragged column";
    ScreenShot((std::string("titles-") + p.name).c_str());

    const QPoint place = titles.mapTo(grid, QPoint(0, 0));
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    Idle();
    if (grid->model()->rowCount() > 1000) EXPECT_GT(grid->verticalScrollBar()->value(), 0) << "scrolled";
    EXPECT_TRUE(titles.isVisible()) << "the titles stay in sight";
    EXPECT_EQ(titles.mapTo(grid, QPoint(0, 0)), place);
    EXPECT_EQ(Titles(*grid), p.titles);
  }
}

}  // namespace

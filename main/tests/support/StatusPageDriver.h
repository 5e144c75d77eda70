#pragma once
// The real main form, wide enough for a status page, with the simulator beside the
// program, and a status page that watches elements as a user makes and uses it: added
// from the Project menu, the elements typed into its first column, a value set from the
// page's context menu. A simulation still running ends with the test.
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTableView>

#include "editor/dialogs/TFormInputName.h"
#include "monitor/StatusGridModel.h"
#include "monitor/TFormDockStatusPage.h"
#include "support/MainFormDriver.h"

namespace main_form_test {

class StatusPageDriver : public MainFormDriver {
 protected:
  void SetUp() override {
    MainFormDriver::SetUp();
    Quillon->resize(1100, 720);
    Form().SimulatorDir = QUILLON_BIN_DIR;
  }
  void TearDown() override {
    if (PLC->Simulating()) Form().ActionSimuLadStopExecute();
    MainFormDriver::TearDown();
  }

  TFormDockStatusPage& Page() const { return *FormDockStatusPage; }
  QString Cell(int col, int row) const { return Page().GridModel->Cell(col, row); }
  QRect CellRect(int col, int row) const {
    return Page().StringGrid->visualRect(Page().GridModel->PageIndex(col, row));
  }

  // A status page added from the Project menu, the elements (comma-separated) typed into
  // its first column: Space on the first cell opens the entry dialog.
  void AddWatchPage(const QString& elements) {
    OnModal = [](QDialog& d) {
      if (&d != FormInputName) return int(QDialog::Rejected);
      return int(QDialog::Accepted);  // the proposed name
    };
    QMenu* pages = Form().findChild<QMenu*>("MMStatusPage");
    ASSERT_NE(pages, nullptr);
    ClickMenu(Form().MMProject, Form().ActionAddStatusPage, pages);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Page().isVisible(); }, 2000));
    ASSERT_EQ(Page().Pages.Count(), 1);
    QTableView& grid = *Page().StringGrid;
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, CellRect(0, 1).center());
    OnModal = [elements](QDialog& d) {
      if (&d != FormInputName) return int(QDialog::Rejected);
      QTest::keyClicks(FormInputName->EditName, elements);
      return int(QDialog::Accepted);
    };
    QTest::keyClick(&grid, Qt::Key_Space);
    OnModal = nullptr;
  }

  // The item of the page's context menu, opened with the right button on the first
  // cell of row.
  void PickFromContextMenu(int row, QAction* item) {
    QTableView& grid = *Page().StringGrid;
    grid.scrollTo(Page().GridModel->PageIndex(0, row));
    const QPoint at = CellRect(0, row).center();
    QTest::mousePress(grid.viewport(), Qt::RightButton, {}, at);
    // What the window system sends for the right button.
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, grid.viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid.viewport(), &click);
    QTest::mouseRelease(grid.viewport(), Qt::RightButton, {}, at);
    QMenu& menu = *Page().PopupMenu;
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu.isVisible(); }, 2000)) << "the context menu";
    ASSERT_TRUE(item->isVisible());
    QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(item).center());
  }
};

}  // namespace main_form_test

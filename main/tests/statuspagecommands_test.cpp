// The status page commands on the real main form as the program starts it:
// the menus add, delete and show pages in their window, the project tree
// opens them, and project files carry them through the window.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

#include "editor/dialogs/TFormInputName.h"
#include "frame/TFormDockProjView.h"
#include "frame/TFormProject.h"
#include "frame/TFormSectionSeq.h"
#include "monitor/StatusGridModel.h"
#include "monitor/TFormDockStatusPage.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "support/MainFormDriver.h"
#include "tvwin/BtnPanel.h"

namespace {

using main_form_test::MainFormDriver;

// Each test starts from its own copy of a fixture project, already open and unmodified. Menu
// commands open modal dialogs, so a test sets OnModal before the click that needs it. The pages
// can then be looked at from three sides that must agree: the window's Pages, the items of the
// page menu and the nodes of the project tree.
class StatusPageCommands : public MainFormDriver {
 protected:
  void SetUp() override {
    MainFormDriver::SetUp();
    CopyFixtureProject("road.qxl", project_);
    // FilePath is set before Ctrl+O and keeps its value, so a later Ctrl+O in a test opens the
    // same copy again.
    FilePath = project_;
    Key(Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(Form().LinkState, 1);
    // Cleared so that a later true can only come from the test's own edits.
    Form().Modified = false;
  }

  TFormDockStatusPage& Window() const { return *FormDockStatusPage; }
  // Pages keep their names in GBK, so they are converted before being compared.
  QStringList PageNames() const {
    QStringList out;
    for (int i = 0; i < Window().Pages.Count(); ++i) out << FromGbk(Window().Pages.Name(i));
    return out;
  }
  QMenu* PageMenu() const { return Form().findChild<QMenu*>("MMStatusPage"); }
  // The page items of the Project menu's page list.
  QList<QAction*> PageItems() const {
    QAction* anchor = Form().findChild<QAction*>("MMStatusSeparator");
    const QList<QAction*> all = PageMenu()->actions();
    // The page items are whatever follows the separator. If the separator were not found, indexOf
    // would give -1 and the whole menu would be returned, which the size checks in the tests would
    // catch.
    return all.mid(all.indexOf(anchor) + 1);
  }
  // The Add command from the menu; the name dialog sees its proposal and takes typed (or keeps it).
  void AddFromMenu(QString* proposed, const QString& typed = QString()) {
    // The handler stays in OnModal after this function returns, so typed is captured by value.
    // proposed is a bare pointer and has to outlive any dialog still to come.
    OnModal = [proposed, typed](QDialog& d) {
      auto* f = dynamic_cast<TFormInputName*>(&d);
      if (!f) return int(QDialog::Rejected);
      *proposed = f->EditName->text();
      if (!typed.isEmpty()) f->EditName->setText(typed);
      return int(QDialog::Accepted);
    };
    ClickMenu(Form().MMProject, Form().ActionAddStatusPage, PageMenu());
  }

  QString project_;
};

TEST_F(StatusPageCommands, MenusAddShowAndDeletePagesInTheirWindow) {
  // Refreshes the enabled states now instead of waiting for the main window to do it.
  Form().UpdateActions();
  EXPECT_TRUE(Form().ActionAddStatusPage->isEnabled());
  EXPECT_FALSE(Form().ActionDelStatusPage->isEnabled()) << "no page to delete";

  QString proposed;
  AddFromMenu(&proposed, "StatusPage1");
  EXPECT_EQ(proposed, "StatusPage0") << "the counter starts at 0";
  EXPECT_EQ(PageNames(), QStringList{"StatusPage1"});
  EXPECT_TRUE(Window().isVisible());
  EXPECT_TRUE(Form().Modified);
  // The next proposal, StatusPage1, is taken: the first free counter follows it.
  AddFromMenu(&proposed);
  // StatusPage1 is in use, so 0, the first free counter, is put behind it: StatusPage1 and 0 read
  // as StatusPage10.
  EXPECT_EQ(proposed, "StatusPage10");
  EXPECT_EQ(PageNames(), (QStringList{"StatusPage1", "StatusPage10"}));
  EXPECT_EQ(Window().TabSet->currentIndex(), 1);

  // A page's menu item shows the window on that page.
  ASSERT_EQ(PageItems().size(), 2);
  EXPECT_EQ(PageItems()[0]->text(), "StatusPage1");
  Window().hide();
  ClickMenu(Form().MMProject, PageItems()[0], PageMenu());
  EXPECT_TRUE(Window().isVisible());
  EXPECT_EQ(Window().TabSet->currentIndex(), 0);

  // The tree's double click does the same.
  QTreeWidgetItem* pages = FormDockProjView->FindFixedNode(5);
  // Fixed node 5 of the tree holds one child per page, in the order of the pages.
  ASSERT_EQ(pages->childCount(), 2);
  QTreeWidget& tree = *FormDockProjView->TreeView;
  Form().ShowDockForm(FormDockProjView);
  // visualItemRect gives a usable place for the click only when the row is scrolled into view.
  tree.scrollToItem(pages->child(1));
  const QRect row = tree.visualItemRect(pages->child(1));
  QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, row.center());
  QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, row.center());
  Idle();
  EXPECT_EQ(Window().TabSet->currentIndex(), 1);

  // Delete: the list chooses, the question is answered Yes.
  Form().UpdateActions();
  ASSERT_TRUE(Form().ActionDelStatusPage->isEnabled());
  QStringList listed;
  OnModal = [&listed](QDialog& d) {
    auto* f = dynamic_cast<TFormSectionSeq*>(&d);
    if (!f) return int(QDialog::Rejected);
    for (int i = 0; i < f->ListBoxItem->count(); ++i) listed << f->ListBoxItem->item(i)->text();
    // Row 0 is StatusPage1, the page named in the question and missing from the names afterwards.
    f->ListBoxItem->setCurrentRow(0);
    return int(QDialog::Accepted);
  };
  // Earlier boxes are dropped so that the question is the only one compared.
  Boxes.clear();
  Answer = QMessageBox::Yes;
  ClickMenu(Form().MMProject, Form().ActionDelStatusPage, PageMenu());
  EXPECT_EQ(listed, (QStringList{"StatusPage1", "StatusPage10"}));
  EXPECT_EQ(Boxes,
            QStringList{QString::fromUtf8("请确认是否要删除 %s 监视页?").replace("%s", "StatusPage1")});
  EXPECT_EQ(PageNames(), QStringList{"StatusPage10"});
  // The node found earlier is still the right one: deleting a page changes its children, not the
  // node itself.
  EXPECT_EQ(pages->childCount(), 1);
  ASSERT_EQ(PageItems().size(), 1);
}

TEST_F(StatusPageCommands, TypedReferencesAndTheDeleteKeyModifyTheProject) {
  QString proposed;
  AddFromMenu(&proposed, "Levels");
  Form().Modified = false;
  QTableView& grid = *Window().StringGrid;
  grid.setFocus();
  // Row 0 holds the headings, so the first cell for an item is row 1.
  grid.setCurrentIndex(Window().GridModel->PageIndex(0, 1));
  OnModal = [](QDialog& d) {
    auto* f = dynamic_cast<TFormInputName*>(&d);
    // The key that opened the dialog reaches the edit only after it shows. Typing before the R has
    // arrived would mix up the text.
    if (!f || !QTest::qWaitFor([f] { return f->EditName->text() == "R"; }, 2000))
      return int(QDialog::Rejected);
    // Typing over a selection would replace the R. Without one the text becomes R100h,x0: R100
    // with the format letter h goes into row 1, and X0 into the row below.
    f->EditName->deselect();
    QTest::keyClicks(f->EditName, "100h,x0");
    return int(QDialog::Accepted);
  };
  QTest::keyClicks(&grid, "r");
  EXPECT_EQ(Window().GridModel->Cell(0, 1), "R100");
  EXPECT_EQ(Window().GridModel->Cell(0, 2), "X0");
  EXPECT_TRUE(Form().Modified);

  // The Delete key in the grid of the floating window.
  Form().Modified = false;
  Window().activateWindow();
  // The key press goes to the active window, so the floating window has to be active before Delete
  // is sent.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
  grid.setFocus();
  grid.setCurrentIndex(Window().GridModel->PageIndex(0, 1));
  Key(Qt::Key_Delete);
  Idle();
  EXPECT_TRUE(Window().GridModel->Cell(0, 1).isEmpty());
  // The item has to leave the page as well as the grid, or the next save would bring it back.
  EXPECT_EQ(Window().CurrentPage->FindItem(0, 1), nullptr);
  EXPECT_TRUE(Form().Modified);
}

TEST_F(StatusPageCommands, ProjectFilesCarryThePagesThroughTheWindow) {
  TFormDockStatusPage& w = Window();
  TTvStatusPage* first = w.AddPage("Levels");
  ASSERT_NE(first, nullptr);
  // Added out of cell order: the file keeps the order of adding.
  for (auto [ref, col, row, format] : {std::tuple{"R100", 6, 3, 2}, {"X0", 0, 1, 0}, {"DD4", 3, 2, 5}})
    first->AddItem(ref, col, row)->Format = uint8_t(format);
  ASSERT_NE(w.AddPage("Empty"), nullptr);
  w.SetViewComment(true);
  Form().SetModified(true, 0xFF);
  Key(Qt::Key_S, Qt::ControlModifier);
  // A flag cleared by Ctrl+S shows that the save went through, which the reopening below depends
  // on.
  ASSERT_FALSE(Form().Modified);

  // Closing the project empties the window.
  Form().ActionClose->trigger();
  Idle();
  // Closing empties Pages, so the pointer first must not be used from here on. The window itself
  // lives on, and w stays good.
  EXPECT_EQ(w.Pages.Count(), 0);
  EXPECT_EQ(w.TabSet->count(), 0);
  EXPECT_FALSE(w.isVisible());

  Key(Qt::Key_O, Qt::ControlModifier);
  ASSERT_EQ(Form().LinkState, 1);
  EXPECT_EQ(PageNames(), (QStringList{"Levels", "Empty"}));
  EXPECT_EQ(w.TabSet->count(), 2);
  // The comment view is read back from the file along with the pages.
  EXPECT_TRUE(w.ViewComment);
  EXPECT_EQ(w.GridModel->Cell(0, 0), QString::fromUtf8("批注"));
  const TTvStatusPage& back = *w.Pages.Page(0);
  ASSERT_EQ(back.Count(), 3);
  // The expected rows follow the order of AddItem, not of the cells: sorted by cell, X0 would come
  // first.
  const char* refs[] = {"R100", "X0", "DD4"};
  const int cols[] = {6, 0, 3}, rows[] = {3, 1, 2}, formats[] = {2, 0, 5};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(refs[i]);
    EXPECT_EQ(back.Item(i)->RefText, refs[i]);
    EXPECT_EQ(back.Item(i)->Col, cols[i]);
    EXPECT_EQ(back.Item(i)->Row, rows[i]);
    EXPECT_EQ(back.Item(i)->Format, formats[i]);
  }
  // X0 was put at column 0, row 1. The brackets come from the comment view.
  EXPECT_EQ(w.GridModel->Cell(0, 1), "[X0]") << "the selected first page shows, with comments";
  Form().StatusPageExecute("Levels");
  EXPECT_TRUE(w.isVisible());
  ScreenShot("statuspage");

  // A new project (Ctrl+N through the project dialog) starts without pages.
  OnModal = [](QDialog& d) {
    auto* project = dynamic_cast<TFormProject*>(&d);
    if (!project) return int(QDialog::Rejected);
    project->EditName->setText("Fresh");
    // Clicking the real button lets the project dialog take over the name itself, and its own
    // result is passed on.
    project->TvBtnPanel->OkButton()->click();
    return project->result();
  };
  Key(Qt::Key_N, Qt::ControlModifier);
  ASSERT_EQ(FromGbk(Form().ProjectName), "Fresh");
  EXPECT_EQ(w.Pages.Count(), 0);
  EXPECT_EQ(w.TabSet->count(), 0);
  EXPECT_FALSE(w.isVisible());
}

}  // namespace

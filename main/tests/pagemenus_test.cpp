// The page commands of the View menu and the File menu's idle items on the
// real main form with a project open: "监视页", "监视页窗口" and "系统诊断页"
// add the first page or bring the window of the pages up; the diagnosis
// page's items change the project; the chooser of a page to delete.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "editor/dialogs/TFormInputName.h"
#include "frame/TFormSectionSeq.h"
#include "monitor/StatusGridModel.h"
#include "monitor/TFormDockStatusPage.h"
#include "monitor/TFormDockSysCdMoniPage.h"
#include "platform/QtGbk.h"
#include "support/MainFormDriver.h"

namespace {

using main_form_test::MainFormDriver;

class PageMenus : public MainFormDriver {
 protected:
  void SetUp() override {
    MainFormDriver::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenRoadProject());
    Form().Modified = false;
  }
  // Picks the View menu's item; the dialogs it opens are answered with OK
  // (their captions noted).
  void View(QAction* item) {
    OnModal = [this](QDialog& d) {
      asked << d.windowTitle();
      return int(QDialog::Accepted);
    };
    ClickMenu(Form().MMView, item);
    OnModal = nullptr;
  }
  template <class Pages>
  static QStringList Names(const Pages& pages) {
    QStringList out;
    for (int i = 0; i < pages.Count(); ++i) out << FromGbk(pages.Name(i));
    return out;
  }
  static bool Focused(QWidget* grid) {
    return QTest::qWaitFor([grid] { return grid->hasFocus(); }, 2000);
  }
  QStringList asked;
};

TEST_F(PageMenus, TheViewMenuAddsTheFirstPageAndThenBringsTheWindowUp) {
  Form().UpdateActions();
  for (QAction* a : {Form().ActionStatusPage, Form().ActionWindowStatusPage, Form().ActionSysCdMoniPage})
    EXPECT_TRUE(Form().MMView->actions().contains(a)) << a->text().toStdString();
  EXPECT_EQ(Form().ActionStatusPage->text(), QString::fromUtf8("监视页"));
  EXPECT_EQ(Form().ActionWindowStatusPage->text(), QString::fromUtf8("监视页窗口"));
  EXPECT_TRUE(Form().ActionStatusPage->isEnabled());
  EXPECT_TRUE(Form().ActionSysCdMoniPage->isEnabled());
  EXPECT_FALSE(Form().ActionWindowStatusPage->isEnabled()) << "no status page yet";

  // No page: the add command with its name dialog.
  View(Form().ActionStatusPage);
  EXPECT_EQ(asked, QStringList{QString::fromUtf8("新增监视页")});
  TFormDockStatusPage& status = *FormDockStatusPage;
  EXPECT_EQ(Names(status.Pages), QStringList{"StatusPage0"}) << "the name counters start at 0";
  EXPECT_TRUE(status.isVisible());
  EXPECT_TRUE(Form().Modified);
  EXPECT_TRUE(Form().ActionWindowStatusPage->isEnabled());

  // With a page both bring the window up with the focus in its grid, and ask nothing.
  for (QAction* item : {Form().ActionWindowStatusPage, Form().ActionStatusPage}) {
    SCOPED_TRACE(item->text().toStdString());
    asked.clear();
    status.hide();
    Form().activateWindow();
    View(item);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_TRUE(status.isVisible());
    EXPECT_TRUE(Focused(status.StringGrid));
    EXPECT_EQ(status.Pages.Count(), 1);
  }

  // The diagnosis pages the same way.
  asked.clear();
  View(Form().ActionSysCdMoniPage);
  EXPECT_EQ(asked, QStringList{QString::fromUtf8("新增系统诊断监视页")});
  TFormDockSysCdMoniPage& diagnosis = *FormDockSysCdMoniPage;
  EXPECT_EQ(Names(diagnosis.Pages), QStringList{"SysCdMoniPage0"});
  asked.clear();
  diagnosis.hide();
  Form().activateWindow();
  View(Form().ActionSysCdMoniPage);
  EXPECT_TRUE(asked.isEmpty());
  EXPECT_TRUE(diagnosis.isVisible());
  EXPECT_TRUE(Focused(diagnosis.StringGrid));
  EXPECT_EQ(diagnosis.Pages.Count(), 1);

  // Without a project none of them can be picked.
  Answer = QMessageBox::No;  // nothing saved
  ClickMenu(Form().MMFile, Form().ActionClose);
  ASSERT_EQ(Form().LinkState, 0);
  Form().UpdateActions();
  for (QAction* a : {Form().ActionStatusPage, Form().ActionWindowStatusPage, Form().ActionSysCdMoniPage})
    EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
}

// "传送到" and "摘要信息" (Ctrl+I) are there while a project is open and do
// nothing: no window, no change.
TEST_F(PageMenus, TheFileMenusSendToAndSummaryDoNothing) {
  EXPECT_EQ(Form().ActionSendTo->text(), QString::fromUtf8("传送到"));
  EXPECT_EQ(Form().ActionInformation->text(), QString::fromUtf8("摘要信息"));
  EXPECT_EQ(Form().ActionInformation->shortcut(), QKeySequence("Ctrl+I"));
  for (QAction* a : {Form().ActionSendTo, Form().ActionInformation})
    EXPECT_TRUE(Form().MMFile->actions().contains(a));
  Boxes.clear();
  Dialogs.clear();
  ClickMenu(Form().MMFile, Form().ActionSendTo);
  EXPECT_TRUE(Form().ActionSendTo->isEnabled());
  ClickMenu(Form().MMFile, Form().ActionInformation);
  EXPECT_TRUE(Form().ActionInformation->isEnabled());
  Key(Qt::Key_I, Qt::ControlModifier);
  EXPECT_TRUE(Dialogs.isEmpty()) << Dialogs.join("|").toStdString();
  EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join("|").toStdString();
  EXPECT_FALSE(Form().Modified);
  EXPECT_EQ(Form().LinkState, 1);

  ClickMenu(Form().MMFile, Form().ActionClose);
  ASSERT_EQ(Form().LinkState, 0);
  Form().UpdateActions();
  EXPECT_FALSE(Form().ActionSendTo->isEnabled());
  EXPECT_FALSE(Form().ActionInformation->isEnabled());
}

// A diagnosis item typed into the page or deleted from it changes the project.
TEST_F(PageMenus, DiagnosisItemsAddedOrDeletedModifyTheProject) {
  View(Form().ActionSysCdMoniPage);
  TFormDockSysCdMoniPage& page = *FormDockSysCdMoniPage;
  ASSERT_EQ(page.Pages.Count(), 1);
  Form().Modified = false;
  QTableView& grid = *page.StringGrid;
  ASSERT_TRUE(Focused(&grid));
  grid.setCurrentIndex(page.GridModel->PageIndex(0, 1));
  OnModal = [](QDialog& d) {
    auto* f = dynamic_cast<TFormInputName*>(&d);
    if (!f || !QTest::qWaitFor([f] { return f->EditName->text() == "1"; }, 2000))
      return int(QDialog::Rejected);
    f->EditName->deselect();
    QTest::keyClicks(f->EditName, "234");
    return int(QDialog::Accepted);
  };
  QTest::keyClicks(&grid, "1");
  OnModal = nullptr;
  EXPECT_EQ(page.GridModel->Cell(0, 1), "1234");
  EXPECT_TRUE(Form().Modified);

  Form().Modified = false;
  grid.setFocus();
  grid.setCurrentIndex(page.GridModel->PageIndex(0, 1));
  QTest::keyClick(&grid, Qt::Key_Delete);
  Idle();
  EXPECT_TRUE(page.GridModel->Cell(0, 1).isEmpty());
  EXPECT_TRUE(Form().Modified);
}

// The list that chooses the page to delete has a help button and a rename
// button; neither does anything.
TEST_F(PageMenus, ThePageChooserHasItsHelpAndRenameButtons) {
  View(Form().ActionStatusPage);
  ASSERT_EQ(FormDockStatusPage->Pages.Count(), 1);
  QStringList seen;
  OnModal = [&seen](QDialog& d) {
    auto* f = dynamic_cast<TFormSectionSeq*>(&d);
    if (!f) return int(QDialog::Rejected);
    for (QPushButton* b : {f->BitBtnHelp, f->BitBtnReName})
      seen << b->text() << (b->isVisible() ? "shown" : "hidden");
    QTest::mouseClick(f->BitBtnReName, Qt::LeftButton);
    QTest::mouseClick(f->BitBtnHelp, Qt::LeftButton);
    seen << (f->isVisible() ? "open" : "closed") << f->ListBoxItem->item(0)->text();
    return int(QDialog::Rejected);
  };
  ClickMenu(Form().MMProject, Form().ActionDelStatusPage, Form().findChild<QMenu*>("MMStatusPage"));
  EXPECT_EQ(seen, (QStringList{QString::fromUtf8("辅助(&H)"), "shown", QString::fromUtf8("更改名称"), "shown",
                               "open", "StatusPage0"}));
  EXPECT_EQ(FormDockStatusPage->Pages.Count(), 1);
}

}  // namespace

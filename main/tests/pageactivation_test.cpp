// The element-comment page (元件注解) and the used-element page (接点使用信息)
// docked in the real main form: each lists anew and, the comment page, takes
// the keyboard when the focus comes into it, a click into its grid included;
// the main window becoming active again (after a dialog, after another
// window) is none of theirs, so the keys stay in the ladder and the list stays
// as it was listed.
#include <QTabBar>
#include <QTableView>
#include <QToolBar>
#include <functional>

#include "monitor/TFormDockComQ.h"
#include "monitor/TFormDockUseCheck.h"
#include "monitor/UseListGrid.h"
#include "support/MainFormDriver.h"
#include "tvwin/PaintPanel.h"
#include "widgets/dock/DockOps.h"
#include "widgets/dock/TDockPanel.h"

namespace {

using main_form_test::MainFormDriver;

// What the test needs of either page.
struct PageParts {
  TFormDock* page;
  QTableView* grid;
  UseListModel* model;
  QAction* used;  // the view of the used elements
  QTabBar* tabs;
};

// The references the page lists, in order.
QStringList Listed(const UseListModel& model) {
  QStringList refs;
  for (int row = 0; row < model.rowCount(); ++row) refs << model.index(row, 0).data().toString();
  refs.removeAll(QString());
  return refs;
}

class PageActivation : public MainFormDriver {
 protected:
  void SetUp() override {
    MainFormDriver::SetUp();
    OpenRoadProject();
  }

  // The page opened from the Project menu, docked at the bottom of the main
  // window, showing the used inputs.
  PageParts Open(QAction* command, const std::function<PageParts()>& parts) {
    ClickMenu(Form().MMProject, command);
    PageParts p = parts();
    EXPECT_TRUE(ManualDock(p.page, Form().PanelBottom, alBottom));
    ShowDockForm(p.page);
    // The floating window it was is gone: the main window is made the active one.
    ElsewhereAndBack();
    EXPECT_TRUE(Form().PanelBottom->isAncestorOf(p.page));
    p.used->trigger();
    QTest::mouseClick(p.tabs, Qt::LeftButton, {}, p.tabs->tabRect(0).center());
    Idle();
    return p;
  }
  // An input contact drawn on the first empty network, with the keys.
  void DrawContact(const char* ref) {
    QTest::mouseClick(Editor()->TvPaintPanel, Qt::LeftButton, {}, CellPoint(0, 0));
    CursorToNet(Edit().Section->GetFirstEmptyNet());
    CursorToColumn(0);
    TypeElement(Qt::Key_A, ref);
  }
  // Another window active, then the main window again.
  static void ElsewhereAndBack() {
    QWidget other;
    other.resize(200, 100);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    BackToTheMainWindow();
  }
};

TEST_F(PageActivation, APageListsAnewWhenTheFocusComesIntoIt) {
  const struct {
    const char* name;
    QAction* TQuillon::*command;
    std::function<PageParts()> parts;
  } cases[] = {
      {"used elements", &TQuillon::ActionUserInf,
       [] {
         TFormDockUseCheck* p = FormDockUseCheck;
         return PageParts{p, p->StringGrid, p->GridModel, p->TBUser, p->TabControl};
       }},
      {"comments", &TQuillon::ActionDeviceQ,
       [] {
         TFormDockComQ* p = FormDockComQ;
         return PageParts{p, p->StringGrid, p->GridModel, p->ActionShowUsed, p->TabControl};
       }},
  };
  int n = 20;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const PageParts p = Open(Form().*c.command, c.parts);
    if (HasFatalFailure()) return;
    const QStringList listed = Listed(*p.model);
    // Two contacts drawn, the element dialog closing after each.
    const std::string first = "X" + std::to_string(n++), second = "X" + std::to_string(n++);
    const auto inLadder = [this] {
      return QTest::qWaitFor([this] { return QApplication::focusWidget() == Editor()->TvPaintPanel; }, 1000);
    };
    DrawContact(first.c_str());
    ASSERT_TRUE(inLadder()) << "the keys stay in the ladder";
    DrawContact(second.c_str());
    ASSERT_TRUE(inLadder()) << "the keys stay in the ladder";
    ElsewhereAndBack();
    EXPECT_TRUE(inLadder()) << "the keys stay in the ladder";
    EXPECT_EQ(Listed(*p.model), listed) << "listed as before";

    QTest::mouseClick(p.grid->viewport(), Qt::LeftButton, {}, p.grid->viewport()->rect().center());
    Idle();
    const QStringList now = listed + QStringList{QString(first.c_str()), QString(second.c_str())};
    EXPECT_EQ(Listed(*p.model), now) << "the two new inputs listed";
    // Back to the ladder for the next page.
    QTest::mouseClick(Editor()->TvPaintPanel, Qt::LeftButton, {}, CellPoint(0, 0));
    p.page->close();
    Idle();
  }
}

}  // namespace

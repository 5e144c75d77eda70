// Typing into the status page window on the real main form: a page that
// opens (新增监视页, its item of the page menu, its node of the project tree)
// takes the keyboard, and references typed one after another, each in its
// own entry dialog, land each on its own row, offline and while simulating.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "editor/TFormLadderEdit.h"
#include "editor/dialogs/TFormInputName.h"
#include "frame/TFormDockProjView.h"
#include "monitor/StatusGridModel.h"
#include "monitor/TFormDockStatusPage.h"
#include "monitor/core/RefEntry.h"
#include "support/MainFormDriver.h"
#include "support/QueuedKeys.h"
#include "tvutil/MsgBoxHook.h"
#include "tvwin/PaintPanel.h"
#include "widgets/ModalHook.h"

namespace {

using main_form_test::MainFormDriver;
using main_form_test::OnNextDialog;

// A window manager that, as a dialog goes, activates the main window rather
// than the floating window the dialog came from (openbox passes over a
// tool's windows so), after the program asked for its own choice.
class MainWindowManager : public QObject {
 public:
  MainWindowManager() { qApp->installEventFilter(this); }
  ~MainWindowManager() override { qApp->removeEventFilter(this); }
  // The main window has been activated since the last dialog went.
  bool Settled() const { return settled_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* dialog = qobject_cast<QDialog*>(watched);
    // Sent once the hiding is handled, the program's request made.
    if (event->type() == QEvent::HideToParent && dialog != nullptr && dialog->isWindow()) {
      settled_ = false;
      Quillon->activateWindow();
    } else if (event->type() == QEvent::WindowActivate && watched == Quillon) {
      settled_ = true;
    }
    return false;
  }

 private:
  bool settled_ = true;
};

class StatusPageKeys : public MainFormDriver {
 protected:
  void SetUp() override {
    MainFormDriver::SetUp();
    Form().SimulatorDir = QUILLON_BIN_DIR;
    OpenRoadProject();
  }
  void TearDown() override {
    OnModal = nullptr;
    if (PLC->Simulating()) Form().ActionSimuLadStopExecute();
    MainFormDriver::TearDown();
  }

  TFormDockStatusPage& Page() const { return *FormDockStatusPage; }
  QMenu* PageMenu() const { return Form().findChild<QMenu*>("MMStatusPage"); }
  QString Cell(int col, int row) const { return Page().GridModel->Cell(col, row); }
  // The floating page's own window is the active one (isActiveWindow would
  // also hold for it while the main form is active).
  bool PageActive() const {
    return QTest::qWaitFor([this] { return QApplication::activeWindow() == &Page(); }, 2000);
  }
  QPoint Cursor() const {
    const QModelIndex c = Page().StringGrid->currentIndex();
    return {c.column(), TStatusGridModel::PageRow(c)};
  }

  // The ways a page opens (public, for the table of cases).
 public:
  // 新增监视页 from the Project menu, the name typed into its dialog.
  void AddPage(const QString& name) {
    OnModal = [name](QDialog& d) {
      if (&d != FormInputName) return int(QDialog::Rejected);
      FormInputName->EditName->setText(name);
      return int(QDialog::Accepted);
    };
    ClickMenu(Form().MMProject, Form().ActionAddStatusPage, PageMenu());
    OnModal = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([this] { return Page().isVisible(); }, 2000));
  }
  // The page's item of the Project menu's page list.
  void ChooseFromPageMenu(const QString& name) {
    const QList<QAction*> items = PageMenu()->actions();
    for (QAction* item : items)
      if (item->text() == name) return ClickMenu(Form().MMProject, item, PageMenu());
    FAIL() << "no menu item " << name.toStdString();
  }
  // A double click on the page's node of the project tree.
  void OpenFromTree(const QString& name) {
    QTreeWidgetItem* pages = FormDockProjView->FindFixedNode(5);
    ASSERT_NE(pages, nullptr);
    QTreeWidget& tree = *FormDockProjView->TreeView;
    for (int i = 0; i < pages->childCount(); ++i) {
      if (pages->child(i)->text(0) != name) continue;
      tree.scrollToItem(pages->child(i));
      const QPoint at = tree.visualItemRect(pages->child(i)).center();
      QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, at);
      QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, at);
      Idle();
      return;
    }
    FAIL() << "no tree node " << name.toStdString();
  }

 protected:
  // The user goes back to the ladder: its window active, a click into it.
  void BackToTheLadder() {
    Quillon->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Quillon));
    QTest::mouseClick(Editor()->TvPaintPanel, Qt::LeftButton, {}, CellPoint(0, 0));
    Idle();
    ASSERT_NE(QApplication::focusWidget(), Page().StringGrid);
  }
  // A click on a reference cell of the page.
  void ClickCell(int col, int row) {
    QTableView& grid = *Page().StringGrid;
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                      grid.visualRect(Page().GridModel->PageIndex(col, row)).center());
    Idle();
  }
  // A reference typed where the keys go: its first letter opens the entry
  // dialog, the rest and Enter are typed into the dialog.
  void TypeEntry(const QString& ref) {
    int shown = 0;
    OnModal = [&](QDialog& d) {
      ++shown;
      if (&d != FormInputName) return int(QDialog::Rejected);
      QLineEdit* edit = FormInputName->EditName;
      EXPECT_TRUE(QTest::qWaitFor([&] { return edit->text() == ref.left(1); }, 2000))
          << edit->text().toStdString();
      QTest::keyClicks(edit, ref.mid(1));
      QTest::keyClick(edit, Qt::Key_Return);
      return d.result();
    };
    Key(ref[0].unicode());
    OnModal = nullptr;
    EXPECT_EQ(shown, 1) << ref.toStdString();
  }
};

// The entry dialog hands the activation back to the floating page when it
// closes; the cursor stays where the entry left it, so that three entries
// typed one after the other take rows 8, 9 and 10 and replace nothing.
TEST_F(StatusPageKeys, EntriesTypedOneAfterAnotherTakeARowEach) {
  const struct {
    const char* name;
    bool simulating;
  } cases[] = {{"Offline", false}, {"Simulated", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.simulating) SimulateAndRun();
    AddPage(c.name);
    ASSERT_TRUE(PageActive());
    ClickCell(0, 8);
    for (const char* ref : {"Y1", "Y2", "Y3"}) {
      TypeEntry(ref);
      ASSERT_TRUE(PageActive()) << "the page is active again";
    }
    EXPECT_EQ((QStringList{Cell(0, 8), Cell(0, 9), Cell(0, 10)}), (QStringList{"Y1", "Y2", "Y3"}));
    EXPECT_TRUE(Cell(0, 1).isEmpty()) << Cell(0, 1).toStdString();
    EXPECT_EQ(Page().CurrentPage->Count(), 3);
    EXPECT_EQ(Cursor(), QPoint(0, 11));
    ScreenShot(c.simulating ? "statuspage-entries-simulated" : "statuspage-entries");
  }
}

// 新增监视页, the page menu and the tree each leave the keyboard in the
// page's grid: the next key typed starts an entry there, also when the page
// was already shown and the user had gone back to the ladder.
TEST_F(StatusPageKeys, APageThatOpensTakesTheKeyboard) {
  const struct {
    const char* name;
    bool closed;  // the page window closed before, else shown but not active
    void (StatusPageKeys::*open)(const QString&);
    const char* entry;
  } cases[] = {
      {"Add", false, &StatusPageKeys::AddPage, "X1"},
      {"Added", true, &StatusPageKeys::AddPage, "X2"},
      {"Menu", false, &StatusPageKeys::ChooseFromPageMenu, "X3"},
      {"Menu", true, &StatusPageKeys::ChooseFromPageMenu, "X4"},
      {"Tree", false, &StatusPageKeys::OpenFromTree, "X5"},
      {"Tree", true, &StatusPageKeys::OpenFromTree, "X6"},
  };
  AddPage("Menu");
  AddPage("Tree");
  Form().ShowDockForm(FormDockProjView);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.closed ? ", closed before" : ", shown before"));
    if (c.closed) Page().close();
    BackToTheLadder();
    (this->*c.open)(c.name);
    const bool active = PageActive();
    EXPECT_TRUE(active);
    EXPECT_EQ(QApplication::focusWidget(), Page().StringGrid);
    // Else the keys would go to the ladder: the next case.
    if (!active || QApplication::focusWidget() != Page().StringGrid) continue;
    EXPECT_EQ(Page().TabSet->tabText(Page().TabSet->currentIndex()), c.name);
    TypeEntry(c.entry);
    const TTvStatusItem* item = Page().CurrentPage->FindItem(0, 1);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->RefText, c.entry);
    if (!c.closed) ScreenShot("statuspage-opened");
    Page().ActionAllClearExecute();
  }
}

// A box the floating page raises ("输入错误" for 1-Y3, the offline refusal
// of a value) gives the keyboard back to the page when it closes, also where
// the window manager activates the main window as the box goes: the page is
// the active window, its grid has the focus, and the keys typed next (to a
// reference cell, Y3 over X1) are the page's, the ladder untouched.
TEST_F(StatusPageKeys, AfterABoxThePageHasTheKeysAgain) {
  const struct {
    const char* name;
    int col, row;  // the cell typed into
    int key;
    const char* box;
    const char* entry;  // typed into the entry dialog the key opens; null: none opens
  } cases[] = {
      {"input error", 0, 3, Qt::Key_Return, "输入错误", "1-Y3"},
      {"offline value", 2, 4, Qt::Key_5, "目前为离线状态,无法修改数值", nullptr},
  };
  AddPage("Boxes");
  ASSERT_TRUE(PageActive());
  ClickCell(0, 4);
  TypeEntry("X1");  // the item whose value is refused offline
  const std::vector<uint8_t> ladder(Net(0).Code, Net(0).Code + Net(0).Length);
  const TMsgBoxAnswer boxAnswer = SetMsgBoxAnswer({});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClickCell(c.col, c.row);
    // The entry dialog takes the text once, then is cancelled; the box is
    // the real one, closed with Enter.
    int entries = 0;
    OnModal = [&](QDialog& d) {
      if (&d != FormInputName || c.entry == nullptr || entries++ > 0) return int(QDialog::Rejected);
      FormInputName->EditName->setText(QString::fromUtf8(c.entry));
      return int(QDialog::Accepted);
    };
    QString box;
    OnNextDialog([&box](QDialog& d) {
      if (auto* message = qobject_cast<QMessageBox*>(&d)) box = message->text();
      QTest::keyClick(&d, Qt::Key_Return);
    });
    MainWindowManager windowManager;
    Key(c.key);
    OnModal = nullptr;
    EXPECT_EQ(box, QString::fromUtf8(c.box));
    ASSERT_TRUE(QTest::qWaitFor([&] { return windowManager.Settled(); }, 3000));
    const bool active = PageActive();
    EXPECT_TRUE(active) << "active: "
                        << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName()
                                                         : QString("none"))
                               .toStdString();
    if (!active) Page().window()->activateWindow();  // as the user would, to go on
    EXPECT_EQ(QApplication::focusWidget(), Page().StringGrid);
  }
  SetMsgBoxAnswer(boxAnswer);
  ASSERT_TRUE(PageActive());
  // Keys only from here: to X1's reference cell, Y3 typed over it.
  Key(Qt::Key_Left);
  Key(Qt::Key_Left);
  TypeEntry("Y3");
  EXPECT_EQ(Cell(0, 4), "Y3");
  EXPECT_EQ(std::vector<uint8_t>(Net(0).Code, Net(0).Code + Net(0).Length), ladder)
      << "the ladder is as it was";
}

// Forty-two references typed with no wait between the keys, each with its
// Enter, all in the queue before the first entry dialog opens: each lands on
// its own row, as typed, with nothing lost or run together.
TEST_F(StatusPageKeys, EntriesTypedFasterThanTheDialogsOpenLandAsTyped) {
  AddPage("Fast");
  ASSERT_TRUE(PageActive());
  ClickCell(0, 1);
  const TModalAnswer modal = SetModalAnswer({});  // the entry dialogs run as for the user
  QStringList refs;
  QString typed;
  for (int i = 0; i < 42; ++i) {
    refs << QString("M%1").arg(i + 10);
    typed += refs.back() + "\r";
  }
  // An entry dialog that stands while no entry lands has lost its keys: it
  // is closed, so that the test goes on to fail.
  QTimer stuck;
  int landedBefore = -1;
  QObject::connect(&stuck, &QTimer::timeout, [&] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    const int count = Page().CurrentPage->Count();
    if (d != nullptr && count == landedBefore) {
      ADD_FAILURE() << "the entry dialog stands after " << count << " entries";
      d->reject();
    }
    landedBefore = count;
  });
  stuck.start(3000);
  queued_keys::QueueKeys(typed);
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return QApplication::activeModalWidget() == nullptr && Page().CurrentPage->Count() == 42; },
      20000))
      << Page().CurrentPage->Count() << " entries";
  SetModalAnswer(modal);
  QStringList landed;
  for (EntryCell at; landed.size() < refs.size(); at = NextEntryCell(at)) landed << Cell(at.Col, at.Row);
  EXPECT_EQ(landed, refs);
}

// On the floating page Alt with a letter is the main menu's: Alt+C opens the
// PLC menu, and no entry starts.
TEST_F(StatusPageKeys, AltWithALetterOpensTheMainMenu) {
  AddPage("Alt");
  ASSERT_TRUE(PageActive());
  ClickCell(0, 1);
  int dialogs = 0;
  OnModal = [&dialogs](QDialog&) {
    ++dialogs;
    return int(QDialog::Rejected);
  };
  Key(Qt::Key_C, Qt::AltModifier);
  EXPECT_TRUE(QTest::qWaitFor([this] { return Form().MMPLC->isVisible(); }, 2000));
  EXPECT_EQ(dialogs, 0);
  EXPECT_EQ(Page().CurrentPage->Count(), 0);
  Form().MMPLC->close();
}

}  // namespace

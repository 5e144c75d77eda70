// The main window's own commands on the real main form: which of them a
// project and its editor windows enable, the tool bars they show and hide,
// the arrangement of the editor windows, a further window on a unit, the
// options taken back on OK only, the register help, and the keyboard that
// stays out while a request waits for the controller's reply.
#include "frame/FrameCommands.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QSignalSpy>
#include <QUrl>
#include <atomic>
#include <chrono>
#include <thread>

#include "editor/dialogs/TFormOption.h"
#include "peer/ControllerPeer.h"
#include "peer/FakeController.h"
#include "support/MainFormDriver.h"
#include "support/PeerLink.h"
#include "tvwin/BtnPanel.h"

namespace {

using main_form_test::MainFormDriver;

// The desktop services call the handler's slot by name through the meta-object system, so this
// class needs Q_OBJECT. Because it is defined in a .cpp file, the moc output has to be included at
// the end of that file.
class UrlRecorder : public QObject {
  Q_OBJECT
 public:
  QStringList Opened;
 public slots:
  // toLocalFile gives the decoded path, so a space or '&' compares as it stands in the file name.
  void open(const QUrl& url) { Opened << url.toLocalFile(); }
};

class FrameCommandsTest : public MainFormDriver {
 protected:
  // The lookup goes by object name through the form's whole child tree and gives null when no
  // action has that name.
  QAction* Action(const char* name) const { return Form().findChild<QAction*>(name); }
  QMenu* ToolBarMenu() const { return Form().findChild<QMenu*>("ActionToolbar"); }

  // Returns a copy of the list, so a loop over it is not disturbed when windows open or close.
  std::vector<TFormLadderEdit*> Windows() const { return List().Windows; }
};

// Three states are walked through: neither project nor window, both, then a project whose windows
// are all closed. The last one tells the two conditions apart, since the first two would pass even
// if every command followed the project.
TEST_F(FrameCommandsTest, ProjectAndEditorWindowsEnableTheCommands) {
  struct Rule {
    const char* name;
    bool needsWindows;  // else a project
  };
  const Rule rules[] = {
      {"ActionViewProject", false},   {"ActionViewLadder", false},  {"ActionViewInst", false},
      {"ActionToolFile", false},      {"ActionToolView", false},    {"ActionToolProject", false},
      {"ActionToolLadder", false},    {"ActionOption", false},      {"ActionNewWin", false},
      {"ActionHorizontalTile", true}, {"ActionVerticalTile", true}, {"ActionCascade", true},
      {"ActionArrangeIcons", true},
  };
  // An ASSERT inside the lambda leaves the lambda alone: a missing action ends that round of
  // checks, and the test goes on with the next state.
  auto expect = [&](bool project, bool windows, const char* when) {
    // Refreshed by hand, so the check does not depend on when the form next updates its actions.
    Form().UpdateActions();
    for (const Rule& r : rules) {
      QAction* a = Action(r.name);
      ASSERT_NE(a, nullptr) << r.name;
      EXPECT_EQ(a->isEnabled(), r.needsWindows ? windows : project) << r.name << " " << when;
    }
    EXPECT_EQ(ToolBarMenu()->isEnabled(), project) << when;
    EXPECT_EQ(Form().MMFont->isEnabled(), project) << when;
  };
  expect(false, false, "without a project");
  ASSERT_NO_FATAL_FAILURE(OpenRoadProject());
  expect(true, true, "with an editor window");
  List().CloseAll();
  expect(true, false, "with the project but no window");
}

TEST_F(FrameCommandsTest, TraceCommandShowsOnlyInDebugMode) {
  Form().UpdateActions();
  EXPECT_FALSE(Form().ActionDebugLink->isVisible());
  Form().DebugMode = true;
  Form().UpdateActions();
  EXPECT_TRUE(Form().ActionDebugLink->isVisible());
  EXPECT_TRUE(Form().ActionDebugLink->isEnabled()) << "no project needed";
}

// Each item is clicked twice, so every bar ends as it began. The starting visibility is read from
// the bar and not assumed, which lets the test hold whichever bars are up at the start.
TEST_F(FrameCommandsTest, ToolBarItemsToggleTheirBarsAndShowWhetherTheyShow) {
  ASSERT_NO_FATAL_FAILURE(OpenRoadProject());
  const std::pair<const char*, QToolBar*> toggles[] = {
      {"ActionToolFile", Form().ToolBarFile},
      {"ActionToolView", Form().ToolBarView},
      {"ActionToolProject", Form().ToolBarProject},
      {"ActionToolLadder", Form().ToolBarLadder},
  };
  for (const auto& [name, bar] : toggles) {
    SCOPED_TRACE(name);
    QAction* item = Action(name);
    const bool shown = bar->isVisible();
    // The check mark is compared with the bar before the first click too, so a mark that merely
    // flips along from a wrong start is caught.
    Form().UpdateActions();
    EXPECT_EQ(item->isChecked(), shown);
    ClickMenu(Form().MMView, item, ToolBarMenu());
    EXPECT_EQ(bar->isVisible(), !shown);
    EXPECT_EQ(item->isChecked(), !shown);
    ClickMenu(Form().MMView, item, ToolBarMenu());
    EXPECT_EQ(bar->isVisible(), shown);
    EXPECT_EQ(item->isChecked(), shown);
  }
}

TEST_F(FrameCommandsTest, NewWindowOpensTheActiveUnitAgainAndTheWindowsArrange) {
  ASSERT_NO_FATAL_FAILURE(OpenRoadProject());
  // Read before the commands run, as a new window may change which section is the active one.
  const AnsiString unit = List().GetActiveSectionName();
  ClickMenu(Form().MMWindow, Action("ActionNewWin"));
  ASSERT_EQ(Windows().size(), 2u);
  for (TFormLadderEdit* w : Windows()) EXPECT_EQ(w->CurEdit->Section->Name, unit);
  // The Window menu keeps its commands beside the windows' own items.
  ClickMenu(Form().MMWindow, Action("ActionNewWin"));
  ASSERT_EQ(Windows().size(), 3u);

  // Subwindow geometry is relative to the viewport, so its rect is the area to fill. Creation
  // order keeps the indexes of subs steady while the commands change which window is active or on
  // top.
  const QRect view = Form().MdiArea->viewport()->rect();
  const QList<QMdiSubWindow*> subs = Form().MdiArea->subWindowList(QMdiArea::CreationOrder);
  ClickMenu(Form().MMWindow, Action("ActionHorizontalTile"));
  int top = view.top();
  for (QMdiSubWindow* s : subs) {
    EXPECT_EQ(s->geometry().width(), view.width());
    EXPECT_EQ(s->geometry().top(), top) << "one above the other, oldest first";
    // QRect::bottom() is top + height - 1, so the next window starts one further: a window 100
    // high at 0 has its bottom at 99 and the next top is 100. Any gap or overlap breaks the chain,
    // and the check after the loop proves that the last window reaches the edge.
    top = s->geometry().bottom() + 1;
  }
  EXPECT_EQ(top, view.bottom() + 1) << "filling the area";

  ClickMenu(Form().MMWindow, Action("ActionVerticalTile"));
  int left = view.left();
  for (QMdiSubWindow* s : subs) {
    EXPECT_EQ(s->geometry().height(), view.height());
    EXPECT_EQ(s->geometry().left(), left);
    left = s->geometry().right() + 1;
  }
  EXPECT_EQ(left, view.right() + 1);

  ClickMenu(Form().MMWindow, Action("ActionCascade"));
  EXPECT_LT(subs[0]->geometry().top(), subs[1]->geometry().top());
  EXPECT_LT(subs[0]->geometry().left(), subs[1]->geometry().left());

  // Two of the three windows become icons; the third stays open and is not checked.
  subs[0]->showMinimized();
  subs[1]->showMinimized();
  ClickMenu(Form().MMWindow, Action("ActionArrangeIcons"));
  EXPECT_EQ(subs[0]->geometry().bottom(), view.bottom()) << "along the bottom edge";
  EXPECT_EQ(subs[1]->geometry().bottom(), view.bottom());
  EXPECT_EQ(subs[0]->geometry().left(), 0);
  EXPECT_EQ(subs[1]->geometry().left(), subs[0]->geometry().right() + 1) << "side by side";
}

// With true the rectangles are stacked, with false they stand side by side. 50 / 3 gives 16, so
// the tops are 20, 36 and 52 and the last height is 50 - 2 * 16 = 18. Across, 100 / 3 gives 33, so
// the third starts at 10 + 66 = 76 and is 34 wide.
TEST(TileRects, ShareTheAreaAndTheLastTakesTheRest) {
  const QRect area(10, 20, 100, 50);
  const std::vector<QRect> h = TileRects(area, 3, true);
  ASSERT_EQ(h.size(), 3u);
  EXPECT_EQ(h[0], QRect(10, 20, 100, 16));
  EXPECT_EQ(h[1], QRect(10, 36, 100, 16));
  EXPECT_EQ(h[2], QRect(10, 52, 100, 18));
  const std::vector<QRect> v = TileRects(area, 3, false);
  EXPECT_EQ(v[2], QRect(76, 20, 34, 50));
  EXPECT_TRUE(TileRects(area, 0, true).empty());
}

TEST_F(FrameCommandsTest, OptionsComeBackOnlyOnOk) {
  ASSERT_NO_FATAL_FAILURE(OpenRoadProject());
  // Known values that differ from what the dialog will be given, so that each change, or its
  // absence, shows.
  Form().SyntaxCheck = 0;
  Form().ErrorCnt = 7;
  Form().WarningCnt = 9;
  QStringList shown;
  // Installs the handler that stands in for the user at the next modal dialog. It notes the texts
  // the dialog came up with before it changes them, then clicks the real OK or Cancel button, so
  // the dialog's own closing code decides the result.
  auto answer = [&](const char* errors, bool ok) {
    OnModal = [&shown, errors, ok](QDialog& d) {
      auto* options = dynamic_cast<TFormOption*>(&d);
      if (options == nullptr) return int(QDialog::Rejected);
      shown << options->EditE->text() << options->EditW->text();
      options->CheckBox("CheckBox18")->setChecked(true);
      options->EditE->setText(errors);
      (ok ? options->TvBtnPanel->OkButton() : options->TvBtnPanel->CancelButton())->click();
      return options->result();
    };
  };
  answer("40", false);
  ClickMenu(Form().MMTool, Action("ActionOption"));
  EXPECT_EQ(shown, (QStringList{"7", "9"}));
  EXPECT_EQ(Form().SyntaxCheck, 0);
  EXPECT_EQ(Form().ErrorCnt, 7) << "Cancel takes nothing back";

  answer("40", true);
  ClickMenu(Form().MMTool, Action("ActionOption"));
  // The box ticked in the dialog must leave some value here; which one is left open.
  EXPECT_NE(Form().SyntaxCheck, 0);
  EXPECT_EQ(Form().ErrorCnt, 40);
  // The warning limit was not edited, so OK has to bring back the 9 it was shown with.
  EXPECT_EQ(Form().WarningCnt, 9);
}

TEST_F(FrameCommandsTest, RegisterHelpOpensItsFileOnlyWhenItExists) {
  UrlRecorder urls;
  // Takes over all file URLs of the process, so no outside viewer starts. The handler must be
  // unset before urls goes out of scope.
  QDesktopServices::setUrlHandler("file", &urls, "open");
  ClickMenu(Form().MMHelp, Form().MMRegHelp);
  EXPECT_TRUE(urls.Opened.isEmpty()) << "no file beside the program";
  Touch("Chm_SP relay&register_cs.chm");
  ClickMenu(Form().MMHelp, Form().MMRegHelp);
  EXPECT_EQ(urls.Opened, QStringList{ProgramDir() + "/Chm_SP relay&register_cs.chm"})
      << "one path, '&' and all";
  // An OEM configuration that hides the item takes the command with it.
  Form().Naming.Oem.Active = true;
  Form().MMRegHelp->setVisible(false);
  // Triggered directly because a hidden item cannot be clicked in the menu; the count stays at the
  // one opening from before.
  Form().MMRegHelp->trigger();
  EXPECT_EQ(urls.Opened.size(), 1);
  QDesktopServices::unsetUrlHandler("file");
}

// A controller on 127.0.0.1 whose replies the test can hold back.
class WaitingKeysTest : public FrameCommandsTest {
 protected:
  // The script is set before connecting, because the connection's own requests are answered
  // through it. hold_ is still false then, so those replies come at once. The script takes its own
  // shared reference to the controller.
  void SetUp() override {
    FrameCommandsTest::SetUp();
    peer_ = peer::ControllerPeer::ListenTcp();
    peer_->SetScript([this, c = controller_](const std::string& r) {
      while (hold_) std::this_thread::sleep_for(std::chrono::milliseconds(2));
      return c->Respond(r);
    });
    ASSERT_NO_FATAL_FAILURE(peer_link::AimTcpAt(peer_->Port()));
    controller_->cpu = 0x500;
    ASSERT_NO_FATAL_FAILURE(peer_link::ConnectTcp(0x500));
  }
  void TearDown() override {
    // Released first, since a test that stopped early with hold_ set would leave the script
    // looping and its reply unsent.
    hold_ = false;
    peer_link::Drop();
    FrameCommandsTest::TearDown();
  }

  std::shared_ptr<peer::FakeController> controller_ = std::make_shared<peer::FakeController>();
  std::unique_ptr<peer::ControllerPeer> peer_;
  // Atomic because the script polls it on another thread than the one where the test sets it.
  std::atomic<bool> hold_{false};
};

TEST_F(WaitingKeysTest, KeysWaitOutARequestButClicksPass) {
  // A field with the focus, a button, and a command with a shortcut.
  QWidget panel;
  auto* command = new QAction(&panel);
  command->setShortcut(QKeySequence("Ctrl+K"));
  panel.addAction(command);
  auto* field = new QLineEdit("R0", &panel);
  auto* button = new QPushButton("OK", &panel);
  button->move(0, 40);
  panel.show();
  panel.activateWindow();
  // Focus and shortcuts work in the active window, so without this the later checks could pass or
  // fail for the wrong reason.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
  field->setFocus();
  QSignalSpy clicks(button, &QPushButton::clicked);
  QSignalSpy commands(command, &QAction::triggered);

  bool busyWhileTyping = false;
  // Set before the request goes out, so its reply cannot arrive before the keys are typed.
  hold_ = true;
  // Typed while the status request below waits for its held reply.
  QTimer::singleShot(0, [&] {
    // This runs inside RefreshStatus, once that call processes events while it waits. Busy is
    // noted here to prove that the typing fell within the request.
    busyWhileTyping = PLC->Busy;
    QTest::keyClicks(field, "99");
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClick(field, Qt::Key_K, Qt::ControlModifier);
    QTest::mouseClick(button, Qt::LeftButton);
    // Lets the reply go; RefreshStatus is still waiting for it further up the call stack.
    hold_ = false;
  });
  PLC->RefreshStatus(false);
  EXPECT_TRUE(busyWhileTyping) << "the keys came while the request waited";
  EXPECT_TRUE(PLC->StatusValid) << "the reply came";
  // Runs whatever is still queued, so keys merely put off until the reply would show up now. Had
  // they passed, "99" and one Backspace would have left "R09".
  Idle();
  EXPECT_EQ(field->text(), "R0") << "no key reached the field, not even after the reply";
  EXPECT_EQ(commands.count(), 0) << "no shortcut ran";
  EXPECT_EQ(clicks.count(), 1) << "the mouse passes";

  // With the link idle again, keys reach the field and the command.
  QTest::keyClicks(field, "5");
  EXPECT_EQ(field->text(), "R05");
  QTest::keyClick(field, Qt::Key_K, Qt::ControlModifier);
  EXPECT_EQ(commands.count(), 1);
}

}  // namespace

#include "framecommands_test.moc"

// The keys of the real main form with ladder editors open, as a user opens
// them. A key with two holders that can act in the same window does
// nothing at all (Qt only warns "Ambiguous shortcut overload"), so every
// key has one holder there: the menus' commands, and what Qt itself adds
// (the editor sub-windows' system menus with the platform's standard close
// key, the menu bar's mnemonics). Ctrl+W in a ladder editor, with the
// simulated controller running an edit block, reaches 编辑区块存入PLC.
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <map>
#include <set>

#include "editor/TFormLadderEdit.h"
#include "model/TTvPLC.h"
#include "support/MainFormDriver.h"
#include "support/RoadSteps.h"

namespace {

using main_form_test::MainFormDriver;

// Qt's rule for a window-wide key: one of the places the action sits in
// (a menu counting through the places its own entry sits in) is a widget
// of that window.
bool SitsIn(const QAction* action, const QWidget* window, int depth = 0) {
  for (QObject* place : action->associatedObjects()) {
    if (auto* menu = qobject_cast<QMenu*>(place)) {
      if (depth < 8 && SitsIn(menu->menuAction(), window, depth + 1)) return true;
    } else if (auto* widget = qobject_cast<QWidget*>(place);
               widget != nullptr && widget->window() == window) {
      return true;
    }
  }
  return false;
}

// A readable name for a holder of a key.
QString NameOf(const QObject* holder, const QString& text) {
  QString name = holder->objectName();
  for (const QObject* up = holder->parent(); name.isEmpty() && up != nullptr; up = up->parent())
    if (!up->objectName().isEmpty()) name = up->objectName() + "/";
  return name + " \"" + text + "\"";
}

class Shortcuts : public MainFormDriver, protected main_form_test::RoadSteps {
 protected:
  void TearDown() override {
    if (PLC->Simulating()) Form().ActionSimuLadStopExecute();
    MainFormDriver::TearDown();
  }

  // Every key that can act while the main window is active, with its
  // holders: actions sitting in the window (or held application-wide),
  // shortcut objects in it, and the menu bar's Alt+letter mnemonics.
  std::map<QKeySequence, std::set<QString>> KeyHolders() const {
    std::map<QKeySequence, std::set<QString>> holders;
    std::set<const QAction*> actions;
    for (QWidget* top : QApplication::topLevelWidgets()) {
      for (QAction* a : top->findChildren<QAction*>()) actions.insert(a);
      for (QWidget* w : top->findChildren<QWidget*>())
        for (QAction* a : w->actions()) actions.insert(a);
      for (QAction* a : top->actions()) actions.insert(a);
    }
    for (const QAction* a : actions) {
      const bool acts = SitsIn(a, Quillon) || (a->shortcutContext() == Qt::ApplicationShortcut &&
                                               !a->associatedObjects().isEmpty());
      if (!acts) continue;
      for (const QKeySequence& key : a->shortcuts()) holders[key].insert(NameOf(a, a->text()));
    }
    for (const QShortcut* s : Quillon->findChildren<QShortcut*>()) {
      const auto* owner = qobject_cast<const QWidget*>(s->parent());
      if ((owner != nullptr && owner->window() == Quillon) || s->context() == Qt::ApplicationShortcut)
        for (const QKeySequence& key : s->keys()) holders[key].insert(NameOf(s, "QShortcut"));
    }
    for (const QAction* title : Form().menuBar()->actions()) {
      const QKeySequence mnemonic = QKeySequence::mnemonic(title->text());
      if (!mnemonic.isEmpty()) holders[mnemonic].insert("menu bar \"" + title->text() + "\"");
    }
    return holders;
  }
};

TEST_F(Shortcuts, EveryKeyOfTheMainWindowHasOneHolder) {
  OpenRoadProject();
  // A second editor window beside the first.
  auto* newWindow = Form().findChild<QAction*>("ActionNewWin");
  ASSERT_NE(newWindow, nullptr);
  ClickMenu(Form().MMWindow, newWindow);
  ASSERT_EQ(Form().MdiArea->subWindowList().size(), 2);
  const auto holders = KeyHolders();
  ASSERT_GT(holders.size(), 20u) << "the walk finds the menus' keys";
  for (const auto& [key, names] : holders) {
    QStringList list(names.begin(), names.end());
    EXPECT_EQ(names.size(), 1u) << key.toString().toStdString() << ": " << list.join(", ").toStdString();
  }
  // Qt's standard keys the commands hold are theirs alone, Qt's own close key among them.
  for (QMdiSubWindow* sub : Form().MdiArea->subWindowList())
    for (const QAction* item : sub->systemMenu()->actions())
      EXPECT_TRUE(item->shortcuts().isEmpty()) << item->text().toStdString();
  const QList<QKeySequence> close = QKeySequence::keyBindings(QKeySequence::Close);
  ASSERT_FALSE(close.isEmpty());
  for (const QKeySequence& key : close) {
    const auto it = holders.find(key);
    if (it != holders.end()) EXPECT_EQ(it->second.size(), 1u) << key.toString().toStdString();
  }
}

TEST_F(Shortcuts, CtrlWInALadderEditorWritesTheEditBlockToTheRunningSimulation) {
  Form().SimulatorDir = QUILLON_BIN_DIR;
  // A controller of the newer CPUs edits in RUN.
  Then("the counter project opened", [&] { OpenFixtureProject("counter.qxl"); });
  Then("the simulation runs", [&] {
    ClickMenu(Form().PlcMenu(), Form().ActionSimuLad);
    ASSERT_TRUE(PLC->Simulating());
    Form().UpdateActions();
    ClickMenu(Form().PlcMenu(), Form().ActionRun);
    ASSERT_TRUE(PLC->IsRun());
  });
  Then("a contact typed into the running ladder opens an edit block", [&] {
    // The offscreen platform leaves the closed menu the active window; on a
    // desktop the main window is active again once the menu has gone.
    QApplication::setActiveWindow(Quillon);
    QTest::mouseClick(Editor()->TvPaintPanel, Qt::LeftButton, {}, CellPoint(0, 0));
    TypeElement(Qt::Key_A, "X7");
    ASSERT_TRUE(PLC->RunEditEntered) << Boxes.join("|").toStdString();
    Form().UpdateActions();
    ASSERT_TRUE(Form().ActionRunEditCR->isEnabled());
  });
  Then("Ctrl+W in the ladder asks to write the block, and Yes writes it", [&] {
    Boxes.clear();
    Answer = QMessageBox::Yes;
    Editor()->TvPaintPanel->setFocus();
    Key(Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(Boxes.join("|").toStdString(), "是否将修改之编辑区块存入PLC?") << "asked once, nothing failed";
    EXPECT_FALSE(PLC->RunEditEntered) << "the block is written";
    EXPECT_TRUE(PLC->UndoAvailable) << "and can be taken back";
    EXPECT_TRUE(PLC->Simulating());
  });
}

}  // namespace

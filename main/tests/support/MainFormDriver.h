#pragma once
// The real main form as the program starts it (the main form, then the forms
// that live for the whole run), in private program and settings folders,
// driven only as a user drives it: keys to the widget with the focus, mouse
// clicks on menu titles, menu items and tool-bar buttons. Modal dialogs that
// run their own loop are answered with OnNextDialog; the open and save
// dialogs through the modal hook, which chooses FilePath.
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <cstdlib>

#include "editor/TFormDiscrete.h"
#include "editor/TFormEditSectionQ.h"
#include "editor/TFormFindDiag.h"
#include "editor/TFormLadderEdit.h"
#include "editor/TTvSectionList.h"
#include "editor/core/TTvSectionEdit.h"
#include "frame/StartupForms.h"
#include "frame/TFormDockProjView.h"
#include "frame/TQuillon.h"
#include "model/TTvPLC.h"
#include "support/EditWindow.h"
#include "support/FilePick.h"
#include "support/FindDialog.h"
#include "support/FrameFixture.h"
#include "support/ProcessForms.h"
#include "tvplcdb/FormFunSelect.h"
#include "widgets/ModalHook.h"

namespace main_form_test {

using edit_window_test::OnNextDialog;

class MainFormDriver : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    ShipProgramFiles();
    Answer = QMessageBox::Yes;
    previousModal_ = SetModalAnswer([this](QDialog& d) {
      Dialogs << d.objectName();
      if (auto* file = qobject_cast<QFileDialog*>(&d)) {
        ProposedFile = file->selectedFiles().value(0);
        if (OnFileDialog) OnFileDialog(*file);
        if (FilePath.isEmpty()) return int(QDialog::Rejected);
        PickFile(*file, FilePath);
        return int(QDialog::Accepted);
      }
      return OnModal ? OnModal(d) : int(QDialog::Rejected);
    });
    Quillon = new TQuillon();
    for (const TStartupForm& f : kStartupForms)
      if (f.Create) f.Create();
    Quillon->resize(1000, 720);
    Quillon->show();
    Quillon->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Quillon));
  }
  void TearDown() override {
    // The simulator the test started stops with the program.
    if (PLC->Simulating()) Quillon->ActionSimuLadStopExecute();
    delete Quillon;
    Quillon = nullptr;
    process_forms::FreeAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SetModalAnswer(previousModal_);
    PLC->ClearProgram();
    FrameTest::TearDown();
  }

  // What lies beside the program before it starts: the shipped module database.
  virtual void ShipProgramFiles() { ShipModules(); }

  TQuillon& Form() const { return *Quillon; }
  TTvSectionList& List() const { return Quillon->SectionList(); }

 public:
  // The widget with the keyboard focus, else the main form.
  static QWidget* FocusTarget() {
    QWidget* focus = QApplication::focusWidget();
    return focus != nullptr ? focus : Quillon;
  }
  // A key pressed and released where the focus is; posted events run after.
  static void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(FocusTarget(), Qt::Key(key), mods);
    QCoreApplication::processEvents();
  }

 protected:
  // The event loop runs until it is idle (what happens between two inputs).
  static void Idle() { QCoreApplication::processEvents(); }

  // The main window active again, as after a dialog closed.
  static void BackToTheMainWindow() {
    Quillon->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeWindow() == Quillon; }, 2000));
  }
  // Clicks the menu bar's title of menu, then item in it (or in a submenu
  // shown on the way, given as via).
  // The submenu of menu that holds item.
  static QMenu* SubmenuWith(QMenu* menu, QAction* item) {
    for (QMenu* sub : menu->findChildren<QMenu*>())
      if (sub->actions().contains(item)) return sub;
    ADD_FAILURE() << "no submenu holds " << item->objectName().toStdString();
    return nullptr;
  }
  static void ClickMenu(QMenu* menu, QAction* item, QMenu* via = nullptr) {
    QMenuBar* bar = Quillon->menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    // A window system shows menus in its own time.
    ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000))
        << menu->objectName().toStdString();
    QMenu* target = menu;
    if (via != nullptr) {
      // Reached with the Down key, then opened with the Right key.
      for (int i = 0; i < menu->actions().size() && menu->activeAction() != via->menuAction(); ++i)
        QTest::keyClick(menu, Qt::Key_Down);
      QTest::keyClick(menu, Qt::Key_Right);
      ASSERT_TRUE(QTest::qWaitFor([via] { return via->isVisible(); }, 2000));
      target = via;
    }
    ASSERT_TRUE(target->actions().contains(item)) << item->text().toStdString();
    QTest::mouseClick(target, Qt::LeftButton, {}, target->actionGeometry(item).center());
    Idle();
  }
  // The project tree's node of the table name, under the branch of its kind.
  static QTreeWidgetItem* TableNode(const QString& name) {
    for (int branch = 12; branch <= 18; ++branch) {
      QTreeWidgetItem* list = FormDockProjView->FindFixedNode(branch);
      for (int i = 0; list != nullptr && i < list->childCount(); ++i)
        if (list->child(i)->text(0) == name) return list->child(i);
    }
    ADD_FAILURE() << "no tree node " << name.toStdString();
    return nullptr;
  }
  // Double-clicks node where the user sees it in the project tree, its
  // branches opened first. A dialog it opens runs before this returns.
  static void DoubleClickNode(QTreeWidgetItem* node) {
    ASSERT_NE(node, nullptr);
    QTreeWidget& tree = *FormDockProjView->TreeView;
    for (QTreeWidgetItem* p = node->parent(); p; p = p->parent()) p->setExpanded(true);
    tree.scrollToItem(node);
    Idle();
    const QPoint at = tree.visualItemRect(node).center();
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, at);
    Idle();
  }
  // Clicks the button of action on a tool bar.
  static void ClickToolButton(QToolBar* bar, QAction* action) {
    QWidget* button = bar->widgetForAction(action);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    Idle();
  }

  // The editor window the commands go to, its section editor and networks.
  TFormLadderEdit* Editor() const {
    TFormLadderEdit* w = List().GetActiveEdit();
    return w != nullptr ? w : (List().Windows.empty() ? nullptr : List().Windows.front());
  }
  TTvSectionEdit& Edit() const { return *Editor()->CurEdit; }
  TTvNet& Net(int i) const { return *Edit().Section->Nets[size_t(i)]; }

  // A point inside the cell of the cursor's network at column and row.
  QPoint CellPoint(int column, int row) const {
    const TTvEditConfig& c = EditConfig;
    TFormLadderEdit& w = *Editor();
    const int line = Edit().CursorY - Edit().Row + row;
    return w.TvPaintPanel->contentsRect().topLeft() +
           QPoint(c.LeftMargin + column * c.CellWidth + c.CellWidth / 2 - w.ScrollBarH->value(),
                  line * c.CellHeight + c.CellHeight / 2 - w.ScrollBarV->value());
  }

  // With QUILLON_SHOT_DIR set, the whole screen (with the window manager's
  // frames, under a real display) is saved there as name.png.
  static void ScreenShot(const char* name) {
    const char* dir = std::getenv("QUILLON_SHOT_DIR");
    if (dir == nullptr) return;
    // The window system and the editor's paint delay settle first.
    QTest::qWait(500);
    if (QScreen* screen = QGuiApplication::primaryScreen())
      screen->grabWindow(0).save(QString("%1/%2.png").arg(dir, name));
  }

  QStringList Dialogs;   // object names of the dialogs the modal hook answered
  QString FilePath;      // what the open and save dialogs choose; empty: Cancel
  QString ProposedFile;  // the file the last file dialog proposed
  std::function<void(QFileDialog&)> OnFileDialog;
  // Answers the other dialogs run through the modal hook (Rejected without it).
  std::function<int(QDialog&)> OnModal;

  // A writable copy of the fixture project `name` of the test data, in a folder of the test's own.
  void CopyFixtureProject(const char* name, QString& path) {
    ASSERT_TRUE(projectDir_.isValid());
    path = projectDir_.path() + "/" + name;
    ASSERT_TRUE(QFile::copy(QString(QUILLON_TEST_DATA "/") + name, path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
  }
  // The letter typed in the ladder, operand typed into the element dialog it opens.
  void TypeElement(int letter, const char* operand) {
    OnNextDialog([operand](QDialog&) {
      QCoreApplication::sendPostedEvents(FormDiscrete->EditName);
      QTest::keyClick(FormDiscrete->EditName, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(FormDiscrete->EditName, operand);
      QTest::keyClick(FormDiscrete->EditName, Qt::Key_Return);
    });
    Key(letter);
  }
  // The cursor's network commented with text through the Edit menu's 网络批注编辑.
  void WriteNetComment(const QString& text) {
    OnNextDialog([&text](QDialog& d) {
      FormEditSectionQ->Memo->setPlainText(text);
      d.accept();
    });
    ClickMenu(Form().findChild<QMenu*>("MMEdit"), Form().ActionEditNetQ);
    BackToTheMainWindow();
  }
  // The cursor moved down (or up) until it stands on network index.
  void CursorToNet(int index) {
    for (int i = 0; i < 60 && Edit().NetIndex != index; ++i)
      Key(Edit().NetIndex < index ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_EQ(Edit().NetIndex, index);
  }
  // The cursor on column of its row, moved there from the row's start.
  void CursorToColumn(int column) {
    Key(Qt::Key_Home);
    for (int i = 0; i < column; ++i) Key(Qt::Key_Right);
    ASSERT_EQ(Edit().Column, column);
  }
  // Ctrl+F where the cursor stands, the find dialog answered with text; true when the
  // find-next dialog came up at a hit (it is closed with 取消, the cursor on the hit).
  bool FindByCtrlF(const QString& text) {
    AnswerFind(text);
    bool next = false;
    OnModal = [&next](QDialog& d) {
      next = next || &d == FormFindDiag;
      return int(QDialog::Rejected);
    };
    Key(Qt::Key_F, Qt::ControlModifier);
    OnModal = nullptr;
    return next;
  }
  // A copy of the fixture project "road.qxl" opened as a user opens it
  // (Ctrl+O), its first unit shown.
  void OpenRoadProject() { OpenFixtureProject("road.qxl"); }
  // A copy of the fixture project `name` opened the same way.
  void OpenFixtureProject(const char* name) {
    QString project;
    CopyFixtureProject(name, project);
    FilePath = project;
    Key(Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(Form().LinkState, 1);
    ASSERT_NE(Editor(), nullptr);
  }
  // The simulation started and put in RUN from the PLC menu (the simulator
  // found where SimulatorDir says); its timer ticks on its own from here on.
  void SimulateAndRun() {
    ClickMenu(Form().PlcMenu(), Form().ActionSimuLad);
    ASSERT_TRUE(PLC->Simulating());
    ASSERT_TRUE(Form().TimerClockSimu->isActive()) << "the simulation timer runs";
    Form().UpdateActions();
    ClickMenu(Form().PlcMenu(), Form().ActionRun);
    ASSERT_TRUE(PLC->IsRun());
  }

 private:
  TModalAnswer previousModal_;
  QTemporaryDir projectDir_;
};

}  // namespace main_form_test

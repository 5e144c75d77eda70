// The main form's view and window commands driven on the real form: the
// action states kept current without a menu being opened, the ladder and
// mnemonic views, the project menu's unit items, the Window menu, the clear-all
// of the comments in open editors, the find-next box placed beside the hit,
// and Qt's own texts in Chinese.
#include <QClipboard>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>

#include "editor/TFormDiscrete.h"
#include "editor/TFormDockInstCode.h"
#include "editor/TFormFindDiag.h"
#include "frame/QtTranslations.h"
#include "frame/TFormProject.h"
#include "frame/core/ProgramState.h"
#include "support/MainFormDriver.h"
#include "tvutil/MsgBox.h"
#include "tvwin/BtnPanel.h"

namespace {

using main_form_test::MainFormDriver;
using main_form_test::OnNextDialog;

// Each test gets its own copy of the road project but opens it itself, because one needs to see
// the form without a project and another must open it with no event loop running.
class ViewCommands : public MainFormDriver {
 protected:
  void SetUp() override {
    MainFormDriver::SetUp();
    CopyFixtureProject("road.qxl", project_);
  }
  // The fixture project opened with Ctrl+O.
  void OpenFixture(bool runLoop = true) {
    // The path has to be set before the key, since the open runs inside the key click; it is
    // cleared afterwards so it does not carry over into later steps.
    FilePath = project_;
    QTest::keyClick(FocusTarget(), Qt::Key_O, Qt::ControlModifier);
    if (runLoop) Idle();
    // LinkState is already 1 when no event loop has run, so the open is complete once the key
    // click returns.
    ASSERT_EQ(Form().LinkState, 1);
    FilePath.clear();
  }

  // The editor has drawn something else than before, within its paint delay
  // (the event loop runs meanwhile, as between two inputs).
  bool Redrawn(const QImage& before) const {
    // Polls every 20 ms and returns at the first difference, so a redraw that never comes costs
    // three seconds. The caller takes the earlier picture before giving the command.
    QElapsedTimer waited;
    waited.start();
    while (Editor()->PaintBitmap == before && waited.elapsed() < 3000) QTest::qWait(20);
    return Editor()->PaintBitmap != before;
  }

  QString project_;
};

TEST_F(ViewCommands, ShortcutsActOnTheStateOfTheLastInputWithoutAMenuOrIdleTime) {
  OpenFixture(false);  // no event loop between the keys below
  TypeElement(Qt::Key_A, "X0");
  // Emptied first, so the format found below can only come from this Ctrl+C.
  QApplication::clipboard()->clear();
  // The selection goes down and back up again, then Ctrl+C follows at once. Copy has to be enabled
  // by the keys themselves, as no idle update runs between them.
  for (auto [key, mods] : {std::pair{Qt::Key_Down, Qt::ShiftModifier},
                           {Qt::Key_Up, Qt::ShiftModifier},
                           {Qt::Key_C, Qt::ControlModifier}})
    QTest::keyClick(FocusTarget(), key, mods);
  const QMimeData* data = QApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(data->hasFormat("CF_TovrinRes")) << "Ctrl+C copied the selected network";
}

TEST_F(ViewCommands, ActionsFollowTheProjectWhenTheApplicationIsIdle) {
  // The states are brought up to date at idle time, so they are read after the loop has run.
  Idle();
  for (QAction* a : {Form().ActionViewLadder, Form().ActionViewInst, Form().ActionSave, Form().ActionCopy})
    EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString() << " without a project";
  OpenFixture();
  for (QAction* a : {Form().ActionViewLadder, Form().ActionViewInst, Form().ActionSave, Form().ActionCopy,
                     Form().LadderToolActions[1]})
    EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString() << " with the project open";
  EXPECT_EQ(Form().ActionViewLadder->text(), QString::fromUtf8("阶梯图"));
  EXPECT_EQ(Form().ActionViewInst->text(), QString::fromUtf8("助忆码"));
}

TEST_F(ViewCommands, TheLadderViewOpensWhatTheProtectionAllows) {
  OpenFixture();
  ASSERT_EQ(List().Windows.size(), 1u);
  // The editor sits inside an MDI subwindow, and closing that frame is what removes it from the
  // window list.
  Editor()->parentWidget()->close();
  Idle();
  ASSERT_TRUE(List().Windows.empty());
  // Set directly on the loaded project, so the same command can be tried with and without
  // protection.
  PLC->PasswordFlags[kMainPassword] = true;  // protected at level 1
  ClickMenu(Form().MMView, Form().ActionViewLadder);
  EXPECT_TRUE(List().Windows.empty()) << "level 1 opens no unit";
  PLC->PasswordFlags[kMainPassword] = false;
  ClickMenu(Form().MMView, Form().ActionViewLadder);
  ASSERT_EQ(List().Windows.size(), 1u);
  // The reopened editor has both tabs, shows the first main unit and fills the main window.
  EXPECT_EQ(Editor()->TabSet->count(), 2);
  EXPECT_EQ(Edit().Section, PLC->MainSections.Objects(0));
  EXPECT_TRUE(qobject_cast<QMdiSubWindow*>(Editor()->parentWidget())->isMaximized());
}

TEST_F(ViewCommands, TheMnemonicViewShowsItsPage) {
  OpenFixture();
  ASSERT_NE(FormDockInstCode, nullptr);
  // Hidden first, so that being visible afterwards is the command's doing.
  FormDockInstCode->hide();
  ClickMenu(Form().MMView, Form().ActionViewInst);
  EXPECT_TRUE(FormDockInstCode->isVisible());
}

TEST_F(ViewCommands, AUnitItemOfTheProjectMenuShowsTheUnit) {
  OpenFixture();
  QMenu* subs = Form().findChild<QMenu*>("MMSubSection");
  ASSERT_NE(subs, nullptr);
  // The last item is taken to be the first subunit's; comparing its text with the unit's name,
  // decoded from GBK, stops the test if the menu is laid out otherwise.
  QAction* item = subs->actions().last();
  ASSERT_EQ(item->text(), FromGbk(PLC->SubSections.Strings(0)));
  EXPECT_TRUE(item->isEnabled());
  // The item lies in a submenu, so the click passes through it.
  ClickMenu(Form().MMProject, item, subs);
  EXPECT_EQ(Edit().Section, PLC->SubSections.Objects(0));
}

TEST_F(ViewCommands, AWindowMenuItemBringsItsEditorToTheFront) {
  OpenFixture();
  TFormLadderEdit* first = Editor();
  List().OpenNewEdit(PLC->SubSections.Objects(0));  // a second window, as a further view would open it
  Idle();
  ASSERT_EQ(List().Windows.size(), 2u);
  // The new window must be in front, or the check at the end would pass without the menu having
  // done anything.
  ASSERT_NE(Editor(), first);
  QMenuBar* bar = Form().menuBar();
  // The menu is opened with a real click, and its items are read while it is open.
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(Form().MMWindow->menuAction()).center());
  // Below the menu's own commands, one item per editor window.
  QList<QAction*> windowItems;
  for (QAction* a : Form().MMWindow->actions())
    if (a->property("editorWindow").toBool()) windowItems << a;
  ASSERT_EQ(windowItems.size(), 2);
  // The first item belongs to the window opened first; its title confirms that before the click.
  QAction* item = windowItems.first();
  EXPECT_EQ(item->text(), first->windowTitle());
  QTest::mouseClick(Form().MMWindow, Qt::LeftButton, {}, Form().MMWindow->actionGeometry(item).center());
  Idle();
  EXPECT_EQ(Editor(), first);
}

TEST_F(ViewCommands, ClearingAllCommentsRedrawsTheOpenEditors) {
  OpenFixture();
  TypeElement(Qt::Key_A, "X0");
  ASSERT_TRUE(PLC->SetDoc("X0", "pump", ""));
  // Copied while the comment exists but is not displayed, so the difference found next is the
  // comment appearing.
  const QImage plain = Editor()->PaintBitmap.copy();
  ClickMenu(Form().MMView, Form().ActionViewDeviceQ);
  ASSERT_TRUE(EditConfig.ViewDeviceQ);
  ASSERT_TRUE(Redrawn(plain)) << "the comment is shown under X0";
  const QImage with = Editor()->PaintBitmap.copy();
  // The answer must be in place before the click, as the command's question is answered during it.
  Answer = QMessageBox::Yes;
  QMenu* comments = Form().findChild<QMenu*>("MMComment");
  ASSERT_NE(comments, nullptr);
  ClickMenu(Form().MMProject, Form().ActionClaerAll, comments);  // the project menu's "注解"
  const TvDocInf* doc = PLC->FindDoc("X0");
  // A removed record and one left with an empty comment both count as cleared.
  EXPECT_TRUE(doc == nullptr || doc->Comment.empty());
  EXPECT_TRUE(Redrawn(with)) << "the open editor no longer shows the cleared comment";
}

TEST_F(ViewCommands, TheFindNextBoxStandsBesideTheMarkedHit) {
  OpenFixture();
  TypeElement(Qt::Key_A, "X0");
  TypeElement(Qt::Key_A, "X1");
  TypeElement(Qt::Key_A, "X0");
  Key(Qt::Key_Left);
  // The three contacts fill columns 0 to 2, and the cursor now stands on the second X0. The search
  // is expected to go from here to the first one in column 0.
  ASSERT_EQ(Edit().Column, 2);
  TFormLadderEdit& w = *Editor();
  const TTvEditConfig& c = EditConfig;
  // Gives the cell in the paint panel's coordinates. The left margin applies to columns alone, and
  // the scroll positions are taken off because the panel shows a scrolled part of the drawing.
  auto cellRect = [&](int column) {
    const QPoint at = w.TvPaintPanel->contentsRect().topLeft() +
                      QPoint(c.LeftMargin + column * c.CellWidth - w.ScrollBarH->value(),
                             Edit().CursorY * c.CellHeight - w.ScrollBarV->value());
    return QRect(at, QSize(c.CellWidth, c.CellHeight));
  };
  // The bitmap starts at the corner of the panel's contents, so that offset is removed again. This
  // copy shows the cell unmarked, before the search.
  const QImage before = w.PaintBitmap.copy(cellRect(0).translated(-w.TvPaintPanel->contentsRect().topLeft()));
  bool asked = false;
  // Runs while the box is up, the one time its place and the marked cell can be checked together.
  OnModal = [&](QDialog& d) {
    asked = &d == FormFindDiag;
    EXPECT_EQ(Edit().Column, 0) << "the cursor went to the first X0";
    const QRect cell = cellRect(0);
    EXPECT_NE(w.PaintBitmap.copy(cell.translated(-w.TvPaintPanel->contentsRect().topLeft())), before)
        << "the hit is drawn marked";
    // A top-level window's frame is in screen coordinates, so the cell has to be mapped to them
    // before the two are compared.
    const QRect global(w.TvPaintPanel->mapToGlobal(cell.topLeft()), cell.size());
    const QRect box = d.frameGeometry();
    EXPECT_EQ(box.left(), global.left());
    EXPECT_TRUE(box.top() == global.top() + 2 + c.CellHeight || box.bottom() == global.top() + 1)
        << "beside the cell, not over it: box " << box.top() << ".." << box.bottom() << ", cell "
        << global.top();
    EXPECT_FALSE(box.intersects(global));
    // Ends the search at the first hit.
    return int(QDialog::Rejected);
  };
  Key(Qt::Key_F, Qt::ControlModifier);
  EXPECT_TRUE(asked) << "Ctrl+F on a contact searched its reference";
}

TEST_F(ViewCommands, QtsOwnButtonsSpeakChinese) {
  ASSERT_TRUE(InstallQtTranslations());
  QStringList texts;
  // The button texts are copied out while the box exists, and Cancel is returned to close it.
  SetMsgBoxAnswer([&texts](QMessageBox& box) {
    for (auto b : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}) texts << box.button(b)->text();
    return QMessageBox::Cancel;
  });
  MsgBoxStr("?", 4091, MB_YESNOCANCEL | MB_ICONQUESTION);
  // Guards the three indexed reads below.
  ASSERT_EQ(texts.size(), 3);
  EXPECT_TRUE(texts[0].contains(QString::fromUtf8("是"))) << texts[0].toStdString();
  EXPECT_TRUE(texts[1].contains(QString::fromUtf8("否"))) << texts[1].toStdString();
  EXPECT_TRUE(texts[2].contains(QString::fromUtf8("取消"))) << texts[2].toStdString();

  // Fills in the new-project dialog and turns away any other; the name given here is the one the
  // save dialog proposes later.
  OnModal = [](QDialog& d) {
    auto* project = qobject_cast<TFormProject*>(&d);
    if (project == nullptr) return int(QDialog::Rejected);
    project->EditName->setText("Pump");
    QTest::mouseClick(project->TvBtnPanel->OkButton(), Qt::LeftButton);
    return project->result();
  };
  Form().NewProjectModel = "Vks-20MA";
  Key(Qt::Key_N, Qt::ControlModifier);
  ASSERT_EQ(Form().LinkState, 1);
  QString look, accept, name;
  // These object names belong to Qt's own file dialog, not to a native one. A child that isn't
  // found leaves its string empty, so the checks after the save fail instead of crashing.
  OnFileDialog = [&](QFileDialog& d) {
    if (auto* l = d.findChild<QLabel*>("lookInLabel")) look = l->text();
    if (auto* box = d.findChild<QDialogButtonBox*>("buttonBox"))
      if (QPushButton* b = box->button(QDialogButtonBox::Save)) accept = b->text();
    if (auto* edit = d.findChild<QLineEdit*>("fileNameEdit")) name = edit->text();
    ScreenShot("save-dialog");
  };
  // The new project has not been saved to a file yet, so Ctrl+S brings up the save dialog.
  Key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(look.contains(QString::fromUtf8("查找范围"))) << look.toStdString();
  EXPECT_TRUE(accept.contains(QString::fromUtf8("保存"))) << accept.toStdString();
  EXPECT_EQ(name, "Pump") << "the save dialog proposes the project's name";
}

}  // namespace

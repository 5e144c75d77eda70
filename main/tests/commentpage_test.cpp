// The element-comment page opened from the main form's Project menu over the
// real program model: editing comments and descriptions with the keys, where
// comments are kept (Shift+Space and the range dialog), clearing unused
// comments, the memo's place and the page's place on the desktop.
#include <gtest/gtest.h>

#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QToolBar>

#include "editor/TFormSetDocInLad.h"
#include "editor/dialogs/TFormInputName.h"
#include "editor/dialogs/TFormMemoEdit.h"
#include "monitor/TFormDockComQ.h"
#include "monitor/UseListGrid.h"
#include "platform/QtGbk.h"
#include "support/CommandFixture.h"
#include "support/MainFormDriver.h"
#include "support/MenuPick.h"
#include "tvwin/BtnPanel.h"

namespace {

using namespace command_test;

QString U(const char* s) { return QString::fromUtf8(s); }

class CommentPage : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    Quillon = form.get();
    NewProject(0x400);
    form->show();
    Pick(form->ActionDeviceQ);
    page = FormDockComQ;
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([this] { return page->isVisible(); }, 2000));
    Tab(2);  // M
  }
  void TearDown() override {
    delete FormDockComQ;
    FormDockComQ = nullptr;
    Quillon = nullptr;
    CommandTest::TearDown();
  }
  void Pick(QAction* item) { menu_pick::Pick(form->MMProject, item); }
  void Tab(int index) {
    QTest::mouseClick(page->TabControl, Qt::LeftButton, {}, page->TabControl->tabRect(index).center());
    QCoreApplication::processEvents();
  }
  void Click(QAction* action) {
    QTest::mouseClick(page->ToolBar->widgetForAction(action), Qt::LeftButton);
    QCoreApplication::processEvents();
  }
  // Row r of the M tab's all view is M(r - 1).
  void Select(int first, int last, int column) {
    QTableView* grid = page->StringGrid;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(page->GridModel->GridIndex(first, column)).center());
    if (last != first) {
      grid->scrollTo(page->GridModel->GridIndex(last, column));
      QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                        grid->visualRect(page->GridModel->GridIndex(last, column)).center());
    }
  }
  QString Cell(int row, int column) { return page->GridModel->GridIndex(row, column).data().toString(); }
  bool InProgram(const char* ref) { return PLC->IsDocInProgram(ref); }
  void ProjectOnly(const char* ref) {
    unsigned char type = 0;
    uint32_t n = 0;
    uint16_t index = 0;
    ASSERT_TRUE(StrToType(ref, type, n) && PLC->GetDocIndex(type, n, index));
    PLC->DocFlagTable[index] |= 1;
  }
  // The comment dialog answered with a text.
  void AnswerComment(const QString& text) {
    modal.Add([text](QDialog& d) {
      auto& f = static_cast<TFormInputName&>(d);
      f.EditName->setText(text);
      QTest::mouseClick(f.TvBtnPanel->OkButton(), Qt::LeftButton);
    });
  }
  TFormDockComQ* page = nullptr;
};

TEST_F(CommentPage, SpaceEditsTheCommentCutTo16Bytes) {
  const struct {
    const char* typed;
    const char* stored;
  } cases[] = {
      {"ABCDEFGHIJKLMNOPQRS", "ABCDEFGHIJKLMNOP"},
      {"一二三四五六七八九", "一二三四五六七八"},
      {"A一二三四五六七八", "A一二三四五六七"},  // never half a character
      {"启动", "启动"},
  };
  for (const auto& c : cases) {
    Select(1, 1, 1);
    AnswerComment(U(c.typed));
    QTest::keyClick(page->StringGrid, Qt::Key_Space);
    ASSERT_NE(PLC->FindDoc("M0"), nullptr);
    EXPECT_EQ(FromGbk(PLC->FindDoc("M0")->Comment), U(c.stored)) << c.typed;
    EXPECT_EQ(Cell(1, 1), U(c.stored));
  }
  EXPECT_TRUE(form->Modified);
  EXPECT_EQ(page->StatusPanels[0]->text(), FromGbk(PLC->ProjectMem->GetDocUsageText()));
  // The comment dialog shows the present comment and its captions.
  EXPECT_EQ(FormInputName->windowTitle(), U("编辑组件批注"));
  EXPECT_EQ(FormInputName->LabelName->text(), U("批注"));
}

TEST_F(CommentPage, SpaceInTheDescriptionColumnEditsTheDescription) {
  Select(3, 3, 2);
  modal.Add([](QDialog& d) {
    auto& f = static_cast<TFormMemoEdit&>(d);
    f.Memo->setPlainText(U("马达过载\n第二行"));
    QTest::mouseClick(f.BitBtnOk, Qt::LeftButton);
  });
  QTest::keyClick(page->StringGrid, Qt::Key_Space);
  ASSERT_NE(PLC->FindDoc("M2"), nullptr);
  EXPECT_EQ(FromGbk(PLC->FindDoc("M2")->Description), U("马达过载\n第二行"));
  EXPECT_EQ(Cell(3, 2), U("马达过载\n第二行"));
  // Ctrl+Space and Alt+Space are not the page's.
  QTest::keyClick(page->StringGrid, Qt::Key_Space, Qt::ControlModifier);
  QTest::keyClick(page->StringGrid, Qt::Key_Space, Qt::AltModifier);
  EXPECT_TRUE(modal.shown.size() == 1);
}

TEST_F(CommentPage, TheMemoOpensBesideItsCell) {
  const QRect screen(0, 0, 1024, 768);
  const QSize memo(200, 100);
  const struct {
    QRect cell;
    QPoint at;
  } cases[] = {
      {QRect(100, 200, 142, 18), QPoint(100, 218)},
      {QRect(100, 700, 142, 18), QPoint(100, 599)},  // near the bottom: above the cell
      {QRect(900, 200, 142, 18), QPoint(824, 218)},  // near the right edge
      {QRect(100, 60, 142, 18), QPoint(100, 78)},
      {QRect(100, 50, 142, 720), QPoint(100, 0)},  // never above the screen
  };
  for (const auto& c : cases) EXPECT_EQ(TFormDockComQ::MemoPlace(c.cell, memo, screen), c.at) << c.cell.y();
}

TEST_F(CommentPage, ShiftSpaceWritesProjectOnlyCommentsUntilOneDoesNotFit) {
  // The comment area nearly full of comments kept in the program.
  for (int n = 0; PLC->ProjectMem->GetDocFree() * 2 >= 3 * 19; ++n)
    ASSERT_TRUE(PLC->SetDocText(("D" + std::to_string(n)).c_str(), "ABCDEFGHIJKLMNOP", true));
  for (const char* ref : {"M0", "M1", "M2", "M3", "M4"}) {
    ProjectOnly(ref);
    ASSERT_TRUE(PLC->SetDocText(ref, "0123456789ABCDEF", true));
  }
  Click(page->ActionRefresh);
  EXPECT_EQ(Cell(1, 0), U("M0"));
  Select(1, 5, 1);
  QTest::keyClick(page->StringGrid, Qt::Key_Space, Qt::ShiftModifier);
  int written = 0;
  while (written < 5 && InProgram(("M" + std::to_string(written)).c_str())) ++written;
  EXPECT_GE(written, 2);
  EXPECT_LT(written, 5);
  for (int n = written; n < 5; ++n) EXPECT_FALSE(InProgram(("M" + std::to_string(n)).c_str())) << n;
  EXPECT_LT(PLC->ProjectMem->GetDocFree() * 2, 19);
  EXPECT_EQ(link.panel6, PLC->ProjectMem->GetUsageText());
  // Project-only rows show their picture; in the all view a used one another.
  EXPECT_EQ(page->GridModel->GridIndex(written + 1, 0).data(Qt::UserRole + 1).toInt(), 18);
}

TEST_F(CommentPage, ShiftSpaceOnARowWithoutCommentOnlySwitches) {
  const uint16_t free = PLC->ProjectMem->GetDocFree();
  Select(11, 11, 1);  // M10
  QTest::keyClick(page->StringGrid, Qt::Key_Space, Qt::ShiftModifier);
  EXPECT_FALSE(InProgram("M10"));
  QTest::keyClick(page->StringGrid, Qt::Key_Space, Qt::ShiftModifier);
  EXPECT_TRUE(InProgram("M10"));
  EXPECT_EQ(PLC->ProjectMem->GetDocFree(), free);
  EXPECT_EQ(PLC->FindDoc("M10"), nullptr);
}

TEST_F(CommentPage, CancelledRangeDialogStillRewritesTheCommentArea) {
  ASSERT_TRUE(PLC->SetDocText("M7", "NOT YET WRITTEN", false));
  const uint16_t free = PLC->ProjectMem->GetDocFree();
  link.panel6.clear();
  modal.Add([](QDialog& d) { static_cast<TFormSetDocInLad&>(d).TvBtnPanel1->CancelButton()->click(); });
  Click(page->ActionSetDocInLad);
  EXPECT_LT(PLC->ProjectMem->GetDocFree(), free);
  EXPECT_TRUE(InProgram("M7"));
  EXPECT_EQ(link.panel6, PLC->ProjectMem->GetUsageText());
  EXPECT_EQ(page->StatusPanels[0]->text(), FromGbk(PLC->ProjectMem->GetDocUsageText()));
  // Confirmed with all in the project: nothing stays in the comment area.
  modal.Add([](QDialog& d) {
    auto& f = static_cast<TFormSetDocInLad&>(d);
    f.RBDocAllInProg->click();
    f.TvBtnPanel1->OkButton()->click();
  });
  Click(page->ActionSetDocInLad);
  EXPECT_FALSE(InProgram("M7"));
  EXPECT_EQ(PLC->ProjectMem->GetDocFree(), free + 0u) << "back to the empty area";
}

// "全部存入程序(PLC)" and "全部存入项目" switch bit 0 of the cells of elements
// only: the cells between the areas, and the other bits, are left as they are.
TEST_F(CommentPage, TheRangeDialogsAllChoicesSwitchOnlyTheElementsCells) {
  struct Case {
    const char* name;
    QRadioButton* TFormSetDocInLad::*choice;
    uint16_t before, element;
  };
  const Case cases[] = {
      {"全部存入程序(PLC)", &TFormSetDocInLad::RBDocAllInLad, 0x0003, 0x0002},
      {"全部存入项目", &TFormSetDocInLad::RBDocAllInProg, 0x0002, 0x0003},
  };
  const uint16_t elements[] = {0, 1023, 1064, 2064, 4096, 16263};  // X0, C255, S0, M0, R0, D4095
  const uint16_t gaps[] = {1024, 1063, 4066, 4095};                // between C and S, M and R
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (uint16_t i : elements) PLC->DocFlagTable[i] = c.before;
    for (uint16_t i : gaps) PLC->DocFlagTable[i] = c.before;
    modal.Add([&c](QDialog& d) {
      auto& f = static_cast<TFormSetDocInLad&>(d);
      (f.*c.choice)->click();
      f.TvBtnPanel1->OkButton()->click();
    });
    Click(page->ActionSetDocInLad);
    for (uint16_t i : elements) EXPECT_EQ(PLC->DocFlagTable[i], c.element) << "cell " << i;
    for (uint16_t i : gaps) EXPECT_EQ(PLC->DocFlagTable[i], c.before) << "gap " << i;
  }
}

// The dialog's Help button "说明" is there and does nothing.
TEST_F(CommentPage, TheRangeDialogsHelpButtonDoesNothing) {
  QStringList seen;
  modal.Add([&seen](QDialog& d) {
    auto& f = static_cast<TFormSetDocInLad&>(d);
    QPushButton* help = f.TvBtnPanel1->HelpButton();
    seen << help->text() << (help->isVisible() ? "shown" : "hidden");
    QTest::mouseClick(help, Qt::LeftButton);
    seen << (f.isVisible() ? "open" : "closed");
    f.TvBtnPanel1->CancelButton()->click();
  });
  Click(page->ActionSetDocInLad);
  EXPECT_EQ(seen, (QStringList{U("说明"), "shown", "open"}));
}

TEST_F(CommentPage, ClearingUnusedCommentsAsksAboutDescriptions) {
  struct Case {
    std::deque<QMessageBox::StandardButton> answers;
    bool commentKept, descriptionKept;
  } cases[] = {
      {{QMessageBox::No}, true, true},
      {{QMessageBox::Yes, QMessageBox::No}, false, true},
      {{QMessageBox::Yes, QMessageBox::Yes}, false, false},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(PLC->SetDoc("M100", "UNUSED", "描述"));
    answers = c.answers;
    boxes.clear();
    Click(page->ActionClearUnused);
    const TvDocInf* doc = PLC->FindDoc("M100");
    EXPECT_EQ(doc && !doc->Comment.empty(), c.commentKept);
    EXPECT_EQ(doc && !doc->Description.empty(), c.descriptionKept);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes[0].text, U("请确定是否要删除未使用组件批注?"));
    EXPECT_EQ(boxes[0].caption, U("删除未使用批注"));
    EXPECT_EQ(boxes[0].defaultButton, QMessageBox::No);
    if (boxes.size() > 1) {
      EXPECT_EQ(boxes[1].text, U("组件说明是否要一并清除?"));
    }
  }
}

TEST_F(CommentPage, APageRestoredBeyondTheDesktopIsMovedBack) {
  delete FormDockComQ;
  FormDockComQ = nullptr;
  auto* far = new TFormDockComQ();
  far->move(3000, 2500);
  delete far;  // keeps that placement
  form->DesktopRect = QRect(0, 0, 1200, 800);
  FormDockComQ = new TFormDockComQ();
  EXPECT_EQ(FormDockComQ->pos(), QPoint(1180, 780));
  form->DesktopRect = QRect(0, 0, 4000, 3000);
  delete FormDockComQ;
  FormDockComQ = new TFormDockComQ();
  EXPECT_EQ(FormDockComQ->pos(), QPoint(1180, 780));
  page = FormDockComQ;
}

TEST_F(CommentPage, ProjectCommandsNeedNoProgramPassword) {
  form->UpdateActions();
  EXPECT_TRUE(page->ActionClearAll->isEnabled());
  PLC->PasswordFlags[0] = true;
  form->UpdateActions();
  EXPECT_FALSE(page->ActionClearAll->isEnabled());
  EXPECT_FALSE(page->ActionRelocation->isEnabled());
  EXPECT_FALSE(form->ActionDeviceQ->isEnabled());
  EXPECT_TRUE(page->ActionClearUnused->isEnabled());
  PLC->PasswordFlags[0] = false;
}

// Typing into a comment or description cell on the real main form: the
// first character opens the cell's dialog and stands first in it, so the
// whole text typed arrives (the grid's own search took the keys before the
// first space).
class CommentTyping : public main_form_test::MainFormDriver {
 protected:
  void SetUp() override {
    MainFormDriver::SetUp();
    OpenRoadProject();
    ClickMenu(Form().MMProject, Form().ActionDeviceQ);
    page = FormDockComQ;
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([this] { return page->isVisible(); }, 2000));
    QTest::mouseClick(page->TabControl, Qt::LeftButton, {}, page->TabControl->tabRect(0).center());
    Idle();
  }
  // A click on the cell of X(row - 1) in a column.
  void ClickCell(int row, int column) {
    QTableView* grid = page->StringGrid;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(page->GridModel->GridIndex(row, column)).center());
    Idle();
  }
  QString Cell(int row, int column) const {
    return page->GridModel->GridIndex(row, column).data().toString();
  }
  // The next dialog of a cell answered as the user goes on: the text that
  // arrived in its field from the grid kept in arrived, more typed after it
  // by typeMore, then OK. shown collects the dialogs' names.
  void AnswerCellDialog(QStringList& shown, QString& arrived, std::function<void(QWidget&)> typeMore) {
    OnModal = [&shown, &arrived, typeMore](QDialog& d) {
      shown << d.objectName();
      // Posted to the dialog's field, what was typed arrives once the dialog runs.
      QCoreApplication::sendPostedEvents();
      QWidget* field = d.focusWidget();
      EXPECT_NE(field, nullptr);
      if (field == nullptr) return int(QDialog::Rejected);
      auto* line = qobject_cast<QLineEdit*>(field);
      auto* memo = qobject_cast<QPlainTextEdit*>(field);
      arrived = line ? line->text() : memo ? memo->toPlainText() : QString();
      typeMore(*field);
      if (line)
        QTest::keyClick(field, Qt::Key_Return);
      else
        QTest::mouseClick(FormMemoEdit->BitBtnOk, Qt::LeftButton);
      return d.result();
    };
  }
  // The text an input method chose, sent to the object it types into.
  static void Commit(QObject* target, const QString& text) {
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(target, &commit);
    Idle();
  }

  TFormDockComQ* page = nullptr;
};

TEST_F(CommentTyping, TheFirstKeyOpensTheDialogAndIsKept) {
  const struct {
    const char* name;
    int row, column;
    const char* before;  // the element's text before typing
    const char* typed;   // all the user types, the first key on the grid
    const char* stored;
  } cases[] = {
      {"comment", 1, 1, "", "Start button", "Start button"},
      {"comment typed over", 2, 1, "Old text", "Guard closed", "Guard closed"},
      {"description", 3, 2, "", "Motor 2 on", "Motor 2 on"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const AnsiString ref = ("X" + std::to_string(c.row - 1)).c_str();
    const bool comment = c.column == 1;
    if (*c.before)
      ASSERT_TRUE(comment ? PLC->SetDocText(ref, c.before, false) : PLC->SetDocDescription(ref, c.before));
    ClickCell(c.row, c.column);
    QStringList shown;
    QString arrived;
    AnswerCellDialog(shown, arrived, [&](QWidget& field) { QTest::keyClicks(&field, c.typed + 1); });
    QTest::keyClicks(page->StringGrid, QString(c.typed[0]));
    OnModal = nullptr;
    EXPECT_EQ(shown, QStringList(comment ? "FormInputName" : "FormMemoEdit"));
    EXPECT_EQ(arrived, QString(c.typed[0]));
    const TvDocInf* doc = PLC->FindDoc(ref);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(FromGbk(comment ? doc->Comment : doc->Description), U(c.stored));
    EXPECT_EQ(Cell(c.row, c.column), U(c.stored));
  }
  EXPECT_TRUE(Boxes.isEmpty());
}

// Chinese typed through an input method reaches the grid as text being
// composed (a pre-edit) and then as the text chosen (a commit), never as
// keys: the commit opens the cell's dialog with that text first and the user
// goes on typing there; composing alone opens nothing.
TEST_F(CommentTyping, TextAnInputMethodCommitsOpensTheDialogWithIt) {
  const struct {
    const char* name;
    int row, column;
    const char* composed;  // the pre-edit
    const char* committed;
    const char* more;  // committed into the dialog's field after it
    const char* stored;
  } cases[] = {
      {"comment", 1, 1, "qi'dong", "启动", "按钮", "启动按钮"},
      {"description", 3, 2, "ma'da", "马达", "过载", "马达过载"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const AnsiString ref = ("X" + std::to_string(c.row - 1)).c_str();
    const bool comment = c.column == 1;
    const auto text = [&] {
      const TvDocInf* doc = PLC->FindDoc(ref);
      return doc ? FromGbk(comment ? doc->Comment : doc->Description) : QString();
    };
    const QString before = text();
    ClickCell(c.row, c.column);
    // An input method talks to the focus object when it takes input methods.
    QObject* grid = QGuiApplication::focusObject();
    ASSERT_EQ(grid, page->StringGrid);
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QApplication::sendEvent(grid, &query);
    EXPECT_TRUE(query.value(Qt::ImEnabled).toBool());

    QStringList shown;
    QString arrived;
    AnswerCellDialog(shown, arrived, [&](QWidget& field) { Commit(&field, U(c.more)); });
    QInputMethodEvent composing(U(c.composed), {});
    QApplication::sendEvent(grid, &composing);
    Idle();
    EXPECT_TRUE(shown.isEmpty()) << "composing opened " << shown.join(",").toStdString();
    EXPECT_EQ(text(), before);

    Commit(grid, U(c.committed));
    OnModal = nullptr;
    EXPECT_EQ(shown, QStringList(comment ? "FormInputName" : "FormMemoEdit"));
    EXPECT_EQ(arrived, U(c.committed));
    EXPECT_EQ(text(), U(c.stored));
    EXPECT_EQ(Cell(c.row, c.column), U(c.stored));
  }
  // Over an element's number the commit goes to the grid's search, as keys do.
  ClickCell(1, 0);
  OnModal = [](QDialog& d) {
    ADD_FAILURE() << "a dialog over the number column: " << d.objectName().toStdString();
    return int(QDialog::Rejected);
  };
  Commit(QGuiApplication::focusObject(), U("启动"));
  OnModal = nullptr;
  EXPECT_TRUE(Boxes.isEmpty());
}

// --- A project opened while the page is in view ---

class CommentPageOnOpen : public main_form_test::MainFormDriver {
 protected:
  // The element of each row the page shows.
  static QStringList Rows(TFormDockComQ& page) {
    QStringList rows;
    for (int r = 1; r < page.GridModel->GridRows(); ++r)
      rows << page.GridModel->GridIndex(r, 0).data().toString();
    return rows;
  }
};

// The page shows the project just opened, as its refresh would, not the
// elements the project before it used. The recent-file item opens it: no
// dialog comes and goes to make the window active again.
TEST_F(CommentPageOnOpen, AVisiblePageShowsTheProjectJustOpened) {
  QString counter;
  CopyFixtureProject("counter.qxl", counter);
  FilePath = counter;
  Key(Qt::Key_O, Qt::ControlModifier);
  ASSERT_EQ(Form().ProjectFile, ToGbk(counter));
  ASSERT_NO_FATAL_FAILURE(OpenRoadProject());
  menu_pick::Pick(Form().MMProject, Form().ActionDeviceQ);
  TFormDockComQ* page = FormDockComQ;
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([page] { return page->isVisible(); }, 2000));
  // The used elements of the X tab, X5 among them.
  PLC->ElementUseTable[0][5] = 1;
  QTest::mouseClick(page->TabControl, Qt::LeftButton, {}, page->TabControl->tabRect(0).center());
  QTest::mouseClick(page->ToolBar->widgetForAction(page->ActionShowUsed), Qt::LeftButton);
  Idle();
  ASSERT_EQ(Rows(*page), QStringList{"X5"});

  QAction* recent = nullptr;
  for (QAction* item : Form().MMFile->actions())
    if (item->statusTip() == counter) recent = item;
  ASSERT_NE(recent, nullptr);
  ClickMenu(Form().MMFile, recent);
  ASSERT_EQ(Form().ProjectFile, ToGbk(counter));
  ASSERT_TRUE(page->isVisible());
  const QStringList shown = Rows(*page);
  page->ActionRefresh->trigger();
  EXPECT_EQ(shown, Rows(*page)) << "a refresh changes nothing";
  EXPECT_EQ(shown, QStringList{"X1"}) << "the input the counter's program uses";
}

}  // namespace

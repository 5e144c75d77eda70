// The lists of network and unit comments and their comment editor, with real
// widgets on the program model: which rows they show, which keys edit, what
// an edit stores, and that the project counts as modified afterwards.
#include <QPlainTextEdit>
#include <QTabBar>

#include "editor/TFormNetQ.h"
#include "editor/TFormSectionQ.h"
#include "support/EditWindow.h"
#include "tvwin/StringGrid.h"

namespace {

using namespace edit_window_test;
using editor_test::SeriesNet;

constexpr char kNoArea = char(0xFF);

class CommentListsTest : public EditWindowTest {
 protected:
  // A main unit of two coded networks and, last, a subprogram unit SUB1
  // without code.
  void Build() {
    ASSERT_TRUE(editor_test::BuildProgram(*PLC, 0x400, {SeriesNet(1), SeriesNet(2)}));
    ASSERT_TRUE(PLC->AddSection(false, "SUB1"));
    Unit().Nets[0]->SetComment("fill");
    units = PLC->MainSections.Count() + PLC->SubSections.Count();
  }
  TTvSection& Sub1() const { return *PLC->FindSection("SUB1"); }
  int units = 0;
  static QString Cell(TTvStringGrid* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item != nullptr ? item->text() : QString("<none>");
  }
  // Answers the comment editor: reads what it starts with, then OK with
  // text, or Cancel when text is null.
  void AnswerEditor(QString& shown, const char* text) {
    OnNextDialog([&shown, text](QDialog& dialog) {
      ASSERT_EQ(&dialog, FormMemoEdit);
      shown = FormMemoEdit->Memo->toPlainText();
      Shot(dialog, "TFormMemoEdit");
      if (text == nullptr) {
        dialog.reject();
        return;
      }
      FormMemoEdit->Memo->setPlainText(text);
      dialog.accept();
    });
  }
};

TEST_F(CommentListsTest, TheNetworkListEndsAtTheLastNetworkWithCode) {
  Build();
  TFormNetQ form(nullptr, host.Editor());
  form.RefreshTabs();
  ASSERT_EQ(form.TabControl->count(), units);
  EXPECT_EQ(form.TabControl->currentIndex(), 0);
  EXPECT_EQ(form.TabControl->tabText(0), FromGbk(Unit().Name)) << "main-program units first";
  EXPECT_EQ(form.TabControl->tabText(units - 1), "SUB1");
  EXPECT_TRUE(form.HasNets);
  ASSERT_EQ(form.StringGrid->rowCount(), 2) << "the placeholders are not listed";
  EXPECT_EQ(Cell(form.StringGrid, 0, 0), "N0000");
  EXPECT_EQ(Cell(form.StringGrid, 0, 1), "fill");
  EXPECT_EQ(Cell(form.StringGrid, 1, 0), "N0001");
  EXPECT_EQ(Cell(form.StringGrid, 1, 1), "");
  form.show();
  Shot(form, "TFormNetQ");

  form.TabControl->setCurrentIndex(units - 1);
  EXPECT_EQ(form.Unit, &Sub1());
  EXPECT_FALSE(form.HasNets);
  ASSERT_EQ(form.StringGrid->rowCount(), 1) << "one empty row";
  EXPECT_EQ(Cell(form.StringGrid, 0, 0), "");
  form.StringGrid->setCurrentCell(0, 1);
  EXPECT_FALSE(form.EditNetComment(form.StringGrid)) << "nothing to edit there";
  EXPECT_TRUE(host.modified.empty());

  // A network emptied before another one with code has no code either; the
  // list goes on to the last network with code.
  Unit().Nets[0]->Length = 0;
  form.TabControl->setCurrentIndex(0);
  ASSERT_EQ(form.StringGrid->rowCount(), 2);
  EXPECT_EQ(Cell(form.StringGrid, 1, 0), "N0001");
}

TEST_F(CommentListsTest, EnterEditsTheCommentColumnOnly) {
  Build();
  TFormNetQ form(nullptr, host.Editor());
  form.RefreshTabs();
  form.show();
  form.StringGrid->setFocus();
  form.StringGrid->setCurrentCell(1, 0);
  QTest::keyClick(form.StringGrid, Qt::Key_Return);  // no comment editor may run
  EXPECT_TRUE(host.modified.empty());
  EXPECT_EQ(form.StringGrid->currentRow(), 1);
  EXPECT_FALSE(form.isVisible()) << "on the first column Enter goes on to the list's OK";
  EXPECT_EQ(form.result(), QDialog::Accepted);

  form.StringGrid->setCurrentCell(0, 1);
  QString shown;
  AnswerEditor(shown, "fill the tank\nto the top");
  QTest::keyClick(form.StringGrid, Qt::Key_Return);
  EXPECT_EQ(shown, "fill");
  EXPECT_EQ(Unit().Nets[0]->Comment, "fill the tank\r\nto the top");
  EXPECT_EQ(Cell(form.StringGrid, 0, 1), "fill the tank to the top");
  EXPECT_EQ(host.modified, std::vector<char>{kNoArea});
  EXPECT_EQ(form.StringGrid->currentRow(), 0) << "Enter did not move on";

  AnswerEditor(shown, nullptr);
  QTest::keyClick(form.StringGrid, Qt::Key_Space);
  EXPECT_EQ(Unit().Nets[0]->Comment, "fill the tank\r\nto the top") << "Cancel keeps the comment";
  EXPECT_EQ(host.modified, (std::vector<char>{kNoArea, kNoArea})) << "and still marks the project modified";
}

TEST_F(CommentListsTest, AUnitCommentZeroShowsEmptyAndEditsEmpty) {
  Build();
  Unit().SetComment("0");
  Sub1().SetComment("helper");
  TFormSectionQ form(nullptr, host.Editor());
  form.RefreshRows();
  ASSERT_EQ(form.StringGrid->rowCount(), units);
  const int sub = units - 1;
  EXPECT_EQ(Cell(form.StringGrid, 0, 0), FromGbk(Unit().Name));
  EXPECT_EQ(Cell(form.StringGrid, 0, 1), "") << "a deleted comment";
  EXPECT_EQ(Cell(form.StringGrid, sub, 0), "SUB1");
  EXPECT_EQ(Cell(form.StringGrid, sub, 1), "helper");

  form.StringGrid->setCurrentCell(0, 0);
  EXPECT_FALSE(form.EditSectionComment(form.StringGrid)) << "the name column";

  form.StringGrid->setCurrentCell(0, 1);
  QString shown = "<not run>";
  AnswerEditor(shown, nullptr);
  EXPECT_TRUE(form.EditSectionComment(form.StringGrid));
  EXPECT_EQ(shown, "") << "the editor starts empty";
  EXPECT_EQ(Unit().Comment, "0");
  EXPECT_EQ(host.modified, std::vector<char>{kNoArea}) << "modified also after Cancel";

  // A double click on a comment, on the form as shown.
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  Shot(form, "TFormSectionQ");
  AnswerEditor(shown, "helper unit");
  const QRect cell = form.StringGrid->visualItemRect(form.StringGrid->item(sub, 1));
  QTest::mouseClick(form.StringGrid->viewport(), Qt::LeftButton, {}, cell.center());
  QTest::mouseDClick(form.StringGrid->viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_EQ(shown, "helper");
  EXPECT_EQ(Sub1().Comment, "helper unit");
  EXPECT_EQ(Cell(form.StringGrid, sub, 1), "helper unit");
}

}  // namespace

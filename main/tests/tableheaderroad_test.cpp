// The header dialog of a table as the project file brought it, reached
// through the table settings command of the real main form: the length of
// the table's content is known before any editor has opened it, so the
// dialog shows it and refuses a place where it does not fit.
#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

#include "frame/TFormDockProjView.h"
#include "model/TagFile.h"
#include "support/MainFormDriver.h"
#include "support/ProjectFileBytes.h"
#include "tables/TFormASCIITab.h"
#include "tables/TFormTableConfig.h"
#include "tables/TFormTableEdit.h"
#include "tables/core/RecordFields.h"
#include "tables/core/TTableInfs.h"
#include "tables/core/TableRecords.h"
#include "tvwin/BtnPanel.h"

namespace {

using main_form_test::OnNextDialog;

class TableHeaderRoad : public main_form_test::MainFormDriver {
 protected:
  // A copy of the road project with a register table of words words at ref
  // among its records, opened as a user opens it (Ctrl+O).
  void OpenProjectWithTable(const char* name, const char* ref, int words) {
    QString project;
    ASSERT_NO_FATAL_FAILURE(CopyFixtureProject("road.qxl", project));
    TTableInfs made;
    TTableInf* table = made.NewTable(tfNoDialog, ttUReg, name, ref);
    StoreRecordWords(table->Data, std::vector<uint16_t>(size_t(words), 5));
    RecordPayload payload;
    ASSERT_TRUE(BuildTableRecord(*table, payload));
    frame_test::Bytes bytes = frame_test::Rebuilt(frame_test::ReadFile(project),
                                                  [](const frame_test::Record& r) { return r.tag != rtEnd; });
    ASSERT_TRUE(AppendTagRecord(bytes, TTagRecord{rtTable, payload.Bytes, 0}));
    AppendEndRecord(bytes);
    ASSERT_NO_FATAL_FAILURE(frame_test::WriteFile(project, bytes));
    FilePath = project;
    Key(Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(Form().LinkState, 1);
    ASSERT_NE(Form().Tables.FindTable(name), nullptr);
  }

  // The table settings command from the Project menu's table menu; inside the
  // list, the header dialog of the first row by its 设定 button, where
  // inHeader works; then both are left.
  void SetupFirstRow(const std::function<void(TFormTableEdit&)>& inHeader) {
    bool listShown = false, headerShown = false;
    OnNextDialog([&](QDialog& d) {
      auto& list = static_cast<TFormTableConfig&>(d);
      listShown = true;
      QTreeWidgetItem* row = list.ListView->topLevelItem(0);
      ASSERT_NE(row, nullptr);
      QTest::mouseClick(list.ListView->viewport(), Qt::LeftButton, {},
                        list.ListView->visualItemRect(row).center());
      OnNextDialog([&](QDialog& h) {
        headerShown = true;
        inHeader(static_cast<TFormTableEdit&>(h));
        if (h.isVisible())
          QTest::mouseClick(static_cast<TFormTableEdit&>(h).TvBtnPanel->CancelButton(), Qt::LeftButton);
      });
      QTest::mouseClick(list.BitBtnSteup, Qt::LeftButton);
      QTest::mouseClick(list.TvBtnPanel->OkButton(), Qt::LeftButton);
    });
    ClickMenu(Form().MMProject, Form().ActionTableAdj, Form().findChild<QMenu*>("MMTables"));
    EXPECT_TRUE(listShown);
    EXPECT_TRUE(headerShown);
  }
};

TEST_F(TableHeaderRoad, ATableFromTheProjectFileShowsItsLengthAndKeepsToItsRoom) {
  ASSERT_NO_FATAL_FAILURE(OpenProjectWithTable("Recipe", "R100", 100));

  ASSERT_NO_FATAL_FAILURE(SetupFirstRow([this](TFormTableEdit& f) {
    EXPECT_TRUE(f.EditLen->isVisible());
    EXPECT_EQ(f.EditLen->text(), "100");
    // 100 words from R3800 would run past R3839 into the special registers.
    f.EditRef->selectAll();
    QTest::keyClicks(f.EditRef, "R3800");
    Boxes.clear();
    QTest::mouseClick(f.TvBtnPanel->OkButton(), Qt::LeftButton);
    EXPECT_EQ(Boxes, QStringList{QString::fromUtf8("表格编辑长度超出范围,请重新输入表格起始地址!")});
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.focusWidget(), f.EditRef);
  }));
  EXPECT_EQ(Form().Tables.FindTable("Recipe")->Ref, "R100");

  // Where the words fit, the new place is taken.
  ASSERT_NO_FATAL_FAILURE(SetupFirstRow([this](TFormTableEdit& f) {
    f.EditRef->selectAll();
    QTest::keyClicks(f.EditRef, "R3740");
    Boxes.clear();
    QTest::mouseClick(f.TvBtnPanel->OkButton(), Qt::LeftButton);
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join("|").toStdString();
    EXPECT_FALSE(f.isVisible());
  }));
  EXPECT_EQ(Form().Tables.FindTable("Recipe")->Ref, "R3740");
}

// 新增文字表格 from the project tree's menu, its start address given, its
// editor closed with OK before any text was typed: the table is the
// project's (its node in the tree) and the project is marked changed, so
// that closing it asks to save.
TEST_F(TableHeaderRoad, ANewTextTableLeftEmptyMarksTheProjectChanged) {
  OpenFixtureProject("road.qxl");
  ASSERT_FALSE(Form().Modified);
  bool header = false, editor = false;
  OnNextDialog([&](QDialog& d) {
    auto* h = dynamic_cast<TFormTableEdit*>(&d);
    ASSERT_NE(h, nullptr) << d.objectName().toStdString();
    header = true;
    QTest::keyClicks(h->EditName, "Empty");
    QTest::keyClicks(h->EditRef, "R300");
    OnNextDialog([&](QDialog& e) {
      auto* text = dynamic_cast<TFormASCIITab*>(&e);
      ASSERT_NE(text, nullptr) << e.objectName().toStdString();
      editor = true;
      QTest::mouseClick(text->TvBtnPanel->OkButton(), Qt::LeftButton);
    });
    QTest::mouseClick(h->TvBtnPanel->OkButton(), Qt::LeftButton);
  });
  // The branch's menu comes with the right button's press, as on the desktop.
  QTreeWidget& tree = *FormDockProjView->TreeView;
  QTreeWidgetItem* branch = FormDockProjView->FindFixedNode(12);
  ASSERT_NE(branch, nullptr);
  tree.scrollToItem(branch);
  const QPoint at = tree.visualItemRect(branch).center();
  QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, at);
  QContextMenuEvent press(QContextMenuEvent::Mouse, at, tree.viewport()->mapToGlobal(at));
  QApplication::sendEvent(tree.viewport(), &press);
  QMenu* menu = FormDockProjView->PopupMenu;
  ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000));
  QAction* add = FormDockProjView->findChild<QAction*>("ActionAddASCIITab");
  ASSERT_NE(add, nullptr);
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(add).center());
  Idle();
  EXPECT_TRUE(header);
  EXPECT_TRUE(editor);
  ASSERT_NE(Form().Tables.FindTable("Empty"), nullptr);
  EXPECT_NE(TableNode("Empty"), nullptr);
  EXPECT_TRUE(Form().Modified) << "the new table is the project's";
}

}  // namespace

// The read-only register editor opened by the main window's command as a
// user picks it: rows, the reconciliation with tables in the area, reading,
// copying, writing and restoring values, value, comment and description
// edits, and what goes to the image and the link.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest/QTest>

#include "editor/dialogs/TFormInputName.h"
#include "editor/dialogs/TFormMemoEdit.h"
#include "frame/core/RorWords.h"
#include "model/TPLCMem.h"
#include "support/CommandFixture.h"
#include "support/MenuPick.h"
#include "tables/RorMemoPlace.h"
#include "tables/TFormROR.h"
#include "tables/core/TTableInf.h"
#include "tables/core/TableType.h"
#include "tvwin/BtnPanel.h"

namespace {

using namespace command_test;
using Words = std::vector<uint16_t>;

QString Cell(const TFormROR& e, int row, int column) {
  return e.TvStringGrid->model()->index(row, column).data().toString();
}
void DoubleClick(TFormROR& e, int row, int column) {
  const QModelIndex at = e.TvStringGrid->model()->index(row, column);
  const QPoint centre = e.TvStringGrid->visualRect(at).center();
  QTest::mouseClick(e.TvStringGrid->viewport(), Qt::LeftButton, {}, centre);
  QTest::mouseDClick(e.TvStringGrid->viewport(), Qt::LeftButton, {}, centre);
}
void Click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

class ROREditor : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    NewProject(0x450);
    Image().SetRORSize(10);
  }
  void TearDown() override {
    delete FormROR;  // the editor lives for the run; each test starts with a new one
    CommandTest::TearDown();
  }
  void StoreImage(Words words) { StoreRORWords(Image(), "R5000", words.data(), int(words.size())); }
  Words ImageWords(int n) {
    Words w(static_cast<size_t>(n));
    EXPECT_TRUE(ReadRORWords(Image(), "R5000", w.data(), n));
    return w;
  }
  void Pick(QAction* item) { menu_pick::Pick(form->MMProject, item); }
  // Opens the editor from the menu and runs steps on it before it closes.
  void OpenEditor(std::function<void(TFormROR&)> steps) {
    bool ran = false;
    modal.Add([&](QDialog& d) {
      auto* e = dynamic_cast<TFormROR*>(&d);
      ASSERT_NE(e, nullptr);
      ran = true;
      steps(*e);
      d.reject();
    });
    Pick(form->ActionROR);
    EXPECT_TRUE(ran);
  }
  // The next value or comment dialog gets text and OK.
  void NextInput(const char* text, QString* shown = nullptr) {
    modal.Add([=](QDialog& d) {
      auto& input = dynamic_cast<TFormInputName&>(d);
      if (shown) *shown = input.EditName->text();
      input.EditName->selectAll();
      QTest::keyClicks(input.EditName, text);
      Click(input.TvBtnPanel->OkButton());
    });
  }
  int RorCalls() const {
    int n = 0;
    for (const std::string& c : link.calls) n += c.rfind("ror ", 0) == 0 || c.rfind("write ", 0) == 0;
    return n;
  }
};

TEST_F(ROREditor, OneRowPerAllocatedWordAndNoEditorWithoutAny) {
  StoreImage({0, 0xFFFF, 0x4142});
  OpenEditor([this](TFormROR& e) {
    ASSERT_EQ(e.TvStringGrid->model()->rowCount(), 10);
    EXPECT_EQ(Cell(e, 0, 0), "R5000");
    EXPECT_EQ(Cell(e, 9, 0), "R5009");
    EXPECT_EQ(Cell(e, 1, 2), "-1");
    EXPECT_EQ(Cell(e, 1, 1), QString::fromUtf8("十进制"));
    EXPECT_EQ(e.TvStringGrid->model()->headerData(5, Qt::Horizontal).toString(),
              QString::fromUtf8("与缓存器比较"));
    // Formats from the pop-up menu, one row or all.
    e.TvStringGrid->setCurrentIndex(e.TvStringGrid->model()->index(2, 2));
    e.ActionString->trigger();
    EXPECT_EQ(Cell(e, 2, 2), "'AB'");
    e.ActionAllHex->trigger();
    EXPECT_EQ(Cell(e, 1, 2), "FFFFH");
    EXPECT_EQ(Cell(e, 2, 1), QString::fromUtf8("十六进制"));
    e.ActionAllDecUn->trigger();
    EXPECT_EQ(Cell(e, 1, 2), "65535");
    EXPECT_FALSE(e.SetRowFormat(1, 'x'));
    EXPECT_TRUE(e.SetRowFormat(1, 'B'));
    EXPECT_EQ(Cell(e, 0, 2), "0000000000000000B");
    EXPECT_FALSE(e.ActionReadPLCROR->isEnabled()) << "offline";
    EXPECT_FALSE(e.ToolButtonWritePLCReg->isEnabled());
  });
  EXPECT_TRUE(boxes.empty());

  Image().SetRORSize(0);
  modal.shown.clear();
  answers = {QMessageBox::No};
  Pick(form->ActionROR);
  EXPECT_EQ(BoxTexts(), (std::vector<QString>{QString::fromUtf8("只读缓存器数量未设定,是否要设定?")}));
  EXPECT_TRUE(modal.shown.empty());
}

TEST_F(ROREditor, ATableInTheAreaOverwritesTheDataColumnOnlyWhenAccepted) {
  StoreImage({1, 2, 3, 4, 5});
  TTableInf* t = form->Tables.NewTable(tfNoDialog, ttUReg, "T", "R5000");
  StoreRecordWords(t->Data, {11, 12, 3, 14});
  answers = {QMessageBox::Yes};
  OpenEditor([this](TFormROR& e) {
    EXPECT_EQ(
        BoxTexts(),
        (std::vector<QString>{QString::fromUtf8("表格编辑使用到ROR,两者有资料内容不同,表格资料覆盖ROR?")}));
    EXPECT_EQ(boxes[0].caption, QString::fromUtf8("ROR表格检查"));
    EXPECT_EQ(Cell(e, 0, 2), "11");
    EXPECT_EQ(Cell(e, 3, 2), "14");
    EXPECT_EQ(Cell(e, 4, 2), "5");
  });
  EXPECT_EQ(ImageWords(5), (Words{1, 2, 3, 4, 5}));
  EXPECT_EQ(RorCalls(), 0);

  boxes.clear();
  answers = {QMessageBox::No};
  OpenEditor([](TFormROR& e) { EXPECT_EQ(Cell(e, 0, 2), "1"); });
  EXPECT_EQ(
      BoxTexts(),
      (std::vector<QString>{QString::fromUtf8("表格编辑使用到ROR,两者有资料内容不同,表格资料覆盖ROR?")}));
}

TEST_F(ROREditor, ATableBeyondTheCountIsNamed) {
  TTableInf* t = form->Tables.NewTable(tfNoDialog, ttUReg, "T", "R5008");
  StoreRecordWords(t->Data, {0, 0, 0, 0});
  OpenEditor([](TFormROR&) {});
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes[0].text, QString::fromUtf8("表格编辑使用到R%d,超过ROR数量").replace("%d", "5011"));
  EXPECT_EQ(boxes[0].caption, QString::fromUtf8("ROR表格检查"));
}

TEST_F(ROREditor, ReadingBackShowsExactlyTheDifferingRegisters) {
  StoreImage({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  link.connected = true;
  for (int i = 0; i < 10; ++i)
    link.registers["R" + std::to_string(5000 + i)] = uint16_t(i == 3 || i == 7 ? 100 + i : i);
  OpenEditor([this](TFormROR& e) {
    ASSERT_TRUE(e.ToolButtonReadPLC->isEnabled());
    Click(e.ToolButtonReadPLC);
    EXPECT_TRUE(link.Called("read R5000 10"));
    for (int r = 0; r < 10; ++r) EXPECT_EQ(Cell(e, r, 5), r == 3 ? "103" : r == 7 ? "107" : "") << r;

    // The registers into the ROR: image and PLC's ROR area.
    Click(e.ToolButtonRegToROR);
    EXPECT_EQ(ImageWords(10)[3], 103);
    EXPECT_TRUE(link.Called("ror 5000 10"));
    EXPECT_EQ(Cell(e, 3, 5), "");
    EXPECT_TRUE(PLC->FlashPending[3]);

    // And the values into the PLC's registers, not the image.
    StoreImage({42});
    e.FormActivate();
    Click(e.ToolButtonWritePLCReg);
    EXPECT_TRUE(link.Called("write R5000 10"));
    EXPECT_EQ(link.registers["R5000"], 42);
  });
}

TEST_F(ROREditor, RestoringAsksOnlyAfterAChangeAndWritesAllOldValues) {
  StoreImage({5, 6, 7});
  link.connected = true;
  OpenEditor([this](TFormROR& e) {
    Click(e.ToolButtonBack);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(RorCalls(), 0);

    QString shown;
    NextInput("-2", &shown);
    DoubleClick(e, 1, 2);
    EXPECT_EQ(shown, "6");
    EXPECT_EQ(Cell(e, 1, 2), "-2");
    EXPECT_EQ(ImageWords(3), (Words{5, 0xFFFE, 7}));
    EXPECT_TRUE(link.Called("ror 5001 1"));
    EXPECT_TRUE(PLC->FlashPending[3]);

    link.calls.clear();
    answers = {QMessageBox::Yes};
    Click(e.ToolButtonBack);
    EXPECT_EQ(BoxTexts(), (std::vector<QString>{QString::fromUtf8("回复ROR旧值?")}));
    EXPECT_EQ(boxes[0].caption, QString::fromUtf8("只读缓存器"));
    EXPECT_EQ(ImageWords(3), (Words{5, 6, 7}));
    EXPECT_EQ(link.calls, (std::vector<std::string>{"ror 5000 10"}));
    EXPECT_EQ(Cell(e, 1, 2), "6");

    // Not a constant: nothing.
    NextInput("R7");
    DoubleClick(e, 0, 2);
    EXPECT_EQ(ImageWords(1), (Words{5}));
  });
}

struct RunningCase {
  uint16_t cpu;
  QMessageBox::StandardButton answer;
  bool asked, written, stopped;
};
TEST_F(ROREditor, AValueForARunningControllerAsksToStopUnlessItsCpuTakesIt) {
  const RunningCase cases[] = {
      {1100, QMessageBox::No, false, true, false},
      {900, QMessageBox::No, true, false, false},
      {900, QMessageBox::Yes, true, true, true},
      {1280, QMessageBox::Yes, true, true, true},
  };
  for (const RunningCase& c : cases) {
    StoreImage({0});
    link.connected = true;
    link.running = true;
    link.cpu = c.cpu;
    link.calls.clear();
    boxes.clear();
    OpenEditor([&](TFormROR& e) {
      answers = {c.answer};
      NextInput("9");
      DoubleClick(e, 0, 2);
    });
    EXPECT_EQ(!boxes.empty() && boxes[0].text == QString::fromUtf8("PLC执行中,请停机写入?"), c.asked)
        << c.cpu;
    if (c.asked) {
      EXPECT_EQ(boxes[0].caption, QString::fromUtf8("I/O组态"));
    }
    EXPECT_EQ(ImageWords(1)[0] == 9, c.written) << c.cpu;
    EXPECT_EQ(link.Called("ror 5000 1"), c.written) << c.cpu;
    EXPECT_EQ(link.Called("stop"), c.stopped) << c.cpu;
  }
}

TEST_F(ROREditor, CommentsAndDescriptionsAreEditedFromTheirColumns) {
  OpenEditor([this](TFormROR& e) {
    NextInput("Speed");
    DoubleClick(e, 2, 3);
    EXPECT_EQ(Cell(e, 2, 3), "Speed");
    EXPECT_TRUE(PLC->FlashPending[4]);

    modal.Add([](QDialog& d) {
      auto& memo = dynamic_cast<TFormMemoEdit&>(d);
      QTest::keyClicks(memo.Memo, "line one");
      Click(memo.BitBtnOk);
    });
    e.TvStringGrid->setFocus();
    e.TvStringGrid->setCurrentIndex(e.TvStringGrid->model()->index(2, 4));
    QTest::keyClick(e.TvStringGrid, Qt::Key_Space);
    EXPECT_EQ(Cell(e, 2, 4), "line one");
    EXPECT_EQ(Cell(e, 2, 3), "Speed");
  });
  EXPECT_TRUE(form->Modified);
}

TEST(RorMemoPlace, UnderTheCellOrAboveItNearTheScreenEdges) {
  const QSize screen(1000, 800), editor(300, 100);
  EXPECT_EQ(MemoPlace(QRect(100, 200, 80, 20), editor, screen), QPoint(100, 220));
  EXPECT_EQ(MemoPlace(QRect(900, 200, 80, 20), editor, screen), QPoint(700, 220));
  EXPECT_EQ(MemoPlace(QRect(100, 750, 80, 20), editor, screen), QPoint(100, 649));
  EXPECT_EQ(MemoPlace(QRect(100, 50, 80, 20), QSize(300, 780), screen), QPoint(100, 0));
}

}  // namespace

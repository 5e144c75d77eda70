// The block of cells marked with a click and a Shift+click on the real main
// form is painted in the selection colour, in the active editor window only,
// so that the user sees what copy, cut and delete will take; Esc ends the
// marking.
#include <QImage>
#include <QTimer>

#include "editor/LadderColors.h"
#include "editor/TFormLadderEdit.h"
#include "editor/core/TTvSectionEdit.h"
#include "model/TTvPLC.h"
#include "support/MainFormDriver.h"
#include "tvwin/PaintPanel.h"

namespace {

using main_form_test::MainFormDriver;

class MarkedCells : public MainFormDriver {
 protected:
  void SetUp() override {
    MainFormDriver::SetUp();
    Quillon->resize(1100, 720);
    ASSERT_NO_FATAL_FAILURE(OpenRoadProject());
    // Network 0 with three rows (F5 adds one at the cursor's row).
    CursorToNet(0);
    CursorToColumn(0);
    for (int i = 0; i < 3 && Net(0).RowCount < 3; ++i) Key(Qt::Key_F5);
    ASSERT_GE(Net(0).RowCount, 3);
  }

  void ClickCell(int column, int row, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::mouseClick(Editor()->TvPaintPanel, Qt::LeftButton, mods, CellPoint(column, row));
    Idle();
  }
  // The window's panel as the user sees it, once its repaint has run.
  static QImage Shot(TFormLadderEdit& w) {
    Idle();
    EXPECT_TRUE(QTest::qWaitFor([&w] { return !w.TimerPaint->isActive(); }, 2000));
    return w.TvPaintPanel->grab().toImage();
  }
  // The colour near the top-left corner of the cell at column and row of the
  // network under w's cursor: inside its frame, away from the lines of its
  // element and of the cursor's frame.
  static QColor CellColour(const TFormLadderEdit& w, const QImage& shot, int column, int row) {
    const TTvEditConfig& c = EditConfig;
    const TTvSectionEdit& e = *w.CurEdit;
    const int line = e.CursorY - e.Row + row;
    const QPoint corner = w.TvPaintPanel->contentsRect().topLeft() +
                          QPoint(c.LeftMargin + column * c.CellWidth - w.ScrollBarH->value(),
                                 line * c.CellHeight - w.ScrollBarV->value()) +
                          QPoint(1, 1);
    return shot.pixelColor(corner);
  }
  // The cells of w among the first columns and rows whose colour is the
  // selection fill, as "column,row".
  static QStringList Marked(TFormLadderEdit& w, int columns, int rows) {
    const QImage shot = Shot(w);
    const QColor fill = LadderQColor(EditConfig.SelBackColor);
    QStringList marked;
    for (int row = 0; row < rows; ++row)
      for (int column = 0; column < columns; ++column)
        if (CellColour(w, shot, column, row) == fill) marked << QString("%1,%2").arg(column).arg(row);
    return marked;
  }
};

TEST_F(MarkedCells, AClickAndAShiftClickPaintTheBlockAndEscClearsIt) {
  ASSERT_NE(LadderQColor(EditConfig.SelBackColor), LadderQColor(EditConfig.BackColor));
  // Columns 1-2 of rows 0-2: the cursor ends at column 2 of row 2.
  ClickCell(1, 0);
  ClickCell(2, 2, Qt::ShiftModifier);
  ASSERT_EQ(PLC->CellSelection.Marking, 1);
  EXPECT_EQ(Marked(*Editor(), 4, 3), (QStringList{"1,0", "2,0", "1,1", "2,1", "1,2", "2,2"}));
  ScreenShot("marked-cells");

  // A further Shift+click spans the block from the last corner to the new one.
  ClickCell(3, 1, Qt::ShiftModifier);
  EXPECT_EQ(Marked(*Editor(), 4, 3), (QStringList{"2,1", "3,1", "2,2", "3,2"}));

  // Esc: no cell marked but the cursor's, which its blinking fills or not.
  Key(Qt::Key_Escape);
  EXPECT_EQ(PLC->CellSelection.Marking, 0);
  QStringList left = Marked(*Editor(), 4, 3);
  left.removeAll("3,1");
  EXPECT_TRUE(left.isEmpty()) << left.join(" ").toStdString();
}

TEST_F(MarkedCells, OnlyTheActiveWindowPaintsTheBlock) {
  ClickCell(1, 0);
  ClickCell(2, 2, Qt::ShiftModifier);
  ASSERT_EQ(PLC->CellSelection.Marking, 1);
  TFormLadderEdit* first = Editor();
  ASSERT_EQ(Marked(*first, 4, 3).size(), 6);
  // 开新阶梯图视窗: a second window on the unit takes over.
  ClickMenu(Form().MMWindow, Form().findChild<QAction*>("ActionNewWin"));
  ASSERT_EQ(List().Windows.size(), 2u);
  ASSERT_NE(Editor(), first);
  ASSERT_FALSE(first->IsActiveForm());
  EXPECT_TRUE(Marked(*first, 4, 3).isEmpty());
}

}  // namespace

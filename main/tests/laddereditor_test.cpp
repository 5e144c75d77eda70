// The editor window: tabs of open units with their own scroll positions, the
// caption, scroll bars, repaints coalesced by the paint timer, and dialogs
// placed beside the cursor.
#include <QDialog>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include "platform/QtGbk.h"
#include "support/LadderFixture.h"
#include "tvwin/PaintPanel.h"

namespace {

using namespace ladder_test;
using editor_test::SeriesNet;

class WindowTest : public LadderTest {
 protected:
  // Units with enough networks to scroll: the main one and a second main unit.
  void TwoUnits() {
    Build(std::vector<Words>(40, SeriesNet(3)));
    ASSERT_TRUE(plc->AddSection(true, "SECOND"));
    TTvSection* second = plc->FindSection("SECOND");
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(second->AddEmptyNets(60));
  }
};

TEST_F(WindowTest, EachTabGetsItsScrollPositionBack) {
  TwoUnits();
  TFormLadderEdit& form = Open({600, 300});
  ASSERT_TRUE(form.OpenSection(plc->FindSection("SECOND")));
  ASSERT_EQ(form.TabSet->count(), 2);
  EXPECT_EQ(form.TabSet->currentIndex(), 1);
  form.ScrollBarV->setValue(10 * kRow);
  form.TabSet->setCurrentIndex(0);
  EXPECT_EQ(form.ScrollBarV->value(), 0);
  form.ScrollBarV->setValue(3 * kRow);
  form.TabSet->setCurrentIndex(1);
  EXPECT_EQ(form.ScrollBarV->value(), 10 * kRow);
  form.TabSet->setCurrentIndex(0);
  EXPECT_EQ(form.ScrollBarV->value(), 3 * kRow);
  // Opening a unit that is open selects its tab.
  ASSERT_TRUE(form.OpenSection(plc->FindSection("SECOND")));
  EXPECT_EQ(form.TabSet->count(), 2);
  EXPECT_EQ(form.ScrollBarV->value(), 10 * kRow);
  EXPECT_FALSE(form.OpenSection(nullptr));
}

TEST_F(WindowTest, CaptionNamesTheWindowNumberAndTheUnit) {
  TwoUnits();
  TFormLadderEdit& form = Open();
  const QString ladder = QString::fromUtf8("阶梯图");
  const QString unit = FromGbk(MainUnit()->Name);
  EXPECT_EQ(form.windowTitle(), ladder + " - " + unit);
  form.SetEditorIndex(1);
  EXPECT_EQ(form.windowTitle(), ladder + ": 2 - " + unit);
  form.UpdateCaptionForTab(-1);
  EXPECT_EQ(form.windowTitle(), ladder + ": 2");
}

TEST_F(WindowTest, ClosingTabs) {
  TwoUnits();
  TFormLadderEdit& form = Open();
  form.OpenSection(plc->FindSection("SECOND"));
  form.TabSet->setCurrentIndex(0);
  EXPECT_FALSE(form.CloseSection("NOT OPEN"));
  // Closing the first of two selects the other one.
  ASSERT_TRUE(form.CloseSection(MainUnit()->Name));
  EXPECT_EQ(form.TabSet->count(), 1);
  EXPECT_EQ(form.EditList.Count(), 1);
  EXPECT_EQ(form.EditList[0], "SECOND");
  ASSERT_NE(form.CurEdit, nullptr);
  EXPECT_EQ(form.CurEdit->Section, plc->FindSection("SECOND"));
  EXPECT_TRUE(form.windowTitle().endsWith(" - SECOND"));

  // Closing the last tab closes the window.
  auto* last = new TFormLadderEdit(nullptr, host.Editor(), *plc, config);
  QPointer<TFormLadderEdit> watch(last);
  last->OpenSection(MainUnit());
  last->show();
  EXPECT_TRUE(last->CloseSection(MainUnit()->Name));
  // Until the event loop deletes it, it holds no editor on the unit, which
  // its caller may delete at once.
  EXPECT_EQ(last->EditList.Count(), 0);
  EXPECT_EQ(last->TabSet->count(), 0);
  EXPECT_EQ(last->CurEdit, nullptr);
  QTRY_VERIFY(watch.isNull());
}

TEST_F(WindowTest, ScrollBarsFollowTheContent) {
  Build({SeriesNet(2)});
  TFormLadderEdit& small = Open({1200, 900});  // 22 columns and 17 networks fit
  EXPECT_FALSE(small.ScrollBarH->isEnabled());
  EXPECT_FALSE(small.ScrollBarV->isEnabled());
  EXPECT_EQ(small.ScrollBarV->value(), 0);
  TFormLadderEdit& large = Open({400, 200});
  EXPECT_TRUE(large.ScrollBarH->isEnabled());
  EXPECT_TRUE(large.ScrollBarV->isEnabled());
  const QSize client = large.TvPaintPanel->contentsRect().size();
  EXPECT_EQ(large.ScrollBarV->maximum(), large.CurEdit->ContentHeight - client.height());
  EXPECT_EQ(large.ScrollBarV->singleStep(), kRow);
  EXPECT_EQ(large.ScrollBarV->pageStep(), client.height() / kRow * kRow);
  // Growing the window past its content turns the bar off and back to 0.
  large.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&large));
  large.ScrollBarV->setValue(kRow);
  large.resize(1200, 900);
  QTRY_VERIFY(!large.ScrollBarV->isEnabled());
  EXPECT_EQ(large.ScrollBarV->value(), 0);
  EXPECT_EQ(large.PaintBitmap.size(), large.TvPaintPanel->contentsRect().size());
}

TEST_F(WindowTest, ScrollingTheCursorIntoView) {
  Build(std::vector<Words>(30, SeriesNet(2)));
  TFormLadderEdit& form = Open({400, 200});
  form.CurEdit->SetCursor(20, 25);
  const TRect cell{kMargin + 20 * kCell, 25 * kRow, kMargin + 21 * kCell, 26 * kRow};
  form.ScrollIntoView(cell);
  const QSize client = form.TvPaintPanel->contentsRect().size();
  EXPECT_EQ(form.ScrollBarH->value(), cell.Right - client.width() + 3);
  EXPECT_EQ(form.ScrollBarV->value(), cell.Bottom - client.height() + 3);
  // With the cursor in column 0 the view goes fully left.
  form.CurEdit->SetCursor(0, 25);
  form.ScrollIntoView({kMargin, 25 * kRow, kMargin + kCell, 26 * kRow});
  EXPECT_EQ(form.ScrollBarH->value(), 0);
}

TEST_F(WindowTest, InvalidationsWithinThePaintDelayGiveOneRepaint) {
  Build({SeriesNet(2)});
  TFormLadderEdit& form = Open({600, 300});
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QTest::qWait(250);  // the first repaint
  const int before = host.monitorRebuilds;
  for (int i = 0; i < 5; ++i) {
    form.TvPaintPanel->update();
    QApplication::processEvents();
  }
  QTRY_COMPARE(host.monitorRebuilds, before + 1);
  QTest::qWait(250);
  EXPECT_EQ(host.monitorRebuilds, before + 1) << "the repaint itself asks for no further one";
  EXPECT_FALSE(form.TimerPaint->isActive());
}

TEST_F(WindowTest, DialogAtTheCursorOpensBelowOrAboveTheCell) {
  Build(std::vector<Words>(30, SeriesNet(2)));
  TFormLadderEdit& form = Open({600, 400});
  const QRect screen = form.screen()->geometry();
  form.move(screen.left(), screen.bottom() + 1 - 400);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QDialog dialog;
  dialog.resize(200, 120);
  auto cellOnScreen = [&form](int column, int line) {
    return form.TvPaintPanel->mapToGlobal(form.TvPaintPanel->contentsRect().topLeft() +
                                          QPoint(kMargin + column * kCell, line * kRow + 2));
  };

  form.CurEdit->SetCursor(1, 1);  // near the top of the window: below the cell
  form.PlaceDialogAtCursor(&dialog);
  EXPECT_EQ(dialog.pos(), cellOnScreen(1, 1) + QPoint(0, kRow));

  form.CurEdit->SetCursor(1, 11);  // near the bottom of the screen: above the cell
  form.PlaceDialogAtCursor(&dialog);
  EXPECT_EQ(dialog.pos(), cellOnScreen(1, 11) - QPoint(0, 120 + 1));

  form.CurEdit->SetCursor(10, 1);  // the right edge of the screen holds it
  dialog.resize(screen.width() - 100, 120);
  form.PlaceDialogAtCursor(&dialog);
  EXPECT_EQ(dialog.x(), screen.right() + 1 - dialog.width());

  dialog.resize(200, screen.height());  // too tall for either side: at the top
  form.CurEdit->SetCursor(1, 11);
  form.PlaceDialogAtCursor(&dialog);
  EXPECT_EQ(dialog.y(), 0);

  // A dialog on screen stays where it is.
  dialog.move(5, 5);
  dialog.show();
  form.PlaceDialogAtCursor(&dialog);
  EXPECT_EQ(dialog.pos(), QPoint(5, 5));
}

}  // namespace

/*
 * Drives four small modal dialogs with synthetic keys and clicks, and checks the result code,
 * chosen row and text each one leaves. Exec shows a form and runs the given steps inside its modal
 * loop, so the steps must close the form themselves. Fill gives the list forms the same three
 * rows. Several tests show one form repeatedly, which also checks that an earlier showing does not
 * disturb the next. The last test shows forms without a modal loop and looks for clipped text.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>

#include "editor/dialogs/TFormInputName.h"
#include "editor/dialogs/TFormListBox.h"
#include "editor/dialogs/TFormListItem.h"
#include "editor/dialogs/TFormMemoEdit.h"
#include "support/TextFits.h"
#include "testing/TestScope.h"
#include "tvwin/BtnPanel.h"

namespace {

// Runs form modally; work runs once its modal loop has started. A form
// that work leaves open fails the test instead of waiting for ever.
int Exec(QDialog& form, std::function<void()> work) {
  // Queued before exec() but delivered only by a running event loop, so work finds the form
  // already shown.
  QTimer::singleShot(0, quillon_test::TestScope(), [&form, work] {
    EXPECT_TRUE(form.isVisible());
    work();
  });
  // A local timer: returning from Exec destroys it, so a form that closes in time never sees the
  // timeout.
  QTimer stuck;
  stuck.setSingleShot(true);
  QObject::connect(&stuck, &QTimer::timeout, &form, [&form] {
    ADD_FAILURE() << "the form stayed open";
    // -1 is neither Accepted (1) nor Rejected (0), so the caller's comparison fails too.
    form.done(-1);
  });
  stuck.start(5000);
  return form.exec();
}

// Rows 0 to 2 are the indexes the tests expect. Clearing first lets a reused form be filled again
// without piling up rows.
void Fill(QListWidget* list) {
  list->clear();
  for (const char* s : {"ON", "OFF", "强制"}) list->addItem(QString::fromUtf8(s));
}

TEST(ListBoxPopup, ALetterOrEscapeCancels) {
  TFormListBox f;
  for (int key : {int(Qt::Key_A), int(Qt::Key_Escape), int(Qt::Key_Space), int(Qt::Key_F2)}) {
    Fill(f.ListBox);
    // With a row already current, Rejected shows that the key cancels even when there is something
    // to accept.
    f.ListBox->setCurrentRow(1);
    EXPECT_EQ(Exec(f, [&] { QTest::keyClick(f.ListBox, Qt::Key(key)); }), QDialog::Rejected) << key;
  }
}

TEST(ListBoxPopup, EnterClosesWithOkAlsoWithoutASelection) {
  TFormListBox f;
  Fill(f.ListBox);
  EXPECT_EQ(Exec(f, [&] { QTest::keyClick(f.ListBox, Qt::Key_Return); }), QDialog::Accepted);
  // Accepted alone does not prove a choice; the index has to be checked as well.
  EXPECT_EQ(f.ItemIndex(), -1);
  // A modifier on its own is no choice yet.
  EXPECT_EQ(Exec(f,
                 [&] {
                   QTest::keyClick(f.ListBox, Qt::Key_Shift);
                   EXPECT_TRUE(f.isVisible());
                   // Key_Enter is the keypad key, distinct from the Key_Return used above; both
                   // have to accept.
                   QTest::keyClick(f.ListBox, Qt::Key_Enter);
                 }),
            QDialog::Accepted);
}

TEST(ListBoxPopup, UpAndDownMoveInTheList) {
  TFormListBox f;
  Fill(f.ListBox);
  EXPECT_EQ(Exec(f,
                 [&] {
                   // The first Down goes from no choice to row 0, and Up stays there. Four more
                   // Downs stop at the last row, 2, without wrapping; Up then gives 1, which
                   // Return accepts.
                   QTest::keyClick(f.ListBox, Qt::Key_Down);
                   EXPECT_EQ(f.ItemIndex(), 0);
                   QTest::keyClick(f.ListBox, Qt::Key_Up);
                   EXPECT_EQ(f.ItemIndex(), 0);
                   for (int i = 0; i < 4; ++i) QTest::keyClick(f.ListBox, Qt::Key_Down);
                   EXPECT_EQ(f.ItemIndex(), 2);
                   QTest::keyClick(f.ListBox, Qt::Key_Up);
                   QTest::keyClick(f.ListBox, Qt::Key_Return);
                 }),
            QDialog::Accepted);
  EXPECT_EQ(f.ItemIndex(), 1);
}

TEST(ListBoxPopup, AClickOnAnItemChoosesIt) {
  TFormListBox f;
  Fill(f.ListBox);
  EXPECT_EQ(Exec(f,
                 [&] {
                   // visualItemRect() is in viewport coordinates, so the click goes to the
                   // viewport rather than to the list itself.
                   const QRect r = f.ListBox->visualItemRect(f.ListBox->item(2));
                   QTest::mouseClick(f.ListBox->viewport(), Qt::LeftButton, {}, r.center());
                 }),
            QDialog::Accepted);
  EXPECT_EQ(f.ItemIndex(), 2);
}

TEST(ListBoxPopup, AClickOutsideCancels) {
  QWidget grid;
  grid.setGeometry(100, 100, 400, 300);
  grid.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
  TFormListBox f;
  Fill(f.ListBox);
  f.move(120, 120);
  EXPECT_EQ(Exec(f,
                 [&] {
                   f.ListBox->setCurrentRow(1);
                   // The point is relative to grid, so about (450, 350) on the screen, well right
                   // of and below the list's corner at (120, 120). Sending it to the window handle
                   // takes it through Qt's window-level event handling instead of straight to a
                   // widget.
                   QTest::mouseClick(grid.windowHandle(), Qt::LeftButton, {}, QPoint(350, 250));
                 }),
            QDialog::Rejected);
  EXPECT_FALSE(f.isVisible());
}

TEST(ListBoxPopup, LosingTheFocusToAnotherApplicationCancels) {
  TFormListBox f;
  Fill(f.ListBox);
  // Emitting the signal by hand imitates the switch without needing a second program or a real
  // change of focus.
  EXPECT_EQ(Exec(f, [&] { emit qApp->applicationStateChanged(Qt::ApplicationInactive); }), QDialog::Rejected);
  // Coming back to the program while no list is open changes nothing.
  emit qApp->applicationStateChanged(Qt::ApplicationActive);
  EXPECT_EQ(Exec(f, [&] { QTest::keyClick(f.ListBox, Qt::Key_Return); }), QDialog::Accepted);
}

TEST(InputName, StartsWithItsTextSelectedSoTypingReplacesIt) {
  TFormInputName f;
  f.setWindowTitle("New");
  f.LabelName->setText(QString::fromUtf8("程序名称"));
  f.EditName->setText("SUB1");
  QString typed;
  EXPECT_EQ(Exec(f,
                 [&] {
                   EXPECT_EQ(f.focusWidget(), f.EditName);
                   // Without the initial selection the result would keep the old text, for example
                   // SUB1MOTOR.
                   QTest::keyClicks(f.EditName, "MOTOR");
                   typed = f.EditName->text();
                   f.TvBtnPanel->OkButton()->click();
                 }),
            QDialog::Accepted);
  EXPECT_EQ(typed, "MOTOR");
  // Centred on the screen.
  const QRect screen = f.screen()->availableGeometry();
  // Integer centres of odd and even sizes can differ by one pixel.
  EXPECT_LE(std::abs(f.frameGeometry().center().x() - screen.center().x()), 1);
  EXPECT_EQ(Exec(f, [&] { f.TvBtnPanel->CancelButton()->click(); }), QDialog::Rejected);
}

TEST(ListItem, GivesTheChosenItemOrMinusOne) {
  TFormListItem f;
  Fill(f.ListBox);
  // The number travels with the item, so the row index returned by the form is enough to find it
  // again.
  f.ListBox->item(1)->setData(Qt::UserRole, 42);
  EXPECT_EQ(Exec(f, [&] { f.BitBtnOK->click(); }), QDialog::Accepted);
  EXPECT_EQ(f.ItemIndex(), -1);
  EXPECT_EQ(Exec(f,
                 [&] {
                   const QRect r = f.ListBox->visualItemRect(f.ListBox->item(1));
                   QTest::mouseClick(f.ListBox->viewport(), Qt::LeftButton, {}, r.center());
                   f.BitBtnOK->click();
                 }),
            QDialog::Accepted);
  ASSERT_EQ(f.ItemIndex(), 1);
  EXPECT_EQ(f.ListBox->item(f.ItemIndex())->data(Qt::UserRole).toInt(), 42);
  EXPECT_EQ(Exec(f, [&] { f.BitBtnCancel->click(); }), QDialog::Rejected);
}

TEST(MemoEdit, EnterBreaksTheLineAndOkTakesTheWholeText) {
  TFormMemoEdit f;
  EXPECT_TRUE(f.windowFlags() & Qt::FramelessWindowHint);
  f.Memo->setPlainText("line 1");
  QString text;
  EXPECT_EQ(Exec(f,
                 [&] {
                   EXPECT_EQ(f.focusWidget(), f.Memo);
                   f.Memo->moveCursor(QTextCursor::End);
                   QTest::keyClick(f.Memo, Qt::Key_Return);
                   QTest::keyClicks(f.Memo, "line 2");
                   // Still visible after Return: the key went into the text and did not press a
                   // default button.
                   EXPECT_TRUE(f.isVisible());
                   f.BitBtnOk->click();
                 }),
            QDialog::Accepted);
  EXPECT_EQ(f.Memo->toPlainText(), "line 1\nline 2");
  EXPECT_EQ(Exec(f, [&] { QTest::keyClick(f.Memo, Qt::Key_Escape); }), QDialog::Rejected);
}

TEST(SmallDialogs, NoTextIsCut) {
  TFormInputName name;
  name.LabelName->setText(QString::fromUtf8("请输入新的状态页名称 (最多 16 个字符):"));
  // Shown first, so that the layout has given the widgets their sizes before the texts are
  // measured.
  name.show();
  EXPECT_EQ(ClippedTexts(name), std::vector<std::string>{});
  TFormListItem item;
  item.show();
  EXPECT_EQ(ClippedTexts(item), std::vector<std::string>{});
  TFormMemoEdit memo;
  memo.show();
  EXPECT_EQ(ClippedTexts(memo), std::vector<std::string>{});
}

}  // namespace

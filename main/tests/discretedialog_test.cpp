// The element dialog TFormDiscrete offscreen: typed into with QTest, its boxes
// answered by the test hook, its checks against the real code engine and the
// central PLC object's program and comments.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "editor/TFormDiscrete.h"
#include "editor/core/tests/support/EditorPrograms.h"
#include "model/TTvPLC.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "tvutil/MsgBoxHook.h"
#include "tvutil/RefCodes.h"

namespace {

// The numbers at the right are the same colours as integers with red in the low byte: 128 in the
// green byte is 128 * 256 = 0x8000.
const QColor kRed(255, 0, 0);    // 255
const QColor kGreen(0, 128, 0);  // 0x8000

// Drives one dialog per test against the global PLC object, which the tests share, so TearDown
// clears its program again. The box hook records text and title and answers OK at once; without it
// a warning would block the test in its own event loop.
class DiscreteDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(editor_test::BuildProgram(*PLC, 0x400, {}));
    previous_ = SetMsgBoxAnswer([this](QMessageBox& box) {
      boxes << box.text();
      captions << box.windowTitle();
      return QMessageBox::Ok;
    });
    form = std::make_unique<TFormDiscrete>();
  }
  void TearDown() override {
    form.reset();
    // The hook's lambda holds this fixture's address, so the earlier answer has to be back before
    // the fixture is destroyed.
    SetMsgBoxAnswer(previous_);
    PLC->ClearProgram();
  }

  // The dialog's verdict on the name is read from the field's text colour: green can be confirmed,
  // red is refused.
  QColor NameColour() const { return form->EditName->palette().color(QPalette::Text); }
  // A failed ASSERT here leaves only this helper; the calling test goes on.
  void Show() {
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  }

  std::unique_ptr<TFormDiscrete> form;
  QStringList boxes, captions;

 private:
  TMsgBoxAnswer previous_;
};

// The same name can change colour with the kind: X0 is green on kind 3 and red on kind 7, T5 green
// on 5 and red on 8. A letter without a number, "M", is red too.
TEST_F(DiscreteDialogTest, TheNameIsColouredByTheKindItIsTypedFor) {
  struct Case {
    const char* text;
    int kind;
    QColor colour;
  };
  const Case cases[] = {
      {"X0", 7, kRed}, {"Y0", 7, kGreen}, {"X0", 3, kGreen},  {"M100", 18, kGreen}, {"T5", 5, kGreen},
      {"T5", 8, kRed}, {"C3", 6, kGreen}, {"S1000", 7, kRed}, {"M", 3, kRed},
  };
  Show();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " on kind " + std::to_string(c.kind));
    form->SetKind(c.kind);
    // Keys are added to what the field holds, so each case has to start from an empty one.
    form->EditName->clear();
    QTest::keyClicks(form->EditName, c.text);
    EXPECT_EQ(form->EditName->text(), c.text);
    EXPECT_EQ(NameColour(), c.colour);
  }
}

TEST_F(DiscreteDialogTest, TRIsRedOnEveryKind) {
  // Walks the dialog's own kind table, so a row added there is checked here as well.
  for (const TElementKindRow& row : kElementKinds) {
    SCOPED_TRACE(row.item);
    form->SetKind(row.kind);
    form->EditName->setText("TR0");
    EXPECT_EQ(NameColour(), kRed);
  }
}

TEST_F(DiscreteDialogTest, OKOnARedNameWarnsAndStaysOpen) {
  Show();
  form->SetKind(7);
  QTest::keyClicks(form->EditName, "X0");
  // The click returns only because the hook answers the warning.
  QTest::mouseClick(form->BitBtnOK, Qt::LeftButton);
  EXPECT_EQ(boxes, QStringList{QString::fromUtf8("输入编号有错误或超过范围!")});
  EXPECT_EQ(captions, QStringList{QString::fromUtf8("编号输入")});
  EXPECT_TRUE(form->isVisible());
  EXPECT_NE(form->result(), QDialog::Accepted);
  EXPECT_EQ(form->focusWidget(), form->EditName);
  EXPECT_EQ(form->EditName->text(), "X0") << "the text stays";
}

TEST_F(DiscreteDialogTest, OKClosesOnAGreenOrEmptyNameAndStoresTheComment) {
  Show();
  form->SetKind(7);
  QTest::mouseClick(form->BitBtnOK, Qt::LeftButton);
  EXPECT_EQ(form->result(), QDialog::Accepted) << "an empty name: no operand";
  EXPECT_TRUE(boxes.empty());

  // The accepted dialog has closed and must be shown again. The name field is still empty, so "Y5"
  // becomes the whole name.
  Show();
  QTest::keyClicks(form->EditName, "Y5");
  // Ctrl+D in the name field unfolds the panel with the comment fields.
  QTest::keyClick(form->EditName, Qt::Key_D, Qt::ControlModifier);
  ASSERT_TRUE(form->PanelClient->isVisible());
  QTest::keyClicks(form->EditComment, "pump");
  // Return in the name field confirms like the OK button, and the comment is stored under the
  // name, Y5.
  QTest::keyClick(form->EditName, Qt::Key_Return);
  EXPECT_EQ(form->result(), QDialog::Accepted);
  ASSERT_NE(PLC->FindDoc("Y5"), nullptr);
  EXPECT_EQ(PLC->FindDoc("Y5")->Comment, "pump");
}

TEST_F(DiscreteDialogTest, ATypedKindLetterPicksTheKindAndLeavesTheText) {
  Show();
  form->SetKind(7);
  QTest::keyClicks(form->EditName, "M1");
  // Lower case counts as well: "a" gives kind 3 and is swallowed, so the name stays M1.
  QTest::keyClicks(form->EditName, "a");
  EXPECT_EQ(form->GetKind(), 3);
  EXPECT_EQ(form->EditName->text(), "M1");
  QTest::keyClicks(form->EditName, "Q");
  EXPECT_EQ(form->GetKind(), 8);
  QTest::keyClicks(form->EditName, "x");
  EXPECT_EQ(form->EditName->text(), "M1X") << "other letters are typed, in upper case";
  // Ctrl+A is the field's select-all, not the A contact, whatever text the key carries.
  QTest::keyClick(form->EditName, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(form->GetKind(), 8);
  EXPECT_EQ(form->EditName->selectedText(), "M1X");
}

TEST_F(DiscreteDialogTest, TheKindButtonStepsAndWrapsToTheAContact) {
  form->SetKind(18);
  form->TBGate->click();
  EXPECT_EQ(form->GetKind(), 19);
  // 19 is the last kind, so the next step wraps to 3.
  form->TBGate->click();
  EXPECT_EQ(form->GetKind(), 3);
  // The index is a menu position, not a kind: item 5 gives kind 8.
  form->PMItems[5]->trigger();
  EXPECT_EQ(form->GetKind(), 8) << "the menu item's tag";
}

TEST_F(DiscreteDialogTest, AKindChangeChecksTheNameAgain) {
  form->SetKind(3);
  form->EditName->setText("X5");
  EXPECT_EQ(NameColour(), kGreen);
  // Only the kind changes here; the colour must follow although the text sends no change.
  form->SetKind(7);
  EXPECT_EQ(NameColour(), kRed);
}

TEST_F(DiscreteDialogTest, AKindOutsideTheEightIsKeptAndTheButtonStepsToTheAContact) {
  form->SetKind(9);
  EXPECT_EQ(form->GetKind(), 9);
  EXPECT_TRUE(form->TBGate->icon().isNull());
  form->EditName->setText("Y0");
  EXPECT_EQ(NameColour(), kRed) << "only an empty operand can be confirmed";
  form->TBGate->click();
  EXPECT_EQ(form->GetKind(), 3);
}

TEST_F(DiscreteDialogTest, AGreenNameShowsItsCommentRecord) {
  ASSERT_TRUE(PLC->SetDoc("M100", "pump", "runs the pump"));
  form->SetKind(3);
  // Left-over text shows that the record really replaces the field's content.
  form->EditComment->setText("stale");
  form->EditName->setText("M100");
  EXPECT_EQ(form->EditComment->text(), "pump");
  EXPECT_EQ(form->MemoDescription->toPlainText(), "runs the pump");
  // M101 has no record, so the field must be emptied instead of still showing M100's comment.
  form->EditName->setText("M101");
  EXPECT_TRUE(form->EditComment->text().isEmpty());
}

TEST_F(DiscreteDialogTest, EscapeCancels) {
  Show();
  QTest::keyClicks(form->EditName, "Y0");
  QTest::keyClick(form->EditName, Qt::Key_Escape);
  EXPECT_EQ(form->result(), QDialog::Rejected);
  EXPECT_FALSE(form->isVisible());
}

// AskElementOperand takes kind and operand by reference and overwrites them when confirmed. 4095
// stands for no operand, going in and coming out; 257 is shown as Y1. A one-letter start acts like
// a typed key: "X" stays and "5" makes X5, while "O" picks kind 7 and leaves the field empty.
TEST_F(DiscreteDialogTest, AskingStartsWithTheOperandOrTheTypedLetter) {
  struct Case {
    const char* name;
    uint8_t kind;
    uint16_t operand;
    const char* start;
    const char* typed;  // typed while the dialog runs, then Enter
    QString seen;       // the name field once it opened
    uint8_t wantKind;
    const char* wantRef;  // the operand it gives, "" for none
  };
  const Case cases[] = {
      {"the operand's text", 3, 257, "", "", "Y1", 3, "Y1"},
      {"a letter typed on", 3, 4095, "X", "5", "X", 3, "X5"},
      {"a kind letter picks the kind", 3, 4095, "O", "Y2", "", 7, "Y2"},
      {"a longer start text stands selected", 7, 4095, "M10", "", "M10", 7, "M10"},
      {"nothing", 7, 4095, "", "", "", 7, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QString seen;
    // The ask blocks until the dialog closes, so the timer is set first and fires inside the
    // dialog's event loop. The locals it captures by reference are still alive then.
    QTimer::singleShot(0, form.get(), [&] {
      // Delivers what is already queued for the field, so that the text is read after the opening
      // input has been handled.
      QCoreApplication::sendPostedEvents(form->EditName);
      seen = form->EditName->text();
      QTest::keyClicks(form->EditName, c.typed);
      QTest::keyClick(form->EditName, Qt::Key_Return);
      if (form->isVisible()) form->reject();  // refused: the assertion below fails instead of waiting
    });
    uint8_t kind = c.kind;
    uint16_t operand = c.operand;
    ASSERT_TRUE(AskElementOperand(*form, kind, operand, c.start, false, {}));
    EXPECT_EQ(seen, c.seen);
    EXPECT_EQ(kind, c.wantKind);
    // Stays 4095 when the case expects no operand.
    uint16_t want = 4095;
    if (*c.wantRef != 0) {
      ASSERT_TRUE(StrToDRef(c.wantRef, want));
    }
    EXPECT_EQ(operand, want);
  }
}

TEST_F(DiscreteDialogTest, CancellingTheAskGivesNothing) {
  QTimer::singleShot(0, form.get(), [&] { form->BitBtnCancel->click(); });
  uint8_t kind = 3;
  uint16_t operand = 4095;
  // The true argument marks a RUN-mode edit, which disables the comment field.
  EXPECT_FALSE(AskElementOperand(*form, kind, operand, "", true, {}));
  EXPECT_FALSE(form->EditComment->isEnabled()) << "no comments while a RUN-mode edit runs";
  uint8_t line = quillcore::nkLine;
  // No timer is set for this call: a line must be refused without running the dialog, or the test
  // would wait for input.
  EXPECT_FALSE(AskElementOperand(*form, line, operand, "", false, {})) << "a line has no operand";
}

}  // namespace

// Typing on faster than a dialog opens, on the real main form: the key that
// opens a dialog and the keys typed after it all wait in the queue of the
// window typed into, as a window system hands them over, before the first is
// handled. Every one of them lands in the dialog, in order, and the dialog's
// own key handling takes them (a kind letter picks the element's kind).
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTimer>
#include <QWindow>
#include <functional>

#include "editor/TFormDiscrete.h"
#include "editor/TFormFunTC.h"
#include "editor/core/TTvSectionEdit.h"
#include "editor/dialogs/TFormInputName.h"
#include "editor/dialogs/TFormMemoEdit.h"
#include "monitor/TFormDockComQ.h"
#include "monitor/UseListGrid.h"
#include "platform/QtGbk.h"
#include "quillcore/NodeRow.h"
#include "support/CommentPageSteps.h"
#include "support/MainFormDriver.h"
#include "support/QueuedKeys.h"
#include "tvutil/MsgBox.h"
#include "tvutil/MsgBoxHook.h"
#include "tvutil/RefCodes.h"
#include "widgets/ModalHook.h"

namespace {

using main_form_test::MainFormDriver;
using main_form_test::OnNextDialog;
using queued_keys::QueueKey;
using queued_keys::QueueKeys;

// The text of a dialog's field.
QString TextOf(QWidget* field) {
  if (auto* line = qobject_cast<QLineEdit*>(field)) return line->text();
  if (auto* memo = qobject_cast<QPlainTextEdit*>(field)) return memo->toPlainText();
  return {};
}

class TypedAhead : public MainFormDriver {
 protected:
  void SetUp() override {
    MainFormDriver::SetUp();
    OpenRoadProject();
    // The dialogs run modally, as for the user: the window typed into is blocked.
    modalAnswer_ = SetModalAnswer({});
  }
  void TearDown() override {
    SetModalAnswer(modalAnswer_);
    MainFormDriver::TearDown();
  }

  // The first empty network's first cell, the ladder active.
  void ToEmptyCell() {
    BackToTheMainWindow();
    emptyNet_ = Edit().Section->GetFirstEmptyNet();
    ASSERT_GE(emptyNet_, 0);
    CursorToNet(emptyNet_);
    CursorToColumn(0);
    ASSERT_EQ(QApplication::focusWidget(), Editor()->TvPaintPanel);
  }
  // The element-comment page's cell of X(row - 1) in column (1 comment, 2
  // description), clicked.
  void ToCommentCell(int row, int column) {
    ClickMenu(Form().MMProject, Form().ActionDeviceQ);
    TFormDockComQ* page = main_form_test::ClickXCommentCell(row, column);
    ASSERT_NE(page, nullptr);
    QTableView* grid = page->StringGrid;
    Idle();
    ASSERT_EQ(QApplication::focusWidget(), grid);
  }

  // The kind and operand of the first cell of the network last made the cursor's.
  std::pair<int, QString> FirstElement() const {
    const quillcore::NodeCell& cell = Net(emptyNet_).Rows[0].cells[0];
    char text[32] = {};
    DRefToStr(text, uint16_t(cell.slotA));
    return {cell.kind, FromGbk(text)};
  }

 private:
  TModalAnswer modalAnswer_;
  int emptyNet_ = -1;
};

TEST_F(TypedAhead, EveryKeyTypedBeforeTheDialogIsReadyLandsInIt) {
  const struct {
    const char* name;
    std::function<void()> where;
    const char* typed;  // the first key opens the dialog
    Qt::KeyboardModifiers mods;
    std::function<QWidget*()> field;
    const char* arrived;
  } cases[] = {
      // 'b' on the way is the kind letter of a normally closed contact: taken, not typed.
      {"contact", [this] { ToEmptyCell(); }, "abx15", Qt::NoModifier, [] { return FormDiscrete->EditName; },
       "X15"},
      {"timer", [this] { ToEmptyCell(); }, "T5", Qt::ShiftModifier, [] { return FormFunTC->Edit1; }, "T5"},
      {"comment", [this] { ToCommentCell(2, 1); }, "Spare", Qt::NoModifier,
       [] { return FormInputName->EditName; }, "Spare"},
      {"description", [this] { ToCommentCell(3, 2); }, "Motor 2 on", Qt::NoModifier,
       [] { return FormMemoEdit->Memo; }, "Motor 2 on"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.where();
    if (HasFatalFailure()) return;
    QString arrived;
    bool ran = false;
    OnNextDialog([&](QDialog& d) {
      ran = true;
      QCoreApplication::sendPostedEvents();
      arrived = TextOf(c.field());
      // What arrived is confirmed; the timer's preset is left untyped.
      if (&d == FormMemoEdit)
        QTest::mouseClick(FormMemoEdit->BitBtnOk, Qt::LeftButton);
      else if (&d != FormFunTC)
        QTest::keyClick(c.field(), Qt::Key_Return);
      if (d.isVisible()) d.reject();
    });
    QueueKeys(QString::fromUtf8(c.typed), c.mods);
    Idle();
    EXPECT_TRUE(ran);
    EXPECT_EQ(arrived, QString::fromUtf8(c.arrived));
    if (std::string(c.name) == "contact")
      EXPECT_EQ(FirstElement(), std::make_pair(int(quillcore::nkContactNot), QString("X15")));
  }
  const TvDocInf* x1 = PLC->FindDoc("X1");
  ASSERT_NE(x1, nullptr);
  EXPECT_EQ(FromGbk(x1->Comment), "Spare");
  const TvDocInf* x2 = PLC->FindDoc("X2");
  ASSERT_NE(x2, nullptr);
  EXPECT_EQ(FromGbk(x2->Description), "Motor 2 on");
}

// A box that comes up while the dialog opens (a link reply's question, a
// timer's warning) waits for an answer: Enter and a click reach it, and the
// keys typed for the dialog still land in the dialog once it is answered.
TEST_F(TypedAhead, ABoxThatComesUpAsTheDialogOpensIsAnswered) {
  const struct {
    const char* name;
    std::function<void(QMessageBox&)> answer;
    int result;
  } cases[] = {
      {"Enter", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }, IDYES},
      {"click", [](QMessageBox& box) { QTest::mouseClick(box.button(QMessageBox::No), Qt::LeftButton); },
       IDNO},
  };
  const TMsgBoxAnswer boxAnswer = SetMsgBoxAnswer({});  // the boxes are the real ones
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ToEmptyCell();
    if (HasFatalFailure()) break;
    int result = -1;
    QString box, arrived;
    // The box first, then the element dialog; one that takes no answer is
    // closed, so that the test goes on to fail.
    QTimer answers;
    QObject::connect(&answers, &QTimer::timeout, [&] {
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (d == nullptr || !d->isVisible()) return;
      if (auto* question = qobject_cast<QMessageBox*>(d); question != nullptr && box.isNull()) {
        box = question->text();
        c.answer(*question);
      } else if (d == FormDiscrete && arrived.isNull()) {
        // The typed-ahead keys go in once it is active.
        if (QApplication::activeWindow() != d) return;
        QCoreApplication::sendPostedEvents();
        arrived = FormDiscrete->EditName->text();
        QTest::keyClick(FormDiscrete->EditName, Qt::Key_Return);
      } else {
        return;
      }
      if (!d->isVisible()) return;
      ADD_FAILURE() << d->objectName().toStdString() << " took no answer";
      d->reject();
    });
    answers.start(5);
    QueueKeys("ax15");
    // Queued behind the keys: it runs while the dialog's typed-ahead input is taken.
    QMetaObject::invokeMethod(
        qApp, [&result] { result = MsgBox(4304, 4302, MB_YESNO | MB_ICONQUESTION); }, Qt::QueuedConnection);
    Idle();
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 5000));
    EXPECT_EQ(box, QString::fromUtf8("联机发生错误*,是否继续尝试联机?"));
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(arrived, "X15");
  }
  SetMsgBoxAnswer(boxAnswer);
}

// Keys typed after the one that closes the dialog go to the ladder once the
// element is placed: the cursor moves on from where the placement left it.
TEST_F(TypedAhead, KeysAfterTheClosingKeyFollowThePlacement) {
  const struct {
    const char* name;
    bool right;  // → typed after Enter
  } cases[] = {{"placed", false}, {"placed, then right", true}};
  int placedAt = -1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ToEmptyCell();
    if (HasFatalFailure()) break;
    QueueKeys("x15\r");
    if (c.right) QueueKey(Qt::Key_Right);
    Idle();
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 5000));
    EXPECT_EQ(FirstElement(), std::make_pair(int(quillcore::nkContact), QString("X15")));
    if (!c.right)
      placedAt = Edit().Column;
    else
      EXPECT_TRUE(QTest::qWaitFor([&] { return Edit().Column == placedAt + 1; }, 2000)) << Edit().Column;
  }
}

}  // namespace

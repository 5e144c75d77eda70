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
#include "support/MainFormDriver.h"
#include "tvutil/RefCodes.h"
#include "widgets/ModalHook.h"

namespace {

using main_form_test::MainFormDriver;
using main_form_test::OnNextDialog;

// Key presses and releases of text (the first with mods) waiting in the queue
// of the window that has the keyboard, none handled yet.
void QueueKeys(const QString& text, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QWindow* window = QGuiApplication::focusWindow();
  ASSERT_NE(window, nullptr);
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QString typed = text.mid(i, 1);
    const int key = text[i].toUpper().unicode();
    const Qt::KeyboardModifiers m = i == 0 ? mods : Qt::NoModifier;
    QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyPress, key, m, typed));
    QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyRelease, key, m, typed));
  }
}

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
    TFormDockComQ* page = FormDockComQ;
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([page] { return page->isVisible(); }, 2000));
    // A click into the page's window makes it the active one.
    page->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page->window()));
    QTest::mouseClick(page->TabControl, Qt::LeftButton, {}, page->TabControl->tabRect(0).center());
    QTableView* grid = page->StringGrid;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(page->GridModel->GridIndex(row, column)).center());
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

}  // namespace

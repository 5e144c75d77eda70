// The find, find-next, replace, replace-check, go-to and three-button
// dialogs as the main window's commands show them.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "editor/TFormFindDiag.h"
#include "editor/TFormFindEx.h"
#include "editor/TFormGo.h"
#include "editor/TFormReplace.h"
#include "editor/TFormrReplaceCheck.h"
#include "editor/core/tests/support/EditorPrograms.h"
#include "editor/dialogs/TFormMessageBox.h"
#include "platform/QtGbk.h"
#include "support/TextFits.h"
#include "tvutil/MsgBox.h"
#include "tvutil/MsgBoxHook.h"
#include "tvwin/BtnPanel.h"
#include "widgets/ModalHook.h"

namespace {

// Message boxes answered OK and recorded as "caption: text".
class BoxRecorder {
 public:
  BoxRecorder() {
    // The answer hook captures this, so the recorder must stay at one address while it is
    // installed. The hook it displaces is kept and put back by the destructor, so a box shown
    // after the recorder is gone doesn't reach a dead object.
    previous_ = SetMsgBoxAnswer([this](QMessageBox& box) {
      boxes << box.windowTitle() + ": " + box.text();
      return QMessageBox::Ok;
    });
  }
  ~BoxRecorder() { SetMsgBoxAnswer(previous_); }
  QStringList boxes;

 private:
  TMsgBoxAnswer previous_;
};

TEST(FindDialog, DefaultMaskAndTheReadOperandsBox) {
  TFormFindEx f;
  // Checking the box takes a bit out of the mask instead of adding one: 0xCF3F without 0x4000 is
  // 0x8F3F.
  EXPECT_EQ(f.GetFindMask(), 0xCF3F);
  f.CheckBox("CheckBoxFunParaWr")->setChecked(true);
  EXPECT_EQ(f.GetFindMask(), 0x8F3F);
  EXPECT_EQ(f.CheckBox("CheckBoxGateA")->text(), QString::fromUtf8("A 接點"));
  // An unknown name gives a null pointer. The tests below use the result unchecked, so a misspelt
  // name there crashes instead of failing an expectation.
  EXPECT_EQ(f.CheckBox("CheckBoxNone"), nullptr);
}

TEST(FindDialog, GroupSwitchesSetTheirMembersToTheirState) {
  TFormFindEx f;
  QCheckBox* coil = f.CheckBox("CheckBoxCoil");
  // Makes the two coil boxes differ before the group switch is used. If the switch merely toggled
  // each member, the first click would turn this one back on; setting both to the switch's own
  // state turns both off.
  f.CheckBox("CheckBoxNotOut")->setChecked(false);
  coil->click();  // off: both coil boxes off
  EXPECT_FALSE(coil->isChecked());
  EXPECT_FALSE(f.CheckBox("CheckBoxOut")->isChecked());
  EXPECT_FALSE(f.CheckBox("CheckBoxNotOut")->isChecked());
  coil->click();  // on: both on
  EXPECT_TRUE(f.CheckBox("CheckBoxOut")->isChecked());
  EXPECT_TRUE(f.CheckBox("CheckBoxNotOut")->isChecked());
  f.CheckBox("CheckBoxGate")->click();
  EXPECT_EQ(f.GetFindMask() & 0x000F, 0);
  EXPECT_TRUE(f.CheckBox("CheckBoxFunName")->isChecked()) << "other groups stay";
  f.CheckBox("CheckBoxFun")->click();
  // The coils are on again, so the starting 0xCF3F loses 0x000F with the gates and 0x0F00 with the
  // functions, which leaves 0xC030.
  EXPECT_EQ(f.GetFindMask(), 0xC030);
}

TEST(FindDialog, ScopeSelectsTabAndPage) {
  TFormFindEx f;
  f.SetFindScope(false);
  EXPECT_EQ(f.TabControl->currentIndex(), 1);
  EXPECT_EQ(f.TabControl->currentWidget()->objectName(), "TabSheetProject");
  EXPECT_FALSE(f.EditorScope());
  // The tab is changed without SetFindScope, so EditorScope has to follow the tab control itself
  // and not a value remembered from the last call.
  f.TabControl->setCurrentIndex(0);  // by hand
  EXPECT_EQ(f.TabControl->currentWidget()->objectName(), "TabSheetEditor");
  EXPECT_TRUE(f.EditorScope());
  // These four defaults are checked at the same time, so they can't all share one exclusive group.
  EXPECT_TRUE(f.RadioButtonAll->isChecked());
  EXPECT_TRUE(f.RadioButtonCursor->isChecked());
  EXPECT_TRUE(f.RadioButtonSearchDown->isChecked());
  EXPECT_TRUE(f.RadioButtonProjectAll->isChecked());
}

TEST(FindDialog, TheTextIsUpperCaseAndSelectedWhenShown) {
  TFormFindEx f;
  f.show();
  QTest::keyClicks(f.EditFindStr, "x1");
  EXPECT_EQ(f.FindText(), "X1");
  // Hiding and showing again reuses the same dialog: the old text is kept but selected, so the
  // next keystroke replaces it.
  f.hide();
  f.show();
  EXPECT_EQ(f.EditFindStr->selectedText(), "X1");
  // A test platform may refuse to activate the window, and hasFocus() is false in an inactive one,
  // so the focus counts only when the window is active.
  EXPECT_TRUE(f.EditFindStr->hasFocus() || !f.isActiveWindow());
  // Text set by code is raised to upper case too, not just text that arrives as keystrokes.
  f.SetFindText("m5");
  EXPECT_EQ(f.FindText(), "M5");
}

TEST(FindNextDialog, ShowsTheTextAndItsButtonsCloseIt) {
  TFormFindDiag f;
  EXPECT_FALSE(f.EditName->isEnabled());
  EXPECT_TRUE(f.EditName->isReadOnly());
  EXPECT_TRUE(f.windowFlags() & Qt::Tool);
  f.show();
  f.ButtonNext->click();
  EXPECT_EQ(f.result(), QDialog::Accepted);
  f.show();
  f.ButtonCancel->click();
  EXPECT_EQ(f.result(), QDialog::Rejected);
}

class ReplaceDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    // When the program can't be built, the assertion ends SetUp and gtest skips the test body, so
    // no test runs with an empty form pointer.
    ASSERT_TRUE(editor_test::BuildProgram(plc, 0x400, {editor_test::SeriesNet(2)}));
    form = std::make_unique<TFormReplace>(nullptr, plc);
    form->show();
  }
  // Types the fields and presses OK; true when the dialog closed.
  bool Ok(const char* find, const char* replace, const char* length) {
    // An accepted call leaves the form hidden. Without showing it again, a refused call that
    // follows would find it invisible and be taken for an accepted one.
    form->show();
    form->EditFind->setText(find);
    form->EditReplace->setText(replace);
    form->EditLen->setText(length);
    form->TvBtnPanel->OkButton()->click();
    return !form->isVisible();
  }
  QColor Colour(QLineEdit* e) const { return e->palette().color(QPalette::Text); }

  // The form is constructed with plc, so plc is declared first and therefore destroyed after it.
  TTvPLC plc;
  std::unique_ptr<TFormReplace> form;
  BoxRecorder recorder;
};

TEST_F(ReplaceDialogTest, FieldsAreColouredAsTyped) {
  EXPECT_EQ(form->EditLen->text(), "1");
  QTest::keyClicks(form->EditFind, "x0");
  EXPECT_EQ(form->EditFind->text(), "X0");
  QTest::keyClicks(form->EditReplace, "r0");
  EXPECT_TRUE(form->CheckFields()) << "X0 to R0 passes the field check";
  EXPECT_EQ(Colour(form->EditFind), QColor(0, 0x80, 0));
  EXPECT_EQ(Colour(form->EditReplace), QColor(0, 0x80, 0));
  // The find field still holds X0, so the red comes from changing the replacement alone.
  form->EditReplace->setText("K5");
  EXPECT_EQ(Colour(form->EditReplace), QColor(0xFF, 0, 0));
  form->EditLen->setText("abc");
  EXPECT_EQ(Colour(form->EditLen), QColor(0xFF, 0, 0));
  form->EditLen->setText("0");
  // Green here doesn't mean that OK will take the value: the first case of the next test has a
  // length of 0 refused.
  EXPECT_EQ(Colour(form->EditLen), QColor(0, 0x80, 0));
}

TEST_F(ReplaceDialogTest, OkRefusesWhatCannotBeReplaced) {
  const QString refused = QString::fromUtf8("替换: 输入资料错误或超出范围,请重新输入!");
  struct Case {
    const char *find, *replace, *length;
    const char* focus;
  };
  // Each row spoils one field and leaves the other two usable: a zero length, a length that is no
  // number, a reference without its letter, and an empty replacement. The last column is the
  // object name of the field that must receive the focus.
  const Case cases[] = {
      {"X0", "R0", "0", "EditLen"},
      {"X0", "R0", "abc", "EditLen"},
      {"100", "R0", "1", "EditFind"},
      {"X0", "", "1", "EditReplace"},
  };
  form->activateWindow();
  for (const Case& c : cases) {
    // Emptied for each row, so that comparing with a one-element list proves that this press of OK
    // raised exactly one box.
    recorder.boxes.clear();
    EXPECT_FALSE(Ok(c.find, c.replace, c.length)) << c.find << " " << c.length;
    EXPECT_EQ(recorder.boxes, QStringList{refused});
    // The form's focusWidget() names the child that focus was given to even while the window is
    // inactive, so this check needs no escape clause as the hasFocus() ones do.
    EXPECT_EQ(form->focusWidget()->objectName(), c.focus) << c.find << " " << c.length;
  }
  recorder.boxes.clear();
  EXPECT_TRUE(Ok("X0", "R0", "3"));
  EXPECT_EQ(form->result(), QDialog::Accepted);
  EXPECT_EQ(form->Length(), 3);
  EXPECT_TRUE(recorder.boxes.isEmpty());
}

TEST_F(ReplaceDialogTest, TheWholeProjectIsRefusedWhilePasswordsProtectIt) {
  plc.PasswordFlags[2] = true;  // subprograms protected
  EXPECT_FALSE(Ok("X0", "X1", "1"));
  EXPECT_EQ(recorder.boxes, QStringList{QString::fromUtf8("替换: 子程序已被密码保护!")});
  // Flag 2 is still set; narrowing the scope to the current unit is enough to let the same
  // replacement through.
  form->RadioButtonUnit->setChecked(true);
  EXPECT_TRUE(Ok("X0", "X1", "1")) << "the current unit may be replaced in";
  plc.PasswordFlags[0] = true;
  // The scope chosen above survives the accepted call, so the whole project has to be selected
  // again before the refusal can be tested. With flags 0 and 2 both set, a single box names main
  // and subprograms together.
  form->RadioButtonAll->setChecked(true);
  recorder.boxes.clear();
  EXPECT_FALSE(Ok("X0", "X1", "1"));
  EXPECT_EQ(recorder.boxes, QStringList{QString::fromUtf8("替换: 主子程序已被密码保护!")});
}

TEST_F(ReplaceDialogTest, ArrowsMoveBetweenTheReferences) {
  form->activateWindow();
  form->EditFind->setFocus();
  QTest::keyClick(form->EditFind, Qt::Key_Down);
  EXPECT_TRUE(form->EditReplace->hasFocus() || !form->isActiveWindow());
  // Key_Up is tried only in an active window, since otherwise the first move can't be confirmed
  // through hasFocus().
  if (form->isActiveWindow()) {
    QTest::keyClick(form->EditReplace, Qt::Key_Up);
    EXPECT_TRUE(form->EditFind->hasFocus());
  }
}

TEST(ReplaceCheckDialog, ListsThePlacesAndAsks) {
  TFormrReplaceCheck f;
  // The lines are handed over as GBK bytes, while the list is later compared with Unicode text, so
  // the conversion in between is tested as well.
  const std::vector<AnsiString> lines = {ToGbk(QString::fromUtf8("主单元 [0003]")), "  X0 -> R0 refused"};
  const TModalAnswer previous = SetModalAnswer([](QDialog& d) {
    auto* check = dynamic_cast<TFormrReplaceCheck*>(&d);
    EXPECT_NE(check, nullptr);
    EXPECT_GE(d.width(), 360);
    EXPECT_GE(d.height(), 280);
    // The hook accepts only if both rows are already in the list when the dialog opens. A list
    // filled too late would make Confirm return false below.
    return check != nullptr && check->ListBoxCheck->count() == 2 ? int(QDialog::Accepted)
                                                                 : int(QDialog::Rejected);
  });
  EXPECT_TRUE(f.Confirm(lines));
  EXPECT_EQ(f.ListBoxCheck->item(0)->text(), QString::fromUtf8("主单元 [0003]"));
  // The hook returned by this call is dropped on purpose: previous already holds the one that was
  // installed before the test, and that is what gets restored.
  SetModalAnswer([](QDialog&) { return int(QDialog::Rejected); });
  EXPECT_FALSE(f.Confirm(lines));
  SetModalAnswer(previous);
  EXPECT_EQ(f.Memo->toPlainText().split('\n').size(), 4);
}

TEST(GoToDialog, ListsTheUnitsAndLandsOnANetworkWithCode) {
  TTvPLC plc;
  ASSERT_TRUE(
      editor_test::BuildProgram(plc, 0x400, std::vector<editor_test::Words>(3, editor_test::SeriesNet(2))));
  ASSERT_TRUE(plc.AddSection(false, "SUB2"));
  TFormGo f;
  f.FillUnits(plc);
  ASSERT_EQ(f.ListBoxUnit->count(), 3);
  EXPECT_EQ(f.ListBoxUnit->item(2)->text(), "SUB2");
  // Filling the list also selects its first row, so a unit is chosen before the user touches
  // anything.
  EXPECT_EQ(f.SelectedUnit(), plc.MainSections.Objects(0));
  EXPECT_TRUE(f.EditNum->text().isEmpty());
  f.EditNum->setText("5");  // networks 3 to 5 have no code
  // The index counts from zero. Three networks were built, so a typed 5 lands on index 2, the last
  // of them.
  EXPECT_EQ(f.TargetIndex(), 2);
  f.EditNum->setText("x");
  // Text that is no number falls back to the first network and is not treated as an error.
  EXPECT_EQ(f.TargetIndex(), 0);
  f.ListBoxUnit->setCurrentRow(-1);
  EXPECT_EQ(f.SelectedUnit(), nullptr);
  // Without a selected unit the index is -1, which keeps this case apart from index 0, the first
  // network.
  EXPECT_EQ(f.TargetIndex(), -1);
}

TEST(ThreeButtonQuestion, EachButtonGivesItsResult) {
  TFormMessageBox f;
  const TModalAnswer previous = SetModalAnswer([](QDialog& d) {
    auto& box = static_cast<TFormMessageBox&>(d);
    EXPECT_EQ(box.ButtonNo->text(), QString::fromUtf8("加入"));
    // The click sets the dialog's result, and the hook hands that result back to Ask in place of a
    // real modal loop.
    box.ButtonNo->click();
    return box.result();
  });
  EXPECT_EQ(f.Ask("T", "text", ToGbk(QString::fromUtf8("覆写")), ToGbk(QString::fromUtf8("加入")), "X"),
            IDNO);
  EXPECT_EQ(f.windowTitle(), "T");
  // The middle button was covered above; button 0 stands for Yes and 2 for Cancel.
  for (auto [button, want] : {std::pair{0, IDYES}, std::pair{2, IDCANCEL}}) {
    // The choice is worked out when the hook is made, so the lambda carries its own bool and
    // doesn't refer to the loop variables.
    SetModalAnswer([yes = button == 0](QDialog& d) {
      auto& box = static_cast<TFormMessageBox&>(d);
      (yes ? box.ButtonYes : box.ButtonCancel)->click();
      return box.result();
    });
    EXPECT_EQ(f.Ask("T", "t", "a", "b", "c"), want);
  }
  SetModalAnswer([](QDialog&) { return 0; });  // closed by its frame
  // Zero belongs to none of the three buttons, and Ask turns it into IDCANCEL instead of passing
  // it on.
  EXPECT_EQ(f.Ask("T", "t", "a", "b", "c"), IDCANCEL);
  SetModalAnswer(previous);
}

TEST(FindAndReplaceDialogs, NoTextIsCut) {
  TFormFindEx find;
  find.show();
  EXPECT_EQ(ClippedTexts(find), std::vector<std::string>{});
  // Brings the other page to the front, so that each of the two tabs is measured while it is the
  // current one.
  find.SetFindScope(false);
  EXPECT_EQ(ClippedTexts(find), std::vector<std::string>{});
  TTvPLC plc;
  TFormReplace replace(nullptr, plc);
  replace.show();
  EXPECT_EQ(ClippedTexts(replace), std::vector<std::string>{});
  TFormFindDiag next;
  next.show();
  EXPECT_EQ(ClippedTexts(next), std::vector<std::string>{});
  TFormGo go;
  go.show();
  EXPECT_EQ(ClippedTexts(go), std::vector<std::string>{});
}

}  // namespace

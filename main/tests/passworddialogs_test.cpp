/*
 * Drives the two password dialogs, TFormPwd for changing a password and TFormPassword for entering
 * one, with simulated keys and clicks. Each test sets the dialog's public options first and then
 * calls Open, because showing the form is what applies them and clears the edits. It then types,
 * presses a button and checks the dialog result, the password bytes, the focus or the hints.
 * Message boxes go through a hook into the fixture's lists, so a refused entry can be checked
 * without a box waiting for an answer.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTest>

#include "editor/dialogs/TFormPassword.h"
#include "editor/dialogs/TFormPwd.h"
#include "platform/StringTable.h"
#include "support/TextFits.h"
#include "tvutil/MsgBoxHook.h"
#include "tvwin/BtnPanel.h"

namespace {

// Copies b.size() characters without looking for a terminator, so the literal must spell out every
// byte, padding included, as in "OLD1    ". A shorter literal would be read past its end.
PasswordBytes Bytes(const char* eight) {
  PasswordBytes b;
  for (size_t i = 0; i < b.size(); ++i) b[i] = uint8_t(eight[i]);
  return b;
}

// Message boxes are recorded, not shown.
class PasswordDialogs : public testing::Test {
 protected:
  void SetUp() override {
    // The hook captures this, so TearDown has to put the former answer back before the fixture is
    // destroyed. Answering Ok at once keeps the click that raised the box from blocking.
    old_ = SetMsgBoxAnswer([this](QMessageBox& box) {
      boxes_.push_back({box.text(), box.windowTitle()});
      icons_.push_back(box.icon());
      return QMessageBox::Ok;
    });
  }
  void TearDown() override { SetMsgBoxAnswer(old_); }
  // Shows form as the user sees it, active.
  static void Open(QDialog& form) {
    form.show();
    form.activateWindow();
    // A failed ASSERT returns from Open only; the calling test carries on.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  }

  // Text and title of each box, in order of appearance; icons_ has the matching icon at the same
  // index.
  std::vector<std::pair<QString, QString>> boxes_;
  std::vector<QMessageBox::Icon> icons_;
  TMsgBoxAnswer old_;
};

TEST_F(PasswordDialogs, ChangeGivesTheTypedPasswordInUpperCasePaddedWithBlanks) {
  TFormPwd f;
  f.PasswordLength = 6;
  f.FillByte = 0xFF;
  Open(f);
  QTest::keyClicks(f.EditNewPwd, "abcd");
  QTest::keyClicks(f.EditVerify, "ABcd");
  EXPECT_EQ(f.EditNewPwd->text(), "ABCD");
  f.BitBtnOK->click();
  EXPECT_EQ(f.result(), QDialog::Accepted);
  EXPECT_FALSE(f.isVisible());
  // With a length of 6, the four typed letters get two blanks, and the two bytes beyond the length
  // take FillByte.
  EXPECT_EQ(f.NewPassword, Bytes("ABCD  \xFF\xFF"));
  // The old password wasn't asked for: it reads as unset.
  EXPECT_EQ(f.OldPassword, Bytes("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF"));
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(PasswordDialogs, AnEmptyNewPasswordIsTheFillByte) {
  TFormPwd f;
  f.PasswordLength = 8;
  f.FillByte = 0x00;
  f.HasPassword = true;
  Open(f);
  QTest::keyClicks(f.EditOldPwd, "old1");
  f.BitBtnOK->click();
  EXPECT_EQ(f.result(), QDialog::Accepted);
  // Both new edits are left empty, so they agree and no blanks are added: all bytes are FillByte,
  // here 0.
  EXPECT_EQ(f.NewPassword, PasswordBytes{});
  EXPECT_EQ(f.OldPassword, Bytes("OLD1    "));
}

TEST_F(PasswordDialogs, OnlyTheNewPasswordEditsRefuseOtherCharacters) {
  TFormPwd f;
  f.HasPassword = true;
  Open(f);
  for (QLineEdit* e : {f.EditNewPwd, f.EditVerify}) {
    QTest::keyClicks(e, "a- b");
    EXPECT_EQ(e->text(), "AB");
    // The insertion is refused as a whole: not even the valid x and y get in, whereas typed keys
    // are judged one by one.
    e->insert("x/y");  // pasted text is checked as well
    EXPECT_EQ(e->text(), "AB");
  }
  QTest::keyClicks(f.EditOldPwd, "a- b");
  EXPECT_EQ(f.EditOldPwd->text(), "A- B");
  f.BitBtnOK->click();
  EXPECT_EQ(f.OldPassword, Bytes("A- B    "));
  EXPECT_EQ(f.NewPassword, Bytes("AB      "));
}

TEST_F(PasswordDialogs, ADifferentConfirmationKeepsTheChangeOpen) {
  TFormPwd f;
  f.setWindowTitle(QString::fromUtf8("变更程序密码"));
  Open(f);
  QTest::keyClicks(f.EditNewPwd, "ABC");
  QTest::keyClicks(f.EditVerify, "ABD");
  // A marker value, to show that a refused OK leaves NewPassword untouched.
  f.NewPassword = Bytes("unchange");
  f.BitBtnOK->click();
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(f.focusWidget(), f.EditNewPwd);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0], std::make_pair(QString::fromUtf8("输入密码与确认密码不同,请重新输入!"),
                                      QString::fromUtf8("变更程序密码")));
  EXPECT_EQ(icons_[0], QMessageBox::Critical);
  EXPECT_EQ(f.NewPassword, Bytes("unchange"));
}

TEST_F(PasswordDialogs, TheOldPasswordIsAskedOnlyWhenOneIsSet) {
  struct Case {
    bool has, hasSub, subOption, asked;
  };
  // The old password is asked for when has is set, or when hasSub and subOption are both set. So
  // {false, true, false} doesn't ask, but {false, true, true} does.
  const Case cases[] = {
      {false, false, false, false}, {true, false, false, true},  {false, true, false, false},
      {false, true, true, true},    {false, false, true, false}, {true, false, true, true},
  };
  TFormPwd f;
  for (const Case& c : cases) {
    f.HasPassword = c.has;
    f.HasSubPassword = c.hasSub;
    f.SubOption = c.subOption;
    // Checked beforehand so that the check below proves that opening clears it.
    f.CheckBoxSub->setChecked(true);
    Open(f);
    const QColor base = f.EditOldPwd->palette().color(QPalette::Base);
    EXPECT_EQ(f.EditOldPwd->isEnabled(), c.asked) << c.has << c.hasSub << c.subOption;
    EXPECT_EQ(base, f.palette().color(c.asked ? QPalette::Base : QPalette::Button));
    EXPECT_EQ(f.focusWidget(), c.asked ? f.EditOldPwd : f.EditNewPwd);
    EXPECT_EQ(f.CheckBoxSub->isVisible(), c.subOption);
    EXPECT_FALSE(f.CheckBoxSub->isChecked());
    // Showing a visible form does nothing, so it must be hidden for the next case's options to
    // take effect.
    f.hide();
  }
  f.SubOption = true;
  Open(f);
  f.CheckBoxSub->setChecked(true);
  f.BitBtnOK->click();
  EXPECT_TRUE(f.SubOnly);
}

TEST_F(PasswordDialogs, ChangeStartsEmptyWithTheLengthAndHintsOfTheLayout) {
  TFormPwd f;
  for (int length : {6, 8}) {
    f.PasswordLength = length;
    f.HasPassword = true;
    Open(f);
    for (QLineEdit* e : {f.EditOldPwd, f.EditNewPwd, f.EditVerify}) {
      EXPECT_EQ(e->text(), "");
      // Ten characters exceed both lengths, so the edit must cut them to the first 6 or 8. The
      // second round also proves that reopening drops the first round's text.
      QTest::keyClicks(e, "ABCDEFGHIJ");
      EXPECT_EQ(e->text().size(), length);
      EXPECT_EQ(e->echoMode(), QLineEdit::Password);
      EXPECT_EQ(e->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, e), 'X');
    }
    EXPECT_EQ(f.EditOldPwd->toolTip(),
              QString::fromUtf8(length == 6 ? "[ A .. Z & 0 .. 9 ] 6个字符" : "[ A .. Z & 0 .. 9 ] 8个字符"));
    EXPECT_EQ(f.EditNewPwd->toolTip(),
              QString::fromUtf8(length == 6 ? "[ A .. Z & 0 .. 9 ] 6个字符 除能:不输入任何字符.'"
                                            : "[ A .. Z & 0 .. 9 ] 8个字符 除能:不输入任何字符.'"));
    EXPECT_EQ(f.EditVerify->toolTip(),
              QString::fromUtf8(length == 6 ? "[ A .. Z & 0 .. 9 ] 6个字符 除能:不输入任何字符.'"
                                            : "[ A .. Z & 0 .. 9 ] 8个字符 除能:不输入任何字符.'"));
    f.hide();
  }
}

TEST_F(PasswordDialogs, UpAndDownMoveBetweenTheFields) {
  TFormPwd f;
  f.HasPassword = true;
  Open(f);
  ASSERT_EQ(f.focusWidget(), f.EditOldPwd);
  QTest::keyClick(f.EditOldPwd, Qt::Key_Down);
  EXPECT_EQ(f.focusWidget(), f.EditNewPwd);
  QTest::keyClick(f.EditNewPwd, Qt::Key_Down);
  EXPECT_EQ(f.focusWidget(), f.EditVerify);
  QTest::keyClick(f.EditVerify, Qt::Key_Up);
  EXPECT_EQ(f.focusWidget(), f.EditNewPwd);
  EXPECT_EQ(f.EditNewPwd->text(), "");

  TFormPassword p;
  Open(p);
  QTest::keyClick(p.Edit1, Qt::Key_Down);
  EXPECT_EQ(p.focusWidget(), p.Edit2);
  QTest::keyClick(p.Edit2, Qt::Key_Up);
  EXPECT_EQ(p.focusWidget(), p.Edit1);
}

TEST_F(PasswordDialogs, OneEntryTakesTheLengthTheCallerSets) {
  TFormPassword f;
  // With the second entry hidden, OK doesn't compare the two: Edit2 gets no text here, yet the
  // filled Edit1 is accepted.
  f.Label2->hide();
  f.Edit2->hide();
  struct Case {
    int length;
    const char* hint;
    int kept;
  };
  // The old layout's gate asks for 6 characters, the new one for 8; 0 is no limit.
  for (const Case& c : {Case{6, "[ A .. Z & 0 .. 9 ] 6个字符", 6}, Case{8, "[ A .. Z & 0 .. 9 ] 8个字符", 8},
                        Case{0, "[ A .. Z & 0 .. 9 ] 6个字符", 12}}) {
    f.PasswordLength = c.length;
    f.Edit1->setText("STALE");
    Open(f);
    EXPECT_EQ(f.Edit1->text(), "");
    EXPECT_EQ(f.focusWidget(), f.Edit1);
    // Of the 13 keys the dash is refused, which leaves 12 letters: length 6 keeps ABCDEF, 8 keeps
    // ABCDEFGH and 0 keeps all 12.
    QTest::keyClicks(f.Edit1, "abcdef-ghijkl");
    EXPECT_EQ(f.Edit1->text(), QString("ABCDEFGHIJKL").left(c.kept));
    EXPECT_EQ(f.Edit1->toolTip(), QString::fromUtf8(c.hint));
    EXPECT_EQ(f.Edit1->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, f.Edit1), 'X');
    f.TvBtnPanel->OkButton()->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_FALSE(f.isVisible());
  }
  // An empty entry is accepted too.
  Open(f);
  f.TvBtnPanel->OkButton()->click();
  EXPECT_EQ(f.result(), QDialog::Accepted);
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(PasswordDialogs, AShownConfirmationMustMatch) {
  TFormPassword f;
  f.setWindowTitle(QString::fromUtf8("输入程序密码"));
  Open(f);
  QTest::keyClicks(f.Edit1, "AB12");
  QTest::keyClicks(f.Edit2, "AB13");
  f.TvBtnPanel->OkButton()->click();
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(f.focusWidget(), f.Edit1);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0], std::make_pair(QString::fromUtf8("输入密码与确认密码不同,请重新输入!"),
                                      QString::fromUtf8("输入程序密码")));
  // Only the confirmation is corrected. The OK that follows can succeed only if the refusal left
  // AB12 in Edit1.
  f.Edit2->setText("AB12");
  f.TvBtnPanel->OkButton()->click();
  EXPECT_EQ(f.result(), QDialog::Accepted);
  EXPECT_FALSE(f.isVisible());

  // The earlier OK left the result at Accepted, so Rejected must come from this Cancel.
  Open(f);
  f.TvBtnPanel->CancelButton()->click();
  EXPECT_EQ(f.result(), QDialog::Rejected);
}

TEST_F(PasswordDialogs, NoTextIsCut) {
  TFormPassword one;
  one.setWindowTitle(QString::fromUtf8("输入主程序密码"));
  Open(one);
  EXPECT_EQ(ClippedTexts(one), std::vector<std::string>{});
  // Measured again without the second entry, the form's other layout.
  one.Label2->hide();
  one.Edit2->hide();
  EXPECT_EQ(ClippedTexts(one), std::vector<std::string>{});
  TFormPwd change;
  // Brings the check box onto the form, so that its text is present when the form is measured.
  change.SubOption = true;
  Open(change);
  EXPECT_EQ(ClippedTexts(change), std::vector<std::string>{});
}

}  // namespace

// The password gate, the program-state guard and the protection commands on
// the real program image, with the real password dialogs filled as a user
// would and a recording controller link.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "editor/dialogs/TFormPassword.h"
#include "editor/dialogs/TFormPwd.h"
#include "frame/core/ProgramState.h"
#include "model/ImageLayout.h"
#include "support/CommandFixture.h"
#include "tvwin/BtnPanel.h"

namespace {

using namespace command_test;
namespace sys = image_layout::sys;

// The change dialog filled in and confirmed.
ModalSteps::Step Change(const char* oldValue, const char* newValue, bool subOnly = false) {
  // The step runs later, when the dialog is shown, so it captures by copy. Only the pointers are
  // copied, so the texts must outlive the step, as string literals do.
  return [=](QDialog& d) {
    // The cast is unchecked, so the queue order of the steps must match the order in which the
    // dialogs open.
    auto& f = static_cast<TFormPwd&>(d);
    QTest::keyClicks(f.EditOldPwd, oldValue);
    QTest::keyClicks(f.EditNewPwd, newValue);
    // The new value is typed twice, so a step built here cannot produce a mismatch between the new
    // and the verify field.
    QTest::keyClicks(f.EditVerify, newValue);
    f.CheckBoxSub->setChecked(subOnly);
    f.BitBtnOK->click();
  };
}

// One password typed into the entry dialog and confirmed.
ModalSteps::Step Enter(const char* text) {
  return [=](QDialog& d) {
    auto& f = static_cast<TFormPassword&>(d);
    QTest::keyClicks(f.Edit1, text);
    f.TvBtnPanel->OkButton()->click();
  };
}

// Sets up locked images for the tests. The commands and gates run on the shared form, while modal
// feeds the dialogs, boxes collects the messages and link records the controller traffic.
class Protection : public CommandTest {
 protected:
  // A password of that kind in the image, salted as saved, not entered yet.
  void Protect(int kind, const char* text) {
    // The order matters: the password is written first, then salted in place, and the ID block is
    // snapshotted last so that it matches the final bytes. A byte of the block changed after this
    // makes the gate refuse even the right password.
    Image().SetPassword(text, kind);
    Image().ScrambleTextField(Image().GetPasswordOffset(kind));
    Image().SnapshotIDBlock();
    // A set flag means this kind still has to be asked for. The gate clears it after a correct
    // entry.
    PLC->PasswordFlags[kind] = true;
  }
  // Copies the eight bytes of a field, so a result kept from before a change can still be compared
  // afterwards.
  std::vector<uint8_t> Field(uint16_t offset) { return {Image().Image + offset, Image().Image + offset + 8}; }
  static TTvSection Unit(bool main) {
    TTvSection s;
    s.IsMain = main;
    return s;
  }
};

TEST_F(Protection, TheStateGuardShowsItsReasonAndSetsThePendingBlock) {
  NewProject(0x500);
  // Byte 19 of the image holds the program state. This test uses three values: 0x45 for a block
  // operation left unfinished, 0xC5 as one the guard doesn't know and 0xE5 as one it accepts.
  Image().Image[19] = 0x45;
  // True means refused here, the opposite of CheckProgramPassword and CheckDataPassword, where
  // true lets the command go on.
  EXPECT_TRUE(form->CheckProgramState());
  EXPECT_EQ(BoxTexts(), std::vector<QString>{QString::fromUtf8(
                            "程序处于区块处理未完成状态,无法存盘、编辑、复制...;\n可重载备存档(TempB.qxm)")});
  EXPECT_EQ(boxes[0].caption, QString::fromUtf8("程序编辑"));
  EXPECT_TRUE(form->ProgramBlockPending);

  // A state it doesn't know: refused, and while online the auto-save step runs.
  Image().Image[19] = 0xC5;
  link.connected = true;
  // Boxes pile up across calls, so they are cleared to make boxes[0] belong to the next check.
  boxes.clear();
  EXPECT_TRUE(form->CheckProgramState());
  EXPECT_EQ(BoxTexts(), std::vector<QString>{QString::fromUtf8("程序状态设定有更改,请更新Quillon版本")});
  EXPECT_EQ(boxes[0].icon, QMessageBox::Critical);
  EXPECT_TRUE(views.Called("autosave"));

  Image().Image[19] = 0xE5;
  boxes.clear();
  EXPECT_FALSE(form->CheckProgramState());
  EXPECT_TRUE(boxes.empty());
}

TEST_F(Protection, TheGateAsksEachPendingKindOfTheUnitInTurn) {
  NewProject(0x500);
  Protect(kProgramPassword, "PROG1");
  Protect(kSubPassword, "SUB22");
  const TTvSection sub = Unit(false);
  // Typed in lower case against a password stored in upper case: the entry has to match all the
  // same. The steps are queued in the order the gate asks, program password first.
  modal.Add(Enter("prog1"));
  modal.Add(Enter("sub22"));
  EXPECT_TRUE(form->CheckProgramPassword(&sub, false, false));
  EXPECT_EQ(modal.shown,
            (std::vector<QString>{QString::fromUtf8("输入程序密码"), QString::fromUtf8("输入子程序密码")}));
  EXPECT_TRUE(boxes.empty());
  EXPECT_FALSE(PLC->PasswordFlags[kProgramPassword]);
  EXPECT_FALSE(PLC->PasswordFlags[kSubPassword]);
  // This layout takes eight characters, while the 0x3F0 layout further down takes six.
  EXPECT_EQ(FormPassword->Edit1->maxLength(), 8);
  EXPECT_TRUE(FormPassword->Edit2->isHidden());

  // Both entered: nothing more is asked.
  EXPECT_TRUE(form->CheckProgramPassword(&sub, false, false));
  // Still the two dialogs from before: the cleared flags, not the passwords still in the image,
  // decide whether the gate asks.
  EXPECT_EQ(modal.shown.size(), 2u);
}

TEST_F(Protection, AMainProgramPasswordIsAskedUnlessNoEntryCanOpenIt) {
  NewProject(0x500);
  Protect(kProgramPassword, "PROG1");
  Protect(kMainPassword, "MAIN1");
  // For a main unit the second question is the main-program password. In the test before, a unit
  // that isn't main was asked for the subprogram password in its place.
  const TTvSection main = Unit(true);
  modal.Add(Enter("prog1"));
  modal.Add(Enter("main1"));
  EXPECT_TRUE(form->CheckProgramPassword(&main, false, false));
  EXPECT_EQ(modal.shown,
            (std::vector<QString>{QString::fromUtf8("输入程序密码"), QString::fromUtf8("输入主程序密码")}));
  EXPECT_TRUE(boxes.empty());
  EXPECT_FALSE(PLC->PasswordFlags[kMainPassword]);

  // A field that no entry of letters and digits can match (scrambled
  // otherwise than this program does): refused before anything is asked.
  NewProject(0x500);
  Protect(kMainPassword, "MAIN1");
  // Flips the top bit of the field's eighth byte after it was salted, which gives a field the gate
  // recognises as impossible to match by typing.
  Image().Image[sys::kPassword1 + 7] ^= 0x80;
  modal.shown.clear();
  EXPECT_FALSE(form->CheckProgramPassword(&main, false, false));
  EXPECT_TRUE(modal.shown.empty());
  EXPECT_EQ(BoxTexts(), std::vector<QString>{QString::fromUtf8("档案中存有主程序密码,请更新Quillon版本")});
  EXPECT_EQ(boxes[0].caption, QString::fromUtf8("数据密码"));
}

TEST_F(Protection, TheDataPasswordIsAskedUnderItsOwnCaption) {
  NewProject(0x500);
  // Done by hand instead of through Protect, because the data password has its own setter and
  // field constant. The order is the same: write, salt, snapshot, set the flag.
  Image().SetDataPassword("DATA1");
  Image().ScrambleTextField(sys::kDataPassword);
  Image().SnapshotIDBlock();
  PLC->PasswordFlags[kDataPassword] = true;
  modal.Add(Enter("other"));
  EXPECT_FALSE(form->CheckDataPassword());
  EXPECT_EQ(modal.shown, std::vector<QString>{QString::fromUtf8("数据密码")});
  ASSERT_EQ(BoxTexts(), std::vector<QString>{QString::fromUtf8("程序密码错误!")});
  EXPECT_EQ(boxes[0].caption, QString::fromUtf8("数据密码"));
  // A wrong entry leaves the flag set, so the next call asks again instead of letting the user
  // through.
  EXPECT_TRUE(PLC->PasswordFlags[kDataPassword]);
  modal.Add(Enter("data1"));
  EXPECT_TRUE(form->CheckDataPassword());
  EXPECT_FALSE(PLC->PasswordFlags[kDataPassword]);
  EXPECT_TRUE(form->CheckDataPassword()) << "entered: nothing more is asked";
  EXPECT_EQ(modal.shown.size(), 2u);
}

TEST_F(Protection, AWrongEntryAChangedIdBlockOrCancelRefuse) {
  struct Case {
    const char* name;
    ModalSteps::Step step;  // null: cancelled
    bool changeIdBlock;
    const char* message;  // nullptr: none
  };
  // Each row ends in a refusal with the password still pending; they differ in the message.
  // Cancelling is the one refusal without a box, as the user already knows about it.
  const Case cases[] = {
      {"wrong", Enter("other"), false, "程序密码错误!"},
      {"empty", Enter(""), false, "程序密码错误!"},
      {"ID block changed", Enter("prog1"), true, "无法设定密码/ID*"},
      {"cancelled", nullptr, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new project for each row keeps the changed ID byte of one case out of the next.
    NewProject(0x400);
    Protect(kProgramPassword, "PROG1");
    // Comes after Protect has taken its snapshot, so the block no longer agrees with it. The right
    // password is then typed, which shows that the refusal comes from the changed block.
    if (c.changeIdBlock) Image().Image[sys::kProgramID] ^= 0x01;
    if (c.step) modal.Add(c.step);
    boxes.clear();
    // Without a unit the program password is still asked for.
    EXPECT_FALSE(form->CheckProgramPassword(nullptr, false, false));
    EXPECT_TRUE(PLC->PasswordFlags[kProgramPassword]);
    if (!c.message) {
      EXPECT_TRUE(boxes.empty());
    } else {
      ASSERT_EQ(BoxTexts(), std::vector<QString>{QString::fromUtf8(c.message)});
      EXPECT_EQ(boxes[0].caption, QString::fromUtf8("程序密码"));
      EXPECT_EQ(boxes[0].icon, QMessageBox::Critical);
    }
  }
}

TEST_F(Protection, TheOldLayoutAsksForSixCharactersAndLeavesTheMainProgramOfASubOnlyPasswordOpen) {
  NewProject(0x3F0);
  // On this layout the password is set without salting or a snapshot, and the gate still accepts
  // it below.
  Image().SetPassword("AB12", kProgramPassword);
  // The value 0xA5 in this byte limits the password to the subprograms. There is no separate
  // subprogram field in use here, so the same password serves both cases.
  Image().Image[image_layout::old::kSubOnlyPassword] = 0xA5;
  PLC->PasswordFlags[kProgramPassword] = true;
  const TTvSection main = Unit(true), sub = Unit(false);

  // The flag is set, yet a main unit passes without a dialog. So does a call without a unit whose
  // second argument is true.
  EXPECT_TRUE(form->CheckProgramPassword(&main, false, false));
  EXPECT_TRUE(form->CheckProgramPassword(nullptr, true, false));
  EXPECT_TRUE(modal.shown.empty());

  modal.Add(Enter("zz"));
  EXPECT_FALSE(form->CheckProgramPassword(&sub, false, false));
  EXPECT_EQ(BoxTexts(), std::vector<QString>{QString::fromUtf8("程序密码错误!")});
  EXPECT_EQ(FormPassword->Edit1->maxLength(), 6);

  modal.Add(Enter("ab12"));
  EXPECT_TRUE(form->CheckProgramPassword(&sub, false, false));
  // Both attempts on the subprogram count, the wrong one and the right one, each with the same
  // caption.
  EXPECT_EQ(modal.shown,
            (std::vector<QString>{QString::fromUtf8("输入程序密码"), QString::fromUtf8("输入程序密码")}));
  EXPECT_FALSE(PLC->PasswordFlags[kProgramPassword]);
}

TEST_F(Protection, ASubprogramsOnlyPasswordGoesSaltedIntoItsOwnField) {
  NewProject(0x500);
  // No password is set yet, so the old value stays empty. The step has to be queued before the
  // command runs, since the command opens the dialog itself.
  modal.Add(Change("", "new1", true));
  form->ActionPasswordExecute();
  EXPECT_EQ(modal.shown, std::vector<QString>{QString::fromUtf8("变更程序密码")});
  EXPECT_TRUE(FormPwd->CheckBoxSub->isVisibleTo(FormPwd));
  EXPECT_TRUE(Image().CheckPassword(kSubPassword, "NEW1"));
  EXPECT_TRUE(Image().GetPassword(kProgramPassword).empty());
  EXPECT_EQ(Image().Word(176), 0x3A5C) << "the field's salt";
  // A second image gets the same password without salting. If its bytes equalled those of the real
  // field, the command would have stored the password unsalted.
  TPLCMem plain;
  plain.Init(16, 0x500);
  plain.SetPassword("NEW1", kSubPassword);
  EXPECT_NE(Field(sys::kPassword2), std::vector<uint8_t>(plain.Image + 156, plain.Image + 164));
  // The change must also leave the header sum valid for the new bytes.
  EXPECT_TRUE(Image().CheckHeaderSum());
  EXPECT_EQ(BoxTexts(), std::vector<QString>{QString::fromUtf8("变更程序密码完成!")});
  EXPECT_TRUE(form->Modified);
  EXPECT_EQ(Image().PasswordError, 0);

  // Loaded again, only the subprograms ask for it.
  PLC->PasswordFlags[kSubPassword] = true;
  const TTvSection main = Unit(true);
  // The program password is empty and the unit is main, so the pending subprogram flag doesn't
  // matter and the dialog count stays at one.
  EXPECT_TRUE(form->CheckProgramPassword(&main, false, false));
  EXPECT_EQ(modal.shown.size(), 1u);
}

TEST_F(Protection, ChangingAPasswordNeedsTheOldOneOfTheKindThatIsSet) {
  NewProject(0x500);
  Protect(kSubPassword, "SUB22");
  // A copy of the first 512 bytes, to show that a refused change leaves them exactly as they were.
  const std::vector<uint8_t> before(Image().Image, Image().Image + 512);

  // The program password is empty: the subprogram password is the old one.
  modal.Add(Change("prog", "whole"));
  form->ActionPasswordExecute();
  EXPECT_EQ(BoxTexts(), std::vector<QString>{QString::fromUtf8("输入旧程序密码错误!")});
  EXPECT_EQ(std::vector<uint8_t>(Image().Image, Image().Image + 512), before);
  EXPECT_FALSE(form->Modified);

  boxes.clear();
  // The box for subprograms only is left unticked, so the new password moves to the program field.
  // The old subprogram password is emptied and its pending flag cleared, otherwise the gate would
  // go on asking for it.
  modal.Add(Change("sub22", "whole"));
  form->ActionPasswordExecute();
  EXPECT_EQ(BoxTexts(), std::vector<QString>{QString::fromUtf8("变更程序密码完成!")});
  EXPECT_TRUE(Image().CheckPassword(kProgramPassword, "WHOLE"));
  EXPECT_TRUE(Image().GetPassword(kSubPassword).empty());
  EXPECT_FALSE(PLC->PasswordFlags[kSubPassword]);
}

TEST_F(Protection, OnlineTheProgramIsComparedFirstAndBothFieldsGoToTheController) {
  NewProject(0x500);
  link.connected = true;
  // The controller's program differs from the image, so the command must stop before it writes to
  // either side.
  link.programMatches = false;
  modal.Add(Change("", "new1"));
  form->ActionPasswordExecute();
  EXPECT_EQ(BoxTexts(), std::vector<QString>{QString::fromUtf8("无法设定密码/ID**")});
  EXPECT_EQ(boxes[0].caption, QString::fromUtf8("输入程序密码"));
  EXPECT_FALSE(link.Called("protection 140"));
  EXPECT_TRUE(Image().GetPassword(kProgramPassword).empty());

  link.programMatches = true;
  boxes.clear();
  modal.Add(Change("", "new1"));
  form->ActionPasswordExecute();
  EXPECT_TRUE(link.Called("verify 128 256"));
  // The link logs a write with the offset of its field. Both password fields are sent although
  // only the program password was given a value.
  EXPECT_TRUE(link.Called("protection 140"));
  EXPECT_TRUE(link.Called("protection 156"));
  // Status is read last, after the fields have been written.
  EXPECT_EQ(link.calls.back(), "status");
  EXPECT_TRUE(Image().CheckPassword(kProgramPassword, "NEW1"));
  EXPECT_EQ(BoxTexts(), std::vector<QString>{QString::fromUtf8("变更程序密码完成!")});
}

TEST_F(Protection, AFieldThatDoesntReadBackIsWrittenAgainOrMarkedInError) {
  for (bool again : {true, false}) {
    SCOPED_TRACE(again ? "written again" : "given up");
    NewProject(0x500);
    link.connected = true;
    int spoilt = 0;
    // Spoils the program password field on its first write only. The counter goes up just for that
    // field, so with Yes the second write stays intact and the check passes. With No there is no
    // second write and the error remains.
    link.onProtection = [&](uint16_t field) {
      if (field == sys::kPassword0 && spoilt++ == 0) Image().Image[field] ^= 0x55;
    };
    // The reply to the question whether to write again, which decides between the two outcomes
    // checked below.
    answers = {again ? QMessageBox::Yes : QMessageBox::No};
    boxes.clear();
    modal.Add(Change("", "abc"));
    form->ActionPasswordExecute();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes[0].text, QString::fromUtf8("Password/ID setting Error!;\n write again"));
    EXPECT_EQ(boxes[0].caption, QString::fromUtf8("变更程序密码"));
    if (again) {
      EXPECT_EQ(BoxTexts(),
                (std::vector<QString>{QString::fromUtf8("Password/ID setting Error!;\n write again"),
                                      QString::fromUtf8("变更程序密码完成!")}));
      EXPECT_TRUE(Image().CheckPassword(kProgramPassword, "ABC"));
      EXPECT_EQ(Image().PasswordError, 0);
    } else {
      EXPECT_EQ(BoxTexts(),
                (std::vector<QString>{QString::fromUtf8("Password/ID setting Error!;\n write again"),
                                      "Password Error!!"}));
      // Giving up is recorded in the image as 1, where a successful change leaves 0.
      EXPECT_EQ(Image().PasswordError, 1);
      EXPECT_TRUE(form->Modified) << "the written fields stay";
    }
  }
}

TEST_F(Protection, TheOldLayoutMarksSubprogramsOnlyAndStopsARunningController) {
  NewProject(0x3F0);
  link.connected = true;
  link.running = true;
  link.cpu = 0x3F0;
  modal.Add(Change("", "new1", true));
  form->ActionPasswordExecute();
  EXPECT_EQ(FormPwd->PasswordLength, 6);
  // The same marker byte the gate test sets by hand: with the box ticked, the password goes into
  // the program field and this byte restricts it to subprograms.
  EXPECT_EQ(Image().Image[image_layout::old::kSubOnlyPassword], 0xA5);
  EXPECT_EQ(Image().GetPassword(kProgramPassword), "NEW1");
  // The question about stopping comes first and the success message last, with the stop and the
  // system block write recorded by the link.
  EXPECT_EQ(BoxTexts(), (std::vector<QString>{QString::fromUtf8("PLC执行中,请停机写入?"),
                                              QString::fromUtf8("变更程序密码完成!")}));
  EXPECT_EQ(boxes[0].icon, QMessageBox::Warning);
  EXPECT_TRUE(link.Called("stop"));
  EXPECT_TRUE(link.Called("sysblock 2"));

  // Changing it needs the old one.
  boxes.clear();
  modal.Add(Change("bad", "x"));
  form->ActionPasswordExecute();
  EXPECT_EQ(BoxTexts(), std::vector<QString>{QString::fromUtf8("输入旧程序密码错误!")});
  EXPECT_EQ(Image().GetPassword(kProgramPassword), "NEW1");
}

// One row for each command that changes a single text field, so all of them go through the same
// steps. A lockKind of -1 means the field has no pending flag, as with the program ID.
struct FieldCase {
  const char* name;
  void (TQuillon::*execute)();
  uint16_t field;
  const char *caption, *oldWrong, *done;
  int lockKind;
};

// clang-format off
const FieldCase kFields[] = {
  {"program ID",            &TQuillon::ActionLadIDExecute,   sys::kProgramID,    "变更程序ID", "输入旧程序ID错误!", "变更程序ID完成!", -1},
  {"data password",         &TQuillon::ActionDataPswExecute, sys::kDataPassword, "变更数据密码", "输入旧资料密码错误!", "变更数据密码完成!", kDataPassword},
  {"main-program password", &TQuillon::ActionMainPswExecute, sys::kPassword1,    "变更主程序密码", "输入旧主程序密码错误!", "变更主程序密码完成!", kMainPassword},
};
// clang-format on

TEST_F(Protection, TheIdAndTheOtherPasswordsNeedTheirOldValueAndAreStoredSalted) {
  for (const FieldCase& c : kFields) {
    SCOPED_TRACE(c.name);
    NewProject(0x550);
    // The same sequence as Protect, but addressed by field offset, so it works for the program ID
    // as well.
    Image().WriteTextField(c.field, "OLD1");
    Image().ScrambleTextField(c.field);
    Image().SnapshotIDBlock();
    // The test for -1 keeps a row without a flag from indexing in front of the array.
    if (c.lockKind >= 0) PLC->PasswordFlags[c.lockKind] = true;
    modal.shown.clear();
    boxes.clear();

    modal.Add(Change("bad", "new2"));
    (form.get()->*c.execute)();
    EXPECT_EQ(modal.shown, std::vector<QString>{QString::fromUtf8(c.caption)});
    EXPECT_EQ(BoxTexts(), std::vector<QString>{QString::fromUtf8(c.oldWrong)});
    // After the wrong old value, the field must still match the earlier text.
    EXPECT_TRUE(Image().CheckTextField(c.field, "OLD1"));

    boxes.clear();
    modal.Add(Change("old1", "new2"));
    (form.get()->*c.execute)();
    EXPECT_EQ(BoxTexts(), std::vector<QString>{QString::fromUtf8(c.done)});
    EXPECT_TRUE(Image().CheckTextField(c.field, "NEW2"));
    EXPECT_TRUE(Image().CheckHeaderSum());
    if (c.lockKind >= 0) {
      EXPECT_FALSE(PLC->PasswordFlags[c.lockKind]);
    }
    EXPECT_TRUE(form->Modified);

    // An empty new value switches it off.
    boxes.clear();
    modal.Add(Change("new2", ""));
    (form.get()->*c.execute)();
    // An empty field is eight 0xFF bytes and isn't salted, so it can be compared directly.
    EXPECT_EQ(Field(c.field), std::vector<uint8_t>(8, 0xFF));
    EXPECT_TRUE(Image().CheckTextField(c.field, ""));
  }
}

TEST_F(Protection, TheProgramIdOnlineStopsARunningControllerAndWritesItsField) {
  NewProject(0x550);
  link.connected = true;
  link.running = true;
  link.cpu = 0x550;
  modal.Add(Change("", "id7"));
  form->ActionLadIDExecute();
  EXPECT_EQ(BoxTexts(), (std::vector<QString>{QString::fromUtf8("PLC执行中,请停机写入?"),
                                              QString::fromUtf8("变更程序ID完成!")}));
  // The whole list is compared, so the order counts: the program is verified before the controller
  // is stopped, and the field at offset 132 is written only after the stop.
  EXPECT_EQ(link.calls, (std::vector<std::string>{"verify 128 256", "stop", "protection 132", "status"}));
  // Three characters were typed, but salting fills the whole field, so eight come back. The text
  // itself has to be checked through CheckTextField.
  EXPECT_EQ(Image().GetProgramID().size(), 8u) << "salted";
  EXPECT_TRUE(Image().CheckTextField(sys::kProgramID, "ID7"));
}

TEST_F(Protection, OldLayoutImagesHaveNoDataOrMainProgramPassword) {
  NewProject(0x3F0);
  form->UpdateCommandActions();
  EXPECT_TRUE(form->ActionPassword->isEnabled());
  EXPECT_FALSE(form->ActionDataPsw->isEnabled());
  EXPECT_FALSE(form->ActionMainPsw->isEnabled());
  // Calling the handlers directly bypasses the disabled actions, which shows that the handlers
  // also refuse this layout themselves.
  form->ActionDataPswExecute();
  form->ActionMainPswExecute();
  EXPECT_TRUE(modal.shown.empty());

  // With this link state the password and ID commands are disabled too, whatever the layout.
  form->LinkState = 0;
  form->UpdateCommandActions();
  EXPECT_FALSE(form->ActionPassword->isEnabled());
  EXPECT_FALSE(form->ActionLadID->isEnabled());
}

TEST_F(Protection, APlcIdIsUnlockedWithTheOldValueThenSetOrCleared) {
  NewProject(0x500);
  link.connected = true;
  link.cpu = 0x500;
  link.status[2] = 0x01;  // the controller has a PLC ID
  link.access = 0x1234;
  form->LinkState = 2;
  form->UpdateCommandActions();
  EXPECT_TRUE(form->ActionSetupPLCID->isEnabled());

  modal.Add(Change("old1", ""));
  form->ActionPLCIDExecute();
  EXPECT_EQ(modal.shown, std::vector<QString>{QString::fromUtf8("变更PLC ID密码")});
  EXPECT_TRUE(FormPwd->EditOldPwd->isEnabled());
  // The first frame unlocks and the second sets. Both carry the access value with every bit
  // inverted: 0x1234 becomes EDCB. The digit after it is 8 for the old value, padded with blanks
  // to eight characters, and 0 for the new one. An empty new value is sent as eight 0xFF bytes,
  // which switches the ID off.
  EXPECT_EQ(link.calls, (std::vector<std::string>{"status", "send 25EDCB8OLD1    ",
                                                  "send 25EDCB0" + std::string(8, '\xFF')}));
  EXPECT_EQ(BoxTexts(), std::vector<QString>{QString::fromUtf8("PLC ID除能!")});

  // A wrong old value ends it.
  link.calls.clear();
  boxes.clear();
  // Counted from 0, character 6 of "25EDCB8..." is the digit 8, so this refuses the unlocking
  // frame and would accept the setting one.
  link.accepts = [](const AnsiString& body) { return body[6] != '8'; };
  modal.Add(Change("bad", "new"));
  form->ActionSetupPLCIDExecute();
  // Just the status request and the refused unlock: the new value is not sent after a wrong old
  // one.
  EXPECT_EQ(link.calls.size(), 2u);
  EXPECT_EQ(BoxTexts(), std::vector<QString>{QString::fromUtf8("输入旧PLC ID密码错误!")});
  EXPECT_EQ(boxes[0].icon, QMessageBox::Critical);
}

TEST_F(Protection, AShortPlcIdIsSixCharactersAndOnlyReportedSetWhenTaken) {
  NewProject(0x3F0);
  link.connected = true;
  link.cpu = 0x3F0;
  modal.Add(Change("", "abc"));
  form->ActionSetupPLCIDExecute();
  EXPECT_FALSE(FormPwd->EditOldPwd->isEnabled()) << "no PLC ID yet";
  EXPECT_EQ(FormPwd->PasswordLength, 6);
  // Without an existing ID there is no unlocking frame. This short form carries no access value,
  // and ABC is padded to six characters.
  EXPECT_EQ(link.calls, (std::vector<std::string>{"status", "send 240ABC   "}));
  EXPECT_EQ(BoxTexts(), std::vector<QString>{QString::fromUtf8("PLC ID设定完成!")});

  boxes.clear();
  link.accepts = [](const AnsiString&) { return false; };
  modal.Add(Change("", "abc"));
  form->ActionSetupPLCIDExecute();
  // A refused frame must not be reported as done, and no other box appears either.
  EXPECT_TRUE(boxes.empty());

  // Not connected, or running: nothing happens.
  link.running = true;
  form->ActionSetupPLCIDExecute();
  link.running = false;
  link.connected = false;
  form->ActionSetupPLCIDExecute();
  // The two dialogs are those of the earlier calls; the last two calls opened none.
  EXPECT_EQ(modal.shown.size(), 2u);
}

}  // namespace

namespace {

TEST_F(Protection, SavingAsksForThePasswordFirstAndAStateGuardRefusalLoadsNothing) {
  NewProject(0x400);
  Protect(kProgramPassword, "PROG1");
  QTemporaryDir dir;
  const std::string path = dir.filePath("guarded.qxl").toStdString();
  form->ProjectFile = path.c_str();
  // No step is queued, so the dialog ends as cancelled and the save must stop before it creates
  // the file.
  form->ActionSaveExecute();  // the password dialog is cancelled
  EXPECT_EQ(modal.shown, std::vector<QString>{QString::fromUtf8("输入程序密码")});
  EXPECT_FALSE(QFile::exists(QString::fromStdString(path))) << "nothing saved without the password";

  modal.Add(Enter("prog1"));
  boxes.clear();
  form->ActionSaveExecute();
  EXPECT_FALSE(PLC->PasswordFlags[kProgramPassword]) << "entered: the save goes on to its own checks";

  // A saved program whose state this tool may not edit is refused when opened.
  NewProject(0x400);
  Image().Image[19] = 0x45;
  const std::string blocked = dir.filePath("blocked.qxl").toStdString();
  // Written directly instead of through the save command, to get a file on disk that carries the
  // unfinished state.
  ASSERT_TRUE(form->WriteProjectFile(blocked.c_str(), false));
  // Replaces the blocked image in memory, so the refusal below can come only from the state stored
  // in the file.
  NewProject(0x400);
  boxes.clear();
  EXPECT_FALSE(form->LoadProject(blocked.c_str()));
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(
      boxes.back().text,
      QString::fromUtf8("程序处于区块处理未完成状态,无法存盘、编辑、复制...;\n可重载备存档(TempB.qxm)"));
}

}  // namespace

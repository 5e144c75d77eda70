// "拨号号码" on the real main form: the dial-back number the controller keeps
// in R4140-R4145, shown and edited in TFormRecallNum, written back only when
// it packs.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <array>
#include <string>
#include <vector>

#include "support/CommandFixture.h"
#include "support/RegisterPeer.h"
#include "tvutil/HexText.h"

namespace {

using command_test::ModalSteps;
using Words = std::array<uint16_t, 6>;

// Index i here is word i of Words, so this order is the order in which the number is packed.
constexpr const char* kRefs[] = {"R4140", "R4141", "R4142", "R4143", "R4144", "R4145"};

class RecallNum : public RegisterPeerTest {
 protected:
  void SetUp() override {
    RegisterPeerTest::SetUp();
    form->SetLinkState(5);
    for (const char* ref : kRefs) Key(ref);  // before anything writes them
  }
  void Store(const Words& w) {
    for (size_t i = 0; i < w.size(); ++i) Set(kRefs[i], w[i]);
  }
  Words Stored() {
    Settle();
    Words w{};
    for (size_t i = 0; i < w.size(); ++i) w[i] = Word(kRefs[i]);
    return w;
  }
  // The words start at zero, so those the packing leaves untouched compare as zero. A number that
  // does not pack fails the test here, so callers pass only numbers expected to pack.
  static Words Packed(const char* number) {
    Words w{};
    EXPECT_TRUE(TelphoneToReg(number, w.data())) << number;
    return w;
  }
  // Runs the command from the PLC menu; the dialog shows the fields it was
  // given, then the user types typed (when not null) and presses OK.
  void Run(const char* typed, QString& oldTel, QString& newTel) {
    // The step runs inside trigger() below, while the dialog is open, so the caller's strings
    // captured by reference are filled before Run returns.
    modal.Add([&, typed](QDialog& d) {
      auto* edit = d.findChild<QLineEdit*>("EditNewTel");
      oldTel = d.findChild<QLineEdit*>("EditOldTel")->text();
      newTel = edit->text();
      EXPECT_EQ(edit->selectedText(), newTel) << "the new number is selected, to be typed over";
      // Null and "" differ: null cancels the dialog, while "" empties the field and presses OK.
      if (typed == nullptr) return d.reject();
      edit->clear();
      QTest::keyClicks(edit, QString::fromLatin1(typed));
      // Read again after the key events, because the field may change what was typed: 12a#*
      // becomes 12A#*.
      newTel = edit->text();
      QTest::mouseClick(d.findChild<QPushButton*>("BitBtnOK"), Qt::LeftButton);
    });
    form->UpdateControllerActions();
    // A fatal failure leaves only Run, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as
    // well.
    ASSERT_TRUE(form->ActionRecallNum->isEnabled());
    form->ActionRecallNum->trigger();
  }

  ModalSteps modal;
};

TEST_F(RecallNum, ShowsTheControllersNumber) {
  struct Case {
    const char* name;
    Words stored;
    const char* shown;
  };
  // Each word holds four codes, lowest digit first: 0x20AA gives ",,02", 0x4321 gives "1234",
  // 0xA765 gives "567," and 0xC21B gives "#12*"; the E of 0x000E ends the number. An invalid code
  // empties the whole text: 0x00D1 shows nothing, not "1".
  const Case cases[] = {
      {"Packed", {0x20AA, 0x4321, 0xA765, 0xC21B, 0x000E, 0}, ",,021234567,#12*"},
      {"Empty mark", {0x000F, 0, 0, 0, 0, 0}, ""},
      {"Invalid code", {0x00D1, 0, 0, 0, 0, 0}, ""},
      {"No end mark", {0x1111, 0x1111, 0x1111, 0x1111, 0x1111, 0x1111}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Store(c.stored);
    // Three cases expect an empty text, so the "?" keeps a dialog that never opened from passing
    // as one.
    QString oldTel = "?", newTel = "?";
    ASSERT_NO_FATAL_FAILURE(Run(nullptr, oldTel, newTel));
    EXPECT_EQ(oldTel, QString::fromLatin1(c.shown));
    EXPECT_EQ(newTel, QString::fromLatin1(c.shown));
    EXPECT_EQ(Stored(), c.stored) << "Cancel writes nothing";
  }
}

TEST_F(RecallNum, WritesTheNewNumberOnlyWhenItPacks) {
  const Words before = Packed("555");
  struct Case {
    const char* typed;
    const char* shown;  // after typing: upper case
    bool written;
  };
  // Six words hold 24 codes and the end mark takes one, so 23 characters pack and 24 do not.
  const Case cases[] = {
      {"12X", "12X", false},
      {"12a#*", "12A#*", true},  // 'A' packs as ','
      {"12345678901234567890123", "12345678901234567890123", true},
      {"123456789012345678901234", "123456789012345678901234", false},
      {"", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Store(before);
    QString oldTel, newTel;
    ASSERT_NO_FATAL_FAILURE(Run(c.typed, oldTel, newTel));
    EXPECT_EQ(oldTel, "555");
    EXPECT_EQ(newTel, QString::fromLatin1(c.shown));
    // Packed() is called only for the cases that are written, since it would itself fail on 12X or
    // the 24 digits.
    EXPECT_EQ(Stored(), c.written ? Packed(c.shown) : before);
  }
  // The loop compares against the same packing function; this check uses literal words, so it pins
  // the stored form itself.
  Store(before);
  QString oldTel, newTel;
  ASSERT_NO_FATAL_FAILURE(Run("", oldTel, newTel));
  EXPECT_EQ(Stored(), (Words{0x000F, 0, 0, 0, 0, 0})) << "an empty number is the empty mark";
}

// The controller refuses the read of the number (digit 1): told once, and
// no dialog shows a number the controller never gave.
TEST_F(RecallNum, ARefusedReadIsToldAndShowsNoDialog) {
  peer->SetScript([r = registers](const std::string& q) {
    return peer::BodyOf(q).rfind("15", 0) == 0 ? peer::Answer{{peer::ReplyTo(q, 1)}} : r->Respond(q);
  });
  bool shownDialog = false;
  // No dialog is expected, but one that opened would be recorded and closed instead of holding up
  // the test.
  modal.Add([&](QDialog& d) {
    shownDialog = true;
    d.reject();
  });
  boxes.clear();
  form->UpdateControllerActions();
  ASSERT_TRUE(form->ActionRecallNum->isEnabled());
  form->ActionRecallNum->trigger();
  EXPECT_FALSE(shownDialog);
  EXPECT_EQ(boxes, std::vector<QString>{QString::fromUtf8("联机发生错误或取消联机动作!")});
}

TEST_F(RecallNum, EnabledOnlineWhileConnected) {
  struct Case {
    int linkState;
    bool connected;
    bool enabled;
  };
  // Both conditions are needed: state 5 without a connection and state 1 with one each leave the
  // command disabled.
  for (const Case c :
       {Case{5, true, true}, Case{3, true, true}, Case{5, false, false}, Case{1, true, false}}) {
    SCOPED_TRACE(c.linkState);
    form->SetLinkState(uint8_t(c.linkState));
    PLC->SetConnected(c.connected);
    form->UpdateControllerActions();
    EXPECT_EQ(form->ActionRecallNum->isEnabled(), c.enabled);
  }
}

}  // namespace

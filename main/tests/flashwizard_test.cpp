// The Flash / MEMORY_PACK wizard against a controller on 127.0.0.1 that keeps
// registers, clicked through as a user does: the pages of each family, the
// ranges it reads back and writes, the mode and clear commands, the system
// backup with its passwords, and the wait box it hands the burn to.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "editor/dialogs/TFormPassword.h"
#include "link/TFormFlash.h"
#include "link/TFormFlashItem.h"
#include "link/TFormFlashWait.h"
#include "support/CommandFixture.h"
#include "support/RegisterPeer.h"

namespace {

using command_test::ModalSteps;

class FlashWizard : public RegisterPeerTest {
 protected:
  void TearDown() override {
    // The wizard is built on the base fixture's form, so it goes before the base class tears its
    // own objects down.
    wizard.reset();
    RegisterPeerTest::TearDown();
  }

  // The peer's keys of the registers the wizard writes, found first.
  void Keys(std::initializer_list<const char*> refs) {
    for (const char* ref : refs) Key(ref);
  }
  // A newer controller answering passwords and PLC IDs, and every body seen.
  void Listen() {
    // registers is captured as it stands at this call, so a test that connects again has to call
    // Listen after Connect. Bodies are recorded under the lock because the script may run on the
    // peer's thread while the test reads the list.
    peer->SetScript([this, r = registers](const std::string& q) {
      const std::string body = peer::BodyOf(q);
      std::lock_guard<std::mutex> lock(seenMutex);
      seen.push_back(body);
      // A secret is sent as 15 characters: the six of 255A3C, one that selects the kind, and eight
      // of text. An 8 in the selecting place means the PLC ID; the password uses a colon.
      if (body.rfind("25", 0) == 0 && body.size() == 15) {
        const bool id = body[6] == '8';
        const bool right = body.substr(7) == (id ? plcId : password);
        // The two kinds answer with opposite flags. A matching ID gives 0 and a wrong one 1, while
        // a matching password gives 1 and a wrong one 0; comparing right with id covers all four
        // cases.
        return peer::Answer{{peer::ReplyTo(q, 0, right == id ? "0" : "1")}, false};
      }
      return r->Respond(q);
    });
  }
  std::vector<std::string> Seen() {
    // Returns a copy made under the lock, so callers can search it while the peer goes on
    // recording.
    std::lock_guard<std::mutex> lock(seenMutex);
    return seen;
  }
  bool SeenBody(const std::string& body) {
    const auto all = Seen();
    return std::find(all.begin(), all.end(), body) != all.end();
  }

  TFormFlash& Open(bool online = true) {
    // The new wizard is built before the old one is destroyed. References from an earlier Open()
    // are dead afterwards, so tests that open again must use the new one.
    wizard = std::make_unique<TFormFlash>(form.get());
    wizard->FromOnline = online;
    wizard->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(wizard.get()));
    return *wizard;
  }
  // Dialogs opened by this click run inside it, so their steps have to be queued with modal.Add
  // beforehand.
  void Next() { QTest::mouseClick(wizard->BitBtnNext, Qt::LeftButton); }
  int Page() const { return wizard->PageControl->currentIndex(); }
  int Rows() const { return wizard->ListViewItem->topLevelItemCount(); }
  void ChooseChip(const char* part) {
    // Column 1 holds the part name; column 0 holds the maker, such as Atmel.
    const auto found = wizard->ListView->findItems(part, Qt::MatchExactly, 1);
    ASSERT_EQ(found.size(), 1);
    wizard->ListView->clearSelection();
    found.front()->setSelected(true);
  }
  // A range added through the item dialog, typed as a user does.
  void AddRange(const char* start, const char* length) {
    // The step is queued first and runs while the click below has the dialog open. It copies the
    // pointers and not the text, which is enough because the caller's strings live until this
    // method returns.
    modal.Add([=](QDialog& d) {
      auto& item = static_cast<TFormFlashItem&>(d);
      QTest::keyClicks(item.EditAddress, start);
      QTest::keyClicks(item.EditLen, length);
      QTest::mouseClick(item.BitBtnOK, Qt::LeftButton);
    });
    QTest::mouseClick(wizard->BitBtnAdd, Qt::LeftButton);
  }
  // The wait box: the command the wizard wrote is kept, the controller
  // reports status (at the key reads reach) and the box polls once.
  using PeerKey = std::pair<char, unsigned>;
  void FinishWait(PeerKey statusKey, uint16_t status = 0x556A, std::optional<PeerKey> commandKey = {}) {
    // Where reads and writes use the same key, the command is looked for at the status key. The
    // older family writes R4052 under another key than it reads, so its tests pass both.
    const PeerKey written = commandKey.value_or(statusKey);
    modal.Add([=, this](QDialog& d) {
      auto& wait = static_cast<TFormFlashWait&>(d);
      waitTitle = wait.windowTitle();
      Settle();  // the writes before the command are in
      // The command has to be read before the status is stored: with a shared key, SetWord
      // overwrites it.
      commandSeen = registers->Word(written.first, written.second);
      registers->SetWord(statusKey.first, statusKey.second, status);
      // Polls by a direct call, so the test needn't wait for the timer to fire.
      wait.TimerClockTimer();
    });
  }
  void EnterSecret(const char* text) {
    modal.Add([=, this](QDialog& d) {
      auto& prompt = static_cast<TFormPassword&>(d);
      secretCaptions.push_back(prompt.windowTitle());
      // Asking for a secret uses one field; the second must stay hidden.
      EXPECT_FALSE(prompt.Edit2->isVisibleTo(&prompt));
      QTest::keyClicks(prompt.Edit1, text);
      prompt.accept();
    });
  }

  std::unique_ptr<TFormFlash> wizard;
  ModalSteps modal;
  std::mutex seenMutex;
  std::vector<std::string> seen;
  // Both are padded with spaces to the eight characters that a request carries, so a typed ABC has
  // to arrive as ABC and five spaces.
  std::string password = "ABC     ", plcId = "ID7     ";
  QString waitTitle;
  uint16_t commandSeen = 0;
  std::vector<QString> secretCaptions;
};

TEST_F(FlashWizard, OlderFamilyPicksAChipThenBurnsTheRanges) {
  // 0x370 is 880, below the 1024 that separates the families in the mode test, so this is an older
  // controller.
  Connect(0x370, 0);
  Keys({"R4030", "R4031", "R4032", "R4033", "R4034", "R4035", "R4051", "R4052"});
  OlderSet("R4030", 0);  // nothing stored yet
  // Keeps the key under which the wizard reads R4052, which FinishWait needs in order to answer
  // the poll.
  const auto status = OlderSet("R4052", 0x5560);
  TFormFlash& w = Open();
  EXPECT_EQ(w.windowTitle(), "Flash操作 ...");
  EXPECT_EQ(w.RadioButtonWrite->text(), "将程序及缓存器烧录至Flash");
  EXPECT_TRUE(w.GroupBoxSysBack->isHidden());
  EXPECT_FALSE(w.BitBtnProir->isEnabled());
  EXPECT_EQ(w.BitBtnNext->text(), ">> 下一步");
  Next();
  ASSERT_EQ(Page(), 1);
  EXPECT_FALSE(w.BitBtnNext->isEnabled()) << "no chip chosen yet";
  EXPECT_EQ(w.ListView->topLevelItem(0)->text(0), "Atmel");
  ChooseChip("AT49F010");
  EXPECT_TRUE(w.BitBtnNext->isEnabled());
  Next();
  ASSERT_EQ(Page(), 2);
  EXPECT_EQ(Rows(), 0);
  AddRange("R0", "4");
  AddRange("d10", "2");
  ASSERT_EQ(Rows(), 2);
  EXPECT_EQ(w.ListViewItem->topLevelItem(1)->text(1), "D11");
  FinishWait(status, 0x556A, Key("R4052"));
  Next();
  EXPECT_FALSE(w.isVisible()) << "the wizard closes after the burn";
  EXPECT_EQ(waitTitle, "烧录中 请稍候 ...");
  Settle();
  // R4031 counts the ranges, and each then takes two registers, length first and start second. R0
  // with 4 gives 4 and 0; D10 with 2 gives 2 and 10010, as D registers are counted from 10000.
  // R4051 holds the index of the chosen chip.
  const std::pair<const char*, uint16_t> want[] = {{"R4030", 0xA66A}, {"R4031", 2}, {"R4032", 4},
                                                   {"R4033", 0},      {"R4034", 2}, {"R4035", 10010},
                                                   {"R4051", 1}};
  for (const auto& [ref, value] : want) EXPECT_EQ(Word(ref), value) << ref;
  EXPECT_EQ(commandSeen, 0x5560);
}

TEST_F(FlashWizard, OlderFamilyRangeListHoldsSixRows) {
  Connect(0x370, 0);
  OlderSet("R4030", 0);
  TFormFlash& w = Open();
  Next();
  ChooseChip("W29C011A");
  Next();
  for (int i = 0; i < 6; ++i) {
    EXPECT_TRUE(w.BitBtnAdd->isEnabled()) << i;
    AddRange(("R" + std::to_string(i * 10)).c_str(), "1");
  }
  EXPECT_EQ(Rows(), 6);
  EXPECT_FALSE(w.BitBtnAdd->isEnabled()) << "a seventh row is refused";
  // The row is made both selected and current, so the edit and delete buttons have a definite row
  // to work on.
  w.ListViewItem->topLevelItem(2)->setSelected(true);
  w.ListViewItem->setCurrentItem(w.ListViewItem->topLevelItem(2));
  EXPECT_TRUE(w.BitBtnEdit->isEnabled());
  modal.Add([](QDialog& d) {
    auto& item = static_cast<TFormFlashItem&>(d);
    EXPECT_EQ(item.EditAddress->text(), "R20") << "pre-filled with the row";
    item.EditLen->setText("5");
    QTest::mouseClick(item.BitBtnOK, Qt::LeftButton);
  });
  QTest::mouseClick(w.BitBtnEdit, Qt::LeftButton);
  // The row is changed in place: R20 with the new length of 5 ends at R24.
  EXPECT_EQ(w.ListViewItem->topLevelItem(2)->text(1), "R24");
  // Row 2 is still the chosen one after the edit, so no new selection is needed.
  QTest::mouseClick(w.BitBtnDelete, Qt::LeftButton);
  EXPECT_EQ(Rows(), 5);
  QTest::mouseClick(w.BitBtnClearAll, Qt::LeftButton);
  EXPECT_EQ(Rows(), 0);
  QTest::mouseClick(w.BitBtnProir, Qt::LeftButton);
  EXPECT_EQ(Page(), 1) << "the older family goes back to its chips";
}

TEST_F(FlashWizard, OlderFamilyReadsBackWhatTheHeaderHolds) {
  const struct {
    uint16_t count;
    // A count of 7 is beyond the six rows the list can hold. The whole header is then ignored; it
    // isn't cut down to the first six ranges.
    int rows;
  } cases[] = {{2, 2}, {6, 6}, {7, 0}};
  for (const auto& c : cases) {
    Connect(0x370, 0);
    OlderSet("R4030", 0xA66A);
    OlderSet("R4031", c.count);
    for (int i = 0; i < 6; ++i) {
      // Lengths go to the even registers from R4032 and starts to the odd ones after them. For i =
      // 1, R4034 holds 3 and R4035 holds 10100, which must show as D100 to D102.
      OlderSet(("R" + std::to_string(4032 + 2 * i)).c_str(), 3);
      OlderSet(("R" + std::to_string(4033 + 2 * i)).c_str(), uint16_t(10000 + 100 * i));
    }
    TFormFlash& w = Open();
    Next();
    ChooseChip("AT29C010");
    Next();
    EXPECT_EQ(Rows(), c.rows) << c.count;
    if (c.rows > 0) {
      EXPECT_EQ(w.ListViewItem->topLevelItem(1)->text(0), "D100");
      EXPECT_EQ(w.ListViewItem->topLevelItem(1)->text(1), "D102");
      EXPECT_EQ(w.ListViewItem->topLevelItem(1)->text(2), "3");
    }
  }
}

TEST_F(FlashWizard, OlderFamilyClearsWithTheChipsIndex) {
  for (const flash_header::Chip& chip : flash_header::Chips()) {
    Connect(0x370, 0);
    Keys({"R4051", "R4052"});
    // If the wizard wrote no index, R4051 would keep 0x77 and the comparison at the end would show
    // it.
    Set("R4051", 0x77);
    const auto status = OlderSet("R4052", 0);
    TFormFlash& w = Open();
    w.RadioButtonClear->click();
    EXPECT_EQ(w.RadioButtonClear->text(), "清除Flash");
    EXPECT_EQ(w.BitBtnNext->text(), ">> 下一步") << "the older family asks for the chip first";
    Next();
    ChooseChip(chip.part);
    EXPECT_EQ(w.BitBtnNext->text(), "开始");
    // The status 0x5553 is reported as a finished clear; the newer family's clear test answers
    // 0x5554 and gets the failure message.
    FinishWait(status, 0x5553, Key("R4052"));
    boxes.clear();
    Next();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(waitTitle, "清除中 请稍候 ...");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "清除Flash完成!");
    Settle();
    EXPECT_EQ(Word("R4051"), chip.index) << chip.part;
    EXPECT_EQ(commandSeen, 0x5550);
  }
}

TEST_F(FlashWizard, ModeChangesWriteTheCommandAndClose) {
  // One controller type from each side of 1024, which decides between the Flash and the
  // MEMORY_PACK wording below.
  for (const uint16_t cpu : {uint16_t(0x370), uint16_t(1100)}) {
    for (const bool testRun : {true, false}) {
      Connect(cpu, 0);
      PLC->StatusBytes[1] |= 1;  // an older controller answers reads in this mode
      keys.clear();              // each family writes with its own texts
      Keys({"R4052"});
      // Starts from a value that neither mode writes, so the 0 expected for the normal mode proves
      // a write and not an untouched register.
      Set("R4052", 0x1234);
      TFormFlash& w = Open();
      (testRun ? w.RadioButtonModifer : w.RadioButtonNormal)->click();
      EXPECT_EQ(w.BitBtnNext->text(), "开始");
      boxes.clear();
      captions.clear();
      Next();
      EXPECT_FALSE(w.isVisible());
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0], "设定完成!");
      EXPECT_EQ(captions[0], (cpu < 1024 ? "Flash操作 ..." : "MEMORY_PACK操作 ..."));
      Settle();
      EXPECT_EQ(Word("R4052"), testRun ? 0x5530 : 0) << cpu;
    }
  }
}

TEST_F(FlashWizard, NewerFamilyReadsBackRangesAndLoadMode) {
  const struct {
    uint16_t loadMode, count;
    int rows;
    // No row calls Connect, so these cases run against the controller the base fixture sets up,
    // which the wizard treats as the newer family. Four is the limit here, so a count of 5 lists
    // nothing, yet the load mode is still taken from R4046.
    bool once;
  } cases[] = {{0x5530, 2, 2, true}, {0, 4, 4, false}, {0x5530, 5, 0, true}};
  for (const auto& c : cases) {
    Set("R4046", c.loadMode);
    Set("R4030", 0xA66A);
    Set("R4031", c.count);
    for (int i = 0; i < 4; ++i) {
      // Length first, then start. For i = 1 the pair is 2 and 5010, so the second row ends at
      // R5011.
      Set(("R" + std::to_string(4032 + 2 * i)).c_str(), 2);
      Set(("R" + std::to_string(4033 + 2 * i)).c_str(), uint16_t(5000 + 10 * i));
    }
    TFormFlash& w = Open();
    EXPECT_EQ(w.windowTitle(), "MEMORY_PACK操作 ...");
    EXPECT_EQ(w.RadioButtonWrite->text(), "将程序及缓存器烧录至MEMORY_PACK");
    Next();
    ASSERT_EQ(Page(), 2) << "the newer family has no chip page";
    EXPECT_EQ(Rows(), c.rows) << c.count;
    EXPECT_TRUE(w.RadioButtonRegBack->isChecked());
    EXPECT_EQ(w.RadioButtonOneBack->isChecked(), c.once);
    // The box with the load mode is hidden when there are no ranges, but its buttons keep what was
    // read: the last case has no rows and still has load-once checked.
    EXPECT_EQ(w.GroupBoxRegBack->isHidden(), c.rows == 0);
    EXPECT_EQ(w.BitBtnAdd->isEnabled(), c.rows < 4) << "a fifth row is refused";
    if (c.rows > 0) {
      EXPECT_EQ(w.ListViewItem->topLevelItem(1)->text(1), "R5011");
    }
    QTest::mouseClick(w.BitBtnProir, Qt::LeftButton);
    // Going back skips the chip page, just as going forward did.
    EXPECT_EQ(Page(), 0);
  }
}

TEST_F(FlashWizard, NewerFamilyBurnsTheRangesWithTheLoadMode) {
  Connect(1100, 0);
  Keys({"R4030", "R4031", "R4032", "R4033", "R4046", "R4052"});
  // A leftover length without a stored header. It must not appear as a row, and the burn has to
  // replace it with 8.
  Set("R4032", 0x7777);
  TFormFlash& w = Open();
  Next();
  ASSERT_EQ(Rows(), 0);
  EXPECT_TRUE(w.GroupBoxRegBack->isHidden()) << "nothing to load";
  AddRange("R100", "8");
  EXPECT_FALSE(w.GroupBoxRegBack->isHidden());
  w.RadioButtonOneBack->click();
  FinishWait(Key("R4052"));
  Next();
  EXPECT_FALSE(w.isVisible());
  Settle();
  // The 0x556A in R4052 is the status that FinishWait stored over the command, which is why the
  // command itself is checked through commandSeen. R100 with 8 is stored as length 8 and start
  // 100.
  const std::pair<const char*, uint16_t> want[] = {{"R4046", 0x5530}, {"R4030", 0xA66A}, {"R4031", 1},
                                                   {"R4032", 8},      {"R4033", 100},    {"R4052", 0x556A}};
  for (const auto& [ref, value] : want) EXPECT_EQ(Word(ref), value) << ref;
  EXPECT_EQ(commandSeen, 0x5560);

  // Without ranges: an empty header, and a load-once mode taken back.
  Set("R4046", 0x5530);
  // Spoils the header left by the first burn, so the second wizard starts with no rows although
  // the old count and range are still in the registers.
  Set("R4030", 0);
  // This destroys the wizard that w refers to, so the rest of the test goes through the fixture's
  // helpers.
  Open();
  Next();
  FinishWait(Key("R4052"));
  Next();
  Settle();
  EXPECT_EQ(Word("R4046"), 0);
  EXPECT_EQ(Word("R4030"), 0);
  EXPECT_EQ(Word("R4031"), 0);
  EXPECT_EQ(Word("R4032"), 0);
}

TEST_F(FlashWizard, NewerFamilyClearsAtOnce) {
  Keys({"R4052"});
  TFormFlash& w = Open();
  w.RadioButtonClear->click();
  EXPECT_EQ(w.RadioButtonClear->text(), "清除MEMORY_PACK");
  EXPECT_EQ(w.BitBtnNext->text(), "开始");
  // The command and the status share one key here, and 0x5554 makes the clear end with the failure
  // message although the command was written as usual.
  FinishWait(Key("R4052"), 0x5554);
  boxes.clear();
  Next();
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(commandSeen, 0x5550);
  EXPECT_EQ(waitTitle, "清除中 请稍候 ...");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "清除MEMORY_PACK失败!");
}

TEST_F(FlashWizard, SystemBackupByController) {
  // The cases sit on two borders. At 1057 the backup goes through the header registers and from
  // 1058 it is sent as a 3B command. From 1094 the user can leave out the PLC ID, and that choice
  // uses the registers again.
  const struct {
    uint16_t cpu;
    bool withoutId;  // the backup without the PLC ID chosen
    bool refuse3B;
    bool registers;   // the header and the command written, no "3B"
    const char* box;  // nullptr: none
  } cases[] = {
      {1057, false, false, true, nullptr},
      {1058, false, false, false, nullptr},
      {1058, false, true, false, "PLC未接受写入的数值!"},
      {1094, true, false, true, nullptr},
      {1094, false, false, false, nullptr},
  };
  for (const auto& c : cases) {
    Connect(c.cpu, 0);
    Listen();
    Keys({"R4030", "R4031", "R4032", "R4052"});
    // Neither a header nor anything the wizard writes, so finding it unchanged after the burn
    // shows that the registers were left alone.
    Set("R4030", 0x1111);
    Set("R4052", 0x5560);
    {
      std::lock_guard<std::mutex> lock(controller->mutex);
      controller->refuseCommand = c.refuse3B ? "3B" : "";
      // A single refusal is enough for the one 3B sent in this case; the other cases clear the
      // setting again.
      controller->refusalsLeft = c.refuse3B ? 1 : 0;
    }
    TFormFlash& w = Open();
    Next();
    EXPECT_EQ(w.RadioButtonSysBackN->isHidden(), c.cpu < 1094);
    EXPECT_EQ(w.RadioButtonSysBack->text(), (c.cpu < 1094 ? "系统备份" : "系统备份(含PLC ID)"));
    (c.withoutId ? w.RadioButtonSysBackN : w.RadioButtonSysBack)->click();
    EXPECT_FALSE(w.BitBtnAdd->isEnabled()) << "no ranges with a backup";
    EXPECT_FALSE(w.GroupBoxRegBack->isHidden());
    {
      std::lock_guard<std::mutex> lock(seenMutex);
      // Forgets the traffic from opening the wizard, so the search below covers what the burn
      // sent.
      seen.clear();
    }
    // A refused command stops before the wait box opens, so a step queued for it would be left
    // over.
    if (!c.box) FinishWait(Key("R4052"));
    boxes.clear();
    captions.clear();
    Next();
    EXPECT_EQ(w.isVisible(), c.refuse3B) << c.cpu << ": a burn not taken leaves the wizard open";
    Settle();
    EXPECT_EQ(SeenBody("3B5A3C"), !c.registers) << c.cpu;
    EXPECT_EQ(Word("R4030"), c.registers ? 0xA66A : 0x1111) << c.cpu;
    if (c.registers) {
      EXPECT_EQ(Word("R4031"), 1);
      // A backup is stored as one entry with 0x7FF7 where a range would have its length.
      EXPECT_EQ(Word("R4032"), 0x7FF7);
      EXPECT_EQ(commandSeen, 0x5560);
    }
    if (c.box) {
      ASSERT_EQ(boxes.size(), 1u) << c.cpu;
      EXPECT_EQ(boxes[0], c.box);
    }
  }
}

TEST_F(FlashWizard, AStoredBackupWithoutIdIsShownSo) {
  Connect(1100, 0);
  Listen();
  Set("R4030", 0xA66A);
  Set("R4031", 1);
  Set("R4032", 0x7FF7);
  for (const uint8_t byte2 : {uint8_t(0x80), uint8_t(0x00)}) {
    {
      std::lock_guard<std::mutex> lock(controller->mutex);
      // Connect ran once before the loop, so the two outcomes depend on the status byte being read
      // again after this change.
      controller->statusByte2 = byte2;
    }
    TFormFlash& w = Open();
    Next();
    // The stored header is the same in both rounds. With 0x80 in the status byte the backup is
    // shown as holding the ID, and with 0 as one without it.
    EXPECT_EQ(w.RadioButtonSysBack->isChecked(), byte2 != 0) << int(byte2);
    EXPECT_EQ(w.RadioButtonSysBackN->isChecked(), byte2 == 0) << int(byte2);
    // The backup entry is counted in R4031 but must not be listed as a range of registers.
    EXPECT_EQ(Rows(), 0);
  }
}

TEST_F(FlashWizard, PasswordAndPlcIdAreAskedUntilTaken) {
  Connect(1100, 0);
  Listen();
  Keys({"R4030", "R4052"});
  {
    std::lock_guard<std::mutex> lock(controller->mutex);
    controller->statusByte2 = 0x85;  // a program password and a PLC ID
  }
  TFormFlash& w = Open();
  Next();
  w.RadioButtonSysBack->click();
  // The steps are used in the order they are queued: a wrong password, which brings the prompt
  // back, the right one, the PLC ID, and last the wait box. A single Next() runs through all four.
  EnterSecret("WRONG");
  EnterSecret("ABC");
  EnterSecret("ID7");
  FinishWait(Key("R4052"));
  boxes.clear();
  Next();
  EXPECT_FALSE(w.isVisible());
  ASSERT_EQ(secretCaptions.size(), 3u);
  EXPECT_EQ(secretCaptions[0], "输入程序密码");
  EXPECT_EQ(secretCaptions[2], "输入PLC ID");
  ASSERT_GE(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "程序密码错误!") << "the wrong password is reported";
  // The text goes out padded to eight characters, with a colon before the password and an 8 before
  // the ID.
  EXPECT_TRUE(SeenBody("255A3C:ABC     "));
  EXPECT_TRUE(SeenBody("255A3C8ID7     "));
  EXPECT_TRUE(SeenBody("3B5A3C"));
  // Once the password is taken, the controller object must no longer be waiting for one.
  EXPECT_FALSE(PLC->PasswordPending);
}

TEST_F(FlashWizard, ACancelledPasswordOffersTheBurnWithoutBackup) {
  for (const bool goOn : {false, true}) {
    Connect(1100, 0);
    Listen();
    Keys({"R4030", "R4031", "R4052"});
    Set("R4030", 0x1111);
    Set("R4052", 0x1234);
    {
      std::lock_guard<std::mutex> lock(controller->mutex);
      controller->statusByte2 = 0x84;
    }
    TFormFlash& w = Open();
    Next();
    w.RadioButtonSysBack->click();
    modal.Add([](QDialog& d) { d.reject(); });  // the password prompt cancelled
    // The wait box opens only if the user agrees to go on, so its step is queued for that round
    // alone.
    if (goOn) FinishWait(Key("R4052"));
    // Replies to the question box that follows the cancelled prompt.
    answer = goOn ? QMessageBox::Yes : QMessageBox::No;
    boxes.clear();
    Next();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes[0], "密码不正确,已取消系统备份功能,是否继续烧录?");
    // The choice falls back from backup to registers whichever way the question is answered.
    EXPECT_TRUE(w.RadioButtonRegBack->isChecked());
    EXPECT_EQ(w.isVisible(), !goOn);
    Settle();
    // Going on without a backup and without ranges writes an empty header, so R4030 becomes 0;
    // declining leaves the seeded 0x1111.
    EXPECT_EQ(Word("R4030"), goOn ? 0 : 0x1111);
    EXPECT_EQ(Word("R4031"), 0);
    if (goOn) {
      EXPECT_EQ(commandSeen, 0x5560);
    }
    EXPECT_FALSE(SeenBody("3B5A3C"));
  }
}

TEST_F(FlashWizard, StandaloneBurnChecksTheProgramState) {
  Listen();
  Keys({"R4030", "R4052"});
  Set("R4030", 0x1111);
  Set("R4052", 0x1234);
  {
    std::lock_guard<std::mutex> lock(controller->mutex);
    // This byte of the controller's memory is what makes the check below refuse the burn.
    controller->memory[12] = 0x00;
  }
  // Opened as not coming from the online window, the case in which the wizard looks at the program
  // state before it burns.
  TFormFlash& w = Open(false);
  Next();
  AddRange("D0", "10");
  boxes.clear();
  captions.clear();
  Next();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "程序状态设定为需透过[工具]-[MEMORY_PACK操作...]来进行备份");
  EXPECT_EQ(captions[0], "MEMORY_PACK信息");
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(Page(), 2) << "stays on the ranges";
  // The state was asked for from the controller and not taken from a value held locally.
  EXPECT_TRUE(SeenBody("115A3C18000000"));
  Settle();
  EXPECT_EQ(Word("R4030"), 0x1111) << "nothing more written";
  EXPECT_EQ(Word("R4052"), 0x1234);

  // The untouched state lets the burn go.
  {
    std::lock_guard<std::mutex> lock(controller->mutex);
    controller->memory[12] = 0xFF;
    controller->memory[19] = 0x07;
  }
  // The wizard stayed on the ranges page with D0 still listed, so pressing Next again is enough to
  // repeat the burn, this time up to the wait box.
  FinishWait(Key("R4052"));
  Next();
  EXPECT_FALSE(w.isVisible());
  Settle();
  EXPECT_EQ(Word("R4030"), 0xA66A);
}

}  // namespace

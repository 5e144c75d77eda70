// The Project menu's I/O configuration, memory allocation and read-only
// register commands on the real main form and program model, the dialog of
// the I/O configuration recorded, the controller a recording link.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "editor/dialogs/TFormInputName.h"
#include "frame/core/IOConfigWords.h"
#include "frame/core/ProgramState.h"
#include "hardware/TFormMemAllocation.h"
#include "model/ImageBytes.h"
#include "support/CommandFixture.h"
#include "support/MenuPick.h"
#include "tvutil/RefCodes.h"
#include "tvwin/BtnPanel.h"

namespace {

using namespace command_test;

// The result of StrToRRef is not checked. The text is a literal in these tests, and ref starts at
// 0xFFFF, the value that marks an absent register block further down.
uint16_t RRef(const char* text) {
  unsigned short ref = 0xFFFF;
  StrToRRef(text, ref);
  return ref;
}

// What the dialog was handed, and what it does to the buffers.
struct DialogCall {
  // The dialog receives its generation as a uint8_t, so -1 can never come from a real call.
  int generation = -1;
  AnsiString title;
  std::vector<AnsiString> modules;
  // A copy of the 128 register words as they stood before edit changed them.
  std::array<uint16_t, 128> regs{};
};

// Puts a recorder in place of the I/O configuration dialog. A test fills the image, sets edit and
// confirm, picks the command, then compares calls, the image and Writes() with what the command
// should have done.
class IOConfigCommands : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    NewProject(0x450);
    // The order inside matters: the incoming values are saved first and edit runs afterwards, so
    // calls shows what the command handed over and not what the test made of it. The returned
    // confirm plays the part of OK or Cancel.
    form->IOConfigDialog = [this](uint8_t generation, uint8_t* block, uint8_t* block2, uint16_t* regs,
                                  const IoModuleList* modules, const IoModuleNames*,
                                  const AnsiString& title) {
      DialogCall c;
      c.generation = generation;
      c.title = title;
      // A null module list is recorded as an empty one.
      if (modules) c.modules = *modules;
      std::copy_n(regs, 128, c.regs.begin());
      calls.push_back(c);
      if (edit) edit(block, block2, regs);
      return confirm;
    };
  }
  // The command chosen from the Project menu, as a user clicks it.
  void Pick(QAction* item) { menu_pick::Pick(form->MMProject, item); }
  // Register block references in the image and their records.
  void Configure() {
    // The references of the three register blocks sit at 254, 252 and 250, counting downwards, and
    // belong to ConfigRecords 0, 1 and 2. The 0xFFFF in the middle leaves block 2 unused.
    WriteWordLE(Image().Image + 254, RRef("R5000"));
    WriteWordLE(Image().Image + 252, 0xFFFF);
    WriteWordLE(Image().Image + 250, RRef("R5100"));
    // The two records are filled with different values, 1 and 3, so that a test can tell from a
    // word in the dialog's buffer which record it came from.
    Image().ConfigRecords[0] = {int16_t(RRef("R5000")), 16, std::vector<uint16_t>(iorecord::kFirstWords, 1)};
    Image().ConfigRecords[2] = {int16_t(RRef("R5100")), 7, std::vector<uint16_t>(7, 3)};
  }
  // The recorded link calls that send something to the controller, in their order. Reads and port
  // checks are left out, so an empty result means that nothing was sent.
  std::vector<std::string> Writes() const {
    std::vector<std::string> w;
    for (const std::string& c : link.calls)
      if (c.rfind("write ", 0) == 0 || c.rfind("sysblock", 0) == 0 || c.rfind("ioconfig", 0) == 0)
        w.push_back(c);
    return w;
  }

  std::vector<DialogCall> calls;
  // Stands for the user's changes to the two blocks and the registers. While it is empty, the
  // dialog returns its buffers unchanged.
  std::function<void(uint8_t*, uint8_t*, uint16_t*)> edit;
  bool confirm = true;
};

// Below OS 0x500 the generation follows the high digit of the version, and class 64 adds 16: 0x3F0
// gives 3 + 16 = 19. The lowest value is 2, so 0x100 gives 18 and not 17. Class 32 opens no
// dialog.
TEST_F(IOConfigCommands, GenerationAndTitleByModel) {
  // Four different names, so that each title shows which entry was used; the rows with an empty
  // title use none of them.
  form->Naming.Oem.IOTitleJqM = "JqM";
  form->Naming.Oem.IOTitleJqzM = "JqzM";
  form->Naming.Oem.IOTitleVksMA = "VksMA";
  form->Naming.Oem.IOTitleVksMC = "VksMC";
  struct Row {
    uint8_t modelClass;
    uint16_t os;
    int generation;  // -1: no dialog
    const char* title;
  };
  const Row rows[] = {
      {16, 0x550, 10, "JqM"}, {16, 0x520, 5, "JqzM"}, {16, 0x450, 4, "VksMA"},  {16, 0x350, 3, ""},
      {16, 0x200, 2, ""},     {64, 0x550, 5, "JqM"},  {64, 0x400, 20, "VksMC"}, {64, 0x3F0, 19, ""},
      {64, 0x100, 18, ""},    {32, 0x450, -1, ""},
  };
  for (const Row& r : rows) {
    calls.clear();
    PLC->ResetProgramState(r.modelClass, r.os);
    Pick(form->ActionIOConfig);
    SCOPED_TRACE(testing::Message() << int(r.modelClass) << " " << std::hex << r.os);
    if (r.generation < 0) {
      EXPECT_TRUE(calls.empty());
      continue;
    }
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].generation, r.generation);
    EXPECT_EQ(calls[0].title, r.title);
  }
}

TEST_F(IOConfigCommands, ConfirmedOfflineTheImageAndRecordsTakeTheDialogsWork) {
  Configure();
  form->IOModules->push_back(MakeModuleEntry("Vks-16X"));
  // The first block lies at image offset 256 and the second at offset 0, so block2 + 250 is the
  // reference of block 3. The registers are not one straight copy of the record: regs[0] belongs
  // to Words[64], but regs[20] to Words[94].
  edit = [](uint8_t* block, uint8_t* block2, uint16_t* regs) {
    block[10] = 0xAB;
    WriteWordLE(block2 + 250, 0xFFFF);  // block 3 given up
    regs[0] = 7;
    regs[20] = 9;
  };
  Pick(form->ActionIOConfig);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].modules, std::vector<AnsiString>{"Vks-16X"});
  EXPECT_EQ(calls[0].regs[2], 1);
  EXPECT_EQ(calls[0].regs[96], 3);
  EXPECT_EQ(Image().Image[256 + 10], 0xAB);
  EXPECT_EQ(Image().ConfigRecords[0].Words[64], 7);
  EXPECT_EQ(Image().ConfigRecords[0].Words[94], 9);
  // Ref is stored as a signed 16-bit value, so without the cast the 0xFFFF would compare as -1 and
  // fail.
  EXPECT_EQ(uint16_t(Image().ConfigRecords[2].Ref), 0xFFFF);
  EXPECT_EQ(Image().ConfigRecords[2].Count, 0);
  EXPECT_TRUE(form->Modified);
  EXPECT_TRUE(PLC->FlashPending[1]) << "configuration";
  EXPECT_TRUE(Writes().empty());
}

TEST_F(IOConfigCommands, CancelLeavesImageRecordsAndControllerUntouched) {
  Configure();
  link.connected = true;
  form->LinkState = 2;
  // The controller's registers hold 5 where the image's record holds 1, which shows below that the
  // dialog was given the controller's values.
  for (int i = 0; i < 16; ++i) link.registers[RecordingLink::At("R5000", i)] = 5;
  // The full 64 KB are compared afterwards, so a stray write outside the configuration area is
  // noticed too.
  const std::vector<uint8_t> image(Image().Image, Image().Image + 0x10000);
  const std::vector<uint16_t> words = Image().ConfigRecords[0].Words;
  edit = [](uint8_t* block, uint8_t*, uint16_t* regs) {
    block[0] = 1;
    regs[0] = 1;
  };
  confirm = false;
  Pick(form->ActionIOConfig);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].regs[2], 5);  // read back from the controller
  EXPECT_TRUE(std::equal(image.begin(), image.end(), Image().Image));
  EXPECT_EQ(Image().ConfigRecords[0].Words, words);
  EXPECT_TRUE(Writes().empty());
  EXPECT_FALSE(form->Modified);
}

TEST_F(IOConfigCommands, ARunningControllerIsAskedOnlyForARealChange) {
  struct Row {
    const char* name;
    uint16_t os;
    int byte;  // of the first block, -1 none
    bool asked;
  };
  // A changed byte 169 alone does not count as a change for the question, while the 0x500 family
  // and the old layout ask even when nothing was changed.
  const Row rows[] = {
      {"unchanged", 0x450, -1, false},
      {"byte 169 only", 0x450, 169, false},
      {"byte 10", 0x450, 10, true},
      {"0x500 family unchanged", 0x520, -1, true},
      {"old layout unchanged", 0x350, -1, true},
  };
  link.runEdit = false;  // the user refuses
  for (const Row& r : rows) {
    // Each row needs a fresh project, because a Modified mark left by the row before would pass
    // for its result.
    NewProject(r.os);
    edit = [byte = r.byte](uint8_t* block, uint8_t*, uint16_t*) {
      // Flipping all bits changes the byte whatever it held; a fixed value could match it and
      // leave nothing changed.
      if (byte >= 0) block[byte] ^= 0xFF;
    };
    Pick(form->ActionIOConfig);
    // Refused: nothing taken, the project stays unmodified.
    EXPECT_EQ(form->Modified, !r.asked) << r.name;
  }
}

TEST_F(IOConfigCommands, D4042IsClearedWithoutAnalogSettingsOrModule) {
  Configure();
  // Zeros everywhere mean no analog settings, so only the module list can decide whether D4042 is
  // kept.
  Image().ConfigRecords[0].Words.assign(iorecord::kFirstWords, 0);
  Image().ConfigRecords[0].Words[130] = 4;  // D4042
  Pick(form->ActionIOConfig);
  EXPECT_EQ(Image().ConfigRecords[0].Words[130], 0);
  Image().ConfigRecords[0].Words[130] = 4;
  form->IOModules->push_back(MakeModuleEntry("Vks-6AD-X"));
  Pick(form->ActionIOConfig);
  EXPECT_EQ(Image().ConfigRecords[0].Words[130], 4);
}

TEST_F(IOConfigCommands, ConnectedTheRegistersGoToTheController) {
  Configure();
  // Configure leaves block 2 unused; with a reference here all three blocks are written.
  WriteWordLE(Image().Image + 252, RRef("R5050"));
  link.connected = true;
  form->LinkState = 5;
  edit = [](uint8_t*, uint8_t*, uint16_t* regs) {
    regs[3] = 12;  // eight entries at most
    regs[65] = 0;  // at least one
    regs[97] = 2;
  };
  Pick(form->ActionIOConfig);
  // The segment covers offsets 250 to 505 and goes out in two halves of 128 bytes. The last number
  // of a register write is a count: D4006 to D4042 are 37 registers.
  EXPECT_EQ(Writes(), (std::vector<std::string>{"ioconfig 250 128", "ioconfig 378 128", "write R4009 1",
                                                "write R4015 1", "write R5000 12", "write D4006 37",
                                                "write D4071 5", "write R5050 5", "write R5100 5"}));
  // Over a serial link the segment goes in one piece.
  link.calls.clear();
  form->LinkState = 2;
  Pick(form->ActionIOConfig);
  ASSERT_FALSE(Writes().empty());
  EXPECT_EQ(Writes()[0], "ioconfig 250 256");
  EXPECT_EQ(Writes()[1], "write R4009 1");
  link.calls.clear();
  NewProject(0x350);
  link.connected = true;
  Pick(form->ActionIOConfig);
  // The old layout goes down as a system block, without separate register writes.
  EXPECT_EQ(Writes(), std::vector<std::string>{"sysblock 2"});
}

TEST_F(IOConfigCommands, AnotherPortEditingStopsTheConfigurationCommands) {
  Configure();
  link.connected = true;
  form->LinkState = 2;
  link.editPortTaken = true;
  edit = [](uint8_t* block, uint8_t*, uint16_t*) { block[10] = 0xAB; };
  Pick(form->ActionIOConfig);
  ASSERT_EQ(calls.size(), 1u) << "the port is checked after the dialog";
  EXPECT_TRUE(link.Called("editport"));
  EXPECT_NE(Image().Image[256 + 10], 0xAB);
  EXPECT_TRUE(Writes().empty());
  EXPECT_FALSE(form->Modified);

  // With a count of zero the ROR command would normally ask whether to set one. That no box
  // appears shows that the port is checked before that question.
  Image().SetRORSize(0);
  for (QAction* a : {form->ActionMemAllocation, form->ActionROR}) {
    link.calls.clear();
    Pick(a);
    EXPECT_EQ(link.calls, std::vector<std::string>{"editport"}) << a->objectName().toStdString();
  }
  EXPECT_TRUE(modal.shown.empty());
  EXPECT_TRUE(boxes.empty()) << "the controller reports the taken port itself";
  EXPECT_FALSE(form->Modified);
}

TEST_F(IOConfigCommands, RORCountOfThe0x500Family) {
  NewProject(0x520);
  // Builds the handler that plays the user. Selecting the old text first makes the typed number
  // replace it and not extend it.
  auto type = [](const char* text) {
    return [text](QDialog& d) {
      auto& f = static_cast<TFormInputName&>(d);
      EXPECT_EQ(f.windowTitle(), QString::fromUtf8("只读缓存器"));
      EXPECT_EQ(f.LabelName->text(), QString::fromUtf8("设定ROR数量"));
      f.EditName->selectAll();
      QTest::keyClicks(f.EditName, text);
      f.TvBtnPanel->OkButton()->click();
    };
  };
  const uint16_t ror = Image().GetRORSize();
  // One above the limit of 256: the count is refused with a box and the image keeps its old value.
  modal.Add(type("257"));
  Pick(form->ActionMemAllocation);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, QString::fromUtf8("ROR使用超过%d个").replace("%d", "256"));
  EXPECT_EQ(boxes[0].caption, QString::fromUtf8("只读缓存器"));
  EXPECT_EQ(boxes[0].icon, QMessageBox::Critical);
  EXPECT_EQ(Image().GetRORSize(), ror);
  EXPECT_FALSE(form->Modified);

  modal.Add(type("100"));
  Pick(form->ActionMemAllocation);
  EXPECT_EQ(Image().GetRORSize(), 100);
  EXPECT_EQ(form->RORSize, 100);
  EXPECT_EQ(Image().GetTimer01Count(), 150);
  EXPECT_TRUE(form->Modified);
  EXPECT_FALSE(link.Called("download"));

  // Connected to a small controller of the family: fewer 0.1 s timers, and
  // the changed program goes down at once.
  link.connected = true;
  link.cpu = 0x520;
  form->LinkState = 2;
  modal.Add(type("50"));
  Pick(form->ActionMemAllocation);
  EXPECT_EQ(Image().GetRORSize(), 50);
  EXPECT_EQ(Image().GetTimer01Count(), 64);
  EXPECT_TRUE(link.Called("download"));
}

TEST_F(IOConfigCommands, MemoryAllocationDialogPresetAndApplied) {
  // Preset to a recognisable value that the test never types, so the dialog must both show it and
  // hand it back unchanged.
  Image().SetRetentiveMCount(12);
  modal.Add([](QDialog& d) {
    auto& f = static_cast<TFormMemAllocation&>(d);
    EXPECT_EQ(f.EditInCoilCnt->text(), "12");
    f.EditReadOnlyCnt->selectAll();
    QTest::keyClicks(f.EditReadOnlyCnt, "64");
    f.BitBtnOK->click();
  });
  Pick(form->ActionMemAllocation);
  EXPECT_EQ(Image().GetRORSize(), 64);
  EXPECT_EQ(Image().GetRetentiveMCount(), 12);
  EXPECT_EQ(form->RORSize, 64);
  EXPECT_TRUE(PLC->FlashPending[1]) << "configuration";
}

// After an allocation the register information shows the new allocation,
// in both forms of the command; a cancelled one shows nothing more. The
// read-only register count of the 0x500 family is typed in upper case, and
// the shared entry returns to its normal case afterwards.
TEST_F(IOConfigCommands, TheRegisterInformationFollowsAnAllocation) {
  struct Case {
    const char* name;
    uint16_t os;
    bool confirm;
    std::vector<QString> shown;
  };
  const QString ror = QString::fromUtf8("只读缓存器"), allocation = QString::fromUtf8("内存配置"),
                information = QString::fromUtf8("单点及缓存器之配置");
  const Case kCases[] = {
      {"read-only registers of the 0x500 family", 0x520, true, {ror, information}},
      {"read-only registers, cancelled", 0x520, false, {ror}},
      {"the allocation dialog", 0x450, true, {allocation, information}},
      {"the allocation dialog, cancelled", 0x450, false, {allocation}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    NewProject(c.os);
    QString typed;
    modal.shown.clear();
    // One handler serves both dialogs. The pointer cast yields null for the allocation dialog,
    // while the reference cast below throws if yet another dialog turns up. The captured locals
    // outlive the handler's run inside Pick.
    modal.Add([&](QDialog& d) {
      if (auto* entry = dynamic_cast<TFormInputName*>(&d)) {
        entry->EditName->selectAll();
        // Typed only to see the letter turned into upper case; the real count replaces it before
        // OK.
        QTest::keyClicks(entry->EditName, "1b");
        typed = entry->EditName->text();
        entry->EditName->selectAll();
        QTest::keyClicks(entry->EditName, "64");
        if (c.confirm)
          entry->TvBtnPanel->OkButton()->click();
        else
          d.reject();
        return;
      }
      auto& f = dynamic_cast<TFormMemAllocation&>(d);
      if (c.confirm)
        f.BitBtnOK->click();
      else
        d.reject();
    });
    Pick(form->ActionMemAllocation);
    EXPECT_EQ(modal.shown, c.shown);
    // Only the confirmed 0x520 case types 64; the allocation dialog is confirmed with its presets.
    EXPECT_EQ(Image().GetRORSize() == 64, c.confirm && c.os == 0x520);
    if (c.os != 0x520) continue;
    EXPECT_EQ(typed, "1B");
    // The entry dialog still exists after closing and is shared, so a case setting left behind
    // would reach its next user.
    ASSERT_NE(FormInputName, nullptr);
    FormInputName->EditName->clear();
    QTest::keyClicks(FormInputName->EditName, "main");
    EXPECT_EQ(FormInputName->EditName->text(), "main") << "the entry's case is normal again";
  }
}

TEST_F(IOConfigCommands, RORTableAsksForACountFirst) {
  Image().SetRORSize(0);
  answers = {QMessageBox::No};
  Pick(form->ActionROR);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, QString::fromUtf8("只读缓存器数量未设定,是否要设定?"));
  EXPECT_TRUE(modal.shown.empty());
  EXPECT_TRUE(form->RORMarks.empty());

  // No handler is queued for the allocation dialog, so it is cancelled, the count stays zero and
  // the table does not open.
  answers = {QMessageBox::Yes};
  Pick(form->ActionROR);  // the allocation dialog, cancelled: still none
  EXPECT_EQ(modal.shown.size(), 1u);
  EXPECT_TRUE(form->RORMarks.empty());

  Image().SetRORSize(10);
  Pick(form->ActionROR);
  // The number of marks is fixed and does not follow the count of 10.
  EXPECT_EQ(form->RORMarks.size(), 3072u);
}

TEST_F(IOConfigCommands, UpdateRules) {
  form->UpdateConfigActions();
  EXPECT_TRUE(form->ActionIOConfig->isEnabled());
  // The program password locks the three commands that touch the configuration, but not the power
  // calculation.
  PLC->PasswordFlags[kProgramPassword] = true;
  form->UpdateConfigActions();
  for (QAction* a : {form->ActionIOConfig, form->ActionMemAllocation, form->ActionROR})
    EXPECT_FALSE(a->isEnabled());
  EXPECT_TRUE(form->ActionPowerCalculate->isEnabled());
  form->LinkState = 0;
  form->UpdateConfigActions();
  EXPECT_TRUE(form->ActionPowerCalculate->isEnabled());
  EXPECT_FALSE(form->ActionAddModul->isEnabled());
}

}  // namespace

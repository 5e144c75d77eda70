// The expansion-module commands of the Project menu and of the project
// tree's popup on the real main form: the module list, the special modules'
// code block, the removal and order dialogs, the controller's analog code,
// the power calculator, and the list and configuration kept in the project file.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <optional>

#include "frame/TFormDockProjView.h"
#include "frame/TFormSectionSeq.h"
#include "frame/core/IOConfigWords.h"
#include "hardware/TFormIOSel.h"
#include "hardware/TFormPowCalcu.h"
#include "hardware/TFormSetModul.h"
#include "hardware/core/ModuleDatabase.h"
#include "model/ImageBytes.h"
#include "support/CommandFixture.h"
#include "support/HardwareFixture.h"
#include "support/MenuPick.h"
#include "support/TreePopup.h"
#include "tvutil/RefCodes.h"
#include "tvwin/BtnPanel.h"

namespace {

using namespace command_test;

class ModuleCommands : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    // The form again, over a database with expansion modules.
    form.reset();
    // The file has to be complete and closed before the new form is built, since the form's
    // catalogue comes from it.
    QFile f(ProgramDir() + "/Modules.ini");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(hardware_test::kModulesIni);
    f.close();
    // The database adds to what it holds; it reads this one alone.
    ::Modules.Types.clear();
    ::Modules.AllModules.clear();
    form = std::make_unique<TQuillon>();
    form->CommandLink = &link;
    form->Views = &views;
    // The host is taken as a copy, changed and set back, so the new form's other entries stay as
    // they are and only the link and the status bar are replaced.
    ModelHost host = PLC->Host();  // the new form's, with its module catalogue
    host.link = &link;
    host.statusBar = &link;
    PLC->SetHost(host);
    Quillon = form.get();
    FormDockProjView = new TFormDockProjView();
    PLC->ClearProgram();
    // The second value decides which commands are open: with 0x350 in its place ActionAddModul is
    // disabled, as PopupCommandsFollowTheUpdateRules checks.
    PLC->ResetProgramState(16, 0x550);
    form->ModelName = "Jq-30M";  // a main unit only this database holds
    form->LinkState = 1;
    form->Modified = false;
    FormDockProjView->NewTree("P [Jq-30M]");
  }
  // The view goes before the form, and the global Quillon is cleared so that it doesn't point to a
  // destroyed form when the base class cleans up.
  void TearDown() override {
    delete FormDockProjView;
    form.reset();
    Quillon = nullptr;
    CommandTest::TearDown();
  }

  // The actions are updated first because tests change the link, the model name or the list
  // directly, and the enabled states must match before the item is picked.
  void Pick(QAction* item) {
    form->UpdateConfigActions();
    menu_pick::Pick(form->MMProject, item);
  }
  // The tree's popup on a fixed node, and one of its commands clicked.
  void Popup(int node, const char* name) {
    form->UpdateConfigActions();
    tree_popup::Click(node, name);
  }
  // Replaces the module list by adding each name through the form's own code, which also fills the
  // code block. Inside the class this name hides the global database, which is why SetUp writes
  // ::Modules.
  void Modules(std::initializer_list<const char*> names) {
    form->IOModules->clear();
    for (const char* n : names) form->ProcAddModulExecute(n);
  }
  std::vector<AnsiString> Names() const {
    std::vector<AnsiString> out;
    for (const TModuleEntry& e : *form->IOModules) out.push_back(ModuleEntryText(e));
    return out;
  }
  // Count and entries of the module-code block.
  std::vector<uint16_t> Block() const {
    // Word 1 holds the count and the entries start at word 4. With a count of 2 and the entries 21
    // and 2070 the result is {2, 21, 2070}.
    const std::vector<uint16_t>& w = Image().ConfigRecords[0].Words;
    // Four leading words and eight entries make 12. A shorter record gives an empty vector, which
    // differs from the {0} of a block without entries.
    if (w.size() < 12) return {};
    std::vector<uint16_t> out{w[1]};
    out.insert(out.end(), w.begin() + 4, w.begin() + 4 + w[1]);
    return out;
  }
  // The cast is unchecked, so this step may only be queued for a command that opens the removal or
  // order dialog.
  static ModalSteps::Step Choose(int row) {
    return [row](QDialog& d) {
      auto& f = static_cast<TFormSectionSeq&>(d);
      f.ListBoxItem->setCurrentRow(row);
      f.BitBtnOk->click();
    };
  }
  TPLCMem& Image() const { return *PLC->ProjectMem; }
};

// Not every module gets an entry: Vks-16X has none, Vks-TC6 gives 21, and Vks-RTD6 gives 22 with
// 0x800 added. Entries follow the order of the list.
TEST_F(ModuleCommands, AddingModulesFillsTheCodeBlock) {
  struct Row {
    std::vector<const char*> names;
    std::vector<uint16_t> block;  // count, then the entries
  };
  const Row rows[] = {
      {{"Vks-TC6", "Vks-16X", "Vks-RTD6"}, {2, 21, 0x800 + 22}},
      {{"Vks-NTC6", "Vks-2LC", "Vks-2LCH", "Vks-2LCHH", "Vks-3SSI", "Jq-6AD", "Jq-6TC", "Jq-6RTD"}, {0}},
      {{"Vks-2ARTD4", "Vks-1LC", "Vks-NTC16"}, {3, 0x800 + 27, 0x800 + 30, 0x800 + 29}},
      {{"Vks-TC6", "Vks-TC6", "Vks-TC6", "Vks-TC6", "Vks-TC6", "Vks-TC6", "Vks-TC6", "Vks-TC6", "Vks-TC2"},
       {8, 21, 21, 21, 21, 21, 21, 21, 21}},
  };
  for (const Row& r : rows) {
    // The words are zeroed for each row, count included, so entries of the previous row can't
    // carry over.
    Image().ConfigRecords[0].Words.assign(iorecord::kFirstWords, 0);
    form->IOModules->clear();
    for (const char* n : r.names) form->ProcAddModulExecute(n);
    // The last row adds nine modules: all nine are listed, but the block stops at eight entries
    // and Vks-TC2 gets none.
    EXPECT_EQ(form->IOModules->size(), r.names.size());
    EXPECT_EQ(Block(), r.block) << r.names[0];
  }
  EXPECT_TRUE(form->Modified);
}

TEST_F(ModuleCommands, AddThroughTheModuleDialog) {
  modal.Add([](QDialog& d) {
    auto& f = static_cast<TFormSetModul&>(d);
    EXPECT_EQ(f.StaticText1->text(), "1");
    const int at = f.ComboBoxName->findText("Jq-6TC");
    ASSERT_GE(at, 0);
    f.ComboBoxName->setCurrentIndex(at);
    f.BitBtnOK->click();
    // If OK didn't close the dialog, it is rejected here so the modal run ends and the test can go
    // on to fail on its checks.
    if (f.isVisible()) f.reject();
  });
  Pick(form->ActionAddModul);
  EXPECT_EQ(Names(), std::vector<AnsiString>{"Jq-6TC"});
  // Jq-6TC is listed without an entry, so the count stays 0.
  EXPECT_EQ(Block(), std::vector<uint16_t>{0});
  // The tree lists it under the project's I/O.
  EXPECT_EQ(FormDockProjView->FindFixedNode(22)->childCount(), 2);
}

TEST_F(ModuleCommands, AnUnknownMainUnitShowsNoDialog) {
  // The name isn't in the test database, so the command has to stop before it opens the dialog or
  // touches the list.
  form->ModelName = "Nope-1";
  Pick(form->ActionAddModul);
  EXPECT_TRUE(modal.shown.empty());
  EXPECT_TRUE(form->IOModules->empty());
}

TEST_F(ModuleCommands, RemovingTheThirdOfFiveSpecialModules) {
  Modules({"Vks-TC6", "Vks-16X", "Vks-RTD6", "Vks-TC16", "Vks-NTC6", "Vks-RTD16", "Vks-TC2"});
  // Seven modules but five entries, because Vks-16X and Vks-NTC6 have none. List row and entry
  // position therefore differ: Vks-TC16 is row 3 but entry 2, both counted from 0.
  ASSERT_EQ(Block(), (std::vector<uint16_t>{5, 21, 0x800 + 22, 23, 0x800 + 24, 25}));
  modal.Add([](QDialog& d) {
    auto& f = static_cast<TFormSectionSeq&>(d);
    EXPECT_EQ(f.windowTitle(), QString::fromUtf8("模块移除"));
    EXPECT_TRUE(f.BitBtnUp->isHidden());
    EXPECT_TRUE(f.BitBtnDown->isHidden());
    EXPECT_EQ(f.ListBoxItem->count(), 7);
    f.ListBoxItem->setCurrentRow(3);  // Vks-TC16, the third with an entry
    f.BitBtnOk->click();
  });
  Pick(form->ActionDelModul);
  EXPECT_EQ(Names(),
            (std::vector<AnsiString>{"Vks-TC6", "Vks-16X", "Vks-RTD6", "Vks-NTC6", "Vks-RTD16", "Vks-TC2"}));
  // Entry 23 is gone, the two after it have moved up and the count has dropped from 5 to 4.
  // Removing by list row would have taken 0x800 + 24 instead.
  EXPECT_EQ(Block(), (std::vector<uint16_t>{4, 21, 0x800 + 22, 0x800 + 24, 25}));

  // A module without an entry takes none with it.
  modal.Add(Choose(3));  // Vks-NTC6
  Pick(form->ActionDelModul);
  EXPECT_EQ(Block(), (std::vector<uint16_t>{4, 21, 0x800 + 22, 0x800 + 24, 25}));
  // Cancel leaves the list at five, the seven modules less the two removed above.
  modal.Add([](QDialog& d) { static_cast<TFormSectionSeq&>(d).BitBtnCancel->click(); });
  Pick(form->ActionDelModul);
  EXPECT_EQ(form->IOModules->size(), 5u);
}

TEST_F(ModuleCommands, ReorderingCarriesEachCodeWithItsModule) {
  Modules({"Vks-TC6", "Vks-16X", "Vks-RTD6", "Vks-TC16"});
  modal.Add([](QDialog& d) {
    auto& f = static_cast<TFormSectionSeq&>(d);
    EXPECT_FALSE(f.BitBtnUp->isHidden());
    EXPECT_EQ(f.ListBoxItem->item(2)->text(), "3.Vks-RTD6");
    f.ListBoxItem->setCurrentRow(3);
    // The row is set once and Up is clicked three times, so the selection has to follow the module
    // from row 3 to row 0.
    f.BitBtnUp->click();
    f.BitBtnUp->click();
    f.BitBtnUp->click();  // Vks-TC16 first
    f.BitBtnOk->click();
  });
  Pick(form->ActionAdjModul);
  EXPECT_EQ(Names(), (std::vector<AnsiString>{"Vks-TC16", "Vks-TC6", "Vks-16X", "Vks-RTD6"}));
  // Code 23 moves from third to first along with Vks-TC16. Vks-16X changes its row too, but has no
  // entry to move.
  EXPECT_EQ(Block(), (std::vector<uint16_t>{3, 23, 21, 0x800 + 22}));
}

TEST_F(ModuleCommands, ThePLCPopupWritesTheAnalogCodeAndLeavesTheBlock) {
  Modules({"Vks-TC6", "Jq-L4AD", "Vks-16X"});
  link.connected = true;
  link.cpu = 0x550;
  form->LinkState = 2;
  // Kept to show that this removal, unlike the one in the Project menu, changes the list and not
  // the block.
  const std::vector<uint16_t> block = Block();
  // A value other than 0, so that the clearing write can be seen in the register afterwards.
  link.registers["D4071"] = 0x5A04;
  modal.Add([](QDialog& d) {
    auto& f = static_cast<TFormSectionSeq&>(d);
    ASSERT_EQ(f.ListBoxItem->count(), 1);  // only modules with an analog code
    EXPECT_EQ(f.ListBoxItem->item(0)->text(), "Jq-L4AD");
    f.ListBoxItem->setCurrentRow(0);
    f.BitBtnOk->click();
  });
  Popup(23, "ActionDelModulPLCIO");
  EXPECT_TRUE(link.Called("write D4071 1"));
  EXPECT_EQ(link.registers["D4071"], 0);
  EXPECT_EQ(Names(), (std::vector<AnsiString>{"Vks-TC6", "Vks-16X"}));
  EXPECT_EQ(Block(), block);
}

TEST_F(ModuleCommands, PopupCommandsFollowTheUpdateRules) {
  form->UpdateConfigActions();
  EXPECT_TRUE(form->ActionAddModul->isEnabled());
  EXPECT_FALSE(form->ActionDelModul->isEnabled());
  EXPECT_FALSE(form->ActionSamePLCModul->isEnabled());
  EXPECT_FALSE(form->ActionAddModulPLCIO->isEnabled());
  Modules({"Vks-16X"});
  link.connected = true;
  // One below 0x550, the value at which the controller's own add and remove commands are enabled
  // further down.
  link.cpu = 0x54F;
  form->LinkState = 2;
  form->UpdateConfigActions();
  EXPECT_TRUE(form->ActionDelModul->isEnabled());
  // With a single module there is nothing to reorder, though it can be removed.
  EXPECT_FALSE(form->ActionAdjModul->isEnabled());
  EXPECT_TRUE(form->ActionSamePLCModul->isEnabled());
  EXPECT_FALSE(form->ActionAddModulPLCIO->isEnabled());
  link.cpu = 0x550;
  form->UpdateConfigActions();
  EXPECT_TRUE(form->ActionAddModulPLCIO->isEnabled());
  EXPECT_TRUE(form->ActionDelModulPLCIO->isEnabled());
  // Only the project's state changes here. The link still reports 0x550, yet adding is disabled.
  PLC->ResetProgramState(16, 0x350);
  form->UpdateConfigActions();
  EXPECT_FALSE(form->ActionAddModul->isEnabled());
}

TEST_F(ModuleCommands, AnAnalogDifferenceAsksWhichListFirst) {
  link.connected = true;
  form->LinkState = 2;
  // The first argument picks the side, true for the controller's modules and false for the
  // project's. The second is true for the main unit's row.
  FormDockProjView->AddModuleNode(true, true, "0.Jq-20M : DI:X0~X11,DO:Y0~Y7");
  FormDockProjView->AddModuleNode(true, false, "1.Jq-8X : DO:Y8~Y15");
  FormDockProjView->AddModuleNode(false, true, "0.Jq-20M : DI:X0~X11,DO:Y0~Y7");
  int dialogs = 0;
  // Takes the place of the configuration dialog: it counts its calls and returns false, so nothing
  // is accepted.
  form->IOConfigDialog = [&dialogs](uint8_t, uint8_t*, uint8_t*, uint16_t*, const IoModuleList*,
                                    const IoModuleNames*, const AnsiString&) {
    ++dialogs;
    return false;
  };
  // A digital module only the controller has: no question, the controller's registers read.
  Pick(form->ActionIOConfig);
  EXPECT_TRUE(modal.shown.empty());
  EXPECT_EQ(dialogs, 1);
  // rfind with position 0 matches only at the start of the string, so this looks for calls that
  // begin with "read ".
  EXPECT_TRUE(std::any_of(link.calls.begin(), link.calls.end(),
                          [](const std::string& c) { return c.rfind("read ", 0) == 0; }));
  // An analog module that differs.
  FormDockProjView->ClearModuleNodes(true);
  // Only the controller's side was cleared. The project still has its Jq-20M row, so the analog
  // Jq-6AD is the one difference.
  FormDockProjView->AddModuleNode(true, true, "0.Jq-20M : DI:X0~X11,DO:Y0~Y7");
  FormDockProjView->AddModuleNode(true, false, "1.Jq-6AD : IR:R3840~R3845");
  dialogs = 0;
  link.calls.clear();
  // The project's list: the configuration runs without reading the controller's registers.
  modal.Add([](QDialog& d) {
    auto& f = static_cast<TFormIOSel&>(d);
    f.RadioButtonProjIO->setChecked(true);
    f.TvBtnPanel1->OkButton()->click();
  });
  Pick(form->ActionIOConfig);
  ASSERT_EQ(modal.shown.size(), 1u);
  EXPECT_EQ(dialogs, 1);
  for (const std::string& c : link.calls) EXPECT_NE(c.rfind("read ", 0), 0u) << c;
  // The controller's list: its modules are loaded first.
  link.calls.clear();
  modal.Add([](QDialog& d) {
    auto& f = static_cast<TFormIOSel&>(d);
    f.RadioButtonFromPLCIO->setChecked(true);
    f.TvBtnPanel1->OkButton()->click();
  });
  Pick(form->ActionIOConfig);
  EXPECT_EQ(dialogs, 2);
  ASSERT_FALSE(link.calls.empty());
  // The order matters: the first call has to be a send, which fetches the controller's modules
  // before anything else is read.
  EXPECT_EQ(link.calls.front().rfind("send ", 0), 0u) << link.calls.front();
  // Cancelled: nothing more.
  modal.Add([](QDialog& d) { d.reject(); });
  Pick(form->ActionIOConfig);
  // The count is still 2 from the two runs before, so cancelling the question opened no
  // configuration.
  EXPECT_EQ(dialogs, 2);
}

// The module categories each caller of the add-module dialog offers, by the
// main unit's expansion flags: Jq-30M takes both kinds of expansion,
// Vks-60MA no modules (UnExp), Vks-24MA no boards (UnExpB).
TEST_F(ModuleCommands, EachCallerOffersTheCategoriesItsMainUnitTakes) {
  enum class Caller { Project, PlcPopup, Calculator };
  struct Offer {
    bool boards, io, iop, pow, com;
    // The defaulted comparison covers all five flags, which lets one EXPECT_EQ check the whole
    // offer.
    bool operator==(const Offer&) const = default;
  };
  struct Row {
    Caller caller;
    const char* mainUnit;
    Offer offer;
  };
  // clang-format off
  const Row rows[] = {
    {Caller::Project,    "Jq-30M",   {true,  true,  false, false, false}},
    {Caller::Project,    "Vks-60MA", {true,  false, false, false, false}},
    {Caller::Project,    "Vks-24MA", {false, true,  false, false, false}},
    {Caller::PlcPopup,   "Jq-30M",   {true,  false, false, false, false}},
    {Caller::PlcPopup,   "Vks-60MA", {true,  false, false, false, false}},
    {Caller::PlcPopup,   "Vks-24MA", {false, false, false, false, false}},
    {Caller::Calculator, "Jq-30M",   {true,  true,  true,  true,  true}},
    {Caller::Calculator, "Vks-60MA", {true,  false, false, false, true}},
    {Caller::Calculator, "Vks-24MA", {false, true,  true,  true,  true}},
  };
  // clang-format on
  link.connected = true;
  link.cpu = 0x550;
  form->LinkState = 2;
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.mainUnit) + " caller " + std::to_string(int(r.caller)));
    // Stays empty if the dialog never opens. That tells a missing dialog from one that offers
    // nothing, as expected for Vks-24MA from the controller's popup.
    std::optional<Offer> offered;
    QStringList listed;
    const ModalSteps::Step record = [&](QDialog& d) {
      auto& f = static_cast<TFormSetModul&>(d);
      offered = Offer{f.ShowBoards, f.ShowIO, f.ShowIOP, f.ShowPOW, f.ShowCOM};
      for (int i = 0; i < f.ComboBoxName->count(); ++i) listed << f.ComboBoxName->itemText(i);
      f.reject();
    };
    if (r.caller == Caller::Calculator) {
      // Two dialogs are nested here. The recording step is queued from inside the calculator's
      // step, just before the trigger, so it meets the add-module dialog opened on top.
      modal.Add([&](QDialog& d) {
        auto& calculator = static_cast<TFormPowCalcu&>(d);
        // The calculator goes by the main unit in its own box, so form->ModelName isn't set in
        // this branch.
        calculator.ComboBoxMainUnit->setEditText(r.mainUnit);
        modal.Add(record);
        calculator.PMAddModule->trigger();
        calculator.reject();
      });
      Pick(form->ActionPowerCalculate);
    } else {
      form->ModelName = r.mainUnit;
      modal.Add(record);
      if (r.caller == Caller::Project)
        Pick(form->ActionAddModul);
      else
        Popup(23, "ActionAddModulPLCIO");
    }
    ASSERT_TRUE(offered.has_value());
    EXPECT_EQ(*offered, r.offer);
    if (r.caller == Caller::PlcPopup && std::string(r.mainUnit) == "Vks-60MA") {
      EXPECT_EQ(listed, (QStringList{"Vks-B2DA", "Vks-B4AD"})) << "boards only";
    }
  }
  // Every dialog was rejected, so no row may have added a module.
  EXPECT_TRUE(form->IOModules->empty());
}

TEST_F(ModuleCommands, PowerCalculatorFromTheMenu) {
  Pick(form->ActionPowerCalculate);
  ASSERT_EQ(modal.shown.size(), 1u);
  // The form is read after the command has returned, so it has to outlive its modal run.
  EXPECT_EQ(modal.shown[0], FormPowCalcu->windowTitle());
}

TEST_F(ModuleCommands, ModulesAndConfigurationSurviveTheProjectFile) {
  Modules({"Vks-TC6", "Vks-16X", "Vks-RTD6"});
  unsigned short ref = 0;
  StrToRRef("R5000", ref);
  // The reference goes into bytes 254 and 255, directly below the configuration block that starts
  // at byte 256.
  WriteWordLE(Image().Image + 254, ref);
  form->IOConfigDialog = [](uint8_t, uint8_t* block, uint8_t*, uint16_t* regs, const IoModuleList*,
                            const IoModuleNames*, const AnsiString&) {
    // Block byte 10 is image byte 256 + 10, which is checked both before saving and after loading.
    // Returning true makes the command keep the edits.
    block[10] = 0x42;
    regs[0] = 4009;
    regs[30] = 77;
    return true;
  };
  Pick(form->ActionIOConfig);
  // The list, the words and the reference are copied before the reset, because the project they
  // come from is emptied and loaded again.
  const std::vector<TModuleEntry> modules = *form->IOModules;
  std::vector<std::vector<uint16_t>> words;
  for (const IOConfigRegRecord& r : Image().ConfigRecords) words.push_back(r.Words);
  const int16_t ref1 = Image().ConfigRecords[0].Ref;

  ASSERT_EQ(Image().Image[256 + 10], 0x42);
  QTemporaryDir dir;
  const AnsiString path = (dir.path() + "/p.qxl").toStdString();
  form->ProjectName = "p";
  ASSERT_TRUE(form->WriteProjectFile(path, false));
  form->ResetProject();
  // The list must be empty here, or the comparison after loading could pass without the file.
  ASSERT_TRUE(form->IOModules->empty());
  ASSERT_TRUE(form->LoadProject(path));
  EXPECT_EQ(*form->IOModules, modules);
  EXPECT_EQ(Image().ConfigRecords[0].Ref, ref1);
  EXPECT_EQ(Image().Image[256 + 10], 0x42);
  for (size_t i = 0; i < 3; ++i) {
    const std::vector<uint16_t>& now = Image().ConfigRecords[i].Words;
    // A loaded record may be longer than the saved one, so only the saved length is compared. The
    // size is asserted first because std::equal would otherwise read past the end of a shorter
    // record.
    ASSERT_GE(now.size(), words[i].size()) << i;
    EXPECT_TRUE(std::equal(words[i].begin(), words[i].end(), now.begin())) << i;
  }
}

}  // namespace

// Program units added, deleted and ordered through their dialogs, the unit
// list dialog itself, and the project tree's gates before a unit or a
// labelled network opens.
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "editor/dialogs/TFormInputName.h"
#include "frame/TFormSectionSeq.h"
#include "frame/core/ProgramState.h"
#include "model/ImageLayout.h"
#include "platform/QtGbk.h"
#include "support/EditCommandFixture.h"

using namespace edit_test;
using namespace frame_test;
using command_test::Text;

namespace {

using UnitCommands = EditCommandTest;

// Names come out in list order, so comparing the result with a vector checks both which units
// exist and where they stand.
std::vector<AnsiString> Names(const SectionList& list) {
  std::vector<AnsiString> names;
  for (int i = 0; i < list.Count(); ++i) names.push_back(list.Strings(i));
  return names;
}

// A new unit's name must differ from those in both lists, main and subprogram. Each queued handler
// answers one showing of the dialog, in order: the first offers the taken name, the second a free
// one, all within a single AddSectionExecute call.
TEST_F(UnitCommands, AMainUnitNamedLikeASubprogramUnitIsRefusedAndAskedAgain) {
  Program({Plain()}, {Plain()});
  const AnsiString subName = Sub().Name;
  // The model holds names in GBK and the dialog takes Unicode, hence the conversion. Lower case
  // makes the refusal depend on a comparison that ignores case.
  QString lower = FromGbk(subName).toLower();
  modal.Add([&](QDialog& d) {
    auto& f = static_cast<TFormInputName&>(d);
    EXPECT_EQ(f.EditName->text(), "MainSection0");
    f.EditName->setText(lower);
    d.accept();
  });
  modal.Add([](QDialog& d) {
    static_cast<TFormInputName&>(d).EditName->setText("Motor");
    d.accept();
  });
  form->AddSectionExecute(true);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, QString::fromUtf8("程序单元名称重复,无法新增!"));
  EXPECT_EQ(boxes[0].caption, QString::fromUtf8("新增程序单元"));
  ASSERT_EQ(modal.shown.size(), 2u) << "the dialog comes again";
  EXPECT_EQ(modal.shown[0], QString::fromUtf8("新增程序单元"));
  EXPECT_EQ(Names(PLC->MainSections).back(), "Motor");
  // The refused try leaves the subprogram list as it was, and the count below stands at 1 although
  // two names were entered.
  EXPECT_EQ(PLC->SubSections.Count(), 1);
  EXPECT_EQ(form->MainSectionCount, 1);
  EXPECT_TRUE(form->Modified);
  ASSERT_FALSE(form->SectionList().Windows.empty());
  EXPECT_EQ(form->SectionList().Windows.front()->GetCurrentSectionName(), "Motor");
}

TEST_F(UnitCommands, OrderingUnitsRewritesTheImageInTheirNewOrder) {
  Program({Plain()});
  ASSERT_TRUE(PLC->AddSection(true, "B"));
  ASSERT_TRUE(PLC->AddSection(true, "C"));
  PLC->SectionsToImage();
  // C gets a network of its own code so its place in the image shows.
  TTvSection& c = Main(2);
  const NetCode step = Step(3);
  // The code goes in at the network's own start address, and the image is written again afterwards
  // so that it holds C's code before the units are ordered.
  ASSERT_TRUE(c.Nets[0]->SetCode(step.data(), c.Nets[0]->Start, uint16_t(step.size())));
  PLC->SectionsToImage();
  // Copied now, because after the ordering Main(0) is another unit.
  const AnsiString first = Main(0).Name;

  // C up twice: C, first, B.
  modal.Add([](QDialog& d) {
    auto& f = static_cast<TFormSectionSeq&>(d);
    EXPECT_EQ(f.ListBoxItem->count(), 3);
    EXPECT_FALSE(f.BitBtnUp->isEnabled()) << "the first item is selected";
    f.ListBoxItem->setCurrentRow(2);
    EXPECT_FALSE(f.BitBtnDown->isEnabled());
    // The selection moves with the item, so two clicks carry C from row 2 to 1 to 0: first, B, C
    // becomes first, C, B and then C, first, B.
    f.BitBtnUp->click();
    f.BitBtnUp->click();
    EXPECT_FALSE(f.BitBtnUp->isEnabled());
    // Qt ignores click() on a disabled button, so the order must stay as it is.
    f.BitBtnUp->click();  // nothing more
    d.accept();
  });
  form->SectionSeqExecute(true);
  EXPECT_EQ(Names(PLC->MainSections), (std::vector<AnsiString>{"C", first, "B"}));
  const TPLCMem& m = *PLC->ProjectMem;
  EXPECT_EQ(Main(0).Start, m.GetLadderHead());
  EXPECT_TRUE(std::equal(step.begin(), step.end(), m.Image + m.GetLadderHead())) << "C's code comes first";
  // Strictly less, since a unit without code would share its start with the next one.
  EXPECT_LT(Main(1).Start, Main(2).Start);
  EXPECT_TRUE(form->Modified);
}

TEST_F(UnitCommands, ADeletedUnitLeavesTheEditorsAfterItsQuestion) {
  Program({Plain()});
  ASSERT_TRUE(PLC->AddSection(true, "B"));
  PLC->SectionsToImage();
  // B needs an open window here, or the check at the end that its tab is gone would prove nothing.
  form->SectionList().ShowSection(&Main(1));
  auto chooseB = [](QDialog& d) {
    auto& f = static_cast<TFormSectionSeq&>(d);
    EXPECT_FALSE(f.BitBtnUp->isVisible()) << "a chooser without move buttons";
    f.ListBoxItem->setCurrentRow(1);
    d.accept();
  };
  // No: nothing goes.
  modal.Add(chooseB);
  answers = {QMessageBox::No};
  form->DelSectionExecute(true);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, QString::fromUtf8("请确定是否要删除 %s 程序单元!").replace("%s", "B"));
  // With No as the default, a stray Return deletes nothing.
  EXPECT_EQ(boxes[0].defaultButton, QMessageBox::No);
  EXPECT_EQ(PLC->MainSections.Count(), 2);

  modal.Add(chooseB);
  answers = {QMessageBox::Yes};
  form->DelSectionExecute(true);
  EXPECT_EQ(Names(PLC->MainSections).size(), 1u);
  EXPECT_EQ(PLC->FindSection("B"), nullptr);
  // Deferred deletes wait for an event loop, which this test does not run, so they are delivered
  // by hand before the tabs are searched.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the closed window goes
  EXPECT_EQ(form->SectionList().FindSectionTab("B", false), -1);
  EXPECT_TRUE(form->Modified);
}

TEST_F(UnitCommands, TheListDialogChoosesWithoutMoveButtons) {
  TFormSectionSeq dialog;
  dialog.Prepare(QString::fromUtf8("删除程序单元"), false);
  dialog.AddItem("ONLY", nullptr);
  // A child of a hidden dialog is never visible, so without show() the next check would pass
  // whatever Prepare did.
  dialog.show();
  EXPECT_FALSE(dialog.BitBtnUp->isVisible());
  EXPECT_EQ(dialog.ItemIndex(), 0);
  // Preparing the same dialog again must empty its list: ONE is then found at index 0 with its own
  // object, where ONLY had nullptr.
  dialog.Prepare(QString::fromUtf8("程序单元排列"), true);
  dialog.AddItem("ONE", &dialog);
  dialog.FormActivate();
  EXPECT_TRUE(dialog.BitBtnUp->isVisible());
  EXPECT_FALSE(dialog.BitBtnUp->isEnabled() || dialog.BitBtnDown->isEnabled()) << "a list of one";
  EXPECT_EQ(dialog.ObjectAt(0), &dialog);
}

// Old layout, the program password set for the subprograms only: a main
// unit passes its own gate, while a label node asks the whole program's.
TEST_F(UnitCommands, TreeNodesPassTheGateOfTheirKind) {
  Program({Plain(), Plain()}, {}, 0x3F0);
  PLC->ProjectMem->Image[image_layout::old::kSubOnlyPassword] = 0xA5;
  PLC->PasswordFlags[kProgramPassword] = true;

  // No answer is queued for the password dialog, so it is not passed and no window may open.
  form->OpenProgramNode(Main().Name, "LOOP", nullptr);
  EXPECT_EQ(modal.shown.size(), 1u) << "the password is asked";
  EXPECT_TRUE(form->SectionList().Windows.empty()) << "refused";

  form->OpenProgramNode(Main().Name, {}, nullptr);
  // The list of shown dialogs keeps growing through the test, so a count still at 1 means that no
  // second dialog came.
  EXPECT_EQ(modal.shown.size(), 1u) << "no password for the main unit";
  ASSERT_EQ(form->SectionList().Windows.size(), 1u);
  EXPECT_EQ(form->SectionList().Windows.front()->GetCurrentSectionName(), Main().Name);
}

}  // namespace

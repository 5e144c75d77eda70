// The ladder editor window's edit commands for contacts, coils and links,
// with the real window and element dialog offscreen (typed into with QTest),
// the real code engine and the program model; boxes go to the test host.
#include <gtest/gtest.h>

#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "editor/TFormDiscrete.h"
#include "editor/TFormLadderEdit.h"
#include "editor/core/LadderRows.h"
#include "editor/core/TTvSectionEdit.h"
#include "editor/core/tests/support/EditorPrograms.h"
#include "editor/core/tests/support/EditorTestHost.h"
#include "editor/core/tests/support/EngineEdits.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "testing/TestScope.h"
#include "tvplcdb/FunDB.h"
#include "tvutil/MsgBox.h"
#include "tvutil/MsgBoxHook.h"

namespace {

using namespace editor_test;

class LadderCommandsTest : public testing::Test {
 protected:
  void SetUp() override {
    PLC->SetHost(host.Model());
    previous_ = SetMsgBoxAnswer([this](QMessageBox& box) {
      shown << box.text();
      return QMessageBox::Ok;
    });
  }
  void TearDown() override {
    SetMsgBoxAnswer(previous_);
    form.reset();
    delete FormDiscrete;
    FormDiscrete = nullptr;
    PLC->ClearProgram();
    PLC->SetHost({});
  }

  // The window on the main unit of a program of these networks, with the cursor
  // on a cell of network index.
  TFormLadderEdit& Open(const std::vector<Words>& nets, int index = 0, int row = 0, int column = 0,
                        uint16_t os = 0x400) {
    EXPECT_TRUE(BuildProgram(*PLC, os, nets));
    form = std::make_unique<TFormLadderEdit>(nullptr, host.Editor(), *PLC, config);
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->resize(900, 500);
    form->layout()->activate();
    form->OpenSection(PLC->MainSections.Objects(0));
    int line = 0;
    for (int i = 0; i < index; ++i) line += Net(i).RowCount;
    form->CurEdit->SetCursor(column, line + row);
    return *form;
  }

  TTvNet& Net(int index) const { return *PLC->MainSections.Objects(0)->Nets[size_t(index)]; }

  // Types a name into the element dialog once it runs, then Enter; a dialog
  // that stays open is cancelled so that the test goes on.
  void TypeIntoDialog(const char* name) {
    QTimer::singleShot(0, quillon_test::TestScope(), [name] {
      ASSERT_NE(FormDiscrete, nullptr);
      QCoreApplication::sendPostedEvents(FormDiscrete->EditName);
      QTest::keyClicks(FormDiscrete->EditName, name);
      QTest::keyClick(FormDiscrete->EditName, Qt::Key_Return);
      if (FormDiscrete->isVisible()) FormDiscrete->reject();
    });
  }

  EditorTestHost host;
  TTvEditConfig config;
  std::unique_ptr<TFormLadderEdit> form;
  QStringList shown;  // message boxes of the dialog

 private:
  TMsgBoxAnswer previous_;
};

TEST_F(LadderCommandsTest, BWithX5ThenEWithY5) {
  TFormLadderEdit& window = Open({});
  TypeIntoDialog("X5");
  ASSERT_TRUE(window.PlaceElement(0, quillcore::nkContactNot, 'B'));
  EXPECT_EQ(window.CurEdit->Column, 1);
  TypeIntoDialog("Y5");
  ASSERT_TRUE(window.PlaceElement(0, quillcore::nkCoilSet, 'E'));
  EXPECT_EQ(CodeOf(Net(0)), (std::vector<uint8_t>{0x50, 0x05, 0x11, 0x05}));
  EXPECT_EQ(window.CurEdit->Column, 10);
  EXPECT_EQ(window.Commands().LastContactKind, quillcore::nkContactNot);
  EXPECT_TRUE(host.boxes.empty());
}

TEST_F(LadderCommandsTest, ARedNameKeepsTheDialogOpenAndCancelChangesNothing) {
  TFormLadderEdit& window = Open({SeriesNet(1)}, 0, 0, 10);
  const std::vector<uint8_t> before = CodeOf(Net(0));
  TypeIntoDialog("X3");  // no coil operand: warned, then cancelled
  EXPECT_FALSE(window.PlaceElement(0, quillcore::nkCoil, 'O'));
  EXPECT_EQ(shown, QStringList{QString::fromUtf8("输入编号有错误或超过范围!")});
  EXPECT_EQ(CodeOf(Net(0)), before);
}

TEST_F(LadderCommandsTest, TheGateWithoutAUnitOrOnTheUnitComment) {
  TFormLadderEdit& window = Open({SeriesNet(1)});
  window.CurEdit->Section->SetComment("unit");
  config.ViewSectionQ = true;
  window.CurEdit->CountLines();
  window.CurEdit->SetCursor(0, 0);
  EXPECT_FALSE(window.PlaceElement(0, quillcore::nkContact, 'A'));
  const std::vector<EditorTestHost::Box> onComment = {{4259, 4249, MB_OK | MB_ICONINFORMATION}};
  EXPECT_EQ(host.boxes, onComment);

  auto empty = std::make_unique<TFormLadderEdit>(nullptr, host.Editor(), *PLC, config);
  host.boxes.clear();
  EXPECT_FALSE(empty->ToggleVerticalLink(0));
  const std::vector<EditorTestHost::Box> noUnit = {{4258, 4249, MB_OK | MB_ICONINFORMATION}};
  EXPECT_EQ(host.boxes, noUnit);
}

TEST_F(LadderCommandsTest, AContactTypedIntoTheOutputColumnWidensTheNetwork) {
  TFormLadderEdit& window = Open({SeriesNet(1)}, 0, 0, 10);
  const std::vector<uint8_t> before = CodeOf(Net(0));
  // The A key over the coil keeps the contact kind and starts the dialog with the coil's
  // operand selected; the X key there would keep the coil and only change its operand.
  TypeIntoDialog("X1");
  const bool placed = window.PlaceElement(0, quillcore::nkContact, 'A');
  ASSERT_TRUE(placed);
  EXPECT_NE(CodeOf(Net(0)), before);
  EXPECT_TRUE(IsWideNet(Net(0)));
  EXPECT_EQ(Net(0).Rows[0].cells[10].kind, quillcore::nkContact);
  EXPECT_EQ(Net(0).Rows[0].cells[10].slotA, 1) << "X1";
  EXPECT_EQ(Net(0).Rows[0].cells[21].kind, quillcore::nkCoil);
  EXPECT_TRUE(shown.isEmpty());
}

// The section edits draw a box from the instruction records: the window fits them to the
// image's OS version when it opens, so that a CMP gets the input rows the compiler wants.
TEST_F(LadderCommandsTest, TheWindowFitsTheInstructionRecordsToTheImagesOS) {
  constexpr uint8_t kCMP = 17;
  for (const auto& [os, inputs] : {std::pair<uint16_t, int>{0x300, 1}, {0x400, 2}, {0x300, 1}}) {
    SCOPED_TRACE(os);
    Open({SeriesNet(1)}, 0, 0, 0, os);
    const TFunData* cmp = FunDB.GetFunDataByNodeCode(false, kCMP);
    ASSERT_NE(cmp, nullptr);
    EXPECT_EQ(cmp->inputCount, inputs);
  }
}

TEST_F(LadderCommandsTest, ALinkToggledFromTheWindowJoinsTwoNetworks) {
  TFormLadderEdit& window = Open({SeriesNet(1), SeriesNet(2)}, 0, 0, 2);
  const int height = window.CurEdit->ContentHeight;
  ASSERT_TRUE(window.ToggleVerticalLink(0));
  EXPECT_EQ(Net(0).RowCount, 2);
  EXPECT_EQ(window.CurEdit->ContentHeight, height) << "the same rows, one network less";
  EXPECT_EQ(PLC->EditCommandKind, 0);
  ASSERT_TRUE(window.ToggleVerticalLink(0)) << "overwrite mode: the link there goes";
  EXPECT_FALSE(Net(0).Rows[0].cells[2].links & kDownLinks);
}

}  // namespace

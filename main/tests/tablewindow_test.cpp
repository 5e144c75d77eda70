// The data-table commands on the real main form: a table added from a
// function box of the ladder editor through the header dialog, the add
// commands of the table menus and the table settings command with its list
// dialog. Real windows and model; the controller is the recording link.
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTreeWidget>

#include "editor/core/LadderRows.h"
#include "support/EditCommandFixture.h"
#include "support/StandInTableUI.h"
#include "tables/TFormTableConfig.h"
#include "tables/TFormTableEdit.h"
#include "tvwin/BtnPanel.h"

using namespace edit_test;
using namespace frame_test;
using command_test::Text;

namespace {

class TableWindow : public EditCommandTest {
 protected:
  void SetUp() override {
    EditCommandTest::SetUp();
    // A form of its own views (the table list dialog among them); the
    // controller is the recording link.
    form.reset();
    form = std::make_unique<TQuillon>();
    ModelHost host = PLC->Host();
    host.link = &link;
    host.statusBar = &link;
    PLC->SetHost(host);
    form->CommandLink = &link;
    form->resize(1000, 700);
    form->show();
  }

  // The unit's first function box under the cursor of its focused editor.
  TFormLadderEdit& OnTheBox() {
    TFormLadderEdit& window = OpenUnit(&Main(), 0);
    const auto& rows = window.CurEdit->CurrentNet->Rows;
    for (int r = 0; r < int(rows.size()); ++r)
      for (int c = 0; c < int(std::size(rows[size_t(r)].cells)); ++c)
        if (IsInstructionCell(rows[size_t(r)].cells[c])) {
          window.GotoNet(0, c, r);
          return window;
        }
    ADD_FAILURE() << "no function box";
    return window;
  }
  // The table command of the edit menu, as the user picks it.
  void ZoomFromTheMenu() {
    form->UpdateLadderActions();
    ASSERT_TRUE(form->actZooming->isEnabled());
    form->actZooming->trigger();
    QApplication::sendPostedEvents();
  }
};

const NetCode kServoParameters = Code({0x4000, 0xF0D0, 2560});  // MPARA mode 0 on R0

TEST_F(TableWindow, ATableFromAnInstructionGoesThroughTheHeaderDialog) {
  Program({kServoParameters});
  OnTheBox();

  // Cancelled: nothing is added.
  ZoomFromTheMenu();
  ASSERT_EQ(modal.shown, std::vector<QString>{QString::fromUtf8("表格编辑")});
  EXPECT_EQ(form->Tables.Count(), 0);

  // OK in the header dialog, then the servo parameter editor left with
  // Cancel: the table isn't kept.
  auto fill = [](const char* name) {
    return [name](QDialog& d) {
      auto& f = static_cast<TFormTableEdit&>(d);
      EXPECT_EQ(f.EditRef->text(), "R0");
      EXPECT_EQ(f.ComboBoxType->count(), 1);
      EXPECT_FALSE(f.ComboBoxType->isEnabled());
      EXPECT_EQ(f.EditFix->text(), "24");
      EXPECT_EQ(f.focusWidget(), f.EditName);
      QTest::keyClicks(f.EditName, name);
      QTest::keyClick(f.EditName, Qt::Key_Return);
    };
  };
  modal.Add(fill("Axis"));
  ZoomFromTheMenu();
  EXPECT_EQ(modal.shown.size(), 3u) << "the header dialog, then the editor";
  EXPECT_EQ(form->Tables.Count(), 0);

  // With an editor that takes it, the table stays with the dialog's header.
  StandInTableUI ui;
  ui.words.assign(24, 3);
  form->Tables.UI = &ui;
  modal.Add(fill("Axis"));
  ZoomFromTheMenu();
  EXPECT_EQ(ui.edited, std::vector<std::string>{"Axis os 1024 []"});
  TTableInf* t = form->Tables.FindTable("Axis");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Type, ttMotionP);
  EXPECT_EQ(t->Ref, "R0");
  EXPECT_EQ(t->OSVersion, 0x400);
  EXPECT_TRUE(t->Flags & tfSourceValid);
  EXPECT_TRUE(link.Called("values R0 24")) << "written as the editor closed";
  form->Tables.UI = nullptr;
}

TEST_F(TableWindow, TheAddCommandsOpenTheHeaderDialogForTheirKinds) {
  Program({Plain()});
  form->UpdateCommandActions();
  ASSERT_TRUE(form->ActionAddLinkTable->isEnabled());
  modal.Add([](QDialog& d) {
    auto& f = static_cast<TFormTableEdit&>(d);
    EXPECT_EQ(f.ComboBoxType->count(), 2) << "link and high-speed link";
    EXPECT_TRUE(f.ComboBoxType->isEnabled());
    EXPECT_EQ(f.EditRef->text(), "");
    QTest::mouseClick(f.TvBtnPanel->CancelButton(), Qt::LeftButton);
  });
  form->ActionAddLinkTable->trigger();
  EXPECT_EQ(modal.shown, std::vector<QString>{QString::fromUtf8("表格编辑")});
  EXPECT_EQ(form->Tables.Count(), 0);
}

TEST_F(TableWindow, TheTableSettingsCommandShowsTheTableList) {
  Program({Plain()});
  form->UpdateCommandActions();
  EXPECT_FALSE(form->ActionTableAdj->isEnabled()) << "no tables";

  for (auto [name, ref] : {std::pair{"Second", "R10"}, std::pair{"First", "R5"}}) {
    TTableInf* t = form->Tables.NewTable(tfNoDialog, ttUReg, name, ref);
    StoreRecordWords(t->Data, std::vector<uint16_t>(10, 1));
  }
  form->UpdateCommandActions();
  ASSERT_TRUE(form->ActionTableAdj->isEnabled());
  QStringList rows;
  bool checked = true;
  modal.Add([&](QDialog& d) {
    auto& f = static_cast<TFormTableConfig&>(d);
    for (int i = 0; i < f.ListView->topLevelItemCount(); ++i) rows << f.ListView->topLevelItem(i)->text(0);
    checked = f.GroupBoxCheck->isVisible();
    QTest::mouseClick(f.TvBtnPanel->OkButton(), Qt::LeftButton);
  });
  form->ActionTableAdj->trigger();
  EXPECT_EQ(modal.shown, std::vector<QString>{QString::fromUtf8("表格设定")});
  EXPECT_EQ(rows, (QStringList{"First", "Second"}));
  EXPECT_FALSE(checked);

  // Overlapping tables: agreeing to adjust them opens the list checked.
  QStringList lines;
  modal.Add([&](QDialog& d) {
    auto& f = static_cast<TFormTableConfig&>(d);
    checked = f.GroupBoxCheck->isVisible();
    for (int i = 0; i < f.ListBox->count(); ++i) lines << f.ListBox->item(i)->text();
    d.accept();
  });
  answers = {QMessageBox::Yes};
  form->CheckTableOverlap();
  EXPECT_EQ(BoxTexts(), std::vector<QString>{QString::fromUtf8("表格内容存放位置重叠,是否要调整表格位置")});
  EXPECT_TRUE(checked);
  ASSERT_EQ(lines.size(), 1);
  EXPECT_TRUE(lines[0].startsWith("[Second]")) << lines[0].toStdString();
}

}  // namespace

// The Project menu's I/O configuration on the real main form for a main unit
// of the early generations: the real dialog of the package opens, is driven
// by clicks, and OK or Cancel decide what the program image keeps.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "frame/core/IOConfigWords.h"
#include "support/CommandFixture.h"
#include "support/MenuPick.h"
#include "testing/TestScope.h"
#include "tviocfg/FormIOConfigEarly.h"
#include "tvwin/BtnPanel.h"

namespace {

using namespace command_test;

constexpr int kX4 = 208 + 4;  // the definition byte of X4

class IOConfigEarly : public CommandTest {
 protected:
  uint8_t X4() { return ReadIOConfig(Image()).Block1[kX4]; }
  void Pick(QAction* item) { menu_pick::Pick(form->MMProject, item); }
  // Makes X4 an interrupt in the MC3 dialog the command opens, then OK or Cancel.
  QString RunDialog(bool ok) {
    QString caption;
    QTimer::singleShot(0, quillon_test::TestScope(), [&] {
      TFormIOConfigMC3* dialog = FormIOConfigMC3;
      ASSERT_NE(dialog, nullptr);
      ASSERT_EQ(QApplication::activeModalWidget(), dialog);
      caption = dialog->windowTitle();
      QTabBar* pages = dialog->PageControl->tabBar();
      QTest::mouseClick(pages, Qt::LeftButton, {}, pages->tabRect(1).center());
      QTest::mouseClick(dialog->CheckBoxInt[4], Qt::LeftButton);
      QTest::mouseClick(ok ? dialog->TvBtnPanel->OkButton() : dialog->TvBtnPanel->CancelButton(),
                        Qt::LeftButton);
    });
    Pick(form->ActionIOConfig);
    return caption;
  }
};

TEST_F(IOConfigEarly, TheMc3DialogEditsTheImageOnlyOnOk) {
  NewProject(0x3F0);
  PLC->ResetProgramState(64, 0x3F0);
  TIOConfigSet set = ReadIOConfig(Image());
  set.Block1[kX4] = 0;
  WriteIOConfig(set, Image());
  EXPECT_EQ(RunDialog(false), QString::fromUtf8("I/O组态 MC v3.x"));
  EXPECT_EQ(X4(), 0);
  EXPECT_FALSE(form->Modified);

  EXPECT_EQ(RunDialog(true), QString::fromUtf8("I/O组态 MC v3.x"));
  EXPECT_EQ(X4(), 0x80);
  EXPECT_TRUE(form->Modified);
  EXPECT_EQ(FormIOConfigMC3, nullptr);
}

}  // namespace

// The Project menu's I/O configuration on the real main form for a main unit
// of the fourth generation: the project's expansion modules, named as the
// module catalogue renames them, reach the real dialog's module pages, and
// OK stores the temperature table the user sets there into the program image.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "frame/core/IOConfigWords.h"
#include "model/ImageBytes.h"
#include "model/ModuleEntry.h"
#include "model/NamingTable.h"
#include "support/CommandFixture.h"
#include "support/MenuPick.h"
#include "testing/TestScope.h"
#include "tviocfg/FormIOConfig4.h"
#include "tvwin/BtnPanel.h"

namespace {

using namespace command_test;

constexpr int kTemperaturePage = 4;

// A catalogue record: a module's own name and the name it is shown under.
TModuleEntry Renamed(const char* name, const char* shown) {
  TModuleEntry e = MakeModuleEntry(name);
  SetModuleEntryText(e, kShownNameOffset, shown);
  return e;
}

uint16_t RegisterAddress(int r) { return uint16_t(0x0A00 + 2 * r); }  // R0-R3839

class IOConfigModules : public CommandTest {
 protected:
  void Pick(QAction* item) { menu_pick::Pick(form->MMProject, item); }
};

TEST_F(IOConfigModules, ARenamedTemperatureModuleIsSetUpAndStored) {
  NewProject(0x450);
  form->SpecialModuleNames->push_back(Renamed("Vks-TC6", "AC-TC6"));
  form->IOModules->push_back(MakeModuleEntry("AC-TC6"));
  QString caption, row;
  QTimer::singleShot(0, quillon_test::TestScope(), [&] {
    TFormIOConfigMA4* dialog = FormIOConfigMA4;
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(QApplication::activeModalWidget(), dialog);
    caption = dialog->windowTitle();
    QTabBar* pages = dialog->PageControl->tabBar();
    QTest::mouseClick(pages, Qt::LeftButton, {}, pages->tabRect(kTemperaturePage).center());
    row = dialog->StaticTextTh[0]->text();
    QTest::keyClicks(dialog->EditThTabSAddr, "r100");
    QTest::keyClicks(dialog->EditThRdTSAddr, "r200");
    QTest::keyClicks(dialog->EditThRdWSAddr, "r300");
    QComboBox* sensor = dialog->ComboBoxThType[0];
    ASSERT_TRUE(sensor->isVisible() && sensor->isEnabled()) << "a thermocouple row";
    QTest::keyClick(sensor, Qt::Key_Down);  // "J"
    QTest::keyClick(sensor, Qt::Key_Down);  // "K"
    EXPECT_EQ(sensor->currentText(), "K");
    QTest::mouseClick(dialog->TvBtnPanel->OkButton(), Qt::LeftButton);
  });
  Pick(form->ActionIOConfig);
  EXPECT_EQ(caption, QString::fromUtf8("I/O组态 MA v4.x"));
  EXPECT_EQ(row, "AC-TC6") << "the project's module on the temperature page";
  EXPECT_EQ(FormIOConfigMA4, nullptr);
  const TIOConfigSet set = ReadIOConfig(Image());
  EXPECT_EQ(ReadWordLE(set.Block2.data() + 254), RegisterAddress(100));
  const uint16_t table[] = {0xA556, 1, RegisterAddress(200), RegisterAddress(300), 0x0115};
  for (size_t i = 0; i < std::size(table); ++i)
    EXPECT_EQ(set.Regs[ioregs::kBlock1 + i], table[i]) << "word " << 2 + i;
  EXPECT_TRUE(form->Modified);
}

}  // namespace

#pragma once
// The hardware dialogs on the real main form over a small module database
// "Modules.ini" of two series: main units, I/O modules of several OS ranges
// and codes, boards, a power module, a module with a supplied twin and a
// communication module. Message boxes are recorded with caption and icon.
#include <QAbstractItemView>
#include <QComboBox>
#include <QMessageBox>
#include <optional>

#include "platform/IniFile.h"
#include "support/MainFormDriver.h"

namespace hardware_test {

// Currents in mA; drawing modules carry negative figures.
inline constexpr char kModulesIni[] =
    "[ModuleType]\nI0000=PLC_Vks\nI0001=PLC_Jq\nI0002=IO\nI0003=BRD\nI0004=IOP\nI0005=POW\nI0006=COM\n"
    "[PLC_Vks]\nType=PLC\nI0000=VK-20MA\nI0001=Vks-14MA\nI0002=Vks-20MA\nI0003=Vks-24MA\nI0004=Vks-40MA\n"
    "I0005=Vks-60MA\n"
    "[PLC_Jq]\nType=PLC\nI0000=Jq-20M\nI0001=Jq-30M\nI0002=Jq-40M\nI0003=Jq-60M\nI0004=Jqz-20M\nI0005=Jq-X\n"
    "[IO]\nType=I/O\nI0000=Vks-16X\nI0001=Vks-8XA\nI0002=Vks-Wide\nI0003=Vks-NoCode\nI0004=Vks-128X\n"
    "I0005=Jq-6TC\nI0006=Jq-6RTD\nI0007=Jq-8X\nI0008=Jq-AD\n"
    "[BRD]\nType=I/OB\nI0000=Vks-B2DA\nI0001=Vks-B4AD\n"
    "[IOP]\nType=I/OP\nI0000=Jq-8XP\n"
    "[POW]\nType=POW\nI0000=Vks-PS\nI0001=Jq-PS\n"
    "[COM]\nType=COM\nI0000=Vks-485\n"
    "[VK-20MA]\nMinOSVer=16\nMaxOSVer=47\n"
    "[Vks-14MA]\nMinOSVer=64\nMaxOSVer=79\nDI=8\nDO=6\n"
    "[Vks-20MA]\nMinOSVer=64\nMaxOSVer=79\nDI=12\nDO=8\nV5DC=900\nV24DC=400\nV24DCI=300\n"
    "[Vks-24MA]\nMinOSVer=64\nMaxOSVer=79\nDI=14\nDO=10\nUnExpB=1\n"
    "[Vks-40MA]\nMinOSVer=64\nMaxOSVer=79\nDI=24\nDO=16\nV5DC=1000\nV24DC=500\nV24DCI=400\n"
    "[Vks-60MA]\nMinOSVer=64\nMaxOSVer=79\nDI=36\nDO=24\nUnExp=1\n"
    "[Jq-20M]\nMinOSVer=80\nMaxOSVer=95\nDI=12\nDO=8\nV5DC=1000\nV24DC=500\nV24DCI=400\nDV5DC=800\nDV24DC="
    "300\n"
    "DV24DCI=200\nDV24SUM=1\n"
    "[Jq-30M]\nMinOSVer=80\nMaxOSVer=95\nDI=18\nDO=12\nV5DC=1200\nV24DC=600\nV24DCI=450\n"
    "[Jq-40M]\nMinOSVer=80\nMaxOSVer=95\n[Jq-60M]\nMinOSVer=80\nMaxOSVer=95\n"
    "[Jqz-20M]\nMinOSVer=1360\nMaxOSVer=95\nV5DC=1100\n"
    "[Jq-X]\nMinOSVer=80\nMaxOSVer=111\n"
    "[Vks-16X]\nMinOSVer=64\nMaxOSVer=79\nAuxChMap=1\nDI=16\nV5DC=-50\n"
    "[Vks-8XA]\nMinOSVer=1072\nMaxOSVer=1087\nAuxChMap=2\nDI=8\n"
    "[Vks-Wide]\nMinOSVer=64\nMaxOSVer=95\nAuxChMap=3\n"
    "[Vks-NoCode]\nMinOSVer=64\nMaxOSVer=79\n"
    "[Vks-128X]\nMinOSVer=64\nMaxOSVer=79\nAuxChMap=4\nDI=128\n"
    "[Vks-B2DA]\nMinOSVer=64\nMaxOSVer=79\nAuxChMap=5\nAO=2\n"
    "[Vks-B4AD]\nMinOSVer=64\nMaxOSVer=79\nAuxChMap=6\nAI=4\n"
    "[Vks-PS]\nMinOSVer=64\nMaxOSVer=79\nV5DC=600\nV24DC=400\nV24DCI=300\n"
    "[Vks-485]\nMinOSVer=64\nMaxOSVer=79\n"
    "[Jq-6TC]\nMinOSVer=80\nMaxOSVer=95\nAuxChMap=7\nAI=4\n"
    "[Jq-6RTD]\nMinOSVer=80\nMaxOSVer=95\nAuxChMap=8\nAI=4\n"
    "[Jq-8X]\nMinOSVer=80\nMaxOSVer=95\nAuxChMap=9\nDO=8\nV5DC=-50\nV24DC=-30\nV24DCI=-20\n"
    "[Jq-AD]\nMinOSVer=80\nMaxOSVer=95\nAuxChMap=10\nAI=2\nV5DC=-60\nV24DCI=-15\n"
    "[Jq-8XP]\nMinOSVer=80\nMaxOSVer=95\nAuxChMap=11\nDO=8\nV5DC=300\nV24DC=200\nV24DCI=150\nDV5DC=250\n"
    "DV24DC=100\nDV24DCI=80\nDV24SUM=1\n"
    "[Jq-PS]\nMinOSVer=80\nMaxOSVer=95\nV5DC=600\nV24DC=400\nV24DCI=300\n";

class HardwareTest : public main_form_test::MainFormDriver {
 protected:
  void ShipProgramFiles() override {
    QFile f(ProgramDir() + "/Modules.ini");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(kModulesIni);
  }
  void SetUp() override {
    MainFormDriver::SetUp();
    previousBoxes_ = SetMsgBoxAnswer([this](QMessageBox& box) {
      const char* icon = box.icon() == QMessageBox::Warning ? " [!]" : "";
      Shown << box.windowTitle() + ": " + box.text() + icon;
      return QMessageBox::Ok;
    });
  }
  void TearDown() override {
    SetMsgBoxAnswer(previousBoxes_);
    MainFormDriver::TearDown();
  }

  // The project the dialogs read: its main unit and module list.
  static void SetProject(const char* model, std::initializer_list<const char*> modules) {
    Quillon->ModelName = model;
    Quillon->IOModules = std::make_unique<std::vector<TModuleEntry>>();
    for (const char* m : modules) Quillon->IOModules->push_back(MakeModuleEntry(m));
  }
  // The database loaded again, with an OEM configuration's data.
  void LoadWithOem(const char* oemModules) {
    Modules = TTvModules();
    const TIniFile oem(oemModules);
    ASSERT_TRUE(Modules.Load(ProgramDir().toStdString(), &oem));
  }
  static QStringList Items(const QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
    return items;
  }
  // Chooses an item with the mouse from the box's open list.
  static void Choose(QComboBox* box, const QString& name) {
    const int index = box->findText(name);
    ASSERT_GE(index, 0) << name.toStdString();
    box->showPopup();
    QAbstractItemView* view = box->view();
    ASSERT_TRUE(QTest::qWaitFor([view] { return view->isVisible(); }, 2000));
    view->scrollTo(view->model()->index(index, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->model()->index(index, 0)).center());
    QCoreApplication::processEvents();
    ASSERT_EQ(box->currentText(), name);
    ASSERT_TRUE(QTest::qWaitFor([view] { return !view->isVisible(); }, 2000)) << "the list closes";
    // The offscreen platform leaves no window active after a popup closes.
    box->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(box->window()));
  }

  QStringList Shown;  // "caption: text", " [!]" for the exclamation icon

 private:
  TMsgBoxAnswer previousBoxes_;
};

}  // namespace hardware_test

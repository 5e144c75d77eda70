// The connection wizard as the connection manager's add command runs it on
// the real main form: the defaults of every showing, the checks of each
// page with their warnings, the way back and forth, the serial devices
// present and a typed device path, and the profile the manager makes from
// the entries.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "frame/TFormLinkWizard.h"
#include "link/LinkTransports.h"
#include "link/ModemLineDialog.h"
#include "link/TFormDial.h"
#include "link/TFormLink.h"
#include "link/TFormLinkEdit.h"
#include "link/TFormSchPLCSer.h"
#include "peer/ControllerPeer.h"
#include "peer/FakeController.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "support/MainFormDriver.h"
#include "support/ModemPeer.h"
#include "support/SerialSysfs.h"
#include "tvutil/Reg.h"

namespace {

using main_form_test::MainFormDriver;
using Wizard = TFormLinkWizard;

class LinkWizardTest : public MainFormDriver {
 protected:
  void SetUp() override {
    MainFormDriver::SetUp();
    auto* transports = dynamic_cast<LinkTransports*>(PLC->Host().transport);
    ASSERT_NE(transports, nullptr);
    transports->modem.devices = {"Modem A", "Modem B"};
    // The serial devices present are the test's, none at first.
    FormSchPLCSer->SysRoot = sys.Path();
    Manager().show();
    Boxes.clear();  // the manager found no "Link.ini" yet
  }
  TFormLink& Manager() const { return Form().LinkForm(); }

  // The manager's add button with the wizard answered by steps; true when
  // the manager gained a profile.
  bool Add(const std::function<void(Wizard&)>& steps) {
    OnModal = [&steps](QDialog& d) {
      auto* w = dynamic_cast<Wizard*>(&d);
      if (w == nullptr) return int(QDialog::Rejected);
      steps(*w);
      // Still open: the user gives up.
      return w->isVisible() ? int(QDialog::Rejected) : w->result();
    };
    const size_t before = Manager().Profiles.size();
    QTest::mouseClick(Manager().BitBtnAdd, Qt::LeftButton);
    OnModal = nullptr;
    return Manager().Profiles.size() > before;
  }
  SerialSysfs sys;

  static void Next(Wizard& w) { QTest::mouseClick(w.BitBtnNext, Qt::LeftButton); }
  static void Prior(Wizard& w) { QTest::mouseClick(w.BitBtnPrior, Qt::LeftButton); }
  static void Type(QLineEdit* edit, const char* text) {
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, QString::fromUtf8(text));
  }
  static void Click(QAbstractButton* b) {
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
  }
  // From the name page to the medium's page.
  static void ToMedium(Wizard& w, const char* name, QRadioButton* medium) {
    Type(w.EditName, name);
    Next(w);
    Click(medium);
    Next(w);
  }
};

TEST_F(LinkWizardTest, EveryShowingStartsFromTheDefaults) {
  QStringList seen;
  auto look = [&seen](Wizard& w) {
    seen << QString::number(w.PageTag()) << (w.BitBtnPrior->isEnabled() ? "prior" : "-")
         << w.BitBtnNext->text() << (w.RadioButtonRS232->isChecked() ? "RS232" : "?")
         << w.EditRS232Num->text() << w.Serial.ComboBoxComPort->currentText()
         << w.Serial.ComboBoxBaud->currentText() << w.Serial.ComboBoxParity->currentText()
         << w.Serial.ComboBoxDataBit->currentText() << w.Serial.ComboBoxStopBit->currentText()
         << w.EditMODEMNum->text() << (w.Network.RadioButtonUDP->isChecked() ? "UDP" : "TCP")
         << w.EditInternetNum->text() << w.Network.ComboBoxIP->currentText() << w.EditName->selectedText()
         << (w.focusWidget() == w.EditName ? "focus" : "-");
  };
  EXPECT_FALSE(Add([&](Wizard& w) {
    look(w);
    // Changed everywhere, then left with Esc.
    ToMedium(w, "first", w.RadioButtonInternet);
    Type(w.EditInternetNum, "9");
    Click(w.Network.RadioButtonTCP);
    w.Network.ComboBoxIP->setEditText("10.0.0.1");
    Type(w.EditMODEMNum, "8");
    w.Serial.ComboBoxBaud->setCurrentIndex(0);
    QTest::keyClick(w.EditInternetNum, Qt::Key_Escape);
  }));
  EXPECT_FALSE(Add([&](Wizard& w) { look(w); }));
  const QStringList defaults{"0",
                             "-",
                             QString::fromUtf8(">> 下一步"),
                             "RS232",
                             "1",
                             "COM1",
                             "9600",
                             QString::fromUtf8("偶同位"),
                             QString::fromUtf8("7个位"),
                             QString::fromUtf8("1个位"),
                             "1",
                             "UDP",
                             "1",
                             "",
                             seen.value(14),
                             "focus"};
  ASSERT_EQ(seen.size(), 2 * defaults.size());
  EXPECT_EQ(seen.mid(0, defaults.size()), defaults);
  EXPECT_EQ(seen.mid(defaults.size()), defaults) << "the second showing";
  EXPECT_FALSE(seen.value(14).isEmpty()) << "the proposed name is selected";
}

TEST_F(LinkWizardTest, NamesMustBeGivenAndNew) {
  ASSERT_TRUE(Add([](Wizard& w) {
    ToMedium(w, "Line 1", w.RadioButtonRS232);
    Next(w);
  }));
  Boxes.clear();
  EXPECT_FALSE(Add([](Wizard& w) {
    Type(w.EditName, "");
    Next(w);
    EXPECT_EQ(w.PageTag(), Wizard::kNamePage);
    Type(w.EditName, "Line 1");
    Next(w);
    EXPECT_EQ(w.PageTag(), Wizard::kNamePage);
    EXPECT_EQ(w.EditName->selectedText(), "Line 1");
    EXPECT_EQ(w.focusWidget(), w.EditName);
    Type(w.EditName, "Line 2");
    Next(w);
    EXPECT_EQ(w.PageTag(), Wizard::kMediumPage);
    QTest::keyClick(w.RadioButtonRS232, Qt::Key_Escape);
  }));
  EXPECT_EQ(Boxes, (QStringList{QString::fromUtf8("请输入联机组态的名称"),
                                QString::fromUtf8("联机组态的名称重复,请重新输入!")}));
  EXPECT_EQ(Manager().Profiles.size(), 1u) << "Esc makes no profile";
}

TEST_F(LinkWizardTest, StationsOutsideOneTo254AreRefused) {
  const struct {
    const char* station;
    bool passes;
  } cases[] = {{"0", false}, {"255", false}, {"abc", false}, {"", false}, {"1", true}, {"254", true}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.station);
    Boxes.clear();
    const std::string name = "S" + std::to_string(n++);
    const bool added = Add([&](Wizard& w) {
      ToMedium(w, name.c_str(), w.RadioButtonInternet);
      Type(w.EditInternetNum, c.station);
      Next(w);
      if (!c.passes) {
        EXPECT_EQ(w.PageTag(), Wizard::kNetworkPage) << "the wizard stays open";
        EXPECT_EQ(w.focusWidget(), w.EditInternetNum);
      }
    });
    EXPECT_EQ(added, c.passes);
    EXPECT_EQ(Boxes,
              c.passes ? QStringList{} : QStringList{QString::fromUtf8("请输入正确的PLC工作站号码[0..255]")});
  }
}

TEST_F(LinkWizardTest, ModemNumbersAsThePassiveAndDialBackBoxesAsk) {
  Manager().DialBack = "";
  // Neither number for a passive line.
  ASSERT_TRUE(Add([](Wizard& w) {
    ToMedium(w, "passive", w.RadioButtonMODEM);
    EXPECT_EQ(w.Modem.ComboBoxMODEMSel->currentIndex(), -1) << "no line chosen yet";
    Next(w);
    w.Modem.ComboBoxMODEMSel->setCurrentIndex(1);
    Click(w.Modem.CheckBoxWaitcall);
    EXPECT_FALSE(w.Modem.EditTelNumber->isVisible());
    EXPECT_FALSE(w.Modem.CheckBoxRecall->isVisible());
    Next(w);
  }));
  const LinkIniInf passive = Manager().Profiles.back();
  EXPECT_EQ(passive.Type, kLinkTypeModem);
  EXPECT_EQ(passive.Address, "Modem B");
  EXPECT_EQ(passive.ValueA, 1);
  EXPECT_EQ(passive.Station, 1);
  EXPECT_EQ(Boxes, QStringList{QString::fromUtf8("请选择调制解调器的型号")});
  Boxes.clear();

  // No telephone number, then no dial-back number: each refused in turn.
  ASSERT_TRUE(Add([](Wizard& w) {
    ToMedium(w, "dialling", w.RadioButtonMODEM);
    // The modem boxes keep their state from the last showing.
    EXPECT_TRUE(w.Modem.CheckBoxWaitcall->isChecked());
    Click(w.Modem.CheckBoxWaitcall);
    EXPECT_TRUE(w.Modem.EditTelNumber->isVisible());
    EXPECT_EQ(w.Modem.ComboBoxMODEMSel->currentText(), "Modem B") << "and the line chosen last";
    Next(w);
    Type(w.Modem.EditTelNumber, "5551234");
    Click(w.Modem.CheckBoxRecall);
    EXPECT_TRUE(w.Modem.EditRecall->isVisible());
    Next(w);
    EXPECT_EQ(w.PageTag(), Wizard::kModemPage);
    Type(w.Modem.EditRecall, "5559876");
    Next(w);
  }));
  EXPECT_EQ(Boxes, (QStringList{QString::fromUtf8("请输入电话号码!"), QString::fromUtf8("请输入回拨号码!")}));
  const LinkIniInf dialling = Manager().Profiles.back();
  EXPECT_EQ(dialling.Address, "Modem B");
  EXPECT_EQ(dialling.Aux0, "5551234");
  EXPECT_EQ(dialling.Aux1, "5559876");
  EXPECT_EQ(dialling.ValueB, 1);
  EXPECT_EQ(Manager().DialBack, "5559876") << "the manager's dial-back number";

  // The next dial-back profile is offered that number.
  ASSERT_TRUE(Add([](Wizard& w) {
    ToMedium(w, "again", w.RadioButtonMODEM);
    w.Modem.ComboBoxMODEMSel->setCurrentIndex(0);
    Type(w.Modem.EditTelNumber, "1");
    Click(w.Modem.CheckBoxRecall);
    EXPECT_EQ(w.Modem.EditRecall->text(), "5559876");
    Next(w);
  }));
}

TEST_F(LinkWizardTest, PriorAndNextGoToTheMediumNowChosen) {
  ASSERT_TRUE(Add([](Wizard& w) {
    ToMedium(w, "back", w.RadioButtonMODEM);
    ASSERT_EQ(w.PageTag(), Wizard::kModemPage);
    EXPECT_EQ(w.BitBtnNext->text(), QString::fromUtf8("完成"));
    Prior(w);
    EXPECT_EQ(w.PageTag(), Wizard::kMediumPage);
    EXPECT_EQ(w.BitBtnNext->text(), QString::fromUtf8(">> 下一步"));
    EXPECT_TRUE(w.BitBtnPrior->isEnabled());
    Click(w.RadioButtonRS232);
    Next(w);
    EXPECT_EQ(w.PageTag(), Wizard::kSerialPage);
    Prior(w);
    Prior(w);
    EXPECT_EQ(w.PageTag(), Wizard::kNamePage);
    EXPECT_FALSE(w.BitBtnPrior->isEnabled());
    Next(w);
    Next(w);
    EXPECT_EQ(w.PageTag(), Wizard::kSerialPage) << "the medium chosen last";
    // The details fold out and back.
    QTest::mouseClick(w.BitBtnDetail, Qt::LeftButton);
    EXPECT_TRUE(w.PanelDetail->isVisible());
    EXPECT_EQ(w.BitBtnDetail->text(), QString::fromUtf8("隐藏通讯细节"));
    ScreenShot("linkwizard_serial");
    QTest::mouseClick(w.BitBtnDetail, Qt::LeftButton);
    EXPECT_FALSE(w.PanelDetail->isVisible());
    EXPECT_EQ(w.BitBtnDetail->text(), QString::fromUtf8("显示通讯细节"));
    Next(w);
  }));
  EXPECT_EQ(Manager().Profiles.back().Type, kLinkTypeSerial);
}

TEST_F(LinkWizardTest, ProfilesFollowTheEntriesOfEachMedium) {
  ASSERT_TRUE(Add([](Wizard& w) {
    ToMedium(w, "serial", w.RadioButtonRS232);
    Type(w.EditRS232Num, "12");
    w.Serial.ComboBoxComPort->setCurrentIndex(2);
    w.Serial.ComboBoxBaud->setCurrentIndex(9);
    w.Serial.ComboBoxParity->setCurrentIndex(1);
    w.Serial.ComboBoxDataBit->setCurrentIndex(3);
    w.Serial.ComboBoxStopBit->setCurrentIndex(2);
    Next(w);
  }));
  LinkIniInf serial;
  serial.Name = "serial";
  serial.Type = kLinkTypeSerial;
  serial.Address = "COM3";
  serial.ValueA = 115200;
  serial.ValueB = 1;
  serial.DataBits = 3;
  serial.StopBits = 2;
  serial.Station = 12;
  EXPECT_EQ(Manager().Profiles.back(), serial);

  // Both protocols; a port that is no number becomes 500; a new address is remembered.
  for (const bool tcp : {true, false}) {
    const char* name = tcp ? "tcp" : "udp";
    ASSERT_TRUE(Add([&](Wizard& w) {
      ToMedium(w, name, w.RadioButtonInternet);
      Type(w.EditInternetNum, "3");
      if (tcp) Click(w.Network.RadioButtonTCP);
      w.Network.ComboBoxIP->setEditText("127.0.0.1");
      Type(w.Network.EditPort, tcp ? "port" : "9600");
      Next(w);
    }));
    const LinkIniInf& p = Manager().Profiles.back();
    EXPECT_EQ(p.Type, tcp ? kLinkTypeTcp : kLinkTypeUdp);
    EXPECT_EQ(p.Address, "127.0.0.1");
    EXPECT_EQ(p.ValueA, tcp ? 500 : 9600);
    EXPECT_EQ(p.Station, 3);
  }
  // The known address is offered, none chosen.
  EXPECT_FALSE(Add([](Wizard& w) {
    EXPECT_EQ(w.Network.ComboBoxIP->findText("127.0.0.1"), 0);
    EXPECT_EQ(w.Network.ComboBoxIP->currentText(), "");
  }));
}

TEST_F(LinkWizardTest, TheSerialPageOffersTheDevicesPresentAndTakesATypedPath) {
  sys.AddPort("ttyUSB0", "USB Serial");
  sys.AddPort("ttyACM0");
  QStringList items;
  QString tip;
  // A device present, chosen in the list with the keyboard.
  ASSERT_TRUE(Add([&](Wizard& w) {
    ToMedium(w, "usb", w.RadioButtonRS232);
    QComboBox* port = w.Serial.ComboBoxComPort;
    for (int i = 0; i < port->count(); ++i) items << port->itemText(i);
    tip = port->itemData(1, Qt::ToolTipRole).toString();
    EXPECT_EQ(port->currentText(), "COM1") << "the default";
    port->showPopup();
    ScreenShot("linkwizard_ports");
    port->hidePopup();
    port->setFocus();
    QTest::keyClick(port, Qt::Key_Up);
    Next(w);
  }));
  ASSERT_EQ(items.size(), 2 + 1 + 64);
  EXPECT_EQ(items.mid(0, 4), (QStringList{"/dev/ttyACM0", "/dev/ttyUSB0", "", "COM1"}))
      << "a separator between";
  EXPECT_EQ(items.last(), "COM64");
  EXPECT_EQ(tip, "ttyUSB0 : (USB Serial)");
  EXPECT_EQ(Manager().Profiles.back().Address, "/dev/ttyUSB0");
  // A path typed over the default, blanks around it dropped.
  ASSERT_TRUE(Add([&](Wizard& w) {
    ToMedium(w, "typed", w.RadioButtonRS232);
    Type(w.Serial.ComboBoxComPort->lineEdit(), " /dev/ttyUSB1 ");
    Next(w);
  }));
  EXPECT_EQ(Manager().Profiles.back().Address, "/dev/ttyUSB1");
  // The next showing starts at COM1 again; a COM port as the profiles name them.
  ASSERT_TRUE(Add([&](Wizard& w) {
    ToMedium(w, "com", w.RadioButtonRS232);
    EXPECT_EQ(w.Serial.ComboBoxComPort->currentText(), "COM1");
    w.Serial.ComboBoxComPort->setFocus();
    QTest::keyClick(w.Serial.ComboBoxComPort, Qt::Key_Down);
    Next(w);
  }));
  EXPECT_EQ(Manager().Profiles.back().Address, "COM2");
}

TEST_F(LinkWizardTest, TheProfileEditorOffersTheDevicesPresentAndKeepsThePathChosen) {
  sys.AddPort("ttyUSB0", "USB Serial");
  ASSERT_TRUE(Add([](Wizard& w) {
    ToMedium(w, "line", w.RadioButtonRS232);
    Next(w);
  }));
  // The manager's edit button: its editor acts in its own loop.
  const auto edit = [this](const std::function<void(TFormLinkEdit&)>& steps) {
    QTimer::singleShot(0, [steps] {
      auto* editor = dynamic_cast<TFormLinkEdit*>(QApplication::activeModalWidget());
      ASSERT_NE(editor, nullptr);
      steps(*editor);
      if (editor->isVisible()) editor->reject();
    });
    QTest::mouseClick(Manager().BitBtnEdit, Qt::LeftButton);
  };
  QStringList items;
  QString shown;
  edit([&](TFormLinkEdit& e) {
    for (int i = 0; i < e.ComboBoxComPort->count(); ++i) items << e.ComboBoxComPort->itemText(i);
    shown = e.ComboBoxComPort->currentText();
    e.ComboBoxComPort->showPopup();
    ScreenShot("linkedit_ports");
    e.ComboBoxComPort->hidePopup();
    e.ComboBoxComPort->setFocus();
    QTest::keyClick(e.ComboBoxComPort, Qt::Key_Up);
    QTest::mouseClick(e.BitBtnOK, Qt::LeftButton);
  });
  EXPECT_EQ(shown, "COM1");
  ASSERT_EQ(items.size(), 1 + 1 + 64);
  EXPECT_EQ(items.mid(0, 3), (QStringList{"/dev/ttyUSB0", "", "COM1"}));
  ASSERT_NE(Manager().SelectedProfile(), nullptr);
  EXPECT_EQ(Manager().SelectedProfile()->Address, "/dev/ttyUSB0");
  // A path no device has now is shown as it is and kept.
  edit([](TFormLinkEdit& e) {
    Type(e.ComboBoxComPort->lineEdit(), "/dev/ttyUSB7");
    QTest::mouseClick(e.BitBtnOK, Qt::LeftButton);
  });
  edit([&](TFormLinkEdit& e) {
    shown = e.ComboBoxComPort->currentText();
    ScreenShot("linkedit_path");
    QTest::mouseClick(e.BitBtnOK, Qt::LeftButton);
  });
  EXPECT_EQ(shown, "/dev/ttyUSB7");
  EXPECT_EQ(Manager().SelectedProfile()->Address, "/dev/ttyUSB7");
  // The manager goes at the program's end and writes the path as PORT.
  delete FormLink;
  QFile ini(ProgramDir() + "/Link.ini");
  ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QString::fromLatin1(ini.readAll()).contains("\nPORT=/dev/ttyUSB7"));
}

// The wizard's and the editor's port box show a whole device path of the
// by-id kind, in the program's font whatever it is, and the profile keeps it.
TEST_F(LinkWizardTest, TheWizardAndTheProfileEditorShowAWholeDevicePath) {
  const char* const kPath = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10KZ3QW-if00-port0";
  ASSERT_EQ(std::strlen(kPath), 62u);
  // The room a port box gives its text, and the room the text needs.
  const auto measure = [](QComboBox* port, int& room, int& need) {
    QLineEdit* path = port->lineEdit();
    room = path->width();
    need = path->fontMetrics().horizontalAdvance(path->text()) + 2 * 2;
  };
  const QFont kept = QApplication::font();
  int line = 0;
  for (const char* family : {"DejaVu Sans", "Noto Sans CJK SC"}) {
    for (int size : {9, 12}) {
      SCOPED_TRACE(testing::Message() << family << " " << size);
      QApplication::setFont(QFont(family, size));
      int room = 0, need = 0;
      ASSERT_TRUE(Add([&](Wizard& w) {
        ToMedium(w, ("line" + std::to_string(++line)).c_str(), w.RadioButtonRS232);
        Type(w.Serial.ComboBoxComPort->lineEdit(), kPath);
        measure(w.Serial.ComboBoxComPort, room, need);
        Next(w);
      }));
      EXPECT_GE(room, need) << "the wizard";
      EXPECT_EQ(Manager().Profiles.back().Address, kPath);
      QString shown;
      room = need = 0;
      QTimer::singleShot(0, [&] {
        auto* editor = dynamic_cast<TFormLinkEdit*>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        shown = editor->ComboBoxComPort->currentText();
        measure(editor->ComboBoxComPort, room, need);
        ScreenShot("linkedit_by_id_path");
        editor->reject();
      });
      QTest::mouseClick(Manager().BitBtnEdit, Qt::LeftButton);
      EXPECT_EQ(shown, kPath);
      EXPECT_GE(room, need) << "the profile editor";
    }
  }
  QApplication::setFont(kept);
}

// The typed path is the port the link opens: the manager's detection finds
// the controller behind it.
TEST_F(LinkWizardTest, ATypedDevicePathIsThePortTheLinkOpens) {
  const std::unique_ptr<peer::ControllerPeer> line = peer::ControllerPeer::OpenPty();
  auto controller = std::make_shared<peer::FakeController>();
  line->SetScript([controller](const std::string& request) { return controller->Respond(request); });
  const QString path = QString::fromStdString(line->DevicePath());
  ASSERT_TRUE(Add([&](Wizard& w) {
    ToMedium(w, "pty", w.RadioButtonRS232);
    Type(w.Serial.ComboBoxComPort->lineEdit(), line->DevicePath().c_str());
    Next(w);
  }));
  OnModal = [](QDialog& d) {
    auto* search = dynamic_cast<TFormSchPLCSer*>(&d);
    if (search == nullptr) return int(QDialog::Rejected);
    // Each probe waits 0.3 s, longer than the quiet after which the port
    // hands over what it read.
    Type(search->EditSchPLCTimeOut, "3");
    QTest::mouseClick(search->BitBtnOK, Qt::LeftButton);
    return d.result();
  };
  Answer = QMessageBox::No;
  Boxes.clear();
  QTest::mouseClick(Manager().ButtonAuto, Qt::LeftButton);
  ASSERT_FALSE(Boxes.isEmpty()) << line->Log();
  EXPECT_TRUE(Boxes.front().startsWith(QString::fromUtf8("检知PLC可联机(通讯端口:") + path + ","))
      << Boxes.front().toStdString();
  EXPECT_GT(line->RequestCount(), 0u);
  EXPECT_EQ(Manager().SelectedProfile()->Address, path.toStdString()) << "No keeps the profile";
}

// --- The settings of a modem line ---

// The settings store holds one modem line on a pseudo-terminal; a profile
// of the connection manager uses it. A second pseudo-terminal is where the
// user moves the line.
class ModemLineSettings : public MainFormDriver {
 protected:
  void ShipProgramFiles() override {
    MainFormDriver::ShipProgramFiles();
    TReg store(TQuillon::kOptionsKey);
    SaveModemLines(store, {{"Office", first.DevicePath()}});
    std::ofstream(ProgramFile("Link.ini")) << "[LINK]\nL00=M\nDefault=M\n[M]\nNAME=M\nTYPE=MODEM\nSTATION=1\n"
                                           << "MODEM=Office\nAux0=021234567\nPara0=0\nPara1=0\n";
  }
  void SetUp() override {
    MainFormDriver::SetUp();
    FormSchPLCSer->SysRoot = sys.Path();
    Manager().show();
    Boxes.clear();
    second.SetScript([c = controller](const std::string& request) { return c->Respond(request); });
  }
  TFormLink& Manager() const { return Form().LinkForm(); }
  LinkTransports& Transports() const { return *dynamic_cast<LinkTransports*>(PLC->Host().transport); }
  static std::vector<ModemLine> Stored() {
    TReg store(TQuillon::kOptionsKey);
    return LoadModemLines(store);
  }
  // The wizard from the manager's add button, on its modem page; steps runs
  // there, then the wizard is left with Cancel. The line dialog is answered
  // by onLine.
  void OnModemPage(const std::function<void(TFormLinkWizard&)>& steps) {
    OnModal = [this, &steps](QDialog& d) {
      if (auto* line = dynamic_cast<ModemLineDialog*>(&d)) return onLine(*line);
      if (dynamic_cast<TFormDial*>(&d) != nullptr) return d.exec();
      auto* w = dynamic_cast<TFormLinkWizard*>(&d);
      if (w == nullptr) return int(QDialog::Rejected);
      w->EditName->setText("Dialled");
      QTest::mouseClick(w->BitBtnNext, Qt::LeftButton);
      w->RadioButtonMODEM->setChecked(true);
      QTest::mouseClick(w->BitBtnNext, Qt::LeftButton);
      EXPECT_EQ(w->PageTag(), TFormLinkWizard::kModemPage);
      steps(*w);
      return int(QDialog::Rejected);
    };
    QTest::mouseClick(Manager().BitBtnAdd, Qt::LeftButton);
    OnModal = nullptr;
  }
  static void Retype(QLineEdit* edit, const std::string& text) {
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, QString::fromStdString(text));
  }

  ModemPeer first, second;
  SerialSysfs sys;
  std::shared_ptr<peer::FakeController> controller = std::make_shared<peer::FakeController>();
  std::function<int(ModemLineDialog&)> onLine;
};

// "参数设定" of the wizard's modem page: the chosen line's device and init
// string changed there are kept in the settings store, shown again the next
// time, and are what the next call dials with.
TEST_F(ModemLineSettings, TheWizardChangesALinesDeviceAndInitStringForTheNextCall) {
  QStringList shown;
  onLine = [&](ModemLineDialog& d) {
    shown << d.windowTitle() << d.LabelName->text() << d.ComboBoxDevice->currentText()
          << d.ComboBoxBaud->currentText() << d.ComboBoxDataBit->currentText() << d.EditInit->text();
    ScreenShot("modem_line_settings");
    Retype(d.ComboBoxDevice->lineEdit(), second.DevicePath());
    Retype(d.EditInit, "AT&F");
    QTest::mouseClick(d.BitBtnOK, Qt::LeftButton);
    return d.result();
  };
  bool enabledWithoutLine = true;
  OnModemPage([&](TFormLinkWizard& w) {
    enabledWithoutLine = w.Modem.BitBtnMODEMPara->isEnabled();
    w.Modem.ComboBoxMODEMSel->setCurrentIndex(0);
    ASSERT_TRUE(w.Modem.BitBtnMODEMPara->isEnabled());
    QTest::mouseClick(w.Modem.BitBtnMODEMPara, Qt::LeftButton);
    EXPECT_EQ(w.Modem.ComboBoxMODEMSel->currentText(), "Office") << "the line stays chosen";
  });
  EXPECT_FALSE(enabledWithoutLine) << "no line chosen";
  EXPECT_EQ(shown,
            (QStringList{QString::fromUtf8("参数设定"), "Office", QString::fromStdString(first.DevicePath()),
                         "9600", QString::fromUtf8("8个位"), "ATZ"}));
  const std::vector<ModemLine> stored = Stored();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].Device, second.DevicePath());
  EXPECT_EQ(stored[0].Init, "AT&F");
  EXPECT_EQ(stored[0].Name, "Office");
  EXPECT_EQ(Transports().modem.devices, std::vector<AnsiString>{"Office"});

  // The wizard again: the line shows what was set; Cancel keeps it.
  shown.clear();
  onLine = [&](ModemLineDialog& d) {
    shown << d.ComboBoxDevice->currentText() << d.EditInit->text();
    return int(QDialog::Rejected);
  };
  OnModemPage([&](TFormLinkWizard& w) {
    w.Modem.ComboBoxMODEMSel->setCurrentIndex(0);
    QTest::mouseClick(w.Modem.BitBtnMODEMPara, Qt::LeftButton);
  });
  EXPECT_EQ(shown, (QStringList{QString::fromStdString(second.DevicePath()), "AT&F"}));
  EXPECT_EQ(Stored(), stored);

  // A call on that line goes through the new device with the new init string.
  OnModal = [](QDialog& d) { return dynamic_cast<TFormDial*>(&d) ? d.exec() : int(QDialog::Rejected); };
  bool dialBack = true;
  ASSERT_TRUE(Form().EstablishLink(*Manager().SelectedProfile(), dialBack)) << Boxes.join("|").toStdString();
  OnModal = nullptr;
  EXPECT_EQ(second.Commands(), (std::vector<std::string>{"AT&F", "ATD021234567"}));
  EXPECT_TRUE(first.Commands().empty()) << "the old device is not spoken to";
  PLC->CloseLink();
  Form().SetLinkState(0);
}

// The profile editor's "参数设定" the same; a device that is not there drops
// the line's name from the lists, in its place.
TEST_F(ModemLineSettings, TheProfileEditorsLinesFollowTheSettings) {
  onLine = [](ModemLineDialog& d) {
    d.ComboBoxDevice->setEditText("/nonexistent/ttyM9");
    QTest::mouseClick(d.BitBtnOK, Qt::LeftButton);
    return d.result();
  };
  QStringList lines;
  OnModal = [this](QDialog& d) {
    auto* line = dynamic_cast<ModemLineDialog*>(&d);
    return line ? onLine(*line) : int(QDialog::Rejected);
  };
  main_form_test::OnNextDialog([&lines](QDialog& d) {
    auto& editor = dynamic_cast<TFormLinkEdit&>(d);
    lines << editor.ComboBoxMODEMSel->currentText() << (editor.BitBtnMODEMPara->isEnabled() ? "on" : "off");
    QTest::mouseClick(editor.BitBtnMODEMPara, Qt::LeftButton);
    lines << QString::number(editor.ComboBoxMODEMSel->count()) << editor.ComboBoxMODEMSel->currentText()
          << QString::number(editor.ComboBoxMODEMSel->currentIndex());
    editor.reject();
  });
  QTest::mouseClick(Manager().BitBtnEdit, Qt::LeftButton);
  OnModal = nullptr;
  EXPECT_EQ(lines, (QStringList{"Office", "on", "1", "", "0"}));
  EXPECT_EQ(Stored()[0].Device, "/nonexistent/ttyM9");
  EXPECT_EQ(Transports().modem.devices, std::vector<AnsiString>{""});
}

}  // namespace

// The connection manager and the profile editor driven as a user does:
// clicks, keys and typing on the real windows, offscreen, with "Link.ini" in
// the test's own program folder.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>
#include <memory>

#include "link/TFormLink.h"
#include "link/TFormLinkEdit.h"
#include "platform/StringTable.h"
#include "support/LinkManagerFixture.h"

namespace {

// The L entries list the profiles, and each name points to its own section. The serial settings
// are codes, not plain values: DATA=2 is shown as 7 bits and STOP=0 as 1 stop bit, while BAUD is
// the rate itself.
const char* kSerialAndNet =
    "[LINK]\nL00=联机1\nL01=Net\nDefault=联机1\nBackDial=123\n"
    "[联机1]\nNAME=联机1\nTYPE=RS232\nSTATION=1\nPORT=COM2\nBAUD=19200\nPARITY=2\nDATA=2\nSTOP=0\n"
    "[Net]\nNAME=Net\nTYPE=TCP\nSTATION=1\nIP=192.168.1.5\nPORT=500\n";

// Copies the detail list as pairs of caption and value, in the order shown, so that a missing,
// extra or misplaced row fails the comparison.
std::vector<std::pair<std::string, std::string>> Rows(const TFormLink& form) {
  std::vector<std::pair<std::string, std::string>> rows;
  for (int i = 0; i < form.ListView->topLevelItemCount(); ++i)
    rows.emplace_back(form.ListView->topLevelItem(i)->text(0).toStdString(),
                      form.ListView->topLevelItem(i)->text(1).toStdString());
  return rows;
}

// Runs act on the modal window that opens next.
void OnNextModal(std::function<void(QWidget*)> act) {
  // Must be called before the click that opens the window: that click returns only when the window
  // has closed, and the timer fires inside the window's own event loop. The action is copied into
  // the timer, since this function has returned by then.
  QTimer::singleShot(0, [act] {
    QWidget* modal = QApplication::activeModalWidget();
    ASSERT_NE(modal, nullptr);
    act(modal);
  });
}

class LinkManager : public LinkManagerTest {
 protected:
  // Uses EXPECT because an ASSERT cannot stand in a function that returns a value. The caller owns
  // the form, and destroying it is what writes Link.ini.
  std::unique_ptr<TFormLink> Open() {
    auto form = std::make_unique<TFormLink>(host);
    form->show();
    form->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    return form;
  }
};

TEST_F(LinkManager, SerialProfileShowsItsDetails) {
  WriteLinkIni(kSerialAndNet);
  auto form = Open();
  EXPECT_TRUE(boxes.empty());
  ASSERT_EQ(form->ComboBoxName->count(), 2);
  EXPECT_EQ(form->ComboBoxName->currentText().toStdString(), "联机1");
  using Row = std::pair<std::string, std::string>;
  EXPECT_EQ(Rows(*form), (std::vector<Row>{{std::string("工作站号码"), "1"},
                                           {std::string("联机媒介"), std::string("通讯端口")},
                                           {std::string("通讯端口名称"), "COM2"},
                                           {std::string("通讯速率"), "19200"},
                                           {std::string("同位检查"), "偶同位"},
                                           {std::string("资料位数"), "7个位"},
                                           {std::string("停止位数"), "1个位"}}));
  EXPECT_TRUE(form->BitBtnEdit->isEnabled());

  // Picking the other name shows its rows.
  form->ComboBoxName->setFocus();
  // The second profile is a TCP one, so its list has four rows in place of the serial profile's
  // seven.
  QTest::keyClick(form->ComboBoxName, Qt::Key_Down);
  EXPECT_EQ(Rows(*form), (std::vector<Row>{{std::string("工作站号码"), "1"},
                                           {std::string("联机媒介"), std::string("网际网络(TCP)")},
                                           {std::string("网络地址"), "192.168.1.5"},
                                           {std::string("连接埠"), "500"}}));
}

TEST_F(LinkManager, DeleteKeyAsksAndDeletingTheLastLeavesNoSelection) {
  WriteLinkIni("[LINK]\nL00=Only\nDefault=Only\n[Only]\nTYPE=UDP\nIP=1.2.3.4\nPORT=9\n");
  {
    // The inner block ends the form's life before the file is read below; the manager writes its
    // changes only then.
    auto form = Open();
    form->ComboBoxName->setFocus();
    // The reply for the next message box. Cancel must leave the profile, and OK with the same key
    // must remove it.
    answers = {QMessageBox::Cancel};
    QTest::keyClick(form->ComboBoxName, Qt::Key_Delete);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "请确定是否删除 [Only] 联机组态");
    EXPECT_EQ(boxes[0].caption, std::string("联机精灵"));
    EXPECT_EQ(boxes[0].buttons, QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(form->ComboBoxName->count(), 1);

    answers = {QMessageBox::Ok};
    QTest::keyClick(form->ComboBoxName, Qt::Key_Delete);
    EXPECT_EQ(form->ComboBoxName->count(), 0);
    EXPECT_EQ(form->ComboBoxName->currentIndex(), -1);
    EXPECT_FALSE(form->BitBtnEdit->isEnabled());
    EXPECT_FALSE(form->BitBtnDelete->isEnabled());
    EXPECT_TRUE(form->BitBtnAdd->isEnabled());
    EXPECT_EQ(form->ListView->topLevelItemCount(), 0);
    // Delete with its button disabled does nothing.
    QTest::keyClick(form->ComboBoxName, Qt::Key_Delete);
    // Still the two boxes from before: the third Delete asked nothing.
    EXPECT_EQ(boxes.size(), 2u);
  }
  // Written at the end: no profile, no selection; the old section stays.
  const std::string text = ReadLinkIni();
  EXPECT_EQ(text.find("L00="), std::string::npos);
  EXPECT_EQ(text.find("Default="), std::string::npos);
  EXPECT_NE(text.find("[Only]"), std::string::npos);
}

TEST_F(LinkManager, InsertOpensTheWizardAndAddsItsProfile) {
  // The file has a saved address but no profile, so the wizard is offered the first free name and
  // the address list.
  WriteLinkIni("[IP]\nI00=10.0.0.1\n[LINK]\nBackDial=\n");
  auto form = Open();
  form->ComboBoxName->setFocus();
  QTest::keyClick(form->ComboBoxName, Qt::Key_Insert);  // cancelled wizard: nothing added
  ASSERT_EQ(host.wizardNames, std::vector<std::string>{"联机1"});
  EXPECT_EQ(host.wizardAddresses, std::vector<AnsiString>{"10.0.0.1"});
  EXPECT_EQ(form->ComboBoxName->count(), 0);

  LinkWizardFields f;
  f.name = "Cell";
  f.medium = LinkWizardFields::Medium::Network;
  f.protocol = LinkWizardFields::Protocol::Tcp;
  f.address = "10.0.0.2";
  // An empty port is filled with 500, which the check of ValueA below expects.
  f.netPort = "";
  f.station = "4";
  host.wizardAnswer = f;
  QTest::mouseClick(form->BitBtnAdd, Qt::LeftButton);
  ASSERT_EQ(form->ComboBoxName->count(), 1);
  EXPECT_EQ(form->ComboBoxName->currentText(), "Cell");
  EXPECT_EQ(form->Profiles[0].ValueA, 500);
  // The new address goes to the end of the list. The second profile uses the same address, and the
  // list then still has two entries.
  EXPECT_EQ(form->AddressList, (std::vector<AnsiString>{"10.0.0.1", "10.0.0.2"}));
  EXPECT_TRUE(form->BitBtnDelete->isEnabled());

  // A second profile of the same name: the older one stays selected.
  QTest::keyClick(form->ComboBoxName, Qt::Key_Insert);
  EXPECT_EQ(host.wizardNames.back(), "联机2");  // raised only by an added profile
  EXPECT_EQ(form->ComboBoxName->count(), 2);
  EXPECT_EQ(form->ComboBoxName->currentIndex(), 0);
  EXPECT_EQ(form->AddressList.size(), 2u);
}

// Both searches run on a serial line only: without a profile and on a
// network profile each button warns and opens nothing; on a serial profile the
// station button opens its window.
TEST_F(LinkManager, DetectionNeedsASerialProfile) {
  // Members are named by pointer, so the same steps run on both buttons of a form that is made
  // anew in each round.
  const struct {
    const char* name;
    QPushButton* TFormLink::*button;
  } buttons[] = {{"detection", &TFormLink::ButtonAuto}, {"stations", &TFormLink::ButtonStation}};
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.name);
    boxes.clear();
    // There is no Default entry, so the manager opens with nothing selected; the first click meets
    // that state, and the second meets the network profile chosen in between.
    WriteLinkIni("[LINK]\nL00=Net\n[Net]\nTYPE=TCP\nIP=1.1.1.1\nPORT=500\n");
    auto form = Open();
    QTest::mouseClick(form.get()->*b.button, Qt::LeftButton);  // nothing selected
    form->ComboBoxName->setCurrentIndex(0);
    QTest::mouseClick(form.get()->*b.button, Qt::LeftButton);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "联机名称不存在!");
    EXPECT_EQ(boxes[1].text, "联机的硬件媒介必需为RS-232!");
    EXPECT_EQ(boxes[0].caption, "PLC联机检知");
    EXPECT_EQ(boxes[1].caption, "PLC联机检知");
    EXPECT_TRUE(host.searchPorts.empty());
    EXPECT_EQ(host.stationSearchShown, 0);
  }
  // Here the default is the serial profile, so the station button has what it needs without any
  // choice in the list.
  WriteLinkIni(kSerialAndNet);
  auto form = Open();
  boxes.clear();
  QTest::mouseClick(form->ButtonStation, Qt::LeftButton);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(host.stationSearchShown, 1);
  EXPECT_TRUE(host.searchPorts.empty()) << "the station window asks for its range itself";
  QTest::mouseClick(form->BitBtnAdva, Qt::LeftButton);
  EXPECT_EQ(host.advanceShown, 1);
}

TEST_F(LinkManager, MissingFilesGiveAnErrorAndAnEmptyManager) {
  {
    // Neither Link.ini nor the spare file exists: one error box comes up, and the manager still
    // opens and can be used.
    auto form = Open();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Open Link.ini Error");
    EXPECT_EQ(boxes[0].caption, "File Error");
    EXPECT_EQ(form->ComboBoxName->count(), 0);
  }
  EXPECT_NE(ReadLinkIni().find("[LINK]"), std::string::npos);  // a new file at the end
}

TEST_F(LinkManager, SpareFileIsReadAndSavedIntoLinkIni) {
  // Only the spare file exists. The form in the next line is a temporary, so it is destroyed at
  // the end of that statement and Link.ini is written before it is read.
  WriteLinkIni(kSerialAndNet, "LinkB.ini");
  { EXPECT_EQ(Open()->ComboBoxName->count(), 2); }
  EXPECT_NE(ReadLinkIni().find("L01=Net"), std::string::npos);
}

TEST_F(LinkManager, EditStoresAUdpProfileAsTcpAndTheStation) {
  WriteLinkIni("[LINK]\nL00=U\nDefault=U\n[U]\nTYPE=UDP\nSTATION=2\nIP=1.1.1.1\nPORT=600\n");
  auto form = Open();
  // Set up before the click on Edit further down. That click comes back after the editor has
  // closed, so the checks behind it see the stored profile.
  OnNextModal([](QWidget* w) {
    auto* editor = dynamic_cast<TFormLinkEdit*>(w);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->PageControlMain->currentWidget(), editor->TabSheetInternet);
    EXPECT_TRUE(editor->RadioButtonUDP->isChecked());
    EXPECT_EQ(editor->EditPort->text(), "600");
    // On its button: the radio button is as wide as the editor's wide port box.
    QTest::mouseClick(editor->RadioButtonTCP, Qt::LeftButton, {},
                      QPoint(6, editor->RadioButtonTCP->height() / 2));
    editor->EditNum->selectAll();
    QTest::keyClicks(editor->EditNum, "7");
    QTest::mouseClick(editor->BitBtnOK, Qt::LeftButton);
  });
  QTest::mouseClick(form->BitBtnEdit, Qt::LeftButton);
  EXPECT_EQ(form->Profiles[0].Type, "TCP");
  EXPECT_EQ(form->Profiles[0].Station, 7);
  // The port was not touched and must come through the change from UDP to TCP.
  EXPECT_EQ(form->Profiles[0].ValueA, 600);
  EXPECT_EQ(Rows(*form)[0].second, "7");
  EXPECT_EQ(Rows(*form)[1].second, std::string("网际网络(TCP)"));
}

// --- the profile editor on its own ---

class LinkProfileEditor : public LinkManagerTest {
 protected:
  // Makes a new editor each time, with two modems and no serial ports to offer. Replacing the
  // pointer also destroys an editor that a refused entry left open.
  void Open(const LinkIniInf& p) {
    editor = std::make_unique<TFormLinkEdit>(std::vector<AnsiString>{"Modem A", "Modem B"},
                                             std::vector<SerialPortEntry>{}, &dialBack);
    editor->FillFrom(p);
    editor->show();
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
  }
  void TypeStation(const char* text) {
    editor->EditNum->setFocus();
    editor->EditNum->clear();
    QTest::keyClicks(editor->EditNum, text);
  }
  void ClickOK() { QTest::mouseClick(editor->BitBtnOK, Qt::LeftButton); }
  // A check box takes a click on its box, at its left end.
  static void Tick(QCheckBox* box) {
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
  }
  // The last number is the station, and the 0 before it the stop bits. The tests change single
  // fields of these profiles and compare the whole.
  static LinkIniInf Serial() { return {"S", "RS232", "COM2", "", "", "", 19200, 2, 2, 0, 1}; }
  static LinkIniInf Modem() { return {"M", "MODEM", "Modem B", "", "555", "", 0, 0, 0, 0, 1}; }

  // The editor keeps a pointer to this text. It is declared before the editor and is therefore
  // destroyed after it.
  AnsiString dialBack;
  std::unique_ptr<TFormLinkEdit> editor;
};

// A profile's station runs from 0 to 255, wider than the 1 to 254 of the station number window.
TEST_F(LinkProfileEditor, StationOutsideItsRangeIsRefused) {
  // The empty text covers a box that was cleared and never filled; it is refused too and not read
  // as 0.
  for (const char* bad : {"300", "abc", "-1", ""}) {
    SCOPED_TRACE(bad);
    boxes.clear();
    Open(Serial());
    TypeStation(bad);
    ClickOK();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, std::string("请输入正确的PLC工作站号码[0..255]"));
    EXPECT_EQ(boxes[0].caption, std::string("联机组态编辑"));
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(editor->EditNum->hasFocus());
  }
  boxes.clear();
  Open(Serial());
  TypeStation("255");
  ClickOK();
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(editor->result(), QDialog::Accepted);
  // Starts from the unchanged profile, so the comparison shows that the station is stored and
  // nothing else is altered.
  LinkIniInf p = Serial();
  editor->StoreInto(p);
  EXPECT_EQ(p, (LinkIniInf{"S", "RS232", "COM2", "", "", "", 19200, 2, 2, 0, 255}));
}

TEST_F(LinkProfileEditor, SerialFieldsComeBackAndPathsAndOddRatesStay) {
  LinkIniInf p = Serial();
  // This path is in no list, as the editor was given no serial ports, and 14400 is the odd rate.
  // Both must come back as they were instead of falling to some listed choice.
  p.Address = "/dev/pts/9";
  p.ValueA = 14400;
  Open(p);
  EXPECT_EQ(editor->ComboBoxParity->currentText().toStdString(), "偶同位");
  EXPECT_EQ(editor->ComboBoxDataBit->currentText().toStdString(), "7个位");
  // One step down moves the stop bits from 0 to 1, the only difference expected in the stored
  // profile.
  QTest::keyClick(editor->ComboBoxStopBit, Qt::Key_Down);
  ClickOK();
  LinkIniInf back = p;
  editor->StoreInto(back);
  p.StopBits = 1;
  EXPECT_EQ(back, p);
}

TEST_F(LinkProfileEditor, ModemChecks) {
  // One row for each check on OK. A null text means that the editor must accept; otherwise it
  // stays open and shows exactly that message.
  struct Case {
    const char* name;
    LinkIniInf profile;
    bool passive, recall;
    const char *phone, *recallNumber;
    const char* text;  // nullptr: accepted
    const char* caption;
  };
  LinkIniInf noModem = Modem();
  // Not one of the two modems that Open offers, so the profile names a modem that cannot be
  // selected.
  noModem.Address = "Gone";
  const Case kCases[] = {
      {"PassiveWithoutPhone", Modem(), true, false, "", "", nullptr, nullptr},
      {"NoPhone", Modem(), false, false, "", "", "请输入电话号码!", "联机精灵"},
      {"DialBackWithoutNumber", Modem(), false, true, "555", "", "请输入回拨号码!", "联机精灵"},
      {"DialBackWithNumber", Modem(), false, true, "555", "888", nullptr, nullptr},
      {"ModemNoLongerThere", noModem, true, false, "", "", "请选择调制解调器的型号", "联机组态编辑"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    boxes.clear();
    // The editor reads and writes this text through its pointer, so a number from an earlier round
    // would show up in the next.
    dialBack.clear();
    Open(c.profile);
    ASSERT_EQ(editor->PageControlMain->currentWidget(), editor->TabSheetMODEM);
    if (c.passive) Tick(editor->CheckBoxWaitcall);
    // Waiting for a call needs no number, so the phone box is hidden and an empty number passes.
    // The box for the dial-back number appears only with its own check box.
    EXPECT_EQ(editor->EditTelNumber->isHidden(), c.passive);
    if (c.recall) Tick(editor->CheckBoxRecall);
    EXPECT_EQ(editor->EditRecall->isHidden(), !c.recall);
    editor->EditTelNumber->setText(c.phone);
    editor->EditRecall->clear();
    QTest::keyClicks(editor->EditRecall, c.recallNumber);
    ClickOK();
    if (!c.text) {
      EXPECT_TRUE(boxes.empty());
      EXPECT_EQ(editor->result(), QDialog::Accepted);
      // OK hands the dial-back number out through the shared text; with dial-back off the text
      // stays empty.
      EXPECT_EQ(dialBack, c.recall ? AnsiString(c.recallNumber) : AnsiString());
    } else {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].text, c.text);
      EXPECT_EQ(boxes[0].caption, c.caption);
      EXPECT_TRUE(editor->isVisible());
    }
  }
}

TEST_F(LinkProfileEditor, DialBackTextIsOfferedWhenTurnedOn) {
  // Set before the editor opens; ticking dial-back then offers this number without any typing.
  dialBack = "4321";
  Open(Modem());
  Tick(editor->CheckBoxRecall);
  EXPECT_EQ(editor->EditRecall->text(), "4321");
  ClickOK();
  LinkIniInf p = Modem();
  editor->StoreInto(p);
  // The number is stored in the profile's Aux1 as well, and ValueB is 1 with dial-back on.
  EXPECT_EQ(p.Aux1, "4321");
  EXPECT_EQ(p.ValueB, 1);
  EXPECT_FALSE(editor->BitBtnMODEMPara->isEnabled());
}

}  // namespace

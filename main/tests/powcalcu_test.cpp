// The power calculator TFormPowCalcu as the program makes it at start-up,
// over a fixture module database, driven through its popup menu, its
// buttons and its main-unit box: modules added through the add-module
// dialog, moved, removed, switched and given a source; the grid loaded from
// the project and from the connected PLC; the warning icon drawn.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <atomic>

#include "hardware/TFormPowCalcu.h"
#include "hardware/TFormSetModul.h"
#include "model/TTvPLC.h"
#include "peer/ControllerPeer.h"
#include "peer/FakeController.h"
#include "support/HardwareFixture.h"
#include "support/PeerLink.h"

namespace {

using hardware_test::HardwareTest;

// A controller link whose state and CPU type the test sets.
class ConnectedLink : public DetachedLink {
 public:
  // Both answers come from plain fields, so a test can change them while the PLC model already
  // holds a pointer to this link.
  bool Connected() const override { return connected; }
  uint16_t CPUType() const override { return cpuType; }
  bool connected = true;
  uint16_t cpuType = 0x520;
};

// Fixture around the program's own form. Row arguments of the helpers count the header as row 0,
// so row 1 is the main unit and table index 0.
class PowCalcuTest : public HardwareTest {
 protected:
  void SetUp() override {
    HardwareTest::SetUp();
    // Borrowed from the program's global; the fixture hides it in TearDown but never deletes it.
    form = FormPowCalcu;
    ASSERT_NE(form, nullptr);
    form->show();
    form->activateWindow();
    // The tests send mouse clicks, keys and focus changes, so the form has to be the active window
    // before they start.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
  }
  void TearDown() override {
    form->hide();
    HardwareTest::TearDown();
  }

  // Clicks the row's module cell, opens the popup menu there and clicks item.
  void Menu(int row, QAction* item) {
    QTableWidget* grid = form->StringGridExp;
    ASSERT_LT(row - 1, grid->rowCount());
    const QPoint at = grid->visualRect(grid->model()->index(row - 1, pcName)).center();
    // The left click makes the row current before the menu opens. The check after it stops here if
    // the click landed elsewhere.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    ASSERT_EQ(grid->currentRow(), row - 1);
    // QTest's mouse clicks don't produce a context menu event, so it is built by hand with the
    // viewport position and the matching screen position.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid->viewport(), &event);
    // The item's rectangle can be clicked once the menu is on screen, hence the wait of up to two
    // seconds.
    ASSERT_TRUE(QTest::qWaitFor([this] { return form->PopupMenu->isVisible(); }, 2000));
    QTest::mouseClick(form->PopupMenu, Qt::LeftButton, {}, form->PopupMenu->actionGeometry(item).center());
    Idle();
  }
  // Adds a module below row through the add-module dialog, choosing name.
  void Add(int row, const char* name) {
    // The handler stays set after Add returns and answers later dialogs until it is replaced. It
    // keeps the bare pointer name, so pass a string literal.
    OnModal = [name](QDialog& d) {
      // A cast to a reference throws std::bad_cast when another kind of dialog opens, so a wrong
      // dialog can't pass unnoticed.
      auto& dialog = dynamic_cast<TFormSetModul&>(d);
      Choose(dialog.ComboBoxName, name);
      QTest::mouseClick(dialog.BitBtnOK, Qt::LeftButton);
      return dialog.result();
    };
    Menu(row, form->PMAddModule);
  }
  void PickMainUnit(const QString& name) { Choose(form->ComboBoxMainUnit, name); }
  // Hidden and shown again, as the main window's command shows it.
  void Reshow() {
    // Button1 and Button2 are enabled or disabled to suit the project and the link when the form
    // is shown, so tests change those first and then call this.
    form->hide();
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
  }
  // The main-unit box's text replaced by typing.
  void TypeMainUnit(const QString& text) {
    QComboBox* box = form->ComboBoxMainUnit;
    box->setFocus();
    // Deleting the selection first makes the box pass through an empty text and then each typed
    // prefix, and each of these is a change of main unit for the form.
    box->lineEdit()->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
  }
  // Column 1 of the grid's rows from 1 on, as the table shows them.
  QStringList Names() const {
    QStringList names;
    // r counts from 0 and Cell from the header, hence r + 1. A blank row gives an empty string and
    // keeps its place in the list.
    for (int r = 0; r < form->StringGridExp->rowCount(); ++r) names << Cell(r + 1, pcName);
    return names;
  }
  QString Cell(int row, int column) const {
    // A cell that was never filled has no item and reads as empty.
    const QTableWidgetItem* item = form->StringGridExp->item(row - 1, column);
    return item ? item->text() : QString();
  }

  TFormPowCalcu* form = nullptr;
};

TEST_F(PowCalcuTest, OpensOnTheNinthMainUnitOfTheNewerFamilies) {
  EXPECT_EQ(Items(form->ComboBoxMainUnit),
            (QStringList{"Jq-20M", "Jq-30M", "Jq-40M", "Jq-60M", "Jqz-20M", "Vks-14MA", "Vks-20MA",
                         "Vks-24MA", "Vks-40MA", "Vks-60MA"}))
      << "neither VK-20MA (OS 0x100) nor Jq-X (up to 0x6FF)";
  // The ninth of the ten names above, index 8.
  EXPECT_EQ(form->ComboBoxMainUnit->currentText(), "Vks-40MA");
  EXPECT_EQ(form->StringGridExp->rowCount(), 1);
  EXPECT_EQ(form->StringGridExp->horizontalHeaderItem(4)->text(), "内部5V余裕");
  EXPECT_EQ(form->StringGridExp->horizontalHeaderItem(9)->text(), "编号");
  const QStringList row1 = {"0", "Vks-40MA", "R", "AC", "1000", "500", "400", "", "", ""};
  for (int c = 0; c < kPowerColumnCount; ++c) EXPECT_EQ(Cell(1, c), row1[c]) << c;
  EXPECT_EQ(form->LabelExtV24DCI->text(), "0");
  // The external 24 V supply is on the list of sources even when the main unit stands alone.
  EXPECT_EQ(form->Grid().SourceList(), (std::vector<AnsiString>{"Vks-40MA", "Ext.24V"}));
}

TEST_F(PowCalcuTest, AnOemConfigurationOffersOnlyItsRenamedMainUnits) {
  LoadWithOem("[OEMNo]\nTag=7\n[OEMModules]\nI0000=Jq-20M\nJ0000=AC-20M\n");
  // The list is filled when the form is constructed, so the fixture's form, made earlier, would
  // not show the OEM names.
  TFormPowCalcu fresh;
  EXPECT_EQ(Items(fresh.ComboBoxMainUnit), QStringList{"AC-20M"});
  EXPECT_EQ(fresh.ComboBoxMainUnit->currentText(), "") << "no ninth name";
}

TEST_F(PowCalcuTest, ModulesAddedThroughTheDialog) {
  // The main unit's family decides which modules the dialog offers below.
  PickMainUnit("Jq-20M");
  QStringList offered;
  QString position;
  OnModal = [&](QDialog& d) {
    auto& dialog = dynamic_cast<TFormSetModul&>(d);
    offered = Items(dialog.ComboBoxName);
    position = dialog.StaticText1->text();
    Choose(dialog.ComboBoxName, "Jq-8X");
    QTest::mouseClick(dialog.BitBtnOK, Qt::LeftButton);
    return dialog.result();
  };
  Menu(1, form->PMAddModule);
  EXPECT_EQ(offered, (QStringList{"Jq-6RTD", "Jq-6TC", "Jq-8X", "Jq-AD", "Jq-8XP", "Jq-PS"}));
  // Modules are numbered from 0 at the main unit, so one added below row 1 gets position 1.
  EXPECT_EQ(position, "1");
  EXPECT_EQ(Names(), (QStringList{"Jq-20M", "Jq-8X"}));
  EXPECT_EQ(form->StringGridExp->currentRow(), 1) << "the new row is current";
  EXPECT_EQ(Cell(2, pcInternal5V), "950");
  EXPECT_EQ(Cell(2, pcSource), "Jq-20M");

  // Goes between the main unit and Jq-8X, which moves to row 3; the next call then appends Jq-AD
  // as row 4.
  Add(1, "Jq-PS");
  Add(3, "Jq-AD");
  EXPECT_EQ(Names(), (QStringList{"Jq-20M", "Jq-PS", "Jq-8X", "Jq-AD"}));
  // A module added below a power module draws on it and not on the main unit.
  EXPECT_EQ(Cell(4, pcSource), "Jq-PS");
  EXPECT_EQ(Cell(4, pcInternal5V), "490");

  // Cancel adds nothing; a main unit the database doesn't know opens no dialog.
  OnModal = [](QDialog&) { return int(QDialog::Rejected); };
  Menu(2, form->PMAddModule);
  EXPECT_EQ(Names().size(), 4);
  // Emptied so that the check below sees just what the next menu click opens.
  Dialogs.clear();
  TypeMainUnit("Jq-99");
  Menu(1, form->PMAddModule);
  EXPECT_TRUE(Dialogs.isEmpty());
}

TEST_F(PowCalcuTest, RowsMovedRemovedAndBlank) {
  PickMainUnit("Jq-20M");
  Add(1, "Jq-8X");
  Add(2, "Jq-PS");
  Add(3, "Jq-AD");
  Menu(3, form->PMUpModule);
  EXPECT_EQ(Names(), (QStringList{"Jq-20M", "Jq-PS", "Jq-8X", "Jq-AD"}));
  // The current row follows the moved module from index 2 to index 1.
  EXPECT_EQ(form->StringGridExp->currentRow(), 1);
  // Jq-PS was number 2 when Jq-AD took it as its source and now stands at number 1, yet the cell
  // still reads 2.
  EXPECT_EQ(Cell(4, pcSourceNumber), "2") << "moving a power module keeps its drawers' numbers";
  Menu(2, form->PMDownModule);
  EXPECT_EQ(Names(), (QStringList{"Jq-20M", "Jq-8X", "Jq-PS", "Jq-AD"}));
  // N1 puts an empty row below the clicked one. It counts as a position, so it is numbered 2.
  Menu(2, form->N1);
  EXPECT_EQ(Names(), (QStringList{"Jq-20M", "Jq-8X", "", "Jq-PS", "Jq-AD"}));
  EXPECT_EQ(Cell(3, pcNumber), "2");
  // Each removal moves the rows below up by one, so erasing row 2 four times clears all four rows
  // under the main unit.
  for (int i = 0; i < 4; ++i) Menu(2, form->PMEraseModule);
  EXPECT_EQ(Names(), QStringList{"Jq-20M"}) << "the main unit stays";
  Menu(1, form->PMEraseModule);
  EXPECT_EQ(form->StringGridExp->rowCount(), 1);
}

TEST_F(PowCalcuTest, SupplyAndOutputsSwitch) {
  PickMainUnit("Jq-20M");
  Add(1, "Jq-8X");
  // One full turn and a step more, to show that it wraps. The space after the third name comes
  // from joining it with an empty supply cell.
  const QStringList cycle = {"Jq-8XP AC", "Jq-8XP DC", "Jq-8X ", "Jq-8XP AC"};
  for (const QString& want : cycle) {
    Menu(2, form->PMACDCSet);
    EXPECT_EQ(Cell(2, pcName) + " " + Cell(2, pcSupply), want);
  }
  // The loop ended on Jq-8XP AC; two more steps pass DC and return to Jq-8X.
  Menu(2, form->PMACDCSet);
  Menu(2, form->PMACDCSet);
  EXPECT_EQ(Cell(2, pcSource), "Jq-20M") << "back on its own name it draws on the main unit";
  // The main unit's 500 less the 30 this module takes with R outputs. Switched to T it takes none,
  // so the margin below is 500 again.
  EXPECT_EQ(Cell(2, pcInternal24V), "470");
  Menu(2, form->PMRTSet);
  EXPECT_EQ(Cell(2, pcOutputs), "T");
  EXPECT_EQ(Cell(2, pcInternal24V), "500");
  Menu(1, form->PMACDCSet);
  EXPECT_EQ(Cell(1, pcSupply), "DC");
  EXPECT_EQ(Cell(1, pcExternalUse), "C");
  // On DC the main unit has 300 for internal and external use together, and the module's external
  // draw of 20 leaves 280.
  EXPECT_EQ(Cell(1, pcInternal24V), "280");
}

TEST_F(PowCalcuTest, TheSourceIsChosenFromTheListOfSupplies) {
  PickMainUnit("Jq-20M");
  Add(1, "Jq-PS");
  Add(2, "Jq-AD");
  QStringList offered;
  OnModal = [&](QDialog& d) {
    auto& dialog = dynamic_cast<TFormSetModul&>(d);
    offered = Items(dialog.ComboBoxName);
    // The dialog for adding modules also serves to choose a source, but here it shows no position.
    EXPECT_EQ(dialog.StaticText1->text(), "");
    Choose(dialog.ComboBoxName, "Ext.24V");
    QTest::mouseClick(dialog.BitBtnOK, Qt::LeftButton);
    return dialog.result();
  };
  Menu(3, form->PMPowIndex);
  // The main unit and the power modules in grid order, then the external supply. Jq-AD, which
  // supplies nothing, is not offered.
  EXPECT_EQ(offered, (QStringList{"Jq-20M", "Jq-PS", "Ext.24V"}));
  EXPECT_EQ(Cell(3, pcSource), "Ext.24V");
  // The external supply has no row in the grid, so it has no number.
  EXPECT_EQ(Cell(3, pcSourceNumber), "");
  // Jq-AD's external draw of 15 now falls on the outside supply, and Jq-PS below is back at its
  // full 300.
  EXPECT_EQ(form->LabelExtV24DCI->text(), "-15");
  EXPECT_EQ(Cell(2, pcExternal24V), "300");

  OnModal = [](QDialog& d) {
    auto& dialog = dynamic_cast<TFormSetModul&>(d);
    Choose(dialog.ComboBoxName, "Jq-20M");
    QTest::mouseClick(dialog.BitBtnOK, Qt::LeftButton);
    return dialog.result();
  };
  Menu(3, form->PMPowIndex);
  EXPECT_EQ(Cell(3, pcSourceNumber), "0");
  // The same 15 moves to the main unit: 400 - 15 = 385, and the external label returns to 0.
  EXPECT_EQ(Cell(1, pcExternal24V), "385");
  EXPECT_EQ(form->LabelExtV24DCI->text(), "0");

  Dialogs.clear();
  Menu(2, form->PMPowIndex);
  EXPECT_TRUE(Dialogs.isEmpty()) << "a power module has no source to choose";
}

TEST_F(PowCalcuTest, ChangingTheMainUnitByTyping) {
  PickMainUnit("Jq-20M");
  Add(1, "Jq-AD");
  PickMainUnit("Jq-30M");
  EXPECT_EQ(Names(), (QStringList{"Jq-30M", "Jq-AD"})) << "same family";
  EXPECT_EQ(Cell(2, pcSource), "Jq-30M");
  form->ComboBoxMainUnit->setFocus();
  // Puts the cursor at the end with nothing selected, so Backspace takes off just the final M.
  form->ComboBoxMainUnit->lineEdit()->end(false);
  QTest::keyClick(form->ComboBoxMainUnit, Qt::Key_Backspace);
  EXPECT_EQ(Names(), (QStringList{"Jq-30", "Jq-AD"})) << "every edit is a change; still the Jq family";
  EXPECT_EQ(Cell(2, pcSource), "Jq-30");
  // Jq and Jqz are different families although one name begins with the other. The module's row
  // stays, but blank.
  PickMainUnit("Jqz-20M");
  EXPECT_EQ(Names(), (QStringList{"Jqz-20M", ""})) << "another family empties the module rows";
  EXPECT_EQ(Cell(2, pcSource), "");
  PickMainUnit("Jq-20M");
  // Inserted above the blank row left by the family change, which is why three rows are expected
  // below.
  Add(1, "Jq-AD");
  form->ComboBoxMainUnit->lineEdit()->selectAll();
  QTest::keyClick(form->ComboBoxMainUnit, Qt::Key_Delete);
  EXPECT_EQ(Names(), (QStringList{"", "", ""})) << "an empty text too";
}

TEST_F(PowCalcuTest, LoadFromTheProject) {
  EXPECT_FALSE(form->Button1->isEnabled()) << "no project";
  // Program-wide state, so the test sets it back to 0 at its end.
  Quillon->LinkState = 1;
  // Mystery is not in the module database: it still gets a row under its name, but no source.
  SetProject("Jq-20M", {"Jq-8X", "Jq-PS", "Jq-AD", "Mystery"});
  Reshow();
  ASSERT_TRUE(form->Button1->isEnabled());
  QTest::mouseClick(form->Button1, Qt::LeftButton);
  EXPECT_EQ(form->ComboBoxMainUnit->currentText(), "Jq-20M");
  EXPECT_EQ(Names(), (QStringList{"Jq-20M", "Jq-8X", "Jq-PS", "Jq-AD", "Mystery"}));
  EXPECT_EQ(form->StringGridExp->currentRow(), 4) << "the last row is current";
  EXPECT_EQ(Cell(2, pcSource), "Jq-20M");
  EXPECT_EQ(Cell(4, pcSource), "Jq-PS");
  EXPECT_EQ(Cell(5, pcSource), "");
  Quillon->LinkState = 0;
}

TEST_F(PowCalcuTest, LoadFromThePLCIsOfferedWhileANewerControllerIsConnected) {
  ConnectedLink link;
  // The model outlives this test's local link, so the saved host has to be put back before link
  // goes out of scope.
  const ModelHost before = PLC->Host();
  ModelHost host = before;
  host.link = &link;
  struct Case {
    bool connected;
    uint16_t cpu;
    bool enabled;
  };
  // The first case has a new enough CPU but no connection; the other two lie on either side of the
  // limit, 0x3FF and 0x400.
  for (const Case& c : {Case{false, 0x520, false}, Case{true, 0x3FF, false}, Case{true, 0x400, true}}) {
    link.connected = c.connected;
    link.cpuType = c.cpu;
    PLC->SetHost(host);
    Reshow();
    EXPECT_EQ(form->Button2->isEnabled(), c.enabled) << c.connected << " " << c.cpu;
  }
  PLC->SetHost(before);
}

// Loaded from a controller on the link: its main unit from the status it
// reports, its modules from its module list.
TEST_F(PowCalcuTest, LoadFromTheControllerOnTheLink) {
  auto controller = std::make_shared<peer::FakeController>();
  controller->cpu = 0x550;             // a Jq controller: the modules' OS range
  controller->moduleCodes = "09FF0A";  // Jq-8X, a code no module has, Jq-AD
  std::unique_ptr<peer::ControllerPeer> peer = peer::ControllerPeer::ListenTcp();
  std::atomic<bool> silentModules{false};
  peer->SetScript([controller, &silentModules](const std::string& q) {
    // rfind with position 0 tests whether the body starts with 3D. The empty answer stands for
    // silence; other commands are still answered.
    if (silentModules && peer::BodyOf(q).rfind("3D", 0) == 0) return peer::Answer{};
    return controller->Respond(q);
  });
  // A fatal check inside a helper leaves just that helper; this wrapper makes it end the test too.
  ASSERT_NO_FATAL_FAILURE(peer_link::AimTcpAt(peer->Port()));
  ASSERT_NO_FATAL_FAILURE(peer_link::ConnectTcp(0x550));
  Reshow();
  ASSERT_TRUE(form->Button2->isEnabled());
  // Requests made while connecting are counted here, so the check below sees just those the button
  // causes. Loading asks for the module list alone, as the main unit comes from the status already
  // received.
  size_t seen = peer->RequestCount();

  QTest::mouseClick(form->Button2, Qt::LeftButton);
  EXPECT_EQ(peer->BodiesSince(seen), std::vector<std::string>{"3D"});
  EXPECT_EQ(form->ComboBoxMainUnit->currentText(), "Jq-20M");
  EXPECT_EQ(Names(), (QStringList{"Jq-20M", "Jq-8X", "Jq-AD"})) << "an unknown code is left out";
  // The external 24 V margin is 400 less 20 for Jq-8X and 15 for Jq-AD, which makes 365.
  const QStringList mainUnit = {"0", "Jq-20M", "R", "AC", "1000", "500", "365", "", "", ""};
  for (int c = 0; c < kPowerColumnCount; ++c) EXPECT_EQ(Cell(1, c), mainUnit[c]) << c;
  EXPECT_EQ(Cell(2, pcInternal5V), "950");  // 1000 less the module's 50
  EXPECT_EQ(Cell(3, pcSource), "Jq-20M");
  EXPECT_EQ(form->StringGridExp->currentRow(), 2) << "the last row is current";
  ScreenShot("powcalcu-from-plc");

  // A module list the controller refuses: only the main unit stays.
  controller->refuseCommand = "3D";
  // A single refusal, so the next load succeeds again.
  controller->refusalsLeft = 1;
  QTest::mouseClick(form->Button2, Qt::LeftButton);
  EXPECT_EQ(Names(), QStringList{"Jq-20M"});

  // A controller that does not answer the module list: once the user gives
  // up waiting, only the main unit stays.
  QTest::mouseClick(form->Button2, Qt::LeftButton);
  // The full list must be back first; otherwise the final check would hold even if the unanswered
  // load changed nothing.
  ASSERT_EQ(Names(), (QStringList{"Jq-20M", "Jq-8X", "Jq-AD"}));
  silentModules = true;
  const int timeOut = PLC->TimeOut, retry = PLC->Retry;
  // Shortens the wait for the silent controller. The saved values are restored right after the
  // click, before any check can end the test.
  PLC->TimeOut = 1;
  PLC->Retry = 1;
  Shown.clear();
  QTest::mouseClick(form->Button2, Qt::LeftButton);
  PLC->TimeOut = timeOut;
  PLC->Retry = retry;
  ASSERT_EQ(Shown.size(), 1) << Shown.join("|").toStdString();
  EXPECT_TRUE(Shown[0].endsWith(QString::fromUtf8("联机发生错误*,是否继续尝试联机?")))
      << Shown[0].toStdString();
  EXPECT_EQ(Names(), QStringList{"Jq-20M"});
  // The link is closed while the peer still exists.
  peer_link::Drop();
}

TEST_F(PowCalcuTest, ANegativeMarginDrawsTheWarningIcon) {
  // Tall enough for all ten rows to be on screen, since the test reads their pixels.
  form->resize(900, 620);
  PickMainUnit("Jq-20M");
  Add(1, "Jq-8X");
  Menu(1, form->PMACDCSet);  // DC: 300 mA internal 24 V shared with the external output
  for (int i = 0; i < 8; ++i) Add(2, "Jq-8X");
  ASSERT_EQ(form->StringGridExp->rowCount(), 10);
  // Nine modules each take 20 external and 30 internal from the shared 300: 300 - 180 - 270 =
  // -150. The internal draw adds up row by row, so row 2 still has 300 - 180 - 30 = 90.
  EXPECT_EQ(Cell(10, pcInternal24V), "-150");
  QImage shot = form->StringGridExp->viewport()->grab().toImage();
  // Looks for the icon's exact yellow in a 13 by 13 pixel square at the middle of the row's number
  // cell. The image and visualRect both use viewport coordinates.
  auto yellowIn = [&](int row) {
    const QRect cell =
        form->StringGridExp->visualRect(form->StringGridExp->model()->index(row - 1, pcNumber));
    const QPoint centre = cell.center();
    for (int y = centre.y() - 6; y <= centre.y() + 6; ++y)
      for (int x = centre.x() - 6; x <= centre.x() + 6; ++x)
        if (QColor(shot.pixel(x, y)) == QColor(255, 210, 0)) return true;
    return false;
  };
  // The picture must agree with the grid's own decision in each row. The two checks after it make
  // sure that both outcomes occur, so the loop can't pass on ten equal answers.
  for (int row = 1; row <= 10; ++row) EXPECT_EQ(yellowIn(row), form->Grid().MarksWarning(row)) << row;
  EXPECT_TRUE(form->Grid().MarksWarning(10));
  EXPECT_FALSE(form->Grid().MarksWarning(2));
  ScreenShot("powcalcu");
}

}  // namespace

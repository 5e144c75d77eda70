// The simulation settings dialog: its fresh profiles and their rows, the scan
// count's colours, the server profile edited in the connection-profile
// dialog, and the dialog's state kept in the settings block.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>
#include <memory>

#include "link/TFormLinkEdit.h"
#include "link/TFormSimuScanMode.h"
#include "link/core/SimSettingsLayout.h"
#include "support/CommandFixture.h"
#include "widgets/ModalHook.h"

namespace {

using command_test::Text;

// Gives each top-level row as "caption=value" in display order, so one list comparison checks the
// texts, their order and that no row is extra or missing.
QStringList Rows(const TFormSimuScanMode& d) {
  QStringList rows;
  for (int i = 0; i < d.ListView->topLevelItemCount(); ++i)
    rows << d.ListView->topLevelItem(i)->text(0) + "=" + d.ListView->topLevelItem(i)->text(1);
  return rows;
}

// Builds the form Rows() returns: "通讯速率" with "9600" gives "通讯速率=9600". The caption goes through
// fromUtf8 because it arrives as raw UTF-8 bytes.
QString Row(const char* caption, const QString& value) { return QString::fromUtf8(caption) + "=" + value; }

// Gives each test a newly built, shown dialog, so an edit made in one test never reaches the
// profiles another one checks.
class SimSettingsDialog : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    dialog = std::make_unique<TFormSimuScanMode>();
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
  }
  void TearDown() override {
    // The modal answer goes first, so none stays installed while the dialog and then the base
    // fixture are torn down.
    SetModalAnswer(nullptr);
    dialog.reset();
    FrameTest::TearDown();
  }
  // Edits the chosen profile: edit fills the connection-profile dialog and
  // gives its answer; hidden records what the server hides meanwhile.
  void Edit(const std::function<int(TFormLinkEdit&)>& edit) {
    // The answer captures edit and the fixture by reference, so it must not outlive this call; it
    // is removed again right after the click. Casting to a reference makes any other dialog throw
    // std::bad_cast instead of being filled in by mistake.
    SetModalAnswer([&](QDialog& d) {
      auto& e = dynamic_cast<TFormLinkEdit&>(d);
      // isHidden() tells only of an explicit hide. A widget whose page is merely not in front
      // still reads false, which isVisible() could not tell apart.
      hidden = {e.RadioButtonUDP->isHidden(), e.LabelIP->isHidden(), e.ComboBoxIP->isHidden()};
      page = e.PageControlMain->currentWidget() == e.TabSheetInternet ? "Internet" : "RS232";
      return edit(e);
    });
    QTest::mouseClick(dialog->BitBtnCommEdit, Qt::LeftButton);
    SetModalAnswer(nullptr);
  }
  // Returns the result the dialog itself holds after the click, not a fixed Accepted, so its OK
  // handling decides the answer.
  static int ClickOk(TFormLinkEdit& e) {
    QTest::mouseClick(e.BitBtnOK, Qt::LeftButton);
    return e.result();
  }

  std::unique_ptr<TFormSimuScanMode> dialog;
  std::vector<bool> hidden;
  QString page;
};

TEST_F(SimSettingsDialog, FreshProfilesAndTheirRows) {
  EXPECT_FALSE(dialog->CheckBoxSimuComm->isChecked());
  EXPECT_TRUE(dialog->RadioButton232->isChecked());
  EXPECT_EQ(dialog->PageControl->currentWidget(), dialog->TabSheetComm) << "shown first";
  EXPECT_EQ(
      Rows(*dialog),
      (QStringList{Row("工作站号码", "1"), Row("联机媒介", QString::fromUtf8("通讯端口")),
                   Row("通讯端口名称", "COM1"), Row("通讯速率", "9600"),
                   Row("同位检查", QString::fromUtf8("偶同位")), Row("资料位数", QString::fromUtf8("7个位")),
                   Row("停止位数", QString::fromUtf8("1个位"))}));
  // Choosing the other medium swaps the whole list: the seven serial rows give way to four.
  QTest::mouseClick(dialog->RadioButtonTCP, Qt::LeftButton);
  EXPECT_EQ(Rows(*dialog),
            (QStringList{Row("工作站号码", "1"), Row("联机媒介", QString::fromUtf8("网际网络(TCP)")),
                         Row("网络地址", ""), Row("连接埠", "500")}));
  EXPECT_EQ(dialog->TcpProfile.Type, "TCPS");
}

TEST_F(SimSettingsDialog, TheServerGroupFollowsTheCheckBox) {
  EXPECT_TRUE(dialog->GroupBoxServerSet->isVisible()) << "visible at creation";
  QCheckBox* box = dialog->CheckBoxSimuComm;
  const QPoint onTheBox(8, box->height() / 2);  // the box itself, not the row's empty end
  QTest::mouseClick(box, Qt::LeftButton, {}, onTheBox);
  EXPECT_TRUE(box->isChecked());
  EXPECT_TRUE(dialog->GroupBoxServerSet->isVisible());
  QTest::qWait(QApplication::doubleClickInterval() + 50);  // two clicks, not a double click
  QTest::mouseClick(box, Qt::LeftButton, {}, onTheBox);
  EXPECT_FALSE(box->isChecked());
  EXPECT_FALSE(dialog->GroupBoxServerSet->isVisible());
}

TEST_F(SimSettingsDialog, ScanCountShownForMultipleScansAndColoured) {
  // The scan page must be in front first: isVisible() is false for a child of a page that isn't
  // shown, so index 2 would fail below.
  dialog->PageControl->setCurrentWidget(dialog->TabSheetScan);
  for (int index : {0, 1, 2}) {
    dialog->ComboBoxScanType->setCurrentIndex(index);
    EXPECT_EQ(dialog->EditScanTimes->isVisible(), index == 2);
    EXPECT_EQ(dialog->LabelScanTimes->isVisible(), index == 2);
  }
  // Covers a number below the range, one above it and a non-number in red, then the accepted 2 and
  // 65535 in green.
  const struct {
    const char* text;
    QColor colour;
  } rows[] = {{"1", QColor(255, 0, 0)},
              {"70000", QColor(255, 0, 0)},
              {"x", QColor(255, 0, 0)},
              {"2", QColor(0, 0x80, 0)},
              {"65535", QColor(0, 0x80, 0)}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.text);
    // Selecting makes the typed keys replace the last row's text; without it "70000" after "1"
    // would read "170000". The colour is read only after the last key, so what partial numbers
    // show on the way doesn't matter.
    dialog->EditScanTimes->selectAll();
    QTest::keyClicks(dialog->EditScanTimes, r.text);
    EXPECT_EQ(dialog->EditScanTimes->palette().color(QPalette::Text), r.colour);
  }
}

TEST_F(SimSettingsDialog, EditingTheSerialProfile) {
  Edit([](TFormLinkEdit& e) {
    EXPECT_EQ(e.EditNum->text(), "1");
    EXPECT_EQ(e.ComboBoxComPort->currentText(), "COM1");
    EXPECT_EQ(e.ComboBoxBaud->currentText(), "9600");
    // Index 2 is even parity here, and index 2 of the data bits is 7, matching the rows a fresh
    // profile shows.
    EXPECT_EQ(e.ComboBoxParity->currentIndex(), 2);
    EXPECT_EQ(e.ComboBoxDataBit->currentIndex(), 2);
    // Station 0 is a value of its own: it must be stored as 0, not replaced by a default as the
    // empty baud rate is.
    e.EditNum->setText("0");
    e.ComboBoxComPort->setCurrentText("COM3");
    e.ComboBoxBaud->setCurrentText("");
    e.ComboBoxStopBit->setCurrentIndex(2);
    return ClickOk(e);
  });
  EXPECT_EQ(page, "RS232");
  EXPECT_EQ(hidden, (std::vector<bool>{false, false, false}));
  EXPECT_EQ(dialog->SerialProfile.Station, 0);
  EXPECT_EQ(dialog->SerialProfile.Address, "COM3");
  EXPECT_EQ(dialog->SerialProfile.ValueA, 9600) << "an empty baud rate stores 9600";
  EXPECT_EQ(dialog->SerialProfile.StopBits, 2);
  // The list must follow the confirmed edit without the medium being chosen again.
  EXPECT_TRUE(Rows(*dialog).contains(Row("停止位数", QString::fromUtf8("2个位"))));
}

TEST_F(SimSettingsDialog, EditingTheTcpProfileHidesTheUdpChoiceMeanwhile) {
  QTest::mouseClick(dialog->RadioButtonTCP, Qt::LeftButton);
  // The cancelled pass comes first. It empties the port too, so finding "500" again in the second
  // pass shows that cancelling left the profile alone.
  for (const bool confirm : {false, true}) {
    SCOPED_TRACE(confirm);
    Edit([confirm](TFormLinkEdit& e) {
      EXPECT_TRUE(e.RadioButtonTCP->isChecked());
      EXPECT_EQ(e.EditPort->text(), "500");
      e.EditPort->setText("");
      e.EditNum->setText("7");
      return confirm ? ClickOk(e) : int(QDialog::Rejected);
    });
    EXPECT_EQ(page, "Internet");
    EXPECT_EQ(hidden, (std::vector<bool>{true, true, true}));
  }
  // These values come from the confirmed pass. The type must still be the server's "TCPS" after a
  // trip through the shared connection dialog.
  EXPECT_EQ(dialog->TcpProfile.ValueA, 500) << "an empty port stores 500";
  EXPECT_EQ(dialog->TcpProfile.Station, 7);
  EXPECT_EQ(dialog->TcpProfile.Type, "TCPS");
  EXPECT_TRUE(Rows(*dialog).contains(Row("工作站号码", "7")));
}

}  // namespace

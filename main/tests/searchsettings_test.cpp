// The settings window of an automatic search: which station groups the series
// and port call for, the checks of its OK, what OK stores, and the PC's ports
// from a sysfs tree laid out by the test.
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>

#include "link/TFormSchPLCSer.h"
#include "support/LinkManagerFixture.h"
#include "support/SerialSysfs.h"

namespace {

// Fixture for the settings window, built anew for each test with no parent widget. SetUp leaves it
// closed, so a test can prepare the port tree, the profile port or the mode first and then calls
// Show() itself.
class SearchSettings : public LinkManagerTest {
 protected:
  void SetUp() override {
    LinkManagerTest::SetUp();
    form = std::make_unique<TFormSchPLCSer>(host.plc, nullptr);
    // Set before the first showing, because the window fills its port lists when it is shown. The
    // lists then depend on the test's tree and not on the machine's own ports.
    form->SysRoot = sys.Path();
  }
  void Show() {
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  }
  // On the indicator: a radio button takes clicks on its indicator and text only.
  void Click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2)); }
  // Selecting all first makes the typed keys replace the old text. Key events are sent instead of
  // calling setText, so the field reacts as it does to a user.
  void Type(QLineEdit* edit, const char* text) {
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }
  // isVisible() also needs every parent to be visible, so this is false for all the window's
  // widgets while the window itself is closed.
  static bool Shown(const QWidget* w) { return w->isVisible(); }
  static QStringList Items(const QComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
    return out;
  }

  SerialSysfs sys;
  // Declared after sys and so destroyed before it: the tree SysRoot points to outlives the window.
  std::unique_ptr<TFormSchPLCSer> form;
};

TEST_F(SearchSettings, SeriesAndPortDecideTheStationGroups) {
  Show();
  struct Case {
    QRadioButton* TFormSchPLCSer::*series;
    QRadioButton* TFormSchPLCSer::*port;
    bool range;  // RadioButtonSTNo chosen
    bool stationChoice, rangeShown;
  };
  // With RadioButtonP0 both groups stay hidden, even with a range chosen. On RadioButtonPt, Vke
  // shows the range without offering the choice, while Vks offers the choice and shows the range
  // only when RadioButtonSTNo is checked.
  const Case cases[] = {
      {&TFormSchPLCSer::RadioButtonVks, &TFormSchPLCSer::RadioButtonP0, true, false, false},
      {&TFormSchPLCSer::RadioButtonVke, &TFormSchPLCSer::RadioButtonP0, true, false, false},
      {&TFormSchPLCSer::RadioButtonVke, &TFormSchPLCSer::RadioButtonPt, false, false, true},
      {&TFormSchPLCSer::RadioButtonVks, &TFormSchPLCSer::RadioButtonPt, false, true, false},
      {&TFormSchPLCSer::RadioButtonVks, &TFormSchPLCSer::RadioButtonPt, true, true, true},
  };
  // The window stays open from row to row, so each row sets all three choices. The station choice
  // goes through setChecked, which works on a hidden button too.
  for (const Case& c : cases) {
    (c.range ? form->RadioButtonSTNo : form->RadioButtonST255)->setChecked(true);
    Click(form.get()->*c.series);
    Click(form.get()->*c.port);
    SCOPED_TRACE(
        ((form.get()->*c.series)->objectName() + " " + (form.get()->*c.port)->objectName()).toStdString());
    EXPECT_EQ(Shown(form->GroupBox3), c.stationChoice);
    EXPECT_EQ(Shown(form->GroupBoxSTNo), c.rangeShown);
  }
}

TEST_F(SearchSettings, OkChecksItsValuesThenStoresTheTiming) {
  Show();
  Click(form->RadioButtonVke);
  Click(form->RadioButtonPt);
  ASSERT_TRUE(Shown(form->GroupBoxSTNo));
  struct Case {
    const char *timeOut, *retry, *first, *last;
    // The field that must hold the focus after OK refuses.
    QLineEdit* TFormSchPLCSer::*refused;  // nullptr: accepted
  };
  // A first station above the last (30 to 20) is blamed on the last one. Equal ends (5 to 5) and a
  // retry count of 0 are accepted.
  const Case cases[] = {
      {"2", "2", "30", "20", &TFormSchPLCSer::EditSchPLCENo},
      {"2", "2", "0", "20", &TFormSchPLCSer::EditSchPLCSNo},
      {"2", "2", "5", "255", &TFormSchPLCSer::EditSchPLCENo},
      {"100", "2", "5", "20", &TFormSchPLCSer::EditSchPLCTimeOut},
      {"0", "2", "5", "20", &TFormSchPLCSer::EditSchPLCTimeOut},
      {"x", "2", "5", "20", &TFormSchPLCSer::EditSchPLCTimeOut},
      {"9", "8", "5", "20", &TFormSchPLCSer::EditSchPLCRetry},
      {"99", "0", "5", "5", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.timeOut) + "/" + c.retry + "/" + c.first + "/" + c.last);
    form->show();
    // Clears the result of an earlier closing, so Accepted below can only come from this row's OK.
    form->setResult(0);
    Type(form->EditSchPLCTimeOut, c.timeOut);
    Type(form->EditSchPLCRetry, c.retry);
    Type(form->EditSchPLCSNo, c.first);
    Type(form->EditSchPLCENo, c.last);
    // Marker values that no row would store: a time-out of 2 would give 200 and no row types 9
    // retries. A refused OK must leave both untouched.
    host.interval = 1000;
    host.plc.ProbeRetry = 9;
    Click(form->BitBtnOK);
    if (c.refused) {
      EXPECT_TRUE(Shown(form.get()));
      EXPECT_EQ(QApplication::focusWidget(), form.get()->*c.refused);
      EXPECT_EQ(host.interval, 1000u);
      EXPECT_EQ(host.plc.ProbeRetry, 9);
      continue;
    }
    EXPECT_FALSE(Shown(form.get()));
    EXPECT_EQ(form->result(), QDialog::Accepted);
    // The field counts in hundreds: 99 * 100 = 9900.
    EXPECT_EQ(host.interval, 9900u);
    EXPECT_EQ(host.plc.ProbeRetry, 0);
    EXPECT_EQ(form->FirstStation, 5);
    EXPECT_EQ(form->LastStation, 5);
  }
  // Red outside the range, green inside.
  Type(form->EditSchPLCTimeOut, "100");
  EXPECT_EQ(form->EditSchPLCTimeOut->palette().color(QPalette::Text), QColor(0xFF0000));
  Type(form->EditSchPLCTimeOut, "99");
  EXPECT_EQ(form->EditSchPLCTimeOut->palette().color(QPalette::Text), QColor(0x008000));
}

TEST_F(SearchSettings, PortZeroStoresOnlyTheTimingAndSearchesOneStation) {
  Show();
  Click(form->RadioButtonVks);
  Click(form->RadioButtonP0);
  Type(form->EditSchPLCSNo, "300");  // not shown, not checked
  Type(form->EditSchPLCTimeOut, "3");
  Click(form->BitBtnOK);
  EXPECT_EQ(form->result(), QDialog::Accepted);
  EXPECT_EQ(host.interval, 300u);
  // The 300 typed into the hidden field does not get here.
  EXPECT_EQ(form->FirstStation, 1);
  const ProbeSearch s = form->Search();
  EXPECT_EQ(s.plan.series, ProbeSeries::Vks);
  EXPECT_TRUE(s.plan.port0);
  EXPECT_FALSE(s.plan.stationRange);
  EXPECT_EQ(s.portDevice, "");  // the profile's own port
}

TEST_F(SearchSettings, PortsOfThePC) {
  // None: both lists empty, nothing selected.
  form->ProfilePort = "COM3";
  Show();
  EXPECT_EQ(form->ComboBoxComPort->count(), 0);
  EXPECT_EQ(form->ComboBoxComPortAux->count(), 0);
  EXPECT_EQ(form->ComboBoxComPort->currentIndex(), -1);
  EXPECT_FALSE(Shown(form->ComboBoxComPort));
  // The ports added next are picked up only by a new showing, so the window has to close first.
  form->hide();

  sys.AddPort("ttyS0");
  sys.AddPort("ttyS2");
  sys.AddPort("ttyUSB0", "USB Serial");
  Show();
  EXPECT_EQ(Items(form->ComboBoxComPort), (QStringList{"ttyS0", "ttyS2", "ttyUSB0 : (USB Serial)"}));
  // The second list runs parallel to the first and holds the device paths, so one index must serve
  // both.
  EXPECT_EQ(Items(form->ComboBoxComPortAux), (QStringList{"/dev/ttyS0", "/dev/ttyS2", "/dev/ttyUSB0"}));
  // COM numbers start at 1 and ttyS numbers at 0: COM3 selects ttyS2, which is entry 1 because the
  // tree has no ttyS1.
  EXPECT_EQ(form->ComboBoxComPort->currentIndex(), 1);
  EXPECT_EQ(form->ComboBoxComPortAux->currentIndex(), 1);
  EXPECT_FALSE(Shown(form->ComboBoxComPortAux));

  Click(form->RadioButtonCPSch);
  EXPECT_TRUE(Shown(form->ComboBoxComPort));
  form->ComboBoxComPort->setCurrentIndex(2);
  EXPECT_EQ(form->ComboBoxComPortAux->currentIndex(), 2);
  Click(form->BitBtnOK);
  EXPECT_EQ(form->Search().portDevice, "/dev/ttyUSB0");
  Click(form->RadioButtonCPDef);
  // Entry 2 is still selected in the list, but the default choice overrides it.
  EXPECT_EQ(form->Search().portDevice, "");

  // A profile port the PC lacks keeps the first entry.
  form->hide();
  form->ProfilePort = "COM9";
  Show();
  // Entry 2 was selected before, so this also shows that each showing selects afresh.
  EXPECT_EQ(form->ComboBoxComPort->currentIndex(), 0);
}

TEST_F(SearchSettings, StationCheckShowsOnlyTheRangeAndTheTiming) {
  form->ShowStationRangeOnly(true);
  Show();
  EXPECT_FALSE(Shown(form->GroupBox1));
  EXPECT_FALSE(Shown(form->GroupBox2));
  EXPECT_FALSE(Shown(form->GroupBox3));
  EXPECT_FALSE(Shown(form->GroupBox4));
  EXPECT_TRUE(Shown(form->GroupBoxSTNo));
  EXPECT_TRUE(Shown(form->GroupBoxAdvance));
  Type(form->EditSchPLCSNo, "3");
  Type(form->EditSchPLCENo, "7");
  Click(form->BitBtnOK);
  EXPECT_EQ(form->FirstStation, 3);
  EXPECT_EQ(form->LastStation, 7);
  form->ShowStationRangeOnly(false);
  Click(form->RadioButtonP0);
  Show();
  EXPECT_TRUE(Shown(form->GroupBox1));
  // Back in the normal mode the port decides again, and RadioButtonP0 hides the range.
  EXPECT_FALSE(Shown(form->GroupBoxSTNo));
}

}  // namespace

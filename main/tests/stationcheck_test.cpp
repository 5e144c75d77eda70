// The station check of a multi-drop line against scripted stations on a real
// pseudo-terminal, driven from the station window as a user does: the range
// asked in the search window, the stations found, the default set with its
// station files, and what is kept in the settings store.
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <map>
#include <mutex>

#include "link/TFormLink.h"
#include "link/TFormProgressBar.h"
#include "link/TFormSchPLCSTs.h"
#include "link/TFormSchPLCSer.h"
#include "link/core/StationSets.h"
#include "platform/StringTable.h"
#include "support/SerialLinkFixture.h"
#include "tvutil/Reg.h"
#include "widgets/ModalHook.h"

namespace {

using Bytes = std::vector<uint8_t>;

// How a station behaves on the line.
enum class Station { Answers, Only2A, Garbles };

// The fixture plays both ends of a check. Check sets the range and clicks the button, Modal fills
// in the search window when it comes up, and Answer serves each request on the line from the
// stations map. A test sets stations, cancelAt and file first, acts, then reads Found, Checked and
// Probed. The manager and the search window outlive the station window, so Restart can rebuild
// that one alone.
class StationCheck : public SerialLinkTest {
 protected:
  void SetUp() override {
    SerialLinkTest::SetUp();
    ASSERT_TRUE(config.isValid());
    // The old value is kept because the environment belongs to the whole test process, and
    // TearDown puts it back.
    oldConfig_ = qgetenv("QUILLON_CONFIG_DIR");
    qputenv("QUILLON_CONFIG_DIR", config.path().toLocal8Bit());
    Reg.BaseKey = "Software\\Tovrin\\Quillon\\";
    // The script is in place before any window can open the link, so even the first request finds
    // an answer.
    Script([this](const std::string& request) { return Answer(request); });
    // Station 9 lies outside each range the tests check, so a profile left on a probed station
    // shows up as a number other than 9.
    WriteLinkIni("[LINK]\nL00=联机1\nDefault=联机1\n[联机1]\nTYPE=RS232\nSTATION=9\nPORT=" +
                 peer->DevicePath() + "\nBAUD=19200\nPARITY=2\nDATA=2\nSTOP=1\n");
    manager = std::make_unique<TFormLink>(host);
    search = std::make_unique<TFormSchPLCSer>(host.plc, nullptr);
    search->SysRoot = config.path().toStdString();  // no ports: the profile's own
    oldModal_ = SetModalAnswer([this](QDialog& d) { return Modal(d); });
    Open();
  }
  // The window goes first because it was built on the manager and the search window. The modal
  // hook captures this fixture and compares against search, so it is taken out before search is
  // destroyed.
  void TearDown() override {
    form.reset();
    SetModalAnswer(oldModal_);
    search.reset();
    manager.reset();
    qputenv("QUILLON_CONFIG_DIR", oldConfig_);
    SerialLinkTest::TearDown();
  }
  void Open() {
    form = std::make_unique<TFormSchPLCSTs>(host, *manager, *search);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  }
  // The old window is gone before the new one is built, so found stations and the default set
  // can't pass directly from one to the other.
  void Restart() {
    form.reset();
    Open();
  }

  // The search window asks for first-last with time-out 1 (x 100 ms) and one
  // resend; the station files' dialogs take file (empty: cancelled).
  int Modal(QDialog& d) {
    // The search window is known by its address, since the fixture owns the one instance handed to
    // each station window.
    if (&d == search.get()) {
      modalShown << "search";
      // This has to be read while the dialog is being asked, because the first test finds both
      // group boxes switched back afterwards. isVisibleTo tells whether a box would show with its
      // window, even when the window itself is not on the screen.
      rangeOnly =
          !search->GroupBox1->isVisibleTo(search.get()) && search->GroupBoxSTNo->isVisibleTo(search.get());
      search->EditSchPLCSNo->setText(QString::number(first));
      search->EditSchPLCENo->setText(QString::number(last));
      search->EditSchPLCTimeOut->setText("1");
      search->EditSchPLCRetry->setText("1");
      // The OK handler is called directly, and the result it leaves in the window is what the hook
      // passes on, so the hook does not claim an acceptance of its own.
      search->TvBtnPanel1OkClick();
      return search->result();
    }
    auto* files = qobject_cast<QFileDialog*>(&d);
    // A cancelled or unknown dialog returns before its name is noted, so modalShown lists only the
    // dialogs that were answered.
    if (!files || file.isEmpty()) return QDialog::Rejected;
    modalShown << files->objectName();
    files->selectFile(file);
    return QDialog::Accepted;
  }

  // Answers one request as the addressed station would. An empty answer is silence on the line.
  peer::Answer Answer(const std::string& request) {
    const int station = StationOf(request);
    const std::string body = peer::BodyOf(request);
    std::lock_guard<std::mutex> lock(mutex_);
    // The number is noted before the station is looked up, so silent stations count as probed too.
    probed.push_back(station);
    if (cancelAt == station) {
      // The click is queued to the button's own thread rather than run here, so this request still
      // gets its reply. That is why the station in progress can still be found after a cancel.
      QMetaObject::invokeMethod(manager->ProgressForm()->BitBtnCancel, "click", Qt::QueuedConnection);
      // A station may be asked several times, and clearing this keeps it to one click.
      cancelAt = -1;
    }
    const auto it = stations.find(station);
    if (it == stations.end()) return {};
    switch (it->second) {
      case Station::Answers:
        // Command 36 gets the station's own number back as two hex digits, so station 7 replies
        // 07. Other commands get an empty body.
        return {{peer::ReplyTo(request, 0, body == "36" ? Format("%02X", station) : "")}};
      case Station::Only2A:
        return body == "2A" ? peer::Answer{{peer::ReplyTo(request, 0)}} : peer::Answer{};
      case Station::Garbles:
        // The reply itself is well formed, but the two characters in front of it spoil the frame.
        return {{"?!" + peer::ReplyTo(request, 0)}};
    }
    return {};
  }

  // The tests read the results right after this returns, so the whole check has to run inside the
  // click.
  void Check(int from, int to) {
    first = from;
    last = to;
    QTest::mouseClick(form->ButtonSTsCheck, Qt::LeftButton);
  }
  // Each row becomes number|mark. The number is padded to three places, and the mark is "?" for a
  // questionable station or empty for a clean one.
  QStringList Found() const {
    QStringList out;
    for (int i = 0; i < form->ListView->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* item = form->ListView->topLevelItem(i);
      out << item->text(0) + "|" + item->text(1);
    }
    return out;
  }
  // Row 0 of the list is station 1, hence i + 1.
  std::vector<int> Checked() const {
    std::vector<int> out;
    for (int i = 0; i < form->CheckListBox->count(); ++i)
      if (form->CheckListBox->item(i)->checkState() == Qt::Checked) out.push_back(i + 1);
    return out;
  }
  // Folds repeated requests to one station into one entry: 1, 1, 2, 2 gives 1, 2. Only neighbours
  // are folded, so going back to an earlier station would show.
  std::vector<int> Probed() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<int> once;
    for (int st : probed)
      if (once.empty() || once.back() != st) once.push_back(st);
    return once;
  }
  LinkIniInf& Profile() { return manager->Profiles.at(0); }

  QTemporaryDir config;
  std::unique_ptr<TFormLink> manager;
  std::unique_ptr<TFormSchPLCSer> search;
  std::unique_ptr<TFormSchPLCSTs> form;
  std::map<int, Station> stations;
  int first = 1, last = 1;
  // -1 matches no station, so nothing is cancelled.
  int cancelAt = -1;
  bool rangeOnly = false;
  QString file;
  QStringList modalShown;
  // Written by Answer and read by Probed, both under mutex_.
  std::vector<int> probed;

 private:
  std::mutex mutex_;
  QByteArray oldConfig_;
  TModalAnswer oldModal_;
};

TEST_F(StationCheck, FindsTheAnsweringStationsAndPutsTheProfileBack) {
  stations = {{3, Station::Answers}, {7, Station::Answers}};
  // A time-out of 2 gives the 2000 expected below. It differs from the 1 x 100 ms typed in the
  // search window, so a clock left at the probing time would be noticed.
  host.plc.TimeOut = 2;
  Check(1, 8);
  EXPECT_EQ(modalShown, QStringList{"search"});
  EXPECT_TRUE(rangeOnly);
  EXPECT_TRUE(search->GroupBox1->isVisibleTo(search.get())) << "the search window is whole again";
  EXPECT_FALSE(search->GroupBoxSTNo->isVisibleTo(search.get()));
  EXPECT_EQ(Found(), (QStringList{"  3|", "  7|"}));
  EXPECT_EQ(Probed(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  // The link is opened once per station, so 1 to 8 makes eight opens and index 2 is station 3.
  ASSERT_EQ(host.opened.size(), 8u);
  EXPECT_EQ(host.opened[2].Station, 3);
  EXPECT_EQ(host.opened[2].ValueA, 19200);
  const LinkIniInf kept = {"联机1", "RS232", peer->DevicePath(), "", "", "", 19200, 2, 2, 1, 9};
  LinkIniInf now = Profile();
  // The profile holds its name in GBK, while the expected literal is UTF-8.
  now.Name = GbkToUtf8(now.Name);
  EXPECT_EQ(now, kept);
  EXPECT_EQ(host.interval, 2000u) << "the clock back at the link's time-out";
  EXPECT_EQ(host.plc.ProbeRetry, 1);

  TFormProgressBar* bar = manager->ProgressForm();
  EXPECT_FALSE(bar->isVisible());
  EXPECT_EQ(bar->windowTitle().toStdString(), std::string("PLC联机检知"));
  EXPECT_EQ(bar->ProgressBar->value(), 100);
  EXPECT_EQ(bar->Label1->text(), "8");
  EXPECT_EQ(bar->Label2->text(), "19200");
  EXPECT_EQ(bar->Label3->text(), "7-Bit");

  QTest::mouseClick(form->ButtonRefashDef, Qt::LeftButton);
  EXPECT_EQ(Checked(), (std::vector<int>{3, 7}));
  TStationSet expected{};
  expected[3] = expected[7] = 1;
  EXPECT_EQ(form->DefaultSet, expected);
}

TEST_F(StationCheck, QuestionableAndSilentStations) {
  // Station 2 answers only the first probe; 4 garbles; 5 answers cleanly.
  stations = {{2, Station::Only2A}, {4, Station::Garbles}, {5, Station::Answers}};
  Check(2, 5);
  EXPECT_EQ(Found(), (QStringList{"  4|?", "  5|"}));
  // ScanResult is indexed by station number: 0 is no station found, 1 a clean answer and 2 a
  // questionable one.
  EXPECT_EQ(form->ScanResult[2], 0);
  EXPECT_EQ(form->ScanResult[4], 2);
}

TEST_F(StationCheck, RangesAndTheBar) {
  stations = {{5, Station::Answers}};
  Check(5, 5);
  EXPECT_EQ(Probed(), std::vector<int>{5});
  EXPECT_EQ(Found(), QStringList{"  5|"});

  // A late range shows the bar full from its first station on.
  std::vector<int> positions;
  QObject::connect(manager->ProgressForm()->ProgressBar, &QProgressBar::valueChanged, form.get(),
                   [&](int v) { positions.push_back(v); });
  Check(100, 102);
  // valueChanged fires only when the value changes. The first check left the bar at 100, so it
  // drops to 0 and fills at station 100, and staying full for 101 and 102 adds nothing.
  EXPECT_EQ(positions, (std::vector<int>{0, 100}));
  EXPECT_TRUE(Found().isEmpty());
}

TEST_F(StationCheck, CancelStopsAfterTheStationInProgress) {
  stations = {{3, Station::Answers}, {4, Station::Answers}};
  cancelAt = 3;
  Check(1, 8);
  EXPECT_EQ(Probed(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(Found(), QStringList{"  3|"});
  EXPECT_EQ(Profile().Station, 9);
  EXPECT_FALSE(manager->ProgressForm()->isVisible());
}

TEST_F(StationCheck, ALinkThatDoesNotOpenEndsTheCheck) {
  stations = {{1, Station::Answers}};
  int opens = 0;
  // The original is copied because the replacement calls it. Calling through host.openLink would
  // call the replacement itself.
  const auto open = host.openLink;
  // The first open goes through and the second is refused, so station 1 is found and 2 to 4 are
  // never asked.
  host.openLink = [&](const LinkIniInf& p) { return ++opens < 2 && open(p); };
  Check(1, 4);
  EXPECT_EQ(Probed(), std::vector<int>{1});
  EXPECT_EQ(Found(), QStringList{"  1|"});
  EXPECT_FALSE(manager->ProgressForm()->isVisible());
}

TEST_F(StationCheck, ChoosingAStationForTheProfile) {
  stations = {{3, Station::Answers}, {7, Station::Answers}};
  Check(3, 7);
  // OK with the label empty keeps the profile's station.
  QTest::mouseClick(form->BitBtnOK, Qt::LeftButton);
  EXPECT_EQ(Profile().Station, 9);

  form->show();
  // Only 3 and 7 answered, so the second row is station 7.
  QTreeWidgetItem* seven = form->ListView->topLevelItem(1);
  const QRect r = form->ListView->visualItemRect(seven);
  QTest::mouseClick(form->ListView->viewport(), Qt::LeftButton, {}, r.center());
  QTest::mouseDClick(form->ListView->viewport(), Qt::LeftButton, {}, r.center());
  EXPECT_EQ(form->LabelSelectSTNo->text(), "7");
  EXPECT_EQ(form->SelectedStation, 7);
  QTest::mouseClick(form->BitBtnOK, Qt::LeftButton);
  EXPECT_EQ(Profile().Station, 7);
  EXPECT_EQ(form->result(), QDialog::Accepted);

  // A single click clears the choice.
  form->show();
  QTest::mouseClick(form->ListView->viewport(), Qt::LeftButton, {}, r.center());
  EXPECT_EQ(form->LabelSelectSTNo->text(), "");
  EXPECT_EQ(form->SelectedStation, 0);
}

TEST_F(StationCheck, SettingsSurviveARestart) {
  // A first start: nothing kept.
  EXPECT_EQ(form->DefaultSet, TStationSet{});
  EXPECT_EQ(form->ScanResult, TStationSet{});
  EXPECT_EQ(form->SelectedStation, 0);
  EXPECT_TRUE(Checked().empty());
  EXPECT_TRUE(Found().isEmpty());

  stations = {{4, Station::Garbles}, {6, Station::Answers}};
  Check(4, 6);
  form->SelectedStation = 6;
  form->CheckListBox->item(1)->setCheckState(Qt::Checked);  // station 2
  Restart();
  EXPECT_EQ(Found(), (QStringList{"  4|?", "  6|"}));
  EXPECT_EQ(form->LabelSelectSTNo->text(), "6");
  EXPECT_EQ(Checked(), std::vector<int>{2});
  AnsiString stored;
  ASSERT_TRUE(Reg.LoadStringA("", "RS485STsNow", stored));
  // One digit per index from 0 to 254 makes 255. In 00002010 the 2 at index 4 is the garbling
  // station and the 1 at index 6 the clean one.
  EXPECT_EQ(stored.size(), 255u);
  EXPECT_EQ(stored.substr(0, 8), "00002010");
  ASSERT_TRUE(Reg.LoadStringA("", "RS485STsDef", stored));
  EXPECT_EQ(stored.substr(0, 4), "0010");

  QTest::mouseClick(form->ButtonSetAll, Qt::LeftButton);
  EXPECT_EQ(Checked().size(), 254u);
  QTest::mouseClick(form->ButtonRstAll, Qt::LeftButton);
  EXPECT_TRUE(Checked().empty());
}

TEST_F(StationCheck, StationFiles) {
  // Rows 2 and 253 are stations 3 and 254.
  form->CheckListBox->item(2)->setCheckState(Qt::Checked);
  form->CheckListBox->item(253)->setCheckState(Qt::Checked);
  file = config.path() + "/set.sts";
  QTest::mouseClick(form->ButtonSaveSTs, Qt::LeftButton);
  QFile saved(file);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  const QByteArray bytes = saved.readAll();
  // The set starts at byte 260 with one byte per station number, and the last 8 bytes start at
  // 516: 260 + 256 + 8 = 524. The assertion also guards the indexing below.
  ASSERT_EQ(bytes.size(), 524);
  // The length is given because the bytes include a zero, which would otherwise end the literal
  // early.
  EXPECT_EQ(bytes.mid(256, 4), QByteArray("\xB0\x10\x00\x01", 4));
  EXPECT_EQ(bytes[260 + 3], 1);
  EXPECT_EQ(bytes[260 + 254], 1);
  EXPECT_EQ(bytes.right(8), QByteArray("\x00\x00\xFF\xFF\x00\x00\x00\x00", 8));
  EXPECT_EQ(bytes.left(29), "Tovrin Resource File Format 1");

  QTest::mouseClick(form->ButtonRstAll, Qt::LeftButton);
  QTest::mouseClick(form->ButtonLoadSTs, Qt::LeftButton);
  EXPECT_EQ(Checked(), (std::vector<int>{3, 254}));
  EXPECT_EQ(modalShown, (QStringList{"SaveDialogSTs", "OpenDialogSTs"}));
  EXPECT_TRUE(boxes.empty());

  // A file that cannot be opened: the warning, the set as it was.
  file = config.path() + "/missing.sts";
  QTest::mouseClick(form->ButtonLoadSTs, Qt::LeftButton);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, std::string("档案错误,取消还原!"));
  EXPECT_EQ(boxes[0].caption, std::string("系统还原"));
  EXPECT_EQ(Checked(), (std::vector<int>{3, 254}));

  // Cancelled dialogs do nothing.
  file.clear();
  QTest::mouseClick(form->ButtonSaveSTs, Qt::LeftButton);
  QTest::mouseClick(form->ButtonLoadSTs, Qt::LeftButton);
  EXPECT_EQ(boxes.size(), 1u);
}

}  // namespace

// The splash, the About box and the progress form: the built-in picture and
// an OEM's, the About box's simulator lines and link, and the progress form's
// results as the link's job moves on or is cancelled.
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <memory>
#include <vector>

#include "frame/TFormAbout.h"
#include "frame/TFormProgress.h"
#include "frame/TFormSplash.h"
#include "frame/TQuillon.h"
#include "model/TTvPLC.h"
#include "support/CommandFixture.h"
#include "support/FrameFixture.h"

namespace {

using command_test::ModalSteps;

// Joined by literal concatenation, so QUILLON_TEST_DATA has to expand to a string literal.
const QString kOemPicture = QUILLON_TEST_DATA "/../../frame/core/tests/data/oem_splash.jpg";

// Addresses QDesktopServices was asked to open, for one scheme.
class UrlRecorder : public QObject {
  Q_OBJECT
 public:
  explicit UrlRecorder(const QString& scheme) : scheme_(scheme) {
    // The handler is found by its name at run time, so Open must remain a slot with exactly this
    // name. Registration holds for the whole process, hence the destructor takes it back.
    QDesktopServices::setUrlHandler(scheme, this, "Open");
  }
  ~UrlRecorder() override { QDesktopServices::unsetUrlHandler(scheme_); }
  std::vector<QUrl> opened;

 public slots:
  void Open(const QUrl& url) { opened.push_back(url); }

 private:
  QString scheme_;
};

class StartupForms : public FrameTest {
 protected:
  // The base fixture and the modules come first, because the main form is constructed on top of
  // them.
  void SetUp() override {
    FrameTest::SetUp();
    ShipModules();
    form = std::make_unique<TQuillon>();
  }
  void TearDown() override {
    // Deleting a null pointer is harmless when no About box was made; clearing it keeps the next
    // test from seeing a dangling one.
    delete FormAbout;
    FormAbout = nullptr;
    form.reset();
    // PLC outlives the form, so the values set by the progress test are put back here.
    PLC->LinkResult = 0;
    PLC->StepCount = 0;
    FrameTest::TearDown();
  }
  // The About box through the Help menu's item, its labels read while it shows.
  void ShowAbout() {
    // The step is added before the trigger, ready for the box when it opens. It copies the label
    // texts out, so the checks can run after the box has closed.
    modal.Add([this](QDialog& d) {
      auto& about = static_cast<TFormAbout&>(d);
      simuShown = !about.LabelSimuVer->isHidden();
      simuLines = {about.LabelSimuVer->text(), about.LabelSimuBuild->text()};
      QTest::mouseClick(about.BitBtn1, Qt::LeftButton);
    });
    // A failure here returns from ShowAbout only; the calling test goes on with the values of the
    // previous showing.
    ASSERT_TRUE(form->MMAbout->isEnabled());
    form->MMAbout->trigger();
  }

  std::unique_ptr<TQuillon> form;
  ModalSteps modal;
  bool simuShown = false;
  QStringList simuLines;
};

TEST_F(StartupForms, SplashShowsTheBuiltInOrTheOemPicture) {
  TFormSplash splash;
  ASSERT_FALSE(splash.Image->pixmap().isNull());
  EXPECT_EQ(splash.Image->pixmap().size(), QSize(300, 200));
  EXPECT_EQ(splash.Image->size(), QSize(300, 200));
  EXPECT_TRUE(splash.LoadPictureFile(kOemPicture));
  EXPECT_EQ(splash.Image->pixmap().size(), QSize(160, 100));

  // A damaged or cut-short file, or none, leaves the picture shown.
  QFile good(kOemPicture);
  ASSERT_TRUE(good.open(QIODevice::ReadOnly));
  const QByteArray bytes = good.readAll();
  QByteArray damaged = bytes;
  // Overwrites 40 bytes from the middle on: a 1000-byte file would change at 500 to 539. The
  // length and the start stay intact, so the damage lies inside the file. The picture must have at
  // least 80 bytes for the indexes to be valid.
  for (int i = int(bytes.size()) / 2; i < int(bytes.size()) / 2 + 40; ++i) damaged[i] = char(0xFF);
  const std::pair<const char*, QByteArray> bad[] = {{"cut.jpg", bytes.left(bytes.size() / 2)},
                                                    {"damaged.jpg", damaged}};
  // A new splash still shows the 300 by 200 picture, so a partly loaded 160 by 100 one would be
  // noticed.
  TFormSplash fresh;
  for (const auto& [name, content] : bad) {
    QFile f(ProgramDir() + "/" + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
    // Closing flushes the bytes to disk before the splash reads the file.
    f.close();
    EXPECT_FALSE(fresh.LoadPictureFile(f.fileName())) << name;
    EXPECT_EQ(fresh.Image->pixmap().size(), QSize(300, 200)) << name;
  }
  EXPECT_FALSE(fresh.LoadPictureFile(ProgramDir() + "/none.jpg"));
}

TEST_F(StartupForms, AboutShowsTheSimulatorsVersionUnlessHidden) {
  form->SimulatorDir = QUILLON_BIN_DIR;  // where the build puts libSimvane.so
  const int32_t version = TTvPLC::GetSimulatorVersion(form->SimulatorDir);
  ASSERT_NE(version, 0) << "the simulator library is built beside the tests";
  ShowAbout();
  EXPECT_TRUE(simuShown);
  // The build is the last six decimal digits without leading zeros: 12345678 gives Build:345678,
  // and 2000045 gives Build:45.
  EXPECT_EQ(simuLines.value(1), QString("Build:%1").arg(version % 1000000));
  EXPECT_TRUE(simuLines.value(0).startsWith("Simulator  v"));

  form->Naming.Oem.HideSimulatorVersion = true;
  ShowAbout();
  EXPECT_FALSE(simuShown) << "the OEM hides them";

  // Cleared again, so that only the absent library can hide the lines this time.
  form->Naming.Oem.HideSimulatorVersion = false;
  form->SimulatorDir = ProgramDir().toStdString();  // no library there
  ShowAbout();
  EXPECT_FALSE(simuShown);
  EXPECT_EQ(modal.shown.size(), 3u);
}

TEST_F(StartupForms, AboutLinkOpensItsAddress) {
  // Takes over https while the test runs, so the click is recorded here and no browser opens.
  UrlRecorder recorder("https");
  TFormAbout about(form.get());
  about.LabelHttp->setText("https://example.org/quillon & tools");
  about.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
  QTest::mouseClick(about.LabelHttp, Qt::LeftButton);
  ASSERT_EQ(recorder.opened.size(), 1u);
  EXPECT_EQ(recorder.opened[0].host(), "example.org");
  EXPECT_EQ(recorder.opened[0].path(), "/quillon & tools") << "one address, the blank and '&' kept";
  about.LabelHttp->setText("");
  QTest::mouseClick(about.LabelHttp, Qt::LeftButton);
  EXPECT_EQ(recorder.opened.size(), 1u) << "no text, nothing opened";
}

TEST_F(StartupForms, ProgressClosesWhenDoneOrCancelled) {
  TFormProgress progress(form.get());
  PLC->LinkResult = 0;
  PLC->StepCount = 40;
  progress.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&progress));
  EXPECT_TRUE(progress.Timer->isActive());
  EXPECT_EQ(progress.Timer->interval(), 100);
  // Calling the tick directly avoids waiting for the 100 ms timer. At 40 the form only updates its
  // bar; at 100 it closes with kDone and stops the timer.
  progress.TimerTimer();
  EXPECT_TRUE(progress.isVisible());
  EXPECT_EQ(progress.ProgressBar->value(), 40);
  PLC->StepCount = 100;
  progress.TimerTimer();
  EXPECT_FALSE(progress.isVisible());
  EXPECT_EQ(progress.result(), TFormProgress::kDone);
  EXPECT_FALSE(progress.Timer->isActive());

  // Lowered before the form is shown again, since a count left at 100 would close it as done on
  // the first tick.
  PLC->StepCount = 10;
  progress.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&progress));
  QTest::mouseClick(progress.BitBtnCancel, Qt::LeftButton);
  // Cancelling only sets the shared result; the next tick reads it and closes the form with
  // kStopped.
  EXPECT_EQ(PLC->LinkResult, -1) << "the job is asked to stop";
  EXPECT_TRUE(progress.isVisible()) << "until the next tick";
  progress.TimerTimer();
  EXPECT_FALSE(progress.isVisible());
  EXPECT_EQ(progress.result(), TFormProgress::kStopped);
}

}  // namespace

#include "startupforms_test.moc"

// The user's road with a controller, on the real main form offscreen: a
// counter project opened with Ctrl+O, written to the simulated controller
// process over 127.0.0.1 through the connection manager's TCP profile, run,
// watched rising in the ladder editor, stopped, left, read back into a new
// project and compared; then the controller cleared and its empty program
// read back, the project written again, its units changed online under the
// progress window, a second download cancelled halfway, and project and
// controller made one again. A download or 联机 that gives the project the
// controller's OS version marks it. A unit deleted online that a window
// shows alone leaves no editor on it. The same run, watch and stop through
// the simulator. Only menu clicks and keys reach the program; message boxes are
// answered by their text; every step names itself when it fails.
#include "support/LinkRoad.h"

#include <QListWidget>
#include <QTest>
#include <cstring>
#include <fstream>

#include "editor/TFormDockMessage.h"
#include "editor/core/LadderRows.h"
#include "editor/dialogs/TFormInputName.h"
#include "frame/TFormSectionSeq.h"
#include "support/ProjectFileBytes.h"

namespace {

using link_road::LinkRoad;
using main_form_test::OnNextDialog;

constexpr const char* kOpenFailed = "通讯端口开启发生错误,请检查设定或其它程序是否有使用通讯端口!";

TEST_F(LinkRoad, DownloadRunWatchStopReadBackAndCompare) {
  ASSERT_NO_FATAL_FAILURE(StartController());
  ASSERT_NO_FATAL_FAILURE(OpenFixtureProject("counter.qxl"));
  std::vector<uint8_t> downloaded;
  Then("储存至PLC writes the project to the controller", [&] {
    QElapsedTimer clock;
    clock.start();
    ClickMenu(Form().MMFile, Form().ActionSaveAsToPLC, Form().MMSaveAs);
    const qint64 ms = clock.elapsed();
    RecordProperty("download_ms", int(ms));
    std::printf("download through the main form: %lld ms\n", static_cast<long long>(ms));
    ASSERT_EQ(Form().LinkState, 5) << shown.join("|").toStdString() << " / "
                                   << Dialogs.join("|").toStdString();
    ASSERT_TRUE(PLC->Connected());
    downloaded.assign(PLC->ProjectMem->Image, PLC->ProjectMem->Image + 0x10000);
  });
  Then("执行, Yes to the question, runs it", [&] {
    answers["请确认PLC是否要执行运转!"] = QMessageBox::Yes;
    ClickPlc(Form().ActionRun);
    EXPECT_TRUE(WasShown("请确认PLC是否要执行运转!")) << shown.join("|").toStdString();
  });
  Then("the open ladder editor shows R100 rising", [&] { WatchR100Rise(); });
  Then("停止运转 stops it", [&] {
    answers["请确认PLC是否要停止运转!"] = QMessageBox::Yes;
    ClickPlc(Form().ActionStop);
    ExpectR100Holds();
  });
  Then("离线", [&] {
    ClickPlc(Form().ActionOffLine);
    EXPECT_EQ(Form().LinkState, 1);
    EXPECT_FALSE(PLC->Connected());
  });
  Then("联机至PLC, No to opening a project file, reads the controller", [&] {
    answers["是否开启对应专案档案?"] = QMessageBox::No;
    shown.clear();
    ClickMenu(Form().MMFile, Form().ActionOpenFromPLC, Form().MMOpen);
    EXPECT_TRUE(WasShown("是否开启对应专案档案?"));
    ASSERT_EQ(Form().LinkState, 5) << shown.join("|").toStdString();
    const TPLCMem& m = *PLC->ProjectMem;
    EXPECT_EQ(0, std::memcmp(m.Image, downloaded.data(), downloaded.size()))
        << "the program read back is the one written";
  });
  Then("程序比对 after going offline finds the same program", [&] { ExpectOfflineSameProgram(); });
  Then("联机 goes online with the project", [&] {
    ClickPlc(Form().ActionOnLine);
    ASSERT_EQ(Form().LinkState, 5) << shown.join("|").toStdString();
    ASSERT_TRUE(PLC->Connected());
  });
  // The controller does not answer the clear of everything: its link ends
  // quietly at the clock's second tick, with no link error asked.
  Then("清除资料, everything, reads the controller's empty program into a new project", [&] {
    answers["请确定要清除程序+资料?"] = QMessageBox::Yes;
    answers["联机发生错误*,是否继续尝试联机?"] = QMessageBox::No;
    shown.clear();
    ClickPlc(Form().ActionClearPLC);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), QString::fromUtf8("请确定要清除程序+资料?"));
    EXPECT_FALSE(shown.contains(QString::fromUtf8(kOpenFailed))) << shown.join("|").toStdString();
    EXPECT_FALSE(WasShown("联机发生错误*,是否继续尝试联机?")) << shown.join("|").toStdString();
    ASSERT_EQ(Form().LinkState, 5) << shown.join("|").toStdString();
    EXPECT_TRUE(PLC->Connected());
    EXPECT_EQ(0, std::memcmp(PLC->ProjectMem->Image, cleared.data(), cleared.size()));
  });
  Then("离线, then 联机 again", [&] {
    ClickPlc(Form().ActionOffLine);
    ASSERT_EQ(Form().LinkState, 1);
    EXPECT_FALSE(PLC->Connected());
    ClickPlc(Form().ActionOnLine);
    ASSERT_EQ(Form().LinkState, 5) << shown.join("|").toStdString();
    ClickPlc(Form().ActionOffLine);
    ASSERT_EQ(Form().LinkState, 1);
  });
  const TTvSection* added = nullptr;
  Then("the counter project again, a unit with X5 to Y5 added, written with 储存至PLC", [&] {
    ClickMenu(Form().MMFile, Form().ActionOpenFromFile, Form().MMOpen);  // the copy opened at the start
    ASSERT_EQ(Form().LinkState, 1);
    ASSERT_EQ(PLC->MainSections.Count(), 1);
    OnNextDialog([](QDialog&) { QTest::keyClick(FormInputName->EditName, Qt::Key_Return); });
    ClickMenu(Form().MMProject, Form().ActionAddMainSection, UnitsMenu());
    ASSERT_EQ(PLC->MainSections.Count(), 2);
    ASSERT_EQ(Edit().Section, PLC->MainSections.Objects(1)) << "the new unit is shown";
    added = Edit().Section;
    QTest::mouseClick(Editor()->TvPaintPanel, Qt::LeftButton, {}, CellPoint(0, 0));
    TypeElement(Qt::Key_A, "X5");
    TypeElement(Qt::Key_O, "Y5");
    ASSERT_GT(Net(0).Length, 0);
    ClickMenu(Form().MMFile, Form().ActionSaveAsToPLC, Form().MMSaveAs);
    ASSERT_EQ(Form().LinkState, 5) << shown.join("|").toStdString();
  });
  Then("调整主程式单元 online puts the new unit first and writes the program under the progress window", [&] {
    OnNextDialog([](QDialog&) {
      ClickUnit(1);
      QTest::mouseClick(FormSectionSeq->BitBtnUp, Qt::LeftButton);
      QTest::mouseClick(FormSectionSeq->BitBtnOk, Qt::LeftButton);
    });
    WatchNextTransfer(7, false);
    transfers = 0;
    ClickMenu(Form().MMProject, Form().ActionMainSectionSeq, UnitsMenu());
    ASSERT_EQ(transfers, 1);
    EXPECT_TRUE(watch_.modal) << "nothing else reaches the link meanwhile";
    EXPECT_TRUE(watch_.held) << "the gauge showed the ladder stage";
    EXPECT_GT(watch_.heldAt, 5);
    EXPECT_LT(watch_.heldAt, 100);
    ASSERT_FALSE(watch_.gauge.empty());
    EXPECT_TRUE(std::is_sorted(watch_.gauge.begin(), watch_.gauge.end()));
    EXPECT_EQ(watch_.gauge.back(), 100);
    EXPECT_FALSE(Form().Gauge->isVisible());
    EXPECT_EQ(Form().LinkState, 5);
    EXPECT_EQ(PLC->MainSections.Objects(0), added) << "the new unit comes first";
  });
  Then("删除主程式单元 online, its download cancelled halfway, leaves the project offline", [&] {
    answers["请确定是否要删除 %s 程序单元!"] = QMessageBox::Yes;
    OnNextDialog([](QDialog&) {
      ClickUnit(0);
      QTest::mouseClick(FormSectionSeq->BitBtnOk, Qt::LeftButton);
    });
    WatchNextTransfer(5, true);
    shown.clear();
    transfers = 0;
    ClickMenu(Form().MMProject, Form().ActionDelMainSection, UnitsMenu());
    ASSERT_EQ(transfers, 1);
    EXPECT_TRUE(watch_.held);
    EXPECT_EQ(PLC->MainSections.Count(), 1);
    EXPECT_EQ(Form().LinkState, 1) << "offline editing";
    EXPECT_FALSE(PLC->Connected());
    EXPECT_EQ(PLC->Medium, lmNone);
    EXPECT_FALSE(Form().Gauge->isVisible());
  });
  Then("联机 finds another program in the controller and, Yes, writes the project", [&] {
    answers["目前项目与联机PLC资料不一致,是否要重新将项目重新存入PLC?"] = QMessageBox::Yes;
    shown.clear();
    ClickPlc(Form().ActionOnLine);
    EXPECT_TRUE(shown.contains(QString::fromUtf8("目前项目与联机PLC资料不一致,是否要重新将项目重新存入PLC?")))
        << shown.join("|").toStdString();
    ASSERT_EQ(Form().LinkState, 5);
  });
  Then("离线 and 程序比对: project and controller are one", [&] { ExpectOfflineSameProgram(); });
}

// A unit deleted online that a window shows alone: the window goes with its
// only tab, though only once the event loop takes it, and the unit goes at
// once. The download that follows, cancelled, redraws every window: none may
// still hold an editor on the unit.
TEST_F(LinkRoad, AUnitDeletedOnlineLeavesNoEditorOnIt) {
  ASSERT_NO_FATAL_FAILURE(StartController());
  ASSERT_NO_FATAL_FAILURE(OpenFixtureProject("counter.qxl"));
  const TTvSection* added = nullptr;
  Then("储存至PLC, then a unit added and 开新阶梯图视窗 on it", [&] {
    ClickMenu(Form().MMFile, Form().ActionSaveAsToPLC, Form().MMSaveAs);
    ASSERT_EQ(Form().LinkState, 5) << shown.join("|").toStdString();
    OnNextDialog([](QDialog&) { QTest::keyClick(FormInputName->EditName, Qt::Key_Return); });
    ClickMenu(Form().MMProject, Form().ActionAddMainSection, UnitsMenu());
    ASSERT_EQ(PLC->MainSections.Count(), 2);
    added = PLC->MainSections.Objects(1);
    ASSERT_EQ(Edit().Section, added);
    ClickMenu(Form().MMWindow, Form().findChild<QAction*>("ActionNewWin"));
    ASSERT_EQ(List().Windows.size(), 2u);
    ASSERT_EQ(Editor()->EditList.Count(), 1) << "the new window shows the unit alone";
  });
  Then("删除主程式单元 of that unit, its download cancelled: no window holds it", [&] {
    answers["请确定是否要删除 %s 程序单元!"] = QMessageBox::Yes;
    OnNextDialog([](QDialog&) {
      ClickUnit(1);
      QTest::mouseClick(FormSectionSeq->BitBtnOk, Qt::LeftButton);
    });
    // Looked at while the download runs, after the unit went.
    int holding = 0;
    answerDialog = [&](QDialog& d) {
      if (dynamic_cast<TFormOnline*>(&d) == nullptr) return -1;
      for (const TFormLadderEdit* w : List().Windows)
        for (int i = 0; i < w->EditList.Count(); ++i)
          if (static_cast<const TTvSectionEdit*>(w->EditList.Objects(i))->Section == added) ++holding;
      return -1;
    };
    WatchNextTransfer(5, true);
    transfers = 0;
    ClickMenu(Form().MMProject, Form().ActionDelMainSection, UnitsMenu());
    answerDialog = nullptr;
    ASSERT_EQ(transfers, 1);
    EXPECT_EQ(PLC->MainSections.Count(), 1);
    EXPECT_EQ(holding, 0) << "editors on the deleted unit";
    EXPECT_EQ(Form().LinkState, 1) << "offline editing";
    QTest::qWait(50);
    ASSERT_EQ(List().Windows.size(), 1u) << "the window that showed it alone is gone";
    for (int i = 0; i < Editor()->EditList.Count(); ++i) {
      const TTvSection* unit = static_cast<const TTvSectionEdit*>(Editor()->EditList.Objects(i))->Section;
      EXPECT_NE(unit, added);
      EXPECT_TRUE(PLC->MainSections.IndexOfObject(unit) >= 0 || PLC->SubSections.IndexOfObject(unit) >= 0);
    }
  });
}

// "储存至PLC" over a port that does not open: the error is reported and the
// project stays open for editing with its unsaved change, which 储存专案 saves.
TEST_F(LinkRoad, APortThatDoesNotOpenLeavesTheProjectOpenAndSaveable) {
  ASSERT_NO_FATAL_FAILURE(OpenFixtureProject("counter.qxl"));
  std::ofstream(ProgramFile("Link.ini"))
      << "[LINK]\nL00=Line\nDefault=Line\n[Line]\nNAME=Line\nTYPE=RS232\n"
      << "STATION=1\nPORT=/nonexistent/ttyQ9\nBAUD=9600\nPARITY=2\nDATA=2\n"
      << "STOP=0\n";
  Then("a unit added: the project is changed", [&] {
    OnNextDialog([](QDialog&) { QTest::keyClick(FormInputName->EditName, Qt::Key_Return); });
    ClickMenu(Form().MMProject, Form().ActionAddMainSection, UnitsMenu());
    ASSERT_EQ(PLC->MainSections.Count(), 2);
    ASSERT_TRUE(Form().Modified);
  });
  Then("储存至PLC reports the port and keeps offline editing", [&] {
    ClickMenu(Form().MMFile, Form().ActionSaveAsToPLC, Form().MMSaveAs);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), QString::fromUtf8(kOpenFailed));
    EXPECT_EQ(Form().LinkState, 1);
    EXPECT_FALSE(PLC->Connected());
    Form().UpdateActions();
    EXPECT_TRUE(Form().ActionSave->isEnabled());
    EXPECT_TRUE(Form().ActionSaveAsToFile->isEnabled());
    EXPECT_TRUE(Form().ActionSaveAsToPLC->isEnabled()) << "another try is possible";
  });
  Then("储存专案 saves the change", [&] {
    ClickMenu(Form().MMFile, Form().ActionSave);
    EXPECT_FALSE(Form().Modified);
    ClickMenu(Form().MMFile, Form().ActionOpenFromFile, Form().MMOpen);
    ASSERT_EQ(Form().LinkState, 1);
    EXPECT_EQ(PLC->MainSections.Count(), 2) << "the added unit was saved";
  });
}

// A program read from the controller with a network another tool wrote in words a compile
// writes otherwise (an omission prefix whose length the controller steps by): it is listed
// as not drawn and shown as one error row, its words kept; a network in a form the engine
// makes equal (a contact ORed as LD and ORLD) and the program's own networks are drawn.
// Comparing finds project and controller alike; an edit elsewhere written to the
// controller and read back leaves the network's words as they were read.
TEST_F(LinkRoad, ANetworkWrittenBackOtherwiseIsReadFromTheControllerAndKeptAsRead) {
  ASSERT_NO_FATAL_FAILURE(StartController());
  ASSERT_NO_FATAL_FAILURE(OpenFixtureProject("counter.qxl"));
  const auto bytes = [](std::initializer_list<uint16_t> words) {
    std::vector<uint8_t> b;
    for (uint16_t w : words) b.insert(b.end(), {uint8_t(w >> 8), uint8_t(w)});
    return b;
  };
  const std::vector<uint8_t> otherwise =
      bytes({0x4000, 0xFCD7, 0x0210, 0xF4F3, 0x4000, 0x4003, 0x4006, 0x6FFC, 0xC100});
  const std::vector<uint8_t> equal = bytes({0x4001, 0x6002, 0xE400, 0xC101});
  const auto codeOf = [](const TTvNet& net) { return std::vector<uint8_t>(net.Code, net.Code + net.Length); };
  const auto mainUnit = [] { return PLC->MainSections.Objects(0); };
  int first = 0;
  // The networks of the main unit as read: the one not drawn, the one in the equal form,
  // and every other network with code drawn.
  const auto expectReadAsWritten = [&] {
    const TTvSection& unit = *mainUnit();
    ASSERT_LT(size_t(first) + 1, unit.Nets.size());
    const TTvNet& kept = *unit.Nets[size_t(first)];
    EXPECT_EQ(codeOf(kept), otherwise);
    EXPECT_TRUE(kept.DecodeError);
    EXPECT_EQ(TranslationErrorOf(kept), 32);
    ASSERT_EQ(kept.RowCount, 1);
    EXPECT_TRUE(kept.Rows[0].rowFlags & quillcore::rfError);
    const TTvNet& drawn = *unit.Nets[size_t(first) + 1];
    EXPECT_EQ(codeOf(drawn), equal);
    EXPECT_FALSE(drawn.DecodeError);
    EXPECT_EQ(drawn.RowCount, 2) << "the contact ORed in below";
    int coded = 0;
    for (size_t i = 0; i < unit.Nets.size(); ++i) {
      if (int(i) == first || unit.Nets[i]->Length == 0) continue;
      ++coded;
      EXPECT_FALSE(unit.Nets[i]->DecodeError) << "network " << i;
    }
    EXPECT_GE(coded, 2);
  };
  Then("储存至PLC writes the counter with the two networks from elsewhere", [&] {
    TTvSection& unit = *mainUnit();
    first = unit.GetFirstEmptyNet();
    ASSERT_LT(size_t(first) + 1, unit.Nets.size());
    ASSERT_TRUE(unit.Nets[size_t(first)]->SetCode(otherwise.data(), 0, uint16_t(otherwise.size())));
    ASSERT_TRUE(unit.Nets[size_t(first) + 1]->SetCode(equal.data(), 0, uint16_t(equal.size())));
    PLC->SectionsToImage();
    ClickMenu(Form().MMFile, Form().ActionSaveAsToPLC, Form().MMSaveAs);
    ASSERT_EQ(Form().LinkState, 5) << shown.join("|").toStdString();
    ClickPlc(Form().ActionOffLine);
    ASSERT_EQ(Form().LinkState, 1);
  });
  Then("联机至PLC, No to opening a project file: the one network is listed as not drawn", [&] {
    answers["是否开启对应专案档案?"] = QMessageBox::No;
    ClickMenu(Form().MMFile, Form().ActionOpenFromPLC, Form().MMOpen);
    ASSERT_EQ(Form().LinkState, 5) << shown.join("|").toStdString();
    ASSERT_NE(FormDockMessage, nullptr);
    ASSERT_EQ(FormDockMessage->ListBox->count(), 1);
    EXPECT_TRUE(FormDockMessage->ListBox->item(0)->text().contains(QString::fromUtf8("无法组图")))
        << FormDockMessage->ListBox->item(0)->text().toStdString();
    expectReadAsWritten();
    EXPECT_FALSE(Form().Modified) << "reading changes nothing";
  });
  Then("离线 and 程序比对: the project as read is the controller's program",
       [&] { ExpectOfflineSameProgram(); });
  Then("X7 to Y7 drawn below, 储存至PLC, read back: the network's words as read", [&] {
    ASSERT_NE(Editor(), nullptr);
    ASSERT_EQ(Edit().Section, mainUnit());
    // The message boxes of the compare took the main window's activation.
    Quillon->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Quillon));
    QTest::mouseClick(Editor()->TvPaintPanel, Qt::LeftButton, {}, CellPoint(0, 0));
    CursorToNet(first + 2);
    CursorToColumn(0);
    TypeElement(Qt::Key_A, "X7");
    TypeElement(Qt::Key_O, "Y7");
    ASSERT_GT(Net(first + 2).Length, 0);
    ClickMenu(Form().MMFile, Form().ActionSaveAsToPLC, Form().MMSaveAs);
    ASSERT_EQ(Form().LinkState, 5) << shown.join("|").toStdString();
    ClickPlc(Form().ActionOffLine);
    ClickMenu(Form().MMFile, Form().ActionOpenFromPLC, Form().MMOpen);
    ASSERT_EQ(Form().LinkState, 5) << shown.join("|").toStdString();
    expectReadAsWritten();
    EXPECT_GT(mainUnit()->Nets[size_t(first) + 2]->Length, 0) << "the edit was written";
  });
}

TEST_F(LinkRoad, TheSimulatorRunsWatchesAndStopsTheSameWay) {
  ASSERT_NO_FATAL_FAILURE(OpenFixtureProject("counter.qxl"));
  Form().SimulatorDir = QUILLON_BIN_DIR;
  Then("the simulation starts", [&] {
    ASSERT_TRUE(Form().StartSimulation(false));
    ASSERT_TRUE(PLC->Simulating());
  });
  Then("执行 runs the program", [&] {
    ClickPlc(Form().ActionRun);
    EXPECT_TRUE(PLC->SimRun);
  });
  Then("the open ladder editor shows R100 rising", [&] { WatchR100Rise(); });
  Then("停止运转 stops it", [&] {
    ClickPlc(Form().ActionStop);
    EXPECT_FALSE(PLC->SimRun);
    ExpectR100Holds();
  });
}

// 储存至PLC of a project of OS byte 0x40 to the controller of OS 0x4F0: the
// project takes the controller's OS version, which its file keeps (header byte
// 177), so it is marked changed, and saved it says the new version.
TEST_F(LinkRoad, ADownloadThatChangesTheProjectsOSVersionMarksIt) {
  ASSERT_NO_FATAL_FAILURE(StartController());
  ASSERT_NO_FATAL_FAILURE(OpenRoadProject());
  ASSERT_EQ(PLC->ProjectMem->OSVersion, 0x400);
  ASSERT_FALSE(Form().Modified);
  Then("储存至PLC writes it, and the project takes the controller's OS version", [&] {
    ClickMenu(Form().MMFile, Form().ActionSaveAsToPLC, Form().MMSaveAs);
    ASSERT_EQ(Form().LinkState, 5) << shown.join("|").toStdString();
    EXPECT_EQ(PLC->ProjectMem->OSVersion, 0x4F0);
    EXPECT_TRUE(Form().Modified);
  });
  Then("离线, and 储存专案 saves the new version", [&] {
    ClickPlc(Form().ActionOffLine);
    ASSERT_EQ(Form().LinkState, 1);
    ClickMenu(Form().MMFile, Form().ActionSave);
    ASSERT_FALSE(Form().Modified) << shown.join("|").toStdString();
    const std::vector<uint8_t> file = frame_test::ReadFile(QString::fromStdString(Form().ProjectFile));
    ASSERT_GT(file.size(), 177u);
    EXPECT_EQ(file[177], 0x4F);
  });
}

// 联机 of the road project (OS byte 0x40) to a controller of OS 0x4F0 that
// holds the same program: the project takes the controller's OS version,
// which its file keeps, so it is marked changed; 联机 again, the version now
// the same, leaves it unmarked.
TEST_F(LinkRoad, GoingOnlineThatChangesTheProjectsOSVersionMarksIt) {
  ASSERT_NO_FATAL_FAILURE(StartController());
  ASSERT_NO_FATAL_FAILURE(OpenRoadProject());
  Then("储存至PLC writes the program, 离线, and the file opened again, not saved", [&] {
    ClickMenu(Form().MMFile, Form().ActionSaveAsToPLC, Form().MMSaveAs);
    ASSERT_EQ(Form().LinkState, 5) << shown.join("|").toStdString();
    ClickPlc(Form().ActionOffLine);
    ASSERT_EQ(Form().LinkState, 1);
    answers["资料已变更! 是否要存盘?"] = QMessageBox::No;
    ClickMenu(Form().MMFile, Form().ActionOpenFromFile, Form().MMOpen);
    ASSERT_EQ(Form().LinkState, 1);
    ASSERT_EQ(PLC->ProjectMem->OSVersion, 0x400);
    ASSERT_FALSE(Form().Modified);
  });
  Then("联机: the same program, the controller's OS version taken and the project marked", [&] {
    ClickPlc(Form().ActionOnLine);
    ASSERT_EQ(Form().LinkState, 5) << shown.join("|").toStdString();
    EXPECT_EQ(PLC->ProjectMem->OSVersion, 0x4F0);
    EXPECT_TRUE(Form().Modified);
  });
  Then("离线, 储存专案, 联机 again: nothing changes, nothing marked", [&] {
    ClickPlc(Form().ActionOffLine);
    ClickMenu(Form().MMFile, Form().ActionSave);
    ASSERT_FALSE(Form().Modified) << shown.join("|").toStdString();
    ClickPlc(Form().ActionOnLine);
    ASSERT_EQ(Form().LinkState, 5) << shown.join("|").toStdString();
    EXPECT_FALSE(Form().Modified);
  });
}

}  // namespace

// Closing the open project while it is online or simulated, on the real
// main form: 关闭专案, 开新专案, 开启专案 and a recent file end the link to
// the controller over TCP (it is told "3F" and hears nothing after) or the
// simulation first, and 联机 and the simulation work for the next project. A
// changed project of a controller that keeps its program in Flash is saved
// there before the link ends, unless the controller runs.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <algorithm>

#include "editor/dialogs/TFormInputName.h"
#include "support/PeerRoad.h"
#include "support/ProjectDialogs.h"
#include "tvwin/BtnPanel.h"

namespace {

using main_form_test::OnNextDialog;
using peer_road::PeerRoad;

enum class Closer : uint8_t { Close, New, Open, Recent };

struct CloserCase {
  const char* name;
  Closer closer;
  int linkStateAfter;  // 0: no project, 1: the next project, offline
};
const CloserCase kClosers[] = {
    {"关闭专案", Closer::Close, 0},
    {"开新专案", Closer::New, 1},
    {"开启专案", Closer::Open, 1},
    {"a recent file", Closer::Recent, 1},
};

// Request bodies, the idle poll's ("02") left out.
std::vector<std::string> WithoutPolls(const std::vector<std::string>& bodies) {
  std::vector<std::string> out;
  std::copy_if(bodies.begin(), bodies.end(), std::back_inserter(out),
               [](const std::string& b) { return b != "02"; });
  return out;
}

class CloseOnline : public PeerRoad {
 protected:
  void SetUp() override {
    PeerRoad::SetUp();
    Form().SimulatorDir = QUILLON_BIN_DIR;
    answers["是否开启对应专案档案?"] = QMessageBox::No;
    ASSERT_NO_FATAL_FAILURE(CopyFixtureProject("road.qxl", road_));
  }

  // Ctrl+O of the copy of road.qxl: open, offline, and in the recent list.
  void OpenRoad() {
    // As after a menu closed: the keys go to the main window.
    ASSERT_NO_FATAL_FAILURE(BackToTheMainWindow());
    FilePath = road_;
    Key(Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(Form().LinkState, 1) << shown.join("|").toStdString();
  }
  // 联机至PLC: the controller read into a new project, online.
  void ReadController() {
    ClickMenu(Form().MMFile, Form().ActionOpenFromPLC, Form().MMOpen);
    ASSERT_EQ(Form().LinkState, 5) << shown.join("|").toStdString();
  }
  // The recent list's item of a file in the File menu.
  QAction* RecentItem(const QString& path) const {
    for (QAction* a : Form().MMFile->actions())
      if (a->data().toByteArray() == path.toLocal8Bit()) return a;
    ADD_FAILURE() << "no recent item " << path.toStdString();
    return nullptr;
  }
  // The command that closes the open project on its way.
  void CloseBy(Closer closer) {
    switch (closer) {
      case Closer::Close:
        ClickMenu(Form().MMFile, Form().ActionClose);
        break;
      case Closer::New:
        ASSERT_NO_FATAL_FAILURE(BackToTheMainWindow());
        answerDialog = [](QDialog& d) {
          return project_dialogs::AnswerProjectDialog(d, "Next", &project_dialogs::kVksMA);
        };
        Key(Qt::Key_N, Qt::ControlModifier);
        answerDialog = nullptr;
        break;
      case Closer::Open:
        ASSERT_NO_FATAL_FAILURE(BackToTheMainWindow());
        FilePath = road_;
        Key(Qt::Key_O, Qt::ControlModifier);
        break;
      case Closer::Recent:
        if (QAction* item = RecentItem(road_)) ClickMenu(Form().MMFile, item);
        break;
    }
  }
  // The controller holds the open project's program, so that 联机 finds
  // nothing to write.
  void ControllerHoldsTheProject() {
    const TPLCMem& m = *PLC->ProjectMem;
    ASSERT_EQ(m.ModelClass, 16) << "the controller answers as an MA";
    std::lock_guard<std::mutex> lock(controller->mutex);
    controller->memory.assign(m.Image, m.Image + TPLCMem::kImageSize);
    controller->cpu = m.OSVersion;
  }
  // The next project goes online (联机) and back (离线), then is simulated
  // and the simulation ended.
  void NextProjectWorks() {
    if (Form().LinkState == 0) ASSERT_NO_FATAL_FAILURE(OpenRoad());
    ASSERT_NO_FATAL_FAILURE(ControllerHoldsTheProject());
    shown.clear();
    ClickPlc(Form().ActionOnLine);
    ASSERT_EQ(Form().LinkState, 5) << shown.join("|").toStdString();
    EXPECT_TRUE(PLC->Connected());
    ClickPlc(Form().ActionOffLine);
    ASSERT_EQ(Form().LinkState, 1);
    ClickMenu(Form().PlcMenu(), Form().ActionSimuLad);
    ASSERT_TRUE(PLC->Simulating());
    ClickMenu(Form().PlcMenu(), Form().ActionSimuLadStop);
    EXPECT_FALSE(PLC->Simulating());
  }

  QString road_;
};

TEST_F(CloseOnline, OnlineTheLinkEndsWithTheProject) {
  ASSERT_NO_FATAL_FAILURE(StartPeer(1152));
  ASSERT_NO_FATAL_FAILURE(OpenRoad());  // into the recent list
  for (const CloserCase& c : kClosers) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(ReadController());
    Mark();
    CloseBy(c.closer);
    ASSERT_EQ(Form().LinkState, c.linkStateAfter) << shown.join("|").toStdString();
    EXPECT_FALSE(PLC->Connected());
    EXPECT_EQ(PLC->Medium, lmNone);
    const std::vector<std::string> commands = Commands();
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.back(), "3F") << "the controller was told of the close last";
    // A tick and more later the controller still hears nothing.
    QTest::qWait(1500);
    EXPECT_TRUE(Commands().empty());
    ASSERT_NO_FATAL_FAILURE(NextProjectWorks());
  }
}

TEST_F(CloseOnline, SimulatingTheSimulationEndsWithTheProject) {
  ASSERT_NO_FATAL_FAILURE(StartPeer(1152));
  for (const CloserCase& c : kClosers) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(OpenRoad());
    ASSERT_NO_FATAL_FAILURE(SimulateAndRun());
    Mark();
    CloseBy(c.closer);
    ASSERT_EQ(Form().LinkState, c.linkStateAfter) << shown.join("|").toStdString();
    EXPECT_FALSE(PLC->Simulating());
    EXPECT_FALSE(PLC->Connected());
    EXPECT_FALSE(PLC->IsRun());
    EXPECT_TRUE(Commands().empty()) << "no controller was involved";
    ASSERT_NO_FATAL_FAILURE(NextProjectWorks());
  }
}

// A changed project of a controller of OS 0x510 (its Flash copy out of date
// since the change) closed with No to saving the file.
TEST_F(CloseOnline, AChangedProgramGoesToFlashFirstUnlessTheControllerRuns) {
  ASSERT_NO_FATAL_FAILURE(StartPeer(0x510));
  struct Case {
    const char* name;
    bool running;
    std::vector<std::string> sent;  // after the change, polls aside
  };
  // The Flash saves of the configuration and of the program (the areas a
  // program change raises), with the access text of the controller's word.
  const Case cases[] = {
      {"stopped", false, {"335A3C1", "335A3C2", "3F"}},
      {"running", true, {"3F"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      std::lock_guard<std::mutex> lock(controller->mutex);
      controller->running = c.running;
    }
    ASSERT_NO_FATAL_FAILURE(ReadController());
    ASSERT_EQ(PLC->IsRun(), c.running);
    // 新增程式单元 changes the program.
    OnNextDialog([](QDialog& d) {
      auto& f = static_cast<TFormInputName&>(d);
      QTest::mouseClick(f.TvBtnPanel->OkButton(), Qt::LeftButton);
    });
    ClickMenu(Form().MMProject, Form().ActionAddMainSection, UnitsMenu());
    ASSERT_TRUE(Form().Modified);
    ASSERT_TRUE(PLC->FlashOutOfDate);
    Mark();
    answers["资料已变更! 是否要存盘?"] = QMessageBox::No;
    ClickMenu(Form().MMFile, Form().ActionClose);
    ASSERT_EQ(Form().LinkState, 0);
    ASSERT_TRUE(WasShown("资料已变更! 是否要存盘?"));
    EXPECT_EQ(WithoutPolls(Bodies()), c.sent);
  }
}

}  // namespace

#pragma once
// The user's road on the real main form with a controller in the test that
// refuses on cue (peer_road::PeerRoad): going online with a program, a
// request of one command refused with an error digit, the boxes shown, the
// menus' items clicked, and the link checked idle afterwards.
#include <QApplication>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "editor/dialogs/TFormPassword.h"
#include "editor/dialogs/TFormPwd.h"
#include "link/TFormFlash.h"
#include "support/PeerRoad.h"
#include "support/ProgramNets.h"
#include "tvwin/BtnPanel.h"

namespace refusal_road {

inline constexpr uint16_t kCpu = 1100;
inline constexpr const char* kNotTaken = "PLC未接受写入的数值!";
inline constexpr const char* kLinkFailed = "联机发生错误或取消联机动作!";

class RefusalRoad : public peer_road::PeerRoad {
 protected:
  using PeerRoad::Refuse;
  // 联机至PLC of a stopped controller whose program holds nets: read into a
  // new project (the one before closed without saving), online.
  void OnlineWith(const std::vector<frame_test::NetCode>& nets = {}, uint16_t cpu = kCpu) {
    if (!peer || controller->cpu != cpu) {
      // The link leaves the controller it runs to before that one goes.
      if (peer && Form().LinkState >= 2) ClickPlc(Form().ActionOffLine);
      ASSERT_NO_FATAL_FAILURE(StartPeer(cpu));
      // The connection manager aims at the new controller's port.
      ASSERT_TRUE(Form().LinkForm().LoadProfiles());
    }
    ASSERT_NO_FATAL_FAILURE(OpenFromPeer(cpu, nets));
    shown.clear();
    Mark();
  }
  // The next request of command cmd is refused with error digit `digit`.
  void Refuse(const std::string& cmd, int digit = 1) {
    if (cmd == "15" || cmd == "17" || cmd == "30") {
      std::lock_guard<std::mutex> lock(registers->mutex);
      registers->faultPrefix = cmd;
      registers->faultDigit = digit;
      return;
    }
    std::lock_guard<std::mutex> lock(controller->mutex);
    controller->refuseCommand = cmd;
    controller->refuseDigit = digit;
    controller->refusalsLeft = 1;
  }
  int Shown(const char* text) const { return int(shown.count(QString::fromUtf8(text))); }
  // The link is idle and watching, still online.
  void ExpectIdleOnline() {
    EXPECT_EQ(PLC->LinkResult, 0);
    EXPECT_EQ(Form().LinkState, 5);
    EXPECT_TRUE(PLC->Connected());
    EXPECT_TRUE(Form().TimerClock->isActive());
  }
  // The menu of the menu bar (or its submenu) that holds action, clicked.
  void ClickAction(QAction* action) {
    Form().UpdateActions();
    for (QAction* top : Form().menuBar()->actions()) {
      QMenu* menu = top->menu();
      if (menu == nullptr) continue;
      if (menu->actions().contains(action)) return ClickMenu(menu, action);
      for (QAction* a : menu->actions())
        if (a->menu() != nullptr && a->menu()->actions().contains(action))
          return ClickMenu(menu, action, a->menu());
    }
    ADD_FAILURE() << "no menu holds " << action->objectName().toStdString();
  }
  // 储存至PLC: the project written into the controller, online afterwards.
  void Download() {
    ClickMenu(Form().MMFile, Form().ActionSaveAsToPLC, Form().MMSaveAs);
    ASSERT_EQ(Form().LinkState, 5) << shown.join("|").toStdString();
  }

  // The MEMORY_PACK wizard shown, its burn chosen and Next clicked: the ranges' page.
  static void ToTheBurnRanges(TFormFlash& flash) {
    flash.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&flash));
    QTest::mouseClick(flash.RadioButtonWrite, Qt::LeftButton, {},
                      QPoint(6, flash.RadioButtonWrite->height() / 2));
    QTest::mouseClick(flash.BitBtnNext, Qt::LeftButton);
    EXPECT_EQ(flash.PageControl->currentIndex(), 2);
  }
  // Every request from now on unanswered until the link gives up (4303 or
  // 4304 answered No); the controller answers again afterwards.
  void LetTheLinkEnd() {
    answers["联机发生错误*,是否继续尝试联机?"] = QMessageBox::No;
    answers["联机发生错误,是否继续尝试联机?"] = QMessageBox::No;
    PLC->Retry = 1;
    Silence("", 1000);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Form().LinkState == 1; }, 20000))
        << shown.join("|").toStdString();
    Silence("", 0);
  }
  // The password prompt, which runs its own modal loop, answered by answer and OK.
  static void AnswerPasswordPrompts(QTimer& watch, std::function<void(TFormPassword&)> answer) {
    QObject::connect(&watch, &QTimer::timeout, [answer] {
      if (auto* f = dynamic_cast<TFormPassword*>(QApplication::activeModalWidget())) {
        answer(*f);
        f->TvBtnPanel->OkButton()->click();
      }
    });
    watch.start(20);
  }
  // The change dialog of a protection command answered with a new value
  // (and the old one, when it asks for it).
  static void NewValue(const char* value, const char* old = nullptr) {
    main_form_test::OnNextDialog([value, old](QDialog& d) {
      auto* f = dynamic_cast<TFormPwd*>(&d);
      if (f == nullptr) return d.reject();
      if (old != nullptr) QTest::keyClicks(f->EditOldPwd, old);
      QTest::keyClicks(f->EditNewPwd, value);
      QTest::keyClicks(f->EditVerify, value);
      QTest::mouseClick(f->BitBtnOK, Qt::LeftButton);
    });
  }
  // No refusal waits any more.
  void RefuseNothing() {
    {
      std::lock_guard<std::mutex> lock(registers->mutex);
      registers->faultPrefix.clear();
    }
    std::lock_guard<std::mutex> lock(controller->mutex);
    controller->refusalsLeft = 0;
  }

  QTemporaryDir files;
};

}  // namespace refusal_road

#pragma once
// Ladder edits online on the real main form, to a controller inside the test
// process over TCP that refuses or holds the edit's requests: the road
// project edited and sent to the controller, online, in two tiled editor
// windows on its main unit; the checks of a link left idle and of the other
// window following the unit, and work done while a request waits.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "support/EditorPair.h"
#include "support/PeerRoad.h"

namespace online_edit_road {

constexpr int kLineTool = 11;  // 水平线
// What an edit not sent after a change the controller did not take tells.
inline const char* const kNotSent = "目前项目与联机PLC资料不一致或PLC程序密码封锁!\n 请重新联机";

class OnlineEditRoad : public main_form_test::EditorPair<peer_road::PeerRoad> {
 protected:
  void SetUp() override {
    peer_road::PeerRoad::SetUp();
    Quillon->resize(1100, 900);
    answers["请确定是否要删除?"] = QMessageBox::Yes;
  }

  // The road project with X0 and X1 to Y0 in network 0 (and what more shapes
  // it), the controller holding its program, stopped or running, online
  // (联机), in two tiled windows.
  void OnlineInTwoWindows(const std::function<void()>& shape = {}, bool running = false) {
    ASSERT_NO_FATAL_FAILURE(StartPeer(1152));
    ASSERT_NO_FATAL_FAILURE(OpenRoadProject());
    CursorToNet(0);
    CursorToColumn(0);
    TypeElement(Qt::Key_A, "X0");
    TypeElement(Qt::Key_A, "X1");
    TypeElement(Qt::Key_O, "Y0");
    if (shape) shape();
    placeholder_ = Edit().Section->GetFirstEmptyNet();
    {
      const TPLCMem& m = *PLC->ProjectMem;
      std::lock_guard<std::mutex> lock(controller->mutex);
      controller->memory.assign(m.Image, m.Image + TPLCMem::kImageSize);
      controller->cpu = m.OSVersion;
      controller->running = running;
    }
    ClickPlc(Form().ActionOnLine);
    ASSERT_EQ(Form().LinkState, 5) << shown.join("|").toStdString();
    ASSERT_GE(PLC->CPUType(), 0x400) << "edits go out as \"1D\"";
    ASSERT_NO_FATAL_FAILURE(OpenSecondWindow());
  }
  // Both windows' cursors on the first cell of network net; the keys go to
  // the editing one.
  void BothOn(int net, int column = 0) {
    ASSERT_NO_FATAL_FAILURE(ClickInto(*other_));
    CursorToNet(net);
    CursorToColumn(column);
    ASSERT_NO_FATAL_FAILURE(ClickInto(*editing_));
    CursorToNet(net);
    CursorToColumn(column);
  }
  // A right click on the window's cursor cell, as the window system sends
  // it: the item named in the menu it opens is clicked, or else the menu is
  // closed again.
  void RightClickIn(TFormLadderEdit& w, const char* item = nullptr) {
    const TTvSectionEdit& e = *w.CurEdit;
    const QPoint at = CellIn(w, e.CursorX, e.Row);
    QTest::mousePress(w.TvPaintPanel, Qt::RightButton, {}, at);
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, w.TvPaintPanel->mapToGlobal(at));
    QApplication::sendEvent(w.TvPaintPanel, &click);
    QTest::mouseRelease(w.TvPaintPanel, Qt::RightButton, {}, at);
    QMenu* menu = nullptr;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
          return menu != nullptr;
        },
        2000))
        << "a menu opens";
    QAction* chosen = menu != nullptr && item != nullptr ? menu->findChild<QAction*>(item) : nullptr;
    if (item != nullptr) EXPECT_NE(chosen, nullptr) << item;
    if (chosen != nullptr)
      QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
    else if (menu != nullptr)
      menu->hide();
    EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 2000));
    // The offscreen platform leaves the closed menu the active window; on a
    // desktop the main window is active again once the menu has gone.
    BackToTheMainWindow();
  }
  // The link is idle after the request: no reply awaited, no result left,
  // the clock running, still online.
  void ExpectLinkIdle() {
    EXPECT_FALSE(PLC->Busy);
    EXPECT_EQ(PLC->LinkResult, 0);
    EXPECT_TRUE(Form().TimerClock->isActive());
    EXPECT_EQ(Form().LinkState, 5);
  }
  // After a change the controller did not take, later ones stay the
  // project's: 离线 and 联机, which finds the two apart and, Yes, writes the
  // project; edits go out again.
  void LinkAgain() {
    answers["目前项目与联机PLC资料不一致,是否要重新将项目重新存入PLC?"] = QMessageBox::Yes;
    ClickPlc(Form().ActionOffLine);
    ClickPlc(Form().ActionOnLine);
    ASSERT_EQ(Form().LinkState, 5) << shown.join("|").toStdString();
    ExpectTheControllerHoldsTheProject();
  }
  // The other window, looked at without touching it, then worked in.
  void ExpectOtherWindowFollows() {
    ExpectCursorOnItsUnit(*other_);
    ASSERT_FALSE(HasFailure());
    ExpectScrollRangeOfTheUnit(*other_);
    RightClickIn(*other_);
    ASSERT_EQ(QApplication::focusWidget(), other_->TvPaintPanel) << "the right click gave it the keys";
    Key(Qt::Key_Down);
    ExpectCursorOnItsUnit(*other_);
    ASSERT_FALSE(HasFailure());
    WorkIn(*other_);
  }
  // The labels are those recorded, each where it was, in its slot, with its uses.
  static void ExpectLabelsAsRecorded(const std::map<AnsiString, TvVectorInf>& labels) {
    ASSERT_EQ(PLC->Labels.size(), labels.size());
    for (const auto& [name, label] : labels) {
      const auto now = PLC->Labels.find(name);
      ASSERT_NE(now, PLC->Labels.end()) << name;
      EXPECT_EQ(now->second.Value, label.Value) << name << " where it was";
      EXPECT_EQ(now->second.Slot, label.Slot) << name;
      EXPECT_EQ(now->second.UseCount, label.UseCount) << name;
    }
  }
  size_t NetsWithCode() const {
    const auto& nets = Edit().Section->Nets;
    return size_t(std::count_if(nets.begin(), nets.end(), [](const auto& n) { return n->Length > 0; }));
  }
  // The request bodies since the mark that change the program.
  std::vector<std::string> ProgramWrites() {
    std::vector<std::string> writes;
    for (const std::string& b : Bodies())
      if (b.rfind("1D", 0) == 0) writes.push_back(b);
    return writes;
  }

  // Once a request waits for the reply the controller holds (Hold), work
  // runs, once, from the event loop of the wait; then the reply goes.
  void WhileHeld(QTimer& watch, std::function<void()> work) {
    ranWhileHeld_ = false;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [this, work = std::move(work)] {
      if (ranWhileHeld_ || !Holding() || !PLC->Busy) return;
      ranWhileHeld_ = true;
      SCOPED_TRACE("while the request waits");
      work();
      Release();
    });
    watch.start();
  }
  // While a request waits, the other window looked at, a right click in it,
  // the line tool chosen and a click with it there.
  void ClickInTheOtherWindowWhileHeld(QTimer& watch) {
    WhileHeld(watch, [this] {
      ExpectCursorOnItsUnit(*other_);
      RightClickIn(*other_);
      ClickToolButton(Form().ToolBarLadder, Form().LadderToolActions[kLineTool]);
      EXPECT_EQ(other_->CurTool, kLineTool);
      QTest::mouseClick(other_->TvPaintPanel, Qt::LeftButton, {}, CellIn(*other_, 3, 0));
      QCoreApplication::processEvents();
      ExpectCursorOnItsUnit(*other_);
    });
  }

  int placeholder_ = -1;
  bool ranWhileHeld_ = false;  // the work of WhileHeld ran
};

}  // namespace online_edit_road

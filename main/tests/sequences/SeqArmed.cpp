#include "SeqArmed.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>

#include "SeqMenus.h"
#include "frame/TQuillon.h"
#include "model/TTvPLC.h"

namespace sequences {

namespace {

// A maximized window's buttons stand in the menu bar's corner: its close
// button there, and the widget that draws it; nothing when none is shown.
std::pair<QWidget*, QPoint> CornerCloseButton() {
  for (QWidget* w : Quillon->menuBar()->findChildren<QWidget*>()) {
    if (qstrcmp(w->metaObject()->className(), "QMdi::ControllerWidget") != 0 || !w->isVisible()) continue;
    QStyleOptionComplex option;
    option.initFrom(w);
    option.subControls = QStyle::SC_MdiCloseButton | QStyle::SC_MdiNormalButton | QStyle::SC_MdiMinButton;
    const QRect r = w->style()->subControlRect(QStyle::CC_MdiControls, &option, QStyle::SC_MdiCloseButton, w);
    if (r.isValid()) return {w, r.center()};
  }
  return {nullptr, {}};
}

// Where a window's close button is on its title bar.
QPoint CloseButtonOf(QMdiSubWindow& w) {
  QStyleOptionTitleBar option;
  option.initFrom(&w);
  option.subControls = QStyle::SC_All;
  option.titleBarFlags = w.windowFlags();
  option.titleBarState = int(w.windowState());
  const int height = w.style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, &w);
  option.rect = QRect(0, 0, w.width(), height);
  return w.style()->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarCloseButton, &w).center();
}

}  // namespace

const std::vector<std::string>& ArmedActions() {
  static const std::vector<std::string> actions = {"close-window", "close-main", "ActionClose", "ActionUndo",
                                                   "other-window"};
  return actions;
}

Armed::Armed(Answers& answers) : answers_(answers) {
  QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
  timer_.start(5);
}

void Armed::Arm(const std::string& action) { armed_ = action; }

std::string Armed::TakeRan() { return std::exchange(ran_, std::string()); }

bool Armed::CloseWatch::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Close && watched == Quillon) came = true;
  return false;
}

bool Armed::TakeMainCloseCame() {
  const bool came = std::exchange(closeWatch_.came, false);
  everCame_ = everCame_ || came;
  return came;
}

bool Armed::MainWindowClosed() const { return everCame_ && Quillon != nullptr && !Quillon->isVisible(); }

void Armed::Look() {
  if (armed_.empty() || Quillon == nullptr || !PLC->Waiting || !PLC->AwaitingReply) return;
  const std::string action = std::exchange(armed_, std::string());
  // Its own turn of the loop, as a click comes: not inside this timer.
  QTimer::singleShot(0, Quillon, [this, action] { Run(action); });
}

void Armed::Run(const std::string& action) {
  const QList<QMdiSubWindow*> windows = Quillon->MdiArea->subWindowList();
  std::string what = action;
  if (QApplication::activeModalWidget() != nullptr) {
    // The wait ended meanwhile and a dialog runs: the windows behind it take
    // no click, and the window system's close of one is ignored.
    what += " (blocked by a dialog)";
  } else if (action == "close-window" || action == "other-window") {
    if (windows.isEmpty()) {
      ran_ += " " + action + " (no window)";
      return;
    }
    QMdiSubWindow* active = Quillon->MdiArea->activeSubWindow();
    QMdiSubWindow* w = active != nullptr ? active : windows.front();
    if (action == "other-window") {
      // Another window than the active one, by its title bar.
      for (QMdiSubWindow* other : windows)
        if (other != w) w = other;
      QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, 6));
    } else {
      QPointer<QMdiSubWindow> alive(w);
      const auto [corner, at] = CornerCloseButton();
      if (w->isMaximized() && corner != nullptr)
        QTest::mouseClick(corner, Qt::LeftButton, {}, at);
      else
        QTest::mouseClick(w, Qt::LeftButton, {}, CloseButtonOf(*w));
      // A style that puts the button elsewhere: the window manager's close.
      if (alive && alive->isVisible()) {
        what += " (by close())";
        alive->close();
      }
    }
  } else if (action == "close-main") {
    // Filters installed later see an event first: this one sees the close
    // only once the application's busy filter has let it through.
    Quillon->installEventFilter(&closeWatch_);
    Quillon->close();
  } else if (!ClickMenuItem(action, answers_)) {
    what += " (disabled)";
  }
  ran_ += " " + what + " during a wait";
}

}  // namespace sequences

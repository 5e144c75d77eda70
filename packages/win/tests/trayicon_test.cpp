/*
 * Drives TTvTrayIcon without a real tray: DoMessage stands for the mouse messages and DoOnAnimate
 * for a timer tick, and the results are read from Handle(), the window's state and the handlers
 * called. The fixture gives each test a shown main window and a known application icon. Tests of
 * hiding the window use TrayIconWithTray, because the component hides it only where a tray is
 * available.
 */
#include "tvwin/TrayIcon.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTest>
#include <string>
#include <vector>

namespace {

QIcon Solid(Qt::GlobalColor c) {
  QPixmap p(16, 16);
  p.fill(c);
  return QIcon(p);
}

// A tray icon on a desktop that has a tray (the offscreen platform has none).
class TrayIconWithTray : public TTvTrayIcon {
 public:
  using TTvTrayIcon::TTvTrayIcon;
  // Opens the path that hides the window, which the offscreen platform would otherwise rule out.
  bool TrayAvailable() const override { return true; }
};

class TrayIconTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The icon the tray falls back to when it has none of its own; blue keeps it apart from the
    // animation icons.
    QApplication::setWindowIcon(Solid(Qt::blue));
    window_.resize(200, 100);
    window_.show();
  }
  QMainWindow window_;
};

}  // namespace

TEST_F(TrayIconTest, AnimationRunsThroughTheIconsAndWraps) {
  TTvTrayIcon tray(&window_);
  // Copies of a QIcon share its cacheKey, so equal keys below mean the very same icon is showing.
  const QList<QIcon> icons = {Solid(Qt::red), Solid(Qt::green), Solid(Qt::yellow)};
  // Without icons there is nothing to animate and the index is only stored.
  tray.SetAnimate(true);
  EXPECT_FALSE(tray.Animate());
  tray.SetIconIndex(2);
  EXPECT_EQ(tray.IconIndex(), 2);
  EXPECT_EQ(tray.Icon().cacheKey(), QApplication::windowIcon().cacheKey());

  // Index 2 was stored above, so it goes back to 0 to give the steps a known start.
  tray.SetIconIndex(0);
  tray.SetIcons(icons);
  EXPECT_EQ(tray.Handle()->icon().cacheKey(), icons[0].cacheKey());
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) {
    tray.DoOnAnimate();
    seen.push_back(tray.IconIndex());
    EXPECT_EQ(tray.Handle()->icon().cacheKey(), icons[tray.IconIndex()].cacheKey());
  }
  // From index 0 the four steps give 1, 2, then 0 after the last of three icons, then 1.
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1}));

  // The timer drives the same step once per interval.
  EXPECT_EQ(tray.AnimateInterval(), 1000);
  tray.SetAnimateInterval(5);
  tray.SetAnimate(true);
  EXPECT_TRUE(tray.Animate());
  // The index is 1 here, so reaching 0 takes two ticks (2, then 0) and shows that the timer wraps
  // too.
  EXPECT_TRUE(QTest::qWaitFor([&] { return tray.IconIndex() == 0; }, 5000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return tray.IconIndex() == 1; }, 5000));

  // Taking the icons away stops it and shows the application's icon.
  tray.SetIcons({});
  EXPECT_FALSE(tray.Animate());
  EXPECT_EQ(tray.Handle()->icon().cacheKey(), QApplication::windowIcon().cacheKey());
}

TEST_F(TrayIconTest, VisibleShowsTheIconAndTheHintIsCut) {
  TTvTrayIcon tray(&window_);
  EXPECT_FALSE(tray.IconShown());
  tray.SetVisible(true);
  EXPECT_TRUE(tray.IconShown());
  EXPECT_TRUE(tray.Handle()->isVisible());
  tray.SetVisible(true);  // no change
  EXPECT_TRUE(tray.Handle()->isVisible());

  // 126 ASCII bytes and a GBK character: the character would end past 127.
  tray.SetHint(std::string(126, 'a') + "\xd6\xd0");
  EXPECT_EQ(tray.Handle()->toolTip(), QString(126, 'a'));
  // 125 + 2 = 127 bytes just fit, so the character stays and only xyz is cut.
  tray.SetHint(std::string(125, 'a') + "\xd6\xd0xyz");
  EXPECT_EQ(tray.Handle()->toolTip(), QString(125, 'a') + QString::fromUtf8("中"));
  tray.SetHint("");
  EXPECT_TRUE(tray.Handle()->toolTip().isEmpty());
  EXPECT_TRUE(tray.Handle()->isVisible());

  tray.SetVisible(false);
  EXPECT_FALSE(tray.IconShown());
  EXPECT_FALSE(tray.Handle()->isVisible());
}

TEST_F(TrayIconTest, MinimiseHidesToTheTrayAndRestoreBringsItBack) {
  TrayIconWithTray tray(&window_);
  tray.Hide = true;
  int minimised = 0, restored = 0;
  tray.OnMinimize = [&](QObject*) { ++minimised; };
  tray.OnRestore = [&](QObject*) { ++restored; };

  tray.Minimize();
  EXPECT_TRUE(window_.isMinimized());
  // Hidden as well as minimised: the window leaves the taskbar but keeps its minimised state.
  EXPECT_TRUE(window_.isHidden());
  // The icon appears although Visible is false, since it is the user's way back to the hidden
  // window.
  EXPECT_TRUE(tray.IconShown());
  EXPECT_FALSE(tray.Visible());
  EXPECT_EQ(minimised, 1);

  tray.DoMessage(TTrayMouse::LeftDblClk);  // RestoreOn is imDoubleClick
  EXPECT_FALSE(window_.isMinimized());
  EXPECT_TRUE(window_.isVisible());
  EXPECT_FALSE(tray.IconShown());  // Visible doesn't hold it
  EXPECT_EQ(restored, 1);

  // The user minimising the window takes the same road; with Visible the
  // icon stays after a restore.
  tray.SetVisible(true);
  window_.showMinimized();
  // Gives the component a turn of the event loop to react to the window's state change.
  QCoreApplication::processEvents();
  EXPECT_EQ(minimised, 2);
  EXPECT_TRUE(window_.isHidden());
  tray.Restore();
  EXPECT_TRUE(window_.isVisible());
  EXPECT_TRUE(tray.IconShown());
}

TEST_F(TrayIconTest, WithoutATrayTheWindowIsNeverHidden) {
  TTvTrayIcon tray(&window_);
  ASSERT_FALSE(tray.TrayAvailable());  // the offscreen desktop
  tray.Hide = true;
  int minimised = 0;
  tray.OnMinimize = [&](QObject*) { ++minimised; };
  tray.Minimize();
  EXPECT_TRUE(window_.isMinimized());
  // Hide is set, yet the window stays within reach: with no tray icon to click, nothing could
  // bring it back.
  EXPECT_FALSE(window_.isHidden());
  EXPECT_FALSE(tray.IconShown());
  EXPECT_EQ(minimised, 1);
  tray.Restore();
  EXPECT_FALSE(window_.isMinimized());
}

TEST_F(TrayIconTest, ClicksRaiseTheirEventsAfterRestoreAndMenu) {
  // One row is a trigger, a series of messages and the handlers' letters in the order they ran.
  // clickHandler is part of the row because a set OnClick changes the outcome, not just whether C
  // appears.
  struct ClickCase {
    const char* name;
    TTrayIconMessage restoreOn;
    bool clickHandler;
    std::vector<TTrayMouse> messages;
    std::string want;  // R restore, C click, D double click, d down, u up, m move
  };
  using M = TTrayMouse;
  // General triggers restore before their event, button-specific ones after it: imDoubleClick
  // gives RD, imRightDoubleClick gives DR. A left click counts on the press, so "dRCum" is down,
  // restore, click, up, move. Without a click handler the same messages give "du": no restore, and
  // no move event either.
  const ClickCase cases[] = {
      {"click restores only with a click handler", imClick, false, {M::LeftDown, M::LeftUp, M::Move}, "du"},
      {"click with a handler", imClick, true, {M::LeftDown, M::LeftUp, M::Move}, "dRCum"},
      {"left click up", imLeftClickUp, false, {M::LeftDown, M::LeftUp}, "duR"},
      {"mouse down comes first", imMouseDown, false, {M::RightDown, M::RightUp}, "Rdu"},
      {"right click up", imRightClickUp, false, {M::LeftUp, M::RightUp}, "uuR"},
      // A middle double click is a double click, but has no trigger of its own.
      {"middle double click", imDoubleClick, false, {M::MiddleDblClk}, "RD"},
      {"middle is not left", imLeftDoubleClick, false, {M::MiddleDblClk}, "D"},
      {"middle is not right", imRightDoubleClick, false, {M::MiddleDblClk}, "D"},
      {"double click", imDoubleClick, false, {M::MiddleDown, M::MiddleUp, M::RightDblClk}, "duRD"},
      {"right double click", imRightDoubleClick, false, {M::LeftDblClk, M::RightDblClk}, "DDR"},
      {"none", imNone, true, {M::LeftDown, M::LeftUp, M::LeftDblClk}, "dCuD"},
  };
  for (const ClickCase& c : cases) {
    // A new component for each row, so no click state carries over from the last one.
    TTvTrayIcon tray(&window_);
    tray.RestoreOn = c.restoreOn;
    std::string got;
    tray.OnRestore = [&](QObject*) { got += 'R'; };
    if (c.clickHandler) tray.OnClick = [&](QObject*) { got += 'C'; };
    tray.OnDblClick = [&](QObject*) { got += 'D'; };
    tray.OnMouseDown = [&](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) { got += 'd'; };
    tray.OnMouseUp = [&](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) { got += 'u'; };
    tray.OnMouseMove = [&](QObject*, Qt::KeyboardModifiers, int, int) { got += 'm'; };
    for (TTrayMouse m : c.messages) tray.DoMessage(m);
    EXPECT_EQ(got, c.want) << c.name;
  }
}

TEST_F(TrayIconTest, PopupMenuShowsOnItsClickAndGoesWithItsMenu) {
  TTvTrayIcon tray(&window_);
  auto* menu = new QMenu(&window_);
  menu->addAction("Open");
  tray.SetPopupMenu(menu);
  tray.PopupMenuOn = imRightClickUp;
  // The wrong button for imRightClickUp, so the menu must stay closed.
  tray.DoMessage(TTrayMouse::LeftUp);
  EXPECT_FALSE(menu->isVisible());
  tray.DoMessage(TTrayMouse::RightUp);
  // DoMessage returns while the menu is still open, which lets the test look at it and close it.
  EXPECT_TRUE(menu->isVisible());
  menu->close();

  // The event steps show the menu before raising their event.
  tray.PopupMenuOn = imMouseUp;
  Qt::MouseButton button = Qt::NoButton;
  bool shownFirst = false;
  tray.OnMouseUp = [&](QObject*, Qt::MouseButton b, Qt::KeyboardModifiers, int, int) {
    button = b;
    // Read inside the handler, as a check after DoMessage couldn't tell which came first.
    shownFirst = menu->isVisible();
  };
  tray.DoMessage(TTrayMouse::MiddleUp);
  EXPECT_TRUE(shownFirst);
  EXPECT_EQ(button, Qt::MiddleButton);
  menu->close();

  // The menu belongs to the window, not the tray; deleting it must clear the tray's pointer, or
  // ShowMenu below would use a dead object.
  delete menu;
  EXPECT_EQ(tray.PopupMenu(), nullptr);
  tray.ShowMenu();  // nothing to show
}

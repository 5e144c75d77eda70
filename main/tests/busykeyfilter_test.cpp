// The close of a window that comes while a command waits for the controller
// is held until the command has returned, not only until its wait is over:
// the command may go on in that window in a loop of its own (a pause between
// requests, a box) after the wait.
#include "link/BusyKeyFilter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace {

TEST(BusyKeyFilter, ACloseHeldInAWaitComesOnceTheCommandReturned) {
  bool busy = true;
  QObject owner;
  auto* filter = new BusyKeyFilter([&busy] { return busy; }, &owner);
  qApp->installEventFilter(filter);
  QWidget window;
  window.show();
  // The command's wait: the user closes the window.
  window.close();
  EXPECT_TRUE(window.isVisible()) << "closed during the wait";
  // The wait is over; the command pauses in a loop of its own and goes on.
  busy = false;
  QEventLoop pause;
  QTimer::singleShot(300, &pause, &QEventLoop::quit);
  pause.exec();
  EXPECT_TRUE(window.isVisible()) << "closed under the command, in its pause";
  // The command returned: the close held is given.
  EXPECT_TRUE(QTest::qWaitFor([&window] { return !window.isVisible(); }, 2000));
  qApp->removeEventFilter(filter);
}

}  // namespace

// The close of a window that comes while a command waits for the controller
// is held until the command has returned, not only until its wait is over:
// the command may go on in that window in a loop of its own (a pause between
// requests, a box) or hand out queued events itself after the wait.
#include "link/BusyKeyFilter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "widgets/NestedPump.h"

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
  // It opens a dialog and first hands out the keys typed ahead of it itself.
  {
    const NestedPump flush;
    QElapsedTimer flushing;
    flushing.start();
    while (flushing.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
  }
  EXPECT_TRUE(window.isVisible()) << "closed under the command, in its own pump of events";
  // The command returned: the close held is given.
  EXPECT_TRUE(QTest::qWaitFor([&window] { return !window.isVisible(); }, 2000));
  qApp->removeEventFilter(filter);
}

}  // namespace

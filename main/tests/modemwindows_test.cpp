// The modem windows: the dial window closing on the modem state, and the
// dial-back window following the link's job byte, ticked by the test.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "link/TFormDial.h"
#include "link/TFormSetBackDial.h"
#include "link/core/AtDialogue.h"

namespace {

// Each row builds a new dialog, shows it and runs one tick. The closes column says whether that
// single tick must end it, and the result is read only for rows that do close.
TEST(ModemWindows, DialWindowClosesOnTheCallsOutcome) {
  struct Case {
    ModemState state;
    bool closes;
    int result;
  };
  const Case cases[] = {
      {ModemState::Calling, false, 0},
      {ModemState::LineOpen, false, 0},
      {ModemState::Connected, true, QDialog::Accepted},
      {ModemState::Disconnected, true, QDialog::Rejected},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.state));
    TFormDial dial;
    // The lambda holds a reference to the row, which is sound because the dialog is destroyed at
    // the end of the same pass.
    dial.ModemState = [&c] { return uint16_t(c.state); };
    dial.show();
    EXPECT_TRUE(dial.TimerClock->isActive());
    EXPECT_EQ(dial.TimerClock->interval(), 100);
    // The tick is called directly, so the test doesn't depend on the 100 ms interval passing.
    dial.TimerClockTimer();
    EXPECT_EQ(!dial.isVisible(), c.closes);
    if (c.closes) {
      EXPECT_EQ(dial.result(), c.result);
      EXPECT_FALSE(dial.TimerClock->isActive());
    }
  }
  // The state stays at Calling, which a tick leaves open, so the rejection below comes from the
  // button.
  TFormDial dial;
  dial.ModemState = [] { return uint16_t(ModemState::Calling); };
  dial.show();
  QTest::mouseClick(dial.BitBtnCancel, Qt::LeftButton);
  EXPECT_FALSE(dial.isVisible());
  EXPECT_EQ(dial.result(), QDialog::Rejected);
}

TEST(ModemWindows, BackDialMarksFollowTheJob) {
  BackDialProgress progress;
  TFormSetBackDial form;
  form.Progress = [&] { return progress; };
  form.CancelJob = [&] { progress.linkResult = 3; };
  struct Case {
    uint8_t job;
    int32_t resends;
    const char* marks;  // Image11 Image12 Image13 Image1 Image2 Image3
    bool ok;
  };
  // Job 16 depends on the resends: with 1 the window stays open, with 2 it closes as accepted. Job
  // 17 closes with no resends at all.
  const Case cases[] = {
      {0, 0, "000000", false},  {13, 0, "000000", false}, {14, 0, "100000", false}, {15, 0, "010100", false},
      {16, 1, "001110", false}, {16, 2, "001110", true},  {17, 0, "000111", true},  {18, 0, "000000", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.job));
    progress = {c.job, 0, c.resends};
    form.show();
    EXPECT_TRUE(form.TimerCheck->isActive());
    form.TimerCheckTimer();
    std::string marks;
    // isVisibleTo asks whether a mark would show if the form did. Plain isVisible would give 0 for
    // every mark once the tick has closed the form.
    for (QLabel* m : {form.Image11, form.Image12, form.Image13, form.Image1, form.Image2, form.Image3})
      marks += m->isVisibleTo(&form) ? '1' : '0';
    EXPECT_EQ(marks, c.marks);
    EXPECT_EQ(!form.isVisible(), c.ok);
    if (c.ok) {
      EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    // One form serves all rows, so it is hidden here to make the next show() a new showing.
    form.hide();
  }
  // A new showing hides every mark; Cancel fails the job, the next tick closes.
  progress = {15, 0, 0};
  form.show();
  EXPECT_FALSE(form.Image1->isVisibleTo(&form));
  QTest::mouseClick(form.BitBtnCancel, Qt::LeftButton);
  EXPECT_EQ(progress.linkResult, 3);
  // The click only sets linkResult through CancelJob. The window stays up until a tick reads the
  // progress again.
  EXPECT_TRUE(form.isVisible());
  form.TimerCheckTimer();
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.result(), QDialog::Rejected);
}

}  // namespace

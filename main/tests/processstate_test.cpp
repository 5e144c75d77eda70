// ctest runs each test of this program in a process of its own; by hand the
// program also runs whole in one process. The program makes one main form per
// process, so what its process-wide objects keep after a main form has gone
// (the link's settings, job and counters, the controller data of the last
// backup, the editor's view options) is no road a user takes: after each test
// it is put back as the program's start leaves it, for the next test.
#include <gtest/gtest.h>

#include "editor/core/EditConfig.h"
#include "model/TTvPLC.h"

namespace {

// The editor's view options and font size, which a test may change through
// the main form; put back through the setters, which measure the cells again.
struct EditViewOptions {
  bool deviceComments, netComments, sectionComments, regData, runEdit, simuPause;
  uint8_t commentInLad;
  int fontSize;

  static EditViewOptions Of(const TTvEditConfig& c) {
    return {bool(c.ViewDeviceQ), bool(c.ViewNetQ),  bool(c.ViewSectionQ), bool(c.ViewRegData),
            bool(c.RunEditMode), bool(c.SimuPause), c.CommentInLad,       c.LadderFont.Size};
  }
  void PutInto(TTvEditConfig& c) const {
    c.SetViewDeviceComment(deviceComments);
    c.SetViewNetComment(netComments);
    c.SetViewSectionComment(sectionComments);
    c.SetViewRegData(regData);
    c.SetRunEditMode(runEdit);
    c.SetRunMode(simuPause);
    c.CommentInLad = commentInLad;
    if (c.LadderFont.Size != fontSize) c.SetFontSize(fontSize);
  }
};

class ProcessStateReset final : public testing::EmptyTestEventListener {
  void OnTestProgramStart(const testing::UnitTest&) override { atStart_ = EditViewOptions::Of(EditConfig); }
  void OnTestEnd(const testing::TestInfo&) override {
    static_cast<TPLCLinkFields&>(*PLC) = TPLCLinkFields{};
    PLC->SysBackupTable.assign(TTvPLC::kSysBackupCells, 0);
    atStart_.PutInto(EditConfig);
  }
  EditViewOptions atStart_{};
};

const bool kResetInstalled = [] {
  testing::UnitTest::GetInstance()->listeners().Append(new ProcessStateReset);
  return true;
}();

// The two run in this order in one process: what the first leaves, the
// second does not meet.
TEST(ProcessState, ATestChangesTheLinkSettingsAndTheViewOptions) {
  ASSERT_TRUE(kResetInstalled);
  PLC->TimeOut = 9;
  PLC->Retry = 1;
  PLC->Job = pjPlain;
  EditConfig.SetRunEditMode(!EditConfig.RunEditMode);
  EditConfig.SetViewRegData(!EditConfig.ViewRegData);
}

TEST(ProcessState, TheNextMeetsThemAsTheProgramsStartLeavesThem) {
  const TPLCLinkFields fresh;
  EXPECT_EQ(PLC->TimeOut, fresh.TimeOut);
  EXPECT_EQ(PLC->Retry, fresh.Retry);
  EXPECT_EQ(PLC->Job, pjNone);
  const TTvEditConfig start;
  EXPECT_EQ(EditConfig.RunEditMode, start.RunEditMode);
  EXPECT_EQ(EditConfig.ViewRegData, start.ViewRegData);
}

}  // namespace

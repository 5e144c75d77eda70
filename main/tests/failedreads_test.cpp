// A read of the controller that failed is never taken for the controller's
// content, on the real main form offscreen against a controller in this
// process on 127.0.0.1 that refuses that one read: the port dialog's OK
// writes back no word it could not read, a table opened online is the
// project's, a system backup stops before it stores an unknown state, and
// 离线 compares no station it was not told.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "frame/TFormPLCSysBackSet.h"
#include "link/TFormPortSetup.h"
#include "model/TableType.h"
#include "support/InProcessRoad.h"
#include "tables/core/RecordFields.h"
#include "tables/core/TTableInf.h"

namespace {

using namespace controller_road;

// Used both to go online and to turn references into link text. The two must agree, or the bodies
// built here would not match the requests the form sends.
constexpr uint16_t kCpu = 0x500;
constexpr const char* kReadFailed = "读回PLC缓存器失败!";

class FailedReads : public InProcessRoad {
 protected:
  // The body of a read of count words from ref.
  static std::string ReadOf(const char* ref, int count) {
    // The count goes in as two hex digits, so 24 words from R10 start with "150118" and a single
    // word with "150101". Counts must stay at 255 or below to keep that width.
    char head[8];
    std::snprintf(head, sizeof head, "1501%02X", count);
    return head + LinkTextOf(ref, kCpu);
  }
  // Compares only the start of each body, so a write can be looked for by command and reference
  // without knowing the value it would carry.
  bool Sent(const std::string& prefix) {
    const std::vector<std::string> bodies = Bodies();
    return std::any_of(bodies.begin(), bodies.end(),
                       [&](const std::string& b) { return b.rfind(prefix, 0) == 0; });
  }
};

// The cases run in order on one form and one controller, each refusing a single read. The check
// after each run that no refusal is pending proves the form really asked for that word; without it
// a case could pass because the read was never made.
TEST_F(FailedReads, AReadThatFailedIsNotTakenForTheControllersContent) {
  ASSERT_NO_FATAL_FAILURE(GoOnline(kCpu));
  struct Case {
    const char* name;
    std::function<void()> run;
  };
  const Case kCases[] = {
      {"port 1's OK with R4047 unread: the other words are written, R4047 is not, nothing says done",
       [&] {
         SetRegister("R4047", 0x5608);  // port 2 speaks Modbus RTU
         SetRegister("R4146", 0x5621);
         SetRegister("R4147", 0x0305);
         answerDialog = [&](QDialog& d) {
           auto* f = dynamic_cast<TFormPortSetup*>(&d);
           if (f == nullptr) return -1;
           f->ComboBoxBaudRate->setCurrentIndex(f->ComboBoxBaudRate->findText("57600"));
           f->ComboBoxParity->setCurrentIndex(0);
           f->ComboBoxDataBit->setCurrentIndex(1);
           f->ComboBoxStopBit->setCurrentIndex(1);
           f->EditTxDelay->setText("4");
           // Set once the dialog is already up and filled in, so the refusal meets a read made
           // after that point and not one made while the dialog was opening.
           Refuse(ReadOf("R4047", 1));
           Mark();
           QTest::mouseClick(f->BitBtnOK, Qt::LeftButton);
           return d.result();
         };
         ClickPlc(Form().ActionSetupPort1);
         EXPECT_EQ(shown, QStringList{QString::fromUtf8(kReadFailed)});
         EXPECT_EQ(Register("R4047"), 0x5608);
         EXPECT_FALSE(Sent("1701" + LinkTextOf("R4047", kCpu))) << "no write of R4047";
         // Only the edited parts change. R4146 goes from 0x5621 to 0x565B, its low byte following
         // the four boxes while 0x56 stays; R4147 goes from 0x0305 to 0x0405, its high byte
         // following the delay of 4 while 05 stays.
         EXPECT_EQ(Register("R4146"), 0x565B);
         EXPECT_EQ(Register("R4147"), 0x0405);
       }},
      {"a table opened online with its read refused: the project's contents, nothing asked",
       [&] {
         const std::vector<uint16_t> words(24, 7);
         TTableInf* t = Form().Tables.NewTable(tfNoDialog, ttMotionP, "Axis", "R10");
         ASSERT_NE(t, nullptr);
         StoreRecordWords(t->Data, words);
         StoreRecordWords(t->Source, words);
         t->Flags |= tfFromPLC;
         Form().RefreshTables();
         QStringList opened;
         // Registered before the double click, because the editor is modal: it notes which dialog
         // opened and closes it at once.
         main_form_test::OnNextDialog([&opened](QDialog& d) {
           opened << d.objectName();
           d.reject();
         });
         Refuse(ReadOf("R10", 24));
         DoubleClickNode(TableNode("Axis"));
         EXPECT_EQ(shown, QStringList{QString::fromUtf8(kReadFailed)});
         EXPECT_EQ(opened, QStringList{"FormMotionP"}) << "the editor, no choice of contents";
         EXPECT_TRUE(t->Flags & tfSourceValid);
         EXPECT_FALSE(t->Flags & tfFromPLC);
       }},
      {"系统备份 with R4050 unread: stopped before the transfer, the link polling again",
       [&] {
         const QString file = files.path() + "/state.jsb";
         Refuse(ReadOf("R4050", 1));
         backupProgram_ = false;
         backupAreas_ = {FormPLCSysBackSet->LabelBackReg};
         Mark();
         WithFile(file, [&] { ClickPlc(Form().ActionReadSysToFile); });
         EXPECT_EQ(shown, (QStringList{QString::fromUtf8(kReadFailed), QString::fromUtf8("取消备份!")}));
         EXPECT_FALSE(Sent("150140")) << "no block read";
         EXPECT_FALSE(QFile::exists(file));
         EXPECT_EQ(PLC->LinkResult, 0);
         EXPECT_TRUE(Form().TimerClock->isActive());
         // Marked again so that only requests sent after the cancelled backup count. One must come
         // within two clock intervals plus 200 ms, which shows that polling has really resumed and
         // not merely that the timer is active.
         Mark();
         EXPECT_TRUE(
             QTest::qWaitFor([this] { return !Bodies().empty(); }, 2 * Form().TimerClock->interval() + 200));
       }},
      {"离线 with the station unread: no station question",
       [&] {
         TPLCMem& m = *PLC->ProjectMem;
         // The project must differ from the controller here: with equal stations no question would
         // come up anyway, and its absence would prove nothing. The offset depends on the memory
         // layout.
         m.Image[m.IsNewLayout() ? 0x1A8 : 0x67A8] = 9;  // the program's station, not the controller's 5
         Refuse("36");
         Mark();
         ClickPlc(Form().ActionOffLine);
         EXPECT_TRUE(Sent("36")) << "the station was asked for";
         EXPECT_FALSE(WasShown("有程序站号(%03d)与PLC站号(%03d)不一致!%s")) << shown.join("|").toStdString();
         EXPECT_EQ(Form().LinkState, 1);
       }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // The 离线 case leaves the link offline, so a case placed after it is brought online again
    // first.
    if (Form().LinkState != 5) ASSERT_NO_FATAL_FAILURE(GoOnline(kCpu));
    shown.clear();
    c.run();
    // The port case puts its own answer in place, which knows only the port dialog. The backup
    // case needs the fixture's answer back to get through its dialogs.
    answerDialog = [this](QDialog& d) { return AnswerBackupDialogs(d); };
    EXPECT_FALSE(RefusalPending()) << "the read was refused";
  }
}

}  // namespace

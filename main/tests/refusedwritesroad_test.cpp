// Writes the controller refuses, on the real main form over TCP to a
// controller in the test: a refused protection field, MEMORY_PACK command or
// station number is never reported done and leaves the project and the link
// as they were; a refused program-side write is told once with
// "PLC未接受写入的数值!" while the project keeps its change.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdlib>
#include <functional>

#include "editor/TFormReplace.h"
#include "editor/dialogs/TFormInputName.h"
#include "editor/dialogs/TFormListBox.h"
#include "editor/dialogs/TFormPwd.h"
#include "frame/core/ProgramState.h"
#include "hardware/TFormMemAllocation.h"
#include "link/TFormFlash.h"
#include "link/TFormFlashWait.h"
#include "link/TFormLink.h"
#include "link/TFormStationNum.h"
#include "monitor/StatusGridModel.h"
#include "monitor/TFormDockComQ.h"
#include "monitor/TFormDockStatusPage.h"
#include "monitor/UseListGrid.h"
#include "platform/QtGbk.h"
#include "support/CommentPageSteps.h"
#include "support/ProgramNets.h"
#include "support/RefusalRoad.h"
#include "tvutil/MsgBoxHook.h"
#include "tvutil/OperandRef.h"
#include "tvutil/RefCodes.h"
#include "tvwin/BtnPanel.h"

namespace {

using frame_test::NetCode;
using frame_test::Plain;
using frame_test::TextNet;
using main_form_test::OnNextDialog;
using peer_road::PeerRoad;

using refusal_road::kCpu;
using refusal_road::kNotTaken;
constexpr const char* kWriteAgain = "Password/ID setting Error!;\n write again";
constexpr const char* kPackQuestion = "PLC存在MEMORY_PACK且编辑后尚未执行烧录!\n 是否进入MEMORY_PACK烧录?";
constexpr uint8_t kMemoryPackBit = 0x08;  // status byte 0
constexpr uint16_t kStationByte = 424;    // the program's station number

// While it lives, every dialog that runs a modal loop of its own is closed
// with OK (the syntax check's count window).
class ModalCloser {
 public:
  ModalCloser() {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [] {
      if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->accept();
    });
    timer_.start();
  }

 private:
  QTimer timer_;
};

class RefusedWrites : public refusal_road::RefusalRoad {
 protected:
  // The project's read-only registers to count, by 记忆体配置.
  void AllocateReadOnlyRegisters(const char* count) {
    answerDialog = [count](QDialog& d) {
      auto* f = dynamic_cast<TFormMemAllocation*>(&d);
      if (f == nullptr) return -1;
      f->EditReadOnlyCnt->selectAll();
      QTest::keyClicks(f->EditReadOnlyCnt, count);
      f->BitBtnOK->click();
      return d.result();
    };
    ClickMenu(Form().MMProject, Form().ActionMemAllocation);
    answerDialog = nullptr;
  }
  // "Pump" typed as X1's comment on the element-comment page.
  void CommentX1() {
    ClickMenu(Form().MMProject, Form().ActionDeviceQ);
    TFormDockComQ* page = main_form_test::ClickXCommentCell(2, 1);
    ASSERT_NE(page, nullptr);
    QTableView* grid = page->StringGrid;
    answerDialog = [](QDialog& d) {
      auto* f = dynamic_cast<TFormInputName*>(&d);
      if (f == nullptr) return -1;
      f->EditName->setText("Pump");
      return int(QDialog::Accepted);
    };
    QTest::keyClicks(grid, "P");
    answerDialog = nullptr;
    // The page closed again, the main window the active one.
    page->close();
    if (page->window() != Quillon) page->window()->close();
  }
  // F8, its count window closed.
  void CheckSyntax() {
    ModalCloser closer;
    Key(Qt::Key_F8);
    Idle();
  }
  // Del on the locked block's opener, Yes to deleting it.
  void DeleteTheLockedBlock() {
    answers["请确定是否删除解题网络?"] = QMessageBox::Yes;
    CursorToNet(1);
    Key(Qt::Key_Delete);
  }
  // 储存至专案 under the name proposed for the next file version.
  void SaveUnderTheProposedName() {
    FilePath = files.path() + "/MOTOR-8.qxl";
    ClickMenu(Form().MMFile, Form().ActionSaveAsToFile, Form().MMSaveAs);
  }
  // Ctrl+R: X0 by X30.
  void ReplaceX0ByX30() {
    OnNextDialog([](QDialog&) { main_form_test::FillReplaceDialog("X0", "X30", 1); });
    Key(Qt::Key_R, Qt::ControlModifier);
  }
  // 离线, four read-only registers allocated, 储存至PLC.
  void DownloadWithReadOnlyRegisters() {
    ClickPlc(Form().ActionOffLine);
    ASSERT_EQ(Form().LinkState, 1);
    AllocateReadOnlyRegisters("4");
    ASSERT_EQ(PLC->ProjectMem->GetRORSize(), 4);
    shown.clear();
    Download();
  }
  // A controller with a MEMORY_PACK behind the link.
  void StartPackController() {
    ASSERT_NO_FATAL_FAILURE(StartPeer(kCpu));
    std::lock_guard<std::mutex> lock(controller->mutex);
    controller->statusByte0 |= kMemoryPackBit;
  }
  // A register's text in this controller's requests ("" for none).
  static std::string LinkText(const char* ref) {
    unsigned char type = 0;
    uint32_t number = 0;
    char text[16] = {};
    return StrToType(ref, type, number) && TypeToLinkStrVer(text, type, number, kCpu) ? text : "";
  }
  struct WaitSeen {
    bool shown = false;
    bool closed = false;  // by itself
  };
  // 开始 on the wizard's burn page; atWait runs once the wait box shows. A
  // box still polling 20 s later is closed by the test.
  WaitSeen BurnWatchingTheWait(const std::function<void()>& atWait) {
    constexpr qint64 kPatienceMs = 20000;
    WaitSeen seen;
    answerDialog = [&](QDialog& d) {
      auto* flash = dynamic_cast<TFormFlash*>(&d);
      if (flash == nullptr) return -1;
      ToTheBurnRanges(*flash);
      QTimer watch;
      QElapsedTimer since;
      QObject::connect(&watch, &QTimer::timeout, [&] {
        if (FormFlashWait == nullptr || !FormFlashWait->isVisible()) return;
        if (!seen.shown) {
          seen.shown = true;
          since.start();
          atWait();
        } else if (since.elapsed() > kPatienceMs) {
          FormFlashWait->reject();
        }
      });
      watch.start(10);
      QTest::mouseClick(flash->BitBtnNext, Qt::LeftButton);  // 开始
      seen.closed = since.isValid() && since.elapsed() <= kPatienceMs;
      if (flash->isVisible()) QTest::mouseClick(flash->BitBtnCancel, Qt::LeftButton);
      return d.result();
    };
    ClickPlc(Form().ActionFlash);
    answerDialog = nullptr;
    return seen;
  }
  // The next 程序密码 dialog answered: the old password (when given), the new
  // one twice, 只设定子程序 as subOnly, OK.
  static void PasswordChange(const char* old, const char* value, bool subOnly) {
    OnNextDialog([=](QDialog& d) {
      auto* f = dynamic_cast<TFormPwd*>(&d);
      if (f == nullptr) return d.reject();
      if (old != nullptr) QTest::keyClicks(f->EditOldPwd, old);
      QTest::keyClicks(f->EditNewPwd, value);
      QTest::keyClicks(f->EditVerify, value);
      f->CheckBoxSub->setChecked(subOnly);
      QTest::mouseClick(f->BitBtnOK, Qt::LeftButton);
    });
  }
  // The controller's bytes 128-256 (protection block, system sum, password
  // mark) are the project's.
  void ExpectControllerHoldsTheProjectsProtection() {
    const TPLCMem& m = *PLC->ProjectMem;
    std::lock_guard<std::mutex> lock(controller->mutex);
    for (unsigned at = 128; at <= 256; ++at) EXPECT_EQ(controller->memory[at], m.Image[at]) << at;
  }
  // A status page with X0, its state picked as 禁能 (Space on the state cell).
  void DisableX0OnAStatusPage() {
    ASSERT_NO_FATAL_FAILURE(AddStatusPageWith("X0"));
    answerDialog = [](QDialog& d) {
      auto* list = dynamic_cast<TFormListBox*>(&d);
      if (list == nullptr) return -1;
      list->ListBox->setCurrentRow(0);  // 禁能
      return int(QDialog::Accepted);
    };
    TFormDockStatusPage& page = *FormDockStatusPage;
    page.StringGrid->setCurrentIndex(page.GridModel->PageIndex(1, 1));
    QTest::keyClick(page.StringGrid, Qt::Key_Space);
    answerDialog = nullptr;
  }
};

// --- failures reported as done ---

// A protection field the controller does not take is a failed write, told
// once; 4491 may write again, and No leaves the project as it was before
// the command (its image, its locks, no change marked) and saveable, and the
// controller as it was: the password mark and sum written before the field
// go back, so 程序比对 finds project and controller the same.
TEST_F(RefusedWrites, AProtectionFieldTheControllerDoesNotTakeLeavesBothAsTheyWere) {
  const struct {
    const char* name;
    QAction* action;
    const char* done;
    int digit;  // of the refusal; 0: unanswered, 4304 answered No
    QStringList told;
  } cases[] = {
      {"程序ID", Form().ActionLadID, "变更程序ID完成!", 1, {kNotTaken, kWriteAgain}},
      {"程序密码", Form().ActionPassword, "变更程序密码完成!", 1, {kNotTaken, kWriteAgain}},
      {"主程序密码", Form().ActionMainPsw, "变更主程序密码完成!", 2, {"不合法数值", kWriteAgain}},
      {"数据密码", Form().ActionDataPsw, "变更数据密码完成!", 1, {kNotTaken, kWriteAgain}},
      // The link gone, nothing may be written again; the mark and sum
      // written before the field may still be in the controller.
      {"程序密码, unanswered",
       Form().ActionPassword,
       "变更程序密码完成!",
       0,
       {"联机发生错误*,是否继续尝试联机?", refusal_road::kLinkFailed,
        "目前项目与联机PLC资料不一致或PLC程序密码封锁!\n 请重新联机"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(OnlineWith());
    const std::vector<bool> locks(std::begin(PLC->PasswordFlags), std::end(PLC->PasswordFlags));
    const std::vector<uint8_t> image(PLC->ProjectMem->Image, PLC->ProjectMem->Image + TPLCMem::kImageSize);
    if (c.digit == 0) {
      PLC->Retry = 1;
      Silence("25", 1000);
      answers["联机发生错误*,是否继续尝试联机?"] = QMessageBox::No;
      answers["联机发生错误,是否继续尝试联机?"] = QMessageBox::No;
    } else {
      Refuse("25", c.digit);
    }
    answers[kWriteAgain] = QMessageBox::No;
    bool asked = false;
    OnNextDialog([&asked](QDialog& d) {
      auto* f = dynamic_cast<TFormPwd*>(&d);
      asked = f != nullptr;
      if (!asked) return d.reject();
      QTest::keyClicks(f->EditNewPwd, "AB12");
      QTest::keyClicks(f->EditVerify, "AB12");
      QTest::mouseClick(f->BitBtnOK, Qt::LeftButton);
    });
    ASSERT_NO_FATAL_FAILURE(ClickAction(c.action));
    Silence("", 0);
    EXPECT_TRUE(asked);
    EXPECT_EQ(shown, c.told);
    EXPECT_EQ(Shown(c.done), 0);
    EXPECT_EQ(PLC->ProjectMem->PasswordError, 0) << "the project stays saveable";
    EXPECT_EQ(std::vector<bool>(std::begin(PLC->PasswordFlags), std::end(PLC->PasswordFlags)), locks);
    EXPECT_FALSE(Form().Modified) << "nothing of the change is the project's";
    EXPECT_TRUE(std::equal(image.begin(), image.end(), PLC->ProjectMem->Image)) << "the image as before";
    if (c.digit == 0) {
      EXPECT_EQ(Form().LinkState, 1);
      continue;
    }
    ExpectIdleOnline();
    // What the controller holds of its system block is the project's again.
    {
      std::lock_guard<std::mutex> lock(controller->mutex);
      for (unsigned at : {200u, 201u, 256u}) EXPECT_EQ(controller->memory[at], image[at]) << at;
    }
    // Saved as any project is.
    shown.clear();
    FilePath = files.path() + "/kept.qxl";
    ClickMenu(Form().MMFile, Form().ActionSaveAsToFile, Form().MMSaveAs);
    EXPECT_FALSE(WasShown("Password Error!!")) << shown.join("|").toStdString();
    EXPECT_TRUE(QFile::exists(FilePath));
    QFile::remove(FilePath);
  }
  // 程序比对 finds the controller's program and the project's the same.
  ASSERT_NO_FATAL_FAILURE(OnlineWith());
  Refuse("25");
  answers[kWriteAgain] = QMessageBox::No;
  OnNextDialog([](QDialog& d) {
    auto* f = dynamic_cast<TFormPwd*>(&d);
    if (f == nullptr) return d.reject();
    QTest::keyClicks(f->EditNewPwd, "AB12");
    QTest::keyClicks(f->EditVerify, "AB12");
    QTest::mouseClick(f->BitBtnOK, Qt::LeftButton);
  });
  ASSERT_NO_FATAL_FAILURE(ClickAction(Form().ActionPassword));
  ExpectOfflineSameProgram();
}

// 程序密码 over a password that project and controller hold: the first write
// of the change refused, 4491 answered Yes, the write again taken. The kind
// the change clears goes to the controller as cleared, not as the salted copy
// the read-back of the field written before it brought into the image; the
// check passes, done is told, the controller's block is the project's, and
// the project is saved as any other.
TEST_F(RefusedWrites, AProtectionFieldWrittenAgainAfterARefusalIsTakenAndVerified) {
  const struct {
    const char* name;
    bool firstSubOnly;  // the password set before, by 程序密码
    const char* first;
    bool subOnly;  // the change
    int written, cleared;
    unsigned clearedAt;
  } cases[] = {
      {"the program's over the subprograms'", true, "SUB22", false, kProgramPassword, kSubPassword, 156},
      {"the subprograms' over the program's", false, "SUB22", true, kSubPassword, kProgramPassword, 140},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(OnlineWith());
    PasswordChange(nullptr, c.first, c.firstSubOnly);
    ASSERT_NO_FATAL_FAILURE(ClickAction(Form().ActionPassword));
    ASSERT_EQ(shown, QStringList{"变更程序密码完成!"});

    shown.clear();
    Refuse("25");
    // 4491 answered Yes once; should it come again, No.
    answers[kWriteAgain] = QMessageBox::Yes;
    int writeAgain = 0;
    const TMsgBoxAnswer road = SetMsgBoxAnswer(nullptr);
    SetMsgBoxAnswer([&](QMessageBox& box) {
      if (box.text() == kWriteAgain && ++writeAgain > 1) answers[kWriteAgain] = QMessageBox::No;
      return road(box);
    });
    PasswordChange(c.first, "AB12", c.subOnly);
    ClickAction(Form().ActionPassword);
    SetMsgBoxAnswer(road);
    EXPECT_EQ(shown, (QStringList{kNotTaken, kWriteAgain, "变更程序密码完成!"}));
    TPLCMem& m = *PLC->ProjectMem;
    EXPECT_EQ(m.PasswordError, 0);
    EXPECT_TRUE(m.CheckPassword(c.written, "AB12"));
    EXPECT_TRUE(m.GetPassword(c.cleared).empty());
    EXPECT_FALSE(PLC->PasswordFlags[c.written]);
    EXPECT_FALSE(PLC->PasswordFlags[c.cleared]);
    ExpectIdleOnline();
    ExpectControllerHoldsTheProjectsProtection();
    {
      std::lock_guard<std::mutex> lock(controller->mutex);
      for (unsigned at = c.clearedAt; at < c.clearedAt + 8; ++at)
        EXPECT_EQ(controller->memory[at], 0xFF) << "cleared: " << at;
    }
    // 保存 (a project read from the controller asks for its file) and 另存.
    shown.clear();
    FilePath = files.path() + "/kept.qxl";
    ClickMenu(Form().MMFile, Form().ActionSave);
    EXPECT_FALSE(Form().Modified);
    FilePath = files.path() + "/kept-2.qxl";
    ClickMenu(Form().MMFile, Form().ActionSaveAsToFile, Form().MMSaveAs);
    EXPECT_FALSE(WasShown("Password Error!!")) << shown.join("|").toStdString();
    for (const char* name : {"/kept.qxl", "/kept-2.qxl"}) {
      EXPECT_TRUE(QFile::exists(files.path() + name)) << name;
      QFile::remove(files.path() + name);
    }
  }
}

// 程序密码 over a password project and controller hold, the controller taking
// the change's first field and refusing its second, 4491 answered No. The
// field taken goes back to what it held, the password the user typed as the
// old one (or none), which the controller salts anew: controller and project
// hold the same protection bytes, the old password still opens (程序密码
// again takes it and finds the program the controller's), the project is
// marked changed when its bytes are, and saved as any other. When the
// controller refuses the put-back too, the user is told that it may differ
// and the project is as it was.
TEST_F(RefusedWrites, AProtectionChangeRefusedHalfWayLeavesTheOldPasswordInBoth) {
  const struct {
    const char* name;
    bool firstSubOnly;  // the password set before
    bool subOnly;       // the change
    bool putBackRefused;
  } cases[] = {
      {"the program's over the program's", false, false, false},
      {"the subprograms' over the subprograms'", true, true, false},
      {"the program's over the subprograms'", true, false, false},
      {"the subprograms' over the program's", false, true, false},
      {"the put-back refused too", false, false, true},
  };
  constexpr const char* kDone = "变更程序密码完成!";
  constexpr const char* kMayDiffer = "目前项目与联机PLC资料不一致或PLC程序密码封锁!\n 请重新联机";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(OnlineWith());
    TPLCMem& m = *PLC->ProjectMem;
    const int had = c.firstSubOnly ? kSubPassword : kProgramPassword;
    const int other = c.firstSubOnly ? kProgramPassword : kSubPassword;
    PasswordChange(nullptr, "OLD1", c.firstSubOnly);
    ASSERT_NO_FATAL_FAILURE(ClickAction(Form().ActionPassword));
    ASSERT_EQ(shown, QStringList{kDone});
    FilePath = files.path() + "/before.qxl";
    ClickMenu(Form().MMFile, Form().ActionSave);
    ASSERT_FALSE(Form().Modified);
    const std::vector<uint8_t> image(m.Image, m.Image + TPLCMem::kImageSize);

    shown.clear();
    Refuse("25", 1, c.putBackRefused ? 2 : 1);
    answers[kWriteAgain] = QMessageBox::No;
    PasswordChange("OLD1", "AB12", c.subOnly);
    ASSERT_NO_FATAL_FAILURE(ClickAction(Form().ActionPassword));
    EXPECT_EQ(Refused(), c.putBackRefused ? 2 : 1);
    EXPECT_EQ(shown, (c.putBackRefused ? QStringList{kNotTaken, kMayDiffer, kWriteAgain}
                                       : QStringList{kNotTaken, kWriteAgain}));
    EXPECT_EQ(m.PasswordError, 0);
    ExpectIdleOnline();
    EXPECT_TRUE(m.CheckPassword(had, "OLD1"));
    EXPECT_TRUE(m.GetPassword(other).empty());
    const bool same = std::equal(image.begin(), image.end(), m.Image);
    if (c.putBackRefused) {
      EXPECT_TRUE(same) << "the image as before";
      EXPECT_FALSE(Form().Modified);
      continue;
    }
    ExpectControllerHoldsTheProjectsProtection();
    EXPECT_EQ(Form().Modified, !same) << "marked when its bytes changed";
    shown.clear();
    FilePath = files.path() + "/kept.qxl";
    ClickMenu(Form().MMFile, Form().ActionSaveAsToFile, Form().MMSaveAs);
    EXPECT_FALSE(WasShown("Password Error!!")) << shown.join("|").toStdString();
    EXPECT_TRUE(QFile::exists(FilePath));

    // The old password opens: a change over it is checked against the
    // controller's program and taken.
    shown.clear();
    PasswordChange("OLD1", "CD34", c.firstSubOnly);
    ASSERT_NO_FATAL_FAILURE(ClickAction(Form().ActionPassword));
    EXPECT_EQ(shown, QStringList{kDone});
    EXPECT_TRUE(m.CheckPassword(had, "CD34"));
    ExpectIdleOnline();
    ExpectControllerHoldsTheProjectsProtection();
    for (const char* name : {"/before.qxl", "/kept.qxl"}) QFile::remove(files.path() + name);
  }
}

// After a download to a controller with a MEMORY_PACK, the burn command
// (R4052) refused: no wait box reads the last burn's result still in R4052,
// the wizard stays for the user to leave, and 离线 still asks for the burn.
TEST_F(RefusedWrites, ARefusedMemoryPackBurnIsToldAndStillAskedForAtOffline) {
  ASSERT_NO_FATAL_FAILURE(StartPackController());
  {
    // Every register holds the last burn's result "burning done" (0x556A).
    std::lock_guard<std::mutex> lock(registers->mutex);
    registers->initialWord = [](char, unsigned) { return uint16_t(0x556A); };
  }
  ASSERT_NO_FATAL_FAILURE(OnlineWith());
  ASSERT_NO_FATAL_FAILURE(ClickPlc(Form().ActionOffLine));
  ASSERT_NO_FATAL_FAILURE(Download());
  ASSERT_TRUE(WasShown("PLC存在MEMORY_PACK!\n 离线前执行烧录至MEMORY_PACK")) << shown.join("|").toStdString();
  ASSERT_TRUE(PLC->PackBurnPending);

  // The write of R4052 is the wizard's last "17" request: refused.
  std::string burnWrite = LinkText("R4052");
  ASSERT_FALSE(burnWrite.empty());
  burnWrite = "170101" + burnWrite;
  if (burnWrite[6] >= '4' && burnWrite[6] <= '7') burnWrite[6] = char(burnWrite[6] - 4);
  {
    std::lock_guard<std::mutex> lock(registers->mutex);
    registers->faultPrefix = burnWrite;
    registers->faultDigit = 1;
  }
  shown.clear();
  Mark();
  bool stayed = false, waited = false;
  answerDialog = [&](QDialog& d) {
    auto* flash = dynamic_cast<TFormFlash*>(&d);
    if (flash == nullptr) return -1;
    ToTheBurnRanges(*flash);
    // The wait box, should it open, is watched and left to close itself.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&waited] {
      waited = waited || (FormFlashWait != nullptr && FormFlashWait->isVisible());
    });
    watch.start(10);
    QTest::mouseClick(flash->BitBtnNext, Qt::LeftButton);  // 开始
    stayed = flash->isVisible();
    QTest::mouseClick(flash->BitBtnCancel, Qt::LeftButton);  // 离开
    return d.result();
  };
  ClickPlc(Form().ActionFlash);
  answerDialog = nullptr;
  bool refused = false;
  for (const std::string& b : Bodies()) refused = refused || b.rfind(burnWrite, 0) == 0;
  EXPECT_TRUE(refused) << "the burn command went out";
  EXPECT_FALSE(waited) << "the wait box opened";
  EXPECT_TRUE(stayed) << "the wizard closed";
  EXPECT_EQ(shown, QStringList{QString::fromUtf8(kNotTaken)});
  EXPECT_TRUE(PLC->PackBurnPending);
  ExpectIdleOnline();

  answers[kPackQuestion] = QMessageBox::No;
  shown.clear();
  ClickPlc(Form().ActionOffLine);
  EXPECT_EQ(Form().LinkState, 1);
  EXPECT_EQ(Shown(kPackQuestion), 1) << shown.join("|").toStdString();
}

// A burn the controller took, then silence while the wait box polls R4052:
// No to 4304 ends the link, and the box closes without a result.
TEST_F(RefusedWrites, TheMemoryPackWaitEndsWithTheLink) {
  ASSERT_NO_FATAL_FAILURE(StartPackController());
  ASSERT_NO_FATAL_FAILURE(OnlineWith());
  answers["联机发生错误*,是否继续尝试联机?"] = QMessageBox::No;
  answers["联机发生错误,是否继续尝试联机?"] = QMessageBox::No;
  // Once the wait box shows, the controller falls silent.
  const WaitSeen wait = BurnWatchingTheWait([this] { Silence("", 1000); });
  EXPECT_TRUE(wait.shown) << "the wait box opened";
  EXPECT_TRUE(wait.closed) << "the wait box polled on after the link ended";
  for (const char* result : {"烧录MEMORY_PACK完成!", "烧录MEMORY_PACK失败!", "烧录MEMORY_PACK资料比对错误!"})
    EXPECT_EQ(Shown(result), 0);
  EXPECT_EQ(Shown(refusal_road::kLinkFailed), 1) << shown.join("|").toStdString();
  EXPECT_EQ(Form().LinkState, 1);
  EXPECT_FALSE(PLC->Connected());
}

// A burn the controller took, then its wait box's poll of R4052 refused:
// there is no status to wait for. The box closes after that one poll with
// the reason told once (a read's: the link's text, or the digit's own box),
// no burn result shown, the burn still asked for, the link idle online.
TEST_F(RefusedWrites, ARefusedMemoryPackPollEndsTheWait) {
  ASSERT_NO_FATAL_FAILURE(StartPackController());
  const std::string poll = "150101" + LinkText("R4052");
  const struct {
    int digit;
    const char* told;
  } cases[] = {{1, refusal_road::kLinkFailed}, {2, "不合法数值"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.digit);
    ASSERT_NO_FATAL_FAILURE(OnlineWith());
    PLC->PackBurnPending = true;
    const WaitSeen wait = BurnWatchingTheWait([&] {
      std::lock_guard<std::mutex> lock(registers->mutex);
      registers->faultPrefix = poll;
      registers->faultDigit = c.digit;
    });
    EXPECT_TRUE(wait.shown) << "the wait box opened";
    EXPECT_TRUE(wait.closed) << "the wait box polled on after the refusal";
    EXPECT_EQ(shown, QStringList{QString::fromUtf8(c.told)});
    const std::vector<std::string> bodies = Bodies();
    EXPECT_EQ(std::count_if(bodies.begin(), bodies.end(),
                            [&](const std::string& b) { return b.rfind(poll, 0) == 0; }),
              1)
        << "one poll, refused";
    EXPECT_TRUE(PLC->PackBurnPending) << "nothing says the burn was done";
    PLC->PackBurnPending = false;
    ExpectIdleOnline();
  }
}

// 站号 to 7, the controller refusing the number: the link, the program and
// the profile keep station 1, and the requests after it still go there.
TEST_F(RefusedWrites, ARefusedStationNumberChangesNothing) {
  ASSERT_NO_FATAL_FAILURE(OnlineWith());
  const uint8_t programStation = PLC->ProjectMem->Image[kStationByte];
  Refuse("25");
  bool asked = false;
  answerDialog = [&asked](QDialog& d) {
    auto* f = dynamic_cast<TFormStationNum*>(&d);
    if (f == nullptr) return -1;
    asked = true;
    f->EditStationNum->setText("7");
    f->TvBtnPanel->OkButton()->click();
    return d.result();
  };
  ClickPlc(Form().ActionSetupStationNum);
  answerDialog = nullptr;
  EXPECT_TRUE(asked);
  EXPECT_EQ(shown, QStringList{QString::fromUtf8(kNotTaken)});
  const std::vector<std::string> bodies = Bodies();
  EXPECT_EQ(
      std::count_if(bodies.begin(), bodies.end(), [](const std::string& b) { return b.rfind("25", 0) == 0; }),
      1)
      << "the number went once, the program's copy never";
  EXPECT_EQ(PLC->StationNo, 1);
  EXPECT_EQ(PLC->ProjectMem->Image[kStationByte], programStation);
  EXPECT_FALSE(Form().Modified);
  ASSERT_NE(FormLink, nullptr);
  ASSERT_NE(FormLink->SelectedProfile(), nullptr);
  EXPECT_EQ(FormLink->SelectedProfile()->Station, 1);
  ExpectIdleOnline();
  // The next requests (the clock's polls) still address station 1.
  const size_t before = peer->RequestCount();
  ASSERT_TRUE(QTest::qWaitFor([&] { return peer->RequestCount() > before + 1; }, 5000));
  const std::vector<std::string> frames = peer->Requests();
  for (size_t i = before; i < frames.size(); ++i)
    EXPECT_EQ(frames[i].substr(1, 2), "01") << peer::BodyOf(frames[i]);
}

// --- program-side writes refused ---

TTvNet& MainNet(int i) { return *PLC->MainSections.Objects(0)->Nets[size_t(i)]; }
std::vector<uint8_t> CodeOf(const TTvNet& net) { return {net.Code, net.Code + net.Length}; }

TEST_F(RefusedWrites, EachProgramSideRefusalIsToldOnceAndTheProjectKeepsItsChange) {
  const struct {
    const char* name;
    const char* refused;  // the command the controller refuses once, digit 1
    std::vector<NetCode> program;
    std::function<void()> command;
    std::function<bool()> kept;  // the project's change
  } cases[] = {
      {"记忆体配置",
       "0F",
       {},
       [this] { AllocateReadOnlyRegisters("64"); },
       [] { return PLC->ProjectMem->GetRORSize() == 64; }},
      {"元件注解",
       "0F",
       {},
       [this] { CommentX1(); },
       [] {
         const TvDocInf* doc = PLC->FindDoc("X1");
         return doc != nullptr && doc->Comment == "Pump";
       }},
      {"语法检查", "03", {}, [this] { CheckSyntax(); }, [] { return PLC->ProjectMem->IsSyntaxOK(); }},
      {"区块删除",
       "03",
       {Plain(), TextNet("BLOCKS:"), Plain(), Plain(), TextNet("BLOCKE:"), Plain()},
       [this] { DeleteTheLockedBlock(); },
       [] { return PLC->MainSections.Objects(0)->GetFirstEmptyNet() == 2; }},
      {"版本",
       "03",
       {TextNet("FILENAME:MOTOR:"), TextNet("FILEVER:07:"), Plain()},
       [this] { SaveUnderTheProposedName(); },
       [] { return MainNet(1).Rows[0].text[9] == '8'; }},
      {"取代",
       "1D",
       {Plain()},
       [this] { ReplaceX0ByX30(); },
       [] {
         return CodeOf(MainNet(0)) == frame_test::Code({0x401E, 0xC100});
       }},
      {"储存至PLC",
       "17",
       {},
       [this] { DownloadWithReadOnlyRegisters(); },
       [] { return PLC->ProjectMem->GetRORSize() == 4; }},
      {"强制", "10", {}, [this] { DisableX0OnAStatusPage(); }, [] { return true; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(OnlineWith(c.program));
    Refuse(c.refused);
    c.command();
    if (HasFatalFailure()) return;
    bool refused = false;
    for (const std::string& b : Bodies()) refused = refused || b.rfind(c.refused, 0) == 0;
    EXPECT_TRUE(refused) << "no " << c.refused << " went out";
    EXPECT_EQ(Shown(kNotTaken), 1) << shown.join("|").toStdString();
    EXPECT_TRUE(c.kept()) << "the project's change";
    ExpectIdleOnline();
    RefuseNothing();
  }
}

}  // namespace

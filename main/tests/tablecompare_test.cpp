// A table opened from the project tree while a controller is online is first
// compared with the controller's registers over the real link (a controller
// on 127.0.0.1 that keeps registers): the editor opens at once when they
// agree, else the user chooses whose contents to edit.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMessageBox>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "frame/TTabSelForm.h"
#include "model/TableType.h"
#include "peer/ControllerPeer.h"
#include "peer/FakeController.h"
#include "peer/RegisterController.h"
#include "support/MainFormDriver.h"
#include "support/PeerLink.h"
#include "tables/TFormULink.h"
#include "tables/core/RecordFields.h"
#include "tables/core/TTableInf.h"
#include "tables/core/TableSource.h"
#include "tvutil/MsgBoxHook.h"

namespace {

using Words = std::vector<uint16_t>;

class TableCompareRoad : public main_form_test::MainFormDriver {
 protected:
  void SetUp() override {
    MainFormDriver::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenRoadProject());
    // A question whether to go on trying the link is answered No.
    previousBox_ = SetMsgBoxAnswer([this](QMessageBox& box) {
      boxes << box.text();
      return box.standardButtons() & QMessageBox::No ? QMessageBox::No : QMessageBox::Ok;
    });
    peer = peer::ControllerPeer::ListenTcp();
    peer->SetScript([r = registers](const std::string& q) { return r->Respond(q); });
    ASSERT_NO_FATAL_FAILURE(peer_link::AimTcpAt(peer->Port()));
    ASSERT_NO_FATAL_FAILURE(peer_link::ConnectTcp(1100));
  }
  void TearDown() override {
    PLC->Retry = retry_;
    peer_link::Drop();
    SetMsgBoxAnswer(previousBox_);
    MainFormDriver::TearDown();
  }

  // Double-clicks the table's node: the window that opens first (then cancelled).
  QString Open(const char* name) {
    QString opened;
    main_form_test::OnNextDialog([&](QDialog& d) {
      if (auto* choice = dynamic_cast<TTabSelForm*>(&d)) {
        opened = choice->windowTitle();
      } else {
        opened = d.objectName();
      }
      d.reject();
    });
    DoubleClickNode(TableNode(name));
    return opened;
  }

  std::shared_ptr<peer::FakeController> controller = std::make_shared<peer::FakeController>();
  std::shared_ptr<peer::RegisterController> registers =
      std::make_shared<peer::RegisterController>(controller);
  std::unique_ptr<peer::ControllerPeer> peer;
  QStringList boxes;

 private:
  TMsgBoxAnswer previousBox_;
  int32_t retry_ = PLC->Retry;
};

// A general communication table whose message holds words of 256 and more:
// the words written (its Data, head and message) are those compared, not
// the bytes its message text shows.
TEST_F(TableCompareRoad, AGeneralCommunicationTableIsComparedByItsWrittenWords) {
  const Words words = {1, 0x0203, 3, 0x141, 0x1042, 0x43};
  TTableInf* t = Form().Tables.NewTable(tfNoDialog, ttULink, "Protocol", "R200");
  ASSERT_NE(t, nullptr);
  StoreRecordWords(t->Data, words);
  BuildSourceFromData(*t);
  t->Flags |= tfSourceValid;
  Form().RefreshTables();
  ASSERT_TRUE(PLC->WriteRegisters("R200", words.data(), false, int(words.size())));
  const QString differs = QString::fromUtf8("PLC表格内容与项目表格内容不一致");

  EXPECT_EQ(Open("Protocol"), "FormULink") << "the controller holds the table's words";

  // A read that failed tells so and leaves the project's contents to edit:
  // nothing is known of the controller's.
  const QString readFailed = QString::fromUtf8("读回PLC缓存器失败!");
  struct Case {
    const char* name;
    std::function<void()> controllerDoes;
    QString opened;
    QStringList boxes;
  };
  const Case kCases[] = {
      {"another message word", [] { ASSERT_TRUE(PLC->WriteRegister("R204", 0x42, false)); }, differs, {}},
      {"another byte count",
       [] {
         ASSERT_TRUE(PLC->WriteRegister("R204", 0x1042, false));
         ASSERT_TRUE(PLC->WriteRegister("R202", 2, false));
       },
       differs,
       {}},
      {"the read refused",
       [this] {
         ASSERT_TRUE(PLC->WriteRegister("R202", 3, false));
         std::lock_guard<std::mutex> lock(registers->mutex);
         registers->faultPrefix = "15";
         registers->faultDigit = 1;
       },
       "FormULink",
       {readFailed}},
      {"no answer to the read",
       [this] {
         PLC->Retry = 1;  // the question after a second, not five
         std::lock_guard<std::mutex> lock(registers->mutex);
         registers->silentPrefix = "15";
         registers->silentLeft = 100;
       },
       "FormULink",
       {QString::fromUtf8("联机发生错误*,是否继续尝试联机?"), readFailed}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    c.controllerDoes();
    boxes.clear();
    EXPECT_EQ(Open("Protocol"), c.opened);
    EXPECT_EQ(boxes, c.boxes) << boxes.join("|").toStdString();
  }
  EXPECT_TRUE(t->Flags & tfSourceValid) << "the project's contents were edited";
  EXPECT_FALSE(t->Flags & tfFromPLC);

  // The controller answers again.
  {
    std::lock_guard<std::mutex> lock(registers->mutex);
    registers->silentLeft = 0;
  }
  peer_link::Drop();
  ASSERT_NO_FATAL_FAILURE(peer_link::ConnectTcp(1100));
  EXPECT_EQ(Open("Protocol"), "FormULink");
}

}  // namespace

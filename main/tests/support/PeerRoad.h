#pragma once
// The user's road on the real main form with a scripted controller inside
// the test process, on 127.0.0.1 behind the connection manager's profile:
// the test sees every request the link sends, sets the controller's CPU,
// program and modules, leaves requests unanswered and holds a reply until
// it has looked at the window.
#include <condition_variable>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "model/ImageLayout.h"
#include "model/TextFormat.h"
#include "peer/ControllerPeer.h"
#include "peer/RegisterController.h"
#include "peer/TransferController.h"
#include "support/LinkRoad.h"
#include "support/ProgramNets.h"

namespace peer_road {

class PeerRoad : public link_road::LinkRoad {
 protected:
  void TearDown() override {
    // A held reply lets the controller's thread end.
    Release();
    LinkRoad::TearDown();
    peer.reset();
  }

  // An MA controller of this CPU type code on a TCP port of its own, holding
  // the empty program of an MA project of its OS, and the connection
  // manager's only profile aimed at it.
  void StartPeer(uint16_t cpu) {
    auto blank = std::make_unique<TPLCMem>();
    blank->Init(16, uint16_t(cpu & 0xFFF0));
    controller->memory.assign(blank->Image, blank->Image + TPLCMem::kImageSize);
    controller->cpu = cpu;
    controller->statusVersion = 0x45;
    controller->portNo = controller->editPortNo = 2;
    controller->statusByte0 = 0x20;  // a main unit of the MA kind
    peer = peer::ControllerPeer::ListenTcp();
    peer->SetScript([this](const std::string& request) { return Respond(request); });
    std::ofstream(ProgramFile("Link.ini")) << "[LINK]\nL00=Net\nDefault=Net\n[Net]\nNAME=Net\nTYPE=TCP\n"
                                           << "STATION=1\nIP=127.0.0.1\nPORT=" << peer->Port() << "\n";
  }

  // 从PLC开启 of a stopped controller of this CPU (started when none runs)
  // whose program holds these main networks: read into a new project (the
  // one before closed without saving), online, the main window active.
  void OpenFromPeer(uint16_t cpu, const std::vector<frame_test::NetCode>& nets = {}) {
    if (!peer) ASSERT_NO_FATAL_FAILURE(StartPeer(cpu));
    {
      auto image = std::make_unique<TPLCMem>();
      image->Init(16, uint16_t(cpu & 0xFFF0));
      frame_test::LayNetsInImage(*image, nets);
      std::lock_guard<std::mutex> lock(controller->mutex);
      controller->memory.assign(image->Image, image->Image + TPLCMem::kImageSize);
    }
    answers["是否开启对应专案档案?"] = QMessageBox::No;
    answers["资料已变更! 是否要存盘?"] = QMessageBox::No;
    ClickMenu(Form().MMFile, Form().ActionOpenFromPLC, Form().MMOpen);
    ASSERT_EQ(Form().LinkState, 5) << shown.join("|").toStdString();
    ASSERT_NO_FATAL_FAILURE(BackToTheMainWindow());
  }

  // The controller holds the open project's program, so that going online
  // finds the same system block.
  void ControllerHoldsTheProject() {
    const TPLCMem& m = *PLC->ProjectMem;
    std::lock_guard<std::mutex> lock(controller->mutex);
    controller->memory.assign(m.Image, m.Image + TPLCMem::kImageSize);
    controller->cpu = m.OSVersion;
  }

  // Online, the link is idle (no reply awaited, no result left, still online)
  // and the controller's program memory holds the project's image, byte for
  // byte where the link's own check compares them: from 128 on, but the
  // bytes the controller keeps itself (192 to 201, the syntax byte and bit 1
  // of the model flags).
  void ExpectTheControllerHoldsTheProject() {
    EXPECT_FALSE(PLC->Busy);
    EXPECT_EQ(PLC->LinkResult, 0);
    EXPECT_EQ(Form().LinkState, 5);
    const uint8_t* project = PLC->ProjectMem->Image;
    std::string differences;
    int count = 0;
    std::lock_guard<std::mutex> lock(controller->mutex);
    for (uint32_t a = 128; a < 0xFFFE; ++a) {
      if ((a >= 192 && a <= 201) || a == image_layout::sys::kSyntax) continue;
      const uint8_t mask = a == image_layout::sys::kModelFlags ? 0xFD : 0xFF;
      if ((project[a] & mask) == (controller->memory[a] & mask)) continue;
      if (++count <= 8) differences += Format(" %04X:%02X/%02X", a, project[a], controller->memory[a]);
    }
    EXPECT_EQ(count, 0) << "project/controller differ at" << differences;
  }

  // Of the next requests whose body begins with prefix, the first pass are
  // answered as usual, the count after them go unanswered.
  void Silence(const std::string& prefix, int count, int pass = 0) {
    std::lock_guard<std::mutex> lock(mutex_);
    silentPrefix_ = prefix;
    silentLeft_ = count;
    silentPass_ = pass;
  }
  // The next request whose body begins with prefix is answered only after Release().
  void Hold(const std::string& prefix) {
    std::lock_guard<std::mutex> lock(mutex_);
    holdPrefix_ = prefix;
    holding_ = false;
    released_ = false;
  }
  // Of the next requests whose body begins with prefix, the first pass are
  // answered as usual, the count after them refused with error digit 1.
  void Refuse(const std::string& prefix, int pass, int count) {
    std::lock_guard<std::mutex> lock(mutex_);
    refuseAfter_.clear();
    refusePrefix_ = prefix;
    refusePass_ = pass;
    refuseLeft_ = count;
    refusedCount_ = 0;
    refuseDigit_ = 1;
  }
  // As Refuse(), with error digit `digit` (one the link tells the user of: 2 "不合法数值" ...).
  void RefuseWith(int digit, const std::string& prefix, int pass, int count) {
    Refuse(prefix, pass, count);
    std::lock_guard<std::mutex> lock(mutex_);
    refuseDigit_ = digit;
  }
  // As Refuse(), counting only the requests after one whose body begins
  // with after: a command's own request among the link's polls of the same kind.
  void RefuseAfter(const std::string& after, const std::string& prefix, int count) {
    Refuse(prefix, 0, count);
    std::lock_guard<std::mutex> lock(mutex_);
    refuseAfter_ = after;
  }
  // The next request whose body begins with prefix is met by the controller
  // closing its end of the connection, unanswered.
  void HangUp(const std::string& prefix) {
    std::lock_guard<std::mutex> lock(mutex_);
    hangUpPrefix_ = prefix;
  }
  // Requests refused since the last Refuse().
  int Refused() {
    std::lock_guard<std::mutex> lock(mutex_);
    return refusedCount_;
  }
  // A request is held now.
  bool Holding() {
    std::lock_guard<std::mutex> lock(mutex_);
    return holding_;
  }
  void Release() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      released_ = true;
      holdPrefix_.clear();
    }
    wake_.notify_all();
  }

  // The bodies of the requests since the last call (or Mark()).
  std::vector<std::string> Bodies() { return peer->BodiesSince(seen_); }
  void Mark() { seen_ = peer->RequestCount(); }
  // The bodies since the mark, their commands only ("3F", "33", "02" ...).
  std::vector<std::string> Commands() {
    std::vector<std::string> commands;
    for (const std::string& b : Bodies()) commands.push_back(b.substr(0, 2));
    return commands;
  }

  // What the test's controller answers with no fault: its registers answer
  // the register requests, its memory the rest.
  peer::Answer AnswerAsEver(const std::string& request) {
    const std::string cmd = peer::BodyOf(request).substr(0, 2);
    if (cmd == "15" || cmd == "17" || cmd == "30") return registers->Respond(request);
    return controller->Respond(request);
  }

  std::shared_ptr<peer::TransferController> controller = std::make_shared<peer::TransferController>();
  std::shared_ptr<peer::RegisterController> registers =
      std::make_shared<peer::RegisterController>(std::make_shared<peer::FakeController>());
  std::unique_ptr<peer::ControllerPeer> peer;

 private:
  peer::Answer Respond(const std::string& request) {
    const std::string body = peer::BodyOf(request);
    {
      std::unique_lock<std::mutex> lock(mutex_);
      if (!hangUpPrefix_.empty() && body.rfind(hangUpPrefix_, 0) == 0) {
        hangUpPrefix_.clear();
        return {{}, true};
      }
      if (silentLeft_ > 0 && body.rfind(silentPrefix_, 0) == 0) {
        if (silentPass_ == 0) {
          --silentLeft_;
          return {};
        }
        --silentPass_;
      }
      if (refuseLeft_ > 0 && refuseAfter_.empty() && body.rfind(refusePrefix_, 0) == 0) {
        if (refusePass_ > 0) {
          --refusePass_;
        } else {
          --refuseLeft_;
          ++refusedCount_;
          return {{peer::ReplyTo(request, refuseDigit_)}, false};
        }
      }
      if (!refuseAfter_.empty() && body.rfind(refuseAfter_, 0) == 0) refuseAfter_.clear();
      if (!holdPrefix_.empty() && body.rfind(holdPrefix_, 0) == 0) {
        holding_ = true;
        wake_.wait(lock, [this] { return released_; });
        holding_ = false;
      }
    }
    return AnswerAsEver(request);
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::string silentPrefix_, holdPrefix_, refusePrefix_, refuseAfter_, hangUpPrefix_;
  int silentLeft_ = 0, silentPass_ = 0;
  int refusePass_ = 0, refuseLeft_ = 0, refusedCount_ = 0, refuseDigit_ = 1;
  bool holding_ = false, released_ = false;
  size_t seen_ = 0;
};

}  // namespace peer_road

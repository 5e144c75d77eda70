#pragma once
// The main form's link joined to a controller on 127.0.0.1 that keeps
// registers, for the dialogs that read and write the controller's system
// registers: its words set and read back by register name, message boxes
// recorded (Yes / No from answer).
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QTest>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "frame/TQuillon.h"
#include "model/TTvPLC.h"
#include "peer/ControllerPeer.h"
#include "peer/FakeController.h"
#include "peer/RegisterController.h"
#include "support/PeerFormFixture.h"
#include "tvutil/MsgBoxHook.h"

class RegisterPeerTest : public PeerFormTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenForm([r = registers](const std::string& q) { return r->Respond(q); }, 0x500));
    previousBox = SetMsgBoxAnswer([this](QMessageBox& box) {
      boxes.push_back(box.text());
      captions.push_back(box.windowTitle());
      return box.standardButtons() & QMessageBox::Yes ? answer : QMessageBox::Ok;
    });
    Connect(1100, 3);
  }
  void TearDown() override {
    SetMsgBoxAnswer(previousBox);
    CloseForm();
    FrameTest::TearDown();
  }

  // A controller of this CPU code whose link runs through port linkPort.
  void Connect(uint16_t cpu, uint8_t linkPort) {
    PLC->CloseLink();
    controller->cpu = cpu;
    controller->portNo = controller->editPortNo = linkPort;
    ASSERT_TRUE(PLC->OpenTCPClient());
    PLC->SetConnected(true);
    PLC->SetCPUType(cpu);
    PLC->RefreshStatus(false);
    PLC->PortNo = linkPort;  // the older family has no status reply to carry it
  }

  // The peer's key of a register, found by writing a marker through the link
  // (the register is 0 afterwards: find keys before a dialog writes).
  std::pair<char, unsigned> Key(const char* ref) {
    auto found = keys.find(ref);
    if (found != keys.end()) return found->second;
    const uint16_t marker = uint16_t(0xBE00 + keys.size());
    EXPECT_TRUE(PLC->WriteRegister(ref, marker, false)) << ref;
    std::lock_guard<std::mutex> lock(registers->mutex);
    for (auto& [key, value] : registers->words)
      if (value == marker) {
        value = 0;
        return keys[ref] = key;
      }
    ADD_FAILURE() << "no key for " << ref;
    return {};
  }
  void Set(const char* ref, uint16_t value) {
    const auto k = Key(ref);
    registers->SetWord(k.first, k.second, value);
  }
  uint16_t Word(const char* ref) {
    const auto k = Key(ref);
    return registers->Word(k.first, k.second);
  }
  // The older family reads "30" + the register's link text (in the read
  // mode of its status) and writes "0A01" with another text: the key a read
  // finds comes from the text of a read (Key gives the one writes reach).
  std::pair<char, unsigned> OlderSet(const char* ref, uint16_t value) {
    auto seen = std::make_shared<std::pair<std::mutex, std::string>>();
    peer->SetScript([r = registers, seen](const std::string& q) {
      std::lock_guard<std::mutex> lock(seen->first);
      const std::string body = peer::BodyOf(q);
      if (body.rfind("30", 0) == 0) seen->second = body.substr(4, 5);
      return r->Respond(q);
    });
    PLC->StatusBytes[1] |= 1;
    uint16_t w = 0;
    PLC->ReadRegisters(ref, &w, true, false, 1);
    std::string text;
    {
      std::lock_guard<std::mutex> lock(seen->first);
      text = seen->second;
    }
    EXPECT_EQ(text.size(), 5u) << ref;
    if (text.size() != 5) return {};
    const bool letter = text[0] >= 'A' && text[0] <= 'Z';
    const std::pair<char, unsigned> key{text[0],
                                        unsigned(std::stoul(text.substr(1), nullptr, letter ? 10 : 16))};
    registers->SetWord(key.first, key.second, value);
    return key;
  }
  // Writes go out without waiting: a read behind them has them all in.
  void Settle() {
    uint16_t w = 0;
    PLC->ReadRegisters("R4000", &w, true, false, 1);
  }

  std::shared_ptr<peer::FakeController> controller = std::make_shared<peer::FakeController>();
  std::shared_ptr<peer::RegisterController> registers =
      std::make_shared<peer::RegisterController>(controller);
  std::map<std::string, std::pair<char, unsigned>> keys;
  std::vector<QString> boxes, captions;
  QMessageBox::StandardButton answer = QMessageBox::Yes;
  TMsgBoxAnswer previousBox;
};

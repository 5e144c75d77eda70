#pragma once
// The connection manager's surroundings with a scripted controller on a real
// pseudo-terminal: the host opens a profile's link through the serial
// component and the link's own transports, and each pump of the link's wait
// first lets the controller read every frame written and its reply land.
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <atomic>
#include <memory>

#include "link/LinkProfileComm.h"
#include "link/LinkTransports.h"
#include "peer/ControllerPeer.h"
#include "support/LinkManagerFixture.h"
#include "tvwin/Comm.h"

// Counts the frames the link writes, so a pump can wait for the controller to read them.
class CountingTransport final : public ModelTransport {
 public:
  explicit CountingTransport(ModelTransport& inner) : inner_(inner) {}
  bool Open(TLinkMedium m) override { return inner_.Open(m); }
  void Close(TLinkMedium m) override { inner_.Close(m); }
  bool Write(TLinkMedium m, const uint8_t* b, size_t n) override {
    ++writes;
    return inner_.Write(m, b, n);
  }
  bool Active(TLinkMedium m) const override { return inner_.Active(m); }
  void Rebind(TLinkMedium m) override { inner_.Rebind(m); }
  bool HasModemLine(const AnsiString& n) const override { return inner_.HasModemLine(n); }
  bool OpenModemLine(const AnsiString& n) override { return inner_.OpenModemLine(n); }
  size_t writes = 0;

 private:
  ModelTransport& inner_;
};

class SerialLinkTest : public LinkManagerTest {
 protected:
  void SetUp() override {
    LinkManagerTest::SetUp();
    peer = peer::ControllerPeer::OpenPty();
    slave = ::open(peer->DevicePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(slave, 0);
    transports.SetReceiver([this](const uint8_t* b, int n) { return host.plc.RecvData(b, n); });
    host.Attach(&counting);
    host.openLink = [this](const LinkIniInf& p) {
      comm.StopComm();
      ApplyProfileToComm(p, comm);
      const bool open = host.plc.OpenSerial();
      Opened();
      return open;
    };
    host.settle = [this] { Settle(); };
  }
  void TearDown() override {
    host.plc.CloseLink();
    comm.StopComm();
    peer.reset();
    if (slave >= 0) ::close(slave);
    LinkManagerTest::TearDown();
  }

  // Runs after each opening of the link, with the component set up.
  virtual void Opened() {}
  // The controller's script; every answer it gives is counted for Settle.
  void Script(std::function<peer::Answer(const std::string&)> script) {
    peer->SetScript([this, script](const std::string& request) {
      peer::Answer a = script(request);
      if (!a.chunks.empty()) ++answers_;
      return a;
    });
  }
  // Waits (in real time, at most 5 s) until the controller is done with every
  // frame written (its answer out, or none to give) and a reply it sent has
  // reached the link. Done, not only read: a reply still being decided would
  // land after the clock moved on, and the link would take it for the next
  // request's.
  void Settle() {
    QElapsedTimer real;
    real.start();
    while (peer->ServedCount() < counting.writes && real.elapsed() < 5000)
      QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    while (answers_.load() > answersSeen_ && host.plc.AwaitingReply && real.elapsed() < 5000)
      QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    answersSeen_ = answers_.load();
  }
  // The station a request frame is addressed to.
  static int StationOf(const std::string& request) { return std::stoi(request.substr(1, 2), nullptr, 16); }

  std::unique_ptr<peer::ControllerPeer> peer;
  int slave = -1;  // the controller's end, for reading the line settings
  TComm comm;
  LinkTransports transports{&comm, nullptr};
  CountingTransport counting{transports};

 private:
  std::atomic<int> answers_{0};
  int answersSeen_ = 0;
};

#pragma once
// A scripted controller on a real endpoint, served by its own thread: the
// master side of a pseudo-terminal, a UDP socket, a TCP server the link
// connects to, or a TCP client that connects to the link's server. Every
// address is 127.0.0.1 with a port the system picks. Each request frame is
// answered through the script (PeerScript.h); every byte is logged.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "peer/PeerScript.h"

namespace peer {

class ControllerPeer {
 public:
  // Throws std::runtime_error when the endpoint can't be made.
  // With a baud rate the pseudo-terminal keeps a serial line's pace: every
  // byte takes 10 bit times each way, so a request is answered once its last
  // byte would have arrived, and an answer's bytes leave one by one at that
  // pace. Without one (0) bytes pass at once.
  static std::unique_ptr<ControllerPeer> OpenPty(uint32_t baud = 0);
  static std::unique_ptr<ControllerPeer> OpenUdp();
  static std::unique_ptr<ControllerPeer> ListenTcp();
  static std::unique_ptr<ControllerPeer> ConnectTcp(uint16_t port);
  ~ControllerPeer();
  ControllerPeer(const ControllerPeer&) = delete;
  ControllerPeer& operator=(const ControllerPeer&) = delete;

  void SetScript(Script script) { core_.SetScript(std::move(script)); }
  std::vector<std::string> Requests() const { return core_.Requests(); }
  size_t RequestCount() const { return core_.RequestCount(); }
  // Requests the controller is done with: answered (written out), held or
  // left unanswered. A request counts in RequestCount as soon as it is read,
  // before its answer is decided.
  size_t ServedCount() const { return served_.load(); }
  // The bodies of the requests after the first seen ones; seen moves past them.
  std::vector<std::string> BodiesSince(size_t& seen) const {
    std::vector<std::string> bodies;
    const std::vector<std::string> requests = Requests();
    for (size_t i = seen; i < requests.size(); ++i) bodies.push_back(BodyOf(requests[i]));
    seen = requests.size();
    return bodies;
  }
  std::string Log() const { return core_.Log(); }
  // The pseudo-terminal's device path for the link to open.
  const std::string& DevicePath() const { return devicePath_; }
  // The line settings the link's end set on the pseudo-terminal, as seen
  // from the controller's end: a controller on a real line hears only
  // frames sent at its own settings. Baud 0 for a rate outside 300-115200.
  // A pseudo-terminal keeps no parity and always 8 data bits, so only the
  // rate and the stop bits tell.
  struct Line {
    uint32_t baud = 0;
    int stopBits = 1;
    bool operator==(const Line&) const = default;
  };
  // False for the other kinds of endpoint.
  bool LineSettings(Line& line) const;
  // The port of the UDP socket or TCP server (0 for the other kinds).
  uint16_t Port() const { return port_; }
  // Connections the TCP server accepted, or the TCP client made.
  int Connections() const { return connections_.load(); }
  // Late answers not written yet (Answer::lateMs); a held one is not counted.
  size_t LateCount() const { return lateCount_.load(); }

 private:
  enum class Kind : uint8_t { Pty, Udp, TcpServer, TcpClient };
  ControllerPeer(Kind kind, int fd);
  void Start();
  void Run();
  void Serve(int fd);
  // Reads the requests in the bytes, answers them and counts them served.
  void AnswerAll(int fd, const char* bytes, size_t count);
  // The answers of the requests that came in; a held one goes first.
  void Answer(int fd, const std::vector<peer::Answer>& answers);
  // Writes one answer; false when it hung up.
  bool Write(int fd, const peer::Answer& answer);
  // The held answer written (or dropped without a connection).
  void ReleaseHeld(int fd);
  // Milliseconds until the held answer is due (-1: none held).
  int HeldDueMs() const;
  // Writes the late answers that are due; milliseconds until the next one
  // is (-1: none left).
  int WriteDueLate(int fd);
  // Writes bytes as the line would deliver them: each at the end of its own
  // 10 bit times, after what was written before.
  void WritePaced(int fd, const std::string& bytes);
  void Drop(int& fd);

  Kind kind_;
  int fd_;  // the pty master, the UDP socket, the listening socket or the client socket
  int conn_ = -1;
  int wake_[2] = {-1, -1};
  std::string devicePath_;
  uint16_t port_ = 0;
  std::atomic<int> connections_{0};
  std::atomic<size_t> served_{0};
  // The UDP sender to answer.
  std::vector<uint8_t> replyTo_;
  // The paced line: one byte's time (zero: unpaced), and when each direction
  // has carried everything given to it so far.
  std::chrono::nanoseconds byteTime_{0};
  std::chrono::steady_clock::time_point inputDone_, outputDone_;
  // The answer held back (Answer::holdMs) and when it is due at the latest.
  bool holding_ = false;
  peer::Answer held_;
  std::chrono::steady_clock::time_point heldUntil_;
  // Late answers in the order of their requests, each with when it is due;
  // an answer behind a late one waits for it.
  struct Late {
    peer::Answer answer;
    std::chrono::steady_clock::time_point due;
  };
  std::deque<Late> late_;
  std::atomic<size_t> lateCount_{0};
  PeerCore core_;
  std::thread thread_;
};

}  // namespace peer

/*
 * Gives a controller's answers a transport a link can open: a pseudo-terminal, a UDP port, or a
 * TCP connection it accepts or makes. The factory functions set descriptors and fields first and
 * start the thread last, as the thread reads them. That thread polls, reads bytes in Serve, has
 * core_ turn them into answers, and writes each at once, queues it as late or holds it back. fd_
 * is the pty master, the UDP socket or the TCP listener, while conn_ is the one live TCP
 * connection.
 */
#include "peer/ControllerPeer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <utility>

namespace peer {

namespace {

// Reads errno, so it has to be called straight after the failing call, before another library call
// can change it.
[[noreturn]] void Fail(const char* what) {
  throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

sockaddr_in Loopback(uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return a;
}

// Sockets here are bound to port 0, which makes the system pick a free port; its number can only
// be learned from the bound socket.
uint16_t BoundPort(int fd) {
  sockaddr_in a{};
  socklen_t len = sizeof a;
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) Fail("getsockname");
  return ntohs(a.sin_port);
}

int BoundSocket(int type) {
  const int fd = socket(AF_INET, type | SOCK_CLOEXEC, 0);
  if (fd < 0) Fail("socket");
  const sockaddr_in a = Loopback(0);
  if (bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) Fail("bind");
  return fd;
}

// A short write goes on from where it stopped, and a full buffer is waited on for up to a second
// before the next try. Any other error ends the write quietly: the rest is lost and the caller
// isn't told.
void WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      pollfd p{fd, POLLOUT, 0};
      poll(&p, 1, 1000);
      continue;
    }
    if (n <= 0) return;
    done += size_t(n);
  }
}

}  // namespace

ControllerPeer::ControllerPeer(Kind kind, int fd) : kind_(kind), fd_(fd) {
  if (pipe2(wake_, O_CLOEXEC) != 0) Fail("pipe2");
}

// The rate sets only the pacing of bytes, not the device: at 9600 baud a byte takes 10,000,000,000
// / 9600 = 1,041,666 ns.
std::unique_ptr<ControllerPeer> ControllerPeer::OpenPty(uint32_t baud) {
  int master = -1, slave = -1;
  char name[256] = {};
  if (openpty(&master, &slave, name, nullptr, nullptr) != 0) Fail("openpty");
  // The link opens the device by its path; raw, so every byte passes as it is.
  termios t{};
  tcgetattr(slave, &t);
  cfmakeraw(&t);
  tcsetattr(slave, TCSANOW, &t);
  // With this slave end closed, the master reports a hang-up while the link has the device closed,
  // which Run relies on.
  close(slave);
  fcntl(master, F_SETFD, FD_CLOEXEC);
  std::unique_ptr<ControllerPeer> p(new ControllerPeer(Kind::Pty, master));
  p->devicePath_ = name;
  // A start bit, eight data bits and a stop bit.
  if (baud > 0) p->byteTime_ = std::chrono::nanoseconds(10'000'000'000LL / baud);
  p->Start();
  return p;
}

std::unique_ptr<ControllerPeer> ControllerPeer::OpenUdp() {
  std::unique_ptr<ControllerPeer> p(new ControllerPeer(Kind::Udp, BoundSocket(SOCK_DGRAM)));
  p->port_ = BoundPort(p->fd_);
  p->Start();
  return p;
}

std::unique_ptr<ControllerPeer> ControllerPeer::ListenTcp() {
  const int fd = BoundSocket(SOCK_STREAM);
  if (listen(fd, 4) != 0) Fail("listen");
  std::unique_ptr<ControllerPeer> p(new ControllerPeer(Kind::TcpServer, fd));
  p->port_ = BoundPort(fd);
  p->Start();
  return p;
}

std::unique_ptr<ControllerPeer> ControllerPeer::ConnectTcp(uint16_t port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) Fail("socket");
  const sockaddr_in a = Loopback(port);
  if (connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) Fail("connect");
  std::unique_ptr<ControllerPeer> p(new ControllerPeer(Kind::TcpClient, fd));
  p->connections_ = 1;
  p->conn_ = fd;
  // The socket now belongs to conn_; left in fd_ as well, it would be closed twice by the
  // destructor.
  p->fd_ = -1;
  p->Start();
  return p;
}

// The byte in the pipe wakes the poll in Run. The join comes before the closes, because the thread
// uses these descriptors until it returns.
ControllerPeer::~ControllerPeer() {
  const char stop = 0;
  if (write(wake_[1], &stop, 1) < 0) {
  }
  if (thread_.joinable()) thread_.join();
  for (int fd : {fd_, conn_, wake_[0], wake_[1]})
    if (fd >= 0) close(fd);
}

// On Linux the master shows the slave's termios, so this reads what the link set on its device. A
// rate outside the table gives baud 0 and still returns true.
bool ControllerPeer::LineSettings(Line& line) const {
  termios t{};
  if (kind_ != Kind::Pty || tcgetattr(fd_, &t) != 0) return false;
  static constexpr std::pair<speed_t, uint32_t> kRates[] = {
      {B300, 300},   {B600, 600},     {B1200, 1200},   {B2400, 2400},   {B4800, 4800},
      {B9600, 9600}, {B19200, 19200}, {B38400, 38400}, {B57600, 57600}, {B115200, 115200},
  };
  const speed_t speed = cfgetospeed(&t);
  line.baud = 0;
  for (const auto& [code, rate] : kRates)
    if (code == speed) line.baud = rate;
  line.stopBits = (t.c_cflag & CSTOPB) ? 2 : 1;
  return true;
}

void ControllerPeer::Start() {
  thread_ = std::thread([this] { Run(); });
}

// Takes the descriptor by reference, so the member itself becomes -1 and Run stops polling it.
void ControllerPeer::Drop(int& fd) {
  if (fd < 0) return;
  close(fd);
  fd = -1;
  // Late answers go with the connection they were owed on.
  if (&fd == &conn_) {
    late_.clear();
    lateCount_ = 0;
  }
}

// New answers push out a held one first, so the link gets it just ahead of the next reply. While
// the late queue isn't empty, even a prompt answer joins it: behind one due in 300 ms, an answer
// with lateMs 0 is due in 300 ms too.
void ControllerPeer::Answer(int fd, const std::vector<peer::Answer>& answers) {
  if (answers.empty()) return;
  ReleaseHeld(fd);
  for (const peer::Answer& a : answers) {
    if (a.holdMs > 0) {
      // One answer is held at a time: an earlier one goes now.
      ReleaseHeld(fd);
      held_ = a;
      holding_ = true;
      heldUntil_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(a.holdMs);
      continue;
    }
    if (a.lateMs > 0 || !late_.empty()) {
      // In order: never before the late answer ahead of it.
      auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(a.lateMs);
      if (!late_.empty()) due = std::max(due, late_.back().due);
      late_.push_back({a, due});
      lateCount_ = late_.size();
      continue;
    }
    // False means the connection was dropped, so the answers left in this batch have nowhere to
    // go.
    if (!Write(fd, a)) return;
  }
}

// Returns the milliseconds until the next late answer, or -1 when none is queued. Rounding up
// keeps poll from waking too early: 0.4 ms left gives 1, not 0.
int ControllerPeer::WriteDueLate(int fd) {
  const auto now = std::chrono::steady_clock::now();
  while (!late_.empty() && late_.front().due <= now) {
    // Copied before the pop, and the pop comes before Write, because a hang-up in Write empties
    // late_ through Drop.
    const peer::Answer a = late_.front().answer;
    late_.pop_front();
    lateCount_ = late_.size();
    // Without a connection the answer is lost with it.
    if (fd >= 0 && !Write(fd, a)) {
      late_.clear();
      lateCount_ = 0;
    }
  }
  if (late_.empty()) return -1;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(late_.front().due - now);
  return int(std::max<long long>(0, left.count()));
}

// Over UDP each chunk is a datagram of its own to the last sender. A hang-up counts only for TCP
// and comes after the chunks, so an answer with no chunks just closes the connection. Returns
// false only in that case.
bool ControllerPeer::Write(int fd, const peer::Answer& answer) {
  for (const std::string& chunk : answer.chunks) {
    core_.NoteOut(chunk);
    if (kind_ == Kind::Udp) {
      sendto(fd, chunk.data(), chunk.size(), 0, reinterpret_cast<const sockaddr*>(replyTo_.data()),
             socklen_t(replyTo_.size()));
    } else if (byteTime_.count() > 0) {
      WritePaced(fd, chunk);
    } else {
      WriteAll(fd, chunk);
    }
  }
  if (answer.hangUp && (kind_ == Kind::TcpServer || kind_ == Kind::TcpClient)) {
    core_.NoteOut("");
    Drop(conn_);
    return false;
  }
  return true;
}

// Without a connection (fd below 0) the held answer is given up, not kept for the next connection.
void ControllerPeer::ReleaseHeld(int fd) {
  if (!holding_) return;
  holding_ = false;
  if (fd >= 0) Write(fd, held_);
}

int ControllerPeer::HeldDueMs() const {
  if (!holding_) return -1;
  const auto left =
      std::chrono::ceil<std::chrono::milliseconds>(heldUntil_ - std::chrono::steady_clock::now());
  return int(std::max<long long>(0, left.count()));
}

// Byte k goes out at start + k byte times, and start is never before the previous output ended. If
// a sleep overruns, the bytes that fell due meanwhile go together, so the average rate holds. The
// thread serves nothing else until the chunk is out.
void ControllerPeer::WritePaced(int fd, const std::string& bytes) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = std::max(Clock::now(), outputDone_);
  size_t sent = 0;
  while (sent < bytes.size()) {
    // Every byte whose time has come goes in one write; then to the next one's time.
    const auto due = size_t((Clock::now() - start) / byteTime_);
    const size_t upTo = std::min(bytes.size(), due);
    if (upTo > sent) {
      WriteAll(fd, bytes.substr(sent, upTo - sent));
      sent = upTo;
    }
    if (sent < bytes.size()) std::this_thread::sleep_until(start + byteTime_ * (sent + 1));
  }
  // Reckoned from start, not from the clock, so that late wake-ups don't add up from chunk to
  // chunk.
  outputDone_ = start + byteTime_ * bytes.size();
}

void ControllerPeer::Serve(int fd) {
  char buf[4096];
  if (kind_ == Kind::Udp) {
    sockaddr_in from{};
    socklen_t len = sizeof from;
    const ssize_t n = recvfrom(fd, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &len);
    if (n <= 0) return;
    replyTo_.assign(reinterpret_cast<uint8_t*>(&from), reinterpret_cast<uint8_t*>(&from) + len);
    AnswerAll(fd, buf, size_t(n));
    return;
  }
  const ssize_t n = read(fd, buf, sizeof buf);
  // EIO is what a Linux pty master reads once its slave is closed; the peer stays up for the next
  // open.
  if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EIO)) return;
  if (n <= 0) {
    if (kind_ != Kind::Pty) Drop(conn_);
    return;
  }
  if (byteTime_.count() > 0) {
    // The bytes come in one after another, from when the line is free.
    inputDone_ = std::max(std::chrono::steady_clock::now(), inputDone_) + byteTime_ * n;
    std::this_thread::sleep_until(inputDone_);
  }
  AnswerAll(fd, buf, size_t(n));
}

// served_ rises once the answers are written, queued or held, so it counts late and held ones
// before they reach the link.
void ControllerPeer::AnswerAll(int fd, const char* bytes, size_t count) {
  const std::vector<peer::Answer> answers = core_.Take(bytes, count);
  Answer(fd, answers);
  served_ += answers.size();
}

void ControllerPeer::Run() {
  bool slaveClosed = false;
  for (;;) {
    std::vector<pollfd> fds = {{wake_[0], POLLIN, 0}};
    // For TCP this is -1 while there is no connection; poll then watches only the pipe and, for a
    // server, the listener.
    const int io = kind_ == Kind::TcpServer || kind_ == Kind::TcpClient ? conn_ : fd_;
    // A pty master whose slave is closed reports a hang-up at once: while it
    // is, the master is looked at again every 20 ms instead.
    if (io >= 0 && !slaveClosed) fds.push_back({io, POLLIN, 0});
    if (kind_ == Kind::TcpServer) fds.push_back({fd_, POLLIN, 0});
    int timeout = kind_ == Kind::Pty && slaveClosed ? 20 : -1;
    // The nearest deadline wins: with the slave closed (20), a held answer due in 60000 ms and a
    // late one in 5, poll waits 5 ms.
    for (const int due : {HeldDueMs(), WriteDueLate(io)})
      if (due >= 0) timeout = timeout < 0 ? due : std::min(timeout, due);
    const int ready = poll(fds.data(), fds.size(), timeout);
    if (ready < 0 && errno != EINTR) return;
    if (fds[0].revents) return;
    if (HeldDueMs() == 0) ReleaseHeld(io);
    WriteDueLate(io);
    // The wait ran out with the slave marked closed, so the next round polls the master again and
    // finds out whether the link has opened it.
    if (kind_ == Kind::Pty && slaveClosed && ready == 0) {
      slaveClosed = false;
      continue;
    }
    // The connection stands before the listener in fds, so input reported on the old connection is
    // read before a new one replaces it.
    for (size_t i = 1; i < fds.size(); ++i) {
      if (fds[i].fd == fd_ && kind_ == Kind::TcpServer) {
        if (!(fds[i].revents & POLLIN)) continue;
        const int c = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (c < 0) continue;
        Drop(conn_);
        conn_ = c;
        ++connections_;
      } else if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) {
        // A hang-up that comes with POLLIN still goes to Serve, so the link's last bytes are read
        // before the slave counts as closed.
        if (kind_ == Kind::Pty && !(fds[i].revents & POLLIN)) {
          slaveClosed = true;
          continue;
        }
        Serve(fds[i].fd);
      }
    }
  }
}

}  // namespace peer

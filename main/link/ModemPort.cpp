#include "link/ModemPort.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>

namespace {

struct BaudCode {
  int baud;
  speed_t code;
};
// clang-format off
constexpr BaudCode kBauds[] = {
    {300, B300}, {600, B600}, {1200, B1200}, {2400, B2400}, {4800, B4800}, {9600, B9600}, {19200, B19200},
    {38400, B38400}, {57600, B57600}, {115200, B115200}, {230400, B230400},
};
// clang-format on

speed_t BaudOf(int baud) {
  for (const BaudCode& b : kBauds)
    if (b.baud == baud) return b.code;
  return B9600;
}

void ApplyLine(termios& t, const ModemLine& line) {
  cfmakeraw(&t);
  t.c_cflag &= ~tcflag_t(CSIZE | PARENB | PARODD | CSTOPB);
  t.c_cflag |= CLOCAL | CREAD;
  constexpr tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
  t.c_cflag |= kSizes[line.DataBits - 5];
  if (line.Parity != 0) t.c_cflag |= PARENB | (line.Parity == 1 ? PARODD : 0);
  if (line.StopBits == 2) t.c_cflag |= CSTOPB;
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  cfsetispeed(&t, BaudOf(line.Baud));
  cfsetospeed(&t, BaudOf(line.Baud));
}

}  // namespace

struct ModemPort::Saved {
  termios settings;
};

ModemPort::ModemPort(std::function<uint32_t()> now, QObject* parent)
    : QObject(parent), now_(std::move(now)), dialogue_(std::make_unique<AtDialogue>()) {
  poll_ = new QTimer(this);
  poll_->setInterval(kPollMs);
  connect(poll_, &QTimer::timeout, this, [this] { Poll(); });
}

ModemPort::~ModemPort() { Close(); }

bool ModemPort::Open(const ModemLine& line) {
  Close();
  int fd;
  do fd = ::open(line.Device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  auto saved = std::make_unique<Saved>();
  if (::tcgetattr(fd, &saved->settings) != 0) {
    ::close(fd);
    return false;
  }
  termios t = saved->settings;
  ApplyLine(t, line);
  ::tcsetattr(fd, TCSANOW, &t);
  // Old input is no answer to us; output still queued (the ATH of the line's
  // last call, when it is opened again at once) goes out first.
  ::tcflush(fd, TCIFLUSH);
  fd_ = fd;
  saved_ = std::move(saved);
  notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] { ReadReady(); });
  dialogue_ = std::make_unique<AtDialogue>(AtSettings{line.Init});
  dialogue_->Open(now_());
  Flush();
  poll_->start();
  return true;
}

void ModemPort::Close() {
  if (fd_ < 0) return;
  poll_->stop();
  // Closing may come from the notifier's own signal.
  notifier_->setEnabled(false);
  notifier_->deleteLater();
  notifier_ = nullptr;
  // What was read and not taken goes; what was written (the ATH) still goes out.
  ::tcflush(fd_, TCIFLUSH);
  ::tcsetattr(fd_, TCSANOW, &saved_->settings);
  ::close(fd_);
  fd_ = -1;
  saved_.reset();
}

bool ModemPort::Dial(const std::string& number) {
  const bool dialled = dialogue_->Dial(number);
  Flush();
  return dialled;
}

bool ModemPort::WaitForCall() { return dialogue_->WaitForCall(); }

void ModemPort::HangUp() {
  dialogue_->HangUp(now_());
  Flush();
}

void ModemPort::Poll() {
  dialogue_->Tick(now_());
  Flush();
}

bool ModemPort::Write(const uint8_t* bytes, size_t count) {
  return State() == ModemState::Connected && WriteAll(bytes, count);
}

bool ModemPort::WriteAll(const uint8_t* bytes, size_t count) {
  if (fd_ < 0) return false;
  const uint32_t start = now_();
  size_t done = 0;
  while (done < count) {
    const ssize_t n = ::write(fd_, bytes + done, count - done);
    if (n > 0) {
      done += size_t(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n == 0 || errno != EAGAIN) return false;
    // The modem doesn't take more now: wait for it, at most the write time-out.
    if (now_() - start >= kWriteTimeoutMs) {
      ::tcflush(fd_, TCIOFLUSH);
      return false;
    }
    pollfd p{fd_, POLLOUT, 0};
    ::poll(&p, 1, kPollMs);
  }
  return true;
}

void ModemPort::Flush() {
  const std::string commands = dialogue_->TakeCommands();
  if (!commands.empty()) WriteAll(reinterpret_cast<const uint8_t*>(commands.data()), commands.size());
}

void ModemPort::ReadReady() {
  uint8_t buffer[kReadPiece];
  ssize_t n;
  do n = ::read(fd_, buffer, sizeof buffer);
  while (n < 0 && errno == EINTR);
  if (n < 0 && errno == EAGAIN) return;
  if (n <= 0) {
    notifier_->setEnabled(false);  // the device went away: no more to read
    return;
  }
  const bool inCall = State() == ModemState::Connected;
  dialogue_->Feed(buffer, size_t(n), now_());
  Flush();
  const std::vector<uint8_t> data = dialogue_->TakeData();
  if (!data.empty() && receiver) receiver(data.data(), int(data.size()));
  // The carrier is gone: the call's data stream with it.
  if (inCall && State() == ModemState::Disconnected) Close();
}

// Works on the kernel's termios2 directly: it carries arbitrary baud rates
// (BOTHER) and is saved and restored whole. <termios.h> can't be included here.
#include "comm/CommPort.h"

#include <asm/termbits.h>
#include <fcntl.h>
#include <linux/serial.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

struct BaudCode {
  uint32_t rate;
  tcflag_t code;
};

// clang-format off
constexpr BaudCode kStandardRates[] = {
  {50, B50}, {75, B75}, {110, B110}, {134, B134}, {150, B150}, {200, B200}, {300, B300},
  {600, B600}, {1200, B1200}, {1800, B1800}, {2400, B2400}, {4800, B4800}, {9600, B9600},
  {19200, B19200}, {38400, B38400}, {57600, B57600}, {115200, B115200}, {230400, B230400},
  {460800, B460800}, {500000, B500000}, {576000, B576000}, {921600, B921600},
  {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000}, {2000000, B2000000},
  {2500000, B2500000}, {3000000, B3000000}, {3500000, B3500000}, {4000000, B4000000},
};
constexpr tcflag_t kSizeFlags[] = {CS5, CS6, CS7, CS8};  // by TByteSize
// clang-format on

int Ioctl(int fd, unsigned long request, void* arg) {
  int r;
  while ((r = ::ioctl(fd, request, arg)) < 0 && errno == EINTR) {
  }
  return r;
}

tcflag_t ParityFlags(TParity parity) {
  switch (parity) {
    case TParity::None:
      return 0;
    case TParity::Odd:
      return PARENB | PARODD;
    case TParity::Even:
      return PARENB;
    case TParity::Mark:
      // CMSPAR makes the parity bit constant: 1 with PARODD, 0 without it.
      return PARENB | CMSPAR | PARODD;
    case TParity::Space:
      return PARENB | CMSPAR;
  }
  return 0;
}

// Sets the speed code for `rate`: its B-constant, or BOTHER with the rate
// itself in the speed fields.
void SetSpeed(termios2& t, uint32_t rate) {
  // The device keeps the speed it already has.
  if (rate == 0) return;  // 0 would hang the line up
  // 9600 finds its row and uses B9600; 250000 has none, so BOTHER stays and the driver takes the
  // number from the speed fields.
  tcflag_t code = BOTHER;
  for (const BaudCode& row : kStandardRates)
    if (row.rate == rate) code = row.code;
  t.c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT));  // input speed follows output
  t.c_cflag |= code;
  t.c_ispeed = t.c_ospeed = rate;
}

// These requests set or clear only the bits named in line, so DTR and RTS can be changed
// independently.
void SetModemLine(int fd, int line, bool on) { Ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &line); }

// RTS toggled around each transmission is the driver's RS-485 mode, where it has one.
void SetRtsToggle(int fd, bool on) {
  serial_rs485 rs485{};
  // A driver without RS-485 support refuses this request, and the setting then has no effect.
  if (Ioctl(fd, TIOCGRS485, &rs485) < 0) return;
  const bool enabled = rs485.flags & SER_RS485_ENABLED;
  if (enabled == on) return;
  if (on)
    rs485.flags |= SER_RS485_ENABLED | SER_RS485_RTS_ON_SEND;
  else
    rs485.flags &= ~uint32_t(SER_RS485_ENABLED);
  Ioctl(fd, TIOCSRS485, &rs485);
}

}  // namespace

CommPort::CommPort(UniqueFd fd, std::unique_ptr<termios2> saved)
    : fd_(std::move(fd)), saved_(std::move(saved)) {}

// The steps run from opening to checking, locking and saving. Each early return closes the
// descriptor through UniqueFd, and a CommPort is built only once the old settings are saved, so
// its destructor has something to put back.
std::unique_ptr<CommPort> CommPort::Open(const std::string& path, CommOpenError& error) {
  int raw;
  // O_NONBLOCK also keeps open itself from waiting for a carrier signal.
  while ((raw = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC)) < 0 && errno == EINTR) {
  }
  UniqueFd fd(raw);
  // Set ahead of time because it covers two cases: a failed open and, further down, a lock already
  // held by someone else.
  error = CommOpenError::CannotOpen;
  if (!fd.Valid()) return nullptr;
  struct stat st;
  if (::fstat(fd.Get(), &st) < 0 || !S_ISCHR(st.st_mode)) {
    error = CommOpenError::NotCharDevice;
    return nullptr;
  }
  // Another user of the device: the port is not shared.
  int r;
  while ((r = ::flock(fd.Get(), LOCK_EX | LOCK_NB)) < 0 && errno == EINTR) {
  }
  if (r < 0) return nullptr;
  auto saved = std::make_unique<termios2>();
  if (Ioctl(fd.Get(), TCGETS2, saved.get()) < 0) {
    error = CommOpenError::NotTerminal;
    return nullptr;
  }
  // flock only stops programs that ask for the same lock, while TIOCEXCL makes the kernel refuse
  // further opens by ordinary users. The result is not checked, so opening succeeds without it.
  Ioctl(fd.Get(), TIOCEXCL, nullptr);
  error = CommOpenError::None;
  return std::unique_ptr<CommPort>(new CommPort(std::move(fd), std::move(saved)));
}

CommPort::~CommPort() {
  // The body runs before fd_ is destroyed, so the descriptor is still open for both requests.
  // TCSETS2 acts at once, without waiting for pending output.
  Ioctl(Fd(), TCSETS2, saved_.get());
  // Exclusive mode belongs to the terminal, not to this descriptor, and would outlast it if
  // another process still had the device open.
  Ioctl(Fd(), TIOCNXCL, nullptr);
}

// Each group of flags is cleared before the wanted ones are added, so nothing lingers from earlier
// settings. Going from 7 data bits with even parity to 8 with none, CSIZE and PARENB are cleared
// and then CS8 is set.
void TranslateLineSettings(const TCommLineSettings& s, CommTermios& t) {
  t.iflag &= ~uint32_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IUCLC | IXON | IXOFF |
                       IXANY | INPCK | IGNPAR | IMAXBEL);
  if (s.Outx_XonXoffFlow) t.iflag |= IXON;
  if (s.Inx_XonXoffFlow) t.iflag |= IXOFF;
  // With INPCK the kernel hands a byte with a parity or framing error over as
  // 0; without it the byte passes as received. Errors are reported either way.
  if (s.ParityCheck && s.ReplaceWhenParityError) t.iflag |= INPCK;
  t.oflag &= ~uint32_t(OPOST);
  t.lflag &= ~uint32_t(ECHO | ECHOE | ECHOK | ECHONL | ICANON | ISIG | IEXTEN);
  t.cflag &= ~uint32_t(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
  // CREAD turns the receiver on, and CLOCAL keeps a lost carrier from hanging up the terminal. The
  // values of TByteSize must follow the order of kSizeFlags, starting at 0 for 5 bits.
  t.cflag |= CREAD | CLOCAL | kSizeFlags[size_t(s.ByteSize)] | ParityFlags(s.Parity);
  // CSTOPB is 2 stop bits, or 1.5 with 5 data bits on 8250-family UARTs.
  if (s.StopBits != TStopBits::_1) t.cflag |= CSTOPB;
  // Linux has one flag for RTS/CTS flow control in both directions, so asking for either side
  // turns on both.
  if (s.Outx_CtsFlow || s.RtsControl == TRtsControl::RtsHandshake) t.cflag |= CRTSCTS;
  // A single byte is enough to make the port readable; grouping bytes into chunks is left to the
  // read thread's deadlines.
  t.min = 1;
  t.time = 0;
  t.start = uint8_t(s.XonChar);
  t.stop = uint8_t(s.XoffChar);
}

void CommPort::Apply(const TCommLineSettings& s) {
  termios2 k;
  // Starts from the device's current settings so that flags and control characters not handled
  // here keep their values.
  if (Ioctl(Fd(), TCGETS2, &k) < 0) return;
  CommTermios t{k.c_iflag,      k.c_oflag,     k.c_cflag,    k.c_lflag,
                k.c_cc[VSTART], k.c_cc[VSTOP], k.c_cc[VMIN], k.c_cc[VTIME]};
  TranslateLineSettings(s, t);
  k.c_iflag = t.iflag;
  k.c_oflag = t.oflag;
  k.c_cflag = t.cflag;
  k.c_lflag = t.lflag;
  k.c_cc[VSTART] = t.start;
  k.c_cc[VSTOP] = t.stop;
  k.c_cc[VMIN] = t.min;
  k.c_cc[VTIME] = t.time;
  SetSpeed(k, s.BaudRate);
  Ioctl(Fd(), TCSETS2, &k);

  SetModemLine(Fd(), TIOCM_DTR, s.DtrControl != TDtrControl::DtrDisable);
  // In the other two modes RTS is left to the driver, so it is not forced here.
  if (s.RtsControl == TRtsControl::RtsEnable || s.RtsControl == TRtsControl::RtsDisable)
    SetModemLine(Fd(), TIOCM_RTS, s.RtsControl == TRtsControl::RtsEnable);
  // Called on each Apply, so switching to another RTS mode also turns the toggling off again.
  SetRtsToggle(Fd(), s.RtsControl == TRtsControl::RtsTransmissionAvailable);
}

void CommPort::Purge(CommQueue queue) const {
  static constexpr int kQueues[] = {TCIFLUSH, TCOFLUSH, TCIOFLUSH};  // by CommQueue
  // Calls ioctl directly because TCFLSH takes the queue as a plain integer, while the Ioctl helper
  // passes a pointer.
  while (::ioctl(Fd(), TCFLSH, kQueues[size_t(queue)]) < 0 && errno == EINTR) {
  }
}

bool CommPort::ReadModemState(uint32_t& state) const {
  int lines = 0;
  // On failure state is left untouched, so a caller must set its own default first, as
  // TComm::GetModemState does.
  if (Ioctl(Fd(), TIOCMGET, &lines) < 0) return false;
  state = 0;
  if (lines & TIOCM_CTS) state |= 0x10;
  if (lines & TIOCM_DSR) state |= 0x20;
  if (lines & TIOCM_RI) state |= kModemRingOn;
  if (lines & TIOCM_CD) state |= kModemCarrierOn;
  return true;
}

bool CommPort::ReadLines(LineSnapshot& lines) const {
  serial_icounter_struct k{};
  lines.counted = Ioctl(Fd(), TIOCGICOUNT, &k) == 0;
  if (lines.counted) {
    lines.counters.ring = uint32_t(k.rng);
    lines.counters.carrier = uint32_t(k.dcd);
    lines.counters.frame = uint32_t(k.frame);
    lines.counters.overrun = uint32_t(k.overrun);
    lines.counters.parity = uint32_t(k.parity);
    lines.counters.breaks = uint32_t(k.brk);
    lines.counters.bufferOverrun = uint32_t(k.buf_overrun);
  }
  // Read even when the counters were, so modemState is filled in wherever the device has modem
  // lines. One source is enough for success.
  const bool levels = ReadModemState(lines.modemState);
  return lines.counted || levels;
}

uint32_t CommPortBaudRate(int fd) {
  termios2 t;
  if (Ioctl(fd, TCGETS2, &t) < 0) return 0;
  // The numeric field is used rather than the speed code, which for a custom rate would only say
  // BOTHER.
  return t.c_ospeed;
}

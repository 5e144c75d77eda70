/*
 * Stands in for everything the link object needs from outside, with time that moves only when a
 * test pumps or pauses. Bytes the link writes go either to an in-memory controller, whose answers
 * queue in the inbox, or to a real socket once ConnectTcp has run. Pump brings answers back
 * through RecvData and fires clock ticks, one event per call. The object must be attached first,
 * or Pump delivers nothing and fires no tick.
 */
#include "support/LinkTestHost.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "model/TTvPLC.h"

namespace model_test {

ModelHost LinkTestHost::Host() {
  ModelHost h;
  h.notices = this;
  h.statusBar = this;
  h.transport = this;
  h.clock = this;
  h.timers = this;
  h.wait = this;
  h.linkForms = this;
  return h;
}

LinkTestHost::~LinkTestHost() {
  if (tcpFd_ >= 0) ::close(tcpFd_);
}

void LinkTestHost::TakeLink(TTvPLC& plc, uint32_t period) {
  plc.SetHost(Host());
  Attach(plc);
  plc.TimeOut = 1;
  plc.Retry = 5;
  // The interval must be set before enabling, because enabling computes the first tick from it.
  SetInterval(LinkTimer::Clock, period);
  SetEnabled(LinkTimer::Clock, true);
}

void LinkTestHost::ConnectTcp(uint16_t port) {
  tcpFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (tcpFd_ < 0 || ::connect(tcpFd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
    throw std::runtime_error("no controller on 127.0.0.1");
}

// False means a timeout, an error or a closed connection. The bytes are passed on as received, so
// one call may carry part of a frame or several.
bool LinkTestHost::PumpTcp() {
  pollfd p{tcpFd_, POLLIN, 0};
  // A scripted controller answers at once; a silent one costs this wait.
  if (::poll(&p, 1, 3000) <= 0) return false;
  uint8_t chunk[2048];
  const ssize_t n = ::recv(tcpFd_, chunk, sizeof chunk, 0);
  if (n <= 0) return false;
  plc_->RecvData(chunk, int(n));
  return true;
}

std::vector<int> LinkTestHost::Deliver(TTvPLC& plc, size_t limit) {
  std::vector<int> results;
  // The limit ends the loop even when each delivery makes the link write again and so refills the
  // inbox.
  while (!inbox.empty() && results.size() < limit) {
    const std::string chunk = inbox.front();
    inbox.pop_front();
    results.push_back(plc.RecvData(reinterpret_cast<const uint8_t*>(chunk.data()), int(chunk.size())));
  }
  return results;
}

std::vector<std::string> LinkTestHost::Written(TLinkMedium medium) const {
  std::vector<std::string> out;
  // The colon is part of the tag, so medium 1 would not match an entry starting with "10:".
  const std::string tag = std::to_string(int(medium)) + ":";
  for (const std::string& w : written)
    if (w.compare(0, tag.size(), tag) == 0) out.push_back(w.substr(tag.size()));
  return out;
}

bool LinkTestHost::Open(TLinkMedium medium) {
  events.push_back("open " + std::to_string(int(medium)));
  if (medium == lmSerial) return serialStarts;
  if (medium == lmTCPClient) clientActive_ = true;
  return true;
}

void LinkTestHost::Close(TLinkMedium medium) {
  events.push_back("close " + std::to_string(int(medium)));
  if (medium == lmTCPClient) clientActive_ = false;
}

// A write refused for want of a client connection is not recorded, while one that fails in send
// is. Answers are only queued here, so RecvData is never entered from inside the link's own write.
bool LinkTestHost::Write(TLinkMedium medium, const uint8_t* bytes, size_t count) {
  if (medium == lmTCPClient && !(clientActive_ && clientConnected)) return false;
  written.push_back(std::to_string(int(medium)) + ":" +
                    std::string(reinterpret_cast<const char*>(bytes), count));
  writeTimes.push_back(now);
  if (tcpFd_ >= 0) {
    for (size_t sent = 0; sent < count;) {
      // A send may take only part of the bytes, hence the loop; MSG_NOSIGNAL turns a closed peer
      // into an error return instead of a signal that ends the test program.
      const ssize_t n = ::send(tcpFd_, bytes + sent, count - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += size_t(n);
    }
    return true;
  }
  for (std::string& chunk : controller.Feed(bytes, count)) inbox.push_back(std::move(chunk));
  return true;
}

bool LinkTestHost::Active(TLinkMedium medium) const { return medium == lmTCPClient && clientActive_; }

void LinkTestHost::Rebind(TLinkMedium medium) { events.push_back("rebind " + std::to_string(int(medium))); }

bool LinkTestHost::HasModemLine(const AnsiString& name) const {
  return std::find(modemLines.begin(), modemLines.end(), name) != modemLines.end();
}

bool LinkTestHost::OpenModemLine(const AnsiString& name) {
  events.push_back("modem " + name);
  return modemOpens;
}

void LinkTestHost::SetEnabled(LinkTimer timer, bool enabled) {
  // Only a change from off to on restarts the count; enabling a running clock keeps its next tick.
  // At 1000 with interval 100, the first tick is due at 1100.
  if (timer == LinkTimer::Clock && enabled && !Enabled(timer)) {
    ++clockRestarts;
    nextTick_ = now + Interval(timer);
  }
  timerEnabled[int(timer)] = enabled;
}

bool LinkTestHost::Enabled(LinkTimer timer) const {
  const auto it = timerEnabled.find(int(timer));
  return it != timerEnabled.end() && it->second;
}

uint32_t LinkTestHost::Interval(LinkTimer timer) const {
  const auto it = timerInterval.find(int(timer));
  return it == timerInterval.end() ? 0 : it->second;
}

void LinkTestHost::Pause(uint32_t ms) {
  events.push_back("pause " + std::to_string(ms) + " at " + std::to_string(now));
  now += ms;
  // The callback is taken out before it runs, so it runs once and may set a successor.
  if (onPause) std::exchange(onPause, nullptr)();
}

int LinkTestHost::ShowBox(const AnsiString& text, int captionId, int) {
  boxes.push_back(std::to_string(captionId) + ":" + text);
  boxTimes.push_back(now);
  if (boxAnswers.empty()) return boxAnswer;
  const int answer = boxAnswers.front();
  boxAnswers.pop_front();
  return answer;
}

void LinkTestHost::Pump(uint32_t maxMs) {
  if (onPump) {
    // Cleared before the call, so a pump nested inside the callback does not run it again.
    auto once = std::move(onPump);
    onPump = nullptr;
    once();
  }
  if (plc_ && tcpFd_ >= 0 && PumpTcp()) return;
  if (plc_ && !inbox.empty()) {
    const std::string chunk = inbox.front();
    inbox.pop_front();
    plc_->RecvData(reinterpret_cast<const uint8_t*>(chunk.data()), int(chunk.size()));
    return;
  }
  const uint32_t target = now + maxMs;
  const uint32_t interval = Interval(LinkTimer::Clock);
  // With a tick due at 1100, Pump(250) at 1000 stops at 1100 and returns, leaving the rest of the
  // wait to the caller. The next tick is set before the call, since the tick may itself pump.
  if (plc_ && Enabled(LinkTimer::Clock) && interval > 0 && nextTick_ <= target) {
    now = nextTick_;
    nextTick_ += interval;
    ticks.push_back(now);
    plc_->OnClockTick();
    return;
  }
  now = target;
}

void LinkTestHost::EchoWrongToTheSecondRequest() {
  // The count lives in the script, so only request two gets the wrong echo; a resend of it is
  // request three and is answered normally.
  controller.SetScript([n = 0](const std::string& request) mutable {
    ++n;
    return peer::Answer{{n == 2 ? "\x02"
                                  "010000100B4\x03"
                                : peer::ReplyTo(request, 0, "0100")},
                        false};
  });
}

void LinkTestHost::RunUntil(uint32_t until) {
  while (now < until) Pump(until - now);
}

}  // namespace model_test

/*
 * Finds a line by name, opens its port and starts a call, or hangs up and closes. Both directions
 * wait on the port's state while the event loop runs, since the port's timer and notifier need
 * that loop to move the state on.
 */
#include "link/ModemLink.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include "widgets/NestedPump.h"

void ModemLink::SetLines(std::vector<ModemLine> all, const std::function<bool(const std::string&)>& present) {
  lines = std::move(all);
  devices.clear();
  for (const std::string& name : ModemDeviceNames(lines, present)) devices.push_back(name);
}

int ModemLink::IndexOf(const AnsiString& name) const {
  // A missing device leaves an empty name in the list, so an empty request must not match it.
  if (name.empty()) return -1;
  for (size_t i = 0; i < devices.size() && i < lines.size(); ++i)
    if (devices[i] == name) return int(i);
  return -1;
}

void ModemLink::WaitWhile(const std::function<bool()>& busy, uint32_t ms) {
  const NestedPump pump;
  QElapsedTimer t;
  t.start();
  while (busy() && t.elapsed() < qint64(ms))
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, ModemPort::kPollMs);
}

bool ModemLink::Open(const AnsiString& name) {
  const int index = IndexOf(name);
  if (index < 0 || !port.Open(lines[size_t(index)])) return false;
  // The dialogue gives up on its own when the OK doesn't come in time; the
  // wait here only stops a clock that doesn't move from hanging the program.
  const AtSettings defaults;
  WaitWhile([this] { return port.State() == ModemState::Opening; }, 2 * defaults.initTimeoutMs);
  const bool opened =
      port.State() == ModemState::LineOpen && (waitForCall ? port.WaitForCall() : port.Dial(phone));
  // A failed start leaves no device open.
  if (!opened) port.Close();
  return opened;
}

void ModemLink::Close() {
  // A lost carrier may have closed the port already.
  if (!port.IsOpen()) return;
  port.HangUp();
  WaitWhile([this] { return port.State() == ModemState::Closing; }, kHangUpWaitMs);
  port.Close();
}

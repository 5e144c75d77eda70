/*
 * Turns port bytes and clock values into modem commands, call data and state changes without doing
 * any I/O. Feed gathers command-mode bytes into lines for CommandLine and passes connected-mode
 * bytes to DataByte, while Tick advances the steps that depend on time. Output piles up in
 * commands_ and data_ until TakeCommands and TakeData empty them, so the owner has to keep
 * feeding, ticking and draining. Open must have got its OK before Dial or WaitForCall will act.
 */
#include "link/core/AtDialogue.h"

#include <algorithm>
#include <array>

namespace {

constexpr char kConnect[] = "CONNECT";
constexpr char kNoCarrier[] = "NO CARRIER";
// Result lines that end a call, or its attempt.
constexpr std::array<const char*, 5> kCallEnders = {"NO CARRIER", "BUSY", "NO DIALTONE", "NO ANSWER",
                                                    "ERROR"};

bool StartsWith(const std::string& s, const char* head) { return s.rfind(head, 0) == 0; }

// Time t has reached the deadline (the clock may wrap).
bool Reached(uint32_t t, uint32_t deadline) { return int32_t(t - deadline) >= 0; }

}  // namespace

void AtDialogue::Open(uint32_t now) {
  state_ = ModemState::Opening;
  initFailed_ = false;
  endedBy_.clear();
  line_.clear();
  deadline_ = now + settings_.initTimeoutMs;
  Send(settings_.init);
}

bool AtDialogue::Dial(const std::string& number) {
  if (state_ != ModemState::LineOpen && state_ != ModemState::Disconnected) return false;
  state_ = ModemState::Calling;
  waitingForCall_ = false;
  endedBy_.clear();
  Send("ATD" + number);
  return true;
}

bool AtDialogue::WaitForCall() {
  if (state_ != ModemState::LineOpen && state_ != ModemState::Disconnected) return false;
  state_ = ModemState::Calling;
  waitingForCall_ = true;
  endedBy_.clear();
  return true;
}

void AtDialogue::HangUp(uint32_t now) {
  waitingForCall_ = false;
  if (state_ != ModemState::Connected) {
    state_ = ModemState::Closed;
    return;
  }
  state_ = ModemState::Closing;
  hangUp_ = HangUpStep::GuardBefore;
  lastHeard_ = now;
  deadline_ = now + settings_.guardMs;
}

void AtDialogue::Feed(const uint8_t* bytes, size_t count, uint32_t now) {
  if (count > 0) lastHeard_ = now;
  for (size_t i = 0; i < count; ++i) {
    const char c = char(bytes[i]);
    // For "CONNECT" CR LF the CR already switches to Connected, so the LF would arrive as call
    // data. The flag is a member because that LF may come in a later Feed call.
    const bool lfAfterCr = lineEndedByCr_ && c == '\n';
    lineEndedByCr_ = false;
    if (state_ == ModemState::Connected) {
      if (!lfAfterCr) DataByte(bytes[i]);  // the rest of the CONNECT line's end
      continue;
    }
    if (c != '\r' && c != '\n') {
      line_ += c;
      continue;
    }
    lineEndedByCr_ = c == '\r';
    std::string line;
    line.swap(line_);
    if (!line.empty()) CommandLine(line);
  }
}

void AtDialogue::CommandLine(const std::string& line) {
  if (StartsWith(line, "AT")) return;  // the modem's echo of a command
  if (line == "OK") {
    // An OK in another state, such as the reply to "ATH" after closing, changes nothing.
    if (state_ == ModemState::Opening) state_ = ModemState::LineOpen;
    return;
  }
  if (line == "RING") {
    if (state_ == ModemState::Calling && waitingForCall_) Send("ATA");
    return;
  }
  if (StartsWith(line, kConnect)) {
    if (state_ != ModemState::Calling) return;
    state_ = ModemState::Connected;
    waitingForCall_ = false;
    atLineStart_ = true;
    heldBack_.clear();
    return;
  }
  // The whole line must match. An "ERROR" while Opening is ignored, so a refused init string ends
  // through the time-out in Tick.
  const bool ends = std::find(kCallEnders.begin(), kCallEnders.end(), line) != kCallEnders.end();
  if (ends && state_ == ModemState::Calling) {
    state_ = ModemState::Disconnected;
    waitingForCall_ = false;
    endedBy_ = line;
  }
}

void AtDialogue::DataByte(uint8_t b) {
  const char c = char(b);
  const std::string noCarrier = kNoCarrier;
  if (!heldBack_.empty() || (atLineStart_ && c == noCarrier[0])) {
    heldBack_ += c;
    // Holds the byte while the text is still a beginning of "NO CARRIER". With "NO CAT" five bytes
    // are held, the T breaks the match and all six go to data_ in order.
    if (heldBack_.size() <= noCarrier.size() && noCarrier.compare(0, heldBack_.size(), heldBack_) == 0)
      return;
    if (heldBack_.size() == noCarrier.size() + 1 && (c == '\r' || c == '\n')) {
      state_ = ModemState::Disconnected;
      endedBy_ = kNoCarrier;
      heldBack_.clear();
      line_.clear();
      return;
    }
    data_.insert(data_.end(), heldBack_.begin(), heldBack_.end());
    heldBack_.clear();
    atLineStart_ = c == '\r' || c == '\n';
    return;
  }
  data_.push_back(b);
  atLineStart_ = c == '\r' || c == '\n';
}

void AtDialogue::Tick(uint32_t now) {
  if (state_ == ModemState::Opening && Reached(now, deadline_)) {
    state_ = ModemState::Idle;
    initFailed_ = true;
    return;
  }
  if (state_ != ModemState::Closing) return;
  // Anything the line says restarts the guard time.
  if (!Reached(now, std::max<uint32_t>(deadline_, lastHeard_ + settings_.guardMs))) return;
  if (hangUp_ == HangUpStep::GuardBefore) {
    // Appended directly because Send would add a CR, and the escape must be followed by silence.
    // With a guard of 1000 and HangUp at 5000, "+++" goes out at 6000 and "ATH" at 7000 at the
    // earliest; a byte heard at 5400 moves the first to 6400.
    commands_ += "+++";
    hangUp_ = HangUpStep::GuardAfter;
    deadline_ = now + settings_.guardMs;
    lastHeard_ = now;
    return;
  }
  Send("ATH");
  hangUp_ = HangUpStep::None;
  state_ = ModemState::Closed;
  // Bytes heard while Closing were gathered as command-mode text; an unfinished line must not run
  // into the next reply.
  line_.clear();
}

std::string AtDialogue::TakeCommands() {
  std::string out;
  out.swap(commands_);
  return out;
}

std::vector<uint8_t> AtDialogue::TakeData() {
  std::vector<uint8_t> out;
  out.swap(data_);
  return out;
}

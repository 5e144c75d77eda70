/*
 * Builds and takes apart the framed requests and replies of the link, and turns incoming bytes
 * into answers. PeerCore collects bytes until a frame is complete, records it and asks the script
 * for the answer; PipePeer hands the answer's chunks straight back to its caller. The record of
 * traffic and the script have a mutex each, so the record can be read while a script runs.
 */
#include "peer/PeerScript.h"

#include <cstdio>

namespace peer {

namespace {

std::string Hex2(unsigned value) {
  char text[3];
  std::snprintf(text, sizeof text, "%02X", value & 0xFF);
  return text;
}

}  // namespace

// The checksum is the low byte of the sum of everything before it, the start character included: a
// sum of 0x1A3 is sent as "A3".
std::string Frame(uint8_t station, const std::string& body) {
  std::string f = std::string(1, kSTX) + Hex2(station) + body;
  unsigned sum = 0;
  for (unsigned char c : f) sum += c;
  return f + Hex2(sum) + kETX;
}

std::string BodyOf(const std::string& frame) {
  // Six characters surround the body: start, two of station, two of checksum, end. A 10-character
  // frame thus has a body of 4. The checksum is not compared, and an empty body looks the same as
  // a malformed frame.
  if (frame.size() < 6 || frame.front() != kSTX || frame.back() != kETX) return {};
  return frame.substr(3, frame.size() - 6);
}

// The reply repeats the request's station and the first two body characters, its command, then
// adds the error digit and the data.
std::string ReplyTo(const std::string& request, int errorDigit, const std::string& data) {
  const std::string body = BodyOf(request);
  const uint8_t station = uint8_t(std::stoi(request.substr(1, 2), nullptr, 16));
  const char digit = "0123456789ABCDEF"[errorDigit & 0x0F];
  return Frame(station, body.substr(0, 2) + digit + data);
}

std::string Hex(const std::string& bytes) {
  std::string text;
  for (unsigned char c : bytes) {
    if (!text.empty()) text += ' ';
    text += Hex2(c);
  }
  return text;
}

std::string HexWord(const std::string& bytes) {
  std::string text;
  for (unsigned char c : bytes) text += Hex2(c);
  return text;
}

// Reverses HexWord, taking lower case too: "4F" gives 4 * 16 + 15 = 79. Empty text gives an empty
// string, not nullopt.
std::optional<std::string> FromHexWord(const std::string& text) {
  const auto nibble = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  if (text.size() % 2 != 0) return std::nullopt;
  std::string bytes;
  for (size_t i = 0; i < text.size(); i += 2) {
    const int high = nibble(text[i]), low = nibble(text[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes.push_back(char(high * 16 + low));
  }
  return bytes;
}

Script HoldingReplies(Script script, std::string text, int holdMs) {
  return [script = std::move(script), text = std::move(text), holdMs](const std::string& request) {
    Answer answer = script(request);
    // Only the hold time changes; the wrapped script has already run, so its effects are not
    // delayed.
    if (!text.empty() && BodyOf(request).find(text) != std::string::npos) answer.holdMs = holdMs;
    return answer;
  };
}

void PeerCore::SetScript(Script script) {
  std::lock_guard<std::mutex> lock(scriptMutex_);
  script_ = std::move(script);
}

std::vector<Answer> PeerCore::Take(const char* bytes, size_t count) {
  std::vector<std::string> done;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    log_ += "> " + Hex(std::string(bytes, count)) + "\n";
    for (size_t i = 0; i < count; ++i) {
      const char c = bytes[i];
      // A start character drops an unfinished frame, and bytes outside a frame are ignored. A
      // frame cut off at the end of this call stays in pending_ for the next.
      if (c == kSTX) pending_.clear();
      if (c == kSTX || !pending_.empty()) pending_ += c;
      if (c == kETX && !pending_.empty()) {
        requests_.push_back(pending_);
        done.push_back(pending_);
        pending_.clear();
      }
    }
  }
  // mutex_ is released by now, so a script may call Requests or Log. It must not call SetScript,
  // which would wait for the mutex held here.
  std::lock_guard<std::mutex> lock(scriptMutex_);
  std::vector<Answer> answers;
  for (const std::string& request : done)
    answers.push_back(script_ ? script_(request) : Answer{{ReplyTo(request, 0)}, false});
  return answers;
}

void PeerCore::NoteOut(const std::string& bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  log_ += "< " + Hex(bytes) + "\n";
}

std::vector<std::string> PeerCore::Requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

size_t PeerCore::RequestCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_.size();
}

std::string PeerCore::Log() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return log_;
}

std::vector<std::string> PipePeer::Feed(const uint8_t* bytes, size_t count) {
  std::vector<std::string> out;
  // Only the chunks are used, so a hold time has no effect here.
  for (const Answer& a : core_.Take(reinterpret_cast<const char*>(bytes), count))
    for (const std::string& chunk : a.chunks) {
      core_.NoteOut(chunk);
      out.push_back(chunk);
    }
  return out;
}

}  // namespace peer

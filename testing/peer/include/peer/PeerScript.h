#pragma once
// The controller side of the link protocol for tests: what a scripted
// controller answers to each request, and the log of every byte both ways.
// Plain C++; the endpoints (ControllerPeer.h) and the in-memory pipe use it.
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace peer {

inline constexpr char kSTX = '\x02';
inline constexpr char kETX = '\x03';

// A frame as the protocol writes it: STX, station "%02X", body, checksum
// "%02X" of the low byte of the sum of every byte before it, ETX.
std::string Frame(uint8_t station, const std::string& body);
// The body of a frame (between station and checksum); empty when it is none.
std::string BodyOf(const std::string& frame);
// A reply to a request: the request's station and command, the error digit,
// the data.
std::string ReplyTo(const std::string& request, int errorDigit, const std::string& data = "");
// Bytes as upper-case hex pairs separated by spaces.
std::string Hex(const std::string& bytes);
// Bytes as upper-case hex pairs with nothing between them: one word of a line.
std::string HexWord(const std::string& bytes);
// The bytes of a HexWord; nullopt for a text that is not one.
std::optional<std::string> FromHexWord(const std::string& text);

// What the controller does with one request: the chunks it writes, in order
// (each its own write or datagram), and whether it hangs up afterwards.
// A held answer (holdMs above 0) goes out once the next request has come in,
// just before that one's answer, or when holdMs have passed, whichever is
// first; the endpoints of ControllerPeer keep it, a PipePeer does not. A late
// answer (lateMs above 0) goes out that much later, and the answers after it
// wait behind it, in order, as a slow controller's do.
struct Answer {
  std::vector<std::string> chunks;
  bool hangUp = false;
  int holdMs = 0;
  int lateMs = 0;
};

// Request frame (STX to ETX) -> answer. Without a script the controller
// answers every request with error digit 0 and no data.
using Script = std::function<Answer(const std::string& request)>;

// The answers of script, but those to a request whose body holds text are
// held for up to holdMs: the link's next request meets that reply still on
// its way.
Script HoldingReplies(Script script, std::string text, int holdMs);

// Rebuilds request frames from the bytes the link writes and answers each one
// through the script; keeps the requests and a log of every byte. Thread-safe.
class PeerCore {
 public:
  void SetScript(Script script);
  // The link's bytes in; the answers of the requests they completed.
  std::vector<Answer> Take(const char* bytes, size_t count);
  // Records bytes the controller writes.
  void NoteOut(const std::string& bytes);
  std::vector<std::string> Requests() const;
  size_t RequestCount() const;
  // "> " bytes from the link, "< " bytes to it, one hex line per read or write.
  std::string Log() const;

 private:
  mutable std::mutex mutex_;
  std::mutex scriptMutex_;  // held while the script runs, so it may keep state
  Script script_;
  std::string pending_;
  std::vector<std::string> requests_;
  std::string log_;
};

// A controller without transport: the test hands it the link's bytes and
// delivers its answers itself.
class PipePeer {
 public:
  void SetScript(Script script) { core_.SetScript(std::move(script)); }
  // The chunks the controller answers, in order.
  std::vector<std::string> Feed(const uint8_t* bytes, size_t count);
  std::vector<std::string> Requests() const { return core_.Requests(); }
  std::string Log() const { return core_.Log(); }

 private:
  PeerCore core_;
};

}  // namespace peer

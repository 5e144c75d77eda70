#pragma once
// The controller protocol's frame as bytes: writing a request, checking a
// reply, and rebuilding a frame from the chunks a transport delivers. Pure
// functions over caller buffers; no transport, clock or state of their own.
//
// Frame: STX, station ("%02X"), body (command "%02X", data), checksum ("%02X"
// of the low byte of the sum of every byte from STX through the body), ETX.
// A reply's body is the echoed command, one error digit and its data.
#include <cstddef>
#include <cstdint>

namespace link_frame {

inline constexpr uint8_t kSTX = 0x02;
inline constexpr uint8_t kETX = 0x03;
// A frame is at most 2048 bytes: its body at most 2042.
inline constexpr size_t kMaxFrame = 2048;
inline constexpr size_t kMaxBody = kMaxFrame - 6;
// Reply data begin here.
inline constexpr size_t kReplyData = 6;

// Writes the frame of body for station into out (room for length + 6 bytes);
// the frame's length, or 0 (nothing written) for a body over kMaxBody bytes.
size_t WriteFrame(uint8_t station, const uint8_t* body, size_t length, uint8_t* out);

// STX first, ETX last, and the two digits before ETX are the hex checksum of
// every byte before them.
bool CheckFrame(const uint8_t* frame, size_t length);

// CheckFrame, and room for a reply's station, command and error digit, all
// hex digits: at least 9 bytes.
bool CheckReply(const uint8_t* frame, size_t length);

// The value of two hex digits at frame[at] (either case); -1 when either is
// no hex digit or the frame is shorter.
int HexByteAt(const uint8_t* frame, size_t length, size_t at);
// The command a request carries or a reply echoes (bytes 3-4); -1 when absent.
inline int FrameCommand(const uint8_t* frame, size_t length) { return HexByteAt(frame, length, 3); }
// count words ("%04X" each) of a reply's data, before its checksum; false
// when the frame holds fewer.
bool ReplyWords(const uint8_t* frame, size_t length, size_t count, uint16_t* out);
// The error digit of a reply (byte 5); -1 when absent or no hex digit.
int ErrorDigitOf(const uint8_t* frame, size_t length);

// "%04X" of the access word's complement, as the internal requests carry it
// right after their command; out takes 5 bytes (with the closing 0).
void FormatAccessWord(uint16_t access, char out[5]);

// Rebuilding frames from chunks. The frame in progress is the first `pending`
// bytes of a kMaxFrame-byte buffer.
struct AssembleResult {
  enum Kind : uint8_t {
    Dropped,   // no frame began in the chunk; nothing kept
    Pending,   // a frame began and waits for its ETX
    Complete,  // buffer[0..pending) is a whole frame, STX to ETX
  };
  Kind kind = Dropped;
  // A frame grew to kMaxFrame bytes without its ETX and was thrown away.
  bool overflowed = false;
  // Bytes that can't belong to a clean answer: something before the STX or
  // after the ETX, a second STX, a chunk that continues a frame.
  bool noise = false;
};

// Takes one chunk into the frame in progress. With nothing pending, the last
// STX before the first ETX that follows one starts the frame (an ETX before
// any STX is skipped); bytes after that ETX are ignored. With a frame
// pending, an STX restarts it and the first ETX ends it. After a Complete
// result the caller consumes the frame and sets pending to 0.
AssembleResult AssembleChunk(uint8_t* buffer, size_t& pending, const uint8_t* chunk, size_t count);

}  // namespace link_frame

/*
 * Builds, checks and reassembles protocol frames in buffers the caller owns. The checks rest on
 * HexByteAt, whose -1 for a short frame or a bad digit turns into a refusal further up.
 * AssembleChunk keeps its whole state in buffer and pending, so the same pair must come back with
 * each chunk until a frame completes.
 */
#include "model/LinkFrame.h"

#include <cstring>

namespace link_frame {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

int HexDigit(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

void PutHexByte(uint8_t value, uint8_t* out) {
  out[0] = uint8_t(kHex[value >> 4]);
  out[1] = uint8_t(kHex[value & 0x0F]);
}

uint8_t SumOf(const uint8_t* bytes, size_t count) {
  unsigned sum = 0;
  for (size_t i = 0; i < count; ++i) sum += bytes[i];
  return uint8_t(sum);
}

// Appends bytes to the pending frame; false (frame dropped) when the frame
// would reach kMaxFrame bytes without closing.
bool Append(uint8_t* buffer, size_t& pending, const uint8_t* bytes, size_t count, bool closes) {
  // An unclosed frame may hold 2047 bytes at most, which leaves room for the ETX that can still
  // arrive.
  const size_t limit = closes ? kMaxFrame : kMaxFrame - 1;
  if (pending + count > limit) {
    pending = 0;
    return false;
  }
  std::memcpy(buffer + pending, bytes, count);
  pending += count;
  return true;
}

}  // namespace

size_t WriteFrame(uint8_t station, const uint8_t* body, size_t length, uint8_t* out) {
  if (length > kMaxBody) return 0;
  out[0] = kSTX;
  PutHexByte(station, out + 1);
  if (length > 0) std::memcpy(out + 3, body, length);
  // The sum takes in STX and the station digits: station 1 with body "40" gives 02+30+31+34+30 =
  // C7 hex, sent as "C7".
  PutHexByte(SumOf(out, length + 3), out + 3 + length);
  out[length + 5] = kETX;
  return length + 6;
}

bool CheckFrame(const uint8_t* frame, size_t length) {
  if (length < 4 || frame[0] != kSTX || frame[length - 1] != kETX) return false;
  // The minimum of 4 bytes keeps length - 3 from wrapping below zero.
  const int sum = HexByteAt(frame, length, length - 3);
  return sum >= 0 && uint8_t(sum) == SumOf(frame, length - 3);
}

bool CheckReply(const uint8_t* frame, size_t length) {
  // Nine bytes are STX, two station digits, two command digits, the error digit, two checksum
  // digits and ETX.
  return length >= 9 && CheckFrame(frame, length) && HexByteAt(frame, length, 1) >= 0 &&
         FrameCommand(frame, length) >= 0 && ErrorDigitOf(frame, length) >= 0;
}

int HexByteAt(const uint8_t* frame, size_t length, size_t at) {
  if (at + 2 > length) return -1;
  const int high = HexDigit(frame[at]);
  const int low = HexDigit(frame[at + 1]);
  return high < 0 || low < 0 ? -1 : high << 4 | low;
}

bool ReplyWords(const uint8_t* frame, size_t length, size_t count, uint16_t* out) {
  if (length < 9) return false;
  for (size_t i = 0; i < count; ++i) {
    const size_t at = kReplyData + 4 * i;
    // Passing length - 3 as the bound keeps checksum digits from being read as data. On false,
    // words already converted stay in out.
    const int high = HexByteAt(frame, length - 3, at), low = HexByteAt(frame, length - 3, at + 2);
    if (high < 0 || low < 0) return false;
    out[i] = uint16_t(high << 8 | low);
  }
  return true;
}

int ErrorDigitOf(const uint8_t* frame, size_t length) { return length > 5 ? HexDigit(frame[5]) : -1; }

void FormatAccessWord(uint16_t access, char out[5]) {
  // Access 0x1234 becomes 0xEDCB and is written as "EDCB", highest digit first.
  const uint16_t word = access ^ 0xFFFF;
  for (int i = 0; i < 4; ++i) out[i] = kHex[(word >> (12 - 4 * i)) & 0x0F];
  out[4] = 0;
}

AssembleResult AssembleChunk(uint8_t* buffer, size_t& pending, const uint8_t* chunk, size_t count) {
  AssembleResult r;
  if (pending > 0) {
    r.noise = true;  // a clean answer comes in one chunk
    // An index equal to count means not found, for start and end alike.
    size_t start = count, end = count;
    for (size_t i = 0; i < count; ++i) {
      if (chunk[i] == kSTX) start = i;
      if (chunk[i] == kETX) {
        end = i;
        break;
      }
    }
    if (start < count) {
      pending = 0;  // a new STX restarts the frame
    } else {
      // Without an STX the whole chunk up to its ETX continues the pending bytes.
      start = 0;
    }
    const bool closes = end < count;
    const size_t take = (closes ? end + 1 : count) - start;
    if (Append(buffer, pending, chunk + start, take, closes)) {
      r.kind = closes ? AssembleResult::Complete : AssembleResult::Pending;
      return r;
    }
    r.overflowed = true;
    return r;
  }
  size_t start = count;
  for (size_t i = 0; i < count; ++i) {
    if (chunk[i] == kSTX) {
      if (i > 0) r.noise = true;
      // Each later STX moves the start, so a cut-off frame before it is discarded.
      start = i;
    } else if (chunk[i] == kETX) {
      if (i + 1 < count) r.noise = true;
      if (start == count) continue;  // an ETX before any STX is skipped
      pending = 0;
      if (Append(buffer, pending, chunk + start, i + 1 - start, true))
        r.kind = AssembleResult::Complete;
      else
        r.overflowed = true;
      return r;
    }
  }
  if (start == count) {
    r.noise = true;
    return r;
  }
  // No ETX followed the STX, so the tail is kept for the next chunk.
  if (!Append(buffer, pending, chunk + start, count - start, false)) {
    r.overflowed = true;
    return r;
  }
  r.kind = AssembleResult::Pending;
  return r;
}

}  // namespace link_frame

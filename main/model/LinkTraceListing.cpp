/*
 * Turns the raw bytes of a trace ring into text lines for display. AppendListing cuts the ring at
 * the write position and has ListPart walk the older part first, then the newer one, with one
 * WalkState passed through both. ListPart decodes each record as an optional stamp and a
 * zero-terminated text, and for a framed record calls Heading and then AppendDump. DefaultDateText
 * stands in when the caller gives no date function.
 */
#include "model/LinkTraceListing.h"

#include <time.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace link_trace {

namespace {

constexpr size_t kFirstRecord = 10;
constexpr size_t kLabelBytes = 7;
constexpr uint8_t kStx = 0x02;
constexpr int kBytesPerLine = 16;
constexpr int kHexColumn = 11;
constexpr int kCharColumn = 60;
constexpr double kUnixEpochDays = 25569.0;  // 30 December 1899 to 1 January 1970
const std::string kSentRule(30, '-');
const std::string kReplyRule(30, '=');

enum class Stamp { None, Tick, Date };

// What the walk remembers between records: the tick of the last sent record shown.
struct WalkState {
  // Tells a real tick of 0 from no sent record seen yet.
  bool haveSentTick = false;
  uint32_t sentTick = 0;
};

std::string Heading(const char* label, size_t frameOffset, Stamp stamp, uint32_t tick, double date,
                    WalkState& state, const DateText& dateText) {
  char buf[96];
  // The label has no terminator of its own, the frame follows it directly, so the precision of 7
  // stops the copy there.
  std::snprintf(buf, sizeof buf, "%.7s [%06d]", label, int(frameOffset));
  std::string head = buf;
  if (stamp == Stamp::Tick) {
    std::snprintf(buf, sizeof buf, " [tick:%08ld]", long(tick));
    head += buf;
    if (label[0] == 'R') {
      // A send at tick 1000 and a reply at 1025 give diff 25. Several replies after one send are
      // all measured from that send.
      const long diff = state.haveSentTick ? long(tick) - long(state.sentTick) : 0;
      std::snprintf(buf, sizeof buf, " [diff:%08ld]", diff);
      head += buf;
    } else if (label[0] == 'S') {
      state.haveSentTick = true;
      state.sentTick = tick;
    }
  } else if (stamp == Stamp::Date) {
    head += " [" + (dateText ? dateText(date) : DefaultDateText(date)) + "]";
  }
  return head;
}

// Lists the records from `from` while the offset is below `to`; ends at an
// empty text or a text that runs off the ring's end.
void ListPart(std::vector<std::string>& lines, const uint8_t* ring, size_t size, size_t from, size_t to,
              WalkState& state, const DateText& dateText) {
  size_t pos = from;
  while (pos < to) {
    Stamp stamp = Stamp::None;
    uint32_t tick = 0;
    double date = 0;
    size_t text = pos;
    // A stamp counts only when it fits whole before the ring's end; otherwise the letter is taken
    // as the start of the text.
    if (ring[pos] == 't' && pos + 5 <= size) {
      for (int i = 0; i < 4; ++i) tick |= uint32_t(ring[pos + 1 + i]) << (8 * i);
      stamp = Stamp::Tick;
      text = pos + 5;
    } else if (ring[pos] == 'T' && pos + 9 <= size) {
      std::memcpy(&date, ring + pos + 1, 8);
      stamp = Stamp::Date;
      text = pos + 9;
    }
    if (text >= size) return;
    const void* zero = std::memchr(ring + text, 0, size - text);
    if (!zero) return;
    const size_t length = size_t(static_cast<const uint8_t*>(zero) - (ring + text));
    // Ends this part only; AppendListing still goes on to the other one.
    if (length == 0) return;
    // A text without STX right after the 7 label bytes is stepped over unseen, and its tick never
    // reaches the state.
    if (length > kLabelBytes && ring[text + kLabelBytes] == kStx) {
      const char* label = reinterpret_cast<const char*>(ring + text);
      lines.push_back(Heading(label, text + kLabelBytes, stamp, tick, date, state, dateText));
      AppendDump(lines, ring + text + kLabelBytes, int(length - kLabelBytes));
      if (label[0] == 'S') lines.push_back(kSentRule);
      if (label[0] == 'R') lines.push_back(kReplyRule);
    }
    pos = text + length + 1;
  }
}

}  // namespace

void AppendDump(std::vector<std::string>& lines, const uint8_t* bytes, int length) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "DataLen =   %3d Byte", length);
  lines.emplace_back(buf);
  static const char kHex[] = "0123456789ABCDEF";
  for (int start = 0; start < length; start += kBytesPerLine) {
    std::string line(kDumpLineWidth, ' ');
    std::snprintf(buf, sizeof buf, "%08lX", static_cast<unsigned long>(start));
    line.replace(0, 8, buf);
    for (int i = 0; i < kBytesPerLine && start + i < length; ++i) {
      const uint8_t b = bytes[start + i];
      // The 16th byte takes columns 56 and 57 and its character column 75, the last of the 76. A
      // short last line keeps its blanks.
      line[size_t(kHexColumn + 3 * i)] = kHex[b >> 4];
      line[size_t(kHexColumn + 3 * i + 1)] = kHex[b & 15];
      line[size_t(kCharColumn + i)] = b >= 0x20 && b < 0x7F ? char(b) : '.';
    }
    lines.push_back(std::move(line));
  }
}

void AppendListing(std::vector<std::string>& lines, const uint8_t* ring, size_t size, int32_t writePos,
                   const DateText& dateText) {
  if (size <= kFirstRecord) return;
  // A position below 10, negative ones included, makes the first part the whole ring and the
  // second empty.
  size_t split = writePos < int32_t(kFirstRecord) ? kFirstRecord : size_t(writePos);
  if (split > size) split = size;
  WalkState state;
  ListPart(lines, ring, size, split, size, state, dateText);
  ListPart(lines, ring, size, kFirstRecord, split, state, dateText);
}

std::string DefaultDateText(double days) {
  if (!std::isfinite(days) || days < 0 || days > 2958466.0) return "?";
  // Rounds to the nearest second, as a fraction of a day is seldom exact in binary: 25569.5 gives
  // 43200, shown as 1970-01-01 12:00:00.
  const double seconds = std::floor((days - kUnixEpochDays) * 86400.0 + 0.5);
  const time_t t = time_t(seconds);
  tm parts{};
  // Formats the stamp as it stands, with no time zone shift.
  gmtime_r(&t, &parts);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &parts);
  return buf;
}

}  // namespace link_trace

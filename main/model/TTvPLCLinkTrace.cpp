// The link trace: the frames around communication failures, in a ring of
// records inside the central PLC object. Normal traffic is not recorded,
// except the close request and its reply.
#include <time.h>

#include <cstdio>
#include <cstring>

#include "model/TTvPLC.h"

namespace {

constexpr int kCloseCommand = 0x3F;
constexpr int kSequenceLimit = 9999;
constexpr size_t kLabelBytes = 7;
// Days from 30 December 1899 to 1 January 1970.
constexpr double kUnixEpochDays = 25569.0;

int NextSeq(int seq) { return seq >= kSequenceLimit ? 1 : seq + 1; }

// Local date and time as days since 30 December 1899, the fraction the time of day.
double LocalDateTime() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm local{};
  const time_t t = ts.tv_sec;
  localtime_r(&t, &local);
  const double seconds = double(t + local.tm_gmtoff) + double(ts.tv_nsec) / 1e9;
  return kUnixEpochDays + seconds / 86400.0;
}

}  // namespace

bool TTvPLC::IsCloseCommand(int command) { return command == kCloseCommand; }

void TTvPLC::TraceRecord(char kind, int seq, const char* suffix, const uint8_t* frame, int length,
                         uint32_t tick, bool dateStamp) {
  if (length < 0) length = 0;
  const size_t stampBytes = dateStamp ? 8 : 4;
  const size_t size = 1 + stampBytes + kLabelBytes + size_t(length) + 1;
  if (TracePos < kTraceFirstRecordPos || size_t(TracePos) + size > TraceRing.size())
    TracePos = kTraceFirstRecordPos;
  uint8_t* p = TraceRing.data() + TracePos;
  *p++ = dateStamp ? 'T' : 't';
  if (dateStamp) {
    const double stamp = LocalDateTime();
    std::memcpy(p, &stamp, 8);  // the ring keeps the double as the machine lays it out (little-endian)
  } else {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(tick >> (8 * i));
  }
  p += stampBytes;
  char label[kLabelBytes + 1];
  std::snprintf(label, sizeof label, "%c%04d%s", kind, seq % 10000, suffix);
  std::memcpy(p, label, kLabelBytes);
  p += kLabelBytes;
  if (length > 0) std::memcpy(p, frame, size_t(length));
  p[length] = 0;
  TracePos += int32_t(size);
}

void TTvPLC::TraceSend(bool error, bool timeout) {
  const bool close = IsCloseCommand(link_frame::FrameCommand(SendBuf, size_t(SendLen)));
  bool write = false, recovery = false;
  if (!error) {
    recovery = TraceErrPending && SeqNo == NextSeq(LastTracedSeq);
    if (recovery) TraceRecvDue = true;
    write = recovery || close;
  } else if (timeout) {
    write = !(SendLen == TracePendingLen && std::memcmp(SendBuf, TracePending, size_t(SendLen)) == 0);
    if (write) {
      std::memcpy(TracePending, SendBuf, size_t(SendLen));
      TracePendingLen = SendLen;
    }
  } else {
    write = true;
  }
  if (!write) return;

  if (error && !timeout && !TraceErrPending && SeqNo != NextSeq(LastTracedSeq)) {
    // A new failure: the exchange before it first.
    if (PrevSentLen > 0) TraceRecord('S', SeqNo - 1, "  ", PrevSent, PrevSentLen, PrevSentTick, false);
    if (PrevReplyLen > 0) TraceRecord('R', SeqNo - 1, "  ", PrevReply, PrevReplyLen, PrevReplyTick, false);
  }
  LastTracedSeq = SeqNo;
  TraceErrPending = false;
  const char* suffix = timeout ? "-T" : error ? "-E" : "  ";
  if (error && !timeout) TraceErrPending = true;
  // A failure is stamped when it is found, not when its frame went out; only
  // the close request of an orderly exchange carries the date.
  TraceRecord('S', SeqNo, suffix, SendBuf, SendLen, host_.clock->Now(), close && !error && !recovery);
}

void TTvPLC::TraceRecv(bool error, bool timeout) {
  const bool close = IsCloseCommand(link_frame::FrameCommand(SendBuf, size_t(SendLen)));
  const bool recovery = !error && TraceRecvDue && LastTracedSeq == SeqNo;
  bool write;
  if (!error)
    write = recovery || close;
  else if (timeout)
    write = RecvLen > 0;
  else
    write = true;
  TraceRecvDue = false;
  if (!write) return;
  const char* suffix = timeout ? "-T" : error ? "-E" : "  ";
  TraceRecord('R', SeqNo, suffix, RecvBuf, RecvLen, host_.clock->Now(), close && !error && !recovery);
}

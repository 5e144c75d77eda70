// The frame writer, the frame check and the rebuilding of frames from chunks.
#include "model/LinkFrame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "peer/PeerScript.h"

namespace {

using namespace link_frame;

// Returns exactly the bytes WriteFrame reports, so a refused body, for which it returns 0, gives
// an empty string.
std::string Write(uint8_t station, const std::string& body) {
  uint8_t out[kMaxFrame + 8] = {};
  const size_t n = WriteFrame(station, reinterpret_cast<const uint8_t*>(body.data()), body.size(), out);
  return std::string(reinterpret_cast<const char*>(out), n);
}

bool Check(const std::string& frame) {
  return CheckReply(reinterpret_cast<const uint8_t*>(frame.data()), frame.size());
}

struct WireCase {
  uint8_t station;
  std::string body;
  std::string hex;  // the whole frame
};

// Even an empty body makes a frame: the checksum then covers STX and station alone, 02+30+31 = 63.
TEST(LinkFrame, WritesRequestsByteExact) {
  const WireCase cases[] = {
      {0x01, "02", "02 30 31 30 32 43 35 03"},
      {0x1F, "00", "02 31 46 30 30 44 39 03"},
      {0xFF, "36", "02 46 46 33 36 46 37 03"},
      {0x01, "", "02 30 31 36 33 03"},
  };
  for (const WireCase& c : cases) EXPECT_EQ(peer::Hex(Write(c.station, c.body)), c.hex) << c.body;
}

TEST(LinkFrame, TakesBodiesUpTo2042Bytes) {
  const std::string longest = "17" + std::string(2040, '0');
  const std::string frame = Write(1, longest);
  ASSERT_EQ(frame.size(), 2048u);
  // The sum restarts at 256: 2040 zeros add 17E80, whose low byte 80 plus CB for the five bytes
  // before them gives 14B, sent as 4B.
  EXPECT_EQ(peer::Hex(frame.substr(2045)), "34 42 03");
  EXPECT_EQ(frame, peer::Frame(1, longest));  // the controller's own writer agrees

  uint8_t out[kMaxFrame + 8];
  // The fill pattern makes a write visible: a refused body must return 0 before even the STX is
  // stored.
  std::fill(std::begin(out), std::end(out), 0xEE);
  const std::string tooLong(2043, '0');
  EXPECT_EQ(WriteFrame(1, reinterpret_cast<const uint8_t*>(tooLong.data()), tooLong.size(), out), 0u);
  EXPECT_EQ(out[0], 0xEE) << "nothing written for a refused body";
}

// Each bit is inverted and written as four upper-case hex digits plus a terminator, hence the
// five-byte buffer: A5C3 becomes 5A3C.
TEST(LinkFrame, AccessWordGoesOutComplemented) {
  char text[5];
  FormatAccessWord(0, text);
  EXPECT_STREQ(text, "FFFF");
  FormatAccessWord(0xA5C3, text);
  EXPECT_STREQ(text, "5A3C");
}

// The shortest valid reply has nine bytes, as with body 020; body 02 gives eight and fails. The
// cases built by peer::Frame have a matching checksum, so a bad digit or the length alone must
// cause the refusal.
TEST(LinkFrame, ChecksReplies) {
  const struct {
    std::string frame;
    bool valid;
  } cases[] = {
      {"\x02"
       "010200100B6\x03",
       true},
      {"\x02"
       "010200100b6\x03",
       true},  // either case of hex digits
      {"\x02"
       "0102001000"
       "0\x03",
       false},
      {"\x02"
       "010200100B6",
       false},                         // no ETX
      {"010200100B6\x03", false},      // no STX
      {peer::Frame(1, "02"), false},   // no error digit: too short for a reply
      {peer::Frame(1, "0G0"), false},  // command not hex
      {peer::Frame(1, "02Z"), false},  // error digit not hex
      {peer::Frame(1, "020"), true},
      {std::string("\x02\x03", 2), false},
  };
  for (const auto& c : cases) EXPECT_EQ(Check(c.frame), c.valid) << peer::Hex(c.frame);
}

// One reply, chunked in different ways, comes out once and whole.
struct ChunkCase {
  const char* name;
  std::vector<std::string> chunks;
  std::string want;  // the frame handed on
};

const std::string kGood =
    "\x02"
    "010200100B6\x03";
// A valid frame that differs from kGood, so that if a second frame in one chunk replaced the
// first, the comparison would show it.
const std::string kOther = peer::Frame(1, "020FF");

TEST(LinkFrame, RebuildsFramesFromAnyChunking) {
  const ChunkCase cases[] = {
      {"Whole", {kGood}, kGood},
      {"ThreeChunks", {"\x02", "0102", "00100B6\x03"}, kGood},
      {"GarbageFirst", {"xy\x03z" + kGood}, kGood},
      {"GarbageChunkFirst", {"noise", kGood}, kGood},
      {"SecondStxRestarts",
       {"\x02"
        "0102",
        kGood},
       kGood},
      {"SecondStxInChunk",
       {"\x02"
        "01" +
        kGood},
       kGood},
      {"BytesAfterEtxIgnored",
       {kGood + "\x02"
                "trailing"},
       kGood},
      {"FollowingFrameIgnored", {kGood + kOther}, kGood},
      {"EtxWithoutStxSkipped", {"\x03", kGood}, kGood},
      {"EtxInPendingChunkEnds",
       {"\x02"
        "010200",
        "100B6\x03"
        "\x02"
        "99"},
       kGood},
  };
  // The buffer and pending carry an unfinished frame from one chunk to the next, so they live
  // outside the inner loop and start afresh for each case.
  for (const ChunkCase& c : cases) {
    uint8_t buffer[kMaxFrame];
    size_t pending = 0;
    int complete = 0;
    std::string got;
    for (const std::string& chunk : c.chunks) {
      const AssembleResult r =
          AssembleChunk(buffer, pending, reinterpret_cast<const uint8_t*>(chunk.data()), chunk.size());
      if (r.kind == AssembleResult::Complete) {
        ++complete;
        got.assign(reinterpret_cast<const char*>(buffer), pending);
        // AssembleChunk leaves the frame's length in pending on Complete, so the frame is copied
        // out first and the caller then sets it to 0; otherwise the next chunk would meet a
        // finished frame as if it were still open.
        pending = 0;
      }
    }
    EXPECT_EQ(complete, 1) << c.name;
    EXPECT_EQ(got, c.want) << c.name;
  }
}

// Noise is a flag beside the result: bytes before the STX, after the ETX, or a chunk with no frame
// at all set it, even when a whole frame was found.
TEST(LinkFrame, MarksNoiseAroundAFrame) {
  const struct {
    std::string chunk;
    bool noise;
  } cases[] = {
      {kGood, false}, {"x" + kGood, true}, {kGood + "x", true}, {"\x03" + kGood, true}, {"nothing", true},
  };
  for (const auto& c : cases) {
    uint8_t buffer[kMaxFrame];
    size_t pending = 0;
    const AssembleResult r =
        AssembleChunk(buffer, pending, reinterpret_cast<const uint8_t*>(c.chunk.data()), c.chunk.size());
    EXPECT_EQ(r.noise, c.noise) << peer::Hex(c.chunk);
  }
}

// 1001 bytes are held back as pending, and 2000 more without an ETX pass the limit of 2048. The
// drop sets pending to 0, so the same buffer can take a new frame at once.
TEST(LinkFrame, DropsAFrameThatReaches2048BytesWithoutEtx) {
  uint8_t buffer[kMaxFrame];
  size_t pending = 0;
  const std::string start = "\x02" + std::string(1000, '0');
  AssembleResult r =
      AssembleChunk(buffer, pending, reinterpret_cast<const uint8_t*>(start.data()), start.size());
  EXPECT_EQ(r.kind, AssembleResult::Pending);
  const std::string more(2000, '1');
  r = AssembleChunk(buffer, pending, reinterpret_cast<const uint8_t*>(more.data()), more.size());
  EXPECT_TRUE(r.overflowed);
  EXPECT_EQ(r.kind, AssembleResult::Dropped);
  EXPECT_EQ(pending, 0u);

  // A frame of exactly 2048 bytes closes; the byte that would make 2049 can't.
  const std::string exact = Write(1, "17" + std::string(2040, '0'));
  // Split into 1000 and 1048 bytes, so the limit is tested on the total held in the buffer and not
  // on the size of one chunk.
  r = AssembleChunk(buffer, pending, reinterpret_cast<const uint8_t*>(exact.data()), 1000);
  r = AssembleChunk(buffer, pending, reinterpret_cast<const uint8_t*>(exact.data()) + 1000,
                    exact.size() - 1000);
  EXPECT_EQ(r.kind, AssembleResult::Complete);
  EXPECT_EQ(pending, 2048u);
}

}  // namespace

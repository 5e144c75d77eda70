// Moving code words, and the addresses that follow them.
#include "convert/CodeBuffer.h"

#include <algorithm>
#include <cstring>

#include "frame/EngineParams.h"
#include "frame/Workspace.h"
#include "image/ImageHeader.h"
#include "syntax/CheckSupport.h"
#include "vocab/Vocabulary.h"

namespace quillcore {

namespace {

// Opens and closes gaps in the working image's code while keeping what refers to it in step.
// Program or Network fixes the end and the limit once; after that Move shifts the words, then the
// end, and for a program also ProgramInfo and the stored addresses. The end is cached, so a second
// buffer on the same workspace would not notice the change.
constexpr int kInterruptWords = 54;
constexpr int kReservedTableOffset = 96;
constexpr uint16_t kFree = 0xFFFF;
constexpr int32_t kV4VectorAreaStart = 0xA000;

}  // namespace

CodeBuffer::CodeBuffer(Workspace& ws, bool program, int32_t end, int32_t limit)
    : ws_(&ws), program_(program), end_(end), limit_(limit) {}

CodeBuffer CodeBuffer::Program(Workspace& ws) {
  // Both bounds are byte offsets, hence the halving: 0xA000 allows at most 0x5000 words.
  const int32_t room = gEngineParams.ladVersion == 3
                           ? std::min<int32_t>(kV4VectorAreaStart, ws.program.vectorHead)
                           : ws.program.commentHead;
  return CodeBuffer(ws, true, SpanOf(ws).end, room / 2);
}

CodeBuffer CodeBuffer::Network(Workspace& ws, int32_t words) {
  return CodeBuffer(ws, false, std::clamp(words, 0, kImageWords - 1), kImageWords);
}

CodeImage& CodeBuffer::Image() const { return ws_->image; }
int32_t CodeBuffer::Start() const { return program_ ? SpanOf(*ws_).start : 0; }
int32_t CodeBuffer::End() const { return end_; }
uint16_t CodeBuffer::Word(int32_t pos) const { return pos < end_ ? ws_->image.Word(pos) : uint16_t(kFree); }
void CodeBuffer::SetWord(int32_t pos, uint16_t value) {
  // Writes outside the code are dropped, so a word added at the end needs Move first.
  if (pos >= 0 && pos < end_) ws_->image.SetWord(pos, value);
}

bool CodeBuffer::Move(int32_t at, int32_t n) {
  // Position end_ itself is accepted, which appends.
  if (at < 0 || at > end_ || n == 0) return n == 0;
  // The program keeps its closing 0xFFFF word behind it.
  const int32_t tail = program_ ? 1 : 0;
  // A negative n removes the words just before at: Move(50, -2) overwrites words 48 and 49.
  if (end_ + n + tail > limit_ || at + n < 0) return false;
  uint8_t* bytes = ws_->image.bytes;
  std::memmove(bytes + 2 * (at + n), bytes + 2 * at, size_t(2 * (end_ + tail - at)));
  // When shrinking, the vacated words behind the closing word are refilled with 0xFF.
  if (n > 0)
    std::memset(bytes + 2 * at, 0, size_t(2 * n));
  else
    std::memset(bytes + 2 * (end_ + tail + n), 0xFF, size_t(-2 * n));
  end_ += n;
  if (!program_) return true;
  ProgramInfo& p = ws_->program;
  p.progEndWord = end_;
  if (at < p.subStartWord) p.subStartWord += n;
  ShiftAddresses(2 * at, 2 * n);
  return true;
}

void CodeBuffer::ShiftAddresses(int32_t from, int32_t bytes) {
  CodeImage& image = ws_->image;
  auto shift = [&](int32_t offset, bool zeroIsFree) {
    uint16_t value;
    // With from = 200 and bytes = 2, address 198 stays and 200 becomes 202. Zero marks a free
    // entry just in the vector area.
    if (!ReadImageLE(image, offset, &value) || value == kFree || (zeroIsFree && value == 0) || value < from)
      return;
    WriteImageLE(image, offset, uint16_t(value + bytes));
  };
  const int base = VectorTableBase();
  for (int i = 0; i < kInterruptWords; ++i)
    if (2 * i != kReservedTableOffset) shift(base + 2 * i, false);
  const VectorArea area = VectorAreaOf(*ws_);
  for (int32_t a = area.head; a + 2 <= area.top; a += 2) shift(a, true);
}

}  // namespace quillcore

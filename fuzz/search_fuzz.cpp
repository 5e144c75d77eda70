// The search exports of the engine on arbitrary search texts and code: the
// reading of a search text (GetSchStrMask) and the walk from match to match
// through a network (GetSchNetNode) as the editor's find loop runs it.
//
// Input: model, OS word and flags (SetLadSysPara), the search mask (32-bit),
// a direction byte (bit 0: backward), the search text (a length byte and its
// bytes), then the network's code words, high byte first. Texts and code lie
// in buffers of exactly their size and the match texts in buffers of exactly
// 19 and 13 bytes, so a read or write past them is a sanitizer report.
//
// Contracts: every match lies inside the grid with an operand index of its
// rows; the walk never stays on one place and ends; the match texts are
// zero-terminated inside their buffers.
#include <cstring>
#include <memory>
#include <string>

#include "quillcore/NodeRow.h"
#include "quillcore/Quillcore18.h"
#include "support/Contract.h"
#include "support/EngineRoundTrip.h"
#include "support/Exact.h"
#include "support/FuzzInput.h"

namespace {

using quillcore::kColumns;
using quillcore::kMaxRows;

constexpr size_t kTextBytes = 19;   // 18 characters and the zero
constexpr size_t kText2Bytes = 13;  // 12 characters and the zero
// Every cell, every operand slot of its rows and a margin: a walk that takes
// more steps visits some place twice.
constexpr int kMaxSteps = kMaxRows * kColumns * (2 * kMaxRows + 1) + 1;

void Run(const uint8_t* data, size_t size) {
  fuzz::FuzzInput in(data, size);
  fuzz::SetParamsFrom(in);
  const uint32_t mask = in.U32();
  const bool backward = in.U8() & 1;
  // A text with a zero byte inside ends there, as for any caller.
  const std::unique_ptr<char[]> pattern = fuzz::ExactText(in.Text(in.U8()));
  const fuzz::CodeWords given = fuzz::TakeWords(in, in.Remaining() / 2);
  const std::unique_ptr<uint16_t[]> code = fuzz::ExactCopy(given.data(), given.size());

  GetSchStrMask(pattern.get(), mask);

  int32_t row = backward ? kMaxRows + 1 : 0, column = backward ? 0 : -1, index = 0;
  for (int step = 0;; ++step) {
    if (step == kMaxSteps) fuzz::Fail("the walk from match to match doesn't end", pattern.get());
    std::unique_ptr<char[]> text = fuzz::ExactFill(kTextBytes, 'x'),
                            text2 = fuzz::ExactFill(kText2Bytes, 'x');
    int32_t r = -9, c = -9, i = -9;
    if (!GetSchNetNode(code.get(), int32_t(given.size()), row, column, index, pattern.get(), mask, backward,
                       &r, &c, &i, text.get(), text2.get()))
      break;
    if (r < 0 || r >= kMaxRows || c < 0 || c >= kColumns || i < 0 || i > 2 * kMaxRows)
      fuzz::Fail("a match outside the grid",
                 std::to_string(r) + "/" + std::to_string(c) + "/" + std::to_string(i));
    if (r == row && c == column && i == index) fuzz::Fail("the walk stays on one match", pattern.get());
    if (!std::memchr(text.get(), 0, kTextBytes) || !std::memchr(text2.get(), 0, kText2Bytes))
      fuzz::Fail("a match text is not zero-terminated in its buffer", pattern.get());
    row = r, column = c, index = i;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunInput(data, size, Run);
}

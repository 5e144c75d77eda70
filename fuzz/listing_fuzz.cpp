// The listing and program-query exports of the engine on arbitrary code: the
// mnemonic listing of a network (GetNetNMneLen, GetNetNMne), the labels a
// network defines and jumps to (GetNetMcLabStr, GetNetMcCJLabStr), the BREAK
// instructions (GetBreakCnt, GetBreakAddress) and the MPARA counts.
//
// Input: model, OS word and flags (SetLadSysPara), the network number
// (32-bit), a word count (16-bit: at most that many of the following code
// words, high byte first, are handed over). The code lies in a
// buffer of exactly its words and every output in a buffer of exactly the
// size its export documents, so a read or write past them is a sanitizer
// report.
//
// Contracts: the listing is whole lines of 28 characters (8 number columns,
// 18 text columns, CR LF) and a zero byte, the same in a buffer of just that
// size; its numbered lines are GetNetNMneLen's entries, numbered on from the
// network number with "M" (or "S" for numbers above 0x7FFF). A network that the
// decoder refuses for a word it cannot read (translation error 33) lists that word
// as an entry of its own ("???" and its hex), not as an element. A label is at
// most six characters and its zero; none found leaves it empty (and the
// target 0). GetBreakAddress finds GetBreakCnt instructions, in order, inside
// the words given.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "frame/TranslationErrors.h"
#include "quillcore/Quillcore18.h"
#include "support/Contract.h"
#include "support/EngineRoundTrip.h"
#include "support/Exact.h"
#include "support/FuzzInput.h"

namespace {

constexpr int32_t kLineChars = 28;
// The largest listing: 256 instructions of up to 44 lines each.
constexpr size_t kMaxListing = size_t(256) * 44 * kLineChars + 1;
constexpr int kLabelBytes = 7;

void CheckListing(const uint16_t* code, int32_t words, int32_t netNumber) {
  const int32_t entries = GetNetNMneLen(code, words);
  std::vector<char> big(kMaxListing, 'x');
  const int32_t length = GetNetNMne(code, words, netNumber, big.data());
  if (length < 0 || size_t(length) >= kMaxListing || length % kLineChars != 0 || big[size_t(length)] != '\0')
    fuzz::Fail("the listing is not whole lines and a zero byte", std::to_string(length));
  std::unique_ptr<char[]> exact = fuzz::ExactFill<char>(size_t(length) + 1, 'x');
  if (GetNetNMne(code, words, netNumber, exact.get()) != length ||
      std::memcmp(exact.get(), big.data(), size_t(length) + 1) != 0)
    fuzz::Fail("the listing differs in a buffer of its size", "");

  const char letter = netNumber > 0x7FFF ? 'S' : 'M';
  int32_t numbered = 0;
  for (int32_t at = 0; at < length; at += kLineChars) {
    const char* line = exact.get() + at;
    if (line[26] != '\r' || line[27] != '\n') fuzz::Fail("a listing line does not end with CR LF", "");
    if (line[5] == ' ') continue;
    if (line[5] != letter) fuzz::Fail("a listing entry carries another letter", std::string(line, 8));
    ++numbered;
  }
  if (numbered != entries)
    fuzz::Fail("the listing's entries are not GetNetNMneLen's",
               std::to_string(numbered) + " numbered, " + std::to_string(entries) + " counted");

  quillcore::NetNodeRow rows[quillcore::kMaxRows];
  int32_t count = 0;
  if (CodeTranNode(code, words, rows, &count) != quillcore::teUnreadable) return;
  bool shown = false;
  for (int32_t at = 0; at < length && !shown; at += kLineChars)
    shown = exact[size_t(at) + 5] != ' ' && std::memcmp(exact.get() + at + 8, "???   ", 6) == 0;
  if (!shown) fuzz::Fail("a word the decoder cannot read is not listed as such", "");
}

void CheckLabels(const uint16_t* code, int32_t words) {
  std::unique_ptr<char[]> label = fuzz::ExactFill<char>(kLabelBytes, 'x');
  const bool defined = GetNetMcLabStr(code, words, label.get());
  if (strnlen(label.get(), kLabelBytes) >= size_t(kLabelBytes) || (!defined && label[0] != '\0'))
    fuzz::Fail("a defined label is not a short text, or empty when none", "");
  std::unique_ptr<char[]> target = fuzz::ExactFill<char>(kLabelBytes, 'x');
  int16_t word = -1;
  const bool jumps = GetNetMcCJLabStr(code, words, target.get(), &word);
  if (strnlen(target.get(), kLabelBytes) >= size_t(kLabelBytes) ||
      (!jumps && (target[0] != '\0' || word != 0)))
    fuzz::Fail("a jump label is not a short text, or empty with target 0 when none", "");
}

void CheckBreaks(const uint16_t* code, int16_t words) {
  const int32_t count = GetBreakCnt(code, words);
  if (count < 0) fuzz::Fail("a negative BREAK count", std::to_string(count));
  std::unique_ptr<int16_t[]> addresses = fuzz::ExactFill<int16_t>(size_t(count), -1);
  if (GetBreakAddress(code, words, addresses.get()) != count)
    fuzz::Fail("GetBreakAddress counts otherwise than GetBreakCnt", "");
  for (int32_t i = 0; i < count; ++i)
    if (addresses[i] < 0 || addresses[i] >= int32_t(uint16_t(words)) ||
        (i > 0 && addresses[i] <= addresses[i - 1]))
      fuzz::Fail("a BREAK address outside the words or out of order", std::to_string(addresses[i]));
  std::unique_ptr<int16_t[]> counts = fuzz::ExactFill<int16_t>(4, -1);
  const int32_t total = GetMPARACntPSONo(code, words, counts.get());
  int32_t perOutput = 0;
  for (int p = 0; p < 4; ++p) perOutput += counts[p] < 0 ? 1 << 20 : counts[p];
  if (perOutput > total) fuzz::Fail("MPARA counts per output exceed the total", "");
}

void Run(const uint8_t* data, size_t size) {
  fuzz::FuzzInput in(data, size);
  fuzz::SetParamsFrom(in);
  const int32_t netNumber = int32_t(in.U32());
  const int16_t words = int16_t(in.U16());
  // The code as the caller holds it: just the words it hands over.
  const size_t held = std::min(in.Remaining() / 2, size_t(uint16_t(words)));
  const fuzz::CodeWords given = fuzz::TakeWords(in, held);
  const std::unique_ptr<uint16_t[]> code = fuzz::ExactCopy(given.data(), held);

  CheckListing(code.get(), int32_t(held), netNumber);
  CheckLabels(code.get(), int32_t(held));
  CheckBreaks(code.get(), int16_t(held));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunInput(data, size, Run);
}

// The reference replacement exports of the engine (CheckReplaceRef,
// NetReplaceRef) on arbitrary reference pairs and the rows of arbitrary
// networks.
//
// Input: model, OS word and flags (SetLadSysPara); the run length (16-bit,
// signed); the present and the new reference text (a length byte and its
// bytes each); then the rows (fuzz::TakeRows: a network's decoded rows, or
// all 17 rows patched). Rows and texts lie in buffers of exactly their size,
// so a read or write past them is a sanitizer report.
//
// Contracts: the report is the lines counted, each ending CR LF, the same in
// a buffer of just its size; it holds at most a line per operand slot of the
// rows, each at most 128 bytes (what the program model's buffer holds); a
// replacement that replaces nothing leaves the rows as they were.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "quillcore/NodeRow.h"
#include "quillcore/Quillcore18.h"
#include "support/Contract.h"
#include "support/EngineRoundTrip.h"
#include "support/Exact.h"
#include "support/FuzzInput.h"

namespace {

using quillcore::kMaxRows;

constexpr size_t kBigReport = 1 << 20;
// What the program model's report buffer holds.
constexpr size_t kMaxLines = size_t(kMaxRows) * quillcore::kColumns * 2;
constexpr size_t kMaxLineBytes = 128;

void Run(const uint8_t* data, size_t size) {
  fuzz::FuzzInput in(data, size);
  fuzz::SetParamsFrom(in);
  const int32_t length = int16_t(in.U16());
  const std::unique_ptr<char[]> oldRef = fuzz::ExactText(in.Text(in.U8()));
  const std::unique_ptr<char[]> newRef = fuzz::ExactText(in.Text(in.U8()));
  fuzz::Drawing drawing;
  const int count = fuzz::TakeRows(in, drawing);
  const std::unique_ptr<NetNodeRow[]> rows = fuzz::ExactCopy(drawing.rows, size_t(count));

  std::vector<char> big(kBigReport, 'x');
  const int32_t lines = CheckReplaceRef(rows.get(), count, oldRef.get(), newRef.get(), length, big.data());
  const char* end = static_cast<const char*>(std::memchr(big.data(), 0, kBigReport));
  if (lines < 0 || !end) fuzz::Fail("the report is not a text", std::to_string(lines));
  const std::string report(big.data(), size_t(end - big.data()));
  size_t ends = 0, from = 0;
  for (size_t at = report.find("\r\n"); at != std::string::npos; at = report.find("\r\n", from)) {
    if (at + 2 - from > kMaxLineBytes)
      fuzz::Fail("a report line is longer than 128 bytes", report.substr(from, 40));
    ++ends;
    from = at + 2;
  }
  if (ends != size_t(lines) || from != report.size())
    fuzz::Fail("the report lines are not the lines counted", std::to_string(lines) + " counted");
  if (ends > kMaxLines)
    fuzz::Fail("the report holds more lines than the rows have operand slots", std::to_string(ends));
  std::unique_ptr<char[]> exact = fuzz::ExactFill(report.size() + 1, 'x');
  if (CheckReplaceRef(rows.get(), count, oldRef.get(), newRef.get(), length, exact.get()) != lines ||
      report != exact.get())
    fuzz::Fail("the report differs in a buffer of its size", "");

  std::vector<NetNodeRow> before(rows.get(), rows.get() + count);
  const int32_t replaced = NetReplaceRef(rows.get(), count, oldRef.get(), newRef.get(), length);
  if (replaced < 0) fuzz::Fail("a negative replacement count", std::to_string(replaced));
  if (replaced == 0 && count > 0 &&
      std::memcmp(before.data(), rows.get(), sizeof(NetNodeRow) * size_t(count)) != 0)
    fuzz::Fail("a replacement of nothing changed the rows", "");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunInput(data, size, Run);
}

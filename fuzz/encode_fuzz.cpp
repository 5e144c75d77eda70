// NodeTranCode on arbitrary rows: whatever compiles must decode, network by
// network, where the compiler says the networks start, and keep the round trip;
// a network of empty rows between them compiles to nothing at all.
//
// Input: model, OS word and flags; a row count (0: as many rows as decoded);
// a word count n and n code words (high byte first) whose decoded drawing is
// the starting point; then patches of four bytes (row, byte offset in the
// row high byte first, value) that change any byte of the 756-byte rows,
// heads included.
#include "support/Contract.h"
#include "support/EngineRoundTrip.h"

namespace {

void Run(const uint8_t* data, size_t size) {
  if (size < 6) return;
  fuzz::FuzzInput in(data, size);
  fuzz::SetParamsFrom(in);
  const uint8_t countByte = in.U8();
  const size_t words = in.U8();
  fuzz::Drawing start = fuzz::Decode(fuzz::TakeWords(in, words));
  const int32_t count = countByte == 0 ? start.count : (countByte - 1) % quillcore::kMaxRows + 1;
  while (in.Remaining() >= 4) {
    const int row = in.U8() % quillcore::kMaxRows;
    const size_t offset = in.U16() % sizeof(NetNodeRow);
    reinterpret_cast<uint8_t*>(&start.rows[row])[offset] = in.U8();
  }
  fuzz::CheckCompiledRows(start.rows, count);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunInput(data, size, Run);
}

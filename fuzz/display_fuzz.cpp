// The operand display and hint exports of the engine: the text an element's
// or box's operand shows (GetParaStrToDisp, GetParaStrToDispAR) on the rows
// of arbitrary networks, and the hint of an operand edit field
// (GetPanoHintMsg, GetPanoHintMsgEx) for arbitrary arguments.
//
// Input: model, OS word and flags (SetLadSysPara); a hint's arguments
// (isFunction, isSpecial, isD32, code 16-bit signed, operand index); then the
// rows (fuzz::TakeRows: a network's decoded rows, or all 17 rows patched).
// The rows lie in a buffer of exactly their count and every text in a buffer
// of exactly its documented size (257 bytes for a display text, 301 for a
// hint), so a read or write past them is a sanitizer report.
//
// Contracts: a display text is at most 256 characters and its zero, empty
// when nothing is shown; both display exports give the same text; a hint is
// at most 300 bytes and its zero.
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

using quillcore::kColumns;
using quillcore::kMaxRows;

constexpr size_t kDisplayBytes = 257;
constexpr size_t kHintBytes = 301;
constexpr int kMaxOperands = 17;

void CheckHint(bool ex, uint8_t isFunction, uint8_t isSpecial, uint8_t isD32, int32_t code,
               uint8_t paramIndex, uint8_t model, uint16_t os, uint8_t flags) {
  std::unique_ptr<char[]> hint = fuzz::ExactFill(kHintBytes, 'x');
  const bool answered =
      ex ? GetPanoHintMsgEx(isFunction, isSpecial, isD32, code, paramIndex, hint.get(), model, os, flags)
         : GetPanoHintMsg(isFunction, isSpecial, isD32, code, paramIndex, hint.get());
  if (!answered || !std::memchr(hint.get(), 0, kHintBytes))
    fuzz::Fail("a hint is not a text of its buffer", "");
}

void CheckOperand(const NetNodeRow* rows, int row, int column, uint8_t paramIndex) {
  std::unique_ptr<char[]> text = fuzz::ExactFill(kDisplayBytes, 'x'),
                          text2 = fuzz::ExactFill(kDisplayBytes, 'x');
  const bool shown = GetParaStrToDisp(rows, row, column, paramIndex, text.get());
  int32_t attribute = 0;
  const bool shown2 = GetParaStrToDispAR(rows, row, column, paramIndex, text2.get(), &attribute);
  if (!std::memchr(text.get(), 0, kDisplayBytes))
    fuzz::Fail("a display text is not a text of its buffer", "");
  if (!shown && text[0] != '\0') fuzz::Fail("a display text is written when nothing is shown", text.get());
  if (shown != shown2 || std::strcmp(text.get(), text2.get()) != 0)
    fuzz::Fail("the display exports disagree", std::string(text.get()) + " / " + text2.get());
}

void Run(const uint8_t* data, size_t size) {
  fuzz::FuzzInput in(data, size);
  const uint8_t model = in.U8();
  const uint16_t os = in.U16();
  const uint8_t flags = in.U8();
  SetLadSysPara(0, model, os, flags);
  const uint8_t isFunction = in.U8(), isSpecial = in.U8(), isD32 = in.U8();
  const int32_t code = int16_t(in.U16());
  const uint8_t paramIndex = in.U8();
  CheckHint(false, isFunction, isSpecial, isD32, code, paramIndex, model, os, flags);
  CheckHint(true, isFunction, isSpecial, isD32, code, paramIndex, model, os, flags);
  SetLadSysPara(0, model, os, flags);

  fuzz::Drawing drawing;
  const int count = fuzz::TakeRows(in, drawing);
  const std::unique_ptr<NetNodeRow[]> rows = fuzz::ExactCopy(drawing.rows, size_t(count));

  for (int r = 0; r < count; ++r)
    for (int c = 0; c < kColumns; ++c) {
      const int operands = (rows[r].cells[c].flags & quillcore::cfBox) ? kMaxOperands : 2;
      for (int k = 0; k < operands; ++k) CheckOperand(rows.get(), r, c, uint8_t(k));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunInput(data, size, Run);
}

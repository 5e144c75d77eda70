// Display exports: operand display texts and panel hints.
#include "display/Display.h"

#include <cstring>

#include "frame/CopyIn.h"
#include "frame/EngineParams.h"
#include "frame/Workspace.h"
#include "quillcore/Quillcore18.h"

using namespace quillcore;

namespace {

// Copies the caller's rows up to the last one the display reads, then builds the text.
OperandDisplay Display(const NetNodeRow* rows, int32_t row, int32_t column, uint8_t paramIndex) {
  // The position must be checked first, because the next step reads the caller's own cell at row
  // and column before anything is copied.
  if (rows == nullptr || row < 0 || row >= kMaxRows || column < 0 || column >= kColumns) return {};
  Workspace& ws = EngineWorkspace();
  // DisplayLastRow gives a row index and LoadRows takes a count, hence the + 1: a last row of 4
  // loads the five rows 0 to 4.
  LoadRows(ws.rows, rows, DisplayLastRow(rows[row].cells[column], row, paramIndex) + 1);
  return DisplayOperand(ws, row, column, paramIndex);
}

// The text is copied even when shown is false, so the result has to be tested separately. The
// buffer must hold the text and its closing zero; either output may be null.
bool CopyDisplay(const OperandDisplay& d, char* out, int32_t* attribute) {
  if (out != nullptr) std::memcpy(out, d.text, std::strlen(d.text) + 1);
  if (attribute != nullptr) *attribute = d.attribute;
  return d.shown;
}

}  // namespace

extern "C" {

// The result is true whatever hint was found; the hint itself comes back only through out.
bool GetPanoHintMsg(uint8_t isFunction, uint8_t isSpecial, uint8_t isD32, int32_t code, uint8_t paramIndex,
                    char* out) {
  HintText hint;
  OperandHint(isFunction != 0, isSpecial != 0, isD32 != 0, code, paramIndex, hint);
  if (out != nullptr) std::memcpy(out, hint.text, std::strlen(hint.text) + 1);
  return true;
}

bool GetPanoHintMsgEx(uint8_t isFunction, uint8_t isSpecial, uint8_t isD32, int32_t code, uint8_t paramIndex,
                      char* out, uint8_t model, uint16_t os, uint8_t flags) {
  if (out != nullptr) out[0] = '\0';
  // This export takes no rorLength, so the current one is passed back in along with the new model,
  // OS and flags.
  ApplySystemParams(gEngineParams.rorLength, model, os, flags);
  return GetPanoHintMsg(isFunction, isSpecial, isD32, code, paramIndex, out);
}

bool GetParaStrToDisp(const NetNodeRow* rows, int32_t row, int32_t column, uint8_t paramIndex, char* out) {
  return CopyDisplay(Display(rows, row, column, paramIndex), out, nullptr);
}

bool GetParaStrToDispAR(const NetNodeRow* rows, int32_t row, int32_t column, uint8_t paramIndex, char* out,
                        int32_t* attribute) {
  return CopyDisplay(Display(rows, row, column, paramIndex), out, attribute);
}

}  // extern "C"

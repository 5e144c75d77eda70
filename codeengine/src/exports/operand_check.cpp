// Operand check exports: contact, coil and function operand texts.
#include <cstring>

#include "check/OperandCheck.h"
#include "frame/EngineParams.h"
#include "frame/Workspace.h"
#include "quillcore/Quillcore18.h"
#include "tables/OperandOrder.h"
#include "tables/Tables.h"

using namespace quillcore;

namespace {

// Null gives an empty view. The search for the terminator stops at 4096 characters, so a longer
// text is checked by its first 4096 only.
std::string_view TextOf(const char* text) {
  return text ? std::string_view(text, strnlen(text, 4096)) : std::string_view();
}

// The three false arguments are the function, special and D32 flags that FunctionCode fills in;
// here kind goes where the instruction code would, with parameter index 0.
int32_t NodeCode(const char* text, int32_t kind) {
  return CheckOperandText(EngineWorkspace(), TextOf(text), false, false, false, kind, 0).code;
}

// 0 when accepted or when the instruction has no such parameter.
int32_t FunctionCode(const char* text, uint8_t isSpecial, uint8_t isD32, int32_t code, uint8_t paramIndex,
                     int32_t rorLength) {
  // The length stays in the global parameters after the call, and SetModel later passes that
  // stored value on.
  gEngineParams.rorLength = rorLength;
  const bool special = isSpecial != 0;
  int index = paramIndex;
  // For special codes below 5, box position 0 is accepted unchecked and the others move down by
  // one: code 3 with paramIndex 2 is looked up as operand 1.
  if (special && code < 5) {
    if (index == 0) return 0;
    --index;
  }
  // The shifted index serves this lookup only; CheckOperandText below gets the caller's paramIndex
  // unchanged.
  if (GetOperandKind(special, code, CodePosition(special, code, index)) == -1) return 0;
  return CheckOperandText(EngineWorkspace(), TextOf(text), true, special, isD32 != 0, code, paramIndex).code;
}

// ApplySystemParams overwrites the ROR length too, so callers without one hand the current value
// back in.
void SetModel(uint8_t model, uint16_t os, uint8_t flags) {
  ApplySystemParams(gEngineParams.rorLength, model, os, flags);
}

}  // namespace

extern "C" {

// True means a non-zero check code, so false is the accepted case.
bool CheckNodePara(const char* text, int32_t kind) { return NodeCode(text, kind) != 0; }

int32_t CheckNodeParaCR(const char* text, int32_t kind) { return NodeCode(text, kind); }

bool CheckFunPara(const char* text, uint8_t isSpecial, uint8_t isD32, int32_t code, uint8_t paramIndex,
                  int32_t rorLength) {
  return FunctionCode(text, isSpecial, isD32, code, paramIndex, rorLength) != 0;
}

// The unnamed argument before rorLength is ignored; it only holds its place in the exported
// signature.
int32_t CheckFunParaCR(const char* text, uint8_t isSpecial, uint8_t isD32, int32_t code, uint8_t paramIndex,
                       int32_t, int32_t rorLength) {
  return FunctionCode(text, isSpecial, isD32, code, paramIndex, rorLength);
}

bool CheckNodeParaEx(const char* text, int32_t kind, uint8_t model, uint16_t os, uint8_t flags) {
  SetModel(model, os, flags);
  return NodeCode(text, kind) != 0;
}

int32_t CheckNodeParaCREx(const char* text, int32_t kind, int32_t, uint8_t model, uint16_t os,
                          uint8_t flags) {
  SetModel(model, os, flags);
  return NodeCode(text, kind);
}

bool CheckFunParaEx(const char* text, uint8_t isSpecial, uint8_t isD32, int32_t code, uint8_t paramIndex,
                    int32_t rorLength, uint8_t model, uint16_t os, uint8_t flags) {
  // The parameters must be in place before the text is checked, and they stay in force for later
  // calls.
  ApplySystemParams(rorLength, model, os, flags);
  return FunctionCode(text, isSpecial, isD32, code, paramIndex, rorLength) != 0;
}

int32_t CheckFunParaCREx(const char* text, uint8_t isSpecial, uint8_t isD32, int32_t code, uint8_t paramIndex,
                         int32_t, int32_t rorLength, uint8_t model, uint16_t os, uint8_t flags) {
  ApplySystemParams(rorLength, model, os, flags);
  return FunctionCode(text, isSpecial, isD32, code, paramIndex, rorLength);
}

}  // extern "C"

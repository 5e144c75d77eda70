// The operand checks of element and function texts, in all their forms.
//
// Input: model, OS word and flags; special flag, D-form flag, instruction or
// element code (16-bit, signed), operand index, read-only length (16-bit);
// then the text. The bool forms must answer "refused" exactly when the CR
// forms give a code; the Ex forms must agree with the plain forms under the
// parameters they set; every code is 0, one of 600-636, or 1024.
#include <string>

#include "quillcore/Quillcore18.h"
#include "support/Contract.h"
#include "support/FuzzInput.h"

namespace {

bool KnownCode(int32_t code) { return code == 0 || (code >= 600 && code <= 636) || code == 1024; }

void Run(const uint8_t* data, size_t size) {
  fuzz::FuzzInput in(data, size);
  const uint8_t model = in.U8();
  const uint16_t os = in.U16();
  const uint8_t flags = in.U8();
  const uint8_t special = in.U8() & 1;
  const uint8_t d32 = in.U8() & 1;
  const int32_t code = int16_t(in.U16());
  const uint8_t index = in.U8();
  const int32_t ror = int16_t(in.U16());
  const std::string text = in.Rest();
  const char* t = text.c_str();
  const std::string what = "text \"" + text + "\", code " + std::to_string(code) + ", operand " +
                           std::to_string(index) + (special ? ", special" : "") + (d32 ? ", D form" : "");

  const int32_t nodeEx = CheckNodeParaCREx(t, code, 0, model, os, flags);
  const bool nodeExBool = CheckNodeParaEx(t, code, model, os, flags);
  const int32_t node = CheckNodeParaCR(t, code);
  const bool nodeBool = CheckNodePara(t, code);
  if (!KnownCode(nodeEx))
    fuzz::Fail("CheckNodeParaCR gives an unknown code", std::to_string(nodeEx) + ", " + what);
  if (nodeExBool != (nodeEx != 0) || node != nodeEx || nodeBool != (node != 0))
    fuzz::Fail("the forms of CheckNodePara disagree", what);

  const int32_t funEx = CheckFunParaCREx(t, special, d32, code, index, 0, ror, model, os, flags);
  const bool funExBool = CheckFunParaEx(t, special, d32, code, index, ror, model, os, flags);
  const int32_t fun = CheckFunParaCR(t, special, d32, code, index, 0, ror);
  const bool funBool = CheckFunPara(t, special, d32, code, index, ror);
  if (!KnownCode(funEx))
    fuzz::Fail("CheckFunParaCR gives an unknown code", std::to_string(funEx) + ", " + what);
  if (funExBool != (funEx != 0) || fun != funEx || funBool != (fun != 0))
    fuzz::Fail("the forms of CheckFunPara disagree", what);

  // Readers of the same arguments without a text.
  ChkFunPaC32Bits(t);
  GetFunPaLen(1, special, d32, code, index, flags & 3);
  GetFunPaLen(0, special, d32, code, index, flags & 3);
  ChkFunPaFloatMsg(1, special, d32, code, index);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunInput(data, size, Run);
}

// The page-number format of the report footer, a text of the settings store
// (QuillonPrintCore).
//
// Input: page and total (32-bit, high byte first); the rest is the format.
//
// Contracts: no conversion reads past the two numbers (the sanitizers watch
// it); a text without a percent sign comes back as it is; the text grows by
// at most two fields of the widest width allowed.
#include <string>

#include "print/core/PageFormulas.h"
#include "support/Contract.h"
#include "support/FuzzInput.h"

namespace {

void Run(const uint8_t* data, size_t size) {
  fuzz::FuzzInput in(data, size);
  const int page = int(in.U32());
  const int total = int(in.U32());
  const std::string format = in.Rest();
  const AnsiString text = FormatPageNumber(format, page, total);
  if (format.find('%') == std::string::npos && text != format)
    fuzz::Fail("a format without conversions changed", format);
  if (text.size() > format.size() + 2 * (999 + 12))
    fuzz::Fail("the page-number text grew past two fields", std::to_string(text.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunInput(data, size, Run);
}

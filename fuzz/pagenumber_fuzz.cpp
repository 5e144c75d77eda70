// The page-number format of the report footer, a text of the settings store
// (QuillonPrintCore).
//
// Input: page and total (32-bit, high byte first); the rest is the format.
//
// Contracts: no conversion reads past the two numbers (the sanitizers watch
// it); a text without a percent sign comes back as it is; the text grows by
// at most two fields of the widest width allowed. A format the footer accepts
// from the store for a type (one or two plain "%d") prints exactly the page
// (and total) in place of its conversions.
#include <string>

#include "print/core/PageFormulas.h"
#include "print/core/PrintDialogRules.h"
#include "support/Contract.h"
#include "support/FuzzInput.h"

namespace {

// The text of an accepted format: "%%" a percent sign, "%d" the next number.
std::string Filled(const std::string& format, int page, int total) {
  std::string out;
  const int numbers[] = {page, total};
  int next = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') {
      out += format[i];
    } else if (format[++i] == '%') {
      out += '%';
    } else {
      out += std::to_string(numbers[next++]);
    }
  }
  return out;
}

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
  for (int type : {1, 2})
    if (PageNumFmtFits(format, type) && text != Filled(format, page, total))
      fuzz::Fail("an accepted format printed other than its numbers", format);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunInput(data, size, Run);
}

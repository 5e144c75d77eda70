// The body lines of the data-table listings over a table's stored streams
// (QuillonPrintCore): the data and source records come from project and
// table files.
//
// Input: a selector byte (listing, item code, OS version form), a 16-bit
// length of the body, the body, then the source form (none when empty).
//
// Contracts: no listing reads past the body or the source (the sanitizers
// watch it); a listing adds at most its heading, one line per record the
// bytes can hold and the lines of the texts they contain, so the line count
// stays below a bound set by the input's size.
#include <string>

#include "print/core/TableListingText.h"
#include "support/Contract.h"
#include "support/FuzzInput.h"

namespace {

constexpr TableBodyLister kListers[] = {
    AddTextTableLines,   AddLinkTableLines,  AddModbusTableLines, AddRegisterTableLines,
    AddGeneralCommLines, AddServoParamLines, AddServoCmdLines,    AddMultiAxisLines,
};
constexpr uint32_t kTypes[] = {0x20000002, 0x20000004};

void Run(const uint8_t* data, size_t size) {
  fuzz::FuzzInput in(data, size);
  const uint8_t selector = in.U8();
  TableContent table;
  table.code = (selector & 0x10) ? 0x2002 : 0x2001;
  table.type = kTypes[(selector >> 5) & 1];
  table.os = (selector & 0x40) ? 0x400 : 0x3F0;
  table.refType = 66;
  table.refNumber = in.U16();
  const std::string body = in.Text(in.U16());
  const std::string source = in.Rest();
  table.body.assign(body.begin(), body.end());
  table.hasSource = !source.empty();
  table.source.assign(source.begin(), source.end());
  TableLines lines;
  kListers[selector & 7](table, lines);
  // Headings and the fixed parameter lines are at most 12; every further
  // line stands for at least one byte of the input.
  if (lines.size() > 12 + body.size() + source.size())
    fuzz::Fail("more lines than the streams can hold", std::to_string(lines.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunInput(data, size, Run);
}

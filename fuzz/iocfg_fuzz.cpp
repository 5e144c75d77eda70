// The I/O configuration block as it comes from a project file or a
// controller, read by the report texts and the point-definition functions
// (TvIoCfg10).
//
// Input: a generation code, an operand text (a length byte and the text),
// then the 256 bytes of the block (zeros where the input ends).
//
// Contracts: reading never changes the block; the report functions return
// what they promise (false only for a counter table of an unknown
// generation) and write the same number of lines for every block of a
// generation; no line holds a zero byte; a definition text fits its buffer;
// a function that defines one input changes that input's byte only.
#include <cstring>
#include <string>

#include "support/Contract.h"
#include "support/Exact.h"
#include "support/FuzzInput.h"
#include "tviocfg/IoPoints.h"
#include "tviocfg/IoReport.h"

namespace {

constexpr unsigned char kGenerations[] = {2, 3, 4, 5, 10, 18, 19, 20};

bool Known(unsigned char generation) {
  for (unsigned char g : kGenerations)
    if (g == generation) return true;
  return false;
}

// Lines the functions write for a generation, whatever the block holds.
size_t ReportLines(unsigned char generation) {
  switch (generation) {
    case 2:
      return (3 + 2) + 0 + 20;
    case 3:
      return (3 + 2 + 2) + 0 + 22;
    case 4:
      return (3 + 8 + 5) + (8 + 4 + 3 + 7 + 2) + 28;
    case 5:
    case 10:
      return (3 + 8 + 5) + 3 + 23;
    case 18:
      return (3 + 8) + (3 + 8) + 20;
    case 19:
      return (3 + 8 + 2) + (3 + 16 + 2) + 26;
    case 20:
      return (3 + 8 + 5) + (3 + 16 + 4 + 3 + 7 + 2) + 28;
    default:
      return 3 + 3 + 20;
  }
}

void CheckReport(unsigned char* block, unsigned char generation) {
  TStringList list;
  const bool counters = HSCToString(block, generation, &list);
  if (counters != Known(generation)) fuzz::Fail("HSCToString answers wrongly for the generation", "");
  if (!InputToString(block, generation, &list) || !OutputToString(block, generation, &list))
    fuzz::Fail("a report function returned false", "");
  if (size_t(list.Count()) != ReportLines(generation))
    fuzz::Fail("the report has another number of lines", std::to_string(generation));
  const int count = generation == 2 || generation == 3 || generation == 18 ? 8 : 16;
  CodeToXDefString(block, count, &list);
  CodeToYDefString(block, 8, &list);
  for (int i = 0; i < list.Count(); ++i)
    if (std::memchr(list[i].data(), 0, list[i].size())) fuzz::Fail("a report line holds a zero byte", "");
}

void CheckReaders(unsigned char* block, const std::string& text) {
  char buf[kDefTextSize];
  for (int n = -1; n <= 16; ++n) {
    std::memset(buf, 'x', sizeof buf);
    GetXDefListStr(block, buf, n);
    if (!std::memchr(buf, 0, sizeof buf)) fuzz::Fail("a definition text overruns its buffer", "");
    GetYDefListStr(block, buf, n);
    XIntState(block, n);
  }
  for (int n = 0; n < 8; ++n) {
    GetHSCTMode(block, 8, n);
    GetHSCTMode(block, 17, n);
    for (unsigned char kind = 0; kind <= 3; ++kind) {
      for (int role = 0; role < 4; ++role) SetHSCStr(block, 16, n, kind, role);
      HscBoxItems(20, block, 16, n < 4, n, kind, n % 4);
    }
  }
  for (int k = -1; k <= 4; ++k) GetHSCTCode(block, k);
  CheckInput(block, 16, text.c_str());
  CheckInputPair(block, 16, text.c_str());
  XDefRows(block, 16);
  XYDefRows(block, 16, 8);
}

// Defining the input named by text changes its byte and no other.
void CheckWriters(const unsigned char* original, const std::string& text, unsigned char generation) {
  auto block = fuzz::ExactCopy(original, 256);
  const int input = XDefIndex(16, text.c_str(), 0);
  const int n = generation % 8, role = generation / 8 % 4;
  const unsigned char kind = (unsigned char)(generation / 32 % 4);
  SetXDefHSCT(block.get(), 16, text.c_str(), n, role, kind);
  SetXIntDefByte(block.get(), input, generation & 3);
  for (int i = 0; i < 256; ++i) {
    const unsigned char* own = input >= 0 ? GetXDefPoint(block.get(), input) : nullptr;
    if (block[i] != original[i] && block.get() + i != own)
      fuzz::Fail("defining one input changed another byte", std::to_string(i));
  }
}

void Run(const uint8_t* data, size_t size) {
  fuzz::FuzzInput in(data, size);
  const unsigned char generation = in.U8();
  const std::string text = in.Text(in.U8() % 16);
  auto original = fuzz::ExactFill<unsigned char>(256, 0);
  in.CopyTo(original.get(), 256, 256);
  auto block = fuzz::ExactCopy(original.get(), 256);

  // The input's own generation, and one the main units have (the texts are
  // the slow part).
  CheckReport(block.get(), generation);
  CheckReport(block.get(), kGenerations[generation % 8]);
  CheckReaders(block.get(), text);
  if (std::memcmp(block.get(), original.get(), 256) != 0) fuzz::Fail("reading changed the block", "");
  CheckWriters(original.get(), text, generation);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunInput(data, size, Run);
}

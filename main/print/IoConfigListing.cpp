// The I/O configuration listing: the report texts of the project image's
// configuration block, chosen by model class and operating system.
#include <array>
#include <cstring>

#include "model/TPLCMem.h"
#include "platform/StringTable.h"
#include "print/TTvReportEx.h"
#include "tviocfg/IoReport.h"

namespace {

// Where the configuration block starts in the image, in bytes; generations 4 and 20 use the second
// offset, the others the first.
constexpr uint32_t kOldBlockOffset = 0x6700;
constexpr uint32_t kNewBlockOffset = 0x100;
constexpr int kAtLine = 5759;
constexpr int kRuleLine = 5756;

}  // namespace

// Builds the text in a fixed order: inputs, for the new layout also outputs, then the three report
// parts that depend on the generation. xPoints is handed to the input definitions only; the output
// definitions take 8.
bool TTvReportEx::AddIOConfigText(TStringList* lines, int xPoints, int generation) {
  TPLCMem* mem = ProjectImage();
  if (!lines || !mem) return false;
  const bool newLayout = generation == 4 || generation == 20;
  // The report functions read a block of their own; the image stays as it is.
  std::array<unsigned char, 256> block{};
  std::memcpy(block.data(), mem->Image + (newLayout ? kNewBlockOffset : kOldBlockOffset), block.size());
  lines->Add(LoadStr(5840));
  lines->Add(LoadStr(kRuleLine));
  CodeToXDefString(block.data(), xPoints, lines);
  if (newLayout) {
    lines->Add(LoadStr(kRuleLine));
    CodeToYDefString(block.data(), 8, lines);
  }
  // The narrowing loses nothing, as the callers below pass 20 at most.
  const auto gen = static_cast<unsigned char>(generation);
  HSCToString(block.data(), gen, lines);
  InputToString(block.data(), gen, lines);
  OutputToString(block.data(), gen, lines);
  return true;
}

// These wrappers give every generation the same signature, so that ListIOConfig can keep them as
// member pointers in one table. A new generation needs a wrapper, a table entry and, if its block
// lies at the new offset, a place in the newLayout test.
bool TTvReportEx::AddIOConfigTextV2(TStringList* lines) { return AddIOConfigText(lines, 8, 2); }
bool TTvReportEx::AddIOConfigTextV3(TStringList* lines) { return AddIOConfigText(lines, 8, 3); }
bool TTvReportEx::AddIOConfigTextV4(TStringList* lines) { return AddIOConfigText(lines, 16, 4); }
bool TTvReportEx::AddIOConfigTextV18(TStringList* lines) { return AddIOConfigText(lines, 8, 18); }
bool TTvReportEx::AddIOConfigTextV19(TStringList* lines) { return AddIOConfigText(lines, 16, 19); }
bool TTvReportEx::AddIOConfigTextV20(TStringList* lines) { return AddIOConfigText(lines, 16, 20); }

bool TTvReportEx::ListIOConfig(TPrintListItem* item, TStringList* lines, bool clear) {
  if (!lines) return false;
  if (clear) lines->Clear();
  PageLines = LinesPerPage(item, Fonts[4]);
  lines->Add(LoadStr(kAtLine));
  // The image is needed here already, since its model class and OS version choose the builder.
  const TPLCMem* mem = ProjectImage();
  if (!mem) return false;
  using Builder = bool (TTvReportEx::*)(TStringList*);
  // Rows by model class, columns by OS below 0x300, below 0x400, from 0x400.
  // clang-format off
  static constexpr struct { uint8_t modelClass; Builder byOs[3]; } kBuilders[] = {
    {16, {&TTvReportEx::AddIOConfigTextV2,  &TTvReportEx::AddIOConfigTextV3,  &TTvReportEx::AddIOConfigTextV4}},
    {64, {&TTvReportEx::AddIOConfigTextV18, &TTvReportEx::AddIOConfigTextV19, &TTvReportEx::AddIOConfigTextV20}},
  };
  // clang-format on
  const int column = mem->OSVersion < 0x300 ? 0 : mem->OSVersion < 0x400 ? 1 : 2;
  // Stays null for a model class other than 16 and 64, and the listing then fails without
  // printing. As an example, class 64 with OS 0x3FF falls in column 1 and gets AddIOConfigTextV19,
  // while 0x400 moves on to AddIOConfigTextV20.
  Builder builder = nullptr;
  for (const auto& row : kBuilders)
    if (row.modelClass == mem->ModelClass) builder = row.byOs[column];
  if (!builder || !(this->*builder)(lines)) return false;
  lines->Add(LoadStr(kAtLine));
  return PrintLines(item, lines, Fonts[4], LoadStr(6006));
}

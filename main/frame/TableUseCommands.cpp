// After the program's use check: the registers of data tables and of the
// I/O configuration are marked used too.
#include "frame/TQuillon.h"
#include "frame/core/TableUseMarks.h"
#include "model/TTvPLC.h"
#include "widgets/PlainMessage.h"

namespace {

constexpr uint16_t kConfigAreasOS = 0x400;  // images from this OS carry configuration areas
constexpr const char* kRangeError = "This ladder's used check range is error";

}  // namespace

bool TQuillon::MarkTableRegistersUsed() {
  std::vector<uint32_t>& use = PLC->ElementUseTable[0];
  MarkTableRegisters(use, Tables);
  const TPLCMem& image = *PLC->ProjectMem;
  if (image.OSVersion >= kConfigAreasOS && !MarkConfigAreas(use, image.ConfigRecords[0]))
    ShowPlainMessage(kRangeError);
  return true;
}

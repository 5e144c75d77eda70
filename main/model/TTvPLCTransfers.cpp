// The first requests of the multi-step transfers; the steps that take their
// replies (by job) carry them on.
#include <algorithm>

#include "model/ImageBytes.h"
#include "model/TTvPLC.h"
#include "quillcore/Quillcore18.h"

namespace {

constexpr uint8_t kJobXferStart = 1, kJobSysInfo = 2, kJobStatus = 3, kJobSysStatus = 32;
constexpr uint16_t kNewCpuFamily = 1024;

}  // namespace

// Without a medium the image stays untouched, though the last outcome and refusal are already
// cleared.
bool TTvPLC::StartRead(TPLCMem& image, uint8_t station, uint8_t mode) {
  LinkResult = 0;
  transferRefusal_ = TransferRefusal::None;
  if (Medium == lmNone) return false;
  StepCount = 0;
  MonitorErrorShown = false;
  StationNo = station;
  // The copy must be taken before the fill below overwrites the image with 0xFF. Only a project
  // read keeps one.
  if (mode == xmReadProject) ReadStartImage = std::make_unique<TPLCMem>(image);
  std::fill(std::begin(image.Image), std::end(image.Image), uint8_t(0xFF));
  XferMode = mode;
  return SendFrame(kJobXferStart, "02", 2);
}

bool TTvPLC::StartReadFromPLC(uint8_t station) { return StartRead(*ProjectMem, station, xmReadProject); }

bool TTvPLC::StartReadForOnline(uint8_t station) { return StartRead(*PLCMem, station, xmReadOnline); }

bool TTvPLC::StartWriteToPLC(uint8_t station) {
  LinkResult = 0;
  transferRefusal_ = TransferRefusal::None;
  // Marks left from an earlier download are dropped even if this one cannot start.
  downloadMarks_.reset();
  if (Medium == lmNone) return false;
  StepCount = 0;
  MonitorErrorShown = false;
  SetEngineParams();
  RequiredOSVersion = GetLadVer(CodeWords(ProjectMem->Image), int32_t(ProjectMem->GetMemWords()));
  StationNo = station;
  XferMode = xmDownload;
  return SendFrame(kJobXferStart, "02", 2);
}

void TTvPLC::SendSysInfoQuery() { SendFrame(kJobSysInfo, "2A", 2); }

void TTvPLC::SendStatusQuery() {
  // The project's OSVersion decides, not cpuType_. Version 1023 sends "02" under job 3, and 1024
  // sends "00" under job 32, so a different step takes the reply.
  if (ProjectMem->OSVersion < kNewCpuFamily)
    SendFrame(kJobStatus, "02", 2);
  else
    SendFrame(kJobSysStatus, "00", 2);
}

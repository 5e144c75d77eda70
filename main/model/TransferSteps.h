#pragma once
// Helpers the program-transfer steps of the central PLC object share: the
// image a transfer fills or sends, the reply's data bytes, message boxes that
// hold the link's time-out, and the numbers of the layout families.
#include <cstdint>

#include "model/TTvPLC.h"
#include "model/TextFormat.h"

namespace xfer {

inline constexpr uint8_t kJobStart = 1, kJobSysInfo = 2, kJobStatus = 3, kJobCodeSize = 4;
inline constexpr uint8_t kJobSysBlock = 5, kJobROR = 6, kJobLadder = 7, kJobDoc = 8, kJobVector = 9;
inline constexpr uint8_t kJobNewStatus = 32;
inline constexpr uint16_t kNewCpuFamily = 1024;
inline constexpr int kNewBlock = 256, kOldBlock = 128;

inline bool Reading(const TTvPLC& plc) {
  return plc.XferMode == xmReadProject || plc.XferMode == xmReadOnline;
}
inline bool Writing(const TTvPLC& plc) { return plc.XferMode == xmDownload || plc.XferMode == xmRestore; }
// The image being filled (mode 2: the controller's copy) or sent.
inline TPLCMem& Target(TTvPLC& plc) { return plc.XferMode == xmReadOnline ? *plc.PLCMem : *plc.ProjectMem; }
inline bool Newer(const TPLCMem& m) { return m.OSVersion >= 0x400; }

inline bool Send(TTvPLC& plc, uint8_t job, const AnsiString& body) {
  return plc.SendFrame(job, body.data(), int(body.size()));
}
inline AnsiString AccessText(const TTvPLC& plc) { return Format("%04X", plc.AccessWord() ^ 0xFFFF); }

// The echoed command of the last reply (-1 when none).
inline int Echo(const TTvPLC& plc) { return link_frame::FrameCommand(plc.RecvBuf, size_t(plc.RecvLen)); }
// Reply data bytes (two hex digits each from offset 6) into out; how many.
int ReplyBytes(const TTvPLC& plc, uint8_t* out, int most);

// A step that finds the transfer ended sends nothing; the project gets back
// what the transfer changed in it.
inline bool Abandon(TTvPLC& plc) {
  plc.RestoreTransferStart();
  return false;
}

// A box while the link's time-out waits.
int Box(TTvPLC& plc, const AnsiString& text, int captionId, int flags);

// The newer layouts' block limits by phase (jobs 6-9) for an OS version.
struct FamilyLimits {
  uint16_t ror, ladder, doc, vector;
};
FamilyLimits LimitsOf(uint16_t os);
// 0x400, 0x500 or 0x550.
inline uint16_t FamilyNumber(uint16_t os) { return os >= 0x550 ? 0x550 : os >= 0x500 ? 0x500 : 0x400; }

}  // namespace xfer

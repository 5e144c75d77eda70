#pragma once
// The parameter word of the port the link itself runs on, written with the
// PC's serial port moving along: the controller takes the word without an
// answer (or answers and then switches), so the word counts as taken only
// once it reads back on the new line. When it does not, the PC goes back to
// the old line and reads the word there.
#include <cstdint>

#include "link/core/LinkProfiles.h"
#include "tvwin/CommSettings.h"

class TComm;

// The PC's side of a serial line.
struct PcLine {
  uint32_t baud = 9600;
  TParity parity = TParity::Even;
  TByteSize byteSize = TByteSize::_7;
  TStopBits stopBits = TStopBits::_1;
};

enum class PortMove : uint8_t {
  Moved,       // the word read back on the new line: the PC stays there
  Kept,        // the controller holds the word but answers on the old line, where the PC is again
  NotTaken,    // refused, or read back unchanged on the old line (told)
  Lost,        // never sent, or the word read on neither line (told; the link ended)
  PcPortShut,  // the PC's port would not open on the new line (not told); back on the old one if it could
};

PcLine LineOf(const TComm& comm);
// The PC's port on line; false when it would not open.
bool ApplyLine(TComm& comm, const PcLine& line);
// The line into a serial profile (BAUD, PARITY, DATA, STOP).
void StoreLine(const PcLine& line, LinkIniInf& profile);
// Writes word to the register ref and moves comm to line, as above; tells
// the user what went wrong (4270, a digit's box, or 4101).
PortMove MoveLinkPort(TComm& comm, const char* ref, uint16_t word, const PcLine& line);

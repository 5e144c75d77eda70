#include "link/LinkPortMove.h"

#include "model/TTvPLC.h"
#include "tvwin/Comm.h"

bool ApplyLine(TComm& comm, const PcLine& line) {
  comm.StopComm();
  comm.SetBaudRate(line.baud);
  comm.SetParity(line.parity);
  comm.SetByteSize(line.byteSize);
  comm.SetStopBits(line.stopBits);
  try {
    comm.StartComm();
  } catch (const ECommsError&) {
    return false;
  }
  return true;
}

namespace {

// One word read without a question: on a line that may not carry, silence
// is an answer of its own.
bool ReadQuietly(const char* ref, uint16_t& word) {
  return PLC->Quietly(PLC->ClockPeriod(), false, [&] {
    return PLC->ReadRegisters(ref, &word, true, false, 1) ? RequestResult::Taken() : RequestResult::GivenUp();
  });
}

}  // namespace

PcLine LineOf(const TComm& comm) {
  return {comm.BaudRate(), comm.Parity(), comm.ByteSize(), comm.StopBits()};
}

void StoreLine(const PcLine& line, LinkIniInf& profile) {
  profile.ValueA = int32_t(line.baud);
  profile.ValueB = int32_t(line.parity);
  profile.DataBits = line.byteSize == TByteSize::_8 ? 3 : 2;
  profile.StopBits = line.stopBits == TStopBits::_2 ? 2 : 0;
}

PortMove MoveLinkPort(TComm& comm, const char* ref, uint16_t word, const PcLine& line) {
  const PcLine old = LineOf(comm);
  // Its answer, when one comes, is the old line's last.
  const RequestResult written =
      PLC->Quietly(PLC->ClockPeriod(), true, [&] { return PLC->WriteRegister(ref, word, false); });
  if (!written) {
    PLC->TellNotTaken(written);
    return written.Lost() ? PortMove::Lost : PortMove::NotTaken;
  }
  uint16_t now = 0;
  const bool opened = ApplyLine(comm, line);
  if (opened && ReadQuietly(ref, now) && now == word) return PortMove::Moved;
  if (!ApplyLine(comm, old) && !opened) {
    // No line of the PC carries the link any more.
    PLC->EndLinkQuietly();
    return PortMove::PcPortShut;
  }
  if (!opened) return PortMove::PcPortShut;
  if (!ReadQuietly(ref, now)) {
    // Neither line carries: the link is over.
    PLC->ReportLinkFailure();
    PLC->EndLinkQuietly();
    return PortMove::Lost;
  }
  if (now == word) return PortMove::Kept;
  // The controller kept its word: told as a value it did not take.
  PLC->TellNotTaken(RequestResult::Refused(1));
  return PortMove::NotTaken;
}

/*
 * Copies a serial profile onto the serial component, checking each list index against its range
 * before casting it to its enum.
 */
#include "link/LinkProfileComm.h"

#include "tvwin/Comm.h"

void ApplyProfileToComm(const LinkIniInf& p, TComm& comm) {
  comm.CommName = p.Address;
  if (p.ValueA > 0) comm.SetBaudRate(uint32_t(p.ValueA));
  if (p.DataBits >= 0 && p.DataBits <= 3) comm.SetByteSize(TByteSize(p.DataBits));
  if (p.ValueB >= 0 && p.ValueB <= 2) comm.SetParity(TParity(p.ValueB));
  if (p.StopBits >= 0 && p.StopBits <= 2) comm.SetStopBits(TStopBits(p.StopBits));
}

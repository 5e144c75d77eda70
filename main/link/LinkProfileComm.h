#pragma once
// A serial profile's port and line settings on the serial component, as the
// main window sets them before it opens a serial link.
#include "link/core/LinkProfiles.h"

class TComm;

// Port name, baud rate, data bits, parity and stop bits of profile; indexes
// outside their lists leave that setting as it is.
void ApplyProfileToComm(const LinkIniInf& profile, TComm& comm);

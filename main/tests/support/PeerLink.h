#pragma once
// The program's link joined to a scripted controller on 127.0.0.1 through the
// main form's own transports, clock and pump.
#include <gtest/gtest.h>

#include <cstdint>

#include "link/LinkTransports.h"
#include "model/TTvPLC.h"

namespace peer_link {

// Points the form's TCP transport at a controller listening on port.
inline void AimTcpAt(uint16_t port) {
  auto* transports = dynamic_cast<LinkTransports*>(PLC->Host().transport);
  ASSERT_NE(transports, nullptr) << "the form's own transports";
  transports->endpoints.tcpPort = port;
}

// Opens the TCP link to a controller of this CPU code and reads its status.
inline void ConnectTcp(uint16_t cpu) {
  ASSERT_TRUE(PLC->OpenTCPClient());
  PLC->SetConnected(true);
  PLC->SetCPUType(cpu);
  PLC->RefreshStatus(false);
  ASSERT_TRUE(PLC->StatusValid);
}

// Closes the link a test opened.
inline void Drop() {
  PLC->CloseLink();
  PLC->SetConnected(false);
}

}  // namespace peer_link

#pragma once
// The real main form whose own link (its transports, clock and pump) is
// aimed at a scripted controller on 127.0.0.1.
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "frame/TQuillon.h"
#include "model/TTvPLC.h"
#include "peer/ControllerPeer.h"
#include "support/FrameFixture.h"
#include "support/PeerLink.h"

class PeerFormTest : public FrameTest {
 protected:
  // The shipped module database, the form, and a controller answering by
  // script behind the form's TCP transport; the program cleared for a
  // controller of OS version os. Nothing is connected yet.
  void OpenForm(peer::Script script, uint16_t os) {
    ShipModules();
    form = std::make_unique<TQuillon>();
    peer = peer::ControllerPeer::ListenTcp();
    peer->SetScript(std::move(script));
    ASSERT_NO_FATAL_FAILURE(peer_link::AimTcpAt(peer->Port()));
    PLC->ClearProgram();
    PLC->ResetProgramState(16, os);
  }
  // Drops the link, closes the form and clears the program it left.
  void CloseForm() {
    peer_link::Drop();
    form.reset();
    PLC->ClearProgram();
  }

  std::unique_ptr<peer::ControllerPeer> peer;
  std::unique_ptr<TQuillon> form;
};

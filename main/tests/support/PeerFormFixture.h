#pragma once
// The real main form with its own link (its transports, clock and pump),
// alone or aimed at a scripted controller on 127.0.0.1.
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "frame/TQuillon.h"
#include "model/TTvPLC.h"
#include "peer/ControllerPeer.h"
#include "support/FrameFixture.h"
#include "support/PeerLink.h"
#include "support/ProcessForms.h"

class LinkFormTest : public FrameTest {
 protected:
  // The shipped module database and the form; the program cleared for a
  // controller of OS version os.
  void OpenForm(uint16_t os) {
    ShipModules();
    ASSERT_NO_FATAL_FAILURE(AddModules());
    form = std::make_unique<TQuillon>();
    PLC->ClearProgram();
    PLC->ResetProgramState(16, os);
  }
  // More of the module database before the form reads it.
  virtual void AddModules() {}
  // Drops the link, closes the form and clears the program it left.
  void CloseForm() {
    peer_link::Drop();
    form.reset();
    process_forms::FreeAll();
    PLC->ClearProgram();
  }

  std::unique_ptr<TQuillon> form;
};

class PeerFormTest : public LinkFormTest {
 protected:
  // The form as above, and a controller answering by script behind the
  // form's TCP transport. Nothing is connected yet.
  void OpenForm(peer::Script script, uint16_t os) {
    LinkFormTest::OpenForm(os);
    peer = peer::ControllerPeer::ListenTcp();
    peer->SetScript(std::move(script));
    ASSERT_NO_FATAL_FAILURE(peer_link::AimTcpAt(peer->Port()));
  }

  std::unique_ptr<peer::ControllerPeer> peer;
};

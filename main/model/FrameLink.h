#pragma once
// What the main window's protection, comment and table commands ask of the
// link side beyond what the program model asks of it (ModelLink); the link
// implements both. A detached link has no controller: its guards let every
// command go on, nothing is sent and nothing is verified.
#include <cstdint>

#include "model/RequestResult.h"
#include "platform/AnsiString.h"

class FrameLink {
 public:
  virtual ~FrameLink() = default;
  // Ends an open RUN-mode edit by the active editor's answer; true when none
  // is open or it ended.
  virtual bool CheckRunEditDone() = 0;
  // Before a change reaches a running controller: RUN-mode editing is entered
  // or the controller stopped; false when the user refused.
  virtual bool CheckRunEdit() = 0;
  // The same for an editor command: RUN-mode editing may be allowed, and the
  // command may edit the program.
  virtual bool CheckProgramRunEdit(bool allowRunEdit, bool editsProgram) {
    (void)allowRunEdit;
    (void)editsProgram;
    return CheckRunEdit();
  }
  // The controller's program bytes from address on (length bytes) equal the
  // project image's.
  [[nodiscard]] virtual bool VerifyProgramWithPLC(uint16_t address, uint16_t length) = 0;
  // Sets (or clears) on the controller the protection field at that offset of
  // the project image (program ID, the passwords, the data password). Not
  // taken: the bytes written before it went back as they were, in the image
  // and on the controller (unless PasswordBytesLeft says otherwise).
  virtual RequestResult WritePLCProtection(bool set, uint16_t fieldOffset) = 0;
  // The last WritePLCProtection could not put the controller's bytes back.
  virtual bool PasswordBytesLeft() const { return false; }
  // RUN or STOP, unless the controller already is so; true when it is.
  [[nodiscard]] virtual bool SetPLCRun(bool run) = 0;
  // Reads the controller's status again (status bytes, access word).
  virtual RequestResult ReadStatusAtStation() = 0;
  // Writes count words to the controller's registers from ref on.
  virtual RequestResult WriteRegisters(const AnsiString& ref, const uint16_t* words, int count) = 0;
  // The same, and those of the read-only registers (R5000 on) inside the
  // allocated area also into the project image and the controller's
  // read-only program area. Not taken when a write did not go through.
  virtual RequestResult WriteRegistersWithROR(const AnsiString& ref, const uint16_t* words, int count) {
    return WriteRegisters(ref, words, count);
  }
  // Writes a 32-bit value to the double-word element ref.
  virtual RequestResult WriteRegister32(const AnsiString& ref, uint32_t value) = 0;
  // Bit control of the element ref: operation '3' sets it ON, '4' OFF.
  virtual RequestResult SendBitControl(const AnsiString& ref, char operation) = 0;
  // Copies count values into the element status table from ref's element on
  // (what the monitor shows), bounded by the table.
  virtual bool SetValueBlock(const AnsiString& ref, const uint16_t* values, int count) = 0;
  // False while another port of the controller holds program editing (with
  // report the user is told so).
  virtual bool CheckEditPort(bool report) = 0;
  // Writes count bytes of the project image's I/O configuration segment from
  // address on to the controller.
  virtual RequestResult WriteIOModuleConfig(uint16_t address, uint16_t count) = 0;
  // Closes the connection to the controller (the state of the main window is
  // the caller's).
  virtual void CloseLink() = 0;
};

class DetachedFrameLink : public FrameLink {
 public:
  bool CheckRunEditDone() override { return true; }
  bool CheckRunEdit() override { return true; }
  bool CheckEditPort(bool) override { return true; }
  RequestResult WriteIOModuleConfig(uint16_t, uint16_t) override { return RequestResult::NotSent(); }
  bool VerifyProgramWithPLC(uint16_t, uint16_t) override { return false; }
  RequestResult WritePLCProtection(bool, uint16_t) override { return RequestResult::NotSent(); }
  bool SetPLCRun(bool) override { return false; }
  RequestResult ReadStatusAtStation() override { return RequestResult::NotSent(); }
  RequestResult WriteRegisters(const AnsiString&, const uint16_t*, int) override {
    return RequestResult::NotSent();
  }
  RequestResult WriteRegister32(const AnsiString&, uint32_t) override { return RequestResult::NotSent(); }
  RequestResult SendBitControl(const AnsiString&, char) override { return RequestResult::NotSent(); }
  // The element status table is the program model's: the values go there.
  bool SetValueBlock(const AnsiString& ref, const uint16_t* values, int count) override;
  void CloseLink() override {}
};

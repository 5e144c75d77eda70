/*
 * Passes the main window's controller requests on to one TTvPLC and hands back what it returns, so
 * no link state is kept here. That object is held by reference and not owned, and must outlive
 * this one.
 */
#include "link/ControllerFrameLink.h"

#include "model/TTvPLC.h"

bool ControllerFrameLink::CheckRunEditDone() { return plc_.CheckRunEditDone(); }

// Same call as CheckProgramRunEdit(true, false): a RUN-mode edit is allowed, and the program is
// not what changes.
bool ControllerFrameLink::CheckRunEdit() { return plc_.CheckRunEdit(true, false); }

bool ControllerFrameLink::CheckProgramRunEdit(bool allowRunEdit, bool editsProgram) {
  return plc_.CheckRunEdit(allowRunEdit, editsProgram);
}

bool ControllerFrameLink::VerifyProgramWithPLC(uint16_t address, uint16_t length) {
  return plc_.VerifyProgramWithPLC(address, length);
}

RequestResult ControllerFrameLink::WritePLCProtection(bool set, uint16_t fieldOffset) {
  return plc_.WritePLCProtection(set, fieldOffset);
}
// Reads a field of the controller object and sends no request.
bool ControllerFrameLink::PasswordBytesLeft() const { return plc_.PasswordBytesLeft; }

bool ControllerFrameLink::SetPLCRun(bool run) { return plc_.SetPLCRun(run); }

RequestResult ControllerFrameLink::ReadStatusAtStation() { return plc_.ReadStatusAtStation(); }

RequestResult ControllerFrameLink::WriteRegisters(const AnsiString& ref, const uint16_t* words, int count) {
  // The third argument is the only difference from WriteRegistersWithROR, which passes true there.
  // Swapping the two would change how read-only registers are treated.
  return plc_.WriteRegisters(ref, words, false, count);
}

RequestResult ControllerFrameLink::WriteRegistersWithROR(const AnsiString& ref, const uint16_t* words,
                                                         int count) {
  return plc_.WriteRegisters(ref, words, true, count);
}

RequestResult ControllerFrameLink::WriteRegister32(const AnsiString& ref, uint32_t value) {
  return plc_.WriteRegister32(ref, value);
}

RequestResult ControllerFrameLink::SendBitControl(const AnsiString& ref, char operation) {
  return plc_.SendBitControl(ref, operation);
}

bool ControllerFrameLink::CheckEditPort(bool report) { return plc_.CheckEditPort(report); }

RequestResult ControllerFrameLink::WriteIOModuleConfig(uint16_t address, uint16_t count) {
  return plc_.WriteIOModuleConfig(address, count);
}

void ControllerFrameLink::CloseLink() { plc_.CloseLink(); }

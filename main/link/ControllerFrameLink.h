#pragma once
// The main window's commands reach the controller through the central PLC
// object: its RUN guards, program verification, protection and station
// requests, register writes and closing the link.
#include "model/FrameLink.h"

class TTvPLC;

class ControllerFrameLink final : public DetachedFrameLink {
 public:
  explicit ControllerFrameLink(TTvPLC& plc) : plc_(plc) {}

  bool CheckRunEditDone() override;
  // A data change: a newer running controller needs no RUN-mode edit for it.
  bool CheckRunEdit() override;
  bool CheckProgramRunEdit(bool allowRunEdit, bool editsProgram) override;
  bool VerifyProgramWithPLC(uint16_t address, uint16_t length) override;
  RequestResult WritePLCProtection(bool set, uint16_t fieldOffset) override;
  bool PasswordBytesLeft() const override;
  bool SetPLCRun(bool run) override;
  RequestResult ReadStatusAtStation() override;
  // A live write: the project image's read-only registers stay the caller's.
  RequestResult WriteRegisters(const AnsiString& ref, const uint16_t* words, int count) override;
  RequestResult WriteRegistersWithROR(const AnsiString& ref, const uint16_t* words, int count) override;
  RequestResult WriteRegister32(const AnsiString& ref, uint32_t value) override;
  RequestResult SendBitControl(const AnsiString& ref, char operation) override;
  bool CheckEditPort(bool report) override;
  RequestResult WriteIOModuleConfig(uint16_t address, uint16_t count) override;
  void CloseLink() override;

 private:
  TTvPLC& plc_;
};

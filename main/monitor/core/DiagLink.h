#pragma once
// What a diagnosis page asks of the controller: its own requests, one word
// each, sent and waited for on the spot, and the register R4042.
#include <cstdint>

#include "platform/AnsiString.h"

class DiagLink {
 public:
  virtual ~DiagLink() = default;
  virtual bool Connected() const = 0;
  virtual unsigned CPUType() const = 0;
  // True while a request of any window is waited for, or a transfer holds
  // the link: nothing more may be sent.
  virtual bool Busy() const = 0;
  // Sends one request body and waits for its reply; true when answered.
  virtual bool SendAndWait(const AnsiString& body) = 0;
  // The last reply frame, STX first.
  virtual AnsiString ReplyFrame() const = 0;
  virtual bool ReadRegister(const AnsiString& ref, uint16_t& value) = 0;
  virtual bool WriteRegister(const AnsiString& ref, uint16_t value) = 0;
};

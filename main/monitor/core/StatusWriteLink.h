#pragma once
// The requests a status page sends to the controller: bit control (force
// characters '1' disable, '2' enable, '3' ON, '4' OFF) and register writes,
// each naming its element by canonical reference, sent through the
// controller link.
#include <cstdint>

#include "platform/AnsiString.h"

class StatusWriteLink {
 public:
  virtual ~StatusWriteLink() = default;
  // 0 when nothing was sent (offline, refused, no reply).
  virtual int SendBitControl(const AnsiString& ref, char op) = 0;
  // The low 16 bits, or all 32, of value; true when the controller took it.
  virtual bool WriteRegister(const AnsiString& ref, uint16_t value) = 0;
  virtual bool WriteRegister32(const AnsiString& ref, uint32_t value) = 0;
};

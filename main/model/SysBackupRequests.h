#pragma once
// The request bodies of the system backup chain, built from the stage's
// index, the connected CPU's link texts and (for writes) SysBackupTable.
#include <cstdint>

#include "platform/AnsiString.h"

class TTvPLC;

namespace sys_requests {

// The element address of a register block's first register.
bool RegBlockBase(int block, uint16_t& base);
// The range text the backup window shows for a stage at an index.
AnsiString HintText(uint8_t state, int index);

struct Builder {
  TTvPLC& plc;
  bool newer;
  bool write;

  // The link reference of a register block's first register.
  bool RegBlockRef(int block, AnsiString& ref) const;
  // One register block written: its 64 words after the command.
  AnsiString RegBlockWrite(int block) const;
  // Older CPUs: the names of the bits from..to-1 that have one ("06"); next
  // is where the following request starts.
  AnsiString OldBitNames(int from, int to, int& next) const;
  // Newer CPUs: up to four 16-point windows from index, below end; read as
  // "01" + window, written as its values and its disabled flags.
  AnsiString BitWindows(int index, int end, int& next) const;
  // Bit control "10" + operation + the bit's name (older form); empty when
  // the bit has no name or is a T or C contact.
  AnsiString BitControl(int bit, char operation) const;
  // count items from R3840 + index, from the timer/counter index, or from
  // F(index), read or written with their saved values.
  AnsiString SpecialRegs(int index, int count) const;
  AnsiString TimerCounters(int index, int count) const;
  AnsiString FileRegs(int index, int count) const;
  // Items of one timer/counter request at an index.
  int TCBatch(int index) const;
};

}  // namespace sys_requests

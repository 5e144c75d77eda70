#pragma once
// The live view of a motion table's instruction: its seven result registers
// and the channel's error register, as rows of caption, value and text.
#include <cstdint>
#include <vector>

#include "platform/AnsiString.h"

class TTableInf;

// What the monitor needs of the PLC link.
class TMotionMonitorLink {
 public:
  virtual ~TMotionMonitorLink() = default;
  virtual bool Connected() const = 0;
  // Reads count registers from ref on; false when the read failed.
  virtual bool ReadRegisters(const AnsiString& ref, int count, uint16_t* words) = 0;
};

struct MotionMonitorRow {
  AnsiString caption, value, description;
};

// Whether the monitor may run: connected, a MonitorRef, and read from the PLC.
bool CanMonitorMotionTable(const TTableInf& table, const TMotionMonitorLink& link);
// Reads the result registers and the error register "R4060" + Channel (a
// Channel above 3 is set back to 0 in the table first) and fills rows; false,
// rows untouched, when not connected, without a MonitorRef or when the result
// read failed. A failed error read leaves out the error row.
bool RefreshMotionMonitor(TTableInf& table, TMotionMonitorLink& link, std::vector<MotionMonitorRow>& rows);

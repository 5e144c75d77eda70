#pragma once
// Copying an imported status page into the project's page, optionally writing
// each item's value into the connected controller.
#include <cstdint>

#include "monitor/core/TTvStatusPage.h"
#include "platform/AnsiString.h"

// How an item's value reaches the controller, by its element type.
enum class StatusValueWrite : uint8_t { None, Bit, Word, DoubleWord };
StatusValueWrite StatusValueWriteOf(uint8_t refType);

// The controller side of the value writes.
class StatusValueWriter {
 public:
  virtual ~StatusValueWriter() = default;
  // Sets the bit element ON (true) or OFF.
  virtual void SetBit(const AnsiString& ref, bool on) = 0;
  virtual void WriteWord(const AnsiString& ref, uint16_t value) = 0;
  virtual void WriteDoubleWord(const AnsiString& ref, uint32_t value) = 0;
};

// Adds every item of from to to at its place, with its display format. With
// a writer, each item whose reference prints and whose value text is a plain
// number has its value written; an item without either is added unwritten.
// Returns the number of items added.
int CopyStatusPage(const TTvStatusPage& from, TTvStatusPage& to, StatusValueWriter* writer);

#pragma once
// Reading a table's words from the PLC or the project image's ROR area by the
// rules of its kind: a fixed size reads that many words, a dynamic table reads
// its kind's header first and then as many words as the header says.
#include <cstdint>

#include "platform/AnsiString.h"

class TTableInf;

// Where the words come from (the PLC's registers, the image's ROR values).
class TTableWordReader {
 public:
  virtual ~TTableWordReader() = default;
  // Reads count words from the register ref on; false when the read failed.
  virtual bool ReadWords(const AnsiString& ref, int count, uint16_t* words) = 0;
};

// Replaces the table's Data with the words read through reader; true when it
// did. Data stays as it was when the kind's header doesn't match, a count
// exceeds the words available from the start, or a read fails. A servo
// parameter table reads 24 words; a fixed size larger than the room from the
// start is cut to it first.
bool ReadTableWords(TTableInf& table, TTableWordReader& reader);

// Fills the table's content again through ReadTableWords from the registers
// of the controller the program model is linked to (fromPLC) or from the
// project image's read-only registers; false without a table, or for the
// controller when none is linked.
bool RefillTableWords(TTableInf* table, bool fromPLC);

#pragma once
// The comment area of a program image. From its head up it holds entries: a
// 0x00 byte, the element's DocRef (low byte first) and the comment text, which
// the next 0x00 or 0xFF ends; free bytes are 0xFF. The area's last two bytes
// (00 FF) close it and are never scanned. It ends at the comment-area end + 1 in
// the new layout and at the vector head in the old one, and it may grow down to
// 0xC000, 0xF000 or 0xE000 (new-layout families) or to the program end (old).
#include <cstdint>
#include <vector>

#include "model/TPLCMem.h"
#include "platform/AnsiString.h"

struct DocAreaRange {
  uint32_t head = 0;     // first byte of the area
  uint32_t scanEnd = 0;  // the closing 00 FF; entries and gaps lie below it
};

// The area the image's words describe; false when they describe none (a head
// above the end or below the lower bound, an end past the area's room), so
// nothing is read or written.
bool DocAreaOf(const TPLCMem& m, DocAreaRange& area);

// The lowest byte the area may grow down to.
uint32_t DocLowerBound(const TPLCMem& m);

struct DocEntry {
  uint32_t at = 0;       // the entry's 0x00 byte
  uint32_t textEnd = 0;  // one past its text
  uint16_t ref = 0;      // DocRef
};

// Every entry from the head up, in image order.
std::vector<DocEntry> ReadDocEntries(const TPLCMem& m, const DocAreaRange& area);

// Writes an entry of need = text length + 3 bytes: at the end of the first free
// run that holds it, else below the head, which then moves down (a run of 0xFF
// at the head counts as room). False, with nothing written, when the area would
// pass its lower bound or its words describe no area. at is the entry's offset.
bool PutDocEntry(TPLCMem& m, uint16_t ref, const AnsiString& text, uint32_t& at);

// Overwrites every entry of ref with 0xFF; returns the erased ranges [from, to).
std::vector<std::pair<uint32_t, uint32_t>> EraseDocEntries(TPLCMem& m, uint16_t ref);

#pragma once
// The instructions of one network as the round-trip comparison holds them: each decoded
// record with its words, so that the rewrites of the equal forms can change a word,
// drop an instruction or add one, and the comparison still compares words.

#include <cstdint>

#include "frame/Buffers.h"

namespace quillcore {

// Words of an instruction the rewrites may change; the rest are read from its image.
inline constexpr int kFormHeadWords = 8;
// Every instruction of a network, and the ANDLDs the rewrites add (at most one for
// two instructions they drop).
inline constexpr int kFormEntries = 2 * kDecodedSlots;

struct FormEntry {
  DecodedInstr d;
  uint16_t head[kFormHeadWords];  // the first words, as rewritten
  int32_t at;                     // word of the instruction in the image, -1 for an added one
  int32_t count;                  // its words
  int16_t origin;                 // its index in the decoded network, -1 for an added one
  bool exact;                     // in the compiler's words for the record (HeadBitsAside aside)
};

inline constexpr uint16_t kHeadBit1 = 0x0200;
inline constexpr uint16_t kHeadBit3 = 0x0800;

// The word of a box that is its head: after an omission prefix, else the first.
int HeadWordOf(const FormEntry& e);

// Bits of a box's head word that its record does not hold and an equal form makes equal
// (EqualForms.h): bit 3 of every box, and bit 1 of TKEY.
uint16_t HeadBitsAside(const DecodedInstr& d);

struct FormList {
  const CodeImage* image = nullptr;
  FormEntry entries[kFormEntries];
  int count = 0;
};

// The list of the decoded network whose words lie in image. Only an instruction in the
// compiler's own words is known to mean what its record says: the rewrites of the equal
// forms move and change no other.
void BuildFormList(const CodeImage& image, const DecodedNetwork& network, FormList& list);

// Word k of entry e.
uint16_t EntryWord(const FormList& list, const FormEntry& e, int k);

// Whether the two entries hold the same words.
bool SameWords(const FormList& a, const FormEntry& x, const FormList& b, const FormEntry& y);

void EraseEntry(FormList& list, int i);
// Inserts a one-word instruction before entry i; false when the list is full.
bool InsertWord(FormList& list, int i, const DecodedInstr& d, uint16_t word);

}  // namespace quillcore

/*
 * Builds the list the rewrites work on and gives them word access, insertion and removal. Each
 * entry copies its first words, which may be rewritten, and later ones are read from the image, so
 * the image must outlive the list. Whether an entry is in the compiler's words is settled once, at
 * build time, by encoding its record again.
 */
#include "ladder/FormList.h"

#include <algorithm>

#include "compile/Compiler.h"
#include "instr/Numbers.h"
#include "instr/Predicates.h"

namespace quillcore {

namespace {

bool WrittenAsRecord(const CodeImage& image, const FormEntry& e, const DecodedText& text) {
  uint16_t words[kMaxInstrWords];
  if (EmitInstruction(e.d, TextWords{text.bytes, text.words}, words) != e.count) return false;
  const int head = e.d.cls == icFunction && (words[0] & 0xFF) == kOmitPrefixCode && e.count > 2 ? 2 : 0;
  for (int k = 0; k < e.count; ++k) {
    // The XOR below leaves the differing bits and the mask drops those set aside: 0x0A00 in a TKEY
    // head, 0x0800 in another box's.
    const uint16_t ignored = k == head ? HeadBitsAside(e.d) : 0;
    if (((image.Word(e.at + k) ^ words[k]) & ~ignored) != 0) return false;
  }
  return true;
}

}  // namespace

int HeadWordOf(const FormEntry& e) { return (e.head[0] & 0xFF) == kOmitPrefixCode && e.count > 2 ? 2 : 0; }

uint16_t HeadBitsAside(const DecodedInstr& d) {
  if (d.cls != icFunction) return 0;
  return IsFunction(d, fnTkey) ? uint16_t(kHeadBit3 | kHeadBit1) : kHeadBit3;
}

void BuildFormList(const CodeImage& image, const DecodedNetwork& network, FormList& list) {
  list.image = &image;
  list.count = 0;
  for (int i = 0; i < network.count && i < kDecodedSlots; ++i) {
    FormEntry& e = list.entries[list.count++];
    e.d = network.records[i];
    // Positions count bytes while the image is read by word: position 10 is word 5.
    e.at = network.positions[i] / 2;
    e.count = e.d.wordCount;
    e.origin = int16_t(i);
    for (int k = 0; k < kFormHeadWords; ++k) e.head[k] = k < e.count ? image.Word(e.at + k) : uint16_t(0);
    e.exact = WrittenAsRecord(image, e, network.text);
  }
}

uint16_t EntryWord(const FormList& list, const FormEntry& e, int k) {
  return k < kFormHeadWords ? e.head[k] : list.image->Word(e.at + k);
}

bool SameWords(const FormList& a, const FormEntry& x, const FormList& b, const FormEntry& y) {
  if (x.count != y.count) return false;
  for (int k = 0; k < x.count; ++k)
    if (EntryWord(a, x, k) != EntryWord(b, y, k)) return false;
  return true;
}

// Later entries move down by one, so a loop that erases at i must look at i again.
void EraseEntry(FormList& list, int i) {
  if (i < 0 || i >= list.count) return;
  std::copy(list.entries + i + 1, list.entries + list.count, list.entries + i);
  --list.count;
}

bool InsertWord(FormList& list, int i, const DecodedInstr& d, uint16_t word) {
  if (list.count >= kFormEntries || i < 0 || i > list.count) return false;
  // Copying from the back keeps the overlapping move from overwriting entries not yet moved; with
  // i equal to count nothing moves and the entry is appended.
  std::copy_backward(list.entries + i, list.entries + list.count, list.entries + list.count + 1);
  ++list.count;
  FormEntry& e = list.entries[i];
  e = FormEntry{};
  e.d = d;
  e.d.wordCount = 1;
  e.head[0] = word;
  // The -1 is not used to read the image, since the only word lies in head.
  e.at = -1;
  e.count = 1;
  e.origin = -1;
  e.exact = true;
  return true;
}

}  // namespace quillcore

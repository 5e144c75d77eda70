// The numbered listing of a network: every line of every instruction with its number field.
#include <cstring>

#include "frame/Workspace.h"
#include "listing/Listing.h"
#include "operand/OperandText.h"

namespace quillcore {

namespace {

constexpr int kNumberField = 8;
constexpr int32_t kSubprogramFlag = 0x8000;

}  // namespace

int ListedCount(const DecodedNetwork& network) {
  int n = 0;
  for (int i = 0; i < network.count; ++i) n += IsListed(network.records[i]);
  return n;
}

// The entry number is a base taken from netNumber plus the count of instructions listed so far:
// 0x8005 gives the letter S and base 5, so the third listed instruction carries 7.
int WriteNetworkListing(Workspace& ws, int32_t netNumber, char* out) {
  char letter = 'M';
  uint32_t first = uint32_t(netNumber);
  if (netNumber > 0x7FFF) {
    letter = 'S';
    first = uint16_t(netNumber - kSubprogramFlag);
  }
  InstructionLines lines;
  int length = 0;
  int listed = 0;
  for (int i = 0; i < ws.network.count; ++i) {
    // Positions count bytes and are halved to the word index ListInstruction takes. One lines
    // buffer serves the whole loop, since ListInstruction blanks it before filling it.
    const int made =
        ListInstruction(ws, ws.network.records[i], ws.network.positions[i] / 2, &ws.network.text, lines);
    // Layout records make no lines and must use up no entry number, which keeps the numbering in
    // step with ListedCount.
    if (made == 0) continue;
    for (int l = 0; l < made; ++l) {
      char* p = out + length;
      std::memset(p, ' ', kNumberField);
      if (l == 0) {
        WriteUnsignedZero(p, 5, first + uint32_t(listed));
        p[5] = letter;
      }
      for (int c = 0; c < kListTextColumns; ++c) {
        const char ch = lines.text[l][c];
        p[kNumberField + c] = ch == '\t' ? ' ' : ch;
      }
      p[kNumberField + kListTextColumns] = '\r';
      p[kNumberField + kListTextColumns + 1] = '\n';
      length += kListEntryChars;
    }
    ++listed;
  }
  out[length] = '\0';
  return length;
}

}  // namespace quillcore

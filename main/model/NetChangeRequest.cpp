/*
 * Turns one network change into the hexadecimal text of a request, in one of two layouts chosen by
 * CPU type. Both take the move of the following code from MoveOf and read the image as it stands,
 * so sums and system bytes must be up to date beforehand. The newer layout lists optional items
 * only when they are set, behind a count, while the older one sends its slot and data fields at
 * fixed places, zeros included.
 */
#include "model/NetChangeRequest.h"

#include <algorithm>

namespace {

constexpr uint32_t kSumsAt = 200, kSumsLength = 8;
constexpr uint32_t kSystemAt = 257, kSystemLength = 31;
constexpr uint32_t kOldRunEditBytes = 0x67EC;
constexpr uint32_t kMParaTable = 296;
constexpr uint32_t kTextDefinitionByte = 19;

void AppendBytes(AnsiString& text, const uint8_t* bytes, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) text += Format("%02X", bytes[i]);
}

// How the code behind the network moves: the difference in words, the direction
// (1 it shrinks), where the old code ended and the program end + 2.
struct Move {
  unsigned words;
  char direction;
  unsigned from, end;
};

// With start 100, 10 old words and 7 new ones this gives 3 words, direction '1' and from 120,
// since addresses count bytes and a word is two. Equal lengths give 0 and '0'.
Move MoveOf(const NetChange& net) {
  const bool shrinks = net.newWords < net.oldWords;
  return {unsigned(shrinks ? net.oldWords - net.newWords : net.newWords - net.oldWords), shrinks ? '1' : '0',
          unsigned(net.start + 2u * net.oldWords), unsigned(net.programEnd + 2u)};
}

AnsiString NewLayoutRequest(const TPLCMem& m, TRunEditChange& change, uint16_t accessWord, uint8_t sequence,
                            const NetChange& net) {
  AnsiString text = Format("1D%04X%02X", accessWord ^ 0xFFFFu, sequence);
  if (net.oldWords == net.newWords) {
    text += "00";
  } else {
    const Move move = MoveOf(net);
    text += Format("%02X%c%04X%04X", move.words, move.direction, move.from, move.end);
  }
  if (net.newWords == 0) {
    text += "0000";
  } else {
    text += Format("%04X%04X", 2u * net.newWords, unsigned(net.start));
    AppendBytes(text, net.code, 2u * net.newWords);
  }
  const uint8_t dataCount = std::min<uint8_t>(change.DataCount, sizeof change.Data);
  // The conditions must match those of the appends below, or count and items disagree. Two fixed
  // items plus at most two slots, four MPARA words, the text byte and the data make 10, which
  // still fits one hex digit.
  int segments =
      2 + (change.Slot[0] != 0) + (change.Slot[1] != 0) + (change.TxtDef != 0) + (change.DataAddress != 0);
  for (uint16_t value : change.MPara) segments += value != 0;
  text += Format("%X", segments);
  text += Format("%02Xp%04X", kSumsLength, kSumsAt);
  AppendBytes(text, m.Image + kSumsAt, kSumsLength);
  text += Format("%02Xp%04X", kSystemLength, kSystemAt);
  AppendBytes(text, m.Image + kSystemAt, kSystemLength);
  for (int i = 0; i < 2; ++i) {
    if (change.Slot[i] == 0) continue;
    change.Value[i] = m.Word(change.Slot[i]);
    // Values go low byte first, unlike the addresses: 0x1234 is sent as 3412.
    text +=
        Format("02p%04X%02X%02X", change.Slot[i], change.Value[i] & 0xFFu, unsigned(change.Value[i] >> 8));
  }
  for (uint32_t i = 0; i < 4; ++i) {
    const uint16_t value = change.MPara[i];
    // At i = 2 the address is 296 + 4 = 300, sent as 012C.
    if (value != 0)
      text += Format("02p%04X%02X%02X", kMParaTable + 2 * i, value & 0xFFu, unsigned(value >> 8));
  }
  if (change.TxtDef != 0) text += Format("01p%04X%02X", kTextDefinitionByte, m.Image[kTextDefinitionByte]);
  if (change.DataAddress != 0) {
    text += Format("%02Xp%04X%X", 2u * dataCount + 6, change.DataAddress, dataCount);
    AppendBytes(text, change.Data, dataCount);
  }
  if (net.range != nullptr) text += net.range;
  return text;
}

AnsiString OldLayoutRequest(const TPLCMem& m, const TRunEditChange& change, const NetChange& net) {
  // An unused slot still takes its place here, and the values are those held in change, not reread
  // from the image.
  AnsiString text =
      Format("1C%04X%04X%04X%04X%04X%02X%02X", change.Slot[0], change.Value[0], change.Slot[1],
             change.Value[1], m.GetVectorHead(), m.Image[kOldRunEditBytes], m.Image[kOldRunEditBytes + 1]);
  const Move move = MoveOf(net);
  text += Format("%c%02X%04X%04X%02X0%04X", move.direction, move.words, move.from, move.end,
                 m.GetProgramSumByte(), net.newWords == 0 ? 0u : unsigned(net.start));
  const uint8_t dataCount = std::min<uint8_t>(change.DataCount, sizeof change.Data);
  text += Format("%04X%04X%X%04X", change.DataAux, change.DataAddress, dataCount, m.GetDocHead());
  AppendBytes(text, change.Data, dataCount);
  // For a removed network the count is 0 and net.code is not read, so it may be null.
  AppendBytes(text, net.code, 2u * net.newWords);
  return text;
}

}  // namespace

AnsiString BuildNetChangeRequest(const TPLCMem& m, TRunEditChange& change, uint16_t cpuType,
                                 uint16_t accessWord, uint8_t sequence, const NetChange& net) {
  if (cpuType >= 0x400) return NewLayoutRequest(m, change, accessWord, sequence, net);
  return OldLayoutRequest(m, change, net);
}

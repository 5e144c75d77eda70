#include "ladder/CodeToLadder.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "compile/Compiler.h"
#include "decode/ScanNetwork.h"
#include "frame/EngineParams.h"
#include "frame/TranslationErrors.h"
#include "frame/Workspace.h"
#include "ladder/LadderToCode.h"
#include "ladder/NodeGrid.h"
#include "ladder/Placement.h"
#include "ladder/SameDrawing.h"
#include "ladder/Validate.h"

namespace quillcore {

namespace {

// One row carrying the error: row 0 keeps its flags, loses its elements and links.
int FailRows(RowBuffer& rows, int error, int index) {
  NetNodeRow& row = rows[0];
  for (NodeCell& c : row.cells) {
    c.kind = 0;
    c.flags &= uint8_t(~cfBox);
    c.links &= 0xF0;
  }
  row.rowFlags |= rfError | rfLast;
  SetRowResult(row, error, index);
  return 1;
}

bool RowUsed(const NetNodeRow& row) {
  static const NetNodeRow kZero{};
  return std::memcmp(&row, &kZero, sizeof row) != 0;
}

}  // namespace

int Placer::PlaceInstruction(const DecodedInstr& d) {
  switch (d.cls) {
    case icOrg:
    case icAnd:
    case icOr:
      return PlaceContact(d);
    case icLd:
      if (d.kind == ekTr) return PlaceLdTr(d);
      if (IsLdFo(d)) {
        const int n = FoNumber(d);
        cur_ = {boxAnchor_.row + n, boxAnchor_.col + 3};
        foPending_ = true;
        return 0;
      }
      return PlaceContact(d);
    case icOut:
      if (d.kind == ekTr) return PlaceOutTr(d);
      return PlaceCoil(d);
    case icAndLd:
      if (depth_ > 0) --depth_;
      return 0;
    case icOrLd: {
      const int joinAt = OrLdJoinColumn(d.operands[1]);
      if (joinAt > cur_.col) {
        if (joinAt >= kColumns) return teJoinColumn;
        ExtendBranch(cur_.row, cur_.col, joinAt);
        cur_.col = joinAt;
      }
      WidenCheck(0);
      return Join();
    }
    case icLayout:
      return PlaceLayout(d);
    case icFunction:
      return PlaceBox(d);
    default:
      return teNoOrg;
  }
}

int Placer::Run(int& failIndex) {
  for (index_ = 0; index_ < net_.count; ++index_) {
    failIndex = index_;
    if (int e = PlaceInstruction(net_.records[index_])) return e;
    if (outOfGrid_) return teRows;
  }
  return 0;
}

namespace {

// The head bits the controller reads: the level bit, both constant flags and the code.
// Bit 3 is read only by checks.
constexpr uint16_t kHeadBitsRead = 0x07FF;

// Whether the head word of the function instruction at word at of the image says what
// the compiler's head word says: the same code, level bit and constant flags. The
// decoder reads a head bit the attribute row does not let through as its default, while
// the controller reads it as it stands (a pulse bit of a code without a pulse form, a
// constant flag of an operand that is no constant). An omission prefix stands before
// the head.
bool SameHead(const CodeImage& image, int32_t at, const uint16_t* words) {
  const int32_t given = (image.Word(at) & 0xFF) == kOmitPrefixCode ? at + 2 : at;
  const int written = (words[0] & 0xFF) == kOmitPrefixCode ? 2 : 0;
  return ((image.Word(given) ^ words[written]) & kHeadBitsRead) == 0;
}

// Whether the instruction at word at is a 7SGDL with the closing 0 word that the compiler
// writes only below OS 0x400: the conversion to the later code keeps it, and the
// program check asks for the box to be entered again, so the network must be drawn.
bool ConvertedClosingZero(const CodeImage& image, int32_t at, const DecodedInstr& d, int written) {
  return d.cls == icFunction && d.kind == fnSevenSegDelay && d.wordCount == written + 1 &&
         image.Word(at + written) == 0;
}

// The index of the first instruction that the compiler would write in other words than
// it was read from, or -1. Such words are read otherwise by the controller (an OUT TR
// written as a reset coil, a flow element or a block word with a low byte, an odd timer
// register, a head without its level bit, a constant flag the instruction has no
// constant for), so the drawing, which shows the compiler's form, would not say what the
// code does. Of a function box only the head word and the word count are compared: its
// operand words are its operands, but a word the compiler would not write is an
// instruction to the controller.
int FirstForeignWords(const CodeImage& image, const DecodedNetwork& net) {
  uint16_t words[kMaxInstrWords];
  for (int i = 0; i < net.count; ++i) {
    const DecodedInstr& d = net.records[i];
    if (d.cls == icUnreadable) continue;  // refused by the validation
    if (d.flags & dfForeignIndex) return i;
    const int n = EmitInstruction(d, TextWords{net.text.bytes, net.text.words}, words);
    const int32_t at = net.positions[i] / 2;
    const bool box = d.cls == icFunction && d.kind != fnLbl;
    if (box && !SameHead(image, at, words)) return i;
    if (n != d.wordCount && !ConvertedClosingZero(image, at, d, n)) return i;
    if (box && !(d.flags & dfSpecial)) continue;
    // FROM's second word repeats its step for the listing; the controller does not read it.
    const int compared = (d.flags & dfSpecial) && d.kind == skFrom ? 2 : n;
    for (int k = box ? 1 : 0; k < compared; ++k)
      if (image.Word(at + k) != words[k]) return i;
  }
  return -1;
}

// Whether an element other than OUT TR and LD TR names a TR bit.
bool NamesTrBit(const DecodedInstr& d) {
  if (d.cls == icFunction || d.cls == icLayout || d.cls == icAndLd || d.cls == icOrLd || d.kind == ekTr)
    return false;
  switch (d.kind) {
    case ekContact:
    case ekContactNot:
    case ekContactUp:
    case ekContactDown:
    case ekOut:
    case ekOutNot:
    case ekOutSet:
    case ekOutReset:
      return InRange(d.operands[0], kTrOperand, kTrOperandLast);
    default:
      return false;
  }
}

// The index of the first instruction that stands where the compiler never writes it, or
// -1:
// - a coil directly after a box (layout records aside). The compiler writes a box's
//   output lines after a load of its result bits and lets a line go on past a box
//   through a TR pair; the controller reads a coil right after a box as one of its
//   output lines, left alone when the box did not run, while the drawing would show it
//   on the box's input line. The step boxes pass their power on to what follows them,
//   and a compare box is a contact.
// - an ORG that goes on with the network (after a layout record) before any box. The
//   compiler starts a chain at the rail that way only beside or below a box; elsewhere
//   the controller simply loads a new power, while the drawing would join the chain to
//   the rows above it.
// - a contact or coil of a TR bit other than OUT TR and LD TR: the TR bits are the
//   compiler's scratch, which a compile writes over.
int FirstForeignSequence(const DecodedNetwork& net) {
  bool afterBox = false, boxSeen = false;
  for (int i = 0; i < net.count; ++i) {
    const DecodedInstr& d = net.records[i];
    if (d.cls == icLayout) continue;
    if (afterBox && d.cls == icOut) return i;
    if (i > 0 && d.cls == icOrg && !boxSeen) return i;
    if (NamesTrBit(d)) return i;
    afterBox = d.cls == icFunction && !(d.flags & dfCompare) && !((d.flags & dfSpecial) && d.kind >= skStp);
    boxSeen = boxSeen || afterBox;
  }
  return -1;
}

// Operand words whose register the controller finds only when it runs the instruction, or
// never: below word 256 and in 0x6000-0x6FFF no register; from 0x700A on a pointer form,
// and with bit 15 set an index register, decides which one.
constexpr uint16_t kFirstRegisterWord = 0x0100, kNoRegisterFrom = 0x6000, kNoRegisterTo = 0x6FFF;
constexpr uint16_t kFirstIndirectWord = 0x700A;

bool MayBeRefused(uint16_t word) {
  return word < kFirstRegisterWord || (word >= kNoRegisterFrom && word <= kNoRegisterTo) ||
         word >= kFirstIndirectWord;
}

// The index of the first compare contact whose register operand the controller may
// refuse, or -1. A refused compare is skipped and leaves the power as its form left it (a
// block it should start then loads nothing), so it runs the same only in the same form
// and place: a compile may write the contact otherwise (a block loaded with it as a
// branch from a TR point).
int FirstSkippableCompare(const DecodedNetwork& net) {
  for (int i = 0; i < net.count; ++i) {
    const DecodedInstr& d = net.records[i];
    if (!IsCompareBox(d)) continue;
    for (int k = 0; k < 2; ++k)
      if (!(d.constFlags & (1u << k)) && MayBeRefused(d.operands[k])) return i;
  }
  return -1;
}

// Set while a decode compiles its own drawing: the compile decodes what it wrote, and
// that decode compiles nothing.
bool gCompilingBack = false;

// Whether the compile writes rows [0, count) back as the words [start, end) of image.
bool CompilesBackUnchanged(const CodeImage& image, int32_t start, int32_t end, const RowBuffer& rows,
                           int count) {
  if (gCompilingBack) return true;
  gCompilingBack = true;
  const auto ws = std::make_unique<Workspace>();
  std::copy(rows.begin(), rows.begin() + count, ws->rows.begin());
  const int error = NodeTranNets(*ws, 0, count);
  gCompilingBack = false;
  return error == 0 && ws->emitted.words == end - start &&
         std::memcmp(ws->emitted.bytes, image.bytes + 2 * start, size_t(end - start) * 2) == 0;
}

}  // namespace

int CodeTranNet(Workspace& ws, int32_t start, int32_t& end, int32_t& handled) {
  return CodeTranNet(DecodeTarget{ws.image, ws.network, ws.rows, ws.cells}, start, end, handled);
}

int CodeTranNet(const DecodeTarget& target, int32_t start, int32_t& end, int32_t& handled) {
  RowBuffer& rows = target.rows;
  const DecodedNetwork& net = target.network;
  CellAddrTable& cells = target.cells;
  std::memset(rows.data(), 0, sizeof rows);
  std::fill(&cells[0][0], &cells[0][0] + kMaxRows * kColumns, -1);
  rows[0].rowFlags = rfFirst;
  handled = 0;
  end = start;
  if (ScanNetwork(target.image, start, end, target.network) < 0 || net.count == 0) {
    rows[0].rowFlags = 0;
    return 0;
  }
  handled = net.count;

  const int32_t limit = OsFrom400() ? 256 : 128;
  if (end - start > limit) {
    handled = net.count - 1;
    return FailRows(rows, teNetworkLength, handled);
  }
  // The last instruction read words the caller did not hand in (they read as the end
  // of the code): it is cut off, and no drawing could say what it was.
  if (end > target.image.end) {
    handled = net.count - 1;
    cells[0][0] = net.positions[handled];
    return FailRows(rows, teIncomplete, handled);
  }
  int failIndex = 0;
  PairingList pairing;
  if (int e = ValidateNetSeq(net, pairing, failIndex)) {
    cells[0][0] = net.positions[failIndex];
    handled = failIndex;
    return FailRows(rows, e, failIndex);
  }
  int foreign = FirstForeignWords(target.image, net);
  if (const int placed = FirstForeignSequence(net); placed >= 0 && (foreign < 0 || placed < foreign))
    foreign = placed;
  if (foreign >= 0) {
    cells[0][0] = net.positions[foreign];
    handled = foreign;
    return FailRows(rows, teNoOrg, foreign);
  }
  Placer placer(net, pairing, rows, cells);
  if (int e = placer.Run(failIndex)) {
    handled = failIndex;
    return FailRows(rows, e, failIndex);
  }
  int last = kNetRows - 1;
  while (last > 0 && !RowUsed(rows[last])) --last;
  rows[last].rowFlags |= rfLast;
  if (placer.Wide())
    for (int r = 0; r <= last; ++r) rows[r].rowFlags |= rfWide;
  // A row that only lets lines pass was drawn so because the code says where its
  // branches stand: a compile must give it back, not leave it out.
  for (int r = 0; r <= last; ++r)
    if (IsPassingRow(rows[r])) rows[r].layoutMarks |= rmDrawnPassing;
  if (const int compare = FirstSkippableCompare(net);
      compare >= 0 && !CompilesBackUnchanged(target.image, start, end, rows, last + 1)) {
    std::memset(rows.data(), 0, sizeof rows);
    std::fill(&cells[0][0], &cells[0][0] + kMaxRows * kColumns, -1);
    rows[0].rowFlags = rfFirst;
    cells[0][0] = net.positions[compare];
    handled = compare;
    return FailRows(rows, teNoOrg, compare);
  }
  return last + 1;
}

}  // namespace quillcore

#pragma once
// Node rows: the drawing of one network as exchanged with the engine.
// A row is 756 bytes (536-byte head, 22 cells of 10 bytes); multi-byte fields
// are little-endian, which is the host order on every supported platform.

#include <cstddef>
#include <cstdint>

namespace quillcore {

inline constexpr int kMaxRows = 17;  // rows of the engine's row buffer
inline constexpr int kNetRows = 16;  // rows one network may occupy
inline constexpr int kColumns = 22;  // cells of a row (wide layout)
inline constexpr int kNarrowColumns = 11;
inline constexpr int kTextWordsMax = 255;

// Element flags (cell byte 0), box cells only.
enum CellFlag : uint8_t {
  cfBox = 0x01,
  cfSpecial = 0x02,
  cfDouble = 0x04,
  cfPulse = 0x08,
  cfPort = 0x10,
  cfLastRow = 0x20,
  cfEndMark = 0x40,
  cfMore = 0x80,
};

// Link bits (cell byte 1).
enum LinkFlag : uint8_t {
  lkUp = 0x01,
  lkDown = 0x02,
  lkBoxUp = 0x04,
  lkBoxDown = 0x08,
  lkStepUp = 0x10,
  lkStepDown = 0x20,
};

// Operand attributes (cell byte 2): slot A in the high bits of each pair.
enum SlotAttr : uint8_t {
  saBPresent = 0x01,
  saAPresent = 0x02,
  saBOmitted = 0x04,
  saAOmitted = 0x08,
  saBWide = 0x10,  // low type / high-word marker of slot B
  saAWide = 0x20,  // low type / high-word marker of slot A
  saBConst = 0x40,
  saAConst = 0x80,
};

// Row flags (row byte 8).
enum RowFlag : uint8_t {
  rfError = 0x01,
  rfCompiled = 0x02,
  rfFirst = 0x08,
  rfLast = 0x10,
  rfWide = 0x20,
  rfBox = 0x40,
  rfBoxEnd = 0x80,
};

// Layout marks (row byte 9), set by the decoder.
enum RowMark : uint8_t {
  rmDrawnPassing = 0x01,  // a row drawn only to let lines pass: the code's layout holds it
};

// Text flags (row byte 10, high nibble).
enum TextFlag : uint8_t {
  tfText = 0x10,
  tfBlockStart = 0x20,
  tfBlockEnd = 0x40,
  tfSection = 0x80,
};

// Kind byte of a plain (non-box) cell.
enum NodeKind : uint8_t {
  nkEmpty = 0,
  nkLine = 2,
  nkContact = 3,
  nkContactNot = 4,
  nkContactUp = 5,
  nkContactDown = 6,
  nkCoil = 7,
  nkCoilNot = 8,
  nkCoilL = 9,
  nkCoilNotL = 10,
  nkFlowUp = 15,
  nkFlowDown = 16,
  nkFlowNot = 17,
  nkCoilSet = 18,
  nkCoilReset = 19,
};

struct NodeCell {
  uint8_t flags;   // CellFlag bits
  uint8_t links;   // LinkFlag bits
  uint8_t attrs;   // SlotAttr bits
  uint8_t boxPos;  // low nibble box row, bits 4-5 box column, bit 7 marker
  uint8_t kind;    // NodeKind, function number or special kind
  uint8_t unused;
  int16_t slotB;
  int16_t slotA;
};

struct NetNodeRow {
  int32_t netNumber;
  int32_t startWord;
  uint8_t rowFlags;     // RowFlag bits
  uint8_t layoutMarks;  // RowMark bits
  uint8_t textFlags;    // TextFlag bits (high nibble); low nibble is the editor's
  uint8_t unused11;
  int32_t textWords;                // text words of a text-definition box (0-255)
  uint8_t text[2 * kTextWordsMax];  // high byte first
  NodeCell left;                    // virtual cell of column -1; row 0 after a decode holds the result
  NodeCell cells[kColumns];
};

using CellAddrTable = int32_t[kMaxRows][kColumns];

static_assert(sizeof(NodeCell) == 10);
static_assert(offsetof(NodeCell, slotB) == 6 && offsetof(NodeCell, slotA) == 8);
static_assert(sizeof(NetNodeRow) == 756);
static_assert(offsetof(NetNodeRow, textWords) == 12);
static_assert(offsetof(NetNodeRow, text) == 16);
static_assert(offsetof(NetNodeRow, left) == 526);
static_assert(offsetof(NetNodeRow, cells) == 536);
static_assert(sizeof(CellAddrTable) == 1496);

// Byte offsets within a row of the decode result kept in the virtual cell of row 0.
inline constexpr size_t kRowErrorOffset = 528;
inline constexpr size_t kRowErrorIndexOffset = 532;

}  // namespace quillcore

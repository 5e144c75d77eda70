#pragma once
// The records of single-level undo and of the RUN-mode edit block that the
// central PLC object keeps for the ladder editors, one of each for the whole
// program: the networks saved around an edit (to be put back), where the
// command took place and a copy of the program image at that moment.
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/AnsiString.h"
#include "quillcore/NodeRow.h"

class TTvSection;

// One saved network: everything needed to build it again.
struct TRunEditNet {
  uint16_t Start = 0;
  AnsiString Comment;
  uint16_t Length = 0;
  uint8_t Code[256];                        // 0xFF past Length
  std::vector<quillcore::NetNodeRow> Rows;  // the first row keeps its text words
  int16_t FindMark = 0, CheckMark = 0, TreeIndex = 0;

  TRunEditNet() { std::memset(Code, 0xFF, sizeof Code); }
};

// Saved networks are kept in order; at most this many (an undo snapshot
// keeps the placeholders before the cursor's network besides).
inline constexpr int kSavedNetsMax = 16;

// The snapshot taken by the first change of an edit command.
struct TUndoEditNetInf {
  uint16_t SubStart = 0, ProgramEnd = 0;  // of the image when taken
  uint16_t TabIndex = 0;
  uint16_t UnitStart = 0;
  uint8_t IsMain = 0;
  // The unit itself: units without code share their start address. Only
  // compared with the units there are, never followed.
  const TTvSection* Unit = nullptr;
  uint16_t FirstStart = 0;      // start address of the first saved network
  uint16_t FirstIndex = 0;      // its index in the unit
  uint16_t Skipped = 0;         // empty networks between it and the cursor's network
  uint16_t PastedRows = 0;      // rows of the network the last cell paste built
  uint8_t MPara[8] = {};        // image bytes 296..303
  uint8_t SystemBytes[3] = {};  // image bytes 258, 492, 493
  uint16_t NetCount = 0;        // networks in the unit when taken
  std::vector<TRunEditNet> Nets;
  std::vector<uint8_t> Image;  // the whole program image
  // What the edits since the snapshot did from FirstIndex on: the saved
  // networks they replaced and the networks now standing in their place.
  // Tracked is cleared when an edit of the unit fell outside that run.
  bool Tracked = false;
  uint16_t Replaced = 0, Made = 0;
};

// The RUN-mode edit block: what it saved when it was opened and what its last
// write did. Where the block was started (tab, unit, cursor) is
// TTvPLC::RunEditBlockStart.
struct TRunEditNetInf {
  uint16_t SubStart = 0, ProgramEnd = 0;  // of the image when opened
  uint16_t BlockStart = 0;                // start address of the block's first network
  uint16_t BlockFirst = 0;                // its index in the unit
  uint8_t MPara[8] = {};
  uint8_t SystemBytes[3] = {};
  // The vector slots of the saved networks' BREAKs and their values when opened.
  std::vector<uint16_t> BreakSlots, BreakValues;
  uint8_t HasLabel = 0;
  AnsiString LabelText;
  uint16_t LabelSlot = 0, LabelAddress = 0;
  uint16_t NetCount = 0;                          // networks in the unit when opened
  uint16_t WrittenCount = 0;                      // networks written by the last write
  uint16_t WrittenOldLen = 0, WrittenNewLen = 0;  // bytes of the block before and after it
  std::vector<TRunEditNet> Nets;
  std::vector<uint8_t> Image;
};

// The point of the last whole-network command (delete, cut, add, paste).
struct TNetCommandRecord {
  int CursorX = 0, CursorY = 0;
  uint16_t SubStart = 0, ProgramEnd = 0;
  int TabIndex = -1;
  uint16_t UnitStart = 0;
  uint8_t IsMain = 0;
  // The unit itself: units without code share their start address. Only
  // compared with the units there are, never followed.
  const TTvSection* Unit = nullptr;
  uint16_t PointStart = 0;  // start address of the network at the point
  uint16_t PointIndex = 0;
  uint16_t SkipCount = 0;  // unselected placeholders passed above the point
  uint16_t NetCount = 0;   // networks in the unit when the point was recorded
  // The cursor's network when the command began: a paste puts its networks
  // there, networks added go above or below it. How many a paste put in
  // (empty ones too) and how many were added: an undo takes exactly those away.
  uint16_t CursorIndex = 0;
  uint16_t PasteCount = 0;
  uint16_t AddedCount = 0;
  uint8_t Below = 0;  // networks were added below (1) or above (0)
  // The empty networks an edit at the cursor makes networks of (the run just
  // before the cursor's network, and that one when it is empty too), from
  // EmptyFirst on: their rows, which an undo gives them back (an emptied
  // network of two rows was made one of one row; it holds no code).
  uint16_t EmptyFirst = 0;
  std::vector<std::vector<quillcore::NetNodeRow>> EmptyRows;
  std::vector<uint8_t> Image;
};

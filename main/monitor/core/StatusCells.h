#pragma once
// What a status page shows of its items: the texts of the reference, state
// and value cells, read from the element table the monitoring fills, the
// references the page asks the link to poll, and which commands an item
// takes. The window only copies these texts into its grid.
#include <cstdint>

#include "monitor/core/TTvStatusPage.h"
#include "platform/AnsiString.h"
#include "platform/StringList.h"

class TTvPLC;

// X, Y, M and S: shown enabled or disabled, forced ON or OFF.
bool IsBitItem(uint8_t refType);
// Register items whose display format the format letters change: the word
// groups, the R kinds, D, F, the double-word groups and DR, DD, DF.
bool IsFormatItem(uint8_t refType);
// The items the pop-up menu offers formats for: those above and the 32-bit
// counter values.
bool OffersFormats(uint8_t refType);
// DR, DD and DF, the only items shown as a float.
bool OffersFloat(uint8_t refType);

// The reference cell: RefText, or with viewComment the element's comment
// (a DD or DR item looks up its first register, D10 for DD10), "[RefText]"
// when the element has none.
AnsiString ReferenceCellText(const TTvStatusItem& item, bool viewComment, TTvPLC& plc);
// The state cell: "致能"/"抑能" for bits, "ON"/"OFF" for timers and counters,
// the format's name for registers; empty for a kind without one.
AnsiString StateCellText(const TTvStatusItem& item, const TTvPLC& plc);
// The value cell in the item's format; empty where the format shows nothing
// (a float of a 16-bit register).
AnsiString ValueCellText(const TTvStatusItem& item, const TTvPLC& plc);
// ValueText: the element's value in signed decimal ("ON"/"OFF" for bits);
// kept as it was when the element has no value.
void TakeValueText(TTvStatusItem& item, const TTvPLC& plc);

// Adds to refs the RefText of every item the link can address for the
// connected controller; refs stays sorted and holds each text once.
void AddPolledRefs(const TTvStatusPage& page, const TTvPLC& plc, TStringList& refs);

// The format a lower-case letter of the all-format commands ('b' 1, 'd' 0,
// 'h' 2, 'u' 4) gives an item; -1 where the item keeps its format (bit,
// timer and counter items, other letters).
int FormatOfLetter(uint8_t refType, char letter);

// The pop-up menu's per-item actions for the item of the cursor's group
// (null: none).
struct PopupChoice {
  bool Force = false;        // enable, disable, ON, OFF
  bool Formats = false;      // binary, decimal, hexadecimal, text
  bool FloatFormat = false;  // float
};
PopupChoice PopupChoiceFor(const TTvStatusItem* item, bool connected);

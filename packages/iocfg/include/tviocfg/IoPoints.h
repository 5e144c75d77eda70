#pragma once
// Point definitions of the configuration block: which input serves which
// high-speed counter in which role, which input is an interrupt, how a
// pulse-output pair is used, which outputs are retentive and which inputs
// capture. These functions take the caller's block (IoConfigBlock.h), keep
// no state, and never show anything; the widget fillers of Iocfgutl.h wrap
// them. Where a function scans inputs, count is the model's number of inputs
// (8 for codes 2, 3 and 18, 16 for the others); only X0-X15 have a byte.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/AnsiString.h"

class TStrings;

// Kind of a counter as found in the input definitions.
enum CounterKind : unsigned char { ckNone = 0, ckAB = 1, ckUD = 2, ckPR = 3 };
// Role of a counter input: the Tag of a dialog's parameter box.
enum CounterRole : int { crFirst = 0, crSecond = 1, crMask = 2, crClear = 3 };

// Size a text buffer of GetXDefListStr / GetYDefListStr must have.
inline constexpr int kDefTextSize = 32;

// --- Locating bytes ----------------------------------------------------------
// The definition byte of input n (0-15); null otherwise.
unsigned char* GetXDefPoint(unsigned char* block, int n);
// The YDef byte of output n (0-7); null otherwise.
unsigned char* GetYDefPoint(unsigned char* block, int n);
// XFilt byte k (0-4); null otherwise.
unsigned char* GetXFiltPoint(unsigned char* block, int k);
// The input number of an X operand text plus offset when it lies in 0..count-1; -1 otherwise.
int XDefIndex(int count, const char* text, int offset);

// --- Texts -------------------------------------------------------------------
// The text of a definition byte of input n (GBK); nothing for a byte without one.
std::optional<AnsiString> XDefText(unsigned char b, int n);
// The text of output n (0-7) whose pair has YDef byte b; nothing without one.
std::optional<AnsiString> YDefText(unsigned char b, int n);
// Writes input n's text into buf (kDefTextSize bytes); false, with an empty
// text, when n has no byte or the byte has no text.
bool GetXDefListStr(unsigned char* block, char* buf, int n);
// The same for output n (0-7).
bool GetYDefListStr(unsigned char* block, char* buf, int n);

// --- Counter definitions -----------------------------------------------------
// The definition byte of counter n (taken modulo 8) in a role of a kind.
unsigned char GetHSCTValue(int n, int role, unsigned char kind);
// True when b defines some role of some counter (not free, no interrupt).
bool IsCounterByte(unsigned char b);
// The kind of counter n from the first of its input bytes; 0 when no input
// serves it; 255 when an input below count has no byte (count above 16).
unsigned char GetHSCTMode(unsigned char* block, int count, int n);
// The lowest input below count whose byte defines counter n in the role; -1 when none.
int GetXDefHSCT(unsigned char* block, int count, int n, int role, unsigned char kind);
// Defines the input named by text (below count) for counter n in the role;
// false, changing nothing, when text names no such input.
bool SetXDefHSCT(unsigned char* block, int count, const char* text, int n, int role, unsigned char kind);
// Writes value into the byte GetXDefHSCT finds; false when there is none.
bool ClearXDefHSCT(unsigned char* block, int count, int n, int role, unsigned char kind, unsigned char value);
// Writes value into every input byte below count that defines a role of counter n.
void ClearHSCTDefBytes(unsigned char* block, int count, int n, unsigned char value);
// "X%d" of the input serving counter n in the role; empty when none.
AnsiString SetHSCStr(unsigned char* block, int count, int n, unsigned char kind, int role);

// The item list of a counter's parameter box for one role, whether the box
// is enabled, and the item to select ("X%d"; empty: select item 0).
struct HscBoxContent {
  std::vector<AnsiString> items;
  bool enabled = true;
  AnsiString current;
};
HscBoxContent HscBoxItems(unsigned char generation, unsigned char* block, int count, bool hardware, int n,
                          unsigned char kind, int role);

// Items of a hardware counter's fixed input or of every input (no caller in the program).
bool GetHSCTParas(int count, bool single, int n, int role, TStrings* items);
// Items of every second input from first (no caller in the program).
bool GetABParas(int count, int first, TStrings* items);

// --- Hardware counter codes --------------------------------------------------
// Counting-mode nibble of hardware counter k plus 0x80 when it counts; 0 for k outside 0-3.
unsigned char GetHSCTCode(unsigned char* block, int k);
// Stores bit 7 and the nibble of code for counter k; nothing for k outside 0-3.
bool SetHSCTCode(unsigned char* block, int k, unsigned char code);

// --- Interrupts --------------------------------------------------------------
// True when b defines an interrupt input.
bool IsInterruptByte(unsigned char b);
// The edge (b & 3) when input n is an interrupt; nothing otherwise.
// hasByte is false when n has no byte.
struct InterruptState {
  bool hasByte = false;
  bool interrupt = false;
  int edge = 0;
};
InterruptState XIntState(unsigned char* block, int n);
// Makes input n an interrupt with the edge when it is free or one already;
// false, changing nothing, when it serves a counter or has no byte.
bool SetXIntDefByte(unsigned char* block, int n, unsigned char edge);
// Writes value when input n is an interrupt; false only when n has no byte.
bool ClearIntDefByte(unsigned char* block, int n, unsigned char value);

// --- Resource checks ---------------------------------------------------------
enum class InputCheck { Free, InUse, NoInput };
// Whether the input named by text is free (byte 0 or 255).
InputCheck CheckInput(unsigned char* block, int count, const char* text);
// The same for the named input and the next one (a two-phase pair).
InputCheck CheckInputPair(unsigned char* block, int count, const char* text);

// --- Rows of the interface-usage list ----------------------------------------
struct DefRow {
  AnsiString caption;
  AnsiString text;
};
// "X%d" rows of inputs 0..count-1.
std::vector<DefRow> XDefRows(unsigned char* block, int count);
// The X rows, a separator row, then "Y%d" rows of outputs 0..ycount-1.
std::vector<DefRow> XYDefRows(unsigned char* block, int count, int ycount);

// --- Retentive outputs and capture inputs -------------------------------------
// Whether output n (0-255) is retentive.
bool LatchCoilBit(const unsigned char* block, int n);
void SetLatchCoilBit(unsigned char* block, int n, bool retentive);
// Whether bit of XFilt byte k marks a capture input (clear); nothing for k
// outside 0-4 or bit outside 0-7.
std::optional<bool> XFiltCapture(unsigned char* block, int k, int bit);
// Clears the bit when checked, sets it otherwise; false for k outside 0-4 or bit outside 0-7.
bool SetXFiltDef(unsigned char* block, int k, int bit, bool checked);

#pragma once
// What the user types into a status page's reference cells: a list of
// references, single ones or ranges, each with an optional format letter at
// its end ("X0,R8,D0-D4", "R100H", "WX0-WX40"), broken into the references
// the window places one cell after another.
#include <vector>

#include "platform/AnsiString.h"

// The pieces of an entry between commas; empty pieces are dropped and spaces
// stay part of their piece.
std::vector<AnsiString> SplitRefTokens(const AnsiString& text);

// One piece of an entry.
struct RefToken {
  // False for an empty piece, a range whose ends don't parse or don't
  // match, and a range element that prints no reference; Refs then holds the
  // references before the failing one.
  bool Ok = false;
  // The piece's last character; A, B, D and H (either case) were taken off
  // the text as its format letter.
  char Letter = 0;
  // A range: every element is a reference in canonical spelling; numbers
  // that name no element are left out.
  bool Range = false;
  // The references to place in order. A single piece is kept as typed:
  // whether it names an element is the page's to decide.
  std::vector<AnsiString> Refs;
};
RefToken ExpandRefToken(const AnsiString& token);

// The two ends of a range, or one text: the text split at its first range
// mark ('-' or '~') after any leading ones; a last part that starts with a
// digit borrows the first part's leading letters ("D0-4" -> "D0", "D4").
// Empty for a text of range marks only.
std::vector<AnsiString> SplitRefRange(const AnsiString& text);

// The cell after (col, row) that entry fills: down the group, then the next
// group's first item row, after the last group the first.
struct EntryCell {
  int Col = 0;
  int Row = 1;
};
EntryCell NextEntryCell(EntryCell cell);

// The value format of a token's letter: A or a 3 (text), B or b 1 (binary),
// H or h 2 (hexadecimal), U or u 4 (unsigned), anything else 0 (decimal).
int FormatFromLetter(char letter);

// A D register reference refused by a controller (CPU type or OS version
// word) older than the one that has them.
bool IsRefusedDRef(const AnsiString& text, unsigned code);

#pragma once
// The print list the File menu's print command offers: every listing of the
// project, in a fixed order, in five kinds (0 ladder, 1 comments, 2 tables,
// 3 status pages, 4 other). What each item prints is the report's business.
#include <cstdint>
#include <vector>

#include "platform/AnsiString.h"

struct PrintListEntry {
  int16_t kind;
  uint16_t code;
  int16_t param;  // a comment group's element type, a cross-reference listing
  AnsiString caption;
};

// What of the project the list is made from.
struct PrintListSource {
  // The active ladder editor is selecting whole networks.
  bool selectedNets = false;
  std::vector<AnsiString> mainUnits, subUnits;  // in list order
  // The ladder of the main programs and subprograms may be printed.
  bool mainLadder = true, subLadder = true;
  struct Table {
    AnsiString name;
    uint32_t type;  // TTableType
  };
  std::vector<Table> tables;            // in list order
  std::vector<AnsiString> statusPages;  // in page order
};

std::vector<PrintListEntry> PrintListOf(const PrintListSource& source);

// The item code of a data table's listing by its TTableType; 0 for a type
// without a listing.
uint16_t TablePrintCode(uint32_t type);

// The password flags of a program.
struct ProgramLocks {
  bool newLayout = false;  // OS 0x400 and later
  bool program = false, main = false, sub = false;
  // An earlier image's mark that its main program may be printed locked (0xA5).
  uint8_t mainPrintMark = 0;
};
// Whether the main programs' and subprograms' ladder may be printed.
void PrintableLadder(const ProgramLocks& locks, bool& main, bool& sub);

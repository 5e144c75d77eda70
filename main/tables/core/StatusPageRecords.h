#pragma once
// The stored forms of a status page: the status page record of project and
// status-page files (node texts, with the last value of each item) and the
// old status page record that project files also carry (counted name, items
// of 18 bytes). A page's name and the window's comment-view flag travel with
// it; an item stores its cell, format and reference.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/AnsiString.h"
#include "tables/core/RecordFields.h"

class TTvStatusPage;

struct StoredPageItem {
  int Col = 0;
  int Row = 0;
  uint16_t FormatWord = 0;  // the value format in the low byte
  AnsiString RefText;
  AnsiString ValueText;  // empty in the old record
};

struct StoredStatusPage {
  AnsiString Name;
  uint16_t Version = 0;  // items are read only for version 0
  uint16_t ViewComment = 0;
  std::vector<StoredPageItem> Items;
};

// False when the name or an item text is too long for its length field.
bool BuildStatusPageRecord(const AnsiString& name, bool viewComment, const TTvStatusPage& page,
                           RecordPayload& out);
// False when a field runs past the payload. A version other than 0 gives the
// name and version and no items.
bool ReadStatusPageRecord(const uint8_t* data, size_t size, StoredStatusPage& out);

// References longer than 12 characters are cut; the check word is the text
// sum of the name. False when the name is too long for its length field.
bool BuildStatusPageRecordOld(const AnsiString& name, bool viewComment, const TTvStatusPage& page,
                              RecordPayload& out);
bool ReadStatusPageRecordOld(const uint8_t* data, size_t size, StoredStatusPage& out);

// The high byte of an old record's format word: a code for the reference's
// operand type, 0 for types without one.
uint8_t OldFormatTypeByte(uint8_t operandType);

// Places the stored items on the page as the readers do: each reference
// through TTvStatusPage::AddItem at its cell, then its format (and its value
// text with withValues). References the page refuses and cells off the grid
// are left out.
void PlaceStoredItems(TTvStatusPage& page, const StoredStatusPage& stored, bool withValues);

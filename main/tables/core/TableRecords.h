#pragma once
// The stored forms of a data table: the table record that project and table
// files carry for every table, and the old table record that project files
// also carry for the six older kinds. Builders give the payload and its check
// word; readers parse inside the payload they are given.
#include <cstddef>
#include <cstdint>

#include "tables/core/RecordFields.h"

class TTableInf;
class TTableInfs;

// What reading a stored record into a list came to.
enum class StoredRead {
  Added,      // the record's table is in the list
  NameTaken,  // the list has a table of that name; the record's table was freed
  Malformed,  // a field runs past the payload; nothing was added
};

struct TableRecordRead {
  StoredRead Status = StoredRead::Malformed;
  TTableInf* Table = nullptr;  // the added table
};

// The table record: name, comment and reference as node texts, type, flags,
// fixed and maximum size, then each stream with its byte size in front.
// False when a text is too long for its length field.
bool BuildTableRecord(const TTableInf& table, RecordPayload& out);
// Reads a table record into a new table of list (first table of a name wins).
TableRecordRead ReadTableRecord(TTableInfs& list, const uint8_t* data, size_t size);

// True for the kinds that also get an old table record.
bool HasOldTableRecord(uint32_t type);
// The old table record: name and comment as counted texts, kind, subkind,
// start as a comment address, fixed size, word count and the words; the check
// word is the text sum of both texts. False for a kind without old record or
// a text too long for its length field.
bool BuildTableRecordOld(const TTableInf& table, RecordPayload& out);
// Reads an old table record into a new table of list (first table of a name
// wins); an unknown kind gives a table of type 0.
TableRecordRead ReadTableRecordOld(TTableInfs& list, const uint8_t* data, size_t size);

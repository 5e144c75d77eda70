#pragma once
// One data table: a named block of 16-bit PLC registers from a start
// reference, with the words as the PLC holds them (Data) and the editor's own
// form of the content (Source), each stream holding one memory-node record.
#include <cstdint>
#include <vector>

#include "model/TableType.h"
#include "platform/AnsiString.h"
#include "platform/Streams.h"

class TTableInfs;
class TTableCaptionView;

class TTableInf {
 public:
  explicit TTableInf(TTableInfs* owner);
  TTableInf(const TTableInf&) = delete;
  TTableInf& operator=(const TTableInf&) = delete;

  TTableInfs* Owner;     // the list whose RORSize sizes the table
  uint32_t Type = 0;     // a TTableType, or a mask of kinds until the header dialog's OK
  uint16_t Flags = 0;    // header mode in the low byte, tf... bits
  TMemoryStream Data;    // 32-bit byte count, then the words low byte first
  TMemoryStream Source;  // 32-bit byte count, then the editor's form
  AnsiString Name;       // the key in the owner's list
  AnsiString Comment;
  AnsiString Ref;             // normalised start register: R0-R3839, R5000-R8071 or D0-D4095
  AnsiString MonitorRef;      // result registers of the instruction the table was opened from
  uint16_t FixedSize = 0;     // configured length in words, 0 = dynamic
  uint16_t MaxSize = 0;       // words available from Ref (FixedSize when set)
  uint16_t OSVersion = 0;     // the project image's OS version, set before an editor opens
  uint16_t DataLen = 0;       // content length in words: Data's when read, then the editor's
  uint16_t CaretPos = 0;      // text tables: caret byte offset into the packed text
  uint8_t CaretChar = 0;      // text tables: character at the caret
  uint8_t NextChar = 0;       // text tables: character after it, 0 at the end
  uint16_t Channel = 0;       // channel handed in by the instruction that opened the table
  uint8_t HeaderChanged = 0;  // 1 after the header dialog's OK

  uint8_t HeaderMode() const { return uint8_t(Flags & kHeaderModeMask); }
  void SetHeaderMode(uint8_t mode) { Flags = uint16_t((Flags & ~kHeaderModeMask) | mode); }

  // Stores the reference and recomputes MaxSize: FixedSize when set, else
  // the words from ref to the end of its area (0 for a non-table reference).
  void SetRef(const AnsiString& ref);
  // Stores the fixed size (0 = dynamic) and recomputes MaxSize.
  void SetFixedSize(uint16_t words);
  // The header dialog through the owner (TTableInfs::EditTable): 1 on OK, else 0.
  int EditHeader();
  // Caption: kind text and " - [name]" (left alone for an unknown code);
  // panels: size setting, content length, register range, and for text
  // tables the caret position.
  void ShowCaption(TTableCaptionView& view) const;
  // The print title, with or without the start, end and configured length.
  AnsiString GetTitle(bool withAddresses) const;

  // Words in Data: (stream size - 4) / 2, 0 below 4 bytes.
  int WordCount() const;
};

// The reference offset words after start, of start's kind ("R100", 9 ->
// "R109"); empty when start doesn't parse or the result can't be printed.
AnsiString TableRefAt(const AnsiString& start, int offset);

// The size of a memory stream in bytes.
int64_t StreamSize(const TMemoryStream& stream);
// The words of a memory-node record (32-bit count, then words low byte first)
// as (stream size - 4) / 2 words; none below 4 bytes.
std::vector<uint16_t> RecordWords(const TMemoryStream& record);
// Replaces the stream's contents with one record of the words.
void StoreRecordWords(TMemoryStream& record, const std::vector<uint16_t>& words);

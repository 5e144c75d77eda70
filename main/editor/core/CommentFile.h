#pragma once
// Element comments as a tab-separated text file: a header line "REF" with
// the names of the columns that follow ("COMMENT", "DESCRIPTION"; "VALUE" is
// read and ignored), then one line per element: its reference ("X0", "M12")
// and its texts in header order. GBK text, CR LF after every line. A file may
// hold several headers; each names the columns of the lines after it.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/AnsiString.h"

class TStrings;
class TTvPLC;

// The columns written, or taken when read.
struct TCommentColumns {
  bool Comment = true;
  bool Description = true;
};

// The element kinds of the dialogs' range boxes, in their order; F takes
// part in range entries of an export only.
enum TCommentKind : int { ckX, ckY, ckM, ckS, ckT, ckC, ckR, ckD, ckF };
inline constexpr int kCommentKindBoxes = 8;
using TCommentKinds = std::array<bool, kCommentKindBoxes>;

struct CommentKindRow {
  const char* letter;
  uint32_t last;  // an export of the kind lists its elements 0 to last
};
// clang-format off
inline constexpr CommentKindRow kCommentKindRows[kCommentKindBoxes] = {
  {"X", 255}, {"Y", 255}, {"M", 2001}, {"S", 999}, {"T", 255}, {"C", 255}, {"R", 8071}, {"D", 4095},
};
// clang-format on

// The kind of an operand type: M with the M range M1912-M2001, T contacts
// and values, C contacts, values and 32-bit values, and all R ranges each
// count as one; -1 for a type of no kind.
int CommentKindOf(unsigned char type);

// --- writing ---

// "REF", then "COMMENT" and "DESCRIPTION" for the chosen columns, tab-separated.
AnsiString CommentHeaderLine(const TCommentColumns& columns);
// The line of one element: ref and a tab and its text for each chosen column;
// empty when the element has no comment record.
AnsiString MakeCommentLine(TTvPLC& plc, const AnsiString& ref, const TCommentColumns& columns);
// One entry of the range text ("X0", "D0-D4", "D4~D0"): the lines of its
// elements, in the entry's direction. An entry whose ends don't both read as
// references of one kind adds nothing (false).
bool ExportRange(TTvPLC& plc, TStrings& lines, const AnsiString& entry, const TCommentColumns& columns);
// An export's lines appended to lines: the header, the elements of the
// checked kinds (X0-X255, Y0-Y255, M0-M2001, S0-S999, T0-T255, C0-C255,
// R0-R8071, D0-D4095), then the entries of the range text (its first 256
// bytes, split at ",").
void AddCommentExport(TTvPLC& plc, TStrings& lines, const TCommentColumns& columns,
                      const TCommentKinds& kinds, const AnsiString& rangeText);
// Writes the lines (of a comment file or any other text), each followed by
// CR LF, so that a failure leaves the previous file whole; false when it
// could not be written.
bool WriteTextLines(const AnsiString& path, const TStrings& lines);

// --- reading ---

inline constexpr int kMaxCommentFields = 8;

// The tab-separated fields of a line (its first 1024 bytes, up to a line
// break); a last field is kept only when not empty. False for a line without
// a field, or with a tab after its eighth field.
bool SplitCommentFields(const AnsiString& line, std::vector<AnsiString>& fields);

// Column kinds of a header's fields.
enum TCommentColumn : uint8_t { ccOther = 0, ccRef = 1, ccValue = 2, ccComment = 3, ccDescription = 4 };

enum class TCommentImport {
  Done,     // every line was read
  Missing,  // the file could not be read: nothing changed
  Refused,  // a text was refused (its message was shown); the lines before it are stored
};

// Reads a comment file's lines into the program's comments. Headers set the
// columns; a data line whose reference reads as an element of a checked kind
// stores its fields of the chosen columns. Lines that don't split, references
// that don't read, unchecked kinds and lines before any header change nothing.
class TCommentReader {
 public:
  TCommentReader(TTvPLC& plc, const TCommentColumns& columns, const TCommentKinds& kinds);
  // False when a comment or description was refused; the reading stops there.
  bool ReadLine(const AnsiString& line);
  TCommentImport ReadLines(const TStrings& lines);
  TCommentImport ReadFile(const AnsiString& path);

  std::vector<AnsiString> Fields;                    // of the line being read
  std::array<uint8_t, kMaxCommentFields> Columns{};  // TCommentColumn of the last header's fields
  int ColumnCount = 0;                               // fields of the last header; 0 before one

 private:
  bool StoreFields();

  TTvPLC& plc_;
  TCommentColumns columns_;
  TCommentKinds kinds_;
};

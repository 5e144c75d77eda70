/*
 * Turns the program's element comments into tab-separated lines and reads such lines back. An
 * export runs from AddCommentExport through the checked kinds and the range entries down to
 * MakeCommentLine, which yields nothing for an element without a record. An import runs through
 * TCommentReader, which splits each line into Fields, lets a header set Columns and ColumnCount,
 * and stores data lines by them, so lines must be fed in file order. CommentKindOf serves both
 * directions, deciding which range ends belong together and which elements are taken in.
 */
#include "editor/core/CommentFile.h"

#include <strings.h>

#include <algorithm>

#include "editor/core/MessageLines.h"
#include "model/TTvPLC.h"
#include "platform/AtomicFile.h"
#include "platform/StringList.h"
#include "tvutil/OperandRef.h"

namespace {

constexpr size_t kRangeText = 256;  // bytes of the range text taken
constexpr size_t kRangeRef = 32;    // bytes of each end of a range entry
constexpr size_t kLineText = 1024;  // bytes of a line that are split into fields
constexpr const char* kRef = "REF";

// The header's column names by TCommentColumn (index 0 names nothing).
constexpr const char* kColumnNames[] = {"", "REF", "VALUE", "COMMENT", "DESCRIPTION"};

AnsiString Cut(const AnsiString& text, size_t max) { return text.substr(0, GbkFitLength(text, max)); }

uint8_t ColumnOf(const AnsiString& field) {
  // Upper and lower case count as equal. VALUE gets a code of its own, but StoreFields skips it
  // just like an unknown name.
  for (uint8_t c = ccRef; c <= ccDescription; ++c)
    if (strcasecmp(field.c_str(), kColumnNames[c]) == 0) return c;
  return ccOther;
}

void AddLineOf(TTvPLC& plc, TStrings& lines, const AnsiString& ref, const TCommentColumns& columns) {
  const AnsiString line = MakeCommentLine(plc, ref, columns);
  if (!line.empty()) lines.Add(line);
}

}  // namespace

int CommentKindOf(unsigned char type) {
  switch (type) {
    case otX:
      return ckX;
    case otY:
      return ckY;
    case otM:
    case otM2:
      return ckM;
    case otS:
      return ckS;
    case otTC:
    case otTV:
      return ckT;
    case otCC:
    case otCV:
    case otC32:
      return ckC;
    case otD:
      return ckD;
    case otF:
      // ckF equals kCommentKindBoxes, one past the last checkbox: ExportRange accepts it, while
      // StoreFields has to turn it away before indexing kinds_.
      return ckF;
    default:
      return IsRType(type) ? ckR : -1;
  }
}

AnsiString CommentHeaderLine(const TCommentColumns& columns) {
  AnsiString line = kRef;
  if (columns.Comment) line += AnsiString("\t") + kColumnNames[ccComment];
  if (columns.Description) line += AnsiString("\t") + kColumnNames[ccDescription];
  return line;
}

AnsiString MakeCommentLine(TTvPLC& plc, const AnsiString& ref, const TCommentColumns& columns) {
  const TvDocInf* doc = plc.FindDoc(ref);
  if (doc == nullptr) return {};
  AnsiString line = ref;
  if (columns.Comment) line += "\t" + doc->Comment;
  if (columns.Description) line += "\t" + doc->Description;
  return line;
}

bool ExportRange(TTvPLC& plc, TStrings& lines, const AnsiString& entry, const TCommentColumns& columns) {
  // For "D4~D0" split is 2, which gives the ends "D4" and "D0". "X0", "X0-" and "X0" with a line
  // break after it all leave end empty and count as a single element.
  const size_t split = entry.find_first_of("-~\r\n");
  const AnsiString start = Cut(entry.substr(0, split), kRangeRef);
  AnsiString end;
  if (split != AnsiString::npos) {
    const size_t from = split + 1;
    end = Cut(entry.substr(from, entry.find_first_of("\r\n", from) - from), kRangeRef);
  }
  if (end.empty()) {
    AddLineOf(plc, lines, start, columns);
    return true;
  }
  unsigned char startType = 0, endType = 0;
  uint32_t first = 0, last = 0;
  if (!StrToType(start.c_str(), startType, first) || !StrToType(end.c_str(), endType, last)) return false;
  const int kind = CommentKindOf(startType);
  if (kind < 0 || kind != CommentKindOf(endType)) return false;
  // Signed 64-bit counting lets one loop run both ways: "D4~D0" has step -1 and lists D4, D3, D2,
  // D1, D0. The end is tested after its line is added, so equal ends give one element.
  const int64_t step = last >= first ? 1 : -1;
  for (int64_t n = first;; n += step) {
    char ref[16] = {};
    // Each reference is built with the start's type, even where the end has another type of the
    // same kind. A number that TypeToStr refuses ends the range early, and the entry still counts
    // as read.
    if (!TypeToStr(ref, startType, uint32_t(n))) break;
    AddLineOf(plc, lines, ref, columns);
    if (n == int64_t(last)) break;
  }
  return true;
}

void AddCommentExport(TTvPLC& plc, TStrings& lines, const TCommentColumns& columns,
                      const TCommentKinds& kinds, const AnsiString& rangeText) {
  lines.Add(CommentHeaderLine(columns));
  for (int k = 0; k < kCommentKindBoxes; ++k) {
    if (!kinds[size_t(k)]) continue;
    const CommentKindRow& row = kCommentKindRows[k];
    for (uint32_t n = 0; n <= row.last; ++n) AddLineOf(plc, lines, Format("%s%u", row.letter, n), columns);
  }
  const AnsiString text = Cut(rangeText, kRangeText);
  // Without this return the loop below would run once with an empty entry.
  if (text.empty()) return;
  size_t from = 0;
  for (;;) {
    const size_t comma = text.find(',', from);
    // A bad entry is passed over and the next one is still read. An element that is in a checked
    // kind and also in an entry is listed twice.
    ExportRange(plc, lines, text.substr(from, comma - from), columns);
    if (comma == AnsiString::npos) break;
    from = comma + 1;
  }
}

bool WriteTextLines(const AnsiString& path, const TStrings& lines) {
  const AnsiString text = lines.GetText();
  return WriteFileAtomic(path, text.data(), text.size());
}

bool SplitCommentFields(const AnsiString& line, std::vector<AnsiString>& fields) {
  fields.clear();
  const AnsiString text = Cut(line, kLineText);
  AnsiString field;
  for (const char c : text) {
    if (c == '\r' || c == '\n') break;
    if (c != '\t') {
      field += c;
      continue;
    }
    // Empty fields between tabs are kept, so later texts stay under their header columns: "X0",
    // tab, tab, "abc" gives three fields, the second empty.
    fields.push_back(field);
    field.clear();
    if (int(fields.size()) == kMaxCommentFields) return false;  // a tab after the eighth field
  }
  if (!field.empty()) fields.push_back(field);
  return !fields.empty();
}

TCommentReader::TCommentReader(TTvPLC& plc, const TCommentColumns& columns, const TCommentKinds& kinds)
    : plc_(plc), columns_(columns), kinds_(kinds) {}

bool TCommentReader::ReadLine(const AnsiString& line) {
  if (!SplitCommentFields(line, Fields)) return true;
  // Only the first three letters are compared, in either case, so a first field such as
  // "Reference" also starts a header.
  if (strncasecmp(Fields[0].c_str(), kRef, 3) == 0) {
    ColumnCount = int(Fields.size());
    // The split allows at most kMaxCommentFields fields, so the index stays inside Columns.
    // Entries past ColumnCount may be left from an earlier header and are not read.
    for (int i = 0; i < ColumnCount; ++i) Columns[size_t(i)] = ColumnOf(Fields[size_t(i)]);
    return true;
  }
  return StoreFields();
}

// True means go on with the next line, also when this one was passed over; only a refused text
// gives false.
bool TCommentReader::StoreFields() {
  unsigned char type = 0;
  uint32_t number = 0;
  if (!StrToType(Fields[0].c_str(), type, number)) return true;
  const int kind = CommentKindOf(type);
  if (kind < 0 || kind >= kCommentKindBoxes || !kinds_[size_t(kind)]) return true;
  const AnsiString& ref = Fields[0];
  // With a header of three columns and a line of two fields count is 2, so the third column's text
  // stays as it was. An empty field inside the line is passed on as an empty text. Before any
  // header count is 0 and nothing is stored.
  const int count = std::min(ColumnCount, int(Fields.size()));
  for (int i = 1; i < count; ++i) {
    const AnsiString& text = Fields[size_t(i)];
    switch (Columns[size_t(i)]) {
      case ccComment:
        if (columns_.Comment && !plc_.SetDocText(ref, text, true)) return false;
        break;
      case ccDescription:
        if (columns_.Description && !plc_.SetDocDescription(ref, text)) return false;
        break;
      default:
        break;
    }
  }
  return true;
}

// Nothing is rolled back on a refusal: earlier lines stay stored, and so does a comment whose
// description on the same line was refused.
TCommentImport TCommentReader::ReadLines(const TStrings& lines) {
  for (int i = 0; i < lines.Count(); ++i)
    if (!ReadLine(lines[i])) return TCommentImport::Refused;
  return TCommentImport::Done;
}

TCommentImport TCommentReader::ReadFile(const AnsiString& path) {
  TStringList lines;
  try {
    // The whole file is loaded before the first line is stored. ReadLines stands outside the try,
    // so an exception while storing is not reported as a missing file.
    lines.LoadFromFile(path);
  } catch (const Exception&) {
    return TCommentImport::Missing;
  }
  return ReadLines(lines);
}

// Comment files read into the program's element comments (QuillonEditorCore).
//
// Input: a column byte (bit 0 comments, bit 1 descriptions), a kind byte (one
// bit per kind box, X first); the rest is the file's text.
//
// Contracts: a line splits into at most 8 fields without tabs or line breaks
// that, joined by tabs, are the start of the line; what is read stores no
// comment longer than 16 bytes, no text of an unchecked column and no element
// of an unchecked kind; exporting what was read with the same settings and
// reading that into a fresh program gives the same comments.
#include <string>
#include <vector>

#include "editor/core/CommentFile.h"
#include "model/TTvPLC.h"
#include "platform/StringList.h"
#include "support/Contract.h"
#include "support/FuzzInput.h"
#include "tvutil/OperandRef.h"

namespace {

void CheckSplit(const std::string& line) {
  std::vector<AnsiString> fields;
  if (!SplitCommentFields(line, fields)) return;
  fuzz::Check(!fields.empty() && fields.size() <= size_t(kMaxCommentFields), "field count");
  std::string joined;
  for (size_t i = 0; i < fields.size(); ++i) {
    fuzz::Check(fields[i].find_first_of("\t\r\n") == std::string::npos, "a field holds a separator");
    joined += (i ? "\t" : "") + fields[i];
  }
  fuzz::Check(line.compare(0, joined.size(), joined) == 0, "the fields are not the line's start");
}

void NewProgram(TTvPLC& plc) { plc.ResetProgramState(16, 0x400); }

void Run(const uint8_t* data, size_t size) {
  fuzz::FuzzInput in(data, size);
  const uint8_t columnBits = in.U8();
  const uint8_t kindBits = in.U8();
  const TCommentColumns columns{(columnBits & 1) != 0, (columnBits & 2) != 0};
  TCommentKinds kinds{};
  for (int k = 0; k < kCommentKindBoxes; ++k) kinds[size_t(k)] = (kindBits >> k) & 1;
  TStringList lines;
  lines.SetText(in.Rest());
  for (int i = 0; i < lines.Count(); ++i) CheckSplit(lines[i]);

  TTvPLC plc;
  NewProgram(plc);
  const TCommentImport first = TCommentReader(plc, columns, kinds).ReadLines(lines);
  for (const auto& [ref, doc] : plc.DocList) {
    fuzz::Check(doc.Comment.size() <= 16, "a comment longer than 16 bytes");
    fuzz::Check(columns.Comment || doc.Comment.empty(), "a comment of an unchecked column");
    fuzz::Check(columns.Description || doc.Description.empty(), "a description of an unchecked column");
    unsigned char type = 0;
    uint32_t number = 0;
    fuzz::Check(StrToType(ref.c_str(), type, number), "a stored reference does not read");
    const int kind = CommentKindOf(type);
    fuzz::Check(kind >= 0 && kind < kCommentKindBoxes && kinds[size_t(kind)],
                "an element of an unchecked kind");
  }
  if (first != TCommentImport::Done || plc.DocList.empty()) return;

  TStringList exported;
  AddCommentExport(plc, exported, columns, kinds, "");
  TTvPLC again;
  NewProgram(again);
  if (TCommentReader(again, columns, kinds).ReadLines(exported) != TCommentImport::Done) return;
  if (again.DocList.size() != plc.DocList.size()) fuzz::Fail("an export reads back with another count", "");
  for (const auto& [ref, doc] : plc.DocList) {
    const TvDocInf* back = again.FindDoc(ref);
    if (back == nullptr || back->Comment != doc.Comment || back->Description != doc.Description)
      fuzz::Fail("an export reads back otherwise", ref);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunInput(data, size, Run);
}

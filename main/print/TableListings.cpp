// The data-table listings: the frame they share (title block with the
// table's addresses, the body lines of its kind, the optional word dump and
// the closing rule) around the body lines of main/print/core.
#include "model/TPLCMem.h"
#include "platform/StringTable.h"
#include "print/PrintHost.h"
#include "print/TTvReportEx.h"
#include "tables/core/TTableInf.h"
#include "tables/core/TTableInfs.h"
#include "tvutil/OperandRef.h"

namespace {

// Option bit of a print item that asks for the table's words after its body lines.
constexpr uint16_t kTableValues = 0x0001;

}  // namespace

TTableInf* TTvReportEx::TableOf(const AnsiString& name) const {
  // A table set by the caller wins over the main window's; with neither, the lookup yields null
  // and the listing reports false.
  const TTableInfs* tables = Tables ? Tables : (PrintForms() ? &PrintForms()->Tables() : nullptr);
  return tables ? tables->FindTable(name) : nullptr;
}

// Shared path of the data-table listings: find the table by the item's caption, add the heading,
// let body produce the lines of its kind, close the frame and print. The wrappers below differ
// only in the lister they pass.
bool TTvReportEx::ListTable(TPrintListItem* item, TStringList* lines, bool clear, TableBodyLister body) {
  const TTableInf* table = item ? TableOf(item->Caption) : nullptr;
  if (!table || !lines) return false;
  // Cleared only after the checks, so a failed lookup leaves lines as they were. Without clear,
  // the text is appended and PrintLines prints the earlier lines too.
  if (clear) lines->Clear();
  PageLines = LinesPerPage(item, Fonts[2]);
  lines->Add(LoadStr(5759));
  lines->Add(table->GetTitle(true));
  lines->Add(LoadStr(5756));
  TableContent content;
  content.code = item->Code;
  content.type = table->Type;
  const TPLCMem* mem = ProjectImage();
  content.os = mem ? mem->OSVersion : 0;
  // The result is not tested here, so a table whose reference doesn't parse can still be listed;
  // ListRegisterTable makes that test itself beforehand.
  StrToType(table->Ref.c_str(), content.refType, content.refNumber);
  content.body = RecordPayloadBytes(table->Data);
  content.hasSource = StreamSize(table->Source) > 0;
  content.source = RecordPayloadBytes(table->Source);
  TableLines bodyLines;
  body(content, bodyLines);
  for (const AnsiString& line : bodyLines) lines->Add(line);
  // Gives one closing line either way. With the option bit clear, or when AddTableWords returns
  // false having added nothing, it is added here; otherwise AddTableWords has already written its
  // own.
  if (!(item->Options & kTableValues) || !AddTableWords(*table, lines)) lines->Add(LoadStr(5759));
  // False here can also mean that not one line fits the page; lines is filled by then.
  return PrintLines(item, lines, Fonts[2], table->GetTitle(false));
}

bool TTvReportEx::ListTextTable(TPrintListItem* item, TStringList* lines, bool clear) {
  return ListTable(item, lines, clear, AddTextTableLines);
}

bool TTvReportEx::ListLinkTable(TPrintListItem* item, TStringList* lines, bool clear) {
  return ListTable(item, lines, clear, AddLinkTableLines);
}

bool TTvReportEx::ListModbusTable(TPrintListItem* item, TStringList* lines, bool clear) {
  return ListTable(item, lines, clear, AddModbusTableLines);
}

bool TTvReportEx::ListRegisterTable(TPrintListItem* item, TStringList* lines, bool clear) {
  const TTableInf* table = item ? TableOf(item->Caption) : nullptr;
  unsigned char type = 0;
  uint32_t number = 0;
  // Checked before ListTable touches lines, so a bad reference leaves them unchanged.
  if (!table || !StrToType(table->Ref.c_str(), type, number)) return false;
  return ListTable(item, lines, clear, AddRegisterTableLines);
}

bool TTvReportEx::ListGeneralCommTable(TPrintListItem* item, TStringList* lines, bool clear) {
  return ListTable(item, lines, clear, AddGeneralCommLines);
}

bool TTvReportEx::ListServoParamTable(TPrintListItem* item, TStringList* lines, bool clear) {
  return ListTable(item, lines, clear, AddServoParamLines);
}

bool TTvReportEx::ListServoCmdTable(TPrintListItem* item, TStringList* lines, bool clear) {
  return ListTable(item, lines, clear, AddServoCmdLines);
}

bool TTvReportEx::ListMultiAxisTable(TPrintListItem* item, TStringList* lines, bool clear) {
  return ListTable(item, lines, clear, AddMultiAxisLines);
}

// The data-table commands: tables added, filled from the controller or from
// the image's read-only registers, written, opened in their editors, deleted
// by kind and checked for overlap; and the confirmations for deleting status
// and diagnosis pages.
#include <QAction>
#include <QListWidget>
#include <QRadioButton>

#include "editor/dialogs/TFormListItem.h"
#include "frame/TQuillon.h"
#include "frame/TTabSelForm.h"
#include "model/TTvPLC.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "tables/TFormExportTable.h"
#include "tables/TFormImportTable.h"
#include "tables/core/ExchangeFile.h"
#include "tables/core/RorWords.h"
#include "tables/core/TableRead.h"
#include "tables/core/TableSource.h"
#include "tvutil/MsgBox.h"
#include "widgets/CommandForms.h"
#include "widgets/ModalHook.h"

namespace {

constexpr uint8_t kNoChangedArea = 0xFF;
constexpr int kStopToWrite = 4048;  // "PLC执行中,请停机写入?"
constexpr int kTableEditCaption = 4100;
constexpr int kReadFailed = 4271;          // "读回PLC缓存器失败!"
constexpr int kDeleteTableCaption = 4114;  // "删除文字表格", for every kind
constexpr int kAskDeleteTable = 4115;      // "请确定是否删除 %s 表格"
constexpr int kAskAdjustOverlap = 5300, kTableCheckCaption = 5301;
constexpr int kImported = 6903, kImportCaption = 6900;
constexpr int kExported = 6905, kExportCaption = 6901;
constexpr int kAskDeletePage = 4097, kDeletePageCaption = 4098;
constexpr uint16_t kWriteWhileRunningOS = 0x400;  // from this OS tables are written into a running controller
constexpr int kRecordMinimum = 5;                 // a record with at least one byte after its count
constexpr uint16_t kTemporaryFromPLC = tfOnline | tfFromPLC | tfTemporary;

bool Connected() { return PLC->Host().link->Connected(); }

// A string-table text with the name filled in.
AnsiString WithName(int textId, const AnsiString& name) {
  return Format(LoadStr(textId).c_str(), name.c_str());
}

// How a table's contents stand against the controller's registers.
enum class PlcTable : uint8_t { Same, Differs, Unread };

PlcTable ComparePlcTable(const TTableInf* table) {
  if (!table) return PlcTable::Differs;
  const std::vector<uint16_t> words = SourceWords(*table);
  if (words.empty()) return PlcTable::Differs;
  std::vector<uint16_t> plc(words.size(), 0);
  if (!PLC->Host().link->ReadRegisters(table->Ref, plc.data(), int(plc.size()))) return PlcTable::Unread;
  return plc == words ? PlcTable::Same : PlcTable::Differs;
}

// A status or diagnosis page goes from its dock once the user confirms.
bool DeletePageAsked(TQuillon& form, bool diagnosis, const AnsiString& name) {
  if (MsgBoxStr(WithName(kAskDeletePage, name), kDeletePageCaption, MB_YESNO | MB_ICONINFORMATION) != IDYES)
    return false;
  form.Views->DeletePage(diagnosis, name);
  form.SetModified(true, kNoChangedArea);
  form.Views->RefreshPages(diagnosis);
  return true;
}

}  // namespace

bool TQuillon::ReadTableData(TTableInf* table, bool fromPLC) { return RefillTableWords(table, fromPLC); }

bool TQuillon::AddTable(uint32_t type, const AnsiString& ref, const AnsiString& name, bool noDialog,
                        int16_t number, const AnsiString& linkText, bool readFromPLC) {
  if (!CommandLink->CheckRunEditDone()) return false;
  // A table the user fills in is data the data password guards.
  if (!noDialog && !CheckDataPassword()) return false;
  Tables.RORSize = PLC->ProjectMem->GetRORSize();
  uint16_t flags = noDialog ? tfNoDialog : 0;
  if (Connected()) flags |= tfOnline | (readFromPLC ? tfFromPLC : 0);
  TTableInf* table = Tables.NewTable(flags, type, name, ref);
  if (!table) return true;

  table->OSVersion = PLC->ProjectMem->OSVersion;
  if (table->Flags & tfFromPLC) {
    ReadTableData(table, true);
    if (table->Ref == ref) table->MonitorRef = linkText;
  } else if (table->Flags & tfFromROR) {
    ReadTableData(table, false);
  }
  table->Channel = uint16_t(number);

  if (!noDialog) {
    if (Tables.OpenEditor(table)) {
      WriteTableToPLC(true, table, false, true);
      Views->RebuildTableMenus(type);
      Views->RefreshTables();
    } else if (StreamSize(table->Source) == 0) {
      Tables.DeleteTable(table);  // a new table left without contents
      Views->RebuildTableMenus(type);
    }
    return true;
  }
  if (StreamSize(table->Data) <= 3) {
    Tables.DeleteTable(table);
    return false;
  }
  const std::vector<uint16_t> words = RecordWords(table->Data);
  CommandLink->SetValueBlock(ref, words.data(), int(words.size()));
  BuildSourceFromData(*table);
  Views->RebuildTableMenus(type);
  Views->RefreshTables();
  return true;
}

bool TQuillon::AddInstructionTable(uint32_t type, const AnsiString& ref, int16_t number,
                                   const AnsiString& linkText) {
  Tables.RORSize = PLC->ProjectMem->GetRORSize();
  TTableInf* table = Tables.NewTable(Connected() ? kTemporaryFromPLC : 0, type, "", ref);
  if (!table) return true;
  if (table->Flags & tfFromPLC)
    ReadTableData(table, true);
  else if (table->Flags & tfFromROR)
    ReadTableData(table, false);
  table->OSVersion = PLC->ProjectMem->OSVersion;
  table->Channel = uint16_t(number);
  table->MonitorRef = linkText;
  if (Tables.OpenEditor(table)) WriteTableToPLC(true, table, false, true);
  // The table only served this one edit.
  Tables.DeleteTable(table);
  return true;
}

bool TQuillon::WriteTableToPLC(bool markModified, TTableInf* table, bool useSource, bool copyToStatus) {
  if (!table) return true;
  if (copyToStatus) {
    const std::vector<uint16_t> values = RecordWords(table->Data);
    CommandLink->SetValueBlock(table->Ref, values.data(), int(values.size()));
  }
  // The edit is the project's whatever goes to the controller: a table whose
  // record holds no words yet (a text table left empty) is still kept.
  if (markModified) SetModified(true, kNoChangedArea);
  const TMemoryStream& stream = useSource ? table->Source : table->Data;
  if (StreamSize(stream) < kRecordMinimum) return true;
  const std::vector<uint16_t> words = RecordWords(stream);

  ModelLink& link = *PLC->Host().link;
  bool write = true;
  // Older controllers take tables only while stopped; servo parameters always.
  if (link.Connected() && table->Type != ttMotionP) {
    while (write && link.IsRun() && link.CPUType() < kWriteWhileRunningOS) {
      // A STOP the link lost or the controller refused ends the write (told).
      if (MsgBox(kStopToWrite, kTableEditCaption, MB_YESNO | MB_ICONEXCLAMATION) != IDYES ||
          !PLC->TellRefusedWrite([this] { return CommandLink->SetPLCRun(false); }))
        write = false;
    }
  }
  bool written = true;
  if (write) {
    StoreRORWords(*PLC->ProjectMem, table->Ref, words.data(), int(words.size()));
    // A table among the read-only registers is the controller's read-only
    // program area, which its live registers are loaded from.
    if (link.Connected())
      written = PLC->TellRefusedWrite(
          [&] { return CommandLink->WriteRegistersWithROR(table->Ref, words.data(), int(words.size())); });
  }
  return written;
}

bool TQuillon::TableMatchesPLC(TTableInf* table) { return ComparePlcTable(table) == PlcTable::Same; }

bool TQuillon::OpenTableEditor(const AnsiString& name, const AnsiString& linkText) {
  if (!CommandLink->CheckRunEditDone() || !CheckDataPassword()) return false;
  TTableInf* table = Tables.FindTable(name);
  if (!table) return false;
  bool fromPLC = false;
  if (Connected()) {
    const PlcTable plc = ComparePlcTable(table);
    fromPLC = plc == PlcTable::Same;
    if (plc == PlcTable::Unread) {
      // Nothing is known of the controller's contents: the project's are edited.
      WarningBox(kReadFailed, kTableEditCaption);
    } else if (plc == PlcTable::Differs) {
      TTabSelForm& f = FormOf(TabSelForm);
      if (f.exec() != QDialog::Accepted) return false;
      fromPLC = f.RadioButtonSelPLC->isChecked();
      if (fromPLC) ReadTableData(table, true);
    }
  }
  table->OSVersion = PLC->ProjectMem->OSVersion;
  if (fromPLC) {
    table->MonitorRef = linkText;
    table->Flags = uint16_t((table->Flags & ~tfSourceValid) | tfFromPLC);
  } else {
    table->MonitorRef.clear();
    table->Flags = uint16_t((table->Flags & ~tfFromPLC) | tfSourceValid);
  }
  table->HeaderChanged = 0;
  if (Tables.OpenEditor(table)) {
    WriteTableToPLC(true, table, false, true);
    if (table->HeaderChanged == 1) Views->RefreshTables();
    CheckTableOverlap();
  } else if (table->HeaderChanged == 1) {
    Views->RefreshTables();
  }
  table->HeaderChanged = 0;
  return true;
}

bool TQuillon::DeleteTableOfKind(uint32_t mask) {
  if (!CommandLink->CheckRunEditDone() || !CheckDataPassword()) return false;
  TFormListItem& f = FormOf(FormListItem);
  f.setWindowTitle(QString::fromStdString(LoadStrUtf8(kDeleteTableCaption)));
  f.ListBox->clear();
  for (int i = 0; i < Tables.Count(); ++i) {
    const TTableInf& t = *Tables.Items(i);
    if (!TableTypeInMask(t.Type, mask)) continue;
    auto* item = new QListWidgetItem(FromGbk(t.Name), f.ListBox);
    item->setData(Qt::UserRole, QByteArray::fromStdString(t.Name));
  }
  if (f.exec() != QDialog::Accepted || f.ItemIndex() < 0) return true;
  const AnsiString name = f.ListBox->item(f.ItemIndex())->data(Qt::UserRole).toByteArray().toStdString();
  if (MsgBoxStr(WithName(kAskDeleteTable, name), kDeleteTableCaption,
                MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES) {
    Tables.DeleteTable(Tables.FindTable(name));
    Views->RebuildTableMenus(mask);
    Views->RefreshTableNodes();
    SetModified(true, kNoChangedArea);
  }
  return true;
}

bool TQuillon::CheckTableOverlap() {
  if (Tables.HasOverlap() &&
      MsgBox(kAskAdjustOverlap, kTableCheckCaption, MB_YESNO | MB_ICONQUESTION) == IDYES) {
    Views->ShowTableConfig(true);
    Views->RefreshTables();
  }
  return true;
}

void TQuillon::ImportTables(TTableInfs& imported, const std::vector<TTableInf*>& chosen) {
  // A refusal is told once for all the tables.
  PLC->TellRefusedWrite([&] {
    for (TTableInf* t : chosen) {
      std::unique_ptr<TTableInf> table = imported.TakeTable(t);
      if (!table) continue;
      table->Name = Tables.GetUniqueName(table->Name);
      TTableInf* added = Tables.AddTable(std::move(table));
      if (!added) continue;
      WriteTableToPLC(true, added, false, true);
      Views->RebuildTableMenus(added->Type);
      Views->RefreshTables();
    }
    return true;
  });
  SetModified(true, kNoChangedArea);
  InformationBox(kImported, kImportCaption);
  CheckTableOverlap();
}

void TQuillon::ActionTableAdjExecute() {
  if (!CheckProgramPassword(nullptr, false, false) || !CheckDataPassword()) return;
  Views->ShowTableConfig(false);
  Views->RefreshTables();
}

void TQuillon::ActionImportTableExecute() {
  if (!CommandLink->CheckRunEdit() || !CheckDataPassword()) return;
  if (!FormImportTable) FormImportTable = new TFormImportTable(this);
  if (ExecModal(*FormImportTable) != QDialog::Accepted) return;
  ImportTables(FormImportTable->Tables, FormImportTable->SelectedTables());
}

void TQuillon::ActionExportTableExecute() {
  if (!CheckDataPassword()) return;
  if (!FormExportTable) FormExportTable = new TFormExportTable(this);
  FormExportTable->SetSource(Tables, MakeExportFileHeader(Naming, ModelName, *PLC->ProjectMem));
  if (ExecModal(*FormExportTable) == QDialog::Accepted) InformationBox(kExported, kExportCaption);
}

void TQuillon::TableExecute(QAction* item) {
  if (!item || !CheckProgramPassword(nullptr, true, true)) return;
  const QByteArray data = item->data().toByteArray();
  OpenTableEditor(data.isEmpty() ? ToGbk(item->text()) : data.toStdString(), AnsiString());
}

bool TQuillon::DeleteStatusPage(const AnsiString& name) { return DeletePageAsked(*this, false, name); }

bool TQuillon::DeleteDiagnosisPage(const AnsiString& name) { return DeletePageAsked(*this, true, name); }

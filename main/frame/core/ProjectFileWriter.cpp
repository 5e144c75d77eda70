// Writing the project file: the header, then the records in their fixed
// order, each built in memory, so that a record too long for its length
// field fails the whole file before anything is written.
#include "frame/core/ImageRecords.h"
#include "frame/core/ProjectConfig.h"
#include "frame/core/ProjectFile.h"
#include "model/NamingTable.h"
#include "model/TTvPLC.h"
#include "platform/AtomicFile.h"
#include "tables/core/TableRecords.h"

namespace {

class FileBytes {
 public:
  explicit FileBytes(const TTagFileHeader& header) : bytes_(header.begin(), header.end()) {}

  void Add(const TTagRecord& record) { ok_ = ok_ && AppendTagRecord(bytes_, record); }
  void Add(uint16_t tag, const RecordPayload& payload) { Add(TTagRecord{tag, payload.Bytes, payload.Check}); }
  void Fail() { ok_ = false; }

  std::optional<std::vector<uint8_t>> Finish() {
    if (!ok_) return std::nullopt;
    AppendEndRecord(bytes_);
    return std::move(bytes_);
  }

 private:
  std::vector<uint8_t> bytes_;
  bool ok_ = true;
};

void AddSections(FileBytes& file, const TTvPLC& plc) {
  for (const SectionList* list : {&plc.MainSections, &plc.SubSections})
    for (int i = 0; i < list->Count(); ++i) {
      const TTvSection& s = *list->Objects(i);
      file.Add(MakeSectionRecord({s.Start, s.Name, s.Comment}));
    }
}

// A comment is keyed by where its network's code starts. A network without code
// (emptied, or room to draw in) takes no room in the image and is not rebuilt
// when the file is read: its start is the next network's, so its comment would
// land there. It goes with its network.
void AddNetComments(FileBytes& file, const TTvPLC& plc) {
  for (const SectionList* list : {&plc.MainSections, &plc.SubSections})
    for (int i = 0; i < list->Count(); ++i)
      for (const auto& net : list->Objects(i)->Nets)
        if (net->Length > 0 && !net->Comment.empty())
          file.Add(MakeNetCommentRecord({net->Start, net->Comment}));
}

void AddDocFlags(FileBytes& file, const TTvPLC& plc) {
  std::vector<uint8_t> bytes(kDocFlagBytes, 0);
  for (size_t i = 0; i < plc.DocFlagTable.size() && 2 * i + 1 < bytes.size(); ++i) {
    bytes[2 * i] = uint8_t(plc.DocFlagTable[i]);
    bytes[2 * i + 1] = uint8_t(plc.DocFlagTable[i] >> 8);
  }
  file.Add(MakeDocFlagsRecord(bytes.data()));
}

// The comments kept in the program first, then those kept in the project.
void AddDocs(FileBytes& file, const TTvPLC& plc) {
  for (bool inProgram : {true, false})
    for (const auto& [ref, doc] : plc.DocList)
      if (plc.IsDocInProgram(ref) == inProgram)
        file.Add(MakeDocRecord({ref, doc.Comment, doc.Description}, inProgram));
}

void AddStatusPages(FileBytes& file, const TTvPageList<TTvStatusPage>& pages, bool viewComment) {
  RecordPayload payload;
  for (int i = 0; i < pages.Count(); ++i) {
    if (!BuildStatusPageRecord(pages.Name(i), viewComment, *pages.Page(i), payload)) file.Fail();
    file.Add(rtStatusPage, payload);
  }
  for (int i = 0; i < pages.Count(); ++i) {
    if (!BuildStatusPageRecordOld(pages.Name(i), viewComment, *pages.Page(i), payload)) file.Fail();
    file.Add(rtStatusPageOld, payload);
  }
}

void AddTables(FileBytes& file, const TTableInfs& tables) {
  RecordPayload payload;
  for (int i = 0; i < tables.Count(); ++i) {
    if (!BuildTableRecord(*tables.Items(i), payload)) file.Fail();
    file.Add(rtTable, payload);
  }
  for (int i = 0; i < tables.Count(); ++i) {
    const TTableInf& table = *tables.Items(i);
    if (!HasOldTableRecord(table.Type)) continue;
    if (!BuildTableRecordOld(table, payload)) file.Fail();
    file.Add(rtTableOld, payload);
  }
}

}  // namespace

std::optional<std::vector<uint8_t>> BuildProjectFile(const TNamingTable& naming, const TProjectStores& s) {
  TTvPLC& plc = s.Plc;
  TPLCMem& m = *plc.ProjectMem;
  TTagFileHeaderFields h;
  h.Title = naming.ProjectFileTitle.Get();
  h.KindName = naming.PlcName.Get();
  h.ProgramName = naming.ProgramName.Get();
  h.ModelName = s.ModelName;
  h.ModelClass = m.ModelClass;
  h.OSVersion = m.OSVersion;
  h.FileVersion = m.ProjectFileVersion;
  h.OemNumber = naming.HeaderOemNumber();
  FileBytes file(MakeTagFileHeader(h));

  file.Add(MakeProjectInfoRecord({s.Calendar, s.ProjectName, s.ModelName, s.Description}));
  plc.SetProgramTypeMarks();
  for (const TTagRecord& r : MakeImageRecords(m.Image, m.OSVersion)) file.Add(r);
  AddSections(file, plc);
  AddNetComments(file, plc);
  AddDocFlags(file, plc);
  AddDocs(file, plc);
  AddStatusPages(file, s.StatusPages, s.ViewComment);
  AddTables(file, s.Tables);
  file.Add(MakeIOModulesRecord(s.IOModules));
  for (const TTagRecord& r : MakeConfigRecords(ConfigRecordBytes(m))) file.Add(r);
  for (const TTagRecord& r : s.KeptRecords) file.Add(r);
  return file.Finish();
}

bool WriteProjectFileAtomic(const AnsiString& path, const TNamingTable& naming,
                            const TProjectStores& stores) {
  std::optional<std::vector<uint8_t>> bytes = BuildProjectFile(naming, stores);
  return bytes && WriteFileAtomic(path, bytes->data(), bytes->size());
}

// Putting a parsed project file, or an image of the earlier program
// generation, into the stores of the open project.
#include <algorithm>
#include <cstring>

#include "frame/core/ProjectConfig.h"
#include "frame/core/ProjectFile.h"
#include "model/NamingTable.h"
#include "model/TTvPLC.h"
#include "tvutil/LadderMask.h"

namespace {

constexpr uint16_t kFirstFileVersion = 325;
constexpr uint16_t kOldProgramStart = 10240;
constexpr uint16_t kCompactProgramStart = 256;
// Marks of an image of the earlier program generation.
constexpr size_t kCodeSizeMark = 0x67A7;
constexpr size_t kModelFlags = 0x67FA;

void ResetImageFlags(TPLCMem& m) {
  m.HModelMark = 0;
  m.SaveAsRequired = 0;
  m.PasswordError = 0;
}

void ApplyImages(const TProjectFileContents& c, TPLCMem& m) {
  for (const TImageWrite& w : c.Images)
    std::memcpy(m.Image, w.Bytes.data(), std::min<size_t>(w.Bytes.size(), TPLCMem::kImageSize));
}

// Each piece overwrites the cells from the first on, low byte first.
void ApplyDocFlags(const TProjectFileContents& c, TTvPLC& plc) {
  for (const std::vector<uint8_t>& piece : c.DocFlags)
    for (size_t i = 0; i < piece.size() && i / 2 < plc.DocFlagTable.size(); ++i) {
      uint16_t& cell = plc.DocFlagTable[i / 2];
      cell = (i & 1) ? uint16_t((cell & 0x00FF) | piece[i] << 8) : uint16_t((cell & 0xFF00) | piece[i]);
    }
}

// A comment kept in the program comes with the image (the model reads it
// when it is rebuilt); the file brings only its description.
void ApplyDocs(const TProjectFileContents& c, TTvPLC& plc) {
  for (const TProjectFileContents::Doc& d : c.Docs) {
    if (!d.InProgram && !d.Record.Comment.empty())
      plc.SetDocText(d.Record.Reference, d.Record.Comment, false);
    if (!d.Record.Description.empty()) plc.SetDocDescription(d.Record.Reference, d.Record.Description);
  }
}

// The pages come from the old records; the new ones bring the last values
// their items showed, which go into the element table.
void ApplyPages(const TProjectFileContents& c, const TProjectStores& s) {
  for (const StoredStatusPage& stored : c.Pages) {
    s.ViewComment = stored.ViewComment != 0;
    if (TTvStatusPage* page = s.StatusPages.AddPage(stored.Name)) PlaceStoredItems(*page, stored, false);
  }
  for (const StoredStatusPage& stored : c.PageValues)
    for (const StoredPageItem& item : stored.Items)
      s.Plc.SetValueFromText(item.RefText, item.ValueText, item.FormatWord & 0xFF);
}

void ApplyTables(TProjectFileContents& c, const TProjectStores& s) {
  while (c.Tables.Count() > 0) s.Tables.AddTable(c.Tables.TakeTable(c.Tables.Items(0)));
}

void ApplyConfig(const TProjectFileContents& c, TPLCMem& m) {
  if (c.Config.empty()) return;
  TConfigRecords bytes = ConfigRecordBytes(m);
  for (const TTagRecord& r : c.Config) ReadConfigRecord(r.Tag, r.Payload.data(), r.Payload.size(), bytes);
  StoreConfigRecordBytes(bytes, m);
}

}  // namespace

void StartProjectLoad(const TProjectHeader& header, const AnsiString& fileName, const TNamingTable& naming,
                      const TProjectStores& s) {
  TPLCMem& m = *s.Plc.ProjectMem;
  s.ProjectName = fileName;
  s.ModelName = header.ModelName;
  s.Description.clear();
  if (header.ModelClass != 0 && header.OSByte != 0) {
    m.ModelClass = header.ModelClass;
    m.OSVersion = uint16_t(header.OSByte * 16);
  } else {
    m.ModelClass = 64;
    m.OSVersion = 0x3F0;
    s.ModelName = naming.ModelVkeMC.Get();
  }
  ResetImageFlags(m);
  m.ProjectFileVersion = std::max(header.Version, kFirstFileVersion);
  if (!s.ModelName.empty() && s.ModelName[0] == 'H') m.HModelMark = 1;
  m.ClearIOConfig();
  s.Plc.ClearElementStatus();
  s.Plc.ClearDocFlags();
}

void ApplyProjectContents(TProjectFileContents& c, const TProjectStores& s) {
  TTvPLC& plc = s.Plc;
  for (const TProjectInfoRecord& info : c.Infos) {
    s.Calendar = info.Calendar;
    s.ProjectName = info.Name;
    s.ModelName = info.Model;
    s.Description = info.Description;
  }
  ApplyImages(c, *plc.ProjectMem);
  ApplyDocFlags(c, plc);
  ApplyDocs(c, plc);
  ApplyPages(c, s);
  ApplyTables(c, s);
  for (const std::vector<TModuleEntry>& list : c.ModuleLists) s.IOModules = list;
  ApplyConfig(c, *plc.ProjectMem);
  for (TTagRecord& r : c.Kept) s.KeptRecords.push_back(std::move(r));
  c.Kept.clear();
}

bool ApplyLegacyImage(const uint8_t* image32k, const TNamingTable& naming, const TProjectStores& s) {
  const uint8_t mark = image32k[kCodeSizeMark];
  const uint8_t flags = image32k[kModelFlags];
  uint16_t os = 0x3F0;
  uint16_t start = kOldProgramStart;
  if (mark == 'T') {
    start = kCompactProgramStart;
  } else if (mark != 'S') {
    os = 0x2F0;
    // A program of the first OS generation carries no bit 2.
    if (!(flags & 0x04)) return false;
  }
  TPLCMem& m = *s.Plc.ProjectMem;
  std::memcpy(m.Image, image32k, kLadderImageSize);
  std::memset(m.Image + kLadderImageSize, 0xFF, TPLCMem::kImageSize - kLadderImageSize);
  m.OSVersion = os;
  m.ProgramStart = start;
  m.ModelClass = (flags & 0x01) ? 64 : 16;
  const bool second = os >= 0x300;
  if (m.ModelClass == 64)
    s.ModelName = (second ? naming.ModelVkeMC : naming.ModelVKMC).Get();
  else
    s.ModelName = (second ? naming.ModelVkeMA : naming.ModelVKMA).Get();
  ResetImageFlags(m);
  m.ProjectFileVersion = kFirstFileVersion;
  return true;
}

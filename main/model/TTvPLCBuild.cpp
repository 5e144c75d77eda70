// Building the program model from the project image and laying it back.
//
// The image holds the main program's networks from the ladder head, an end mark
// (FF FF), the subroutines' networks and a second end mark. Units begin where a
// project file's unit list says so; every unit ends with 16 empty networks.
#include <algorithm>
#include <cstring>

#include "model/DocArea.h"
#include "model/ImageBytes.h"
#include "model/ImageLayout.h"
#include "model/NetLength.h"
#include "model/TTvPLC.h"
#include "platform/StringTable.h"
#include "quillcore/Quillcore18.h"

using namespace image_layout;

namespace {

constexpr int kMainUnitName = 4306;  // "主单元一"
constexpr int kSubUnitName = 4307;   // "副单元一"
constexpr uint16_t kSubMneBase = 0x8000;

// Where the scan of the program ends: below the vector area (new layout), at the
// comment head (old layout).
uint32_t ScanEnd(const TPLCMem& m) {
  return m.IsNewLayout() ? sys::kScanEnd : std::min<uint32_t>(m.GetDocHead(), TPLCMem::kOldMemSize);
}

// The ladder head lies inside the program area, so laying the program back
// cannot reach the vectors, read-only registers or comments.
bool LadderHeadInside(const TPLCMem& m) {
  const uint32_t head = m.GetLadderHead();
  uint32_t first = sys::kBlockSize;
  if (!m.IsNewLayout()) {
    const uint8_t mark = m.Image[old::kCodeSizeMark];
    first = (mark == 'T' || mark == 'V') ? old::kCompactStart : old::kProgramStart;
  }
  return head >= first && head < ScanEnd(m);
}

// Sets the engine's system parameters and loads the image into it.
void PrepareEngine(const TTvPLC& plc) {
  const TPLCMem& m = *plc.ProjectMem;
  plc.SetEngineParams();
  SetPLCCode(CodeWords(m.Image), m.GetMemWords());
  plc.SetEngineParams();
}

// The open unit while the image is scanned, and the list it is to join.
class UnitBuilder {
 public:
  UnitBuilder(TTvPLC& plc, TTvFileSectionNet* names) : plc_(plc), names_(names) {}

  TTvSection* Open(uint16_t start, bool main, const AnsiString& name) {
    open_ = std::make_unique<TTvSection>();
    open_->Name = name;
    open_->Start = start;
    open_->IsMain = main;
    return open_.get();
  }
  TTvSection* Current() const { return open_.get(); }

  // Closes the open unit with its editing room and appends it to its list.
  bool Close() {
    if (!open_) return true;
    if (!open_->AddEmptyNets(TTvPLC::kEmptyNetsPerSection)) {
      if (!open_->IsMain) plc_.Host().notices->ShowDebugMessage(Format("Error NULL Net%04X", open_->Start));
      open_.reset();
      return false;
    }
    (open_->IsMain ? plc_.MainSections : plc_.SubSections).Add(std::move(open_));
    return true;
  }

  // Names the open unit from the file's entries at p; two entries at one offset
  // make the first an empty unit of its own.
  bool TakeNames(uint16_t p) {
    if (names_ == nullptr) return true;
    const int16_t key = int16_t(p);
    while (FileSectionNetInf* entry = names_->Find(key)) {
      open_->Name = entry->Name;
      open_->SetComment(entry->Comment);
      names_->Delete(key);
      if (names_->Find(key) == nullptr) break;
      const bool main = open_->IsMain;
      if (!Close()) return false;
      Open(p, main, "");
    }
    return true;
  }

  bool UnitBeginsAt(uint16_t p) const { return names_ != nullptr && names_->Find(int16_t(p)) != nullptr; }

 private:
  TTvPLC& plc_;
  TTvFileSectionNet* names_;
  std::unique_ptr<TTvSection> open_;
};

// Registers the label a network jumps to or calls, and the slot of its first BREAK.
void CollectVectorUses(TTvPLC& plc, const TTvNet& net, int32_t words) {
  const uint16_t* code = CodeWords(net.Code);
  char label[8] = {};
  int16_t slot = 0;
  if (GetNetMcCJLabStr(code, words, label, &slot)) plc.AddLabelUse(label, uint16_t(slot));
  const int32_t breaks = GetBreakCnt(code, int16_t(words));
  if (breaks <= 0) return;
  // Room for every instruction a network can hold, whatever the count said.
  std::vector<int16_t> positions(std::max<size_t>(size_t(breaks), TTvNet::kMaxCode / 2), 0);
  GetBreakAddress(code, int16_t(words), positions.data());
  // The word after the BREAK instruction names its vector slot.
  const uint32_t at = 2 * uint32_t(uint16_t(positions[0])) + 2;
  if (at + 2 > uint32_t(net.Length)) return;
  const uint16_t breakSlot = ReadWordBE(net.Code + at);
  if (breakSlot == 0xFFFF) return;  // no slot
  plc.AddSlotRecord(breakSlot, plc.ProjectMem->Word(breakSlot));
}

}  // namespace

bool TTvPLC::ImageToSections(TTvFileSectionNet* sectionNames, TTvFileSectionNet* netComments) {
  BusyScope busy(*host_.busy);
  if (IsImageInvalid() || !LadderHeadInside(*ProjectMem)) {
    host_.notices->ShowMessage("Ladder is Error!!");
    return false;
  }
  TPLCMem& m = *ProjectMem;
  // The program start first: the old layout's ROR size handed to the engine depends on it.
  SetDefaultCodeSize();
  PrepareEngine(*this);

  if (m.IsNewLayout()) {
    PasswordFlags[0] = !m.GetPassword(0).empty();
    PasswordFlags[1] = !m.GetPassword(1).empty();
    PasswordFlags[2] = !m.GetPassword(2).empty();
    PasswordFlags[3] = !m.GetDataPassword().empty();
  } else {
    PasswordFlags[0] = !m.GetPassword(0).empty();
    PasswordFlags[1] = PasswordFlags[2] = PasswordFlags[3] = false;
  }
  LoadDocsFromImage();
  LoadVectorsFromImage();

  bool main = true;
  uint32_t p = m.GetLadderHead();
  uint32_t subStart = p;
  UnitBuilder units(*this, sectionNames);
  units.Open(uint16_t(p), main, LoadStr(kMainUnitName));
  if (!units.TakeNames(uint16_t(p))) return false;

  const uint32_t end = ScanEnd(m);
  while (p < end) {
    const uint32_t n = uint32_t(NetLenAt(m, p));
    if (p + 2 * n >= end) break;
    if (n == 0) {  // the end mark after the main program, then after the subroutines
      if (!units.Close()) return false;
      if (!main) break;
      main = false;
      p += 2;
      subStart = p;
      units.Open(uint16_t(p), main, LoadStr(kSubUnitName));
      if (!units.TakeNames(uint16_t(p))) return false;
      continue;
    }
    TTvNet* net = units.Current()->AddNet(m.Image + p, uint16_t(p), uint16_t(2 * n));
    if (net == nullptr) return false;
    if (netComments != nullptr) {
      if (FileSectionNetInf* entry = netComments->Find(int16_t(p))) {
        net->SetComment(entry->Comment);
        netComments->Delete(int16_t(p));
      }
    }
    CollectVectorUses(*this, *net, int32_t(n));
    p += 2 * n;
    if (units.UnitBeginsAt(uint16_t(p))) {
      if (!units.Close()) return false;
      units.Open(uint16_t(p), main, "");
      if (!units.TakeNames(uint16_t(p))) return false;
    }
  }
  if (!units.Close()) return false;

  m.SubStart = uint16_t(subStart);
  m.ProgramEnd = uint16_t(p);
  SectionsToImage();

  std::vector<const TTvNet*> undrawable;
  for (const SectionList* list : {&MainSections, &SubSections})
    for (int i = 0; i < list->Count(); ++i)
      for (const auto& net : list->Objects(i)->Nets)
        if (net->DecodeError) undrawable.push_back(net.get());
  ReportUndrawable(undrawable);
  return true;
}

void TTvPLC::SectionsToImage() {
  if (IsRunEditOpen()) return;
  TPLCMem& m = *ProjectMem;
  auto erase = [&m](uint32_t from, uint32_t to) {
    to = std::min(to, TPLCMem::kImageSize);
    if (from < to) std::memset(m.Image + from, 0xFF, to - from);
  };
  uint32_t p;
  if (m.IsNewLayout()) {
    p = m.GetProgramStart();
    // No family's program area reaches the vector area, whatever the capacity word says.
    erase(p, std::min(p + 2 * uint32_t(m.GetProgramCapacity()), sys::kScanEnd));
    // The free room of the vector and comment areas, never below the areas'
    // lowest place whatever the image's words say: the system block and the
    // program lie there.
    const uint32_t vectorHead = m.GetVectorHead();
    const uint32_t vectorLimit = std::max<uint32_t>(m.GetVectorLimit(), sys::kScanEnd);
    if (vectorLimit <= vectorHead && vectorHead <= uint32_t(m.GetVectorEnd()) + 1)
      erase(vectorLimit, vectorHead);
    const uint32_t docHead = m.GetDocHead();
    const uint32_t docStart = std::max<uint32_t>(m.GetDocStart(), DocLowerBound(m));
    if (docStart <= docHead && docHead <= m.GetDocEnd()) erase(docStart, docHead);
  } else {
    p = m.GetLadderHead();
    erase(p, std::min<uint32_t>(m.GetDocHead(), TPLCMem::kOldMemSize));
  }

  // Units one after another; mnemonic lines numbered on from firstLine.
  auto layList = [&m, &p](SectionList& list, uint16_t firstLine) {
    uint16_t line = firstLine;
    for (int i = 0; i < list.Count(); ++i) {
      TTvSection& s = *list.Objects(i);
      s.LayCode(m, uint16_t(p));
      s.SetMneStart(line);
      p += s.GetCodeLen();
      line = uint16_t(line + s.MneCount);
    }
  };
  layList(MainSections, 0);
  erase(p, p + 2);  // the end mark between main program and subroutines
  p += 2;
  const uint32_t subStart = p;
  layList(SubSections, kSubMneBase);
  m.SubStart = uint16_t(subStart);
  m.ProgramEnd = uint16_t(p);
  m.UpdateChecksums(true, m.Image[m.GetSyntaxFlagOffset()]);
  host_.statusBar->SetPanelText(6, m.GetUsageText());
}

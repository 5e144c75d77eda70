// Checks of the project image and small services: the protection level, the
// image's unused areas, auto-save, the header check, link texts, the RUN-mode
// edit state, the modules' lowest OS and the data table of a function box.
#include <algorithm>

#include "model/ImageBytes.h"
#include "model/ImageLayout.h"
#include "model/ModuleCatalog.h"
#include "model/TTvPLC.h"
#include "platform/StringTable.h"
#include "quillcore/Quillcore18.h"
#include "tvutil/MsgBox.h"
#include "tvutil/RefCodes.h"

using namespace image_layout;

namespace {

constexpr int kFreeAreaDirty = 4378;  // stray bytes in the unused areas
constexpr int kSyntaxCaption = 4143;  // "语法检查"
constexpr int kPort2Only = 4236;      // "只有Port2才能执行高速联机"
constexpr int kFunctionDataCaption = 4232;
constexpr int kAsicOldTool = 4507;          // "ASIC编号为TV001A,..."
constexpr int kWriteProgramCaption = 4509;  // "程序写入PLC"
constexpr uint16_t kFirstAsicCpu = 608, kLastAsicCpu = 767;

// Data-table type codes of the tables a function box works on.
constexpr uint32_t kTableASCII = 1;
constexpr uint32_t kTableLink = 0x20000002;
constexpr uint32_t kTableHSLink = 0x20000004;
constexpr uint32_t kTableMotionP = 0x10000008;
constexpr uint32_t kTableMotionC = 0x20000010;
constexpr uint32_t kTableULink = 0x20000020;
constexpr uint32_t kTableMotionM = 0x20000100;
constexpr uint32_t kTableMBus = 0xA0000080;

// Function numbers of the boxes that work on a data table.
enum Function : uint8_t {
  kASCWR = 94,
  kLINK2 = 96,
  kLINK1 = 97,
  kHSPSO = 140,
  kMPARA = 141,
  kMHSPO = 147,
  kMBUS = 150,
  kCLINK = 151,
};

// A register reference; 0xFFFF is none.
bool RegisterText(int16_t word, AnsiString& text) {
  // The cell holds a signed word, so the cast is what lets a stored -1 match 0xFFFF. Both failure
  // paths leave text as it was, so the caller's string stays empty.
  if (uint16_t(word) == 0xFFFF) return false;
  char buffer[32] = {};
  if (!RRefToStr(buffer, uint16_t(word))) return false;
  text = buffer;
  return true;
}

// The table of a link box by its mode word; false for another mode.
bool LinkTableOf(uint16_t mode, bool highSpeedAllowed, uint32_t& type) {
  // Mode 3 passes only when the caller allows the high-speed table: GetNodeTable allows it for
  // LINK2 and refuses it for LINK1. On false, type is left unwritten and must not be used.
  if (mode == 0)
    type = kTableLink;
  else if (mode == 1 || mode == 2)
    type = kTableULink;
  else if (mode == 3 && highSpeedAllowed)
    type = kTableHSLink;
  else
    return false;
  return true;
}

}  // namespace

// The flags are tested from the strictest level down, so a new-layout project with flags 0 and 1
// both set gives 3, not 1. The old layout has one password: flag 0 says it exists, and the mark
// byte in the image decides between 2 and 3. The flags are those ImageToSections took from the
// image, while the mark is read afresh on each call.
int TTvPLC::GetPasswordLevel() const {
  if (ProjectMem->IsNewLayout()) {
    if (PasswordFlags[0]) return 3;
    if (PasswordFlags[2]) return 2;
    return PasswordFlags[1] ? 1 : 0;
  }
  if (!PasswordFlags[0]) return 0;
  return ProjectMem->Image[old::kSubOnlyPassword] == 0xA5 ? 2 : 3;
}

bool TTvPLC::CanAutoSave() {
  const bool state =
      host_.link->Connected() ? host_.link->TransferMode() == 4 : host_.mainWindow->LinkState() == 1;
  // The series check runs only when the link state already allows saving.
  return state && CheckProgramSeries(0);
}

bool TTvPLC::CheckAsicProgramWrite() {
  const ModelLink& link = *host_.link;
  if (!link.Connected()) return true;
  const uint16_t cpu = link.CPUType();
  // Both ends of the range count. A controller of type 608 is refused while bit 0 of status byte 1
  // is clear; type 768, or 608 with the bit set, passes without a message.
  if (cpu < kFirstAsicCpu || cpu > kLastAsicCpu || (link.StatusByte(1) & 1)) return true;
  ShowBox(kAsicOldTool, kWriteProgramCaption, MB_OK | MB_ICONEXCLAMATION);
  return false;
}

uint8_t TTvPLC::CheckHeadSyntax() const {
  const TPLCMem& m = *ProjectMem;
  return uint8_t(GetLadHeadSyntax(CodeWords(m.Image), m.GetMemWords()));
}

bool TTvPLC::TypeToLinkStr(char* text, unsigned char type, uint32_t number) const {
  return TypeToLinkStrVer(text, type, number, host_.link->CPUType());
}

bool TTvPLC::IsRunEditMode() const {
  return host_.link->IsRun() && host_.editors->RunEditOption() && RunEditEntered;
}

// SectionsToImage fills the free room with FF, so another value there is stray. The limit is cut
// to the image size, and a range whose start is at or past its end counts as unused without
// reading a byte.
bool TTvPLC::IsFreeAreaDirty() {
  const TPLCMem& m = *ProjectMem;
  auto dirty = [&m](uint32_t from, uint32_t to) {
    to = std::min(to, TPLCMem::kImageSize);
    for (uint32_t p = from; p < to; ++p)
      if (m.Image[p] != 0xFF) return true;
    return false;
  };
  bool found;
  if (m.IsNewLayout()) {
    // The capacity is in words, hence the doubling to get a byte address. The end mark after the
    // subroutines is FF FF itself, so a range that starts on it does not report it.
    found = dirty(m.GetProgramEnd(), m.GetProgramStart() + 2u * m.GetProgramCapacity()) ||
            dirty(m.GetVectorLimit(), m.GetVectorHead()) || dirty(m.GetDocStart(), m.GetDocHead());
  } else {
    found = dirty(m.ProgramEnd, m.GetDocHead());
  }
  if (found) ShowBox(kFreeAreaDirty, kSyntaxCaption, MB_OK | MB_ICONINFORMATION);
  return found;
}

// A name the catalogue does not hold gives 0, which leaves the maximum in GetModulesMinOS
// unchanged.
uint16_t TTvPLC::GetModuleMinOS(const AnsiString& name) const {
  const CatalogModule* module = FindCatalogModule(*host_.modules, name, {"I/O", "I/OB"});
  return module != nullptr ? module->MinOS : 0;
}

// The lowest OS that serves all the modules is the largest of their own minimums: 3, 0 and 5 give
// 5. With no modules the result is 0.
uint16_t TTvPLC::GetModulesMinOS() const {
  uint16_t lowest = 0;
  for (const AnsiString& name : host_.mainWindow->IOModules())
    lowest = std::max(lowest, GetModuleMinOS(name));
  return lowest;
}

// The box's kind selects the table, and its register references come from the cells one column to
// the right. They are gathered in locals, so a refusal leaves the caller's strings and type
// untouched.
bool TTvPLC::GetNodeTable(bool report, const TTvNet& net, AnsiString& second, AnsiString& first,
                          uint32_t& type, int column, int row) {
  using quillcore::NodeCell;
  // Cells below and to the right of the box; a box at the drawing's edge has none.
  auto cell = [&net](int r, int c) -> const NodeCell* {
    // Negative indices are refused before the row becomes a size_t, where -1 would turn into a
    // huge index.
    if (r < 0 || c < 0 || r >= int(net.Rows.size()) || c >= quillcore::kColumns) return nullptr;
    return &net.Rows[size_t(r)].cells[c];
  };
  const NodeCell* box = cell(row, column);
  const NodeCell* right = cell(row, column + 1);
  const NodeCell* below = cell(row + 1, column + 1);
  if (box == nullptr || !(box->flags & quillcore::cfBox) || right == nullptr || below == nullptr)
    return false;
  AnsiString a, b;
  uint32_t t;
  switch (box->kind) {
    case kASCWR:
      // Another value than 0 in the cell beside the box means that this ASCWR has no table to
      // offer.
      if (right->slotA != 0 || !RegisterText(below->slotB, a)) return false;
      t = kTableASCII;
      break;
    case kMPARA:
      if (!RegisterText(below->slotB, a)) return false;
      t = kTableMotionP;
      break;
    case kLINK2:
    case kLINK1:
      if (!LinkTableOf(uint16_t(right->slotA), box->kind == kLINK2, t)) return false;
      if (!RegisterText(below->slotB, a) || !RegisterText(below->slotA, b)) return false;
      break;
    case kHSPSO:
    case kMHSPO:
    case kMBUS:
      if (!RegisterText(below->slotB, a) || !RegisterText(below->slotA, b)) return false;
      t = box->kind == kHSPSO ? kTableMotionC : box->kind == kMHSPO ? kTableMotionM : kTableMBus;
      break;
    case kCLINK: {
      // CLINK carries its port beside the box and its mode in slotB of the next row, where the
      // other boxes hold their first reference. Its references therefore move on by one slot, to
      // slotA of that row and slotB of the row after, and a drawing that ends before that row is
      // refused.
      const NodeCell* third = cell(row + 2, column + 1);
      const uint16_t mode = uint16_t(below->slotB);
      const bool port2 = right->slotA == 2;
      // Mode 3 needs port 2. Testing it here, with a message if asked for, is why LinkTableOf can
      // then be called with the high-speed table allowed.
      if (mode == 3 && !port2) {
        if (report) ShowBox(kPort2Only, kFunctionDataCaption, MB_OK | MB_ICONEXCLAMATION);
        return false;
      }
      if (third == nullptr || !LinkTableOf(mode, true, t)) return false;
      if (!RegisterText(below->slotA, a) || !RegisterText(third->slotB, b)) return false;
      break;
    }
    default:
      return false;
  }
  first = a;
  // ASCWR and MPARA have a single reference; for them second keeps what the caller passed in.
  if (!b.empty()) second = b;
  type = t;
  return true;
}

bool TTvPLC::IsCompareFunc(uint8_t flag, uint8_t function) {
  return flag == 0 && function >= 170 && function <= 175;
}

AnsiString TTvPLC::GetCryptKeyPart3(int kind) const {
  if (kind == 1) return "n6Hd";
  if (kind == 2) return "Tp3K";
  return "";
}

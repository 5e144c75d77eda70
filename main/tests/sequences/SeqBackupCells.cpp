#include "SeqBackupCells.h"

#include <QCheckBox>
#include <fstream>
#include <iterator>

#include "frame/TFormPLCSysBackSet.h"
#include "frame/core/RegBackupFile.h"
#include "model/SysBackupAreas.h"
#include "model/TTvPLC.h"
#include "simvane/Simvane.h"
#include "support/ControllerRoad.h"

namespace sequences {

namespace {

using controller_road::CellWant;

// A run of register cells and where the simulator keeps their words.
struct RegisterRun {
  size_t cell;
  uint32_t offset;
  size_t words;
};

// clang-format off
constexpr RegisterRun kGeneralRegs[] = {
  {4066,  simvane::kRegR0,            3840},  // R0-R3839
  {7906,  simvane::kRegR5000,         3072},  // R5000-R8071
  {10978, simvane::kRegD0,            3072},  // D0-D3071
  {14946, simvane::kRegD0 + 2 * 3072, 1024},  // D3072-D4095
};
constexpr RegisterRun kSpecialRegs[] = {{14050, simvane::kRegR3840, 328}};  // R3840-R4167
constexpr RegisterRun kTimerCounterRegs[] = {
  {14378, simvane::kRegT0, 256},  // T0-T255
  {14634, simvane::kRegC0, 200},  // C0-C199
};
constexpr RegisterRun kFileRegs[] = {{15970, simvane::kRegF0, 8192}};  // F0-F8191
// clang-format on
constexpr size_t kC32Cell = 14834, kC32Count = 56;

struct Span {
  size_t first, end;
};

// Where the controller holds what one cell of the backup holds (mask 0: not compared).
CellWant CellOf(const uint8_t* image, size_t cell) {
  const auto word = [image](uint32_t at) { return uint16_t(image[at] | image[at + 1] << 8); };
  const auto bit = [image](uint32_t base, size_t n) { return (image[base + n / 8] >> (n % 8)) & 1; };
  if (cell < size_t(sys_backup::kBitCells)) {
    if (cell >= controller_road::kUnreadFirst && cell < controller_road::kUnreadEnd) return {0, 0};
    return {uint16_t(bit(simvane::kBitArea, cell) | bit(simvane::kDisableFlags, cell) << 4), 0x11};
  }
  if (cell == controller_road::kPortInUseCell) return {0, 0};
  const auto in = [cell](const auto& runs, CellWant& want, const uint8_t* img) {
    for (const RegisterRun& r : runs)
      if (cell >= r.cell && cell < r.cell + r.words) {
        const uint32_t at = r.offset + uint32_t(2 * (cell - r.cell));
        want = {uint16_t(img[at] | img[at + 1] << 8)};
        return true;
      }
    return false;
  };
  CellWant want;
  if (in(kGeneralRegs, want, image) || in(kSpecialRegs, want, image) || in(kTimerCounterRegs, want, image) ||
      in(kFileRegs, want, image))
    return want;
  if (cell >= kC32Cell && cell < kC32Cell + 2 * kC32Count) {
    // A 32-bit counter: its high word, then its low word.
    const uint32_t at = simvane::kRegC200 + uint32_t(4 * ((cell - kC32Cell) / 2));
    return {word((cell - kC32Cell) % 2 == 0 ? at + 2 : at)};
  }
  return {0, 0};
}

// The cell spans of the areas the backup dialog has checked.
std::vector<Span> ChosenSpans() {
  std::vector<Span> spans;
  const TFormPLCSysBackSet* set = FormPLCSysBackSet;
  if (set == nullptr) return spans;
  const auto chosen = [](const QCheckBox* box) {
    return box != nullptr && box->isChecked() && !box->isHidden();
  };
  if (chosen(set->LabelBackDiscr)) spans.push_back({0, size_t(sys_backup::kSpecialBitsFirst)});
  if (chosen(set->LabelBackSDiscr))
    spans.push_back({size_t(sys_backup::kSpecialBitsFirst), size_t(sys_backup::kBitCells)});
  if (chosen(set->LabelBackReg))
    for (const RegisterRun& r : kGeneralRegs) spans.push_back({r.cell, r.cell + r.words});
  if (chosen(set->LabelBackSReg))
    spans.push_back({kSpecialRegs[0].cell, kSpecialRegs[0].cell + kSpecialRegs[0].words});
  if (chosen(set->LabelBackTCReg)) spans.push_back({14378, kC32Cell + 2 * kC32Count});
  if (chosen(set->LabelBackFReg))
    spans.push_back({kFileRegs[0].cell, kFileRegs[0].cell + kFileRegs[0].words});
  return spans;
}

// The register file's words (a .xrd file) against the controller's R and D
// registers, block by block; what differs, told.
std::string RegisterFileDifferences(const std::string& path, const uint8_t* image) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<uint16_t> words(size_t(reg_backup::kBlocks) * reg_backup::kBlockWords);
  if (!reg_backup::Unpack(bytes.data(), bytes.size(), words.data())) return " the file " + path + " is short";
  // Blocks 0-59 R0-R3839, 60-107 R5000-R8071, 108-155 D0-D3071: the runs of kGeneralRegs but the last.
  std::vector<uint16_t> controller;
  for (size_t r = 0; r < 3; ++r)
    for (size_t i = 0; i < kGeneralRegs[r].words; ++i) {
      const uint32_t at = kGeneralRegs[r].offset + uint32_t(2 * i);
      controller.push_back(uint16_t(image[at] | image[at + 1] << 8));
    }
  return controller_road::CellDifferences(words, 0, controller.size(),
                                          [&controller](size_t cell) { return CellWant{controller[cell]}; });
}

}  // namespace

std::optional<Broken> BackupCells(const StepDone& step, const ControllerMemory& memory) {
  const bool backedUp = step.shown.contains(QString::fromUtf8(controller_road::kBackupDone));
  const bool restored = step.shown.contains(QString::fromUtf8(controller_road::kRestoreDone));
  const std::string item = step.name == "Menu" && !step.words.empty() ? step.words[0] : "";
  const bool system = item == "ActionReadSysToFile" || item == "ActionReadFileToSys";
  const bool registerFile = item == "ActionReadRegToFile" || item == "ActionReadFileToReg";
  if ((!backedUp && !restored) || (!system && !registerFile)) return std::nullopt;
  const std::optional<std::vector<uint8_t>> dump = memory();
  if (!dump || dump->size() < simvane::kProgramAreaSize + simvane::kRegImageSize) return std::nullopt;
  const uint8_t* image = dump->data() + simvane::kProgramAreaSize;
  if (registerFile) {
    const std::string told = RegisterFileDifferences(step.file.toStdString(), image);
    if (told.empty()) return std::nullopt;
    return Broken{"backup-cells", std::string(backedUp ? "after 备份完成! the register file "
                                                       : "after 还原完成! the controller ") +
                                      "differs from the " + (backedUp ? "controller:" : "file:") + told};
  }
  const std::vector<uint16_t>& table = PLC->SysBackupTable;
  for (const Span& s : ChosenSpans()) {
    const std::string told =
        controller_road::CellDifferences(table, s.first, std::min(s.end, table.size()) - s.first,
                                         [image](size_t cell) { return CellOf(image, cell); });
    if (!told.empty())
      return Broken{
          "backup-cells",
          std::string(backedUp ? "after 备份完成! the backup's" : "after 还原完成! the controller's") +
              " cells differ from the " + (backedUp ? "controller's" : "backup's") + ":" + told};
  }
  return std::nullopt;
}

}  // namespace sequences

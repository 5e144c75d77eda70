#include "SeqBackupCells.h"

#include <QLabel>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "frame/core/RegBackupFile.h"
#include "link/TFormPLCSysBack.h"
#include "model/SysBackupAreas.h"
#include "model/TTvPLC.h"
#include "simvane/Simvane.h"
#include "support/ControllerRoad.h"

namespace sequences {

namespace {

using controller_road::CellWant;
using controller_road::kSimulatorAreas;

struct Span {
  size_t first, end;
};

// The span of kSimulatorAreas' entries first to last.
Span AreaSpan(size_t first, size_t last) {
  return {kSimulatorAreas[first].cell, kSimulatorAreas[last].cell + kSimulatorAreas[last].words};
}

// What the controller holds for a cell of the backup (mask 0: not compared):
// the port in use is left as the controller has it.
CellWant CellOf(const uint8_t* image, size_t cell) {
  if (cell == controller_road::kPortInUseCell) return {0, 0};
  return controller_road::SimulatorCellOf(image, cell);
}

// The cell spans of the areas the transfer moved: the progress window's
// labels, which the backup takes from its area dialog and the restore from
// the file it read (a backup of fewer areas leaves the others' cells as an
// earlier transfer left them).
std::vector<Span> ChosenSpans(bool restored) {
  std::vector<Span> spans;
  const TFormPLCSysBack* moved = FormPLCSysBack;
  if (moved == nullptr) return spans;
  const auto chosen = [](const QLabel* label) { return label != nullptr && label->isEnabled(); };
  if (chosen(moved->LabelBackDiscr)) spans.push_back({0, size_t(sys_backup::kSpecialBitsFirst)});
  if (chosen(moved->LabelBackSDiscr))
    spans.push_back({size_t(sys_backup::kSpecialBitsFirst), size_t(sys_backup::kBitCells)});
  // R0-R3839, R5000-R8071, D0-D3071; D3072-D4095, which a restore writes
  // only from a backup that holds them.
  if (chosen(moved->LabelBackReg)) {
    spans.push_back(AreaSpan(0, 2));
    if (!restored || PLC->SysBackupHasHighD) spans.push_back(AreaSpan(6, 6));
  }
  if (chosen(moved->LabelBackSReg)) spans.push_back(AreaSpan(3, 3));
  if (chosen(moved->LabelBackTCReg))
    spans.push_back({kSimulatorAreas[4].cell,
                     controller_road::kSimulatorC32Cell + 2 * controller_road::kSimulatorC32Count});
  if (chosen(moved->LabelBackFReg)) spans.push_back(AreaSpan(7, 7));
  return spans;
}

// The register file's words (a .xrd file) against the controller's R and D
// registers, block by block; what differs, told.
std::string RegisterFileDifferences(const std::string& path, const uint8_t* image) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<uint16_t> words(size_t(reg_backup::kBlocks) * reg_backup::kBlockWords);
  if (!reg_backup::Unpack(bytes.data(), bytes.size(), words.data())) return " the file " + path + " is short";
  // Blocks 0-59 R0-R3839, 60-107 R5000-R8071, 108-155 D0-D3071: the first three areas.
  std::vector<uint16_t> controller;
  for (size_t r = 0; r < 3; ++r)
    for (size_t i = 0; i < kSimulatorAreas[r].words; ++i) {
      const uint32_t at = kSimulatorAreas[r].offset + uint32_t(2 * i);
      controller.push_back(uint16_t(image[at] | image[at + 1] << 8));
    }
  return controller_road::CellDifferences(words, 0, controller.size(),
                                          [&controller](size_t cell) { return CellWant{controller[cell]}; });
}

// The register file the step's transfer wrote or read: the last .xrd file
// chosen, unless a later dialog of the step chose it again (a project saved
// over it as the main window closed). A register backup the user stored
// under another suffix (over the project's own file, say) is not compared: a
// save of the project may take that file back without a dialog.
QString RegisterFileOf(const StepDone& step) {
  for (int i = int(step.files.size()) - 1; i >= 0; --i) {
    const QString& f = step.files[i];
    if (!f.endsWith(".xrd", Qt::CaseInsensitive)) continue;
    if (step.files.indexOf(f, i + 1) >= 0) return {};
    return f;
  }
  return {};
}

}  // namespace

std::optional<Broken> BackupCells(const StepDone& step, const ControllerMemory& memory) {
  const bool backedUp = step.shown.contains(QString::fromUtf8(controller_road::kBackupDone));
  const bool restored = step.shown.contains(QString::fromUtf8(controller_road::kRestoreDone));
  const std::string item = step.name == "Menu" && !step.words.empty() ? step.words[0] : "";
  const bool system = item == "ActionReadSysToFile" || item == "ActionReadFileToSys";
  // 系统还原 takes a register backup file too, and writes only its registers.
  const QString file = RegisterFileOf(step);
  const bool registerFile =
      !file.isEmpty() &&
      (item == "ActionReadRegToFile" || item == "ActionReadFileToReg" || item == "ActionReadFileToSys");
  if ((!backedUp && !restored) || (!system && !registerFile)) return std::nullopt;
  const std::optional<std::vector<uint8_t>> dump = memory();
  if (!dump || dump->size() < simvane::kProgramAreaSize + simvane::kRegImageSize) return std::nullopt;
  const uint8_t* image = dump->data() + simvane::kProgramAreaSize;
  if (registerFile) {
    const std::string told = RegisterFileDifferences(file.toStdString(), image);
    if (told.empty()) {
      std::printf("      register file compared\n");
      return std::nullopt;
    }
    return Broken{"backup-cells", std::string(backedUp ? "after 备份完成! the register file "
                                                       : "after 还原完成! the controller ") +
                                      "differs from the " + (backedUp ? "controller:" : "file:") + told};
  }
  const std::vector<uint16_t>& table = PLC->SysBackupTable;
  size_t compared = 0;
  for (const Span& s : ChosenSpans(restored)) {
    compared += s.end - s.first;
    const std::string told =
        controller_road::CellDifferences(table, s.first, std::min(s.end, table.size()) - s.first,
                                         [image](size_t cell) { return CellOf(image, cell); });
    if (!told.empty())
      return Broken{
          "backup-cells",
          std::string(backedUp ? "after 备份完成! the backup's" : "after 还原完成! the controller's") +
              " cells differ from the " + (backedUp ? "controller's" : "backup's") + ":" + told};
  }
  std::printf("      backup cells compared: %zu\n", compared);
  return std::nullopt;
}

}  // namespace sequences

#pragma once
// The backup and restore commands on the user's road with a controller
// (LinkRoad.h): the area, protection and description dialogs answered as a
// user answers them, the progress windows run in their own loops, a refused
// request watched until 取消, a register watched on a status page.
#include <QAbstractButton>
#include <QCheckBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "editor/dialogs/TFormInputName.h"
#include "frame/TFormFileDes.h"
#include "frame/TFormPLCSysBackPsw.h"
#include "frame/TFormPLCSysBackSet.h"
#include "frame/TFormProgress.h"
#include "link/TFormPLCSysBack.h"
#include "model/TTvPLC.h"
#include "monitor/StatusGridModel.h"
#include "monitor/TFormDockStatusPage.h"
#include "simvane/Simvane.h"
#include "support/LinkRoad.h"
#include "tvutil/OperandRef.h"
#include "tvutil/RefCodes.h"
#include "tvwin/BtnPanel.h"

namespace controller_road {

using link_road::LinkRoad;

inline constexpr const char* kRestoreDone = "还原完成!";
inline constexpr const char* kBackupDone = "备份完成!";

// SysBackupTable: the T and C contacts and TR bits (never read by the newer
// CPUs), then every cell the areas fill.
inline constexpr size_t kUnreadFirst = 512, kUnreadEnd = 1064, kBackupCells = 24162;
// R4146, the settings of port 1, the port the link uses: a restore leaves
// them as the controller has them.
inline constexpr size_t kPortInUseCell = 14050 + (4146 - 3840);

// What a cell should hold: the value of the bits in mask (0: not looked at).
struct CellWant {
  uint16_t value = 0, mask = 0xFFFF;
};

// The cells first to first + count of got that differ from what want says,
// told (the first four); empty when none do.
inline std::string CellDifferences(const std::vector<uint16_t>& got, size_t first, size_t count,
                                   const std::function<CellWant(size_t cell)>& want) {
  std::string told;
  int differ = 0;
  for (size_t cell = first; cell < first + count; ++cell) {
    const CellWant w = want(cell);
    if ((got[cell] & w.mask) == w.value) continue;
    if (differ++ < 4)
      told += " cell " + std::to_string(cell) + ": " + std::to_string(got[cell] & w.mask) +
              " != " + std::to_string(w.value) + ";";
  }
  return differ == 0 ? told : std::to_string(differ) + " cells differ:" + told;
}

// Where SysBackupTable's register cells lie in the simulated controller's
// register image: the first cell, the image offset of its word, the words.
struct SimulatorArea {
  size_t cell;
  uint32_t offset;
  size_t words;
};
// clang-format off
inline constexpr SimulatorArea kSimulatorAreas[] = {
  {4066,  simvane::kRegR0,            3840},  // R0-R3839
  {7906,  simvane::kRegR5000,         3072},  // R5000-R8071
  {10978, simvane::kRegD0,            3072},  // D0-D3071
  {14050, simvane::kRegR3840,         328},   // R3840-R4167
  {14378, simvane::kRegT0,            256},   // T0-T255
  {14634, simvane::kRegC0,            200},   // C0-C199
  {14946, simvane::kRegD0 + 2 * 3072, 1024},  // D3072-D4095
  {15970, simvane::kRegF0,            8192},  // F0-F8191
};
// clang-format on
// C200-C255, 32 bits each: two cells a counter, the high word first.
inline constexpr size_t kSimulatorC32Cell = 14834, kSimulatorC32Count = 56;

// What one cell of SysBackupTable holds when a backup read the simulated
// controller whose register image this is: a bit's value (bit 0) and disabled
// state (bit 4), a register's word. Mask 0 for the cells a newer CPU's backup
// leaves alone (the T and C contacts and the TR bits).
inline CellWant SimulatorCellOf(const uint8_t* image, size_t cell) {
  const auto word = [image](uint32_t at) { return uint16_t(image[at] | image[at + 1] << 8); };
  const auto bit = [image](uint32_t base, size_t n) { return (image[base + n / 8] >> (n % 8)) & 1; };
  if (cell < kSimulatorAreas[0].cell) {
    if (cell >= kUnreadFirst && cell < kUnreadEnd) return {0, 0};
    return {uint16_t(bit(simvane::kBitArea, cell) | bit(simvane::kDisableFlags, cell) << 4), 0x11};
  }
  for (const SimulatorArea& a : kSimulatorAreas)
    if (cell >= a.cell && cell < a.cell + a.words) return {word(a.offset + uint32_t(2 * (cell - a.cell)))};
  if (cell >= kSimulatorC32Cell && cell < kSimulatorC32Cell + 2 * kSimulatorC32Count) {
    const uint32_t at = simvane::kRegC200 + uint32_t(4 * ((cell - kSimulatorC32Cell) / 2));
    return {word((cell - kSimulatorC32Cell) % 2 == 0 ? at + 2 : at)};
  }
  return {0, 0};
}

// The text by which a controller of CPU type cpu names the element ref in a request.
inline std::string LinkTextOf(const char* ref, uint16_t cpu) {
  unsigned char type = 0;
  uint32_t number = 0;
  char text[16] = {};
  EXPECT_TRUE(StrToType(ref, type, number) && TypeToLinkStrVer(text, type, number, cpu)) << ref;
  return text;
}

class ControllerRoad : public LinkRoad {
 protected:
  void SetUp() override {
    LinkRoad::SetUp();
    answerDialog = [this](QDialog& d) { return AnswerBackupDialogs(d); };
  }

  // The register file the simulated controller starts with: every bit,
  // disable flag and register holding a value of its own, but for the
  // communication registers of the ports (the restore keeps the port in use
  // as the controller has it).
  void SeedRegisterFile() {
    std::vector<uint8_t>& image = seeded;
    image.assign(simvane::kRegImageSize, 0);
    for (uint32_t i = 0; i < simvane::kDisableFlags + 512; ++i) image[i] = uint8_t(i * 37 + 11 + (i >> 8));
    for (unsigned r : {4043u, 4044u, 4047u, 4050u, 4146u, 4158u, 4161u}) {
      const uint32_t at = simvane::kRegR3840 + 2 * (r - 3840);
      image[at] = image[at + 1] = 0;
    }
    std::ofstream(ProgramFile(simvane::kRegStatusFileName), std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
  }

  // 储存至PLC: the project written, the link online in this state (5 TCP).
  void Download(int state = 5) {
    ClickMenu(Form().MMFile, Form().ActionSaveAsToPLC, Form().MMSaveAs);
    ASSERT_EQ(Form().LinkState, state) << shown.join("|").toStdString();
  }
  // 联机至PLC, No to opening a project file: the controller read into a new project.
  void ReadController() {
    answers["是否开启对应专案档案?"] = QMessageBox::No;
    ClickMenu(Form().MMFile, Form().ActionOpenFromPLC, Form().MMOpen);
    ASSERT_EQ(Form().LinkState, 5) << shown.join("|").toStdString();
  }
  // 系统备份 of the areas given (all when none) into file, the program too
  // when asked; the progress window runs to its end.
  void Backup(const QString& file, bool program, std::vector<QCheckBox*> areas = {}) {
    backupProgram_ = program;
    backupAreas_ = std::move(areas);
    shown.clear();
    WithFile(file, [this] { ClickPlc(Form().ActionReadSysToFile); });
    EXPECT_EQ(shown, QStringList{QString::fromUtf8(kBackupDone)}) << Dialogs.join("|").toStdString();
  }
  // 系统还原 of file, No to running the controller afterwards.
  void Restore(const QString& file) {
    answers["请确认PLC是否要执行运转!"] = QMessageBox::No;
    shown.clear();
    WithFile(file, [this] { ClickPlc(Form().ActionReadFileToSys); });
  }
  // The file dialogs choose file while work runs.
  void WithFile(const QString& file, const std::function<void()>& work) {
    const QString project = FilePath;
    FilePath = file;
    work();
    FilePath = project;
  }

  // The backup's and the restore's dialogs: the area choice (only the areas
  // asked checked, by mouse), no protection, a description; the
  // progress window in its own loop, watched when the test asks.
  int AnswerBackupDialogs(QDialog& d) {
    if (auto* set = dynamic_cast<TFormPLCSysBackSet*>(&d)) {
      for (QCheckBox* box : set->findChildren<QCheckBox*>()) {
        // A box the controller has no area for is hidden, and left out.
        if (box->isHidden()) {
          EXPECT_FALSE(box->isChecked()) << box->text().toStdString();
          continue;
        }
        const bool wanted = box == set->LabelBackLad
                                ? backupProgram_
                                : box == set->LabelBackPLCSys || backupAreas_.empty() ||
                                      std::count(backupAreas_.begin(), backupAreas_.end(), box) > 0;
        // A click on the box itself, at the left of its text.
        if (box->isVisible() && box->isChecked() != wanted)
          QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        EXPECT_EQ(box->isChecked(), wanted) << box->text().toStdString();
      }
      QTest::mouseClick(set->TvBtnPanel1->OkButton(), Qt::LeftButton);
      return set->result();
    }
    if (auto* psw = dynamic_cast<TFormPLCSysBackPsw*>(&d)) {
      EXPECT_TRUE(psw->RadioButton1->isChecked()) << "不保护";
      QTest::mouseClick(psw->TvBtnPanel1->OkButton(), Qt::LeftButton);
      return psw->result();
    }
    if (auto* des = dynamic_cast<TFormFileDes*>(&d)) {
      if (!des->Memo1->isReadOnly()) QTest::keyClicks(des->Memo1, "road");
      QTest::mouseClick(des->TvBtnPanel1->OkButton(), Qt::LeftButton);
      return des->result();
    }
    if (auto* progress = dynamic_cast<TFormPLCSysBack*>(&d)) return RunProgress(d, *progress->BitBtnCancel);
    if (auto* progress = dynamic_cast<TFormProgress*>(&d)) return RunProgress(d, *progress->BitBtnCancel);
    return -1;
  }
  // A progress window in its own loop, watched when the test asks.
  int RunProgress(QDialog& d, QAbstractButton& cancel) {
    if (watchProgress)
      QTimer::singleShot(0, &d, [watch = std::move(watchProgress), &d, &cancel] { watch(d, cancel); });
    watchProgress = nullptr;
    return RunTransferWindow(d, cancel);
  }

  // A status page added from the Project menu with R100 typed into its first
  // row, as a user watches a register: the link asks for it from now on.
  void WatchR100OnAStatusPage() {
    ASSERT_NO_FATAL_FAILURE(AddStatusPageWith("R100"));
    ASSERT_TRUE(QTest::qWaitFor([] { return PLC->MonitorRefs.IndexOf("R100") >= 0; }, 3000));
  }

  // The next progress window: once a request of its transfer has been
  // refused (refused_), the link's clock ticks past; the window still shows,
  // at the same step and with no message (stood_); then the user cancels.
  void CancelWhenRefused() {
    watchProgress = [this](QDialog& w, QAbstractButton& cancel) {
      refused_ = QTest::qWaitFor([] { return PLC->ErrorDigit == 1 && !PLC->AwaitingReply; }, 5000);
      const uint8_t job = PLC->Job;
      QTest::qWait(1500);
      stood_ = w.isVisible() && PLC->Job == job && shown.isEmpty();
      QTest::mouseClick(&cancel, Qt::LeftButton);
    };
  }

  // Runs while the next progress window shows, when set: the window and its 取消.
  std::function<void(QDialog&, QAbstractButton&)> watchProgress;
  // The register image SeedRegisterFile gave the simulated controller.
  std::vector<uint8_t> seeded;
  QTemporaryDir files;
  bool backupProgram_ = false;
  std::vector<QCheckBox*> backupAreas_;
  bool refused_ = false, stood_ = false;
};

}  // namespace controller_road

// The comparisons of the project with the connected controller: its program
// memory read into SpareMem (CompareMem) and compared with the project image
// (CompareImages, CompareReport), and its registers compared with those a
// register backup file put into SysBackupTable.
#include <algorithm>
#include <cstring>

#include "model/CompareReport.h"
#include "model/ImageLayout.h"
#include "model/TTvPLC.h"
#include "model/TextFormat.h"
#include "platform/StringTable.h"
#include "tvutil/MsgBox.h"

namespace {

// Controller types from this value up take the new-layout path: 256-byte blocks, byte addresses
// and no program sum check. Lower types take the older path.
constexpr uint16_t kNewCpuFamily = 1024;
constexpr int kCompareCaption = 1060, kSameProgram = 1061, kRegisterCaption = 1062;
constexpr int kBadProgramSum = 1186, kRorSizeDiffers = 1187, kRegisterDiff = 4449, kByteDiffTrace = 4475;
constexpr uint32_t kNewBlock = 256, kOldBlock = 128;
// The older layout's system block: code-size mark, sub-program mark, the
// password text (backwards), the program sum and the last summed byte.
constexpr uint32_t kOldCodeMark = 0x67A7, kOldSubMark = 0x67AD, kOldPasswordLast = 0x67F9;
constexpr uint32_t kOldPasswordFirst = 0x67F4, kOldSumLast = 0x67FA, kOldSum = 0x67FB;
constexpr uint8_t kSubPasswordMark = 0xA5;
constexpr int kProgramPassword = 0, kSubPassword = 2;
// An older controller's program area by its code size, and the refusals of
// a project of the other size ("project 13K, controller 8K" and the reverse).
constexpr uint16_t kOldExtStart = 256, kOldStart = 10240;
// Both older areas end at 0x6800: 0x100 + 0x6700 and 0x2800 + 0x4000. So either read also brings
// in the system block with the marks, the password and the sum.
constexpr uint32_t kOldExtLength = 0x6700, kOldLength = 0x4000, kNewLength = 0x10000;
constexpr int kProjectLarger = 1058, kProjectSmaller = 1059;

// The older controller's password text: from its last byte down, ending
// before the first space.
AnsiString OldPasswordText(const uint8_t* image) {
  // The address is tested before the byte is read, and the text has at most six characters, 0x67F9
  // down to 0x67F4. With 'A' at 0x67F9, 'B' at 0x67F8 and a space at 0x67F7 the result is "AB"; a
  // space at 0x67F9 gives an empty text, which the caller takes as no password.
  AnsiString text;
  for (uint32_t a = kOldPasswordLast; a >= kOldPasswordFirst && image[a] != ' '; --a) text += char(image[a]);
  return text;
}

// One area of the register comparison.
struct RegArea {
  // Selects the area: its values are compared only if this row is enabled in the form.
  SysBackArea label;
  bool newCpuOnly;
  const char* ref;
  int words;
  // The areas lie in the table without gaps, so changing one size moves those behind it. R0 takes
  // cells 4066 to 7905 and R5000 begins at 7906; the last area, F0, ends at cell 24041.
  size_t cell;   // first cell in SysBackupTable
  // With a step of 2, the 56 values from C200 span 112 cells, 14834 to 14945, just before D3072 at
  // 14946.
  int cellStep;  // cells per value (2 for the 32-bit counters)
  const char* name;
  int nameBase;
};
// clang-format off
constexpr RegArea kRegAreas[] = {
  {SysBackArea::Registers,        false, "R0",    3840,  4066, 1, "R%04d",   0},
  {SysBackArea::Registers,        false, "D0",    3072, 10978, 1, "D%04d",   0},
  {SysBackArea::Registers,        false, "R5000", 3072,  7906, 1, "R%04d",   5000},
  {SysBackArea::Registers,        true,  "D3072", 1024, 14946, 1, "D%04d",   3072},
  {SysBackArea::SpecialRegisters, false, "R3840",  328, 14050, 1, "R%04d",   3840},
  {SysBackArea::TimerCounter,     false, "T0",     256, 14378, 1, "TMR%03d", 0},
  {SysBackArea::TimerCounter,     false, "C0",     200, 14634, 1, "CTR%03d", 0},
  {SysBackArea::TimerCounter,     false, "C200",    56, 14834, 2, "CTR%03d", 200},
  {SysBackArea::FileRegisters,    true,  "F0",    8072, 15970, 1, "F%04d",   0},
};
// clang-format on

}  // namespace

// On false, start and length are unwritten and no memory should be read with them. An older
// controller is asked for its code size first, because a project of the other size has its program
// in a different area and cannot be compared address by address.
bool TTvPLC::GetProgramArea(uint16_t& start, uint32_t& length) {
  if (cpuType_ >= kNewCpuFamily) {
    start = 0;
    length = kNewLength;
    return true;
  }
  bool large = false;
  if (!ReadPLCCodeMarker(large)) return false;
  const bool ext = IsExtCodeArea();
  if (ext != large) {
    ShowBox(ext ? kProjectLarger : kProjectSmaller, kCompareCaption, MB_OK | MB_ICONSTOP);
    return false;
  }
  start = ext ? kOldExtStart : kOldStart;
  length = ext ? kOldExtLength : kOldLength;
  return true;
}

// Bytes are stored at their controller address, not from the buffer's beginning, so the buffer
// must cover the whole image. After a failure it may be partly filled and must not be compared.
bool TTvPLC::ReadPLCMemory(uint16_t cpuType, uint16_t start, uint8_t* buffer, uint32_t length) {
  ModelLinkForms& forms = *host_.linkForms;
  forms.ShowCompareProgress(kCompareCaption);
  forms.SetCompareProgress(0);
  // Each early exit goes through here, so the progress window does not stay open after a cancel or
  // a failed read.
  const auto fail = [&] {
    forms.CloseCompareProgress();
    return false;
  };
  const AnsiString access = AccessText();
  if (cpuType >= kNewCpuFamily) {
    const uint32_t n = std::max<uint32_t>(length / kNewBlock, 1);
    // The extra pass at i == n fetches the remainder. For 0x10000 bytes n is 256 and the remainder
    // 0, so the loop breaks there; for 600 bytes, two full blocks are followed by one of 88.
    for (uint32_t i = 0; i <= n; ++i) {
      if (forms.CompareCancelled()) return fail();
      forms.SetCompareProgress(int(i * 100 / n));
      const uint32_t count = i == n ? length % kNewBlock : kNewBlock;
      if (count == 0) break;
      const uint16_t address = uint16_t(start + i * kNewBlock);
      // The count field has two hex digits, which cannot hold 256, so a full block sends 00 there;
      // 88 bytes send 58.
      const AnsiString body = count == kNewBlock ? Format("11%s1000%04X", access.c_str(), address)
                                                 : Format("11%s1%02X0%04X", access.c_str(), count, address);
      if (!SendAndWait(body.data(), int(body.size()), true, false)) return fail();
      // The last three characters of the reply are kept out of the data. The floor at 0 stops a
      // shorter reply from becoming a huge size_t.
      const size_t end = size_t(std::max(LastReplyLen - 3, 0));
      for (uint32_t k = 0; k < count && address + k < TPLCMem::kImageSize; ++k) {
        const int b = link_frame::HexByteAt(LastReply, end, link_frame::kReplyData + 2 * size_t(k));
        // A byte that cannot be read fails the whole transfer; skipping it would leave a gap that
        // later shows up as a program difference.
        if (b < 0) return fail();
        buffer[address + k] = uint8_t(b);
      }
    }
  } else {
    // Older controllers are asked by block number counted from the program start, not by address.
    // With start and ProgramStart both 256 and a length of 0x6700, blocks 0 to 205 fill addresses
    // 0x100 to 0x67FF.
    const uint32_t programStart = ProjectMem->ProgramStart;
    const uint32_t n = length / kOldBlock;
    const uint32_t first = start > programStart ? (start - programStart) / kOldBlock : 0;
    for (uint32_t i = 0; i < n; ++i) {
      if (forms.CompareCancelled()) return fail();
      forms.SetCompareProgress(int(i * 100 / n));
      const AnsiString body = Format(IsExtCodeArea() ? "0B%02X" : "04%02X", first + i);
      if (!SendAndWait(body.data(), int(body.size()), true, false)) return fail();
      const size_t end = size_t(std::max(LastReplyLen - 3, 0));
      const uint32_t at = programStart + i * kOldBlock;
      for (uint32_t k = 0; k < kOldBlock && at + k < TPLCMem::kImageSize; ++k) {
        const int b = link_frame::HexByteAt(LastReply, end, link_frame::kReplyData + 2 * size_t(k));
        if (b < 0) return fail();
        buffer[at + k] = uint8_t(b);
      }
    }
  }
  forms.CloseCompareProgress();
  return true;
}

std::vector<AnsiString> TTvPLC::NetDiffLines(const plc_compare::CompareOutcome& outcome, bool sub) const {
  // Addresses are looked up in this project's units, so the lines carry the project's unit names.
  // An address in none of them returns false and leaves where untouched.
  const auto lookup = [this, sub](uint16_t address, plc_compare::NetLocation& where) {
    int index = 0;
    const TTvSection* section =
        sub ? FindSubNetByAddress(address, index) : FindMainNetByAddress(address, index);
    if (section == nullptr) return false;
    where = {section->Name, index, int(section->Nets.size())};
    return true;
  };
  return sub ? plc_compare::NetworkLines(outcome.subRecords, outcome.result.subNets, outcome.projectSub,
                                         lookup)
             : plc_compare::NetworkLines(outcome.mainRecords, outcome.result.mainNets, outcome.projectMain,
                                         lookup);
}

// The buffer is one filled by ReadPLCMemory and must be a full image long, since all of it is
// copied whatever length says. Sum, passwords and ROR size are settled before the images are
// compared; a refusal there returns early and leaves CompareResult as it was.
void TTvPLC::CompareLadderWithPLC(uint16_t cpuType, const uint8_t* buffer, uint32_t length, uint16_t start) {
  TPLCMem& project = *ProjectMem;
  TPLCMem& spare = *CompareMem;
  bool plcSubProtected = false;
  if (cpuType < kNewCpuFamily) {
    spare.Init(64, 0x3F0);
    std::memcpy(spare.Image, buffer, TPLCMem::kImageSize);
    // The program start has to be right before GetRORSize is called below, because the old
    // layout's ROR size depends on it.
    if (spare.Image[kOldCodeMark] == 'T' || spare.Image[kOldCodeMark] == 'V') spare.ProgramStart = 256;
    uint8_t sum = 0;
    // The sum is kept modulo 256 and runs from start up to the byte just before the stored one: a
    // total of 0x1234 must find 0x34 at 0x67FB. A mismatch ends the comparison before a password
    // is asked for.
    for (uint32_t a = start; a <= kOldSumLast; ++a) sum = uint8_t(sum + spare.Image[a]);
    if (sum != spare.Image[kOldSum]) {
      host_.notices->ShowBox(LoadStr(kBadProgramSum), kCompareCaption, MB_OK | MB_ICONSTOP);
      return;
    }
    const AnsiString password = OldPasswordText(spare.Image);
    if (!password.empty()) {
      // With the mark set the password covers only the subroutines, so a refusal hides them and
      // the main program is still compared. Without it the password covers the whole program and a
      // refusal ends the comparison.
      if (spare.Image[kOldSubMark] == kSubPasswordMark) {
        plcSubProtected = !EnterPLCPassword(kSubPassword, true, password);
      } else if (!EnterPLCPassword(kProgramPassword, true, password)) {
        return;
      }
    }
    if (project.GetRORSize() != spare.GetRORSize()) {
      host_.notices->ShowBox(FormatStrId(kRorSizeDiffers, project.GetRORSize(), spare.GetRORSize()),
                             kCompareCaption, MB_OK);
      return;
    }
  } else {
    // Types 0x400 to 0x4FF are all set up as 0x400, while those from 0x500 up keep their own
    // value.
    spare.Init(64, cpuType < 0x500 ? uint16_t(0x400) : cpuType);
    std::memcpy(spare.Image, buffer, TPLCMem::kImageSize);
    // The two passwords act differently here too: failing the program password stops everything,
    // failing the subroutine password only marks the subroutines as protected.
    if (!spare.GetPassword(kProgramPassword).empty() && !EnterPLCPassword(kProgramPassword, true, "")) return;
    if (!spare.GetPassword(kSubPassword).empty() && !EnterPLCPassword(kSubPassword, true, ""))
      plcSubProtected = true;
  }
  // The project's side is judged by its flags, without asking for a password. The old layout has
  // no flag for subroutines, so it needs flag 0 together with the mark byte.
  const bool projectSubProtected = project.IsNewLayout() ? PasswordFlags[kSubPassword]
                                                         : PasswordFlags[kProgramPassword] &&
                                                               project.Image[kOldSubMark] == kSubPasswordMark;

  plc_compare::CompareOutcome outcome;
  plc_compare::CompareInput input{
      project, spare, cpuType, start, length, projectSubProtected || plcSubProtected, {}};
  // Outside debug mode onByte stays empty and no trace lines are written.
  if (host_.linkForms->DebugMode())
    input.onByte = [this](uint16_t a, uint8_t mine, uint8_t theirs) {
      host_.linkForms->AddTraceLine(FormatStrId(kByteDiffTrace, a, mine, theirs));
    };
  plc_compare::CompareImages(input, outcome);
  // Stored before the test for differences, so CompareResult also describes a comparison that
  // found none.
  CompareResult = outcome.result;
  if (!outcome.different) {
    host_.notices->ShowBox(LoadStr(kSameProgram), kCompareCaption, MB_OK | MB_ICONINFORMATION);
    return;
  }
  const std::vector<AnsiString> mainLines = NetDiffLines(outcome, false);
  // If either side protects its subroutines, a single line saying which takes the place of the
  // network lines, so nothing about their contents is shown.
  const std::vector<AnsiString> subLines =
      CompareResult.subProtected
          ? std::vector<AnsiString>{plc_compare::SubProtectLine(projectSubProtected, plcSubProtected)}
          : NetDiffLines(outcome, true);
  const std::vector<AnsiString> report =
      plc_compare::BuildCompareReport(CompareResult, project, spare, mainLines, subLines);
  host_.linkForms->ShowCompareSummary(plc_compare::SummaryCounts(CompareResult), report);
}

// True means that the selected areas were read to the end, whether or not they differ. A cancel or
// a failed read gives false and an empty RegCompareLines, so a partial list is not taken for a
// result. SysBackupTable must already be filled, up to the last cell of the areas in use.
bool TTvPLC::CompareRegistersWithPLC() {
  ModelLinkForms& forms = *host_.linkForms;
  forms.ShowCompareProgress(kRegisterCaption);
  forms.SetCompareProgress(0);
  RegCompareLines.clear();
  const bool newer = cpuType_ >= kNewCpuFamily;
  std::vector<const RegArea*> areas;
  int total = 0;
  for (const RegArea& area : kRegAreas)
    // D3072-D4095 share the general registers' row but not every backup holds them.
    if (forms.SysBackAreaEnabled(area.label) && (newer || !area.newCpuOnly) &&
        (std::strcmp(area.ref, "D3072") != 0 || SysBackupHasHighD)) {
      areas.push_back(&area);
      // Progress is weighed by values, not by areas: with R0 and D0 alone, finishing R0 shows 3840
      // * 100 / 6912 = 55 percent.
      total += area.words;
    }
  int done = 0;
  for (const RegArea* area : areas) {
    if (forms.CompareCancelled()) {
      forms.CloseCompareProgress();
      RegCompareLines.clear();
      return false;
    }
    std::vector<uint16_t> words(size_t(area->words));
    // A read that fails ends the comparison as a cancel does: no stale words become differences.
    if (!ReadRegisters(area->ref, words.data(), true, true, area->words)) {
      forms.CloseCompareProgress();
      RegCompareLines.clear();
      return false;
    }
    for (int n = 0; n < area->words; ++n) {
      // For n = 5 in the C200 area this reads cell 14834 + 10 = 14844, and a difference is listed
      // as CTR205.
      const uint16_t stored = SysBackupTable[area->cell + size_t(n * area->cellStep)];
      if (stored != words[size_t(n)])
        RegCompareLines.push_back(FormatStrId(kRegisterDiff, Format(area->name, n + area->nameBase).c_str(),
                                              stored, words[size_t(n)]));
    }
    done += area->words;
    forms.SetCompareProgress(total == 0 ? 100 : done * 100 / total);
  }
  // A cancel during the last area is caught here, as the loop tests for it only before a read.
  if (forms.CompareCancelled()) {
    forms.CloseCompareProgress();
    RegCompareLines.clear();
    return false;
  }
  forms.CloseCompareProgress();
  if (RegCompareLines.empty())
    host_.notices->ShowBox(LoadStr(kSameProgram), kCompareCaption, MB_OK | MB_ICONINFORMATION);
  else
    forms.ShowRegisterDiffs(RegCompareLines);
  return true;
}

// Works in place, so a second call undoes the first; it must run exactly once per loaded table.
// The table needs at least 15970 cells, as the indices are not checked.
void SwapRegImageBytes(TTvPLC& plc) {
  std::vector<uint16_t>& t = plc.SysBackupTable;
  const auto swapRun = [&t](size_t first, size_t count) {
    // 0x1234 becomes 0x3412; the cast drops the bits that the shift pushes above the low 16.
    for (size_t i = first; i < first + count; ++i) t[i] = uint16_t(t[i] << 8 | t[i] >> 8);
  };
  // The three areas lie side by side, 3840 + 3072 + 3072 = 9984 cells, so one run covers them.
  // Special registers, timers and counters lie between the two runs and keep their byte order, as
  // do the file registers behind them.
  swapRun(4066, 9984);   // R0-R3839, R5000-R8071, D0-D3071
  swapRun(14946, 1024);  // D3072-D4095
}

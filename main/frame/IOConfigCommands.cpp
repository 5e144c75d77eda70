// The Project menu's controller configuration: the main unit's I/O
// configuration, the memory allocation and the read-only register table.
// While connected, a changed configuration goes to the controller at once.
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QValidator>
#include <algorithm>
#include <cstdlib>

#include "editor/dialogs/TFormInputName.h"
#include "editor/dialogs/UpperCaseEdit.h"
#include "frame/TQuillon.h"
#include "frame/core/IOConfigWords.h"
#include "frame/core/ModuleCodeBlock.h"
#include "frame/core/RorTableMarks.h"
#include "hardware/TFormIOSel.h"
#include "hardware/TFormMemAllocation.h"
#include "model/ImageBytes.h"
#include "model/TTvPLC.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "quillcore/Quillcore18.h"
#include "tables/TFormROR.h"
#include "tables/core/RorWords.h"
#include "tviocfg/IOConfig.h"
#include "tvutil/MsgBox.h"
#include "widgets/CommandForms.h"
#include "widgets/ModalHook.h"

namespace {

constexpr int kCaptionROR = 4087;      // "只读缓存器"
constexpr int kLabelRORCount = 1179;   // "设定ROR数量"
constexpr int kTextRORTooMany = 1079;  // "ROR使用超过%d个"
constexpr int kAskRORSize = 4106;      // "只读缓存器数量未设定,是否要设定?"
constexpr int kRORLimit500 = 256;
constexpr TModifyKind kConfigArea = '1';
constexpr uint8_t kTCPLink = 5;

bool Family500(const TPLCMem& m) { return m.OSVersion >= 0x500 && m.OSVersion < 0x550; }

// The OEM title of a title key of the generation table.
AnsiString IOTitle(const TOemNaming& oem, const char* key) {
  if (key == nullptr) return {};
  const std::pair<const char*, const AnsiString*> titles[] = {
      {"IOTitleMsgVksMA", &oem.IOTitleVksMA},
      {"IOTitleMsgVksMC", &oem.IOTitleVksMC},
      {"IOTitleMsgJqzM", &oem.IOTitleJqzM},
      {"IOTitleMsgJqM", &oem.IOTitleJqM},
  };
  for (const auto& [name, text] : titles)
    if (AnsiString(name) == key) return *text;
  return {};
}

// Reads count registers into words only when every one of them came.
void ReadInto(ModelLink& link, const AnsiString& ref, uint16_t* words, int count) {
  std::vector<uint16_t> got(size_t(count), 0);
  if (link.ReadRegisters(ref, got.data(), count)) std::copy(got.begin(), got.end(), words);
}

// The configuration registers as the controller holds them.
void ReadConfigRegisters(ModelLink& link, TIOConfigSet& set) {
  uint16_t* r = set.Regs.data();
  const uint16_t ref1 = IOBlockRef(set, 1), ref2 = IOBlockRef(set, 2), ref3 = IOBlockRef(set, 3);
  if (!IsNoneRef(ref1)) {
    ReadInto(link, RefText(ref1), r + ioregs::kBlock1, 16);
    ReadInto(link, "R4009", r + ioregs::kR4009, 1);
    ReadInto(link, "R4015", r + ioregs::kR4015, 1);
  }
  ReadInto(link, "D4006", r + ioregs::kAnalog, ioregs::kAnalogWords);
  if (!IsNoneRef(ref2)) ReadInto(link, RefText(ref2), r + ioregs::kBlock2, 20);
  if (!IsNoneRef(ref3)) ReadInto(link, RefText(ref3), r + ioregs::kBlock3, 7);
}

// A project module begins with one of the analog modules' names.
bool AnalogModuleListed(const TQuillon& form) {
  const TSpecialModule analog[] = {smVks6AD,   smVks4PT,    smVks4A2D,  smVks2ATC4,
                                   smVks2A4TC, smVks2ARTD4, smVks2A4RTD};
  for (const TModuleEntry& e : *form.IOModules) {
    const AnsiString name = ModuleEntryText(e);
    for (TSpecialModule m : analog) {
      const AnsiString head = form.Naming.SpecialModules[m].Get();
      if (!head.empty() && name.compare(0, head.size(), head) == 0) return true;
    }
  }
  return false;
}

}  // namespace

bool TQuillon::RunIOConfigDialog(uint8_t generation, TIOConfigSet& set, const AnsiString& title) {
  IoModuleList modules;
  for (const TModuleEntry& e : *IOModules) modules.push_back(ModuleEntryText(e));
  IoModuleNames names;
  for (const TModuleEntry& e : *SpecialModuleNames)
    names.push_back({ModuleEntryText(e), ModuleEntryText(e, kShownNameOffset)});
  if (IOConfigDialog)
    return IOConfigDialog(generation, set.Block1.data(), set.Block2.data(), set.Regs.data(), &modules, &names,
                          title);
  return IOConfig(generation, set.Block1.data(), set.Block2.data(), set.Regs.data(), &modules, &names, title);
}

void TQuillon::ActionIOConfigExecute() {
  if (!CommandLink->CheckRunEditDone() || !CheckProgramPassword(nullptr, false, false)) return;
  ModelLink& link = *PLC->Host().link;
  bool readBack = true;
  // Only a difference in analog (temperature or A/D) modules asks which list
  // the configuration follows: their registers depend on it.
  bool analogDifference = false;
  if (link.Connected() && FormDockProjView && FormDockProjView->CompareModuleLists(false, analogDifference) &&
      analogDifference) {
    TFormIOSel& choice = FormOf(FormIOSel);
    if (ExecModal(choice) != QDialog::Accepted) return;
    if (choice.RadioButtonFromPLCIO->isChecked())
      ActionSamePLCModulExecute();
    else
      readBack = false;
  }

  TPLCMem& m = *PLC->ProjectMem;
  TIOConfigSet set = ReadIOConfig(m);
  if (m.IsNewLayout() && link.Connected() && readBack) ReadConfigRegisters(link, set);
  const TIOConfigSet before = set;
  const auto generation = IOConfigGenerationOf(m.ModelClass, m.OSVersion);
  if (!generation) return;
  if (!RunIOConfigDialog(generation->Generation, set, IOTitle(Naming.Oem, generation->TitleKey))) return;
  if (!CommandLink->CheckEditPort(true)) return;

  if (m.IsNewLayout()) {
    ApplyAnalogRule(set, AnalogModuleListed(*this));
    if (IOConfigChanged(before, set, Family500(m)) && !CommandLink->CheckRunEdit()) return;
  } else if (!CommandLink->CheckRunEdit()) {
    return;
  }

  WriteIOConfig(set, m);
  if (!link.Connected()) {
    if (m.IsNewLayout())
      for (const TIORegisterWrite& w : IOConfigBlockWrites(set))
        StoreRORWords(m, w.Ref, set.Regs.data() + w.First, w.Count);
  } else if (!m.IsNewLayout() || !PLC->HoldBackChange()) {
    // Each segment carries the project's sums, which count a change the
    // controller lacks: held back, the configuration stays the project's
    // until the next link compares the two.
    bool segmentsTaken = true;
    PLC->TellRefusedWrite([&] {
      if (!m.IsNewLayout()) return link.WriteSystemBlock(2);
      // After a write not taken nothing more goes: a later segment's sums
      // would count bytes the controller does not hold.
      for (const TIOSegment& s : IOConfigSegments(LinkState == kTCPLink)) {
        segmentsTaken = bool(CommandLink->WriteIOModuleConfig(s.Offset, s.Count));
        if (!segmentsTaken) return false;
      }
      for (const TIORegisterWrite& w : IOConfigRegisterWrites(set))
        if (!CommandLink->WriteRegisters(w.Ref, set.Regs.data() + w.First, w.Count)) return false;
      return true;
    });
    if (!segmentsTaken && link.Connected()) PLC->ChangeNotTaken = true;
  }
  SetPLCCode(CodeWords(m.Image), m.GetMemWords());
  SetModified(true, kConfigArea);
}

void TQuillon::ActionMemAllocationExecute() {
  if (!CommandLink->CheckEditPort(true) || !CommandLink->CheckRunEditDone() ||
      !CheckProgramPassword(nullptr, false, false))
    return;
  TPLCMem& m = *PLC->ProjectMem;
  ModelLink& link = *PLC->Host().link;
  if (Family500(m)) {
    TFormInputName& form = FormOf(FormInputName);
    form.setWindowTitle(QString::fromStdString(LoadStrUtf8(kCaptionROR)));
    form.LabelName->setText(QString::fromStdString(LoadStrUtf8(kLabelRORCount)));
    form.EditName->setText(QString::number(m.GetRORSize()));
    MakeUpperCaseEdit(form.EditName);
    const int answer = ExecModal(form);
    // The shared entry returns to its normal case whatever the answer.
    const QValidator* upper = form.EditName->validator();
    form.EditName->setValidator(nullptr);
    delete upper;
    if (answer != QDialog::Accepted) return;
    bool number = false;
    const uint32_t size = form.EditName->text().trimmed().toUInt(&number);
    if (!number || size > kRORLimit500) {
      MsgBoxStr(Format(LoadStr(kTextRORTooMany).c_str(), kRORLimit500), kCaptionROR, MB_OK | MB_ICONSTOP);
      return;
    }
    m.SetRORSize(uint16_t(size));
    RORSize = m.GetRORSize();
    ShowRegisterInformation();
    const bool smallTimers = link.Connected() && link.CPUType() >= 0x500 && link.CPUType() <= 0x535;
    m.SetTimer01Count(smallTimers ? 64 : 150);
    PLC->ClearUnusedROR();
    if (link.Connected()) PLC->WriteProgramToPLC();
    SetPLCCode(CodeWords(m.Image), m.GetMemWords());
    SetModified(true, kConfigArea);
    return;
  }

  TFormMemAllocation& form = FormOf(FormMemAllocation);
  form.SetInCoilCnt(m.GetRetentiveMCount());
  form.SetStepCoilCnt(m.GetRetentiveSCount());
  form.SetTimer_01Cnt(m.GetTimer001Count());
  form.SetTimer_1Cnt(m.GetTimer01Count());
  form.SetCount16Cnt(m.GetRetentiveC16Count());
  form.SetCount32Cnt(m.GetRetentiveC32Count());
  form.SetDataRegCnt(m.GetRetentiveRCount());
  form.SetReadOnlyCnt(m.GetRORSize());
  if (ExecModal(form) != QDialog::Accepted || !CommandLink->CheckRunEdit()) return;
  const int counts[] = {form.GetInCoilCnt(),  form.GetStepCoilCnt(), form.GetTimer_01Cnt(),
                        form.GetTimer_1Cnt(), form.GetCount16Cnt(),  form.GetCount32Cnt(),
                        form.GetDataRegCnt(), form.GetReadOnlyCnt()};
  // The form's OK refuses an invalid count; a stray one changes nothing.
  if (std::any_of(std::begin(counts), std::end(counts), [](int n) { return n < 0 || n > 0xFFFF; })) return;
  const MemAllocInf inf{uint16_t(counts[0]), uint16_t(counts[1]), uint16_t(counts[2]), uint16_t(counts[3]),
                        uint16_t(counts[4]), uint16_t(counts[5]), uint16_t(counts[6]), uint16_t(counts[7])};
  PLC->ApplyMemAllocation(inf);
  SetPLCCode(CodeWords(m.Image), m.GetMemWords());
  RORSize = m.GetRORSize();
  SetModified(true, kConfigArea);
  ShowRegisterInformation();
}

void TQuillon::ActionRORExecute() {
  if (!CommandLink->CheckEditPort(true) || !CommandLink->CheckRunEditDone() ||
      !CheckProgramPassword(nullptr, false, false))
    return;
  TPLCMem& m = *PLC->ProjectMem;
  if (m.GetRORSize() == 0) {
    if (MsgBox(kAskRORSize, kCaptionROR, MB_YESNO | MB_ICONEXCLAMATION) == IDYES)
      ActionMemAllocationExecute();
    if (m.GetRORSize() == 0) return;
  }
  RORMarks.assign(kRORMarks, false);
  for (int i = 0; i < Tables.Count(); ++i) {
    TTableInf& table = *Tables.Items(i);
    const int bytes = int(table.Data.GetSize());
    // Every R register table's words reach the mirror; the editor is told
    // which of its rows a table covers, also of one that only begins or ends
    // among them.
    if (!IsRRegisterRef(table.Ref) || bytes <= 4) continue;
    PLC->SetValueBlock(table.Ref, table.Data.Memory() + 4, bytes - 4);
    MarkRORWords(RORMarks, table.Ref, (bytes - 4 + 1) / 2);
  }
  TFormROR& editor = FormOf(FormROR);
  editor.Prepare(*formsHosts_, m, RORMarks);
  ExecModal(editor);
}

// The expansion modules of the project: adding, removing and reordering them
// with the special modules' code block, loading the controller's modules, the
// power calculator; the actions of the configuration group and their Update
// handlers.
#include <QAction>
#include <QDialog>
#include <QListWidget>
#include <QMenu>

#include "frame/TFormSectionSeq.h"
#include "frame/TQuillon.h"
#include "frame/core/IOConfigWords.h"
#include "frame/core/ModuleCodeBlock.h"
#include "frame/core/ProgramState.h"
#include "hardware/TFormPowCalcu.h"
#include "hardware/TFormSetModul.h"
#include "model/TTvPLC.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "widgets/CommandForms.h"
#include "widgets/ModalHook.h"

namespace {

constexpr int kCaptionRemove = 4480;  // "模块移除"
constexpr int kCaptionAdjust = 4481;
// The lowest CPU type whose analog module code is written to the controller. The tests use >=, so
// 0x550 itself counts.
constexpr uint16_t kAnalogCodeCPU = 0x550;

// One row per command: the TQuillon member that receives the action, its object name and caption,
// and the handler it runs. Row order matters, because CreateConfigActions places separators and
// splits menu from window by index.
struct ConfigAction {
  QAction* TQuillon::*action;
  const char* name;
  const char* caption;
  void (TQuillon::*execute)();
};
// clang-format off
constexpr ConfigAction kConfigActions[] = {
  {&TQuillon::ActionIOConfig,       "ActionIOConfig",       "I/O组态",      &TQuillon::ActionIOConfigExecute},
  {&TQuillon::ActionMemAllocation,  "ActionMemAllocation",  "记忆体配置",   &TQuillon::ActionMemAllocationExecute},
  {&TQuillon::ActionROR,            "ActionROR",            "唯读暂存器",   &TQuillon::ActionRORExecute},
  {&TQuillon::ActionAddModul,       "ActionAddModul",       "增加模块",     &TQuillon::ActionAddModulExecute},
  {&TQuillon::ActionDelModul,       "ActionDelModul",       "移除模块",     &TQuillon::ActionDelModulExecute},
  {&TQuillon::ActionAdjModul,       "ActionAdjModul",       "调整模块位置", &TQuillon::ActionAdjModulExecute},
  {&TQuillon::ActionSamePLCModul,   "ActionSamePLCModul",   "从PLC加载",    &TQuillon::ActionSamePLCModulExecute},
  {&TQuillon::ActionPowerCalculate, "ActionPowerCalculate", "电源计算",     &TQuillon::ActionPowerCalculateExecute},
  {&TQuillon::ActionAddModulPLCIO,  "ActionAddModulPLCIO",  "增加模块",     &TQuillon::ActionAddModulPLCIOExecute},
  {&TQuillon::ActionDelModulPLCIO,  "ActionDelModulPLCIO",  "移除模块",     &TQuillon::ActionDelModulPLCIOExecute},
};
// clang-format on
constexpr size_t kMenuActions = 8;  // the popup of the controller's list holds the rest

// The code block of the first configuration record, made full size when short.
uint16_t* ModuleCodeBlock(TPLCMem& m) {
  // Needs at least one configuration record. Growing pads with zeros and keeps the words already
  // there; a longer record isn't cut. The pointer goes into the record's own vector, so it holds
  // only until Words is resized again.
  std::vector<uint16_t>& words = m.ConfigRecords[0].Words;
  if (words.size() < size_t(iorecord::kFirstWords)) words.resize(iorecord::kFirstWords, 0);
  return words.data();
}

// One kind per module in list order, so index i here is entry i of IOModules. It reads the live
// list: callers that change the list must call this first, or the kinds no longer match the code
// block.
std::vector<int> ModuleKinds(const TQuillon& form) {
  std::vector<int> kinds;
  for (const TModuleEntry& e : *form.IOModules)
    kinds.push_back(ClassifySpecialModule(ModuleEntryText(e), form.Naming));
  return kinds;
}

// The analog module code the controller keeps in D4071 (0: none); a refusal
// is told.
void WriteModuleCode(FrameLink& link, uint16_t code) {
  PLC->TellRefusedWrite([&] { return link.WriteRegisters("D4071", &code, 1); });
}

// The string table's text for id, or the action's own caption when the table gives an empty one.
// Without a fallback the result may be empty.
QString Caption(int id, const QAction* fallback) {
  const QString text = QString::fromStdString(LoadStrUtf8(id));
  return text.isEmpty() && fallback ? fallback->text() : text;
}

}  // namespace

void TQuillon::CreateConfigActions() {
  for (const ConfigAction& c : kConfigActions) {
    auto* a = new QAction(QString::fromUtf8(c.caption), this);
    a->setObjectName(c.name);
    this->*c.action = a;
    // The handler pointer is copied into the closure, so the connection doesn't depend on the
    // loop's reference.
    connect(a, &QAction::triggered, this, [this, execute = c.execute] { (this->*execute)(); });
  }
  MMProject->addSeparator();
  for (size_t i = 0; i < std::size(kConfigActions); ++i) {
    // Separators go before index 3 (ActionAddModul) and index 7 (ActionPowerCalculate). Indexes 0
    // to 7 enter the project menu; 8 and 9 are attached to the window itself.
    if (i == 3 || i == kMenuActions - 1) MMProject->addSeparator();
    if (i < kMenuActions)
      MMProject->addAction(this->*kConfigActions[i].action);
    else
      addAction(this->*kConfigActions[i].action);
  }
  connect(MMProject, &QMenu::aboutToShow, this, &TQuillon::UpdateConfigActions);
  UpdateConfigActions();
}

// Runs each time the project menu is about to show, and once at creation. The handlers rely on
// these states: they use IOModules without a null test, and the controller commands don't check
// the connection again themselves.
void TQuillon::UpdateConfigActions() {
  const ModelLink& link = *PLC->Host().link;
  const bool open = LinkState != 0;
  const bool unlocked = open && !PLC->PasswordFlags[kProgramPassword];
  const bool modules = open && PLC->ProjectMem->IsNewLayout();
  const size_t count = IOModules != nullptr ? IOModules->size() : 0;  // none before the first project
  // The two commands for the controller's list need link states 2 to 6, a live connection and a
  // CPU type that takes the analog code.
  const bool plcIO = LinkState >= 2 && LinkState <= 6 && link.Connected() && link.CPUType() >= kAnalogCodeCPU;
  for (QAction* a : {ActionIOConfig, ActionMemAllocation, ActionROR}) a->setEnabled(unlocked);
  ActionAddModul->setEnabled(modules);
  ActionDelModul->setEnabled(modules && count >= 1);
  // Reordering needs two modules to make sense; removing needs one.
  ActionAdjModul->setEnabled(modules && count >= 2);
  ActionSamePLCModul->setEnabled(modules && link.Connected());
  ActionAddModulPLCIO->setEnabled(plcIO);
  ActionDelModulPLCIO->setEnabled(plcIO && count >= 1);
}

// Adds the module to the project alone, without a dialog or a write to the controller. The list
// entry and the code block are changed together, because the positions of later removals and moves
// are worked out from both.
void TQuillon::ProcAddModulExecute(const AnsiString& name) {
  IOModules->push_back(MakeModuleEntry(name));
  AddModuleCode(ModuleCodeBlock(*PLC->ProjectMem), ClassifySpecialModule(name, Naming));
  SetModified(true, kNoArea);
}

void TQuillon::AddModulCommand(bool plcPopup) {
  TFormSetModul& form = FormOf(FormSetModul);
  // The new module goes to the end, so with three modules present the form shows position 4.
  form.SetPosition(std::to_string(IOModules->size() + 1));
  int inputs = 0, outputs = 0;
  uint16_t maxOS = 0, minOS = 0;
  // An unknown main unit ends the command before the dialog opens, as the form would have no MinOS
  // and MaxOS.
  if (!PLC->FindMainUnit(ModelName, inputs, maxOS, minOS, outputs)) return;
  form.MinOS = minOS;
  form.MaxOS = maxOS;
  // Boards unless the main unit takes none; the project command also I/O
  // modules unless it takes no expansion. The controller's popup adds boards only.
  form.ShowBoards = !PLC->IsModuleUnExpB(ModelName);
  form.ShowIO = !plcPopup && !PLC->IsModuleUnExp(ModelName);
  form.ShowIOP = form.ShowPOW = form.ShowCOM = false;
  form.ListMode = false;
  if (ExecModal(form) != QDialog::Accepted) return;
  const AnsiString name = form.ChosenName();
  if (name.empty()) return;
  const ModelLink& link = *PLC->Host().link;
  const uint16_t code = TTvPLC::GetAnalogModuleCode(name);
  // Code 0 means the name has no analog code, and D4071 is then left untouched. The project entry
  // is added below whether or not the code was written.
  if (code != 0 && link.Connected() && link.CPUType() >= kAnalogCodeCPU) {
    WriteModuleCode(*CommandLink, code);
    RefreshProjectRoot();
  }
  ProcAddModulExecute(name);
  ListProjectIO();
  if (FormDockProjView) FormDockProjView->SelectModuleList(false);
}

void TQuillon::ActionAddModulExecute() { AddModulCommand(false); }
void TQuillon::ActionAddModulPLCIOExecute() { AddModulCommand(true); }

void TQuillon::ActionDelModulExecute() {
  TFormSectionSeq& form = FormOf(FormSectionSeq);
  form.Prepare(Caption(kCaptionRemove, ActionDelModul), false);
  for (const TModuleEntry& e : *IOModules) form.AddItem(FromGbk(ModuleEntryText(e)), nullptr);
  if (ExecModal(form) != QDialog::Accepted) return;
  const int chosen = form.ItemIndex();
  // Guards the index used on both the positions and the list; accepting with no row selected gives
  // a negative one.
  if (chosen < 0 || size_t(chosen) >= IOModules->size()) return;
  uint16_t* block = ModuleCodeBlock(*PLC->ProjectMem);
  // The code goes before the list entry does: ModuleKinds reads IOModules, and the positions must
  // be worked out while list and block still agree. The name is likewise copied out before the
  // erase below.
  RemoveModuleCode(block, ModuleCodePositions(ModuleKinds(*this), block)[size_t(chosen)]);
  const AnsiString name = ModuleEntryText((*IOModules)[size_t(chosen)]);
  const ModelLink& link = *PLC->Host().link;
  if (link.Connected() && link.CPUType() >= kAnalogCodeCPU && TTvPLC::GetAnalogModuleCode(name) != 0) {
    // Writing 0 clears the controller's analog code, and only when the removed module had one;
    // removing another kind leaves D4071 alone.
    WriteModuleCode(*CommandLink, 0);
    RefreshProjectRoot();
  }
  IOModules->erase(IOModules->begin() + chosen);
  SetModified(true, kNoArea);
  ListProjectIO();
  if (FormDockProjView) FormDockProjView->SelectModuleList(false);
}

void TQuillon::ActionDelModulPLCIOExecute() {
  TFormSectionSeq& form = FormOf(FormSectionSeq);
  form.Prepare(Caption(kCaptionRemove, ActionDelModulPLCIO), false);
  for (const TModuleEntry& e : *IOModules) {
    const AnsiString name = ModuleEntryText(e);
    // Only modules with an analog code are offered, so a row isn't an index into IOModules. With a
    // plain module first and an analog one second, row 0 stands for entry 1. The choice is
    // therefore looked up by its text below.
    if (TTvPLC::GetAnalogModuleCode(name) != 0) form.AddItem(FromGbk(name), nullptr);
  }
  if (ExecModal(form) != QDialog::Accepted || form.ItemIndex() < 0) return;
  const AnsiString chosen = ToGbk(form.ListBoxItem->item(form.ItemIndex())->text());
  WriteModuleCode(*CommandLink, 0);
  for (auto it = IOModules->begin(); it != IOModules->end(); ++it)
    if (ModuleEntryText(*it).compare(0, chosen.size(), chosen) == 0) {
      IOModules->erase(it);
      SetModified(true, kNoArea);
      // One entry goes per command, and the erase has made the iterator invalid, so the loop must
      // stop here.
      break;
    }
  RefreshProjectRoot();
  ListProjectIO();
}

void TQuillon::ActionAdjModulExecute() {
  TFormSectionSeq& form = FormOf(FormSectionSeq);
  form.Prepare(Caption(kCaptionAdjust, ActionAdjModul), true);
  // Each row carries its old place counted from 1, as number in the text and as attached object.
  // The object travels with the row when the user moves it, and null stays free to mean no place.
  for (size_t i = 0; i < IOModules->size(); ++i)
    form.AddItem(FromGbk(Format("%d.%s", int(i + 1), ModuleEntryText((*IOModules)[i]).c_str())),
                 reinterpret_cast<void*>(i + 1));
  if (ExecModal(form) != QDialog::Accepted) return;
  uint16_t* block = ModuleCodeBlock(*PLC->ProjectMem);
  // Positions and a copy of the list are taken before the loop, which overwrites the entries in
  // place. Without the copy, swapping two modules would read a text already replaced.
  const std::vector<int> positions = ModuleCodePositions(ModuleKinds(*this), block);
  const std::vector<TModuleEntry> before = *IOModules;
  std::vector<int> order;
  for (int row = 0; row < form.ListBoxItem->count() && size_t(row) < before.size(); ++row) {
    // A row without an object gives 0 - 1, which wraps to the largest size_t and is skipped by the
    // next test. For two modules swapped, row 0 carries 2, so was is 1: entry 0 gets the old
    // second text and order starts with positions[1].
    const size_t was = reinterpret_cast<size_t>(form.ObjectAt(row)) - 1;
    if (was >= before.size()) continue;
    SetModuleEntryText((*IOModules)[size_t(row)], 0, ModuleEntryText(before[was]));
    order.push_back(positions[was]);
  }
  // The codes follow in the same new order, so that block and list agree again for the next
  // command.
  ReorderModuleCodes(block, order);
  SetModified(true, kNoArea);
  ListProjectIO();
  if (FormDockProjView) FormDockProjView->SelectModuleList(false);
}

void TQuillon::ActionSamePLCModulExecute() {
  PLC->ReadIOModules();
  ListProjectIO();
  if (FormDockProjView) FormDockProjView->SelectModuleList(false);
}

void TQuillon::ActionPowerCalculateExecute() { ExecModal(FormOf(FormPowCalcu)); }

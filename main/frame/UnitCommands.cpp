// Adding, deleting and ordering program units, opening a unit from the
// menus and from the project tree.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <algorithm>

#include "editor/TTvSectionList.h"
#include "editor/dialogs/TFormInputName.h"
#include "frame/TFormSectionSeq.h"
#include "frame/TQuillon.h"
#include "model/TTvPLC.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "tvutil/MsgBox.h"
#include "widgets/CommandForms.h"

namespace {

constexpr int kMainNameProposal = 4122;   // "MainSection%d"
constexpr int kSubNameProposal = 4123;    // "SubSection%d"
constexpr int kCaptionAddUnit = 4124;     // "新增程序单元"
constexpr int kLabelUnitName = 4125;      // "程序单元名称"
constexpr int kTextNameTaken = 4126;      // "程序单元名称重复,无法新增!"
constexpr int kCaptionDeleteUnit = 4127;  // "删除程序单元"
constexpr int kTextDeleteUnit = 4128;     // "请确定是否要删除 %s 程序单元!"
constexpr int kCaptionOrderUnits = 4129;  // "程序单元排列"
constexpr char kProgramArea = '2';

QString Text(int id) { return QString::fromStdString(LoadStrUtf8(id)); }

::SectionList& UnitsOf(bool main) { return main ? PLC->MainSections : PLC->SubSections; }

// Fills the list dialog with the units of one area.
TFormSectionSeq& UnitList(bool main, int caption, bool moveButtons) {
  TFormSectionSeq& form = FormOf(FormSectionSeq);
  form.Prepare(Text(caption), moveButtons);
  const ::SectionList& units = UnitsOf(main);
  // Each row takes its unit's pointer along with the name, so the ordering command can still tell
  // which unit a row stands for after the rows have moved.
  for (int i = 0; i < units.Count(); ++i) form.AddItem(FromGbk(units.Strings(i)), units.Objects(i));
  return form;
}

}  // namespace

// Asks for a name until the PLC model accepts one; cancelling leaves the counter, the program and
// the modified mark as they were.
void TQuillon::AddSectionExecute(bool main) {
  if (!CommandLink->CheckRunEditDone()) return;
  // A reference, so the increment at the end moves the form's own counter. It steps once for a
  // unit added, even when the user typed a name other than the proposed one.
  int& counter = main ? MainSectionCount : SubSectionCount;
  TFormInputName& form = FormOf(FormInputName);
  form.setWindowTitle(Text(kCaptionAddUnit));
  form.LabelName->setText(Text(kLabelUnitName));
  form.EditName->setText(
      FromGbk(Format(LoadStr(main ? kMainNameProposal : kSubNameProposal).c_str(), counter)));
  AnsiString name;
  // The proposal is set once, before the loop, so after a refused name the dialog comes back with
  // what the user typed.
  for (;;) {
    if (form.exec() != QDialog::Accepted) return;
    name = ToGbk(form.EditName->text());
    if (PLC->AddSection(main, name)) break;
    WarningBox(kTextNameTaken, kCaptionAddUnit);
  }
  SectionList().ShowSection(PLC->FindSection(name));
  if (main)
    RefreshMainSections();
  else
    RefreshSubSections();
  ++counter;
  SetModified(true, kProgramArea);
}

void TQuillon::DelSectionExecute(bool main) {
  if (!CommandLink->CheckRunEditDone()) return;
  TFormSectionSeq& form = UnitList(main, kCaptionDeleteUnit, false);
  if (form.exec() != QDialog::Accepted) return;
  const int chosen = form.ItemIndex();
  // The dialog can be accepted with no row selected.
  if (chosen < 0) return;
  const AnsiString name = ToGbk(form.ListBoxItem->item(chosen)->text());
  if (MsgBoxStr(Format(LoadStr(kTextDeleteUnit).c_str(), name.c_str()), kCaptionDeleteUnit,
                MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
    return;
  // The unit's tabs are closed while the unit still exists; after DeleteSection they would show
  // something that is gone.
  SectionList().CloseSectionTabs(name);
  PLC->DeleteSection(name);
  if (main)
    RefreshMainSections();
  else
    RefreshSubSections();
  // With a live link the controller gets the shortened program at once.
  if (PLC->Host().link->Connected()) PLC->WriteProgramToPLC();
  SetModified(true, kProgramArea);
}

void TQuillon::SectionSeqExecute(bool main) {
  if (!CommandLink->CheckRunEditDone()) return;
  TFormSectionSeq& form = UnitList(main, kCaptionOrderUnits, true);
  if (form.exec() != QDialog::Accepted) return;
  ::SectionList& units = UnitsOf(main);
  // Before step i the first i units already stand in the dialog's order. With units A, B, C and
  // rows C, A, B, step 0 moves C from 2 to 0, and A and B are then found in their places.
  for (int i = 0; i < form.ListBoxItem->count(); ++i) {
    const int at = units.IndexOfObject(static_cast<TTvSection*>(form.ObjectAt(i)));
    // A row whose unit is no longer in the list ends the sorting; the moves already made stay, and
    // the refresh below still runs.
    if (at < 0) break;
    units.Move(at, i);
  }
  if (main)
    RefreshMainSections();
  else
    RefreshSubSections();
  // The image and the labels are rebuilt from the new order before the editors are redrawn and the
  // program is sent.
  PLC->SectionsToImage();
  PLC->RefreshLabelVectors();
  SectionList().RefreshAll(true);
  if (PLC->Host().link->Connected()) PLC->WriteProgramToPLC();
  SetModified(true, kProgramArea);
}

void TQuillon::SectionExecute(const AnsiString& caption) {
  TTvSection* unit = PLC->FindSection(caption);
  if (unit != nullptr && CheckProgramPassword(unit, false, false)) SectionList().ShowSection(unit);
}

void TQuillon::OpenProgramNode(const AnsiString& unitName, const AnsiString& label, const TTvNet* stepNet) {
  TTvSection* unit = PLC->FindSection(unitName);
  // Neither a label nor a network means the node is the unit itself.
  if (label.empty() && stepNet == nullptr) {
    if (unit != nullptr && CheckProgramPassword(unit, true, true)) SectionList().ShowSection(unit);
    return;
  }
  // Label and step nodes: the unit's own gate from the new layout on, the
  // whole program's before it.
  const bool gate = PLC->ProjectMem->IsNewLayout() ? CheckProgramPassword(unit, true, true)
                                                   : CheckProgramPassword(nullptr, true, true);
  if (!gate || unit == nullptr) return;
  TTvSectionList& list = SectionList();
  if (stepNet == nullptr) {
    list.ShowSection(unit);
    list.GotoLabel(unit, label);
    return;
  }
  // A node made before the network was last changed no longer names it.
  const auto& nets = unit->Nets;
  // Only addresses are compared here, because stepNet may point to a network that has been freed.
  const bool current =
      std::any_of(nets.begin(), nets.end(), [stepNet](const auto& n) { return n.get() == stepNet; });
  // The order of the two tests matters: Length is read only once the network is known to exist. A
  // length of 256 still opens, 257 does not.
  if (!current || stepNet->Length > 256) return;
  list.ShowSection(unit);
  list.GotoNetId(unit, stepNet->TreeIndex);
}

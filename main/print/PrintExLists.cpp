// The print dialog's lists: the selection lists by kind, the chosen list in
// print order, their actions and the job list built from the chosen list.
#include <QAction>
#include <QCheckBox>
#include <QRadioButton>
#include <QTreeWidget>
#include <algorithm>
#include <iterator>

#include "model/TableType.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "print/TFormPrintEx.h"
#include "print/TTvReportEx.h"
#include "print/core/PrintDialogRules.h"
#include "widgets/ProjectPictures.h"

namespace {

// The project tree's picture of each kind of entry, by the entry's image
// number; the table kinds (numbers 5-12) take their kind's picture.
// clang-format off
constexpr int kEntryPictures[] = {
  kTreeUnit, kTreeUnit,                                               // main program, subroutine
  kTreeUnitComments, kTreeNetComments, kTreeElementComments,
};
// The order is significant: the position plus 5 is the entry's image number, so a new kind in the
// middle would shift the pictures after it.
constexpr uint32_t kTableTypes[] = {ttASCII, ttLinkTable, ttHSLinkTable, ttMotionP,
                                    ttMotionC, ttULink, ttUReg, ttMBus};
constexpr int kOtherPictures[] = {
  kTreeStatusPage, kTreeIoConfig, kTreeMemory, kTreeReadOnlyRegisters,  // 13-16
};
// clang-format on
constexpr int kFirstTableImage = int(std::size(kEntryPictures));
// 5 + 8 = 13, the first number behind the table kinds. Both limits follow the array sizes.
constexpr int kFirstOtherImage = kFirstTableImage + int(std::size(kTableTypes));

// An empty icon for an image number without a picture (-1).
QIcon EntryPicture(int image) {
  // Image 7 gives index 7 - 5 = 2, the picture of ttHSLinkTable; image 14 gives 14 - 13 = 1,
  // kTreeIoConfig. A number past the last array, such as 17, gets an empty icon.
  if (image < 0) return {};
  if (image < kFirstTableImage) return TreePicture(kEntryPictures[image]);
  if (image < kFirstOtherImage) {
    const TableKindRow* kind = FindTableKind(kTableTypes[image - kFirstTableImage]);
    return kind ? TreePicture(kind->picture) : QIcon();
  }
  const int other = image - kFirstOtherImage;
  return other < int(std::size(kOtherPictures)) ? TreePicture(kOtherPictures[other]) : QIcon();
}

// Walks the list from the top, so the result follows the shown order and not the order of
// selecting. The result is a separate vector, which lets callers take entries out of the tree
// while they go through it.
std::vector<QTreeWidgetItem*> SelectedInOrder(QTreeWidget* list) {
  std::vector<QTreeWidgetItem*> entries;
  for (int i = 0; i < list->topLevelItemCount(); ++i)
    if (list->topLevelItem(i)->isSelected()) entries.push_back(list->topLevelItem(i));
  return entries;
}

}  // namespace

// An entry stores only the address of its item, which Report->Items owns. The lists must therefore
// be filled again whenever those items are replaced.
TPrintListItem* TFormPrintEx::ItemOf(const QTreeWidgetItem* entry) {
  return entry ? reinterpret_cast<TPrintListItem*>(entry->data(0, kItemRole).value<quintptr>()) : nullptr;
}

QTreeWidget* TFormPrintEx::SelectionList(int kind) const {
  return kind >= 0 && kind < int(SelectionLists.size()) ? SelectionLists[kind] : nullptr;
}

// Orders entries by the position of their items in Report->Items, the order in which the selection
// lists were filled. An item not found there counts as the end and sorts last.
int TFormPrintEx::ListViewCompare(const QTreeWidgetItem* a, const QTreeWidgetItem* b) const {
  auto position = [this](const QTreeWidgetItem* entry) {
    const TPrintListItem* item = ItemOf(entry);
    const auto& items = Report->Items;
    return int(std::find_if(items.begin(), items.end(), [item](const auto& p) { return p.get() == item; }) -
               items.begin());
  };
  return position(a) - position(b);
}

// The new entry has no parent, so the caller must put it into a tree, which then owns it.
QTreeWidgetItem* TFormPrintEx::NewEntry(TPrintListItem* item) const {
  auto* entry = new QTreeWidgetItem;
  entry->setText(0, FromGbk(LoadStr(CategoryIdOf(*item))));
  entry->setText(1, FromGbk(item->Caption));
  entry->setData(0, kItemRole, QVariant::fromValue(reinterpret_cast<quintptr>(item)));
  const int image = ImageIndexOf(item->Code);
  entry->setData(0, kImageRole, image);
  entry->setIcon(0, EntryPicture(image));
  return entry;
}

// Expects a list that is already in order and inserts before the first entry that sorts later.
// With entries at positions 0, 2 and 5, one at position 3 goes to index 2; if none sorts later, it
// goes to the end.
void TFormPrintEx::InsertSorted(QTreeWidget* list, QTreeWidgetItem* entry) const {
  int at = list->topLevelItemCount();
  for (int i = 0; i < list->topLevelItemCount(); ++i)
    if (ListViewCompare(list->topLevelItem(i), entry) > 0) {
      at = i;
      break;
    }
  list->insertTopLevelItem(at, entry);
}

bool TFormPrintEx::FillItemLists() {
  // Clearing a tree deletes its entries, so the chosen list starts empty and every item with a
  // valid kind gets a fresh entry in its selection list.
  ListViewPrintItem->clear();
  for (QTreeWidget* list : SelectionLists) list->clear();
  for (const auto& item : Report->Items)
    if (QTreeWidget* list = SelectionList(item->Kind)) list->addTopLevelItem(NewEntry(item.get()));
  UpdateActions();
  return true;
}

void TFormPrintEx::SelectAll(QTreeWidget* list, bool focus) {
  list->selectAll();
  if (focus) list->setFocus();
}

void TFormPrintEx::AddSelected(QTreeWidget* list) {
  for (QTreeWidgetItem* entry : SelectedInOrder(list)) {
    // Taking an entry out hands it over without deleting it. It is moved, not copied, so an item
    // stands either in its selection list or in the chosen list and cannot be chosen twice.
    list->takeTopLevelItem(list->indexOfTopLevelItem(entry));
    entry->setSelected(false);
    ListViewPrintItem->addTopLevelItem(entry);
  }
  UpdateActions();
}

void TFormPrintEx::ItemRemove() {
  for (QTreeWidgetItem* entry : SelectedInOrder(ListViewPrintItem)) {
    QTreeWidget* list = SelectionList(ItemOf(entry)->Kind);
    // An entry whose kind has no list stays in the chosen list; taking it out first would leave it
    // without an owner.
    if (!list) continue;
    ListViewPrintItem->takeTopLevelItem(ListViewPrintItem->indexOfTopLevelItem(entry));
    entry->setSelected(false);
    InsertSorted(list, entry);
  }
  UpdateActions();
}

void TFormPrintEx::MoveSelected(int step) {
  const std::vector<QTreeWidgetItem*> selected = SelectedInOrder(ListViewPrintItem);
  // Moving is defined for a single entry only, with step -1 or 1 for one place up or down.
  if (selected.size() != 1) return;
  QTreeWidget* list = ListViewPrintItem;
  const int from = list->indexOfTopLevelItem(selected[0]), to = from + step;
  if (to < 0 || to >= list->topLevelItemCount()) return;
  QTreeWidgetItem* entry = list->takeTopLevelItem(from);
  list->insertTopLevelItem(to, entry);
  // Taking the entry out disturbs the selection, so it is set anew on the moved entry. The next
  // move then finds exactly one selected entry again.
  list->clearSelection();
  entry->setSelected(true);
  list->setCurrentItem(entry);
  list->setFocus();
  list->scrollToItem(entry);
  UpdateActions();
}

void TFormPrintEx::UpdateActions() {
  QTreeWidget* chosen = ListViewPrintItem;
  const std::vector<QTreeWidgetItem*> selected = SelectedInOrder(chosen);
  const int count = chosen->topLevelItemCount();
  // -1 stands for none or several selected, which turns off both move actions through the tests
  // below. The first entry cannot move up nor the last one down.
  const int at = selected.size() == 1 ? chosen->indexOfTopLevelItem(selected[0]) : -1;
  ActionItemSelectAll->setEnabled(count > 0);
  ActionItemRemove->setEnabled(!selected.empty());
  ActionMoveUp->setEnabled(at > 0);
  ActionMoveDown->setEnabled(at >= 0 && at < count - 1);
  // The action arrays run parallel to SelectionLists: index kind means the same list in all three.
  for (size_t kind = 0; kind < SelectionLists.size(); ++kind) {
    SelectAllActions[kind]->setEnabled(SelectionLists[kind]->topLevelItemCount() > 0);
    AddActions[kind]->setEnabled(!SelectionLists[kind]->selectedItems().isEmpty());
  }
}

PrintChoices TFormPrintEx::Choices() const {
  PrintChoices c;
  c.PrintLadder = CheckBoxPrtLad->isChecked();
  c.PrintMnemonic = CheckBoxPrtNmne->isChecked();
  c.UnitComments = CBLadUnitQ->isChecked();
  c.NetComments = CBLadNetQ->isChecked();
  c.ElementComments = CBLadDeviceQ->isChecked();
  c.StepNumbers = CBLadStepNum->isChecked();
  // Three columns are tested first, then two; with neither button checked the result is one.
  c.MnemonicColumns = RadioButtonCol3->isChecked() ? 3 : RadioButtonCol2->isChecked() ? 2 : 1;
  c.Descriptions = CBDescriptionQ->isChecked();
  c.RegisterData = CBDataQ->isChecked();
  c.TableValues = CBTableValue->isChecked();
  c.StatusComments = RBStatusComment->isChecked();
  return c;
}

bool TFormPrintEx::BuildJobs() {
  // Jobs holds plain pointers to items owned by Report->Items, so clearing it deletes nothing. It
  // is rebuilt from the chosen list, whose order becomes the print order.
  Report->Jobs.clear();
  const PrintChoices choices = Choices();
  for (int i = 0; i < ListViewPrintItem->topLevelItemCount(); ++i) {
    TPrintListItem* item = ItemOf(ListViewPrintItem->topLevelItem(i));
    // A percentage of the text height, applied to each job regardless of its kind.
    item->LineSpacing = 140;
    // The result is written back to the item, so a second build starts from the options the first
    // one left.
    item->Options = JobOptionsOf(item->Code, item->Options, choices);
    Report->Jobs.push_back(item);
  }
  // False tells the caller that no entry was chosen and there is nothing to print.
  return !Report->Jobs.empty();
}

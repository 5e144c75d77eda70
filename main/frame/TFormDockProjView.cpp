/*
 * Shows the open project as a tree whose nodes carry their own data in item roles: a picture
 * number that doubles as the node's kind, a fixed index, an entry name and an object pointer.
 * NewTree lays out the fixed branches from a table, and the Refresh methods then refill single
 * branches from the PLC program, the table list and the status pages. Selection, in-place edits,
 * double clicks and the context menu read the roles back to decide what to do, mostly by
 * triggering actions of the main window. Changes made by the program itself run under building_,
 * so that the itemChanged handler does not take them for a user's rename.
 */
#include "frame/TFormDockProjView.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "frame/TQuillon.h"
#include "model/ImageBytes.h"
#include "model/TTvPLC.h"
#include "monitor/TFormDockStatusPage.h"
#include "monitor/core/NameKeys.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "quillcore/Quillcore18.h"
#include "tvplcdb/SystemVectorDB.h"
#include "tvutil/MsgBox.h"
#include "widgets/ProjectPictures.h"

TFormDockProjView* FormDockProjView = nullptr;

namespace {

// kFixedRole is set on the fixed nodes alone, and kObjectRole on unit and network nodes alone. The
// object is a raw pointer which the tree does not own.
enum Role { kImageRole = Qt::UserRole, kFixedRole, kNameRole, kObjectRole };

// One row per fixed node, and the row's position is the node's fixed index. A parent must stand
// before its children, because NewTree looks it up among the nodes already made.
struct FixedNode {
  int parent;  // index of the parent node
  int image;
};
// Index 1-23; index 0 is the root. Captions are strings 6000 + index - 1.
// clang-format off
constexpr FixedNode kFixedNodeRows[] = {
  {-1, 0},
  {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 70},    // 1-6
  {1, 6}, {1, 7}, {1, 8},                             // 7-9 configuration
  {2, 9}, {2, 10},                                    // 10-11 program areas
  {3, 11}, {3, 12}, {3, 13}, {3, 14}, {3, 57}, {3, 58}, {3, 59},  // 12-18 tables by kind
  {4, 15}, {4, 16}, {4, 17},                          // 19-21 comment lists
  {6, 77}, {6, 78},                                   // 22-23 project and PLC I/O lists
};
// NewTree and FindFixedNode's callers work with these indexes, so a row added to the table needs
// kFixedNodes raised with it.
static_assert(std::size(kFixedNodeRows) == TFormDockProjView::kFixedNodes);

// Tables by kind: the fixed node that lists them and their picture.
struct TableNode {
  // Several types may share a branch and still differ by picture: ttLinkTable and ttHSLinkTable
  // both go under node 13, with pictures 51 and 54.
  uint32_t type;
  int node, image;
};
// Each picture used here has to lie in the ranges of IsTableImage, otherwise the table's node can
// be neither renamed nor opened by double click.
constexpr TableNode kTableNodes[] = {
  {ttASCII, 12, 50},     {ttUReg, 17, 61},    {ttMotionP, 14, 52},
  {ttLinkTable, 13, 51}, {ttHSLinkTable, 13, 54}, {ttMotionC, 15, 53},
  {ttULink, 16, 60},     {ttMotionM, 15, 53}, {ttMBus, 18, 62},
};

// The context menu's commands, each forwarding to the main window's action
// of the same role; the fixed nodes whose menu shows them.
struct ForwardAction {
  // name becomes the object name of the tree's own action, while mainAction is the object name
  // looked up in the main window. The two differ for some tables, such as ActionAddLinkTab and
  // ActionAddLinkTable.
  const char* name;
  const char* caption;
  const char* mainAction;
  const char* popupCaption;  // the menu item's own caption, or null
  int nodes[2];  // -1: none
};
// The constructor fills ForwardActions in this order and PopupMenuPopup pairs the two by index.
// Rows with {-1, -1} have an action but match no branch, so the context menu keeps them hidden.
constexpr ForwardAction kForwardActions[] = {
  {"ActionAddMainSection", "新增主程式单元", "ActionAddMainSection", nullptr, {2, 10}},
  {"ActionDelMainSection", "删除主程式单元", "ActionDelMainSection", nullptr, {2, 10}},
  {"ActionMainSectionSeq", "调整主程式单元", "ActionMainSectionSeq", nullptr, {2, 10}},
  {"ActionAddSubSection",  "新增副程式单元", "ActionAddSubSection",  nullptr, {2, 11}},
  {"ActionDelSubSection",  "删除副程式单元", "ActionDelSubSection",  nullptr, {2, 11}},
  {"ActionSubSectionSeq",  "调整副程式单元", "ActionSubSectionSeq",  nullptr, {2, 11}},
  {"ActionAddASCIITab",    "新增文字表格",   "ActionAddASCII",       nullptr, {3, 12}},
  {"ActionDelASCIITab",    "删除文字表格",   "ActionDelASCII",       nullptr, {3, 12}},
  {"ActionAddLinkTab",     "新增连结表格",   "ActionAddLinkTable",   nullptr, {3, 13}},
  {"ActionDelLinkTab",     "删除连结表格",   "ActionDelLinkTable",   nullptr, {3, 13}},
  {"ActionAddMotionPTab",  "新增伺服参数表格", "ActionAddMotionP",   nullptr, {3, 14}},
  {"ActionDelMotionPTab",  "删除伺服参数表格", "ActionDelMotionP",   nullptr, {3, 14}},
  {"ActionAddMotionCTab",  "新增伺服命令表格", "ActionAddMotionC",   nullptr, {3, 15}},
  {"ActionDelMotionCTab",  "删除伺服命令表格", "ActionDelMotionC",   nullptr, {3, 15}},
  {"ActionAddULink",       "新增通用通讯表格", "ActionAddULink",     "新增泛用通讯表格", {16, -1}},
  {"ActionDelULink",       "删除通用通讯表格", "ActionDelULink",     "删除泛用通讯表格", {16, -1}},
  {"ActionAddUReg",        "新增自订缓存器表格", "ActionAddUReg",    "新增缓存器表格", {17, -1}},
  {"ActionDelUReg",        "删除自订缓存器表格", "ActionDelUReg",    "删除缓存器表格", {17, -1}},
  {"ActionAddMLink",       "新增ModBus Master表格", "ActionAddMLink", nullptr, {18, -1}},
  {"ActionDelMLink",       "删除ModBus Master表格", "ActionDelMLink", nullptr, {18, -1}},
  {"ActionAddStatusPage",  "新增监视页",     "ActionAddStatusPage",  nullptr, {5, -1}},
  {"ActionDelStatusPage",  "删除监视页",     "ActionDelStatusPage",  nullptr, {5, -1}},
  {"ActionAddModul",       "增加模块",       "ActionAddModul",       nullptr, {22, -1}},
  {"ActionDelModul",       "模块移除",       "ActionDelModul",       nullptr, {22, -1}},
  {"ActionAdjModul",       "调整模块位置",   "ActionAdjModul",       nullptr, {22, -1}},
  {"ActionSamePLCModul",   "设定与PLC I/O同", "ActionSamePLCModul",  "从PLC加载", {22, -1}},
  {"ActionAddModulPLCIO",  "增加模块",       "ActionAddModulPLCIO",  nullptr, {23, -1}},
  {"ActionDelModulPLCIO",  "模块移除",       "ActionDelModulPLCIO",  nullptr, {23, -1}},
  {"ActionSectToFun",      "程序单元->指令", "ActionSectToFun",      nullptr, {-1, -1}},
  {"ActionFunToSect",      "指令->程序单元", "ActionFunToSect",      nullptr, {-1, -1}},
};

// Fixed nodes whose double click runs a main-window command.
struct OpenCommand {
  int node;
  const char* mainAction;
};
// The numbers are fixed indexes: 7 to 9 lie under the configuration branch, 19 to 21 under the
// comment lists.
constexpr OpenCommand kOpenCommands[] = {
  {7, "ActionIOConfig"}, {8, "ActionMemAllocation"}, {9, "ActionROR"},
  {19, "ActionSectionQ"}, {20, "ActionNetQ"}, {21, "ActionDeviceQ"},
};
// clang-format on

constexpr int kPictures = 83;
constexpr int kStatusPageImage = kTreeStatusPage;
constexpr int kUnitImage = kTreeUnit;

// Covers the pictures of single tables only. The branches that list them use 11 to 14 and 57 to
// 59, so a branch is not taken for a table.
bool IsTableImage(int image) { return (image >= 50 && image <= 54) || (image >= 60 && image <= 62); }
bool IsRenamable(int image) {
  return image == kUnitImage || image == kStatusPageImage || IsTableImage(image);
}

// Finds the action by object name at the moment of use. The result is null without a main window
// or without an action of that name, so callers test it.
QAction* MainAction(const char* name) { return Quillon ? Quillon->findChild<QAction*>(name) : nullptr; }

}  // namespace

TFormDockProjView::TFormDockProjView(QWidget* parent) : TFormDock(parent) {
  setObjectName("FormDockProjView");
  setWindowTitle(QString::fromUtf8("专案管理"));
  // The pictures must be loaded before the first node is made, since SetImage takes its icon from
  // this list.
  for (int i = 0; i < kPictures; ++i) ImageList.push_back(TreePicture(i));
  TreeView = new QTreeWidget(Client());
  TreeView->setObjectName("TreeView");
  TreeView->setHeaderHidden(true);
  // Long captions scroll rather than being cut short.
  TreeView->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  TreeView->header()->setStretchLastSection(false);
  TreeView->setContextMenuPolicy(Qt::CustomContextMenu);
  // Editing starts switched off; TreeViewChange turns it on while a node that can be renamed is
  // current.
  TreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  auto* layout = new QVBoxLayout(Client());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(TreeView);

  PopupMenu = new QMenu(this);
  PopupMenu->setObjectName("PopupMenu");
  for (const ForwardAction& f : kForwardActions) {
    auto* a = new QAction(QString::fromUtf8(f.popupCaption ? f.popupCaption : f.caption), this);
    a->setObjectName(f.name);
    const char* target = f.mainAction;
    // The main window's action is looked up on each trigger, not here, so the tree can be built
    // before that action exists. target points to a string literal and therefore outlives the
    // loop.
    connect(a, &QAction::triggered, this, [target] {
      if (QAction* m = MainAction(target)) m->trigger();
    });
    PopupMenu->addAction(a);
    ForwardActions << a;
  }
  ActionRename = new QAction(QString::fromUtf8("更改名称"), this);
  ActionRename->setObjectName("ActionRename");
  connect(ActionRename, &QAction::triggered, this, &TFormDockProjView::ActionRenameExecute);
  PopupMenu->addAction(ActionRename);

  connect(TreeView, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* node) { TreeViewChange(node); });
  connect(TreeView, &QTreeWidget::itemDoubleClicked, this, [this] { TreeViewDblClick(); });
  // itemChanged also fires for changes of icon, data and flags, not just for typed text. The
  // guards drop the program's own changes, edits ended by closing, and nodes that have no name to
  // change.
  connect(TreeView, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* node) {
    if (building_ || dropEdits_ || !IsRenamable(ImageOf(node))) return;
    QString text = node->text(0);
    // An unchanged caption ends here. This also stops the signal caused by TreeViewChange when it
    // makes a node editable.
    if (text == FromGbk(EntryName(node))) return;
    TreeViewEdited(node, text);
  });
  connect(TreeView, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // PopupMenuPopup works on the current node, so the node under the mouse becomes current first.
    // A click on empty space leaves the selection as it was.
    if (QTreeWidgetItem* node = TreeView->itemAt(at)) TreeView->setCurrentItem(node);
    PopupMenuPopup();
    PopupMenu->popup(TreeView->viewport()->mapToGlobal(at));
  });
  FormCreate();
}

TFormDockProjView::~TFormDockProjView() {
  FormDestroy();
  // Clears the global only if it still refers to this object, so a tree made later is not lost.
  if (FormDockProjView == this) FormDockProjView = nullptr;
}

// Wide enough for 18 full-width characters in the current font.
QSize TFormDockProjView::sizeHint() const {
  return {fontMetrics().horizontalAdvance(QString(18, QChar(0x5B57))), 300};
}

int TFormDockProjView::ImageOf(const QTreeWidgetItem* node) {
  return node ? node->data(0, kImageRole).toInt() : -1;
}

// A negative number turns into a huge size_t and fails the range test, so such a node gets an
// empty icon instead of an access outside the list.
void TFormDockProjView::SetImage(QTreeWidgetItem* node, int image) const {
  node->setData(0, kImageRole, image);
  node->setIcon(0, size_t(image) < ImageList.size() ? ImageList[size_t(image)] : QIcon());
}

int TFormDockProjView::FixedIndexOf(const QTreeWidgetItem* node) {
  // The validity test matters: toInt on a missing value gives 0, which is the root's index, and
  // every ordinary node would pass for the root.
  const QVariant v = node ? node->data(0, kFixedRole) : QVariant();
  return v.isValid() ? v.toInt() : -1;
}

// The name is kept apart from the shown text. While a rename is being decided the caption already
// holds the new text, and this still gives the old name.
AnsiString TFormDockProjView::EntryName(const QTreeWidgetItem* node) {
  return node ? node->data(0, kNameRole).toByteArray().toStdString() : AnsiString();
}

void* TFormDockProjView::ObjectOf(const QTreeWidgetItem* node) {
  return node ? reinterpret_cast<void*>(node->data(0, kObjectRole).value<quintptr>()) : nullptr;
}

int TFormDockProjView::LabelImage(const AnsiString& label) {
  return SystemVectorDB.IsSystemVector(label) ? 48 : 46;
}

// Counts the parents. Units and tables come out as 3, labelled and step networks as 4, and status
// pages as 2 because their branch hangs directly under the root.
int TFormDockProjView::Level(const QTreeWidgetItem* node) {
  int level = 0;
  for (; node && node->parent(); node = node->parent()) ++level;
  return level;
}

// The node has no tree yet, so setting its text and data here raises no itemChanged.
QTreeWidgetItem* TFormDockProjView::MakeNode(const AnsiString& caption, int image) const {
  auto* node = new QTreeWidgetItem;
  node->setText(0, FromGbk(caption));
  node->setData(0, kNameRole, QByteArray::fromStdString(caption));
  SetImage(node, image);
  return node;
}

QTreeWidgetItem* TFormDockProjView::AddNode(QTreeWidgetItem* parent, const AnsiString& caption, int image) {
  QTreeWidgetItem* node = MakeNode(caption, image);
  if (parent)
    parent->addChild(node);
  else
    TreeView->addTopLevelItem(node);
  return node;
}

// Caption, parent and picture all follow from the index. For i = 10 the row is {2, 9}: the node
// goes under node 2, shows string 6009 and carries picture 9.
bool TFormDockProjView::NewTree(const AnsiString& rootText) {
  ClearTree();
  building_ = true;
  QTreeWidgetItem* nodes[kFixedNodes] = {};
  for (int i = 0; i < kFixedNodes; ++i) {
    const FixedNode& f = kFixedNodeRows[i];
    nodes[i] =
        AddNode(i == 0 ? nullptr : nodes[f.parent], i == 0 ? rootText : LoadStr(6000 + i - 1), f.image);
    // The node is already in the tree, so this raises itemChanged; building_ keeps the handler
    // quiet.
    nodes[i]->setData(0, kFixedRole, i);
  }
  building_ = false;
  nodes[0]->setExpanded(true);
  // Runs after building_ is cleared and goes through TreeViewChange, which sets readOnly_ for the
  // root.
  TreeView->setCurrentItem(nodes[0]);
  return true;
}

void TFormDockProjView::ClearTree() {
  building_ = true;
  TreeView->clear();
  building_ = false;
  // With no node left there is nothing to rename, so ActionRenameExecute has to refuse until a
  // node becomes current again.
  readOnly_ = true;
}

void TFormDockProjView::SetRootText(const AnsiString& text) {
  if (QTreeWidgetItem* root = TreeView->topLevelItem(0)) {
    building_ = true;
    // Only the caption changes; the fixed index and the stored entry name stay.
    root->setText(0, FromGbk(text));
    building_ = false;
  }
}

// Looks at the root and two levels below it, which is as deep as the fixed nodes go. Ordinary
// nodes report -1 and cannot match a real index. The result is null while the tree is empty.
QTreeWidgetItem* TFormDockProjView::FindFixedNode(int index) const {
  QTreeWidgetItem* root = TreeView->topLevelItem(0);
  if (!root) return nullptr;
  if (FixedIndexOf(root) == index) return root;
  for (int i = 0; i < root->childCount(); ++i) {
    QTreeWidgetItem* child = root->child(i);
    if (FixedIndexOf(child) == index) return child;
    for (int j = 0; j < child->childCount(); ++j)
      if (FixedIndexOf(child->child(j)) == index) return child->child(j);
  }
  return nullptr;
}

// Replaces everything below one program area. The caller holds building_, as the nodes are filled
// after they have entered the tree. A network gets a node only if it has a label or is a step
// network.
void TFormDockProjView::AddUnitNodes(QTreeWidgetItem* area, bool mainArea, uint16_t& stepCounter) {
  TTvPLC& plc = *PLC;
  const SectionList& list = mainArea ? plc.MainSections : plc.SubSections;
  qDeleteAll(area->takeChildren());
  for (int i = 0; i < list.Count(); ++i) {
    TTvSection* unit = list.Objects(i);
    QTreeWidgetItem* unitNode = AddNode(area, unit->Name, kUnitImage);
    // A raw pointer to the unit, valid as long as the PLC keeps it, so the branch must be
    // refreshed when units come or go.
    unitNode->setData(0, kObjectRole, quintptr(unit));
    for (const auto& net : unit->Nets) {
      char label[8] = {};
      QTreeWidgetItem* node = nullptr;
      // The label is tested first, so a labelled network is shown by its label even if it is also
      // a step network, and then takes no step number. Length is halved because the code is passed
      // as words.
      if (net->Length > 0 && GetNetMcLabStr(CodeWords(net->Code), net->Length / 2, label)) {
        node = AddNode(unitNode, label, LabelImage(label));
      } else if (net->IsStepNet() || net->IsStepNetAlt()) {
        // In the subprogram area the caption stays "STP"; in the main area it becomes the step's
        // reference, followed by its comment in brackets when there is one.
        AnsiString caption = "STP";
        if (mainArea) {
          char ref[32] = {};
          net->GetStepRef(ref);
          caption = ref;
          const TvDocInf* doc = plc.FindDoc(ref);
          if (doc && !doc->Comment.empty()) caption += Format("  [%s]", doc->Comment.c_str());
        }
        node = AddNode(unitNode, caption, net->IsStepNet() ? 55 : 56);
        // Step networks are numbered from 0 in tree order, and the count runs on from one unit to
        // the next.
        net->TreeIndex = int16_t(stepCounter++);
      }
      if (node) node->setData(0, kObjectRole, quintptr(net.get()));
    }
  }
  area->setExpanded(true);
}

// Rebuilds both program areas together, because they share one step count: with three step
// networks in the main area, the first one in the subprogram area gets number 3. The marks of all
// units are cleared before any number is given.
void TFormDockProjView::RefreshProgramNodes() {
  TTvPLC& plc = *PLC;
  for (const SectionList* list : {&plc.MainSections, &plc.SubSections})
    for (int i = 0; i < list->Count(); ++i) list->Objects(i)->ClearTreeMarks();
  uint16_t steps = 0;
  building_ = true;
  for (int area : {10, 11}) {
    QTreeWidgetItem* node = FindFixedNode(area);
    // A missing area means the tree is empty. This leaves the loop instead of returning, so that
    // building_ is still reset below.
    if (!node) break;
    AddUnitNodes(node, area == 10, steps);
  }
  building_ = false;
}

void TFormDockProjView::RefreshTableNodes() {
  // Indexed directly by fixed index, hence 19 entries of which 12 to 18 are used. All branches are
  // found before anything is deleted, so an empty tree is left alone.
  QTreeWidgetItem* lists[19] = {};
  for (int i = 12; i <= 18; ++i)
    if (!(lists[i] = FindFixedNode(i))) return;
  building_ = true;
  for (int i = 12; i <= 18; ++i) qDeleteAll(lists[i]->takeChildren());
  const TTableInfs& tables = Quillon->Tables;
  for (int i = 0; i < tables.Count(); ++i) {
    const TTableInf& t = *tables.Items(i);
    // A table whose type has no row here gets no node.
    for (const TableNode& row : kTableNodes)
      if (row.type == t.Type) AddNode(lists[row.node], t.Name, row.image);
  }
  building_ = false;
}

void TFormDockProjView::RefreshStatusPageNodes() {
  QTreeWidgetItem* pages = FindFixedNode(5);
  if (!pages) return;
  building_ = true;
  qDeleteAll(pages->takeChildren());
  // Without the status page window the branch is emptied and stays empty.
  if (FormDockStatusPage) {
    const TTvPageList<TTvStatusPage>& list = FormDockStatusPage->Pages;
    for (int i = 0; i < list.Count(); ++i) AddNode(pages, list.Name(i), kStatusPageImage);
  }
  building_ = false;
  // Outside building_, and the branch becomes the current node whatever was selected before the
  // refresh.
  TreeView->setCurrentItem(pages);
  pages->setExpanded(true);
}

// Decides whether the new current node can be edited. Both the view's triggers and the node's own
// flag are needed, since tree items are not editable by default. A null node gives image -1 and
// counts as read-only.
void TFormDockProjView::TreeViewChange(QTreeWidgetItem* node) {
  readOnly_ = !IsRenamable(ImageOf(node));
  TreeView->setEditTriggers(readOnly_
                                ? QAbstractItemView::NoEditTriggers
                                : QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  if (node && !readOnly_) node->setFlags(node->flags() | Qt::ItemIsEditable);
}

void TFormDockProjView::ActionRenameExecute() {
  QTreeWidgetItem* node = TreeView->currentItem();
  if (!readOnly_ && node) TreeView->editItem(node);
}

// Takes over or refuses a finished edit. The picture tells which list owns the name, and the old
// name finds the entry there. A refusal shows a message, leaves renamed false and ends with the
// old caption put back.
void TFormDockProjView::TreeViewEdited(QTreeWidgetItem* node, QString& text) {
  TQuillon& main = *Quillon;
  const AnsiString oldName = EntryName(node);
  const AnsiString newName = ToGbk(text);
  const int image = ImageOf(node);
  bool renamed = false;
  if (image == kUnitImage) {
    // The check comes first because the rename touches three places in turn: the program, the main
    // window's menus and the open editors.
    if (PLC->CanRenameSection(oldName, newName)) {
      PLC->RenameSection(oldName, newName);
      main.RebuildSectionMenus();
      PLC->Host().editors->RenameSection(oldName, newName);
      renamed = true;
    } else {
      WarningBox(4308, 4045);
    }
  } else if (image == kStatusPageImage) {
    // No message for this case: renamed stays false, so the code at the end restores the old
    // caption.
    if (SameNameNoCase(newName, oldName)) {
      // The page keeps its name.
    } else if (FormDockStatusPage && FormDockStatusPage->CanRenamePage(oldName, newName) &&
               FormDockStatusPage->RenamePage(oldName, newName)) {
      main.RebuildStatusPageMenus();
      renamed = true;
    } else {
      WarningBox(4133, 4132);
    }
  } else if (IsTableImage(image)) {
    TTableInf* table = main.Tables.FindTable(oldName);
    if (!table) return;
    if (main.Tables.RenameTable(table, newName)) {
      main.RebuildTableMenus(table->Type);
      renamed = true;
    } else {
      WarningBox(4113, 4100);
    }
  } else {
    return;
  }
  // The stored name and the caption change below; without the guard each change would enter the
  // edit handler again.
  building_ = true;
  if (renamed) {
    // The names live in the project file only: a new one is a change to save.
    if (newName != oldName) main.SetModified(true, kNoArea);
    // Later commands look the entry up by this name, so it must follow every rename that
    // succeeded.
    node->setData(0, kNameRole, QByteArray::fromStdString(newName));
  } else {
    text = FromGbk(oldName);
  }
  node->setText(0, text);
  building_ = false;
}

// Brings the menu in line with the current node just before it opens. On a unit, table or page the
// fixed index is -1, which hides the forwarded commands and leaves only the rename command.
void TFormDockProjView::PopupMenuPopup() {
  for (QAction* a : ForwardActions) a->setVisible(false);
  const int fixed = FixedIndexOf(TreeView->currentItem());
  for (size_t i = 0; i < std::size(kForwardActions); ++i) {
    QAction* a = ForwardActions[qsizetype(i)];
    for (int node : kForwardActions[i].nodes)
      if (fixed >= 0 && node == fixed) a->setVisible(true);
    QAction* target = MainAction(kForwardActions[i].mainAction);
    // Takes the state of the main window's action, so a command blocked there is grey here too. A
    // missing action counts as disabled.
    a->setEnabled(target && target->isEnabled());
  }
  ActionRename->setVisible(IsRenamable(ImageOf(TreeView->currentItem())));
}

// Chooses by depth and picture together. Units and tables open at level 3, labels and steps at
// level 4 within their parent unit, and what remains at level 2 or above is a status page or a
// fixed node.
void TFormDockProjView::TreeViewDblClick() {
  QTreeWidgetItem* node = TreeView->currentItem();
  if (!node || !Quillon) return;
  const int image = ImageOf(node);
  // On a unit node this pointer really refers to a unit. It may be used as a network only after
  // stepNode has been tested, as done below.
  const auto* net = static_cast<const TTvNet*>(ObjectOf(node));
  const bool labelNode = image >= 46 && image <= 48, stepNode = image == 55 || image == 56;
  if (Level(node) == 3 && image == kUnitImage) Quillon->OpenProgramNode(EntryName(node), {}, nullptr);
  if (Level(node) == 3 && IsTableImage(image) && Quillon->CheckProgramPassword(nullptr, true, true))
    Quillon->OpenTableEditor(EntryName(node), AnsiString());
  if (Level(node) == 4 && labelNode)
    Quillon->OpenProgramNode(EntryName(node->parent()), EntryName(node), nullptr);
  if (Level(node) == 4 && stepNode && net) Quillon->OpenProgramNode(EntryName(node->parent()), {}, net);
  if (Level(node) > 2) return;
  if (ImageOf(node) == kStatusPageImage) {
    Quillon->StatusPageExecute(EntryName(node));
    return;
  }
  const int fixed = FixedIndexOf(node);
  for (const OpenCommand& c : kOpenCommands) {
    // The index is compared first, so the password is asked for only on a node that has a command.
    // Ordinary nodes carry -1 and match no row.
    if (c.node != fixed || !Quillon->CheckProgramPassword(nullptr, true, true)) continue;
    // The command is enabled as the passwords just entered allow.
    Quillon->UpdateActions();
    if (QAction* a = MainAction(c.mainAction)) a->trigger();
  }
}

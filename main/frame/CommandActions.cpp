// The actions of the protection, element-comment and data-table commands,
// their places in the menus and their Update handlers.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <tuple>

#include "frame/TQuillon.h"
#include "frame/core/ProgramState.h"
#include "model/TTvPLC.h"
#include "platform/StringTable.h"

namespace {

constexpr int kImportCaption = 6900, kExportCaption = 6901;  // "汇入", "汇出"

// One kind of data table: its menu with the add and delete commands above the
// list of its tables (whose anchor the project menus name).
struct TableKindActions {
  // Pointers to members rather than to actions: the table is constant and knows no form, and
  // this->*k.add picks the field of the form at hand.
  QAction* TQuillon::*header;
  QAction* TQuillon::*add;
  QAction* TQuillon::*del;
  const char *headerName, *addName, *delName;
  const char* caption;
  const char* anchor;
  // Goes unchanged to AddTable and DeleteTableOfKind to select the kind. Rows may share a bit:
  // 0x20000006 and 0x20000020 both hold 0x20000000, so one common bit does not tell two kinds
  // apart.
  uint32_t mask;
};
// clang-format off
constexpr TableKindActions kTableKinds[] = {
  {&TQuillon::ActionASCII,     &TQuillon::ActionAddASCII,     &TQuillon::ActionDelASCII,
   "ActionASCII",     "ActionAddASCII",     "ActionDelASCII",     "文字表格",          "MMASCIITabSeparator",   0x00000001},
  {&TQuillon::ActionLinkTable, &TQuillon::ActionAddLinkTable, &TQuillon::ActionDelLinkTable,
   "ActionLinkTable", "ActionAddLinkTable", "ActionDelLinkTable", "连结表格",          "MMLinkTabSeparator",    0x20000006},
  {&TQuillon::ActionMotionP,   &TQuillon::ActionAddMotionP,   &TQuillon::ActionDelMotionP,
   "ActionMotionP",   "ActionAddMotionP",   "ActionDelMotionP",   "伺服参数表格",      "MMMotionPTabSeparator", 0x10000008},
  {&TQuillon::ActionMotionC,   &TQuillon::ActionAddMotionC,   &TQuillon::ActionDelMotionC,
   "ActionMotionC",   "ActionAddMotionC",   "ActionDelMotionC",   "伺服命令表格",      "MMMotionCTabSeparator", 0x20000110},
  {&TQuillon::ActionULinkTab,  &TQuillon::ActionAddULink,     &TQuillon::ActionDelULink,
   "ActionULinkTab",  "ActionAddULink",     "ActionDelULink",     "泛用通讯表格",      "MMULinkSeparator",      0x20000020},
  {&TQuillon::ActionURegTab,   &TQuillon::ActionAddUReg,      &TQuillon::ActionDelUReg,
   "ActionURegTab",   "ActionAddUReg",      "ActionDelUReg",      "缓存器表格",        "MMURegSeparator",       0x00000040},
  {&TQuillon::ActionMLinkTab,  &TQuillon::ActionAddMLink,     &TQuillon::ActionDelMLink,
   "ActionMLinkTab",  "ActionAddMLink",     "ActionDelMLink",     "ModBus Master表格", "MMMLinkSeparator",      0xA0000080},
};
// clang-format on

QAction* NewAction(QObject* form, const char* caption, const char* name) {
  auto* a = new QAction(QString::fromUtf8(caption), form);
  a->setObjectName(name);
  return a;
}

// The menu of an anchor the project menus made, else a new one of that
// caption under parent, holding that anchor.
QMenu* KindMenu(QMainWindow& form, QMenu* parent, const TableKindActions& k) {
  // findChild searches all levels under the form, so an anchor deep in a submenu is found too. No
  // anchor, or one whose parent is not a menu, falls through to a new menu.
  QAction* anchor = form.findChild<QAction*>(k.anchor);
  if (auto* menu = anchor ? qobject_cast<QMenu*>(anchor->parent()) : nullptr) return menu;
  QMenu* menu = parent->addMenu(QString::fromUtf8(k.caption));
  // addSeparator makes the menu the separator's parent, which is the link the search above follows
  // from anchor back to menu.
  menu->addSeparator()->setObjectName(k.anchor);
  return menu;
}

}  // namespace

// Builds the protection, comment and table actions in turn, then sets their first state. MMProject
// and MMHelp must exist already, since both are used unchecked. Run it once per form: a second run
// would make the actions again under the same object names.
void TQuillon::CreateCommandActions() {
  Tables.UI = &tableUI_;

  // Protection.
  QMenu* protection = MMProject->addMenu(QString::fromUtf8("密码设定"));
  protection->setObjectName("MMProtection");
  ActionPassword = NewAction(this, "程序密码", "ActionPassword");
  ActionMainPsw = NewAction(this, "主程序密码", "ActionMainPsw");
  ActionDataPsw = NewAction(this, "数据密码", "ActionDataPsw");
  ActionLadID = NewAction(this, "程序ID", "ActionLadID");
  ActionSetupPLCID = NewAction(this, "PLC ID", "ActionSetupPLCID");
  ActionPLCID = NewAction(this, "PLCID", "ActionPLCID");
  protection->addActions({ActionPassword, ActionMainPsw, ActionDataPsw, ActionLadID});
  protection->addSeparator();
  protection->addAction(ActionSetupPLCID);
  addAction(ActionPLCID);
  connect(ActionPassword, &QAction::triggered, this, [this] { ActionPasswordExecute(); });
  connect(ActionMainPsw, &QAction::triggered, this, [this] { ActionMainPswExecute(); });
  connect(ActionDataPsw, &QAction::triggered, this, [this] { ActionDataPswExecute(); });
  connect(ActionLadID, &QAction::triggered, this, [this] { ActionLadIDExecute(); });
  connect(ActionSetupPLCID, &QAction::triggered, this, [this] { ActionSetupPLCIDExecute(); });
  connect(ActionPLCID, &QAction::triggered, this, [this] { ActionPLCIDExecute(); });

  // Element comments, a menu of their own before Help.
  auto* comments = new QMenu(QString::fromUtf8("批注(&C)"), this);
  comments->setObjectName("MMComment");
  // insertMenu takes no ownership, so the menu has the form as its parent; Help's own action gives
  // the position.
  menuBar()->insertMenu(MMHelp->menuAction(), comments);
  ActionClaerAll = NewAction(this, "全部清除", "ActionClaerAll");
  ActionCommentRelocation = NewAction(this, "重整", "ActionCommentRelocation");
  ActionCommentInLad = NewAction(this, "元件注解存入程序", "ActionCommentInLad");
  // Qt flips the mark on a click before it sends triggered. ActionCommentInLadExecute then sets it
  // from DocInProgramMode, so a change that was turned down loses its new mark.
  ActionCommentInLad->setCheckable(true);
  comments->addActions({ActionClaerAll, ActionCommentRelocation});
  comments->addSeparator();
  comments->addAction(ActionCommentInLad);
  connect(ActionClaerAll, &QAction::triggered, this, [this] { ActionClaerAllExecute(); });
  connect(ActionCommentRelocation, &QAction::triggered, this, [this] { ActionCommentRelocationExecute(); });
  connect(ActionCommentInLad, &QAction::triggered, this, [this] { ActionCommentInLadExecute(); });

  // Data tables: each kind's menu, then the commands on all tables.
  QMenu* tables = findChild<QMenu*>("MMTables");
  if (!tables) {
    tables = MMProject->addMenu(QString::fromUtf8("表格"));
    tables->setObjectName("MMTables");
  }
  for (const TableKindActions& k : kTableKinds) {
    QMenu* menu = KindMenu(*this, tables, k);
    // Looked up again because KindMenu returns just the menu; both of its paths leave an anchor of
    // this name. Inserting add and then delete before it gives the order add, delete, separator,
    // tables.
    QAction* anchor = findChild<QAction*>(k.anchor);
    this->*k.header = menu->menuAction();
    this->*k.add = NewAction(this, "新增...", k.addName);
    this->*k.del = NewAction(this, "删除...", k.delName);
    menu->insertAction(anchor, this->*k.add);
    menu->insertAction(anchor, this->*k.del);
    // Captured by value, so each pair of commands keeps its own kind's mask after the loop has
    // moved on.
    const uint32_t mask = k.mask;
    connect(this->*k.add, &QAction::triggered, this,
            [this, mask] { AddTable(mask, "", "", false, 0, "", false); });
    connect(this->*k.del, &QAction::triggered, this, [this, mask] { DeleteTableOfKind(mask); });
    connect(menu, &QMenu::aboutToShow, this, &TQuillon::UpdateCommandActions);
  }
  ActionTableAdj = NewAction(this, "表格设定调整", "ActionTableAdj");
  ActionImportTable = NewAction(this, "资料表格", "ActionImportTable");
  ActionExportTable = NewAction(this, "资料表格", "ActionExportTable");
  tables->addSeparator();
  tables->addAction(ActionTableAdj);
  // The tuples copy the pointers, so both actions must be made before this loop. The two share one
  // caption and are told apart by the submenu they sit in.
  for (auto [captionId, action, name] : {std::tuple{kImportCaption, ActionImportTable, "MMImportTable"},
                                         std::tuple{kExportCaption, ActionExportTable, "MMExportTable"}}) {
    QMenu* menu = tables->addMenu(QString::fromStdString(LoadStrUtf8(captionId)));
    menu->setObjectName(name);
    menu->addAction(action);
  }
  connect(ActionTableAdj, &QAction::triggered, this, [this] { ActionTableAdjExecute(); });
  connect(ActionImportTable, &QAction::triggered, this, [this] { ActionImportTableExecute(); });
  connect(ActionExportTable, &QAction::triggered, this, [this] { ActionExportTableExecute(); });

  for (QMenu* menu : {MMProject, protection, comments, tables})
    connect(menu, &QMenu::aboutToShow, this, &TQuillon::UpdateCommandActions);
  // Comes last because the update uses the actions and both submenus without a null check; it also
  // gives them a state before a menu is first opened.
  UpdateCommandActions();
}

// Works out the states anew on each call and keeps nothing in between, so it can run whenever a
// menu opens. With LinkState 0 nothing is open; at 1 the commands for an open project are offered,
// but the PLC ID ones need 2 or more and IsRun() false.
void TQuillon::UpdateCommandActions() {
  const bool open = LinkState != 0;
  const bool unlocked = open && !PLC->PasswordFlags[kProgramPassword];
  const bool newLayout = PLC->ProjectMem->IsNewLayout();
  const bool online = LinkState >= 2 && !PLC->Host().link->IsRun();

  for (QAction* a : {ActionPassword, ActionLadID}) a->setEnabled(open);
  for (QAction* a : {ActionSetupPLCID, ActionPLCID}) a->setEnabled(online);
  for (QAction* a : {ActionDataPsw, ActionMainPsw}) a->setEnabled(open && newLayout);
  for (QAction* a : {ActionClaerAll, ActionCommentRelocation, ActionCommentInLad}) a->setEnabled(unlocked);
  // setChecked sends toggled, not triggered, so bringing the mark into line does not start the
  // command.
  ActionCommentInLad->setChecked(DocInProgramMode);
  // With a project open and its program password flag set, the header is enabled but the add
  // command is not.
  for (const TableKindActions& k : kTableKinds) {
    (this->*k.header)->setEnabled(open);
    (this->*k.add)->setEnabled(unlocked);
    (this->*k.del)->setEnabled(true);
  }
  // Follows the table count alone, as the export does; the import asks only for an open project,
  // so it is offered with no tables yet.
  ActionTableAdj->setEnabled(Tables.Count() >= 1);
  ActionImportTable->setEnabled(open);
  ActionExportTable->setEnabled(Tables.Count() >= 1);
  // Their submenus hold nothing else.
  findChild<QMenu*>("MMImportTable")->menuAction()->setEnabled(ActionImportTable->isEnabled());
  // Both submenus are found by the names CreateCommandActions gave them and used unchecked, so a
  // rename has to be made in both places.
  findChild<QMenu*>("MMExportTable")->menuAction()->setEnabled(ActionExportTable->isEnabled());
}

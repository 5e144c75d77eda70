// The actions of the editing, program-unit, syntax-check and search
// commands, their places in the menus and their Update handlers.
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "editor/TTvSectionList.h"
#include "editor/core/EditConfig.h"
#include "frame/FormAction.h"
#include "frame/TQuillon.h"
#include "frame/core/ProgramState.h"
#include "model/ImageLayout.h"
#include "model/TTvPLC.h"

namespace {

constexpr uint8_t kSubOnlyMark = 0xA5;  // the old layout's password protects the subprograms only

// Whether the password state lets units of that area be added, deleted or ordered.
bool UnitsEditable(bool main) {
  const bool* locked = PLC->PasswordFlags;
  const TPLCMem& m = *PLC->ProjectMem;
  // In the new layout two locks count: the program password and the one of the area asked for.
  // Either of them, when locked, blocks the area.
  if (m.IsNewLayout()) return !locked[kProgramPassword] && !locked[main ? kMainPassword : kSubPassword];
  // The old layout has no separate lock per area, so the subprograms follow the program password
  // alone.
  if (!main) return !locked[kProgramPassword];
  // A locked program password still leaves the main units editable when the image byte holds the
  // mark. With the lock set and the byte at 0xA5, the main area gives true and the subprogram area
  // false.
  return !locked[kProgramPassword] || m.Image[image_layout::old::kSubOnlyPassword] == kSubOnlyMark;
}

// The command, unless a request waits for the controller (then the busy
// beep): taking an edit back, or adding, deleting or ordering units, would
// change the program under the command that waits.
template <class Command>
auto UnlessWaiting(Command command) {
  // The command is copied into the returned lambda, which therefore outlives this call inside the
  // connection. The busy test runs at each trigger, not when the action is connected.
  return [command] {
    if (!PLC->RefusedAsBusy()) command();
  };
}

}  // namespace

// Flips one display option, with view numbered as in the loop of CreateEditActions that connects
// the four actions: 0 section comments, 1 network comments, 2 device comments, and 3, through the
// default case, register data. The new value is derived from EditConfig and not from the action's
// tick; the closing UpdateEditActions sets the ticks from EditConfig again.
void TQuillon::ToggleView(int view) {
  TTvEditConfig& c = EditConfig;
  switch (view) {
    case 0:
      c.SetViewSectionComment(!c.ViewSectionQ);
      break;
    case 1:
      c.SetViewNetComment(!c.ViewNetQ);
      break;
    case 2:
      c.SetViewDeviceComment(!c.ViewDeviceQ);
      break;
    default:
      c.SetViewRegData(!c.ViewRegData);
      break;
  }
  SectionList().ReloadAll();
  UpdateEditActions();
}

void TQuillon::SetLadderFontStep(int step) {
  // The step is relative to the icon font size, not to the current FontSize, so choosing the same
  // entry twice gives the same size. A step of -2 gives two below the icon font.
  FontSize = IconFontSize() + step;
  CheckFontAction();
  EditConfig.SetFontSize(FontSize);
  // New metrics change the cells' size and so the windows' scroll ranges.
  SectionList().RefreshAll(true);
}

// Builds the actions, puts them into the menus and connects them. MMView, MMProject and the five
// font actions must exist before the call, because menus are placed relative to them and the font
// actions are only connected here. The closing UpdateEditActions needs every action made above it.
void TQuillon::CreateEditActions() {
  QMenu* edit = new QMenu(QString::fromUtf8("编辑(&E)"), this);
  edit->setObjectName("MMEdit");
  menuBar()->insertMenu(MMView->menuAction(), edit);

  ActionUndo = MakeAction(this, "复原", "ActionUndo", "Ctrl+Z");
  ActionCut = MakeAction(this, "剪下", "ActionCut", "Ctrl+X");
  ActionCopy = MakeAction(this, "复制", "ActionCopy", "Ctrl+C");
  ActionPaste = MakeAction(this, "贴上", "ActionPaste", "Ctrl+V");
  ActionDelete = MakeAction(this, "删除", "ActionDelete", "Del");
  ActionSelectAll = MakeAction(this, "全选", "ActionSelectAll", "Ctrl+A");
  ActionFind = MakeAction(this, "寻找 ...", "ActionFind", "Ctrl+F");
  ActionProjectSearch = MakeAction(this, "专案中寻找 ...", "ActionProjectSearch", "Ctrl+F3");
  ActionSearchAgain = MakeAction(this, "寻找下一个", "ActionSearchAgain", "F3");
  ActionGoto = MakeAction(this, "到 ...", "ActionGoto", "Ctrl+G");
  ActionReplace = MakeAction(this, "替换 ...", "ActionReplace", "Ctrl+R");
  ActionAddUpNet = MakeAction(this, "上方插入", "ActionAddUpNet", "Shift+Ins");
  ActionAddDownNet = MakeAction(this, "下方插入", "ActionAddDownNet", "Ctrl+Ins");
  ActionAddUpNets = MakeAction(this, "上方插入16列", "ActionAddUpNets");
  ActionAddDownNets = MakeAction(this, "下方插入16 列", "ActionAddDownNets");
  ActionNetExp = MakeAction(this, "扩为22行", "ActionNetExp", "F4");
  ActionNetCmpr = MakeAction(this, "缩为11行", "ActionNetCmpr", "Shift+F4");
  ActionRowExp = MakeAction(this, "垂直扩展", "ActionRowExp", "F5");
  ActionRowCmpr = MakeAction(this, "垂直紧缩", "ActionRowCmpr", "Shift+F5");
  ActionColExp = MakeAction(this, "水平扩展", "ActionColExp", "F6");
  ActionColCmpr = MakeAction(this, "水平紧缩", "ActionColCmpr", "Shift+F6");
  edit->addActions({ActionUndo});
  edit->addSeparator();
  edit->addActions({ActionCut, ActionCopy, ActionPaste, ActionDelete, ActionSelectAll});
  edit->addSeparator();
  edit->addActions({ActionFind, ActionProjectSearch, ActionSearchAgain, ActionReplace, ActionGoto});
  edit->addSeparator();
  QMenu* net = edit->addMenu(QString::fromUtf8("网络"));
  net->addActions({ActionAddUpNet, ActionAddDownNet, ActionAddUpNets, ActionAddDownNets});
  net->addSeparator();
  net->addActions({ActionNetExp, ActionNetCmpr, ActionRowExp, ActionRowCmpr, ActionColExp, ActionColCmpr});

  ActionAddMainSection = MakeAction(this, "新增程式单元", "ActionAddMainSection");
  ActionDelMainSection = MakeAction(this, "删除程式单元", "ActionDelMainSection");
  ActionMainSectionSeq = MakeAction(this, "调整程式单元", "ActionMainSectionSeq");
  ActionAddSubSection = MakeAction(this, "新增副程式单元", "ActionAddSubSection");
  ActionDelSubSection = MakeAction(this, "删除副程式单元", "ActionDelSubSection");
  ActionSubSectionSeq = MakeAction(this, "调整副程式单元", "ActionSubSectionSeq");
  ActionSyntaxCheck = MakeAction(this, "语法检查", "ActionSyntaxCheck", "F8");
  QMenu* units = MMProject->addMenu(QString::fromUtf8("程式单元"));
  units->addActions({ActionAddMainSection, ActionDelMainSection, ActionMainSectionSeq});
  units->addSeparator();
  units->addActions({ActionAddSubSection, ActionDelSubSection, ActionSubSectionSeq});
  MMProject->addAction(ActionSyntaxCheck);

  // Undo and the six unit commands go through UnlessWaiting; the other commands of this menu are
  // connected directly.
  connect(ActionUndo, &QAction::triggered, this, UnlessWaiting([this] { ActionUndoExecute(); }));
  connect(ActionCut, &QAction::triggered, this, [this] { ActionCutExecute(); });
  connect(ActionCopy, &QAction::triggered, this, [this] { ActionCopyExecute(); });
  connect(ActionPaste, &QAction::triggered, this, [this] { ActionPasteExecute(); });
  connect(ActionDelete, &QAction::triggered, this, [this] { ActionDeleteExecute(); });
  connect(ActionSelectAll, &QAction::triggered, this, [this] { ActionSelectAllExecute(); });
  // One handler serves both searches: false for the plain search, true for the one through the
  // project.
  connect(ActionFind, &QAction::triggered, this, [this] { ActionFindExecute(false); });
  connect(ActionProjectSearch, &QAction::triggered, this, [this] { ActionFindExecute(true); });
  connect(ActionSearchAgain, &QAction::triggered, this, [this] { ActionSearchAgainExecute(); });
  connect(ActionGoto, &QAction::triggered, this, [this] { ActionGotoExecute(); });
  connect(ActionReplace, &QAction::triggered, this, [this] { ActionReplaceExecute(); });
  // The first argument is false for inserting above and true for below; the second is the number
  // of networks, 1 or 16.
  connect(ActionAddUpNet, &QAction::triggered, this, [this] { AddNetsExecute(false, 1); });
  connect(ActionAddDownNet, &QAction::triggered, this, [this] { AddNetsExecute(true, 1); });
  connect(ActionAddUpNets, &QAction::triggered, this, [this] { AddNetsExecute(false, 16); });
  connect(ActionAddDownNets, &QAction::triggered, this, [this] { AddNetsExecute(true, 16); });
  // Each number is the kind handed to NetShapeExecute. The rows may change places, but an action
  // must keep its number.
  const std::pair<QAction*, uint8_t> shapes[] = {{ActionNetExp, 5},  {ActionNetCmpr, 6}, {ActionRowExp, 7},
                                                 {ActionRowCmpr, 8}, {ActionColExp, 9},  {ActionColCmpr, 10}};
  // The lambda takes kind through an initialiser because C++17 does not let a lambda capture a
  // structured binding by its plain name.
  for (const auto& [action, kind] : shapes)
    connect(action, &QAction::triggered, this, [this, kind = kind] { NetShapeExecute(kind); });
  // One pass for the main program's units and one for the subprograms'. The flag is captured by
  // value, so each connection keeps its own area.
  for (bool main : {true, false}) {
    connect(main ? ActionAddMainSection : ActionAddSubSection, &QAction::triggered, this,
            UnlessWaiting([this, main] { AddSectionExecute(main); }));
    connect(main ? ActionDelMainSection : ActionDelSubSection, &QAction::triggered, this,
            UnlessWaiting([this, main] { DelSectionExecute(main); }));
    connect(main ? ActionMainSectionSeq : ActionSubSectionSeq, &QAction::triggered, this,
            UnlessWaiting([this, main] { SectionSeqExecute(main); }));
  }
  connect(ActionSyntaxCheck, &QAction::triggered, this, [this] { ActionSyntaxCheckExecute(); });

  ActionViewSectionQ = MakeAction(this, "显示程序单元批注", "ActionViewSectionQ");
  ActionViewNetQ = MakeAction(this, "显示网络批注", "ActionViewNetQ");
  ActionViewDeviceQ = MakeAction(this, "显示组件批注", "ActionViewDeviceQ");
  ActionViewRegData = MakeAction(this, "显示缓存器资料", "ActionViewRegData", "F11");
  MMView->addSeparator();
  // Counts along with the list below, and each lambda keeps its own copy. The order of the list
  // must match the cases of ToggleView: the third action, ActionViewDeviceQ, gets 2.
  int view = 0;
  for (QAction* a : {ActionViewSectionQ, ActionViewNetQ, ActionViewDeviceQ, ActionViewRegData}) {
    a->setCheckable(true);
    MMView->addAction(a);
    connect(a, &QAction::triggered, this, [this, view] { ToggleView(view); });
    ++view;
  }

  // Runs down with the list, from 2 for ActionFontMaxMax through 0 for ActionFontMid to -2 for
  // ActionFontSS, so a size inserted in the list shifts the steps of those after it.
  int step = 2;
  for (QAction* a : {ActionFontMaxMax, ActionFontMax, ActionFontMid, ActionFontSmall, ActionFontSS}) {
    connect(a, &QAction::triggered, this, [this, step] { SetLadderFontStep(step); });
    --step;
  }

  // The states are refreshed each time one of these menus opens. A shortcut pressed in between
  // meets the state left by the last update, and a disabled action ignores its shortcut.
  for (QMenu* menu : {edit, net, units, MMProject, MMView})
    connect(menu, &QMenu::aboutToShow, this, &TQuillon::UpdateEditActions);
  UpdateEditActions();
}

// Derives every state afresh from the link, the PLC object and EditConfig, and keeps nothing
// between calls, so it may be called at any time once CreateEditActions has made the actions.
void TQuillon::UpdateEditActions() {
  const bool open = LinkState != 0;
  // Undo needs all three: an open project, a step to take back, and no suppression at the moment.
  ActionUndo->setEnabled(open && !PLC->UndoSuppressed && PLC->UndoAvailable);
  // These depend on nothing but an open project. Undo, Replace, the syntax check and the unit
  // commands have further conditions and are handled apart.
  for (QAction* a :
       {ActionCut,         ActionCopy,          ActionPaste,       ActionDelete,     ActionSelectAll,
        ActionFind,        ActionProjectSearch, ActionAddUpNet,    ActionAddDownNet, ActionAddUpNets,
        ActionAddDownNets, ActionNetExp,        ActionNetCmpr,     ActionRowExp,     ActionRowCmpr,
        ActionColExp,      ActionColCmpr,       ActionSearchAgain, ActionGoto,       ActionViewSectionQ,
        ActionViewNetQ,    ActionViewDeviceQ,   ActionViewRegData})
    a->setEnabled(open);
  const ModelLink& link = *PLC->Host().link;
  // Only a connected controller in RUN blocks Replace. With the simulator in RUN and no
  // connection, Replace stays enabled while the syntax check below is disabled.
  ActionReplace->setEnabled(open && !(link.Connected() && link.IsRun()));
  // The check writes what it settles into the program: not while it runs
  // (the simulator's RUN while simulating).
  ActionSyntaxCheck->setEnabled(open && !link.IsRun());
  // Setting a tick from code does not emit triggered, so these lines cannot call ToggleView again.
  ActionViewSectionQ->setChecked(EditConfig.ViewSectionQ);
  ActionViewNetQ->setChecked(EditConfig.ViewNetQ);
  ActionViewDeviceQ->setChecked(EditConfig.ViewDeviceQ);
  ActionViewRegData->setChecked(EditConfig.ViewRegData);
  for (bool main : {true, false}) {
    // Adding needs only the right to edit, while deleting and ordering also need a unit to work
    // on. With an editable but empty subprogram list, only the add command is enabled.
    const bool editable = open && UnitsEditable(main);
    const bool any = (main ? PLC->MainSections : PLC->SubSections).Count() > 0;
    (main ? ActionAddMainSection : ActionAddSubSection)->setEnabled(editable);
    (main ? ActionDelMainSection : ActionDelSubSection)->setEnabled(editable && any);
    (main ? ActionMainSectionSeq : ActionSubSectionSeq)->setEnabled(editable && any);
  }
}

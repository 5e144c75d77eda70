// The comment editors of the Edit menu (the unit and network comment of the
// active ladder editor) and the comment lists of the Project menu (every
// unit's or network's comment in one dialog).
#include <QAction>
#include <QMenu>

#include "editor/TFormNetQ.h"
#include "editor/TFormSectionQ.h"
#include "editor/TTvSectionList.h"
#include "editor/core/EditConfig.h"
#include "frame/FormAction.h"
#include "frame/TQuillon.h"
#include "frame/core/ProgramState.h"
#include "model/TTvPLC.h"

// Offers the comments of program units and networks in two ways: in place in the ladder editor, or
// in a dialog of their own. Creation makes the actions in the Edit and Project menus and must come
// before the update, which uses them unchecked and runs again whenever either menu opens. Both
// execute methods take net, true for networks and false for units, and make their checks before
// they touch SectionList().
void TQuillon::CreateCommentViewActions() {
  QMenu* edit = findChild<QMenu*>("MMEdit");
  ActionEditSectionQ = MakeAction(this, "程序单元批注", "ActionEditSectionQ");
  ActionEditNetQ = MakeAction(this, "网络批注编辑", "ActionEditNetQ");
  edit->addSeparator();
  edit->addActions({ActionEditSectionQ, ActionEditNetQ});
  connect(ActionEditSectionQ, &QAction::triggered, this, [this] { EditCommentExecute(false); });
  connect(ActionEditNetQ, &QAction::triggered, this, [this] { EditCommentExecute(true); });

  ActionSectionQ = MakeAction(this, "程序单元批注", "ActionSectionQ");
  ActionNetQ = MakeAction(this, "解题网络批注", "ActionNetQ");
  MMProject->addSeparator();
  MMProject->addActions({ActionSectionQ, ActionNetQ});
  connect(ActionSectionQ, &QAction::triggered, this, [this] { CommentListExecute(false); });
  connect(ActionNetQ, &QAction::triggered, this, [this] { CommentListExecute(true); });

  for (QMenu* menu : {edit, MMProject})
    connect(menu, &QMenu::aboutToShow, this, &TQuillon::UpdateCommentViewActions);
  UpdateCommentViewActions();
}

void TQuillon::UpdateCommentViewActions() {
  const bool open = LinkState != 0;
  ActionEditSectionQ->setEnabled(open);
  ActionEditNetQ->setEnabled(open);
  // A set password flag closes the lists but not the editor commands.
  const bool readable = open && !PLC->PasswordFlags[kProgramPassword];
  ActionSectionQ->setEnabled(readable);
  ActionNetQ->setEnabled(readable);
}

void TQuillon::EditCommentExecute(bool net) {
  if (!CommandLink->CheckRunEditDone()) return;
  TTvSectionList& list = SectionList();
  // The comment is edited where it shows.
  if (net && !EditConfig.ViewNetQ) {
    // Switched on and reloaded before the editing starts, and left on afterwards.
    EditConfig.SetViewNetComment(true);
    list.ReloadAll();
  } else if (!net && !EditConfig.ViewSectionQ) {
    EditConfig.SetViewSectionComment(true);
    list.ReloadAll();
  }
  if (net)
    list.EditNetQ();
  else
    list.EditSectionQ();
}

void TQuillon::CommentListExecute(bool net) {
  // The password comes first, so a refusal there skips the run-edit check.
  if (!CheckProgramPassword(nullptr, true, true) || !CommandLink->CheckRunEditDone()) return;
  TTvSectionList& list = SectionList();  // the editors' host comes with it
  if (net) {
    // Made on first use, then kept for later calls with the form as its parent.
    if (formNetQ_ == nullptr) formNetQ_ = new TFormNetQ(this, editorHost_->Host());
    formNetQ_->exec();
  } else {
    if (formSectionQ_ == nullptr) formSectionQ_ = new TFormSectionQ(this, editorHost_->Host());
    formSectionQ_->exec();
  }
  // Runs however the dialog was closed, since the result of exec is not looked at.
  list.RefreshAll(false);
}

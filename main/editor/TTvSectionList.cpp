// The register of open ladder editor windows and the relay of edit commands.
#include "editor/TTvSectionList.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <algorithm>
#include <optional>

#include "editor/TFormLadderEdit.h"
#include "editor/core/TTvSectionEdit.h"
#include "model/ChangedAreas.h"
#include "platform/QtGbk.h"

namespace {

// The frame a window stands in: its MDI sub-window, or itself.
QWidget* FrameOf(TFormLadderEdit* window) {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) return sub;
  return window;
}

// Qt puts the platform's close key on a sub-window's system menu (Ctrl+W on
// X11), where the main window's 编辑区块存入PLC holds it: two holders of one
// key and neither acts. The menu keeps its items, without keys.
void DropSystemMenuKeys(QMdiSubWindow* sub) {
  if (QMenu* menu = sub->systemMenu())
    for (QAction* item : menu->actions()) item->setShortcuts({});
}

}  // namespace

// undo_ receives the completed host_ and not the argument, so host_ must stay declared before it.
// It also keeps this list as its UndoWindows, through which it reaches the active window.
TTvSectionList::TTvSectionList(QMdiArea* area, SectionListFrame* frame, const EditorHost& host, TTvPLC& plc,
                               TTvEditConfig& config)
    : area_(area),
      frame_(frame),
      host_(CompleteEditorHost(host)),
      plc_(plc),
      config_(config),
      undo_(*this, host_, plc) {}

// The handlers made in OpenNewEdit capture this, so a window destroyed later would otherwise call
// RemoveEdit on a dead list. The null receiver drops every handler of that signal, not just the
// list's own.
TTvSectionList::~TTvSectionList() {
  // The windows outlive the list; they no longer report to it.
  for (TFormLadderEdit* window : Windows) QObject::disconnect(window, &QObject::destroyed, nullptr, nullptr);
}

TFormLadderEdit* TTvSectionList::GetActiveEdit() const {
  for (TFormLadderEdit* window : Windows)
    if (window->IsActiveForm()) return window;
  return nullptr;
}

TFormLadderEdit* TTvSectionList::GetFocusedEdit() const {
  for (TFormLadderEdit* window : Windows)
    if (window->IsActiveEditor) return window;
  return nullptr;
}

// Index 0 is the newest window. Three windows get 2, 1 and 0, so opening a fourth gives it 3 and
// leaves the others unchanged. A lone window gets -1, no number, and becomes 0 when a second one
// opens. Must run after each change to Windows.
void TTvSectionList::NumberWindows() {
  const int n = int(Windows.size());
  for (int i = 0; i < n; ++i) Windows[size_t(i)]->SetEditorIndex(n == 1 ? -1 : n - 1 - i);
}

void TTvSectionList::BringToFront(TFormLadderEdit* window) {
  QWidget* frame = FrameOf(window);
  frame->show();
  // Inside an MDI area the area has to do the activating; a window of its own is raised and
  // activated through the application.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(frame); sub != nullptr && sub->mdiArea() != nullptr) {
    sub->mdiArea()->setActiveSubWindow(sub);
  } else {
    frame->raise();
    QApplication::setActiveWindow(frame);
  }
  window->setFocus();
}

// Reuses the active window, where the unit opens as a tab, and makes a new one only when no window
// is active. Other windows that already have the unit open are not searched.
int TTvSectionList::ShowSection(TTvSection* unit) {
  TFormLadderEdit* window = GetActiveEdit();
  if (window == nullptr) return OpenNewEdit(unit);
  window->OpenSection(unit);
  BringToFront(window);
  NumberWindows();
  return 1;
}

int TTvSectionList::OpenNewEdit(TTvSection* unit) {
  auto* window = new TFormLadderEdit(nullptr, host_, plc_, config_);
  if (area_ != nullptr) {
    QMdiSubWindow* sub = area_->addSubWindow(window);
    // Closing the sub-window then deletes it and the form inside it, which fires the destroyed
    // signal connected below and takes the window off the list.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    DropSystemMenuKeys(sub);
  }
  // A window leaves the list when it goes, however it is closed.
  QObject::connect(window, &QObject::destroyed, [this, window] { RemoveEdit(window); });
  window->OpenSection(unit);
  // Inserting at the front keeps the list newest first, the order that NumberWindows,
  // ActivateByCaption and FocusFirstEdit count on.
  Windows.insert(Windows.begin(), window);
  BringToFront(window);
  NumberWindows();
  if (frame_ != nullptr) frame_->EditorsChanged();
  return 1;
}

TFormLadderEdit* TTvSectionList::ShownWindow(const TTvSection* unit) const {
  // The window just shown takes a command even before the window system
  // reports it active.
  if (TFormLadderEdit* window = GetActiveEdit()) return window;
  for (TFormLadderEdit* window : Windows)
    if (unit != nullptr && window->FindSectionIndex(unit->Name, true) >= 0) return window;
  return nullptr;
}

bool TTvSectionList::GotoNet(TTvSection* unit, int index, int column, int row) {
  // The gate comes before anything is opened, so a refusal leaves the windows as they were.
  if (frame_ != nullptr && !frame_->CheckProgramPassword(unit, true, true)) return false;
  ShowSection(unit);
  // Looked up again, because ShowSection does not return the window it used and a new one may not
  // be reported active yet.
  TFormLadderEdit* window = ShownWindow(unit);
  return window != nullptr && window->GotoNet(index, column, row);
}

bool TTvSectionList::GotoLabel(const TTvSection* unit, const AnsiString& text) {
  TFormLadderEdit* window = ShownWindow(unit);
  return window != nullptr && window->GotoLabel(text);
}

bool TTvSectionList::GotoNetId(const TTvSection* unit, int id) {
  TFormLadderEdit* window = ShownWindow(unit);
  return window != nullptr && window->GotoNetId(id);
}

int TTvSectionList::ActivateByCaption(const AnsiString& caption) {
  const QString wanted = FromGbk(caption);
  // Walks from the back of the list, where the oldest window stands.
  for (auto it = Windows.rbegin(); it != Windows.rend(); ++it) {
    if ((*it)->windowTitle() != wanted) continue;
    BringToFront(*it);
    return 1;
  }
  return 0;
}

// When this runs from the destroyed signal, the form part of the object is already gone: the
// pointer may be compared but not used. It is therefore erased before NumberWindows calls into the
// windows that remain. A window not on the list is ignored, and the frame is not told.
void TTvSectionList::RemoveEdit(TFormLadderEdit* window) {
  const auto it = std::find(Windows.begin(), Windows.end(), window);
  if (it == Windows.end()) return;
  Windows.erase(it);
  NumberWindows();
  if (frame_ != nullptr) frame_->EditorsChanged();
}

void TTvSectionList::CloseSectionTabs(const AnsiString& name) {
  // A window destroyed while its tab closes removes itself from Windows, which would invalidate
  // iterators into it; the loop runs over a copy.
  const std::vector<TFormLadderEdit*> windows = Windows;
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) (*it)->CloseSection(name);
}

void TTvSectionList::CloseAll() {
  const std::vector<TFormLadderEdit*> windows = Windows;
  // With the list emptied and the signal cut below, RemoveEdit does not run for each window:
  // nothing is renumbered on the way and the frame is told once, at the end.
  Windows.clear();
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    QObject::disconnect(*it, &QObject::destroyed, nullptr, nullptr);
    (*it)->close();
    // Deletes the MDI sub-window together with the form inside it, or the form itself when it
    // stands alone.
    delete FrameOf(*it);
  }
  if (frame_ != nullptr) frame_->EditorsChanged();
}

void TTvSectionList::FocusFirstEdit(bool focus) {
  // The MDI area keeps a current window while a dock page has the focus: no
  // editor is active here when none holds the keyboard focus.
  if (focus && GetFocusedEdit() == nullptr && !Windows.empty()) BringToFront(Windows.front());
}

void TTvSectionList::ReloadAll() { RefreshAll(true); }

bool TTvSectionList::KeepRunEditBlock() {
  if (!plc_.IsRunEditOpen()) return false;
  plc_.RunEditEntered = plc_.RunEditPending = plc_.RunEditAddAbove = plc_.RunEditAddBelow = false;
  plc_.RunEditAbandoning = false;
  const TEditStart& at = plc_.RunEditBlockStart;
  // The block remembers its unit only by kind and start position, so the unit is searched in the
  // matching list by its Start.
  const SectionList& units = at.IsMain ? plc_.MainSections : plc_.SubSections;
  TTvSection* unit = nullptr;
  for (int i = 0; i < units.Count() && unit == nullptr; ++i)
    if (units.Objects(i)->Start == at.UnitStart) unit = units.Objects(i);
  if (unit != nullptr) {
    // The window that shows the unit keeps its cursor; else an engine of its own.
    TTvSectionEdit* edit = nullptr;
    for (TFormLadderEdit* window : Windows)
      if (edit == nullptr) edit = window->EditOfUnit(unit);
    // Declared outside the if, so that an engine made here lives until KeepRunEditBlock below has
    // run. It stays empty when a window has the unit open.
    std::optional<TTvSectionEdit> own;
    if (edit == nullptr) {
      edit = &own.emplace(host_, plc_, config_);
      edit->SetSection(unit);
    }
    edit->KeepRunEditBlock();
  } else {
    // No unit starts there any more, so there is no block to keep in an editor: all sections are
    // laid out into the image, and the project is marked as changed in configuration and program.
    plc_.SectionsToImage();
    host_.frame->SetModified(true, kConfigAndProgram);
  }
  RefreshAll(true);
  return true;
}

void TTvSectionList::RefreshAll(bool rebuild) {
  // Rebuilding a window points the mnemonic pane and the status bar at its
  // cursor: the active window goes last, so that they show its state.
  TFormLadderEdit* active = GetActiveEdit();
  // A copy, so that a window leaving the list during its refresh does not upset the loop.
  const std::vector<TFormLadderEdit*> windows = Windows;
  for (TFormLadderEdit* window : windows)
    if (window != active) window->RefreshView(rebuild);
  if (active != nullptr) active->RefreshView(rebuild);
}

// Goes to every window, since one unit can be open in several. The result is 1 even when no window
// is open.
int TTvSectionList::RenameSection(const AnsiString& oldName, const AnsiString& newName) {
  for (TFormLadderEdit* window : Windows) window->RenameSection(oldName, newName);
  return 1;
}

AnsiString TTvSectionList::GetActiveSectionName() const {
  const TFormLadderEdit* window = GetActiveEdit();
  return window != nullptr ? window->GetCurrentSectionName() : AnsiString("0");
}

// The index counts tabs inside the window that matched, and that window is not returned. Since 0
// is a valid tab, test the result against -1.
int TTvSectionList::FindSectionTab(const AnsiString& name, bool currentOnly) const {
  for (const TFormLadderEdit* window : Windows)
    if (const int index = window->FindSectionIndex(name, currentOnly); index != -1) return index;
  return -1;
}

// Like the other relayed commands, this asks GetActiveEdit and not ShownWindow: a window just
// shown but not yet reported active does not get the command, and the answer is false.
bool TTvSectionList::SelectAll() {
  TFormLadderEdit* window = GetActiveEdit();
  return window != nullptr && window->SelectAll();
}

bool TTvSectionList::AddUpNet(int count) {
  TFormLadderEdit* window = GetActiveEdit();
  return window != nullptr && window->AddNetsAbove(count);
}

bool TTvSectionList::AddDownNet(int count) {
  TFormLadderEdit* window = GetActiveEdit();
  return window != nullptr && window->AddNetsBelow(count);
}

// Goes to all windows, not just the active one, so the tool stays the same when the user changes
// windows.
void TTvSectionList::SetCursorTool(uint16_t tool) {
  for (TFormLadderEdit* window : Windows) window->SetCursorTool(tool);
}

bool TTvSectionList::GetCursorNode() const {
  const TFormLadderEdit* window = GetActiveEdit();
  return window != nullptr && window->IsCursorOnElement();
}

bool TTvSectionList::NodeEnabled() {
  TFormLadderEdit* window = GetActiveEdit();
  return window != nullptr && window->NodeEnable();
}

bool TTvSectionList::NodeDisabled() {
  TFormLadderEdit* window = GetActiveEdit();
  return window != nullptr && window->NodeDisable();
}

bool TTvSectionList::ForceOn() {
  TFormLadderEdit* window = GetActiveEdit();
  return window != nullptr && window->ForceOn();
}

bool TTvSectionList::ForceOff() {
  TFormLadderEdit* window = GetActiveEdit();
  return window != nullptr && window->ForceOff();
}

bool TTvSectionList::EditSectionQ() {
  TFormLadderEdit* window = GetActiveEdit();
  return window != nullptr && window->AskSectionComment();
}

bool TTvSectionList::EditNetQ() {
  TFormLadderEdit* window = GetActiveEdit();
  return window != nullptr && window->AskNetComment();
}

// The hook through which undo_ reaches the editor for Delete and Undo. The active window is looked
// up at each call; a caller must expect null and should not keep the pointer, which dies with its
// window.
TNetCommands* TTvSectionList::ActiveWindow() {
  TFormLadderEdit* window = GetActiveEdit();
  return window != nullptr ? &window->NetCommands() : nullptr;
}

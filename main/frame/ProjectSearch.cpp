// The project search, which lists its hits in the message window, the find
// command that starts it or the editor's own search, and the scan for
// function boxes that work on a data table.
#include <QCheckBox>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>
#include <algorithm>

#include "editor/TFormFindEx.h"
#include "editor/TFormGo.h"
#include "editor/TFormLadderEdit.h"
#include "editor/TFormReplace.h"
#include "editor/TTvSectionList.h"
#include "editor/core/TTvSectionEdit.h"
#include "frame/EditorFocus.h"
#include "frame/MessagePane.h"
#include "frame/TQuillon.h"
#include "frame/core/SearchHitLines.h"
#include "model/ImageBytes.h"
#include "model/TTvPLC.h"
#include "quillcore/Quillcore18.h"
#include "tvutil/MsgBox.h"

namespace {

constexpr int kTextProtected = 1127;  // "主子程序已被密码保护!"
constexpr int kCaptionFind = 4234;    // "寻找"
constexpr int kTextNoHit = 4235;      // "寻找不到符合的资料"
// Function boxes that work on a data table.
constexpr uint32_t kTableBoxMask = 0x4000100;

// One hit of the engine's search in a network.
struct NetHit {
  // These defaults double as the start position of a scan: row 0, column -1 lies just before the
  // first cell.
  int row = 0, column = -1, index = 0;
  char text1[32] = {}, text2[32] = {};
};

// Calls visit(hit) for every hit of the text in the network, in order.
template <class Visit>
void ForEachHit(const TTvNet& net, const AnsiString& text, uint32_t mask, Visit visit) {
  // An empty network has no code to hand to the engine, so it yields no hits.
  if (net.Length == 0) return;
  NetHit at;
  for (;;) {
    NetHit hit;
    // The engine takes the code length in words, hence Length / 2, and looks for the next hit from
    // the position in at. A false result ends the scan.
    if (!GetSchNetNode(CodeWords(net.Code), net.Length / 2, at.row, at.column, at.index, text.c_str(), mask,
                       0, &hit.row, &hit.column, &hit.index, hit.text1, hit.text2))
      return;
    visit(hit);
    // The hit just visited becomes the next start position; without this step the loop would find
    // the same hit again and never end.
    at = hit;
  }
}

}  // namespace

// Adds one message per hit and leaves earlier messages alone, so SearchProject can call it unit
// after unit. The result is true even when nothing was found.
bool TQuillon::FindInSection(TTvSection* section, uint32_t mask, const AnsiString& text) {
  TFormDockMessage& messages = MessagePane(*this);
  const TPLCMem& m = *PLC->ProjectMem;
  const int level = PLC->GetPasswordLevel();
  for (size_t k = 0; k < section->Nets.size(); ++k) {
    const TTvNet& net = *section->Nets[k];
    ForEachHit(net, text, mask, [&](const NetHit& hit) {
      // The old layout has no subprogram start: everything is main program.
      const bool inSub = m.IsNewLayout() && net.Start >= m.GetSubRoutineStart();
      // Readability is decided for each hit, from the password level, the part of the program its
      // network lies in and the network's own lock.
      const bool readable = SearchHitReadable(level, inSub, PLC->IsNetLocked(net));
      TSearchHit h{section->Name, int(k), hit.row, hit.column, hit.text1, hit.text2};
      // A hit that may not be shown in full also carries its cell's flags and kind. The row and
      // column are checked before they index the cell, negative values first because the cast to
      // size_t would turn them into huge ones.
      if (!readable && hit.row >= 0 && size_t(hit.row) < net.Rows.size() && hit.column >= 0 &&
          hit.column < quillcore::kColumns) {
        const quillcore::NodeCell& cell = net.Rows[size_t(hit.row)].cells[hit.column];
        h.cellFlags = cell.flags;
        h.function = cell.kind;
      }
      // The position is packed as column * 256 + row: column 5, row 3 gives 1283.
      // ScanTableInstructions packs its messages the same way.
      messages.AddMessage(net.Start, uint32_t(hit.column * 256 + hit.row), 0,
                          SearchHitLine(h, readable, text));
    });
  }
  return true;
}

// A range of 0 searches all units; 1 and 2 search just those for which FindSectionTab finds a tab,
// with 2 passing true as its second argument.
void TQuillon::SearchProject(const AnsiString& text, uint32_t mask, int range) {
  TFormDockMessage& messages = MessagePane(*this);
  messages.ClearFindMessages();
  messages.ShowDocked();
  // Counted after the old hits are cleared, so this is the row the first new hit will get.
  const int before = messages.ListBox->count();
  if (PLC->GetPasswordLevel() == 3) {
    WarningBox(kTextProtected, kCaptionFind);
    return;
  }
  // The leading :: names the type, since inside this class the plain name is the call used below.
  for (const ::SectionList* units : {&PLC->MainSections, &PLC->SubSections})
    for (int i = 0; i < units->Count(); ++i) {
      TTvSection* unit = units->Objects(i);
      if (range != 0 && SectionList().FindSectionTab(unit->Name, range == 2) == -1) continue;
      FindInSection(unit, mask, text);
    }
  if (messages.ListBox->count() > before) messages.ListBox->setCurrentRow(before);
  if (messages.ListBox->count() == 0) InformationBox(kTextNoHit, kCaptionFind);
}

void TQuillon::ActionFindExecute(bool projectSearch) {
  TFormLadderEdit* focused = FocusedEditor(SectionList());
  // Ctrl+F on a contact or coil searches its reference without the dialog.
  AnsiString cursorText;
  TFormLadderEdit* active = focused != nullptr ? SectionList().GetActiveEdit() : nullptr;
  if (active == nullptr) active = focused;
  // The request counts once: it is cleared here, so the next find opens the dialog again. If the
  // cursor gives no text, the dialog opens this time too.
  if (active != nullptr && active->FindRequest) {
    active->FindRequest = false;
    cursorText = active->GetCursorRefText();
  }
  TFormFindEx& form = FormOf(FormFindEx);
  form.SetFindScope(!projectSearch);
  if (!cursorText.empty())
    form.SetFindText(cursorText);
  else if (form.exec() != QDialog::Accepted)
    return;
  // The scope is read back from the form because the user may have changed it in the dialog.
  if (!form.EditorScope()) {
    const int range = form.RadioButtonProjectAll->isChecked()    ? 0
                      : form.RadioButtonProjectOpen->isChecked() ? 1
                                                                 : 2;
    SearchProject(form.FindText(), form.GetFindMask(), range);
    return;
  }
  FindFromDialog = true;
  EditorSearch(form, focused);
}

// The active editor goes first and the focused one is the fallback; with neither, nothing happens.
void TQuillon::EditorSearch(TFormFindEx& form, TFormLadderEdit* focused) {
  TFormLadderEdit* window = SectionList().GetActiveEdit();
  if (window == nullptr) window = focused;
  if (window != nullptr)
    window->FindNode(form.RadioButtonSelect->isChecked(), form.RadioButtonProgram->isChecked(),
                     form.FindText(), form.GetFindMask(), form.RadioButtonSearchDown->isChecked());
}

// Repeats the search with the text and options still held by the find form. Before the first find,
// or when the form is set to project scope, it does nothing.
void TQuillon::ActionSearchAgainExecute() {
  FindFromDialog = false;
  if (FormFindEx == nullptr || !FormFindEx->EditorScope()) return;
  EditorSearch(*FormFindEx, FocusedEditor(SectionList()));
}

void TQuillon::ActionReplaceExecute() {
  TFormReplace& form = FormOf(FormReplace);
  TFormLadderEdit* focused = FocusedEditor(SectionList());
  const TTvSectionEdit* edit = focused != nullptr ? focused->CurEdit : nullptr;
  form.RadioButtonSelect->setEnabled(edit != nullptr);
  form.RadioButtonUnit->setEnabled(edit != nullptr);
  (edit != nullptr && edit->NetSelectMode ? form.RadioButtonSelect : form.RadioButtonAll)->setChecked(true);
  if (form.exec() != QDialog::Accepted) return;

  TPLCMem& m = *PLC->ProjectMem;
  SetPLCCode(CodeWords(m.Image), m.GetMemWords());
  // A length of zero or less still replaces one reference.
  const int count = std::max(form.Length(), 1);
  const AnsiString from = form.FindText(), to = form.ReplaceText();
  bool replaced = false;
  // Without an editor and its section there is no unit to limit the replacement to, so it covers
  // the whole program.
  if (form.RadioButtonAll->isChecked() || edit == nullptr || edit->Section == nullptr)
    PLC->ReplaceRefInProgram(from, to, count, &replaced);
  else
    PLC->ReplaceRefInSection(edit->Section->Name, from, form.RadioButtonSelect->isChecked(), count, to,
                             &replaced);
  // The comments follow the references only where these were replaced: a
  // cancelled or refused replacement leaves them with the elements still used.
  if (replaced && form.CheckBoxComment->isChecked() && PLC->MoveDocRange(from, to, count))
    Views->RefreshCommentPage();
  SectionList().RefreshAll(false);
}

void TQuillon::ActionGotoExecute() {
  TFormGo& form = FormOf(FormGo);
  form.FillUnits(*PLC);
  if (form.exec() != QDialog::Accepted) return;
  TTvSection* unit = form.SelectedUnit();
  const int index = form.TargetIndex();
  // No selected unit or a negative index leaves the editors where they are.
  if (unit != nullptr && index >= 0) SectionList().GotoNet(unit, index, 0, 0);
}

// With create false this only tells whether such a box exists and changes nothing. With create
// true it also adds a table per box, and lists in the message window the boxes for which that
// fails.
bool TQuillon::ScanTableInstructions(bool create) {
  TFormDockMessage* messages = create ? &MessagePane(*this) : nullptr;
  bool found = false;
  int n = 0;
  for (const ::SectionList* units : {&PLC->MainSections, &PLC->SubSections})
    for (int i = 0; i < units->Count(); ++i)
      for (const auto& netPtr : units->Objects(i)->Nets) {
        const TTvNet& net = *netPtr;
        ForEachHit(net, "", kTableBoxMask, [&](const NetHit& hit) {
          found = true;
          // Leaves only the visitor, not the scan; messages is null in this case and must not be
          // reached.
          if (!create) return;
          ++n;
          AnsiString second, first;
          uint32_t type = 0;
          // The table is read from the cell left of the hit, and AddTable runs only if that read
          // succeeds.
          if (PLC->GetNodeTable(false, net, second, first, type, hit.column - 1, hit.row) &&
              AddTable(type, first, Format("Table%d", n), true, 0, "", true))
            return;
          // A failed box gives its number back, so names stay consecutive: if the second of three
          // boxes fails, the third becomes Table2.
          --n;
          messages->AddMessage(net.Start, uint32_t(hit.column * 256 + hit.row), 0, hit.text1);
        });
      }
  return found;
}

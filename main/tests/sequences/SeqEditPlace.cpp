#include "SeqEditPlace.h"

#include <QApplication>
#include <algorithm>

#include "SeqEditorView.h"
#include "SeqMenus.h"
#include "editor/TFormLadderEdit.h"
#include "editor/core/EditorCodes.h"
#include "editor/core/TTvSectionEdit.h"
#include "platform/QtGbk.h"

namespace sequences {

namespace {

// Keys that change the network under the cursor (or the networks selected
// whole) and nothing else; an element entry may take the rows of the
// networks below it.
const std::set<std::string> kEditKeys = {"Del", "Ins", "Back", "C-X", "C-V"};
const std::set<std::string> kEntryKeys = {"A", "B", "U",   "D",   "O",   "Q",     "E",
                                          "R", "F", "S-T", "S-C", "S-L", "Enter", "Space"};
// Keys that change no network.
const std::set<std::string> kStillKeys = {"Left",    "Right",  "Up",  "Down", "Home", "End", "PgUp", "PgDn",
                                          "S-Right", "S-Down", "C-C", "C-A",  "C-S",  "C-G", "Tab"};
// Menu items that act on the cursor's network or the networks selected.
const std::set<std::string> kEditItems = {"ActionCut",        "ActionPaste",      "ActionDelete",
                                          "ActionAddUpNet",   "ActionAddDownNet", "ActionAddUpNets",
                                          "ActionAddDownNets"};

// The networks of a unit that an entry at net may take: those whose rows,
// with the rows from net on, stay within the 16 rows of the edit buffer.
std::set<int> Joinable(const TTvSection& unit, int net) {
  std::set<int> nets;
  int rows = 0;
  for (size_t i = size_t(std::max(net, 0)); i < unit.Nets.size() && rows < 16; ++i) {
    nets.insert(int(i));
    rows += std::max<int>(1, unit.Nets[i]->RowCount);
  }
  return nets;
}

// The cursor's network, or the networks selected whole.
std::set<int> CursorNets(const TTvSectionEdit& e) {
  std::set<int> nets;
  const auto& list = e.Section->Nets;
  if (e.NetSelectMode) {
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i]->EditFlags[efSelected]) nets.insert(int(i));
  }
  if (e.NetIndex >= 0 && (e.CursorPlace == cpCell || e.CursorPlace == cpNetComment)) nets.insert(e.NetIndex);
  return nets;
}

// A unit's networks without the placeholders at its end.
std::vector<std::vector<uint8_t>> WithoutTail(std::vector<std::vector<uint8_t>> nets) {
  while (!nets.empty() && IsPlaceholderPrint(nets.back())) nets.pop_back();
  return nets;
}

// A network print's code length.
size_t CodeLength(const std::vector<uint8_t>& print) { return size_t(print[1]) << 8 | print[2]; }

// A unit's networks as a reader takes them in: each as code bytes/rows, a
// comment as +c.
std::string Shape(const std::vector<std::vector<uint8_t>>& nets) {
  std::string text;
  for (const auto& p : nets) {
    const size_t length = CodeLength(p);
    text += (text.empty() ? "" : " ") + std::to_string(length) + "/" + std::to_string(p[0]) +
            (p.size() > 3 + length ? "+c" : "");
  }
  return "[" + text + "]";
}

// An empty network of before (in a run before a named one) is in
// after as an empty network with its comment: the edit made it a network of
// its own, with one row, as the editor makes the empty networks before the
// one it edits.
bool SameEmpty(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after) {
  return CodeLength(before) == 0 && CodeLength(after) == 0 && before.size() == after.size() &&
         std::equal(before.begin() + 3, before.end(), after.begin() + 3);
}

// Whether after can come from before as the edit-in-place rule says (see MovedNetworks).
bool StandInPlace(const std::vector<std::vector<uint8_t>>& before,
                  const std::vector<std::vector<uint8_t>>& after, const std::set<int>& named) {
  // The empty networks in a run right before a named one, any named one: the
  // step edits each named network in its turn (a cut of all the networks
  // marked deletes them one by one), and each edit makes the empty networks
  // right before its network networks of their own.
  // A named placeholder of the unit's end (left out of before) ends a run too.
  std::vector<bool> inRun(before.size(), false);
  bool runs = !named.empty() &&
              *named.rbegin() >= int(before.size());  // the networks after i up to a named one are empty
  for (int i = int(before.size()) - 1; i >= 0; --i) {
    if (named.count(i) > 0)
      runs = true;
    else if (CodeLength(before[size_t(i)]) != 0)
      runs = false;
    else
      inRun[size_t(i)] = runs;
  }
  // The networks not named, and for each gap between them (gap g lies before
  // the g-th) whether a named one stood there: only there may networks that
  // were not there before stand now.
  std::vector<int> kept;
  std::vector<bool> open(1, false);
  for (int i = 0; i < int(before.size()); ++i) {
    if (named.count(i) > 0) {
      open.back() = true;
    } else {
      kept.push_back(i);
      open.push_back(false);
    }
  }
  if (!named.empty() && *named.rbegin() >= int(before.size())) open.back() = true;
  // reach[k][j]: the first k kept networks stand, in order, among the first j
  // networks now, and the others among those stand where a named one stood.
  const size_t K = kept.size(), J = after.size();
  std::vector<std::vector<char>> reach(K + 1, std::vector<char>(J + 1, 0));
  reach[0][0] = 1;
  for (size_t k = 0; k <= K; ++k)
    for (size_t j = 0; j <= J; ++j) {
      if (!reach[k][j]) continue;
      if (j < J && open[k]) reach[k][j + 1] = 1;
      if (k >= K) continue;
      const auto& was = before[size_t(kept[k])];
      // A placeholder (no code, no comment) may go: nothing of it is lost.
      if (IsPlaceholderPrint(was)) reach[k + 1][j] = 1;
      if (j >= J) continue;
      if (was == after[j] || (inRun[size_t(kept[k])] && SameEmpty(was, after[j]))) reach[k + 1][j + 1] = 1;
    }
  return reach[K][J];
}

// The prints without their comments.
std::vector<std::vector<uint8_t>> WithoutComments(std::vector<std::vector<uint8_t>> nets) {
  for (auto& p : nets) p.resize(std::min(p.size(), 3 + CodeLength(p)));
  return nets;
}

}  // namespace

std::optional<Moved> MovedNetworks(const NetsInPlace& n) {
  const auto before = WithoutTail(n.before), after = WithoutTail(n.after);
  if (StandInPlace(before, after, n.named)) return std::nullopt;
  size_t first = 0;
  while (first < before.size() && first < after.size() && before[first] == after[first]) ++first;
  std::string named;
  for (int i : n.named) named += (named.empty() ? "" : ",") + std::to_string(i);
  Moved moved;
  moved.commentsOnly = StandInPlace(WithoutComments(before), WithoutComments(after), n.named);
  moved.what = std::to_string(before.size()) + " networks before, " + std::to_string(after.size()) +
               " now (placeholders at the end left out); named: " + (named.empty() ? "none" : named) +
               "; a network not named " +
               (moved.commentsOnly ? "lost or changed its comment" : "moved or changed") +
               " (the lists differ from network " + std::to_string(first) + " on): " + Shape(before) +
               " now " + Shape(after);
  return moved;
}

void EditPlace::Before(const SeqStep& step) {
  check_ = Check::None;
  unit_.clear();
  named_.clear();
  before_ = PrintUnits();
  const std::string first = step.words.empty() ? "" : step.words[0];
  TFormLadderEdit* w = StepEditor();
  const TTvSectionEdit* e = w != nullptr ? w->CurEdit : nullptr;
  const bool editor = e != nullptr && e->Section != nullptr;
  // Keys reach the editor only while it has the focus.
  QWidget* focus = QApplication::focusWidget();
  const bool focused = editor && focus != nullptr && (focus == w || w->isAncestorOf(focus));
  const auto named = [&](std::set<int> nets) {
    check_ = Check::Named;
    unit_ = e->Section->Name;
    named_ = std::move(nets);
  };
  if (step.name == "Cell" && editor) {
    const int net = CellStepNet(step.words);
    named(net >= 0 ? std::set<int>{net} : std::set<int>{});
  } else if (step.name == "Key" && focused) {
    if (kEditKeys.count(first) > 0 || kStillKeys.count(first) > 0) {
      named(kEditKeys.count(first) > 0 ? CursorNets(*e) : std::set<int>{});
    } else if (kEntryKeys.count(first) > 0) {
      std::set<int> nets = CursorNets(*e);
      if (e->NetIndex >= 0) nets.merge(Joinable(*e->Section, e->NetIndex));
      named(nets);
    } else if (first == "C-Z" || first == "Esc") {
      check_ = Check::OneUnit;
    }
  } else if (step.name == "Clip" && step.words.size() > 1 && focused) {
    named(CursorNets(*e));
  } else if (step.name == "Click" && editor) {
    // The network under the click, and the cursor's: a right click's menu
    // acts on either.
    const int at = NetIndexAt(*w, ClickPoint(*w, std::atoi(first.c_str()),
                                             step.words.size() > 1 ? std::atoi(step.words[1].c_str()) : 0));
    std::set<int> nets = CursorNets(*e);
    if (at >= 0) nets.merge(Joinable(*e->Section, at));
    named(nets);
  } else if (step.name == "Menu" && editor && kEditItems.count(first) > 0) {
    named(CursorNets(*e));
  } else if (step.name == "Menu" && (MenuItemTraits(first).edits || MenuItemTraits(first).undoes)) {
    check_ = Check::OneUnit;
  }
}

std::optional<Broken> EditPlace::After(const StepDone& step) {
  if (check_ == Check::None || step.reloads) return std::nullopt;
  // An undo chosen by mouse during the step's wait may take back any one unit's edit.
  if (step.armed.find("ActionUndo") != std::string::npos) check_ = Check::OneUnit;
  // A RUN-mode edit block given up takes its unit's networks back to what
  // the controller runs.
  for (qsizetype i = 0; i < step.shown.size() && i < step.picks.size(); ++i)
    if (step.shown[i] == QString::fromUtf8("是否放弃编辑之区块内容?") && step.picks[i] == QMessageBox::Yes)
      check_ = Check::OneUnit;
  const UnitPrints after = PrintUnits();
  // The units the step changed.
  std::vector<std::string> changed;
  // A unit renamed with its networks as they were is no edit of networks: a
  // click anywhere ends a rename typed in the project tree before the step.
  std::vector<std::string> gone;
  for (const auto& [name, nets] : before_)
    if (after.count(name) == 0) gone.push_back(name);
  for (const auto& [name, nets] : after) {
    const auto was = before_.find(name);
    if (was != before_.end() && was->second == nets) continue;
    const auto& now = nets;
    const auto renamed = std::find_if(gone.begin(), gone.end(), [&](const std::string& g) {
      return was == before_.end() && before_.at(g) == now;
    });
    if (renamed != gone.end())
      gone.erase(renamed);
    else
      changed.push_back(name);
  }
  changed.insert(changed.end(), gone.begin(), gone.end());
  std::sort(changed.begin(), changed.end());
  changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
  for (const std::string& name : changed) {
    if (check_ == Check::OneUnit && changed.size() == 1) break;
    if (check_ == Check::Named && name == unit_) continue;
    return Broken{"edits-in-place",
                  "the step changed unit " + GbkToUtf8(name) +
                      (check_ == Check::Named ? ", not the one it edits (" + GbkToUtf8(unit_) + ")"
                                              : ", one of " + std::to_string(changed.size()))};
  }
  if (check_ != Check::Named) return std::nullopt;
  const auto was = before_.find(unit_);
  const auto now = after.find(unit_);
  if (was == before_.end() || now == after.end()) return std::nullopt;
  if (const auto moved = MovedNetworks({was->second, now->second, named_}))
    return Broken{moved->commentsOnly ? "edit-comments" : "edits-in-place",
                  "unit " + GbkToUtf8(unit_) + ": " + moved->what};
  return std::nullopt;
}

}  // namespace sequences

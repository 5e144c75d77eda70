// Single-level undo: the snapshot of the networks around the cursor that an
// edit command takes, putting saved networks back (shared with abandoning a
// RUN-mode edit block) and the point of a whole-network command.
#include <algorithm>
#include <cstring>
#include <memory>

#include "editor/core/TTvSectionEdit.h"
#include "editor/core/UndoCodes.h"
#include "editor/core/UndoSupport.h"
#include "model/ChangedAreas.h"
#include "model/ImageBytes.h"
#include "quillcore/Quillcore18.h"
#include "tvutil/MsgBox.h"

using quillcore::NetNodeRow;

namespace {

// How many networks, counted from the first, it takes until their rows reach
// target; at most limit.
template <class RowsAt>
int CountToRows(int target, int limit, RowsAt rowsAt) {
  int count = 0;
  for (int rows = 0; count < limit && rows < target; ++count) rows += rowsAt(count);
  return count;
}

}  // namespace

bool TTvSectionEdit::SaveUndoSnapshot() {
  TUndoEditNetInf& u = plc_.UndoEditNetInf;
  const TPLCMem& m = *plc_.ProjectMem;
  u.TabIndex = uint16_t(plc_.EditCommandStart.TabIndex);
  u.UnitStart = Section != nullptr ? Section->Start : plc_.EditCommandStart.UnitStart;
  u.IsMain = Section != nullptr ? uint8_t(Section->IsMain) : plc_.EditCommandStart.IsMain;
  u.Unit = Section;
  SaveSystemBytes(m, u.MPara, u.SystemBytes);

  // From the first of the empty networks just before the cursor's: the edit
  // makes networks of them, also when the cursor's network holds code (an
  // emptied network of two rows among them becomes one of one row).
  const int count = Section != nullptr ? int(Section->Nets.size()) : 0;
  const int cursor = std::clamp(NetIndex, 0, std::max(count - 1, 0));
  const int first = cursor < count ? FirstOfEmptyRunBefore(cursor) : cursor;
  const int skipped = cursor - first;
  u.Image.assign(m.Image, m.Image + 2u * m.GetMemWords());
  u.SubStart = m.SubStart;
  u.ProgramEnd = m.ProgramEnd;
  u.NetCount = uint16_t(count);
  u.FirstIndex = uint16_t(first);
  u.Skipped = uint16_t(skipped);
  // Up to 16 networks from the cursor's on, and the placeholders passed over
  // before it besides: the edit makes them networks together with the
  // cursor's, so the cursor's network must be among the saved ones however
  // many placeholders stand before it.
  u.Nets.clear();
  for (int i = first; i < count && int(u.Nets.size()) < skipped + kSavedNetsMax; ++i) {
    const TTvNet& net = *Section->Nets[size_t(i)];
    if (net.RowCount == 0 || net.Rows.empty()) break;
    SaveNet(net, u.Nets.emplace_back());
  }
  u.FirstStart = u.Nets.empty() ? 0 : u.Nets.front().Start;
  // The placeholders passed over stand for themselves until an edit takes them.
  u.Tracked = true;
  u.Replaced = u.Made = uint16_t(std::min<size_t>(size_t(skipped), u.Nets.size()));
  return true;
}

bool TTvSectionEdit::RestoreUndo() {
  if (!plc_.UndoAvailable) return false;
  if (plc_.UndoKind == 0) {
    plc_.UndoAvailable = false;
    return false;
  }
  const uint32_t commits = commits_;
  const bool restored = Operation([this] { return RestoreUndoSnapshot(); });
  // Networks put back use the undo up, also when the controller refused them.
  if (restored || commits_ != commits) {
    plc_.UndoAvailable = false;
    plc_.UndoKind = 0;
  }
  return restored;
}

bool TTvSectionEdit::RestoreUndoSnapshot() {
  if (Section == nullptr) return false;
  const TUndoEditNetInf& u = plc_.UndoEditNetInf;
  const auto& nets = Section->Nets;
  const int first = u.FirstIndex, count = int(nets.size()), saved = int(u.Nets.size());
  if (first >= count) return false;
  auto currentRows = [&](int k) { return first + k < count ? int(nets[size_t(first + k)]->RowCount) : 0; };
  auto savedRows = [&](int k) { return k < saved ? int(u.Nets[size_t(k)].Rows.size()) : 0; };
  const int currentLimit = std::min(kRowBufRows, count - first);

  // How many networks go (n) and how many saved ones come back (s): as the
  // edits counted them, or else guessed from the row counts.
  int n = 0, s = 0;
  if (u.Tracked) {
    n = u.Made;
    s = u.Replaced;
  } else {
    // The empty networks before the cursor's were made one network each;
    // what became of the cursor's is guessed from the row counts after them.
    const int k = u.Skipped;
    auto currentFrom = [&](int i) { return currentRows(k + i); };
    auto savedFrom = [&](int i) { return savedRows(k + i); };
    const int limit = std::max(currentLimit - k, 0), savedLeft = std::max(saved - k, 0);
    if (plc_.UndoKind == kCommandPasteCells) {
      s = 1;
      n = CountToRows(u.PastedRows, limit, currentFrom);
    } else {
      const int c = currentFrom(0), d = savedFrom(0);
      if (c == d) {
        n = s = c == 0 ? 0 : 1;
      } else if (c > d) {
        n = 1;  // saved networks were joined into it
        s = CountToRows(c, savedLeft, savedFrom);
      } else {
        s = 1;  // the saved network was split
        n = CountToRows(d, limit, currentFrom);
      }
    }
    n += k;
    s += k;
  }

  // The network after those must be the one that followed them when the
  // snapshot was taken, and the first one must still carry its comment: else
  // something changed them since, which the undo would take back too.
  bool same = true;
  if (first + n < count) {
    const TTvNet& after = *nets[size_t(first + n)];
    const TRunEditNet* then = s < saved ? &u.Nets[size_t(s)] : nullptr;
    if (after.Length > 0)
      same = then != nullptr && std::memcmp(after.Code, then->Code, std::min<size_t>(after.Length, 256)) == 0;
  }
  if (same && saved > 0 && nets[size_t(first)]->Comment != u.Nets.front().Comment) same = false;
  if (!same) {
    plc_.UndoAvailable = false;
    plc_.UndoKind = 0;
    Warn(kTextUndoNetChanged, kCaptionUndo);
    return false;
  }

  std::vector<const TRunEditNet*> back;
  for (int k = 0; k < s && k < saved; ++k)
    if (!u.Nets[size_t(k)].Rows.empty()) back.push_back(&u.Nets[size_t(k)]);
  StartAddr = u.FirstStart;
  FirstNet = uint16_t(first);
  LoadProgEnd = plc_.ProjectMem->ProgramEnd;
  std::vector<uint8_t> code;
  bool treeChanged = false;
  if (!PutSavedNets(first, n, back, u.Image, true, code, treeChanged)) return false;
  DropAddedPlaceholders(u.NetCount);
  RestoreSystemBytes(*plc_.ProjectMem, u.MPara, u.SystemBytes);
  plc_.SectionsToImage();
  // Saved since the edit, the project now differs from its file again.
  host_.frame->SetModified(true, kConfigAndProgram);
  // Refused online, the networks stay put back and the restore goes on to its
  // end; the user is told that the controller did not take them.
  const bool sent =
      !Connected() || plc_.TellRefusedWrite([this, &code] { return SendRunEditRequest(code.data()); });
  if (treeChanged) host_.frame->RefreshProgramNodes();
  if (!CheckVectorsOnCopy(true)) return false;
  CountLines();
  SetCursor(plc_.EditCommandStart.CursorX, plc_.EditCommandStart.CursorY);
  return sent;
}

void TTvSectionEdit::DropAddedPlaceholders(size_t count, size_t room) {
  if (Section == nullptr) return;
  auto& nets = Section->Nets;
  size_t trailing = 0;
  for (auto it = nets.rbegin(); it != nets.rend() && (*it)->Length == 0; ++it) ++trailing;
  const size_t extra =
      std::min(nets.size() > count ? nets.size() - count : 0, trailing > room ? trailing - room : 0);
  nets.resize(nets.size() - extra);
}

bool TTvSectionEdit::PutSavedNets(int first, int count, const std::vector<const TRunEditNet*>& saved,
                                  const std::vector<uint8_t>& imageThen, bool shift,
                                  std::vector<uint8_t>& code, bool& treeChanged) {
  auto& nets = Section->Nets;
  TPLCMem& m = *plc_.ProjectMem;
  const TLabelState labelsBefore(plc_);
  std::vector<std::unique_ptr<TTvNet>> removed;
  auto rollBack = [&] {
    nets.insert(nets.begin() + first, std::make_move_iterator(removed.begin()),
                std::make_move_iterator(removed.end()));
    labelsBefore.RestoreInto(plc_);
    CurrentNet = first < int(nets.size()) ? nets[size_t(first)].get() : nullptr;
    return false;
  };

  // The networks built first, without their labels: what cannot be encoded
  // stops the whole restore before anything of the unit changed.
  std::vector<std::unique_ptr<TTvNet>> built;
  for (const TRunEditNet* slot : saved) {
    auto net = std::make_unique<TTvNet>();
    net->Start = slot->Start;
    net->Rows = slot->Rows;
    net->RowCount = uint16_t(slot->Rows.size());
    net->SetComment(slot->Comment);
    net->FindMark = slot->FindMark;
    net->CheckMark = slot->CheckMark;
    net->TreeIndex = slot->TreeIndex;
    if (slot->Length > 0) {
      // The rows must still compile, but the network comes back with the very
      // code it had: a compile may write other words that the controller runs
      // alike (code read from a file), and the image must be as it was.
      TTvNet compiled = *net;
      if (!EncodeNewNet(compiled)) return false;
      net->Length = slot->Length;
      std::memcpy(net->Code, slot->Code, sizeof net->Code);
    }
    built.push_back(std::move(net));
  }

  // What the networks that go take with them: their labels, the uses of their
  // jumps' labels, and the slots of BREAKs that no network coming back holds.
  std::vector<uint16_t> slotsBack;
  for (const auto& net : built)
    if (const uint16_t slot = FirstBreakSlot(*net); slot != 0 && slot != 0xFFFF) slotsBack.push_back(slot);
  OldLen = 0;
  // Empty networks count too: they have no code, but they stand in the unit.
  for (int k = 0; k < count && first < int(nets.size()); ++k) {
    std::unique_ptr<TTvNet> net = std::move(nets[size_t(first)]);
    nets.erase(nets.begin() + first);
    OldLen += net->Length;
    treeChanged |= ShownInTree(*net);
    if (const AnsiString label = LabelOf(*net); !label.empty()) {
      plc_.UndefineLabel(label);
    } else {
      for (const AnsiString& jump : JumpLabelsOf(*net)) plc_.ReleaseLabel(jump);
    }
    const uint16_t slot = FirstBreakSlot(*net);
    if (slot != 0 && slot != 0xFFFF && std::find(slotsBack.begin(), slotsBack.end(), slot) == slotsBack.end())
      plc_.FreeVectorSlot(slot);
    removed.push_back(std::move(net));
  }

  // Labels: a network that begins with one takes a free name (the rows renamed
  // and encoded again); jumps use their labels again; a BREAK gets its slot
  // record back when it went.
  std::vector<std::pair<AnsiString, uint16_t>> labels;
  NewLen = 0;
  code.clear();
  for (const auto& net : built) {
    if (net->Length == 0) continue;
    if (const AnsiString label = LabelOf(*net); !label.empty()) {
      const AnsiString name = plc_.MakeUniqueLabel(label);
      if (name != label &&
          (!ChangeLabel(net->Rows.data(), net->RowCount, name.c_str()) || !EncodeNewNet(*net)))
        return rollBack();
      labels.emplace_back(name, net->Start);
    } else {
      for (const AnsiString& jump : JumpLabelsOf(*net)) {
        uint16_t slot = 0;
        plc_.UseLabel(jump, slot);
      }
    }
    const uint16_t slot = FirstBreakSlot(*net);
    const bool known = std::any_of(plc_.SlotRecords.begin(), plc_.SlotRecords.end(),
                                   [slot](const TvVectorInf& r) { return r.Slot == slot; });
    if (slot != 0 && slot != 0xFFFF && !known && size_t(slot) + 1 < imageThen.size()) {
      const uint16_t value = ReadWordLE(imageThen.data() + slot);
      plc_.SetSlotValue(slot, value);
      m.SetWord(slot, value);
    }
    treeChanged |= ShownInTree(*net);
    code.insert(code.end(), net->Code, net->Code + net->Length);
    NewLen += net->Length;
  }

  CurrentNet = built.empty() ? nullptr : built.front().get();
  const size_t inserted = built.size();
  nets.insert(nets.begin() + first, std::make_move_iterator(built.begin()),
              std::make_move_iterator(built.end()));
  // Labels behind the change move with it; those of the networks put back are
  // defined where those networks now stand.
  if (shift) plc_.ShiftLabels(StartAddr, NewLen - OldLen, "", false);
  for (const auto& [name, start] : labels) {
    if (plc_.DefineLabel(name, start)) continue;
    nets.erase(nets.begin() + first, nets.begin() + first + std::ptrdiff_t(inserted));
    return rollBack();
  }
  if (CurrentNet == nullptr && first < int(nets.size())) CurrentNet = nets[size_t(first)].get();
  ++commits_;
  return true;
}

bool TTvSectionEdit::RecordNetCommandPoint() {
  TNetCommandRecord& r = plc_.NetCommandRecord;
  int point = 0, skipped = 0;
  const int count = Section != nullptr ? int(Section->Nets.size()) : 0;
  const int at = std::clamp(NetIndex, 0, count);
  for (int i = at - 1; i >= 0; --i) {
    const TTvNet& net = *Section->Nets[size_t(i)];
    if (net.EditFlags[efSelected]) continue;
    if (net.Length == 0) {
      ++skipped;
      continue;
    }
    point = i + 1;
    break;
  }
  r.PointIndex = uint16_t(point);
  r.PointStart = point < count ? Section->Nets[size_t(point)]->Start : 0;
  r.SkipCount = uint16_t(skipped);
  r.NetCount = uint16_t(count);
  r.CursorIndex = uint16_t(at);
  // What the command's first edit makes networks of, as BeginEdit finds it.
  const int run = FirstOfEmptyRunBefore(at);
  r.EmptyFirst = uint16_t(run);
  r.EmptyRows.clear();
  const int end = at < count && Section->Nets[size_t(at)]->Length == 0 ? at + 1 : at;
  for (int i = run; i < end; ++i) r.EmptyRows.push_back(Section->Nets[size_t(i)]->Rows);
  return true;
}

void TTvSectionEdit::GiveEmptyRowsBack(const TNetCommandRecord& r) {
  if (Section == nullptr) return;
  auto& nets = Section->Nets;
  for (size_t k = 0; k < r.EmptyRows.size() && r.EmptyFirst + k < nets.size(); ++k) {
    TTvNet& net = *nets[r.EmptyFirst + k];
    if (net.Length != 0 || r.EmptyRows[k].empty()) continue;
    net.Rows = r.EmptyRows[k];
    net.RowCount = uint16_t(net.Rows.size());
  }
}

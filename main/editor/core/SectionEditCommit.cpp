// The edit transaction: loading networks into the row buffer, encoding them,
// committing the networks found back into the unit and keeping its tail of
// placeholders.
#include <algorithm>
#include <cstring>
#include <memory>
#include <tuple>
#include <vector>

#include "editor/core/LadderRows.h"
#include "editor/core/TTvSectionEdit.h"
#include "editor/core/UndoSupport.h"
#include "model/ChangedAreas.h"
#include "model/ImageBytes.h"
#include "quillcore/Quillcore18.h"
#include "tvutil/MsgBox.h"

using quillcore::NetNodeRow;

namespace {

constexpr char kProgramArea = '2';  // change area: configuration and program

// The networks RowBuf holds after the engine marked them: each the rows from a
// first-row flag to the next last-row flag.
struct RowRange {
  int first, count;
};

// Empty rows an edit left at the end of a network that still draws something
// are no longer its own: each goes its way as an empty network, as a link
// taken away gives back the network it had joined.
void EndNetsAtLastDrawnRow(NetNodeRow* rows, int rowCount) {
  for (int first = 0; first < rowCount; ++first) {
    if (!(rows[first].rowFlags & quillcore::rfFirst)) continue;
    int last = first;
    while (!(rows[last].rowFlags & quillcore::rfLast) && last + 1 < rowCount &&
           !(rows[last + 1].rowFlags & quillcore::rfFirst))
      ++last;
    int drawn = last;
    while (drawn >= first && IsEmptyRow(rows[drawn])) --drawn;
    if (drawn < first || drawn == last) continue;
    rows[drawn].rowFlags |= quillcore::rfLast;
    for (int r = drawn + 1; r <= last; ++r)
      rows[r].rowFlags &= uint8_t(~(quillcore::rfFirst | quillcore::rfLast));
    first = last;
  }
}

std::vector<RowRange> NetsInRows(const NetNodeRow* rows, int rowCount) {
  std::vector<RowRange> nets;
  int first = -1;
  for (int r = 0; r < rowCount; ++r) {
    if (rows[r].rowFlags & quillcore::rfFirst) first = r;
    if ((rows[r].rowFlags & quillcore::rfLast) && first >= 0) {
      nets.push_back({first, r - first + 1});
      first = -1;
    }
  }
  return nets;
}

// A new network holding a copy of the rows and the code the engine makes of
// them; null when they cannot be encoded.
std::unique_ptr<TTvNet> EncodeNet(const NetNodeRow* rows, int count) {
  auto net = std::make_unique<TTvNet>();
  net->Rows.assign(rows, rows + count);
  net->RowCount = uint16_t(count);
  alignas(2) uint8_t code[TTvNet::kMaxCode];
  std::memset(code, 0xFF, sizeof code);
  int32_t words = 0;
  if (NodeTranCode(net->Rows.data(), count, CodeWords(code), &words) != 0) return nullptr;
  if (words < 0 || 2 * words > TTvNet::kMaxCode) return nullptr;
  std::memcpy(net->Code, code, sizeof code);
  net->Length = uint16_t(2 * words);
  return net;
}

// The drawing a row holds, without where it stands and the compile mark.
NetNodeRow Drawing(NetNodeRow row) {
  row.netNumber = row.startWord = 0;
  row.rowFlags &= uint8_t(~quillcore::rfCompiled);
  return row;
}

// A network an added one was put beside comes back with the rows it had, and
// so does one an undo puts back where it stood: it keeps its own words then,
// which may be another form of what the encoder writes, so that the undo
// gives the code it had.
bool KeepWordsWhenUnchanged(TTvNet& made, const TTvNet& was) {
  if (made.Length != was.Length || made.Rows.size() != was.Rows.size() || made.RowCount != was.RowCount)
    return false;
  for (size_t r = 0; r < made.Rows.size(); ++r) {
    const NetNodeRow a = Drawing(made.Rows[r]), b = Drawing(was.Rows[r]);
    if (std::memcmp(&a, &b, sizeof a) != 0) return false;
  }
  std::memcpy(made.Code, was.Code, was.Length);
  return true;
}

}  // namespace

int TTvSectionEdit::Warn(int textId, int captionId) const {
  return host_.notices->ShowMsgBox(textId, captionId, MB_ICONEXCLAMATION);
}

int TTvSectionEdit::Fail(int textId, int captionId) const {
  return host_.notices->ShowMsgBox(textId, captionId, MB_ICONSTOP);
}

bool TTvSectionEdit::Connected() const { return plc_.Host().link->Connected(); }

bool TTvSectionEdit::LoadNet(int index, int atRow) {
  HasLabel = 0;
  if (Section == nullptr || index < 0 || index >= int(Section->Nets.size())) return false;
  const TTvNet& net = *Section->Nets[size_t(index)];
  const int rows = std::min<int>(net.RowCount, int(net.Rows.size()));
  if (atRow == 0) {
    if (rows > kRowBufRows) return false;
    std::memset(CodeBuf, 0xFF, sizeof CodeBuf);
    std::memset(RowBuf, 0, sizeof RowBuf);
    NewLen = 0;
    std::memset(LabelText, 0, sizeof LabelText);
    char label[sizeof LabelText] = {};
    HasLabel = GetNetMcLabStr(CodeWords(net.Code), net.Length / 2, label) ? 1 : 0;
    if (HasLabel) std::memcpy(LabelText, label, sizeof LabelText - 1);
    std::copy(net.Rows.begin(), net.Rows.begin() + rows, RowBuf);
    RowCount = uint16_t(rows);
    StartAddr = net.Start;
    OldLen = net.Length;
    FirstNet = uint16_t(index);
    LoadedNets = 1;
    LoadProgEnd = plc_.ProjectMem->ProgramEnd;
    SavedNetFields = {net.FindMark, net.CheckMark, net.TreeIndex, net.Locked, net.BlockPassword};
    return true;
  }
  if (atRow < 0 || atRow + rows > kRowBufRows) return false;
  std::copy(net.Rows.begin(), net.Rows.begin() + rows, RowBuf + atRow);
  RowCount = uint16_t(atRow + rows);
  OldLen += net.Length;
  ++LoadedNets;
  return true;
}

bool TTvSectionEdit::JoinNextNet() { return LoadNet(FirstNet + LoadedNets, RowCount); }

bool TTvSectionEdit::InsertBufferRow(int row) {
  // The engine writes one row more back, which the buffer must hold.
  if (RowCount >= kRowBufRows || row < 0 || row > RowCount) return false;
  if (GetLadRowExp(RowBuf, RowCount, row) != 0) return false;
  ++RowCount;
  return true;
}

bool TTvSectionEdit::CommitNets() { return Commit(false, false); }

bool TTvSectionEdit::CommitNetsForAdd(bool addedAbove) { return Commit(addedAbove, true); }

bool TTvSectionEdit::Commit(bool addedAbove, bool forAdd) {
  if (Section == nullptr) return false;
  auto& nets = Section->Nets;
  if (FirstNet >= nets.size()) return false;
  if (RunEditBlockOpen() && RunEditBlockWords() + NewLen >= 128) {
    Warn(kTextRunEditTooLong, kTextRunEditCaption);
    return false;
  }
  const int growth = NewLen - OldLen / 2;
  if (NewLen > OldLen / 2 && plc_.ProjectMem->GetProgramFree() < growth) {
    Warn(kTextProgramFull, kTextCompileCaption);
    return false;
  }

  // Every network is encoded before anything of the unit is touched, so a
  // network the engine refuses costs no other network.
  std::vector<std::unique_ptr<TTvNet>> made;
  uint32_t address = nets[FirstNet]->Start;
  for (const RowRange& range : NetsInRows(RowBuf, std::min<int>(RowCount, kRowBufRows))) {
    std::unique_ptr<TTvNet> net = EncodeNet(RowBuf + range.first, range.count);
    if (net == nullptr) {
      Fail(kTextCompileError, kTextCompileCaption);
      return false;
    }
    if (RunEditBlockOpen()) net->EditFlags[efInBlock] = net->EditFlags[efChanged] = 1;
    // The words sent to a controller online are the ones the unit keeps.
    const uint32_t at = address - nets[FirstNet]->Start;
    const TTvNet* was = forAdd && LoadedNets == 1 ? nets[FirstNet].get() : restoring_;
    if (was != nullptr && net->Length > 0 && at + net->Length <= sizeof CodeBuf &&
        KeepWordsWhenUnchanged(*net, *was))
      std::memcpy(CodeBuf + at, net->Code, net->Length);
    if (net->Length > 0) {
      net->Start = uint16_t(address);
      address += net->Length;
    }
    made.push_back(std::move(net));
  }
  NewLen *= 2;

  const size_t removed = std::min<size_t>(LoadedNets, nets.size() - FirstNet);
  for (size_t i = 0; i < removed; ++i) treeStale_ |= ShownInTree(*nets[FirstNet + i]);
  for (const auto& net : made) treeStale_ |= ShownInTree(*net);
  // Only a replaced network hands its comment on (an insertion replaces none).
  const AnsiString keptComment = removed > 0 ? nets[FirstNet]->Comment : AnsiString();
  nets.erase(nets.begin() + FirstNet, nets.begin() + FirstNet + removed);
  if (!keptComment.empty() && !made.empty()) {
    const size_t to = forAdd && addedAbove ? std::min<size_t>(1, made.size() - 1) : 0;
    made[to]->SetComment(keptComment);
  }
  CurrentNet = made.empty() ? nullptr : made.front().get();
  TrackForUndo(int(removed), int(made.size()));
  nets.insert(nets.begin() + FirstNet, std::make_move_iterator(made.begin()),
              std::make_move_iterator(made.end()));
  ++commits_;
  return true;
}

void TTvSectionEdit::TrackForUndo(int removed, int made) {
  TUndoEditNetInf& u = plc_.UndoEditNetInf;
  if (!plc_.UndoAvailable || !u.Tracked || u.UnitStart != Section->Start || u.IsMain != Section->IsMain ||
      (u.Unit != nullptr && u.Unit != Section))
    return;
  // The run of networks the edits made so far stands at FirstIndex; a commit
  // inside it or right after it widens it, any other loses its count.
  const int first = u.FirstIndex, end = first + u.Made;
  if (FirstNet < first || FirstNet > end) {
    u.Tracked = false;
    return;
  }
  const int reach = std::max(end, FirstNet + removed);
  // The networks the commit took in after the run are saved ones while any
  // are left. Past them, when the saved ones ran to the unit's end, stand only
  // the placeholders an edit appended since: the run makes them its own, and
  // the undo takes them away again. Otherwise they were never saved.
  const int taken = reach - end, savedLeft = int(u.Nets.size()) - int(u.Replaced);
  if (taken > savedLeft && first + int(u.Nets.size()) < int(u.NetCount)) {
    u.Tracked = false;
    return;
  }
  u.Replaced = uint16_t(u.Replaced + std::min(taken, std::max(savedLeft, 0)));
  u.Made = uint16_t(reach - first - removed + made);
}

bool TTvSectionEdit::EndEdit() {
  if (RunEditBlockOpen()) {
    // The block's networks are the project's now, though not laid out nor in
    // the controller until the block is written: closing asks to save them.
    host_.frame->SetModified(true, kNoArea);
    return true;
  }
  if (Section == nullptr) return false;
  // The unit ends with 16 networks without code after its last one with code,
  // as room to draw in (empty networks before that one have no code either).
  const auto& nets = Section->Nets;
  int placeholders = 0;
  for (auto it = nets.rbegin();
       it != nets.rend() && placeholders < kTrailingPlaceholders && (*it)->Length == 0; ++it)
    ++placeholders;
  if (!Section->AddEmptyNets(kTrailingPlaceholders - placeholders)) return false;

  TPLCMem& m = *plc_.ProjectMem;
  if (!m.IsNewLayout() || !Connected() || !host_.frame->IsRun()) m.Image[m.GetSyntaxFlagOffset()] = 0;
  host_.frame->SetModified(true, kProgramArea);
  return true;
}

void TTvSectionEdit::ShiftAndLayOut(const TLabelShift& shift) {
  plc_.ShiftLabels(StartAddr, NewLen - OldLen, shift.LeaveOut, shift.AtStart);
  plc_.SectionsToImage();
}

bool TTvSectionEdit::SendChange() { return !Connected() || SendRunEditChange(); }

bool TTvSectionEdit::FinishChange(const TLabelShift& shift) {
  ShiftAndLayOut(shift);
  return SendChange();
}

bool TTvSectionEdit::EncodeBuffer(bool keepEmptyRows) {
  const int rows = std::min<int>(RowCount, kRowBufRows);
  for (int r = 0; r < rows; ++r) RowBuf[r].rowFlags &= uint8_t(~quillcore::rfCompiled);
  if (!keepEmptyRows) EndNetsAtLastDrawnRow(RowBuf, rows);
  // The networks as they were loaded, with their empty rows; then, where the
  // edit joined or split them, as the engine finds them from the drawing.
  NetNodeRow marked[kRowBufRows];
  std::copy(RowBuf, RowBuf + rows, marked);
  if (NodeTranCode(RowBuf, RowCount, CodeWords(CodeBuf), &NewLen) == 0) return true;
  std::copy(marked, marked + rows, RowBuf);
  for (int r = 0; r < rows; ++r) RowBuf[r].rowFlags &= uint8_t(~(quillcore::rfFirst | quillcore::rfLast));
  if (NodeTranCode(RowBuf, RowCount, CodeWords(CodeBuf), &NewLen) != 0) {
    Warn(kTextCompileError, kTextCompileCaption);
    return false;
  }
  return true;
}

bool TTvSectionEdit::CommitPlaceholders(int first, int count) {
  // Each empty network becomes one network again, and keeps its comment (a
  // commit hands on only the first loaded network's).
  auto& nets = Section->Nets;
  std::vector<AnsiString> comments;
  for (int i = first; i < first + count && i < int(nets.size()); ++i)
    comments.push_back(nets[size_t(i)]->Comment);
  const size_t others = nets.size() - comments.size();
  std::memset(CodeBuf, 0xFF, sizeof CodeBuf);
  std::memset(RowBuf, 0, sizeof RowBuf);
  RowCount = uint16_t(count);
  StartAddr = Section->Nets[size_t(first)]->Start;
  OldLen = 0;
  FirstNet = uint16_t(first);
  LoadedNets = uint16_t(count);
  LoadProgEnd = plc_.ProjectMem->ProgramEnd;
  if (!EncodeBuffer() || !CommitNets()) return false;
  if (nets.size() - others == comments.size())
    for (size_t k = 0; k < comments.size(); ++k) nets[size_t(first) + k]->SetComment(comments[k]);
  return EndEdit();
}

int TTvSectionEdit::FirstOfEmptyRunBefore(int index) const {
  const auto& nets = Section->Nets;
  int first = index;
  while (first > std::max(0, index - kTrailingPlaceholders) && nets[size_t(first - 1)]->Length == 0) --first;
  return first;
}

bool TTvSectionEdit::BeginEdit(bool insertingBefore) {
  if (!plc_.RunEditEntered) {
    TakeUndoSnapshot();
  } else if (!plc_.UndoInProgress) {
    // A RUN-mode edit takes no snapshot (its block gets its own undo when
    // written): a record taken before it no longer matches the unit, and
    // would take back more than its command did, so it goes.
    plc_.UndoAvailable = false;
    plc_.UndoKind = 0;
  }
  if (Section == nullptr || NetIndex < 0 || NetIndex >= int(Section->Nets.size())) return false;
  const auto& nets = Section->Nets;
  if (RunEditBlockOpen() && !RunEditAddingBelow() && !JoinsRunEditBlock(*nets[size_t(NetIndex)])) {
    Warn(kTextOutsideRunEdit, kTextRunEditCaption);
    return false;
  }

  // The run of placeholders directly before the cursor's network (at most 16
  // back), with the cursor's network when it is one too and the edit is of
  // it, becomes networks. A network put in before the cursor's leaves that
  // one, its rows and its comment, as it is.
  const int first = FirstOfEmptyRunBefore(NetIndex);
  const int end = !insertingBefore && nets[size_t(NetIndex)]->Length == 0 ? NetIndex + 1 : NetIndex;
  if (first < NetIndex) {
    // A run longer than the buffer (an undo can leave 17) goes in parts.
    for (int at = first; at < end; at += kRowBufRows) {
      if (!CommitPlaceholders(at, std::min(kRowBufRows, end - at))) return false;
      if (!RunEditBlockOpen() && !FinishChange({"", true})) {
        if (!plc_.UndoInProgress) return false;
        plc_.UndoPartRefused = true;
      }
    }
    if (!RunEditBlockOpen()) return true;
  }
  if (RunEditBlockOpen()) JoinRunEditBlockUpTo(NetIndex);
  return true;
}

bool TTvSectionEdit::Transact(const std::function<bool(TLabelShift&)>& change) {
  return Transact(TEditSteps{change, {}, {}, {}});
}

bool TTvSectionEdit::Transact(const TEditSteps& steps) {
  return Operation([&] { return TransactSteps(steps); });
}

bool TTvSectionEdit::TransactSteps(const TEditSteps& steps) {
  if (!BeginEdit()) return false;
  if (!LoadNet(NetIndex, 0)) return false;
  // A network shown as the one row of a failed decode holds code its drawing does not show:
  // an edit there would compile the empty row and lose that code.
  if (RowBuf[0].rowFlags & quillcore::rfError) return false;
  TLabelShift shift;
  if (!steps.change(shift)) return false;
  const bool committed =
      EncodeBuffer(steps.keepEmptyRows) && (!steps.encoded || steps.encoded()) && CommitNets();
  if (!committed) {
    if (steps.abandoned) steps.abandoned();
    return false;
  }
  if (!EndEdit()) return false;
  if (steps.committed) steps.committed();
  const bool sent = FinishChange(shift);
  FollowChange();
  return sent;
}

void TTvSectionEdit::FollowChange() {
  // The networks under the cursor may be new (or gone): the cursor is read from
  // its line again, and the mnemonic pane lists the code as it is now.
  CountLines();
  LocateCursor();
  host_.frame->ShowMnemonicsOf(this);
}

bool TTvSectionEdit::Operation(const std::function<bool()>& body) {
  if (inOperation_) return body();
  const uint32_t commits = commits_;
  inOperation_ = true;
  bool done = body();
  inOperation_ = false;
  if (commits_ == commits) return done;
  // What an undo put back stays when the controller refused it: the undo goes
  // on with its next part and ends false.
  if (!done && plc_.UndoInProgress) {
    plc_.UndoPartRefused = true;
    done = true;
  }
  if (treeStale_) {
    treeStale_ = false;
    host_.frame->RefreshProgramNodes();
  }
  // The change stays in the project, refused online or not: the callers
  // rebuild the editors only after a success.
  if (!done) host_.frame->RebuildEditors();
  return done;
}

void TTvSectionEdit::ShowCommitted() {
  if (treeStale_) {
    treeStale_ = false;
    host_.frame->RefreshProgramNodes();
  }
  // Rebuilding reads every window's cursor from its line again; this engine
  // is inside an operation whose network (a deletion's need not be the
  // cursor's) holds until the operation ends.
  const auto at = std::tuple(CursorPlace, NetIndex, Row, Column, ItemLine, CurrentNet);
  host_.frame->RebuildEditors();
  std::tie(CursorPlace, NetIndex, Row, Column, ItemLine, CurrentNet) = at;
}

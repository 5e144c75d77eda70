// The improvement passes over the records of a compiled network.
#include "instr/Predicates.h"
#include "ladder/Walker.h"
#include "tables/Tables.h"

namespace quillcore {

namespace {

bool Live(const WalkList& l, int i) { return i >= 0 && i < l.count && !l.records[i].dropped; }

int NextLive(const WalkList& l, int i) {
  for (++i; i < l.count; ++i)
    if (!l.records[i].dropped) return i;
  return -1;
}

int PrevLive(const WalkList& l, int i) {
  for (--i; i >= 0; --i)
    if (!l.records[i].dropped) return i;
  return -1;
}

bool IsShort(const DecodedInstr& d) { return d.cls == icAnd && d.kind == ekShort; }
bool IsLdTr(const DecodedInstr& d) { return d.cls == icLd && d.kind == ekTr; }
bool IsOutTr(const DecodedInstr& d) { return d.cls == icOut && d.kind == ekTr; }
bool IsTrRecord(const DecodedInstr& d) { return IsLdTr(d) || IsOutTr(d); }
bool IsLayout(const DecodedInstr& d) { return d.cls == icLayout; }
bool IsCoil(const DecodedInstr& d) { return d.cls == icOut && d.kind != ekTr; }
bool IsBoxRecord(const DecodedInstr& d) { return d.cls == icFunction; }
bool IsFrom(const DecodedInstr& d) { return IsSpecialKind(d, skFrom); }
// Record i is a FROM, or the layout record that carries its step line further down.
bool AfterFrom(const WalkList& l, int i) {
  const DecodedInstr& d = l.records[i].instr;
  if (d.cls == icLayout && d.kind == ekLayoutEnd) {
    const int p = PrevLive(l, i);
    return p >= 0 && IsFrom(l.records[p].instr);
  }
  return IsFrom(d);
}
bool IsPlainLd(const DecodedInstr& d) { return d.cls == icLd && d.kind != ekTr && d.kind != ekFo; }
bool IsBlockHead(const DecodedInstr& d) {
  return IsPlainLd(d) || d.cls == icOrLd || (IsCompareBox(d) && CompareForm(d) == icLd);
}

void ToLdForm(DecodedInstr& d) {
  if (IsCompareBox(d))
    d.compareCode = CompareCodeOf(icLd, d.kind);
  else if (d.cls == icAnd || d.cls == icOrg)
    d.cls = icLd;
}

// Lines before an output or box are drawn by the decoder; so are most lines before a
// block head.
void DropShorts(WalkList& l, bool wide) {
  bool keptWide = false;
  for (int i = 0; i < l.count; ++i) {
    if (!Live(l, i) || !IsShort(l.records[i].instr)) continue;
    const int n = NextLive(l, i), p = PrevLive(l, i);
    if (n < 0) continue;
    const DecodedInstr& next = l.records[n].instr;
    const DecodedInstr* prev = p >= 0 ? &l.records[p].instr : nullptr;
    if (p >= 0 && AfterFrom(l, p)) continue;
    if (prev != nullptr && IsTrRecord(*prev) && IsTrRecord(next)) continue;
    if ((IsCoil(next) || (IsBoxRecord(next) && !IsCompareBox(next)))) {
      const bool multiInput = IsBoxRecord(next) && GetBoxShape(next.flags & dfSpecial, next.kind).inputs > 1;
      if (wide && !keptWide && !multiInput) {
        keptWide = true;
        continue;
      }
      l.records[i].dropped = true;
      continue;
    }
    if (IsBlockHead(next)) {
      bool stays = false;
      if (prev != nullptr) {
        const DecodedInstr& q = *prev;
        stays = q.cls == icOr || q.cls == icAndLd || q.cls == icOrLd || IsTrRecord(q) ||
                ((IsPlainLd(q) || IsCoil(q)) && IsPlainLd(next) && !l.records[n].boxInput);
      }
      if (!stays) l.records[i].dropped = true;
    }
  }
}

// Index of the ORLD that closes the block opened at `from` (nesting of LD and ORLD).
int ClosingOrLd(const WalkList& l, int from) {
  int depth = 0;
  for (int i = NextLive(l, from); i >= 0; i = NextLive(l, i)) {
    const DecodedInstr& d = l.records[i].instr;
    if (IsPlainLd(d) || IsLdTr(d))
      ++depth;
    else if (d.cls == icAndLd)
      --depth;
    else if (d.cls == icOrLd) {
      if (depth == 0) return i;
      --depth;
    } else if (IsCoil(d) || IsOutTr(d) || (IsBoxRecord(d) && !IsCompareBox(d))) {
      return -1;
    }
  }
  return -1;
}

// Whether the power right before record j is still the TR point's: j follows a run of
// coils (which leave the power as they found it) that the point's upper output `out` or
// another LD TR of the point began. After a contact, or after the output coils of a box
// (loaded from its result bits), the controller holds another power, which the decoder
// would not draw.
bool PointPowerBefore(const WalkList& l, int j, int out, uint16_t tr) {
  int p = PrevLive(l, j);
  if (p < 0 || !IsCoil(l.records[p].instr)) return false;
  for (; p >= 0 && IsCoil(l.records[p].instr); p = PrevLive(l, p))
    if (p == out) return true;
  return p >= 0 && IsLdTr(l.records[p].instr) && l.records[p].instr.operands[0] == tr;
}

// TR pairs the decoder does not need: an upper path of lines only (the lower branch
// follows the output), or a lower branch that rejoins by an ORLD with no other block
// between the OUT TR and its LD TR (written as two blocks joined by ANDLD).
void DropTrPairs(WalkList& l) {
  for (int i = 0; i < l.count; ++i) {
    if (!Live(l, i) || !IsOutTr(l.records[i].instr) || l.records[i].stepTr) continue;
    const uint16_t tr = l.records[i].instr.operands[0];
    int out = NextLive(l, i);
    bool keptLines = false;
    while (out >= 0 && IsShort(l.records[out].instr)) {
      keptLines = true;
      out = NextLive(l, out);
    }
    // (a) lines only up to the output: every LD TR of this point that directly follows
    // outputs of the point's power is not needed (the decoder branches from where the
    // output's chain began; a SHORT kept to widen the network would move that point, so
    // then the TR stays).
    if (out >= 0 && IsCoil(l.records[out].instr)) {
      if (keptLines) continue;
      bool all = true;
      for (int j = NextLive(l, out); j >= 0; j = NextLive(l, j)) {
        if (!IsLdTr(l.records[j].instr) || l.records[j].instr.operands[0] != tr) continue;
        const int n = NextLive(l, j);
        // A branch that runs on down (layout record) keeps its LD TR.
        if (PointPowerBefore(l, j, out, tr) && !(n >= 0 && IsLayout(l.records[n].instr)))
          l.records[j].dropped = true;
        else
          all = false;
      }
      if (all) {
        l.records[i].dropped = true;
        for (int s = NextLive(l, i); s >= 0 && s < out; s = NextLive(l, s)) l.records[s].dropped = true;
      }
      continue;
    }
    // (b) one LD TR, the code in between opens no block, the lower branch ends in an ORLD.
    int ldTr = -1, uses = 0;
    bool blockBetween = false;
    for (int j = NextLive(l, i); j >= 0; j = NextLive(l, j)) {
      const DecodedInstr& d = l.records[j].instr;
      if (IsLdTr(d) && d.operands[0] == tr) {
        if (++uses == 1) ldTr = j;
      } else if (uses == 0 && (IsPlainLd(d) || IsTrRecord(d) || d.cls == icOrLd)) {
        blockBetween = true;
      }
    }
    if (uses != 1 || blockBetween) continue;
    const int orld = ClosingOrLd(l, ldTr);
    const int upperFirst = NextLive(l, i);
    const int lowerFirst = NextLive(l, ldTr);
    if (orld < 0 || upperFirst < 0 || upperFirst == ldTr || lowerFirst < 0 || lowerFirst == orld ||
        IsLayout(l.records[lowerFirst].instr))
      continue;
    l.records[i].dropped = true;
    l.records[ldTr].dropped = true;
    ToLdForm(l.records[upperFirst].instr);
    ToLdForm(l.records[lowerFirst].instr);
    l.records[lowerFirst].startRow = l.records[ldTr].startRow;
    l.records[lowerFirst].branchRow = l.records[ldTr].branchRow;
    // The ANDLD that joins the two blocks to what stood before the TR point takes the
    // place right after the ORLD.
    if (l.count >= kMaxWalkRecords) continue;
    for (int k = l.count; k > orld + 1; --k) l.records[k] = l.records[k - 1];
    ++l.count;
    l.records[orld + 1] = WalkRecord{};
    l.records[orld + 1].instr.cls = icAndLd;
    l.records[orld + 1].instr.wordCount = 1;
  }
}

// A single-element branch joined by an ORLD on the row below its upper row is an OR.
void UseOr(WalkList& l) {
  for (int i = 0; i < l.count; ++i) {
    if (!Live(l, i)) continue;
    WalkRecord& r = l.records[i];
    const bool ld = IsPlainLd(r.instr) || (IsCompareBox(r.instr) && CompareForm(r.instr) == icLd);
    if (!ld || r.boxInput) continue;
    const int n = NextLive(l, i);
    if (n < 0 || l.records[n].instr.cls != icOrLd) continue;
    if (l.records[n].instr.operands[0] != r.branchRow || r.branchRow != r.startRow + 1) continue;
    if (IsCompareBox(r.instr))
      r.instr.compareCode = CompareCodeOf(icOr, r.instr.kind);
    else
      r.instr.cls = icOr;
    l.records[n].dropped = true;
  }
}

void RenumberTrs(WalkList& l) {
  int map[64];
  for (int& m : map) m = -1;
  int next = 0;
  for (int i = 0; i < l.count; ++i) {
    if (!Live(l, i)) continue;
    DecodedInstr& d = l.records[i].instr;
    if (!IsTrRecord(d) || d.operands[0] >= 64 || l.records[i].stepTr) continue;
    if (IsOutTr(d) && map[d.operands[0]] < 0) map[d.operands[0]] = next++;
    if (map[d.operands[0]] >= 0) d.operands[0] = uint16_t(map[d.operands[0]]);
  }
}

// The TR points on the step line take 36 and 35, which the decoder draws without a
// vertical line (the step line carries the branch).
void NumberStepTrs(WalkList& l) {
  int map[64];
  for (int& m : map) m = -1;
  int next = kStepLineTr;
  for (int i = 0; i < l.count; ++i) {
    if (!Live(l, i) || !l.records[i].stepTr) continue;
    DecodedInstr& d = l.records[i].instr;
    if (d.operands[0] >= 64) continue;
    if (IsOutTr(d) && map[d.operands[0]] < 0 && next >= kStepLineTr2) map[d.operands[0]] = next--;
    if (map[d.operands[0]] >= 0) d.operands[0] = uint16_t(map[d.operands[0]]);
  }
}

}  // namespace

void ImproveRecords(WalkList& list, bool wide) {
  DropShorts(list, wide);
  DropTrPairs(list);
  UseOr(list);
  RenumberTrs(list);
  NumberStepTrs(list);
}

}  // namespace quillcore

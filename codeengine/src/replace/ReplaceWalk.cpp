// The walk of a replacement over a network's rows: each element or operand that
// names a reference of the old run is checked and, when it can be, replaced by the
// reference of the new run at the same distance.

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "check/OperandCheck.h"
#include "frame/Workspace.h"
#include "instr/Predicates.h"
#include "ladder/NodeGrid.h"
#include "operand/OperandAreas.h"
#include "operand/OperandErrors.h"
#include "replace/Replace.h"
#include "tables/OperandOrder.h"
#include "tables/Tables.h"

namespace quillcore {

namespace {

constexpr uint16_t kTBase = 512, kCBase = 768;
constexpr int kRefWidth = 7;  // each reference text in the line head
constexpr int kNewAt = 9;
constexpr int kRegisterTop = 8071;
constexpr int kLowRegisterTop = 4167;
constexpr int kHighRegisterFirst = 5000;
constexpr int kPrintKind = 1;  // any kind that prints a reference

enum class Site { Plain, Timer, Counter, Operand };

// One element or box operand that names a reference of the old run.
struct Occurrence {
  Site site;
  int row, column;  // the cell (for boxes its operand column)
  bool slotA;
  int index;             // operand index within the box
  int kind;              // the operand's or element's OperandKind
  bool registerOperand;  // compared and written as a register
  int i;                 // distance within the run
};

// A reference value and whether it is a register (word) or a bit.
struct RefValue {
  uint16_t value = 0;
  bool isWord = false;
};

bool IsReplaceableElement(uint8_t kind) {
  return InRange(kind, nkContact, nkCoilNotL) || kind == nkCoilSet || kind == nkCoilReset;
}

bool InRun(int v, int first, int count, int* i) {
  if (v < first || v >= first + count) return false;
  *i = v - first;
  return true;
}

// Register number of an R register word, or -1 for any other word.
int RegisterNumber(uint16_t plain) {
  WordArea area;
  if (!WordAreaBase(plain, &area) || area.letter != 'R') return -1;
  return (plain - area.start) / 2 + area.first;
}

bool ValidRegisterNumber(int n) {
  return n >= 0 && n <= kRegisterTop && !(n > kLowRegisterTop && n < kHighRegisterFirst);
}

uint16_t SlotValue(const NodeCell& c, bool slotA) { return uint16_t(slotA ? c.slotA : c.slotB); }
void SetSlot(NodeCell& c, bool slotA, uint16_t v) {
  if (slotA)
    c.slotA = int16_t(v);
  else
    c.slotB = int16_t(v);
}

class Replacer {
 public:
  Replacer(Workspace& ws, const ReplaceRun& run, ReplaceReport* report)
      : ws_(ws),
        rows_(ws.rows),
        run_(run),
        from_(run.from),
        to_(run.to),
        report_(report),
        env_(CurrentOperandEnv()) {
    ResetReplaceHead(head_);
  }

  int Walk() {
    int first = 0, last = 0;
    GetNetRowSpan(rows_, first, last);
    for (int r = 0; r <= last && r < kMaxRows; ++r)
      for (int c = 0; c < kColumns; ++c) VisitCell(r, c);
    return replaced_;
  }

 private:
  void VisitCell(int r, int c) {
    const NodeCell& cell = rows_[r].cells[c];
    if (!IsBox(cell)) {
      Visit(ElementMatch(r, c));
      return;
    }
    // A box's operand column has a column on either side.
    if (BoxColumn(cell) != 1 || c < 1 || c > kColumns - 2) return;
    const int boxRow = BoxRow(cell);
    const bool compare = IsCompareCell(cell);
    if (boxRow == 0 && (IsSpecial(cell) || !compare))
      Visit(ElementMatch(r, c));
    else
      Visit(OperandMatch(r, c, false, boxRow == 0 ? 1 : 2 * boxRow - 1));
    Visit(OperandMatch(r, c, true, 2 * boxRow));
  }

  static bool IsSpecial(const NodeCell& c) { return (c.flags & cfSpecial) != 0; }

  void Visit(const std::optional<Occurrence>& o) {
    if (!o) return;
    const int code = Replace(*o);
    if (code == 0)
      ++replaced_;
    else if (report_ != nullptr)
      report_->Refused(head_, code);
  }

  // ---- Matching ----

  std::optional<Occurrence> ElementMatch(int r, int c) const {
    const NodeCell& cell = rows_[r].cells[c];
    int i = 0;
    if (!IsBox(cell)) {
      if (!IsReplaceableElement(cell.kind) || from_.isWord) return std::nullopt;
      if (!InRun(SlotValue(cell, true), from_.word, from_.available, &i)) return std::nullopt;
      return Occurrence{Site::Plain, r, c, true, 0, GetElementOperandKind(cell.kind), false, i};
    }
    const int number = SlotValue(cell, false);
    if (IsSpecialBox(cell, skTimer001, skTimer1) && from_.tContact &&
        InRun(kTBase + number, from_.word, from_.available, &i))
      return Occurrence{Site::Timer, r, c, false, 0, kPrintKind, true, i};
    if (IsSpecialBox(cell, skCounter16, skCounter32) && from_.cContact &&
        InRun(kCBase + number, from_.word, from_.available, &i))
      return Occurrence{Site::Counter, r, c, false, 0, kPrintKind, true, i};
    return std::nullopt;
  }

  std::optional<Occurrence> OperandMatch(int r, int c, bool slotA, int index) const {
    const NodeCell& cell = rows_[r].cells[c];
    const bool special = IsSpecial(cell);
    if (index >= GetOperandCount(special, cell.kind)) return std::nullopt;
    const int kind = GetOperandKind(special, cell.kind, CodePosition(special, cell.kind, index));
    if (kind < 0) return std::nullopt;
    const uint8_t attrs = slotA ? uint8_t(cell.attrs >> 1) : cell.attrs;
    if (attrs & saBOmitted) return std::nullopt;
    if (InRange(kind, 81, 120) || (InRange(kind, 141, 150) && kind != 147)) return std::nullopt;
    if (InRange(kind, 1, 40) && (attrs & saBConst)) return std::nullopt;
    const bool registerOperand = kind <= 80 || (kind == 147 && (attrs & saBWide));
    const uint16_t w = SlotValue(cell, slotA);
    int i = 0;
    if (registerOperand) {
      IndexReg index2;
      const uint16_t plain = SplitIndexBits(w, &index2);
      if (index2 != from_.index || !(from_.isWord || from_.tContact || from_.cContact)) return std::nullopt;
      const int n = from_.letterR ? RegisterNumber(plain) : -1;
      if (n >= 0) {
        if (!ValidRegisterNumber(n) || !InRun(n, from_.number, run_.length, &i)) return std::nullopt;
      } else {
        if (!from_.hasWordForm || !InRun(plain, from_.wordForm, from_.available * from_.step, &i))
          return std::nullopt;
        i /= from_.step;
      }
    } else {
      if (from_.isWord || !InRun(w, from_.word, from_.available, &i)) return std::nullopt;
    }
    return Occurrence{Site::Operand, r, c, slotA, index, kind, registerOperand, i};
  }

  // ---- Checking and replacing one occurrence ----

  // The register "R" n read back as a word; false when it does not read.
  bool RegisterWord(int n, uint16_t* word) const {
    std::string text = std::to_string(n);
    text.insert(text.begin(), 'R');
    const OperandParse p = ParseOperandText(kModeDisplay, 0, text, ParseContext{}, env_);
    if (p.result != 0 || !p.isWord) return false;
    *word = p.word;
    return true;
  }

  // The value of the old run at distance i, or a replacement code.
  int OldValue(const Occurrence& o, RefValue* v) const {
    if (!o.registerOperand) {
      *v = {uint16_t(from_.word + o.i), false};
      return 0;
    }
    if (o.site == Site::Operand && from_.letterR) {
      const int n = from_.number + o.i;
      if (!ValidRegisterNumber(n) || !RegisterWord(n, &v->value)) return rcRangeMismatch;
    } else {
      v->value = uint16_t(from_.wordForm + o.i * from_.step);
    }
    v->isWord = true;
    return 0;
  }

  // The new side's value at distance i; *cut when the run was clamped at an area end.
  int NewValue(const Occurrence& o, bool asWord, RefValue* v, bool* cut) const {
    const int last = std::max(to_.available - 1, 0);
    const int i = std::min(o.i, last);
    v->isWord = asWord;
    if (!asWord) {
      v->value = uint16_t(to_.word + i);
      return 0;
    }
    if (o.site == Site::Operand && to_.letterR) {
      int n = to_.number + o.i;
      if (n > kRegisterTop)
        n = kRegisterTop, *cut = true;
      else if (n > kLowRegisterTop && n < kHighRegisterFirst)
        n = kLowRegisterTop, *cut = true;
      if (!RegisterWord(n, &v->value)) return rcRangeMismatch;
    } else {
      v->value = uint16_t(to_.wordForm + i * to_.step);
    }
    return (v->value & 0x8000) ? rcIndexMismatch : 0;
  }

  // Prints a value into the line head at `at`; false when it does not print.
  bool Print(int at, const RefValue& v, int kind) {
    const int printKind = kind > 0 ? kind : kPrintKind;
    return OperandRefToText(head_ + at, kRefWidth, v.isWord, printKind, v.value, env_);
  }

  std::string NewText() const {
    return std::string(head_ + kNewAt, size_t(TrimRight(head_ + kNewAt, kRefWidth)));
  }

  int Replace(const Occurrence& o) {
    if (o.row >= kNetRows || o.column >= kColumns) return rcBadPosition;
    NodeCell& cell = rows_[o.row].cells[o.column];
    const bool boxSite = o.site == Site::Timer || o.site == Site::Counter;
    int pending = 0;
    RefValue oldV, newV;
    bool asWord = o.registerOperand;
    bool cut = false;
    if (boxSite) {
      const bool wanted = o.site == Site::Timer ? to_.tContact : to_.cContact;
      asWord = to_.hasWordForm;
      if (!wanted)
        pending = o.site == Site::Timer ? (to_.isWord ? rcTimerToWord : rcTimerToBit)
                                        : (to_.isWord ? rcCounterToWord : rcCounterToBit);
    } else {
      if (o.site == Site::Operand && o.index >= GetOperandCount(IsSpecial(cell), cell.kind))
        return rcNoOperand;
      if (!to_.tContact && !to_.cContact) {
        asWord = to_.isWord;
        if (o.registerOperand && !to_.isWord) pending = rcWordToBit;
        if (!o.registerOperand && to_.isWord) pending = rcBitToWord;
      }
    }
    if (int e = OldValue(o, &oldV)) return e;
    if (!boxSite) {
      IndexReg index;
      const uint16_t plain =
          o.registerOperand ? SplitIndexBits(SlotValue(cell, o.slotA), &index) : SlotValue(cell, o.slotA);
      if (plain != oldV.value) return rcRangeMismatch;
      if (o.registerOperand && index != from_.index) return rcIndexMismatch;
    }
    if (int e = NewValue(o, asWord, &newV, &cut)) return e;
    std::memset(head_ + kNewAt + kRefWidth, ' ', 4);
    if (!Print(0, oldV, o.kind)) return rcOldUnprintable;
    if (asWord && to_.index != IndexReg::None && o.site == Site::Operand) {
      RefText t = WordRefToText(newV.value, o.kind, env_);
      if (t.text[0] != 'R')
        pending = kErrIndexOwner;
      else
        newV.value |= to_.index == IndexReg::V ? 0x8000 : 0xC000;
    }
    if (!Print(kNewAt, newV, o.kind)) return rcNewUnprintable;
    if (o.i >= to_.available || cut) {
      std::memcpy(head_ + kNewAt + TrimRight(head_ + kNewAt, kRefWidth), "...", 3);
      return rcBeyondRange;
    }
    if (pending != 0) return pending;
    if (int e = CheckAtPlace(o, newV)) return e;
    Apply(o, newV, asWord);
    return 0;
  }

  // Whether the new value may stand where the old one stood.
  int CheckAtPlace(const Occurrence& o, const RefValue& newV) {
    const NodeCell& cell = rows_[o.row].cells[o.column];
    const int newNumber = to_.word - kCBase + o.i;
    if (o.site == Site::Timer) return 0;
    if (o.site == Site::Counter) {
      if (cell.kind == skCounter32 && newNumber < kFirstCounter32 &&
          rows_[o.row].cells[o.column - 1].slotA != 0)
        return rcConst32ToC16;
      if (cell.kind == skCounter16 && newNumber >= kFirstCounter32 && !PresetFitsCounter32(cell))
        return rcOperand32ToC16;
      return 0;
    }
    const std::string text = NewText();
    OperandCheckResult r;
    if (o.site == Site::Plain) {
      r = CheckOperandText(ws_, text, false, false, false, cell.kind, 0);
    } else {
      const bool special = IsSpecial(cell);
      // The operand checks count a timer's or counter's operands after its number.
      const int position = CodePosition(special, cell.kind, o.index) + (special && cell.kind <= skCounter32);
      r = CheckOperandText(ws_, text, true, special, (cell.flags & cfDouble) != 0, cell.kind, position);
    }
    if (r.code != kErrClass) return r.code;
    if (o.site == Site::Plain) {
      if (cell.kind == nkContactUp) return rcRisingEdge;
      if (cell.kind == nkContactDown) return rcFallingEdge;
      if (IsCoilKind(cell.kind)) return rcCoilFromInput;
      return kErrClass;
    }
    if (o.kind == 42 || o.kind == 147) {
      IndexReg index;
      const uint16_t plain = SplitIndexBits(newV.value, &index);
      if (InWXArea(plain)) return rcInputContact;
      if (InR3840Area(plain)) return rcInputRegister;
      if (InReadOnlyArea(plain, env_)) return rcReadOnly;
    }
    return kErrClass;
  }

  // A 16-bit counter's preset passes as the preset of a 32-bit counter.
  bool PresetFitsCounter32(const NodeCell& cell) {
    const uint16_t preset = uint16_t(cell.slotA);
    std::string text;
    if (cell.attrs & saAConst)
      text = std::to_string(int16_t(preset));
    else
      text = std::string(WordRefToText(preset, kPrintKind, env_).text);
    return CheckOperandText(ws_, text, true, true, false, skCounter32, 1).code == 0;
  }

  void Apply(const Occurrence& o, const RefValue& newV, bool asWord) {
    NodeCell& cell = rows_[o.row].cells[o.column];
    switch (o.site) {
      case Site::Plain:
        cell.slotA = int16_t(newV.value);
        return;
      case Site::Operand:
        SetSlot(cell, o.slotA, newV.value);
        if (IsSpecialBox(cell, skSet, skRst)) ApplySetRst(o, asWord);
        return;
      case Site::Timer: {
        const int n = to_.word - kTBase + o.i;
        cell.slotB = int16_t(n);
        const uint8_t kind = uint8_t(TimeBaseKind(n, ws_.program.timers001, ws_.program.timers01));
        for (int c = o.column - 1; c <= o.column + 1; ++c) rows_[o.row].cells[c].kind = kind;
        return;
      }
      case Site::Counter:
        ApplyCounter(o);
        return;
    }
  }

  // SET and RST: the operand cell's word flag, and the 32-bit form of a C200-C255 word.
  void ApplySetRst(const Occurrence& o, bool asWord) {
    NodeCell* cells = rows_[o.row].cells;
    NodeCell& operand = cells[o.column];
    SetFlags(operand.attrs, saAWide, asWord);
    // The decoder marks the operand cell of a bit operand.
    SetFlags(operand.boxPos, 0x80, !asWord);
    if (o.kind != 147) return;
    const bool set = asWord && to_.step == 4;
    if (!set && asWord) return;
    for (int c = o.column - 1; c <= o.column + 1; ++c) SetFlags(cells[c].flags, cfDouble, set);
  }

  void ApplyCounter(const Occurrence& o) {
    const int top = o.row;
    NodeCell& cell = rows_[top].cells[o.column];
    cell.slotB = int16_t(to_.word - kCBase + o.i);
    const uint8_t kind = to_.step == 4 ? skCounter32 : skCounter16;
    if (cell.kind == kind || top + 1 >= kMaxRows) return;
    for (int r = top; r <= top + 1; ++r)
      for (int c = o.column - 1; c <= o.column + 1; ++c) rows_[r].cells[c].kind = kind;
    // The preset's high word: a 32-bit counter keeps it beside the preset; a negative
    // constant preset keeps its value by its sign.
    NodeCell& high = rows_[top].cells[o.column - 1];
    const bool negative = (cell.attrs & saAConst) && (cell.slotA < 0);
    high.slotA = int16_t(kind == skCounter32 && negative ? -1 : 0);
    SetFlags(high.attrs, saAWide, kind == skCounter32);
  }

  Workspace& ws_;
  RowBuffer& rows_;
  const ReplaceRun& run_;
  const ReplaceSide& from_;
  const ReplaceSide& to_;
  ReplaceReport* report_;
  const OperandEnv env_;
  char head_[kReplaceHeadLength];
  int replaced_ = 0;
};

}  // namespace

int ReplaceInRows(Workspace& ws, const ReplaceRun& run, ReplaceReport* report) {
  return Replacer(ws, run, report).Walk();
}

}  // namespace quillcore

// Reading a search text into the search pattern and the targets its operands are
// compared with.
#include <algorithm>
#include <cstring>
#include <string>

#include "check/OperandCheck.h"
#include "operand/OperandText.h"
#include "search/Search.h"
#include "search/SearchGroups.h"
#include "vocab/Vocabulary.h"

namespace quillcore {

namespace {

// Turns the text of a search into a pattern kind with its value, and then into the numbers that
// the match rules compare. ParseSearchText clears the old pattern, takes off a closing star as the
// wildcard and keeps the raw text if label names are searched. ReadPattern then picks the first
// rule that fits, and SetTargets derives the targets and switches the operand search on.
// ResetSearch is called before the parse and clears what an earlier search left, except the mask
// and the three operand flags.
constexpr int kNeedsV3Result = 612;  // the word is read; only the OS lacks the area

// Two-character (and one three-character) names of register classes.
struct ClassName {
  const char* text;
  int cls;
};
// These names need no star. They are looked up before the register rule, which also takes texts
// starting with R, D or SR.
constexpr ClassName kClassNames[] = {{"RD", 0}, {"HR", 2}, {"IR", 3}, {"OR", 4},
                                     {"SR", 5}, {"DR", 7}, {"ROR", 6}};

// Zero means the letter names no class, so callers test for non-zero before using the result.
int BitClassOfLetter(char c) {
  switch (c) {
    case 'X':
      return 1;
    case 'Y':
      return 2;
    case 'M':
      return 3;
    case 'S':
      return 4;
    default:
      return 0;
  }
}

void SetPattern(SearchState& s, uint8_t kind, uint16_t value, bool exact) {
  s.kind = kind;
  s.value = value;
  s.exact = exact;
}

// The pattern rows in their order; false when the text fits none.
bool ReadPattern(SearchState& s, const std::string& t) {
  const uint8_t top = uint8_t(s.mask >> 24);
  // Without text the mask's top byte chooses a category, the first set bit winning. With none set
  // the kind stays pkNone and the parse fails.
  if (t.empty()) {
    if (top & kTopMissingOperand)
      s.kind = pkMissingOperand;
    else if (top & kTopNeedsMC)
      s.kind = pkNeedsMC;
    else if (top & kTopCommunication)
      s.kind = pkCommunication;
    return s.kind != pkNone;
  }
  if (t[0] == 'F') {
    std::string padded = t;
    // The text is padded with blanks to five characters for the lookup. One that names no function
    // falls through to the rules below.
    if (padded.size() < 5) padded.resize(5, ' ');
    int number = 0;
    if (FunctionOfText(padded, &number)) {
      s.kind = pkFunction;
      s.function = number;
      return true;
    }
  }
  ParseContext ctx;
  const OperandParse p = ParseOperandText(kModeSearch, 0, t, ctx, CurrentOperandEnv());
  const bool read = p.result == 0 || p.result == kNeedsV3Result;
  const char last = t.back();
  if (last == 'V' || last == 'Z') {
    if (t.size() == 1) {
      // A lone V or Z is not exact: it stands for the index register itself and for everything
      // indexed by it.
      SetPattern(s, pkRegister, 0, false);
      (last == 'V' ? s.vIndexed : s.zIndexed) = true;
      return true;
    }
    // The word keeps its index bits, so R10V is later found only with that index. This must
    // precede the plain register rule, which would also take the text.
    if (t[0] == 'R' && t.size() >= 3 && read && p.index != IndexReg::None) {
      SetPattern(s, pkRegister, p.word, true);
      (p.index == IndexReg::V ? s.vIndexed : s.zIndexed) = true;
      return true;
    }
  }
  if (s.wildcard && t == "T") return (s.kind = pkAllTimers), true;
  if (s.wildcard && t == "C") return (s.kind = pkAllCounters), true;
  if ((t[0] == 'T' || t[0] == 'C') && t.size() > 1 && read && !p.isWord) {
    SetPattern(s, t[0] == 'T' ? pkTimer : pkCounter, p.word, true);
    return true;
  }
  if (s.wildcard && (t == "D" || t == "R")) {
    s.kind = pkRegisterClass;
    // D* gives the same class 7 as the name DR, while R* has a class of its own.
    s.cls = t == "D" ? 7 : 1;
    return true;
  }
  for (const ClassName& c : kClassNames)
    if (t == c.text) {
      s.kind = pkRegisterClass;
      s.cls = c.cls;
      return true;
    }
  if ((t[0] == 'R' || t[0] == 'D' || t.rfind("SR", 0) == 0) && read && p.isWord) {
    SetPattern(s, pkRegister, p.word, true);
    return true;
  }
  if (t == "P") {
    SetPattern(s, pkRegister, 0, false);
    s.anyPointer = true;
    return true;
  }
  if (t[0] == 'P' && read && p.pointer) {
    SetPattern(s, pkRegister, p.word, true);
    return true;
  }
  if (s.wildcard && t.size() == 1 && BitClassOfLetter(t[0]) != 0) {
    s.kind = pkBitClass;
    s.cls = BitClassOfLetter(t[0]);
    return true;
  }
  if (BitClassOfLetter(t[0]) != 0 && read && !p.isWord && !p.constant) {
    SetPattern(s, pkBit, p.word, true);
    return true;
  }
  if (s.wildcard && t == "W") return (s.kind = pkAllWordGroups), true;
  if (s.wildcard && t.size() == 2 && t[0] == 'W' && BitClassOfLetter(t[1]) != 0) {
    s.kind = pkGroupClass;
    s.cls = BitClassOfLetter(t[1]);
    return true;
  }
  if (t[0] == 'W' && read && p.isWord) {
    SetPattern(s, pkWordGroup, p.word, true);
    return true;
  }
  // Constants come last and need a clean result of 0; the result for a missing area is not
  // accepted here.
  if (p.result == 0 && p.constant) {
    SetPattern(s, pkConstant, p.word, true);
    return true;
  }
  return false;
}

// The targets the operands are compared with; operand search for these kinds only.
void SetTargets(SearchState& s) {
  const uint16_t v = s.value;
  switch (s.kind) {
    case pkBit:
      // Eight bits share one word group step: bit 20 gives base + 2, while the bit target keeps 20
      // for the comparison of single bits.
      s.operandTarget = uint16_t(v / 8 + kWordGroupBase);
      s.bitTarget = v;
      s.bitElementSearch = true;
      break;
    case pkRegister:
    case pkWordGroup:
      s.operandTarget = v;
      break;
    case pkTimer:
      // Each timer value takes two steps: T0, stored as 512, gives 912, and T5 gives 922.
      s.operandTarget = uint16_t(v * 2 - 112);
      break;
    case pkCounter:
      // From 968, which is C200, each counter takes four steps instead of two. The two formulas
      // join without a gap: 967 gives 1822, 968 gives 1824 and 969 gives 1828.
      s.operandTarget = uint16_t(v >= 968 ? v * 4 - 2048 : v * 2 - 112);
      break;
    case pkAllTimers:
      s.operandTarget = kTimerValueArea;
      break;
    case pkAllCounters:
      s.operandTarget = kCounterValueArea;
      break;
    case pkAllWordGroups:
    case pkRegisterClass:
      break;
    case pkConstant:
      s.constantSearch = true;
      break;
    case pkBitClass:
    case pkGroupClass:
      if (s.cls < 1 || s.cls > 4) return;
      s.operandTarget = GroupClassStart(s.cls);
      break;
    default:
      // Functions and categories leave the operand search off, so the walk tests only the cells
      // themselves.
      return;
  }
  s.operandSearch = true;
}

}  // namespace

void ResetSearch(SearchState& s) {
  SearchState fresh;
  fresh.mask = s.mask;
  // A value search skips the parse, so these flags carry over. The direction does not, and the
  // caller sets it after this call.
  fresh.operandSearch = s.operandSearch;
  fresh.bitElementSearch = s.bitElementSearch;
  fresh.constantSearch = s.constantSearch;
  s = fresh;
}

bool ParseSearchText(SearchState& s, std::string_view text) {
  s.kind = pkNone;
  s.value = 0;
  s.exact = false;
  s.cls = 0;
  s.function = 0;
  s.wildcard = s.anyPointer = s.vIndexed = s.zIndexed = false;
  s.operandTarget = s.bitTarget = 0;
  std::memset(s.text, ' ', sizeof s.text);
  s.textLength = 0;
  s.operandSearch = s.bitElementSearch = s.constantSearch = false;

  std::string t(text);
  // A star alone is not a wildcard, since nothing would be left in front of it.
  if (t.size() > 1 && t.back() == '*' && t != "(*)") {
    s.wildcard = true;
    t.pop_back();
  }
  if (s.mask & smLabelName) {
    // At most six characters are kept, and without this mask bit the length stays 0.
    s.textLength = int(std::min<size_t>(t.size(), kStoredTextMax));
    std::memcpy(s.text, t.data(), size_t(s.textLength));
  }
  std::string field;
  if (CopyOperandField(t, field) != 0) return false;
  if (!field.empty() && field.back() == '*') field.pop_back();
  while (!field.empty() && field.back() == ' ') field.pop_back();
  if (!ReadPattern(s, field)) {
    // A text that reads as nothing else can still be a label name. SetTargets is skipped, so no
    // operands are searched for it.
    if (!(s.mask & smLabelName)) return false;
    s.kind = pkLabelOnly;
    return true;
  }
  SetTargets(s);
  return true;
}

}  // namespace quillcore

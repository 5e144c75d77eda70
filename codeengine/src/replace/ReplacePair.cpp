// Reading the pair of a replacement: the two references, their value-register forms
// and how much of the run lies in each reference's area.

#include <algorithm>

#include "instr/Numbers.h"
#include "operand/OperandAreas.h"
#include "replace/Replace.h"

namespace quillcore {

namespace {

constexpr uint16_t kTBase = 512, kCBase = 768;

// How many steps from `from` up to the end of its area, 0 outside every area.
int AreaCount(const ReplaceSide& s, bool wordGroup, const OperandEnv& env) {
  uint16_t start = 0, end = 0;
  if (!s.hasWordForm) return BitAreaRange(s.word, &start, &end) ? end - s.word : 0;
  const bool inArea =
      wordGroup ? WordGroupRange(s.wordForm, &start, &end) : RegisterAreaRange(s.wordForm, env, &start, &end);
  return inArea && end > s.wordForm ? (end - s.wordForm) / s.step : 0;
}

ReplaceSide SideOf(const OperandParse& p, int length, const OperandEnv& env) {
  ReplaceSide s;
  s.word = p.word;
  s.isWord = p.isWord;
  s.letterR = p.letter == 'R';
  s.number = p.number;
  s.index = p.index;
  if (s.isWord) {
    s.hasWordForm = true;
    s.wordForm = s.word;
    s.step = 2;
  } else if (p.letter == 'T' && s.word >= kTBase && s.word < kCBase) {
    s.tContact = true;
    s.hasWordForm = true;
    s.wordForm = uint16_t(kTimerValueBase + 2 * (s.word - kTBase));
    s.step = 2;
  } else if (p.letter == 'C' && s.word >= kCBase) {
    const int n = s.word - kCBase;
    s.cContact = true;
    s.hasWordForm = true;
    const bool wide = n >= kFirstCounter32;
    s.wordForm = uint16_t(wide ? kCounter32ValueBase + 4 * n : kCounterValueBase + 2 * n);
    s.step = wide ? 4 : 2;
  }
  s.available = std::min(length, AreaCount(s, p.letter == 'W', env));
  return s;
}

}  // namespace

int CheckReplacePair(int length, std::string_view oldRef, std::string_view newRef, ReplaceRun& run) {
  run = ReplaceRun{};
  run.length = length;
  const OperandEnv env = CurrentOperandEnv();
  const ParseContext contacts;  // T and C read as contacts
  const OperandParse from = ParseOperandText(kModeDisplay, 0, oldRef, contacts, env);
  // An empty text names nothing (it would read as X0).
  if (from.result != 0 || from.empty) return rcOldInvalid;
  const OperandParse to = ParseOperandText(kModeDisplay, 0, newRef, contacts, env);
  if (to.result != 0 || to.empty) return rcNewInvalid;
  if (from.constant) return rcOldConstant;
  if (to.constant) return rcNewConstant;
  run.from = SideOf(from, length, env);
  run.to = SideOf(to, length, env);
  return 0;
}

}  // namespace quillcore

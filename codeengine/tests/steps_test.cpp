// The step-ladder check: loops, steps, parallel branches and their merges, the loop mask
// and the syntax flag it stores.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "check/Findings.h"
#include "frame/CopyIn.h"
#include "frame/Workspace.h"
#include "image/ImageHeader.h"
#include "quillcore/Quillcore18.h"
#include "steps/StepCheck.h"
#include "support/ProgramImage.h"

namespace quillcore {
namespace {

using namespace test;

// STP Sn with an action and no transition.
Words Action(int n, int y) { return Join({Stp(n), Out(Y(y))}); }
// The merge of the steps into TO target.
Words Merge(std::initializer_list<int> steps, int target, int condition) {
  // The FROMs come first in the order given, then one condition and one TO, so Merge({20, 21}, 22,
  // 2) gives FROM S20, FROM S21, AND X2, TO S22.
  Words w;
  for (int n : steps) w = Join({w, From(n)});
  return Join({w, And(X(condition)), To(target)});
}

// The outcome of one step check run. The numbers form a multiset because one finding number may be
// recorded several times; Text() lists them in ascending order for failure messages.
struct StepResult {
  uint8_t mask = 0;
  bool passed = false;
  std::multiset<int> numbers;
  std::string Text() const {
    std::string s;
    for (int n : numbers) s += std::to_string(n) + " ";
    return s;
  }
};

// The step check alone over an old-layout image, its findings read from the check state.
StepResult RunAlone(const Words& main) {
  SetLadSysPara(0, 3, 0x300, 0);
  ProgramImage img = OldProgram(main);
  Workspace& ws = EngineWorkspace();
  LoadImage(ws.image, img.words.data(), kImageWords);
  // The workspace is shared by all runs, so findings of an earlier case must be cleared before the
  // new image is checked.
  ResetCheckState(ws.check);
  EXPECT_EQ(CheckImageHeader(ws), 0);
  // Starting from true means that a false afterwards was set by the step check itself.
  ws.check.passed = true;
  StepResult r;
  r.mask = RunStepCheck(ws);
  r.passed = ws.check.passed;
  for (int i = 0; i < ws.check.count; ++i) r.numbers.insert(FindingNumber(ws.check.findings[i]));
  // The exported function works from the caller's words and must arrive at the same mask as the
  // internal check on the loaded copy.
  EXPECT_EQ(GetSTPSyntax(img.words.data(), kImageWords), r.mask);
  return r;
}

// X0 enters at S0, X1 leads from S0 to S20 and X2 back to S0, then STPEND closes the loop. A clean
// loop n sets bit n of the mask, here 0x01.
const Words kLoop0 = Join({Entry(0, 0), Step(0, {20}, 1), Step(20, {0}, 2), StpEnd()});
// Shares no step or contact with loop 0, so both can be joined into one program; bits 0 and 3
// together give the mask 0x09.
const Words kLoop3 = Join({Entry(3, 3), Step(3, {21}, 4), Step(21, {3}, 5), StpEnd()});

TEST(Steps, CleanLoopsAndFindings) {
  struct Case {
    const char* name;
    Words main;
    std::vector<int> want;  // findings that must be among those recorded
    uint8_t mask;
    bool passed;
  };
  // Targets S20 to S36 make seventeen TOs behind one STP, and the case expects finding 62 for
  // them.
  Words seventeen = Join({Stp(0), Open(0x8000, 7), From(0), And(X(1))});
  for (int t = 20; t < 37; ++t) seventeen = Join({seventeen, To(t)});
  // Stp() writes a different instruction kind for numbers below 20, which is why S0, S1 and S3
  // serve as loop heads and S20 upwards as inner steps. Findings 100 and 107 leave both the mask
  // and the passed flag standing, while the other expected findings clear both.
  const std::vector<Case> kCases = {
      {"TwoCleanLoops", Join({kLoop0, kLoop3}), {}, 0x09, true},
      {"SecondStpS0", Join({kLoop0, Step(0, {22}, 6), Step(22, {0}, 7), StpEnd()}), {68}, 0, false},
      {"LoopWithoutStpEnd", Join({kLoop3, Entry(1, 8), Step(1, {23}, 9), Step(23, {1}, 10)}), {75}, 0, false},
      {"ToStepOutsideLoops", Join({kLoop0, Entry(25, 11)}), {76}, 0, false},
      {"SeventeenTos", Join({Entry(0, 0), seventeen, StpEnd()}), {62}, 0, false},
      {"StepInNoLoop", Join({kLoop0, Step(30, {0}, 12)}), {76}, 0, false},
      {"LoopNeverEntered", Join({Step(0, {20}, 1), Step(20, {0}, 2), StpEnd()}), {100}, 0x01, true},
      {"BranchAndMerge",
       Join({Entry(0, 0), Step(0, {20, 21}, 1), Action(20, 0), Action(21, 1), Merge({20, 21}, 22, 2),
             Step(22, {0}, 3), StpEnd()}),
       {},
       0x01,
       true},
      {"BranchMergedByALoneFrom",
       Join({Entry(0, 0), Step(0, {20, 21}, 1), Action(20, 0), Action(21, 1), Merge({20}, 22, 2),
             Step(22, {0}, 3), StpEnd()}),
       {94, 87},
       0,
       false},
      {"BranchToALoopHead",
       Join({Entry(0, 0), Step(0, {20, 1}, 1), Step(20, {0}, 2), StpEnd()}),
       {65},
       0,
       false},
      {"TransferToItself",
       Join({Entry(0, 0), Step(0, {20}, 1), Step(20, {20}, 2), StpEnd()}),
       {107},
       0x01,
       true},
  };
  for (const Case& c : kCases) {
    const StepResult r = RunAlone(c.main);
    for (int n : c.want) EXPECT_GE(r.numbers.count(n), 1u) << c.name << ": " << r.Text();
    // An empty list is the strict case: no finding at all may be recorded. A filled list tolerates
    // further findings beside those named.
    if (c.want.empty()) {
      EXPECT_TRUE(r.numbers.empty()) << c.name << ": " << r.Text();
    }
    EXPECT_EQ(r.mask, c.mask) << c.name << ": " << r.Text();
    EXPECT_EQ(r.passed, c.passed) << c.name << ": " << r.Text();
  }
}

TEST(Steps, SeventeenthToIsTheOneReported) {
  Words net = Join({Stp(0), Open(0x8000, 7), From(0), And(X(1))});
  for (int t = 20; t < 37; ++t) net = Join({net, To(t)});
  const Words main = Join({Entry(0, 0), net, StpEnd()});
  RunAlone(main);
  // RunAlone leaves its findings in the shared workspace, so they can be read here in full, beyond
  // the bare numbers in its result.
  const CheckState& check = EngineWorkspace().check;
  int found = -1;
  for (int i = 0; i < check.count; ++i)
    if (FindingNumber(check.findings[i]) == 62) found = i;
  // Must stop the test on failure, since found indexes the arrays below.
  ASSERT_GE(found, 0);
  // The seventeenth TO: after the entry (3 words), STP, OPEN, FROM (2), AND and 16 TOs of 2 words.
  const int entry = int(Entry(0, 0).size());
  const int firstTo = entry + int(Join({Stp(0), Open(0x8000, 7), From(0), And(X(1))}).size());
  // Places are byte offsets in the image, twice the word position. The program starts at word 5120
  // and sixteen TOs take 32 words, so the expected place is 10304 + 2 * firstTo.
  EXPECT_EQ(FindingPlace(check.findings[found]), 2 * OldMainWord(firstTo + 16 * 2));
  EXPECT_EQ(FindingKindOf(check.findings[found]), FindingKind::StepError);
  EXPECT_EQ(FindingItem(check.findings[found]), 1) << "a TO";
  // The seventeenth target is 20 + 16 = 36. Only the first seven characters of the column are
  // compared.
  EXPECT_EQ(std::string(check.columns[found].operand, 7), "(TOS36)");
}

// Inside the whole-program check: the mask and the syntax flag go into the image.
TEST(Steps, WholeCheckStoresTheLoopMaskAndTheSyntaxFlag) {
  SetLadSysPara(0, 4, 0x400, 0);
  ProgramImage img = V4Program(0x400, Join({kLoop0, kLoop3}));
  int32_t errors = 0, warnings = 0, codes[100], cells[100];
  static char texts[100][128];
  EXPECT_TRUE(GetLadSyntax(img.words.data(), kImageWords, &errors, &warnings, codes, cells, &texts[0][0], 0));
  EXPECT_EQ(errors, 0);
  // The check writes its results into the caller's image, so the mask is read back from the same
  // buffer that was passed in.
  EXPECT_EQ(img.bytes()[kV4StepByte], 0x09);
  EXPECT_EQ(img.bytes()[kV4Syntax], 1);
  EXPECT_EQ(GetSTPSyntax(img.words.data(), kImageWords), 0x09);

  ProgramImage open = V4Program(0x400, Join({kLoop3, Entry(1, 8), Step(1, {23}, 9), Step(23, {1}, 10)}));
  EXPECT_FALSE(
      GetLadSyntax(open.words.data(), kImageWords, &errors, &warnings, codes, cells, &texts[0][0], 0));
  bool found75 = false;
  // Errors and warnings share one list of codes, so the search runs over the sum of both counts.
  for (int i = 0; i < errors + warnings; ++i) found75 = found75 || FindingNumber(uint32_t(codes[i])) == 75;
  EXPECT_TRUE(found75);
  // Loop 3 is complete on its own, yet the unclosed loop 1 brings the whole mask to 0, not just
  // its own bit.
  EXPECT_EQ(open.bytes()[kV4StepByte], 0) << "no mask after a step error";
  EXPECT_EQ(open.bytes()[kV4Syntax], 0);

  // Omit bit 24 leaves the step check out: the loop is not reported.
  ProgramImage again = V4Program(0x400, Join({kLoop3, Entry(1, 8), Step(1, {23}, 9), Step(23, {1}, 10)}));
  EXPECT_TRUE(
      GetLadSyntax(again.words.data(), kImageWords, &errors, &warnings, codes, cells, &texts[0][0], 1 << 24));

  // Copied after the successful check, so the stored mask 0x09 is still in the image and only the
  // signature differs.
  ProgramImage broken = img;
  broken.bytes()[kV4Signature] = 0;
  EXPECT_EQ(GetSTPSyntax(broken.words.data(), kImageWords), 0) << "an invalid header";
}

}  // namespace
}  // namespace quillcore

// The checks of an edit made while the controller runs: the whole edited program, and
// one edited box against the rest of the program.
#include "syntax/RunEdit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "messages/MessageLists.h"
#include "quillcore/Quillcore18.h"
#include "support/ProgramImage.h"

namespace quillcore {
namespace {

using namespace test;

struct EditResult {
  bool allowed;
  std::string text;
};

// Runs the whole-program check on the image. The buffer starts full of 'x', so an empty text in
// the result can only come from a terminator the check itself wrote.
EditResult CheckEdit(ProgramImage& img, bool strict) {
  char message[128];
  std::memset(message, 'x', sizeof message);
  EditResult r;
  r.allowed = GetRunEditCdSyntax(strict ? 1 : 0, img.words.data(), kImageWords, message);
  r.text = message;
  return r;
}

// A run of n blanks after other text shrinks to n / 2, rounded down: four leave two, three leave
// one, and a single blank vanishes. The blank at the very start of a text stays, so "  A" keeps
// one.
TEST(RunEdit, BlanksAreThinnedInOnePass) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case kCases[] = {
      {"A  B", "A B"}, {"A B", "AB"}, {"A    B", "A  B"}, {"A   B", "A B"},
      {" AB", " AB"},  {"  A", " A"}, {"AB  ", "AB "},    {"", ""},
  };
  for (const Case& c : kCases) {
    // ThinBlanks works in place, so each literal is first copied into a writable array.
    char text[32];
    std::strcpy(text, c.in);
    ThinBlanks(text);
    EXPECT_STREQ(text, c.out) << "'" << c.in << "'";
  }
}

// Both coils drive output 0, and even the strict check lets that pass without a message.
TEST(RunEdit, ProgramCheckLeavesDuplicateUsesOut) {
  SetLadSysPara(0, 3, 0x300, 0);
  ProgramImage img = OldProgram(Join({Coil(0, 0), Coil(1, 0)}));
  const EditResult r = CheckEdit(img, true);
  EXPECT_TRUE(r.allowed);
  EXPECT_EQ(r.text, "");
}

TEST(RunEdit, ProgramCheckRefusesAnOpenMcWithItsTextThinned) {
  SetLadSysPara(0, 3, 0x300, 0);
  ProgramImage img = OldProgram(Join({Coil(0, 0), Org(X(1)), Fun(fnMc, {5}, 1), Coil(2, 1)}));
  const EditResult r = CheckEdit(img, true);
  EXPECT_FALSE(r.allowed);
  // "FUN   00.MC" and 7 + 18 blanks of the columns, then the message of 56 ("缺少配对 MCE 指令").
  const std::string want =
      "FUN 00.MC" + std::string(12, ' ') + "\xC8\xB1\xC9\xD9\xC5\xE4\xB6\xD4" + "MCE" + "\xD6\xB8\xC1\xEE";
  // The halving of the ThinBlanks cases gives these counts: the three blanks after FUN become one,
  // and 7 + 18 = 25 become 12.
  EXPECT_EQ(r.text, want);
}

TEST(RunEdit, InvalidHeaderCountsOnlyWhenStrict) {
  SetLadSysPara(0, 3, 0x300, 0);
  ProgramImage img = OldProgram(Coil(0, 0));
  img.bytes()[kOldSignature] = 0;
  // Copied after the signature is cleared, so the comparison below shows that the refused check
  // wrote nothing into the image.
  const ProgramImage original = img;
  EditResult r = CheckEdit(img, true);
  EXPECT_FALSE(r.allowed);
  EXPECT_NE(r.text.find(ProgramMessage(1)), std::string::npos);
  EXPECT_EQ(img.words, original.words);
  r = CheckEdit(img, false);
  EXPECT_TRUE(r.allowed);
  EXPECT_EQ(r.text, "");
}

// An edited box of a network: the network's code decoded into rows, the box found in them.
struct EditedBox {
  std::vector<NetNodeRow> rows = std::vector<NetNodeRow>(kMaxRows);
  int32_t rowCount = 0;
  // Both stay -1 until BoxOf finds the box.
  int row = -1, column = -1;
};

EditedBox BoxOf(const Words& network, int function) {
  EditedBox b;
  const std::vector<uint16_t> code = Code(network, 128);
  EXPECT_EQ(CodeTranNode(code.data(), 128, b.rows.data(), &b.rowCount), 0);
  // The break below leaves only the column loop; the test of b.row ends the row loop, so the first
  // match in row order wins.
  for (int r = 0; r < b.rowCount && b.row < 0; ++r)
    for (int c = 0; c < kColumns; ++c) {
      const NodeCell& cell = b.rows[size_t(r)].cells[c];
      // A box can fill several cells of the same kind. The one taken has bits 5-4 and 3-0 of
      // boxPos clear: 0x10 and 0x01 are passed over, while bits 7-6 are not looked at.
      if ((cell.flags & cfBox) && cell.kind == function && ((cell.boxPos >> 4) & 3) == 0 &&
          (cell.boxPos & 0xF) == 0) {
        b.row = r;
        b.column = c;
        break;
      }
    }
  // An ASSERT cannot stand in a function that returns a value, so a box that is not found is
  // reported here and the -1 position still reaches the caller.
  EXPECT_GE(b.row, 0);
  return b;
}

// In the cases below, result 1 means the edit is allowed and 0 that it is refused.
struct BoxResult {
  int32_t result;
  std::string message;
};

// The box edit of the network at word `at` of the image (words long), with the new code.
BoxResult EditBox(const ProgramImage& img, int at, int words, const Words& newCode, const EditedBox& box,
                  bool deleting = false) {
  const std::vector<uint16_t> code = Code(newCode);
  std::vector<uint8_t> block(2 * code.size());
  std::memcpy(block.data(), code.data(), block.size());
  char message[64];
  std::memset(message, 'x', sizeof message);
  BoxResult r;
  // The new code goes in as bytes but its length is counted in words, while the old network's
  // bounds are byte offsets, the end being the first byte after it: 2 words at word 100 give 200
  // and 204. The int16_t casts hold only while at + words stays below 16384.
  r.result = GetRunEditSyntax(deleting ? 1 : 0, img.words.data(), kImageWords, block.data(),
                              int32_t(code.size()), int16_t(2 * at), int16_t(2 * (at + words)),
                              box.rows.data(), box.rowCount, box.row, box.column, message);
  r.message = message;
  return r;
}

// A label named INT0 must meet RTI and the other label RTS. The new code's own return decides:
// INT0 with RTI passes although the image has an RTS further on.
TEST(RunEdit, InsertedLabels) {
  SetLadSysPara(0, 3, 0x300, 0);
  const Words main = Coil(0, 0);
  const Words old = Coil(1, 1);  // the subprogram network being edited
  ProgramImage img = OldProgram(main, Join({old, Box(fnRts, {})}));
  const int at = OldSubWord(main, 0);
  struct Case {
    const char* name;
    std::string label;
    int function;  // the return after it
    int32_t result;
    int reason;  // -1: no message
  };
  const Case kCases[] = {
      {"InterruptMeetsRts", "INT0", fnRts, 0, 2},
      {"InterruptReachesRti", "INT0", fnRti, 1, -1},
      {"CallReachesRts", "SUBX", fnRts, 1, -1},
      {"CallMeetsRti", "SUBX", fnRti, 0, 0},
  };
  for (const Case& c : kCases) {
    const Words label = Lbl(c.label);
    // The rows hold the label's network alone, so row and column count from there and not from the
    // joined code passed to EditBox.
    const EditedBox box = BoxOf(label, fnLbl);
    const BoxResult r = EditBox(img, at, int(old.size()), Join({old, label, Box(c.function, {})}), box);
    EXPECT_EQ(r.result, c.result) << c.name;
    EXPECT_EQ(r.message, c.reason < 0 ? "" : RunEditMessage(c.reason)) << c.name;
  }
  // Neither return before the program ends.
  ProgramImage bare = OldProgram(main, old);
  // The offset at depends only on main, so it also fits the image without the RTS.
  const Words label = Lbl("INT0");
  const BoxResult r = EditBox(bare, at, int(old.size()), Join({old, label}), BoxOf(label, fnLbl));
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(r.message, RunEditMessage(3));
}

TEST(RunEdit, BlockBoxes) {
  SetLadSysPara(0, 3, 0x300, 0);
  const Words old = Coil(1, 1);
  const Words mc = Join({Org(X(2)), Fun(fnMc, {7}, 1)});
  const EditedBox mcBox = BoxOf(mc, fnMc);
  // An MCE of the number later in the image closes the inserted MC.
  ProgramImage closed = OldProgram(Join({old, Coil(3, 3), Box(fnMce, {7})}));
  EXPECT_EQ(EditBox(closed, OldMainWord(0), int(old.size()), Join({old, mc}), mcBox).result, 1);
  ProgramImage open = OldProgram(Join({old, Coil(3, 3)}));
  const BoxResult r = EditBox(open, OldMainWord(0), int(old.size()), Join({old, mc}), mcBox);
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(r.message, RunEditMessage(4));
  // Only the deleting flag differs from the refused call above: an MC being removed needs no MCE.
  EXPECT_EQ(EditBox(open, OldMainWord(0), int(old.size()), Join({old, mc}), mcBox, true).result, 1)
      << "deleted";

  // A deleted MCE whose MC stands in the old network's code.
  const Words mce = Box(fnMce, {7});
  const EditedBox mceBox = BoxOf(mce, fnMce);
  const Words oldWithMc = Join({mc, mce});
  ProgramImage withMc = OldProgram(oldWithMc);
  // The new code equals the old network here, so the deleting flag and the box given are all that
  // mark the MCE as going.
  const BoxResult d = EditBox(withMc, OldMainWord(0), int(oldWithMc.size()), oldWithMc, mceBox, true);
  EXPECT_EQ(d.result, 0);
  EXPECT_EQ(d.message, RunEditMessage(4));

  // Copied from the image that allowed this same edit, so the cleared signature alone causes the
  // refusal.
  ProgramImage broken = closed;
  broken.bytes()[kOldSignature] = 0;
  const BoxResult b = EditBox(broken, OldMainWord(0), int(old.size()), Join({old, mc}), mcBox);
  EXPECT_EQ(b.result, 0);
  EXPECT_EQ(b.message, "") << "an invalid header has no text";
}

}  // namespace
}  // namespace quillcore

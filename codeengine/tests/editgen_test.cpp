// Seeded runs of random drawing edits, made as the ladder editor makes them, on generated
// networks: every edit that is done leaves rows the compiler takes, or rows its drawing
// checks refuse for what the drawing now shows; a refused edit leaves the caller's rows.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "frame/TranslationErrors.h"
#include "instr/Numbers.h"
#include "quillcore/Quillcore18.h"
#include "support/EditRows.h"
#include "support/RungGenerator.h"

namespace quillcore {
namespace {

using test::AddEmptyRow;
using test::Compile;
using test::Net;
using test::Picture;
using test::RungGenerator;

// What the compiler's drawing and step checks (and its walk, for paths it cannot follow)
// refuse: what an edit may leave behind when the drawing itself asks for it.
bool IsDrawingRefusal(int error) {
  switch (error) {
    case teInputMarks:
    case teOperandSlot:
    case teOutputMarks:
    case teBoxRight:
    case teLinks:
    case teBoxLinks:
    case teBoxPlace:
    case teBoxStack:
    case teColumnZero:
    case teCoilAfterBranch:
    case teSpecialAfterBranch:
    case teFunctionAfterBranch:
    case teStepStack:
    case teJumpInSteps:
    case teStepColumns:
    case teStpBelow:
    case teStepOutputs:
    case teStepLineEnd:
    case teStepOrder:
    case teStepBoxAbove:
    case teLooseStepBox:
      return true;
    default:
      return false;
  }
}

// What the compiler refuses because its code cannot say what the drawing shows: an
// element, line or link on no path from the rail, a rung cut off from the network, a box
// fed by nothing, an operand not entered, a constant where the code keeps no constant
// flag. Edits that draw (elements, lines, links, cells, boxes) may leave such rows; edits
// that only move the drawing about never may.
bool IsUnsayable(int error) { return error == teUndecodable || error == teRedrawnOtherwise; }

enum EditKind {
  kWiden,
  kNarrow,
  kInsertRow,
  kDeleteRow,
  kInsertColumn,
  kDeleteColumn,
  kInsertCell,
  kDeleteCell,
  kElement,
  kLine,
  kLink,
  kUnlink,
  kBox,
  kEditKinds
};
const char* const kKindNames[] = {
    "widen",         "narrow",      "insert row",  "delete row", "insert column",
    "delete column", "insert cell", "delete cell", "element",    "line",
    "link",          "unlink",      "box"};
static_assert(std::size(kKindNames) == kEditKinds);

// Edits that only move the drawing about: what they leave must compile but for rare
// paths the compiler's walk cannot follow afterwards. Rows they leave that only let
// lines pass, or are empty, carry no code and are no refusal: the compiler takes the
// network without them.
bool KeepsTheMeaning(EditKind k) { return k <= kDeleteColumn; }

class Edits {
 public:
  explicit Edits(uint32_t seed) : seed_(seed) {}

  uint32_t Pick(uint32_t n) {
    seed_ = seed_ * 1103515245u + 12345u;
    return (seed_ >> 16) % n;
  }

  // Makes one random edit; returns its result, and the rows it adds in `added`.
  int32_t Make(Net& n, EditKind kind, int& added, std::string& what) {
    added = 0;
    const int r = int(Pick(uint32_t(n.count + 1)));
    const int c = int(Pick(kColumns));
    what = std::string(kKindNames[kind]) + " at " + std::to_string(r) + "," + std::to_string(c);
    switch (kind) {
      case kWiden:
        return GetLadScrnExp(n.rows, n.count);
      case kNarrow:
        return GetLadScrnCmpr(n.rows, n.count);
      case kInsertRow:
        added = 1;
        return GetLadRowExp(n.rows, n.count, r);
      case kDeleteRow:
        added = -1;
        return GetLadRowCmpr(n.rows, n.count, r);
      case kInsertColumn:
        return GetLadColExp(n.rows, n.count, c);
      case kDeleteColumn:
        return GetLadColCmpr(n.rows, n.count, c);
      case kInsertCell: {
        // The editor inserts a cell and puts the new contact, with its operand, into it.
        if (int32_t e = GetLadInsCont(n.rows, n.count, r, c)) return e;
        return Place(n, r, c, nkContact, false, false);
      }
      case kDeleteCell:
        return GetLadDelCont(n.rows, n.count, r, c);
      case kElement: {
        static const uint8_t kElements[] = {3, 4, 5, 6, 7, 8, 9, 10, 15, 16, 17, 18, 19};
        return Place(n, r, c, kElements[Pick(std::size(kElements))], false, false);
      }
      case kLine:
        return Place(n, r, c, Pick(2) == 0 ? 1 : nkLine, false, false);
      case kLink:
        return Place(n, r, c, 11, false, false);
      case kUnlink:
        return Place(n, r, c, 12, false, false);
      case kBox: {
        // Boxes go into empty rows added below the network.
        const int row = n.count;
        for (int i = 0; i < 3 && n.count < kNetRows - 1; ++i) AddEmptyRow(n);
        const bool special = Pick(4) == 0;
        const uint32_t code = special ? Pick(kSpecialKinds) : Pick(kFunctionNumbers);
        static const int kColumnsAsked[] = {0, 1, 3, 7, 8, 18, 19};
        const int column = kColumnsAsked[Pick(std::size(kColumnsAsked))];
        what = "box " + std::to_string(code) + (special ? "s" : "") + " at " + std::to_string(row) + "," +
               std::to_string(column);
        if (int32_t e = Place(n, row, column, code, true, special)) return e;
        // An operand the editor cannot enter keeps it from encoding the box.
        return EnterBoxOperands(n, row) ? 0 : 1;
      }
      default:
        return 1;
    }
  }

 private:
  // ChkEditLimit answers as GetEditLimitCR does and leaves the rows; then the placement.
  // A placed contact or coil gets its operand, as the editor writes it with the element:
  // the placement leaves 0xFFFF (none entered), which no code can say.
  int32_t Place(Net& n, int r, int c, uint32_t code, bool isFunction, bool isSpecial) {
    char message[64];
    const Net before = n;
    uint32_t checked = code;
    const int32_t check = ChkEditLimit(n.rows, n.count, r, c, &checked, isFunction, isSpecial, message);
    EXPECT_EQ(std::memcmp(n.rows, before.rows, sizeof n.rows), 0) << "ChkEditLimit wrote the rows";
    const int32_t placed = GetEditLimitCR(n.rows, n.count, r, c, &code, isFunction, isSpecial, 0, 0, message);
    EXPECT_EQ(check, placed);
    EXPECT_EQ(checked, code);
    if (placed == 0 && !isFunction) {
      const bool coil = (code >= nkCoil && code <= nkCoilNotL) || code == nkCoilSet || code == nkCoilReset;
      const bool contact = code >= nkContact && code <= nkContactDown;
      const int column = coil ? ((n.rows[r].rowFlags & rfWide) ? kColumns : kNarrowColumns) - 1 : c;
      if (coil) n.rows[r].cells[column].slotA = int16_t(0x0100 | Pick(64));
      if (contact) n.rows[r].cells[column].slotA = int16_t(Pick(200));
    }
    return placed;
  }

  // The editor enters every operand of a box it places (GetFunParaCR) before it encodes
  // the network; each gets the first of a few texts, from a random one on, that the
  // operand takes. False when one takes none of them.
  bool EnterBoxOperands(Net& n, int row) {
    static const char* const kTexts[] = {"5",  "R5", "Y1",  "X1",   "M1", "S21", "T5",
                                         "C5", "D5", "100", "R100", "0",  "1"};
    int column = 0;
    while (column < kColumns && !(n.rows[row].cells[column].flags & cfBox)) ++column;
    if (column + 1 >= kColumns) return true;
    char message[256];
    for (int k = 0; k < 16; ++k) {
      const uint32_t from = Pick(std::size(kTexts));
      int32_t result = 1;
      for (size_t t = 0; t < std::size(kTexts) && result != 0; ++t) {
        result = GetFunParaCR(n.rows, n.count, row, column + 1, uint8_t(k),
                              kTexts[(from + t) % std::size(kTexts)], message, 0);
        if (result == 627 || result == 628) return true;  // no operand, or no more of them
      }
      if (result != 0) return false;
    }
    return true;
  }

  uint32_t seed_;
};

std::string Describe(const Net& n) {
  std::string s;
  for (const std::string& row : Picture(n)) s += "  |" + row + "|\n";
  return s;
}

TEST(EditGenerator, DoneEditsLeaveRowsTheCompilerTakes) {
  RungGenerator networks(2025);
  Edits edits(4711);
  int done[kEditKinds] = {}, refused[kEditKinds] = {};
  std::map<int, int> refusals;
  int networksEdited = 0;
  for (int i = 0; i < 1500; ++i) {
    SetLadSysPara(0, 0x04, 0x400, 0);
    Net n;
    const std::vector<uint16_t> code = test::Code(networks.Rung(), 1);
    if (CodeTranNode(code.data(), int32_t(code.size()), n.rows, &n.count) != 0 || Compile(n).error != 0)
      continue;
    ++networksEdited;
    for (int step = 0; step < 5; ++step) {
      const EditKind kind = EditKind(edits.Pick(kEditKinds));
      const Net before = n;
      int added = 0;
      std::string what;
      const int32_t result = edits.Make(n, kind, added, what);
      SCOPED_TRACE(what + "\n before:\n" + Describe(before));
      if (result != 0) {
        // A refusal leaves the caller's rows; rows a box needed were added by the test.
        if (kind != kBox) {
          ASSERT_EQ(std::memcmp(n.rows, before.rows, sizeof n.rows), 0);
        }
        continue;
      }
      n.count += added;
      ASSERT_LE(n.count, kNetRows);
      for (int r = n.count; r < kMaxRows; ++r)
        ASSERT_EQ(std::memcmp(&n.rows[r], &before.rows[r], sizeof(NetNodeRow)), 0)
            << "row " << r << " written";
      const int error = Compile(n).error;
      ASSERT_TRUE(error == 0 || IsDrawingRefusal(error) || (!KeepsTheMeaning(kind) && IsUnsayable(error)))
          << "error " << error << "\n after:\n"
          << Describe(n);
      if (error == 0) {
        ++done[kind];
        continue;
      }
      ++refused[kind];
      ++refusals[error];
      break;
    }
  }
  testing::Message summary;
  for (int k = 0; k < kEditKinds; ++k)
    summary << kKindNames[k] << " " << done[k] << "/" << refused[k] << "; ";
  for (const auto& [error, count] : refusals) summary << "refused " << error << ": " << count << "; ";
  SCOPED_TRACE(summary);
  EXPECT_GT(networksEdited, 1000);
  for (int k = 0; k < kEditKinds; ++k) {
    EXPECT_GT(done[k], 10) << kKindNames[k] << " is hardly ever done";
    if (KeepsTheMeaning(EditKind(k))) {
      EXPECT_LT(refused[k] * 50, done[k]) << kKindNames[k];
    }
  }
}

// Widening and narrowing again gives the drawing back; an empty row inserted and deleted
// again leaves it as it was.
TEST(EditGenerator, EditsThatUndoEachOther) {
  RungGenerator networks(77);
  uint32_t seed = 5;
  int checked = 0;
  for (int i = 0; i < 600; ++i) {
    SetLadSysPara(0, 0x04, 0x400, 0);
    Net n;
    const std::vector<uint16_t> code = test::Code(networks.Rung(), 1);
    if (CodeTranNode(code.data(), int32_t(code.size()), n.rows, &n.count) != 0) continue;
    const Net drawn = n;
    SCOPED_TRACE(Describe(drawn));
    if (GetLadScrnExp(n.rows, n.count) == 0) {
      ASSERT_EQ(GetLadScrnCmpr(n.rows, n.count), 0);
      EXPECT_EQ(Picture(n), Picture(drawn));
      EXPECT_EQ(Compile(n).words, Compile(drawn).words);
      ++checked;
    }
    seed = seed * 1103515245u + 12345u;
    const int r = int((seed >> 16) % uint32_t(drawn.count + 1));
    n = drawn;
    if (GetLadRowExp(n.rows, n.count, r) == 0) {
      ++n.count;
      ASSERT_EQ(GetLadRowCmpr(n.rows, n.count, r), 0) << "row " << r;
      --n.count;
      EXPECT_EQ(Picture(n), Picture(drawn)) << "row " << r;
      EXPECT_EQ(Compile(n).words, Compile(drawn).words) << "row " << r;
    }
  }
  EXPECT_GT(checked, 300);
}

// Whatever the rows hold and whatever the arguments, every edit stays inside the rows it
// may write: the caller's buffer beyond them is never touched.
TEST(EditGenerator, SpoiledRowsAndWildArgumentsAreHandledSafely) {
  RungGenerator networks(31337);
  Edits pick(2718);
  static const char* const kTexts[] = {"R0",  "X5",         "100", "-3",     "",
                                       "S20", "ABCDEFGHIJ", "1FH", "R3840V", "K9"};
  constexpr uint8_t kGuard = 0xA5;
  for (int round = 0; round < 1200; ++round) {
    SetLadSysPara(0, 0x04, 0x400, 0);
    Net n;
    const std::vector<uint16_t> code = test::Code(networks.Rung(), 1);
    if (CodeTranNode(code.data(), int32_t(code.size()), n.rows, &n.count) != 0) continue;
    for (int k = int(pick.Pick(4)); k > 0; --k) {
      uint8_t* cells = reinterpret_cast<uint8_t*>(&n.rows[pick.Pick(uint32_t(n.count))].cells[0]);
      cells[pick.Pick(kColumns * sizeof(NodeCell))] = uint8_t(pick.Pick(256));
    }
    // The caller holds exactly count + 1 rows; the byte after them is a guard.
    std::vector<uint8_t> buffer((size_t(n.count) + 1) * sizeof(NetNodeRow) + 1, kGuard);
    std::memcpy(buffer.data(), n.rows, size_t(n.count) * sizeof(NetNodeRow));
    NetNodeRow* rows = reinterpret_cast<NetNodeRow*>(buffer.data());
    const int row = int(pick.Pick(20)) - 2, column = int(pick.Pick(26)) - 2;
    char message[256];
    uint32_t request = pick.Pick(4) == 0 ? pick.Pick(300) : pick.Pick(20);
    const uint8_t isFunction = uint8_t(pick.Pick(2)), isSpecial = uint8_t(pick.Pick(2));
    SCOPED_TRACE(testing::Message() << "round " << round << " at " << row << "," << column);
    int32_t result = 0, written = n.count;
    switch (pick.Pick(12)) {
      case 0:
        result = GetLadScrnExp(rows, n.count);
        break;
      case 1:
        result = GetLadScrnCmpr(rows, n.count);
        break;
      case 2:
        result = GetLadRowExp(rows, n.count, row);
        written = n.count + 1;
        break;
      case 3:
        result = GetLadRowCmpr(rows, n.count, row);
        break;
      case 4:
        result = GetLadColExp(rows, n.count, column);
        break;
      case 5:
        result = GetLadColCmpr(rows, n.count, column);
        break;
      case 6:
        result = GetLadInsCont(rows, n.count, row, column);
        break;
      case 7:
        result = GetLadDelCont(rows, n.count, row, column);
        break;
      case 8:
        result = ChkEditLimit(rows, n.count, row, column, &request, isFunction, isSpecial, message);
        break;
      case 9:
        result = GetEditLimitCR(rows, n.count, row, column, &request, isFunction, isSpecial, 0, 1, message);
        break;
      case 10:
        result = GetFunParaCR(rows, n.count, row, column, uint8_t(pick.Pick(8)),
                              kTexts[pick.Pick(std::size(kTexts))], message, 0);
        break;
      default:
        ChangeLabel(rows, n.count, kTexts[pick.Pick(std::size(kTexts))]);
        break;
    }
    (void)result;
    const size_t used = size_t(written) * sizeof(NetNodeRow);
    for (size_t i = used; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], kGuard) << "byte " << i << " written";
  }
}

}  // namespace
}  // namespace quillcore

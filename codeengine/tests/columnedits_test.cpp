// Column and width edits on networks whose junctions must keep their place: coils joined
// right before the output column, and a box input fed by a line from a chain below it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quillcore/Quillcore18.h"
#include "support/EditRows.h"

namespace quillcore {
namespace {

using test::Compile;
using test::DecodeNet;
using test::Net;
using test::Picture;

enum class Edit { kWiden, kNarrow, kInsertColumn, kDeleteColumn };

int32_t Apply(Net& n, Edit edit, int column) {
  switch (edit) {
    case Edit::kWiden:
      return GetLadScrnExp(n.rows, n.count);
    case Edit::kNarrow:
      return GetLadScrnCmpr(n.rows, n.count);
    case Edit::kInsertColumn:
      return GetLadColExp(n.rows, n.count, column);
    case Edit::kDeleteColumn:
      return GetLadColCmpr(n.rows, n.count, column);
  }
  return -1;
}

// Three coils joined at column 9 after chains that fill the row up to it.
const std::vector<uint16_t> kJoinedCoils = {0x5044, 0x90AC, 0x7064, 0x7011, 0x802A, 0x8076,
                                            0x60C0, 0xE400, 0xE200, 0x6081, 0x9067, 0x9086,
                                            0xB0BE, 0xE200, 0xA0AE, 0xE200, 0xC121, 0xC112};
// A two-input box whose second input is fed from the chain on the row below it.
const std::vector<uint16_t> kBoxFedFromBelow = {0x40AE, 0xA060, 0x700E, 0xF450,
                                                0x002D, 0x0006, 0x6FFC, 0xC133};

struct Case {
  const char* name;
  const std::vector<uint16_t>* words;
  std::vector<Edit> edits;  // all but the last done first
  int column;
  int32_t result;
  std::vector<std::string> picture;  // after the last edit; empty: the rows are as before it
};

TEST(ColumnEdits, JunctionsKeepTheirPlace) {
  const std::vector<std::string> boxNarrow = {" C,- - - - - - B B B O", " C'. . . . .,- B B B .",
                                              " / - - - - -'. . . . ."};
  const std::vector<std::string> boxWide = {" C,- - - - - - - - - - - - - - - - - B B B O",
                                            " C'. . . . . . . . . . . . . . . .,- B B B .",
                                            " / - - - - - - - - - - - - - - - -'. . . . ."};
  const Case cases[] = {
      // No room for the junction before the coils: the network is widened first.
      {"insert before joined coils",
       &kJoinedCoils,
       {Edit::kInsertColumn},
       0,
       0,
       {" - / /,/,/ C C,C / /,- - - - - - - - - - - O", " . . .|.'C - -'/ - -|- - - - - - - - - - - O",
        " . . .'C - - - - - -'. . . . . . . . . . . ."}},
      {"insert inside the chains",
       &kJoinedCoils,
       {Edit::kInsertColumn},
       5,
       0,
       {" / /,/,/ C - C,C / /,- - - - - - - - - - - O", " . .|.'C - - -'/ - -|- - - - - - - - - - - O",
        " . .'C - - - - - - -'. . . . . . . . . . . ."}},
      // The box input line goes with the box, and comes back with it.
      {"widen", &kBoxFedFromBelow, {Edit::kWiden}, 0, 0, boxWide},
      {"widen and narrow", &kBoxFedFromBelow, {Edit::kWiden, Edit::kNarrow}, 0, 0, boxNarrow},
      // A deleted column leaves the box input line at its column.
      {"delete before the input line", &kBoxFedFromBelow, {Edit::kDeleteColumn}, 1, 0, boxNarrow},
      {"delete before the input line, wide",
       &kBoxFedFromBelow,
       {Edit::kWiden, Edit::kDeleteColumn},
       1,
       0,
       boxWide},
      // A network with a box input line takes no column.
      {"insert with an input line", &kBoxFedFromBelow, {Edit::kInsertColumn}, 0, 1, {}},
      {"insert with an input line, wide", &kBoxFedFromBelow, {Edit::kWiden, Edit::kInsertColumn}, 0, 1, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    SetLadSysPara(0, 0x04, 0x400, 0);
    Net n = DecodeNet(*k.words);
    const std::vector<uint16_t> meaning = Compile(n).words;
    for (size_t i = 0; i + 1 < k.edits.size(); ++i) ASSERT_EQ(Apply(n, k.edits[i], k.column), 0);
    const Net before = n;
    ASSERT_EQ(Apply(n, k.edits.back(), k.column), k.result);
    EXPECT_EQ(Picture(n), k.picture.empty() ? Picture(before) : k.picture);
    const test::Compiled compiled = Compile(n);
    EXPECT_EQ(compiled.error, 0);
    if (k.picture.empty()) continue;
    EXPECT_EQ(DecodeNet(compiled.words).count, n.count);
    // Narrow again, the line and the chains say what they said.
    if (k.edits.back() != Edit::kInsertColumn && !(n.rows[0].rowFlags & rfWide))
      EXPECT_EQ(compiled.words, meaning);
  }
}

}  // namespace
}  // namespace quillcore

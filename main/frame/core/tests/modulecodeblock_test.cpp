/*
 * Checks which kind number a module name is given, and the block of code words in which a special
 * module's kind may hold an entry. Word 1 of the block is the count, and words 4 to 11 hold up to
 * eight codes in order. ClassifySpecialModule turns a name into a kind and AddModuleCode appends
 * that kind's code. Removing, locating and reordering then work with entry positions that count
 * from 1, with 0 meaning no entry.
 */
#include "frame/core/ModuleCodeBlock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "model/NamingTable.h"

namespace {

TNamingTable Naming() {
  TNamingTable n;
  n.SetDefaults();
  return n;
}

TEST(ClassifySpecialModule, KindsTableAndNearMisses) {
  struct Row {
    const char* name;
    int kind;
  };
  const Row rows[] = {
      {"Vks-TC6", 0},
      {"Vks-6TC", 0},
      {"Vks-RTD6", 1},
      {"Vks-6RTD", 1},
      {"Vks-TC16", 2},
      {"Vks-16TC", 2},
      {"Vks-RTD16", 3},
      {"Vks-16RTD", 3},
      {"Vks-TC2", 4},
      {"Vks-2TC", 4},
      {"Vks-2ATC4", 5},
      {"Vks-2A4TC", 5},
      {"Vks-2ARTD4", 6},
      {"Vks-2A4RTD", 6},
      {"Vks-NTC6", 7},
      {"Vks-6NTC", 7},
      {"Vks-NTC16", 8},
      {"Vks-16NTC", 8},
      {"Vks-1LC", 9},
      {"Vks-2LC", 10},
      {"Vks-2LCH", 11},
      {"Vks-2LCHH", 12},
      {"Vks-3SSI", 13},
      {"Jq-6AD", 14},
      {"Jq-6TC", 15},
      {"Jq-6RTD", 16},
      // Names that begin with a table name take its kind; others are no special module.
      {"Vks-2LCX", 10},
      {"Vks-2LCHX", 11},
      {"Vks-2LCHHX", 12},
      {"Vks-TC6-S", 0},
      {"Vks-6AD", -1},
      {"Vks-2LD", -1},
      {"vks-2lc", -1},
      {"Vks-TC", -1},
      {"Jq-6A", -1},
      {"", -1},
      {"X8Y8", -1},
      {"Vks-1L", -1},
  };
  const TNamingTable n = Naming();
  // The longest fitting table name decides: Vks-2LCH also begins with Vks-2LC (10), yet it must
  // give 11. Case counts, so vks-2lc gives -1.
  for (const Row& r : rows) EXPECT_EQ(ClassifySpecialModule(r.name, n), r.kind) << r.name;
}

TEST(ClassifySpecialModule, FollowsTheNamingTablesNames) {
  TNamingTable n = Naming();
  // Set replaces the name compared against, not the kind: the slot still means 9, and its default
  // name is no longer known.
  n.SpecialModules[smVks1LC].Set("OEM-LC1");
  EXPECT_EQ(ClassifySpecialModule("OEM-LC1", n), 9);
  EXPECT_EQ(ClassifySpecialModule("Vks-1LC", n), -1);
}

TEST(ModuleCodeBlock, EntriesByKind) {
  struct Row {
    int kind;
    bool holds;
    uint16_t code;
  };
  const Row rows[] = {
      {0, true, 21},  {1, true, 0x800 + 22}, {2, true, 23},  {3, true, 0x800 + 24}, {4, true, 25},
      {5, true, 26},  {6, true, 0x800 + 27}, {7, false, 0},  {8, true, 0x800 + 29}, {9, true, 0x800 + 30},
      {10, false, 0}, {13, false, 0},        {16, false, 0}, {-1, false, 0}};
  for (const Row& r : rows) {
    std::array<uint16_t, kModuleCodeWords> block{};
    // The code is 21 plus the kind, with 0x800 added for some kinds: kind 6 gives 0x800 + 27. A
    // kind without an entry returns false and leaves the count at 0.
    EXPECT_EQ(AddModuleCode(block.data(), r.kind), r.holds) << r.kind;
    EXPECT_EQ(block[1], r.holds ? 1 : 0) << r.kind;
    EXPECT_EQ(block[4], r.code) << r.kind;
  }
}

TEST(ModuleCodeBlock, AFullBlockTakesNoMoreEntries) {
  std::array<uint16_t, kModuleCodeWords> block{};
  // Kinds 0 to 2 all have an entry, so eight calls fill words 4 to 11.
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(AddModuleCode(block.data(), i % 3));
  const auto before = block;
  EXPECT_FALSE(AddModuleCode(block.data(), 0));
  EXPECT_EQ(block, before);
}

TEST(ModuleCodeBlock, RemovingTheThirdOfFiveShiftsTheRestDown) {
  std::array<uint16_t, kModuleCodeWords> block{};
  for (int kind : {0, 1, 2, 3, 4}) AddModuleCode(block.data(), kind);
  // Position 3 is word 6, which holds 23. Words 7 and 8 each move down by one, and word 8, now
  // free, is zeroed.
  RemoveModuleCode(block.data(), 3);
  EXPECT_EQ(block[1], 4);
  EXPECT_EQ(std::vector<uint16_t>(block.begin() + 4, block.begin() + 9),
            (std::vector<uint16_t>{21, 0x800 + 22, 0x800 + 24, 25, 0}));
}

TEST(ModuleCodeBlock, RemovingTheLastOfAFullBlockClearsItsWord) {
  std::array<uint16_t, kModuleCodeWords> block{};
  // i % 7 stays below kind 7, which has no entry and would leave the block one short of full.
  for (int i = 0; i < 8; ++i) AddModuleCode(block.data(), i % 7);
  RemoveModuleCode(block.data(), 8);
  EXPECT_EQ(block[1], 7);
  EXPECT_EQ(block[11], 0);
  RemoveModuleCode(block.data(), 8);  // past the count: nothing
  EXPECT_EQ(block[1], 7);
}

TEST(ModuleCodeBlock, PositionsCountOnlyModulesWithAnEntry) {
  std::array<uint16_t, kModuleCodeWords> block{};
  for (int kind : {0, 2, 4}) AddModuleCode(block.data(), kind);
  // kinds of the list: TC6, an ordinary module, NTC6 (no entry), TC16, SSI (no entry), TC2
  EXPECT_EQ(ModuleCodePositions({0, -1, 7, 2, 13, 4}, block.data()), (std::vector<int>{1, 0, 0, 2, 0, 3}));
  // A module added while the block was full holds none.
  block[1] = 2;
  // Kind 4 could hold an entry, but the first two modules use up the count of 2, so it gets 0.
  EXPECT_EQ(ModuleCodePositions({0, 2, 4}, block.data()), (std::vector<int>{1, 2, 0}));
}

TEST(ModuleCodeBlock, ReorderCarriesEachEntryWithItsRow) {
  std::array<uint16_t, kModuleCodeWords> block{};
  for (int kind : {0, 1, 2}) AddModuleCode(block.data(), kind);
  // The list is indexed by new row and gives each row's old position. The new first row brings old
  // entry 3 (23), the second has none, and entries 1 and 2 follow.
  ReorderModuleCodes(block.data(), {3, 0, 1, 2});
  EXPECT_EQ(block[1], 3);
  EXPECT_EQ(std::vector<uint16_t>(block.begin() + 4, block.begin() + 8),
            (std::vector<uint16_t>{23, 21, 0x800 + 22, 0}));
}

}  // namespace

/*
 * Checks the power budget PowerGrid works out for a main unit and the modules below it, against a
 * small table of made-up figures handed in as a lookup. A test builds a grid, edits cells or calls
 * a command, then reads the result back as cell text. Row 0 is the header and row 1 the main unit,
 * so a module's shown number is its row less one. SetCell only stores text, so tests that set an
 * input cell call Recalculate, or a command that recalculates, before they read margins.
 */
#include "hardware/core/PowerGrid.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Main units of two families, drawing modules, a power module and a module
// with a supplied twin. Figures in mA.
const std::map<AnsiString, ModulePower> kFigures = {
    {"Jq-20M",
     {.V5DC = 1000,
      .V24DC = 500,
      .V24DCI = 400,
      .DV5DC = 800,
      .DV24DC = 300,
      .DV24DCI = 200,
      .DV24SUM = true}},
    {"Jq-30M", {.V5DC = 1200, .V24DC = 600, .V24DCI = 450}},
    {"Jq-NC", {.V5DC = 900, .DV5DC = 700, .DV24DC = 0, .DV24DCI = 100, .DV24SUM = true}},
    {"Jqz-20M", {.V5DC = 1100, .V24DC = 550, .V24DCI = 420}},
    {"Jq-8X", {.DO = 8, .V5DC = -50, .V24DC = -30, .V24DCI = -20}},
    {"Jq-8XT", {.DO = 8, .Tout = true, .V5DC = -40, .V24DC = -25, .V24DCI = -10}},
    {"Jq-8XP",
     {.PowerModule = true,
      .OwnSupply = true,
      .DO = 8,
      .V5DC = 300,
      .V24DC = 200,
      .V24DCI = 150,
      .DV5DC = 250,
      .DV24DC = 100,
      .DV24DCI = 80,
      .DV24SUM = true}},
    {"Jq-PS", {.PowerModule = true, .V5DC = 600, .V24DC = 400, .V24DCI = 300}},
    {"Jq-AD", {.V5DC = -60, .V24DCI = -15}},
};

// A name outside the table gets a ModulePower with its defaults, all zero and no flags, which is
// how the tests stand in for an unknown module or main unit.
ModulePower Lookup(const AnsiString& name) {
  const auto it = kFigures.find(name);
  return it == kFigures.end() ? ModulePower{} : it->second;
}

// Jqz-20M also begins with "Jq", so these two entries let the tests check that it counts as
// another family than Jq-20M.
const MainUnitFamilies kFamilies = {{"Jqz"}, {"Jq"}};

// Columns 4 to 9 of a row, as the grid shows them.
std::vector<AnsiString> Tail(const PowerGrid& g, int row) {
  // The six cells are internal 5 V, internal 24 V, external 24 V, external use, source name and
  // source number, in that order.
  std::vector<AnsiString> cells;
  for (int c = pcInternal5V; c < kPowerColumnCount; ++c) cells.push_back(g.Cell(c, row));
  return cells;
}

// Each test gets a fresh grid that looks its figures up in kFigures. Tests that need several
// independent grids make their own inside the loop.
class PowerGridTest : public testing::Test {
 protected:
  PowerGridTest() : grid(Lookup) {}
  // The main unit, then each module added below the last row.
  void Build(const AnsiString& main, std::initializer_list<const char*> modules) {
    grid.ChangeMainUnit(main, kFamilies);
    for (const char* m : modules) {
      // A new row goes below the current one, so the last row is made current first. This matters
      // when Build runs a second time on a grid whose current row is elsewhere.
      grid.SetCurrent(grid.RowCount() - 1);
      grid.AddModuleRow(m);
    }
  }
  PowerGrid grid;
};

TEST_F(PowerGridTest, MainUnitShowsTheCapacitiesOfItsSupply) {
  struct Case {
    const char* unit;
    const char* supply;
    std::vector<AnsiString> want;  // columns 4 to 7
  };
  // Jq-30M has no DV figures, so on DC its capacities are 0 and not its AC values. The unknown
  // unit shows zeros too, not blanks.
  const Case cases[] = {
      {"Jq-20M", "AC", {"1000", "500", "400", ""}}, {"Jq-20M", "DC", {"800", "300", "200", "C"}},
      {"Jq-NC", "DC", {"700", "0", "100", ""}},  // shares nothing while DV24DC is 0
      {"Jq-30M", "DC", {"0", "0", "0", ""}},        {"Nobody", "AC", {"0", "0", "0", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.unit) + " " + c.supply);
    PowerGrid g(Lookup);
    g.ChangeMainUnit(c.unit, kFamilies);
    EXPECT_EQ(g.Cell(pcOutputs, 1), "R");
    EXPECT_EQ(g.Cell(pcSupply, 1), "AC");
    g.SetCell(pcSupply, 1, c.supply);
    g.Recalculate();
    std::vector<AnsiString> got(c.want.size());
    // Only as many columns as the case lists are compared, which leaves out the source name and
    // number.
    for (size_t i = 0; i < got.size(); ++i) got[i] = g.Cell(pcInternal5V + int(i), 1);
    EXPECT_EQ(got, c.want);
    EXPECT_EQ(g.Cell(pcNumber, 1), "0");
  }
}

TEST_F(PowerGridTest, DrawingRowsLowerTheMarginsAndAPowerModuleRestartsThem) {
  // Each Jq-8X takes 50 from the 5 V and 30 from the internal 24 V of the row above, so row 2
  // shows 950 and 470 and row 3 shows 900 and 440. The external 24 V is kept on the supplying row
  // instead: 400 - 20 - 20 = 360.
  Build("Jq-20M", {"Jq-8X", "Jq-8X"});
  ASSERT_EQ(grid.RowCount(), 4);
  EXPECT_EQ(grid.Cell(pcInternal5V, 3), "900") << "main unit plus both V5DC";
  EXPECT_EQ(grid.Cell(pcInternal24V, 3), "440") << "relay outputs load the internal 24 V";
  EXPECT_EQ(grid.Cell(pcExternal24V, 1), "360") << "both draw external 24 V from the main unit";
  EXPECT_EQ(Tail(grid, 2), (std::vector<AnsiString>{"950", "470", "", "-20", "Jq-20M", "0"}));

  // Inserting below row 2 pushes the second Jq-8X from row 3 to row 4. The next one is added below
  // that, at row 5, so one drawer is older than the power module and one is newer.
  grid.SetCurrent(2);
  grid.AddModuleRow("Jq-PS");
  grid.SetCurrent(4);
  grid.AddModuleRow("Jq-8X");
  ASSERT_EQ(grid.RowCount(), 6);
  EXPECT_EQ(grid.Cell(pcName, 3), "Jq-PS");
  EXPECT_EQ(Tail(grid, 3), (std::vector<AnsiString>{"600", "400", "280", "", "", ""}))
      << "its external margin less the row drawing on it";
  // The internal margins follow the row order: 600 - 50 = 550, whatever the row's external source
  // is.
  EXPECT_EQ(grid.Cell(pcInternal5V, 4), "550") << "the module below the power module draws on it";
  EXPECT_EQ(grid.Cell(pcSource, 4), "Jq-20M") << "added before the power module: keeps the main unit";
  EXPECT_EQ(grid.Cell(pcSource, 5), "Jq-PS");
  // The source number counts from the main unit as 0, so 2 means the power module in row 3.
  EXPECT_EQ(grid.Cell(pcSourceNumber, 5), "2");
  EXPECT_EQ(grid.SourceList(), (std::vector<AnsiString>{"Jq-20M", "Jq-PS", "Ext.24V"}));
  for (int r = 1; r < grid.RowCount(); ++r) EXPECT_EQ(grid.Cell(pcNumber, r), std::to_string(r - 1));
}

TEST_F(PowerGridTest, TransistorOutputsLeaveTheInternal24V) {
  Build("Jq-20M", {"Jq-8XT"});
  EXPECT_EQ(grid.Cell(pcOutputs, 2), "");
  // With "T" the module's 25 is not taken from the internal 24 V, which stays at 500. With "R" it
  // is, giving 475.
  grid.SetCell(pcOutputs, 2, "T");
  grid.Recalculate();
  EXPECT_EQ(grid.Cell(pcInternal24V, 2), "500");
  grid.SwitchOutputs();
  EXPECT_EQ(grid.Cell(pcOutputs, 2), "R");
  EXPECT_EQ(grid.Cell(pcInternal24V, 2), "475");
  grid.SwitchOutputs();
  EXPECT_EQ(grid.Cell(pcOutputs, 2), "T");
  grid.SetCell(pcOutputs, 2, "");
  grid.SwitchOutputs();
  EXPECT_EQ(grid.Cell(pcOutputs, 2), "") << "no outputs stays";
}

TEST_F(PowerGridTest, ASharedSupplyLowersTheInternal24VDownToTheNextPowerModule) {
  // The two Jq-AD rows draw on the main unit, while the Jq-8X at the end draws on Jq-PS and so
  // stays out of the main unit's sums.
  Build("Jq-20M", {"Jq-AD", "Jq-AD", "Jq-PS", "Jq-8X"});
  grid.SetCell(pcSupply, 1, "DC");
  grid.Recalculate();
  ASSERT_EQ(grid.Cell(pcExternalUse, 1), "C");
  // On DC the unit's DV24SUM makes external draws count against the internal 24 V: 300 - 15 - 15 =
  // 270, in its own row and in those down to the power module. The external margin itself stays at
  // 200.
  EXPECT_EQ(grid.Cell(pcInternal24V, 1), "270") << "300 less both -15";
  EXPECT_EQ(grid.Cell(pcInternal24V, 2), "270");
  EXPECT_EQ(grid.Cell(pcInternal24V, 3), "270");
  EXPECT_EQ(grid.Cell(pcInternal24V, 4), "400") << "the power module is not lowered";
  EXPECT_EQ(grid.Cell(pcExternal24V, 1), "200");

  grid.SetCell(pcSupply, 1, "AC");
  grid.Recalculate();
  // On AC nothing is shared: the internal 24 V stays at 500, as Jq-AD has no V24DC figure, and the
  // draws go to the external margin, 400 - 30 = 370.
  EXPECT_EQ(grid.Cell(pcInternal24V, 1), "500");
  EXPECT_EQ(grid.Cell(pcInternal24V, 3), "500");
  EXPECT_EQ(grid.Cell(pcExternal24V, 1), "370") << "on AC only the main unit's external margin";
}

TEST_F(PowerGridTest, RowsOnTheExternalSupplyAddToTheTotalOnly) {
  Build("Jq-20M", {"Jq-AD", "Jq-8X"});
  for (int row : {2, 3}) {
    grid.SetCurrent(row);
    ASSERT_TRUE(grid.CanChooseSource());
    grid.SetSource(kExternalSupply, 1);
  }
  // The total is -15 for Jq-AD plus -20 for Jq-8X. The main unit gets its full 400 back, but the
  // internal margins still fall, to 1000 - 60 - 50 = 890 and 500 - 30 = 470.
  EXPECT_EQ(grid.ExternalTotal(), -35);
  EXPECT_EQ(grid.Cell(pcExternal24V, 1), "400");
  EXPECT_EQ(Tail(grid, 3), (std::vector<AnsiString>{"890", "470", "", "", "Ext.24V", ""}));
}

TEST_F(PowerGridTest, ChoosingASourceByItsPlaceInTheList) {
  // Two power modules of the same name, in rows 2 and 4, can only be told apart by their place in
  // the source list.
  Build("Jq-20M", {"Jq-PS", "Jq-8X", "Jq-PS", "Jq-AD"});
  ASSERT_EQ(grid.SourceList(), (std::vector<AnsiString>{"Jq-20M", "Jq-PS", "Jq-PS", "Ext.24V"}));
  grid.SetCurrent(5);
  EXPECT_EQ(grid.Cell(pcSourceNumber, 5), "3") << "the nearest power module above";
  // Place 1 is the first Jq-PS, in row 2, so the number becomes 1. Its margin then carries both
  // drawers: 300 - 20 - 15 = 265.
  grid.SetSource("Jq-PS", 1);
  EXPECT_EQ(grid.Cell(pcSourceNumber, 5), "1");
  EXPECT_EQ(grid.Cell(pcExternal24V, 2), "265");
  grid.SetSource("Jq-20M", 0);
  EXPECT_EQ(grid.Cell(pcSourceNumber, 5), "0");
  EXPECT_EQ(grid.Cell(pcExternal24V, 1), "385");
  grid.SetSource("Jq-PS", 7);
  EXPECT_EQ(grid.Cell(pcSourceNumber, 5), "0") << "fewer power modules: the number stays";

  // A number naming no row adds nothing anywhere.
  grid.SetCell(pcSourceNumber, 5, "40");
  grid.Recalculate();
  EXPECT_EQ(grid.Cell(pcExternal24V, 1), "400");
  EXPECT_EQ(grid.Cell(pcExternal24V, 2), "280");
  EXPECT_EQ(grid.Cell(pcExternal24V, 4), "300");
}

TEST_F(PowerGridTest, MovingAPowerModuleKeepsTheNumbersOfItsDrawers) {
  Build("Jq-20M", {"Jq-8X", "Jq-PS", "Jq-8X"});
  ASSERT_EQ(grid.Cell(pcSourceNumber, 4), "2");
  // Moving swaps two neighbouring rows and the current row follows the moved module. The source
  // cells of other rows are not renumbered.
  grid.SetCurrent(3);
  grid.UpModule();
  EXPECT_EQ(grid.Current(), 2);
  EXPECT_EQ(grid.Cell(pcName, 2), "Jq-PS");
  EXPECT_EQ(grid.Cell(pcSourceNumber, 4), "2") << "still the old row number";
  EXPECT_EQ(grid.Cell(pcSource, 4), "Jq-PS");
  grid.UpModule();
  EXPECT_EQ(grid.Current(), 2) << "the main unit's row stays";
  // Row 3 now holds the first Jq-8X, which draws on the main unit, so its number 0 shows whether
  // the whole row was swapped.
  grid.SetCurrent(3);
  grid.DownModule();
  EXPECT_EQ(grid.Current(), 4);
  EXPECT_EQ(grid.Cell(pcName, 4), "Jq-8X");
  EXPECT_EQ(grid.Cell(pcSourceNumber, 4), "0") << "a swapped row takes its source with it";
  grid.DownModule();
  EXPECT_EQ(grid.Current(), 4) << "the last row stays";
}

TEST_F(PowerGridTest, ChangingTheMainUnit) {
  struct Case {
    const char* to;
    bool keeps;
  };
  const Case cases[] = {{"Jq-30M", true}, {"Jqz-20M", false}, {"Vks-20MA", false}, {"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    PowerGrid g(Lookup);
    g.ChangeMainUnit("Jq-20M", kFamilies);
    // AddModuleRow makes the new row current, so these calls stack downwards without SetCurrent:
    // rows 2, 3 and 4.
    g.AddModuleRow("Jq-AD");  // draws on the main unit
    g.AddModuleRow("Jq-PS");
    g.AddModuleRow("Jq-8X");
    ASSERT_EQ(g.Cell(pcSource, 2), "Jq-20M");
    g.ChangeMainUnit(c.to, kFamilies);
    EXPECT_EQ(g.Cell(pcName, 1), c.to);
    EXPECT_EQ(g.RowCount(), 5) << "the rows stay";
    if (c.keeps) {
      EXPECT_EQ(g.Cell(pcName, 2), "Jq-AD");
      // Only rows that drew on the old main unit are given the new name; a row on Jq-PS keeps its
      // source. The margin is 450 - 15 = 435, from the new unit's figures.
      EXPECT_EQ(g.Cell(pcSource, 2), c.to);
      EXPECT_EQ(g.Cell(pcSource, 4), "Jq-PS");
      EXPECT_EQ(g.Cell(pcExternal24V, 1), "435");
      continue;
    }
    // Another family, an unknown one or an empty name blanks the module rows but does not delete
    // them, so the row count stays at 5.
    for (int r = 2; r < 5; ++r) {
      EXPECT_EQ(g.Cell(pcName, r), "");
      EXPECT_EQ(g.Cell(pcSource, r), "");
      EXPECT_EQ(g.Cell(pcInternal5V, r), "");
    }
    EXPECT_EQ(g.SourceList(), (std::vector<AnsiString>{c.to, "Ext.24V"}));
  }
}

TEST_F(PowerGridTest, RemovingRows) {
  Build("Jq-20M", {"Jq-8X"});
  grid.SetCurrent(1);
  grid.EraseModule();
  EXPECT_EQ(grid.RowCount(), 3) << "the main unit is never removed";
  grid.SetCurrent(2);
  grid.EraseModule();
  EXPECT_EQ(grid.RowCount(), 2);
  // Removing the last row moves the current row up, so it still names an existing row.
  EXPECT_EQ(grid.Current(), 1);
  EXPECT_EQ(grid.Cell(pcName, 1), "Jq-20M");
  EXPECT_EQ(grid.Cell(pcInternal5V, 1), "1000");
}

TEST_F(PowerGridTest, BlankRowsAndUnknownNamesContributeNothing) {
  // The blank row shows no margins at all, while the unknown module in row 4 passes on the 950
  // from row 2. The last row then subtracts its own 50 and shows 900.
  Build("Jq-20M", {"Jq-8X", "", "Mystery", "Jq-8X"});
  EXPECT_EQ(Tail(grid, 3), (std::vector<AnsiString>{"", "", "", "", "", ""}));
  EXPECT_EQ(grid.Cell(pcNumber, 3), "2");
  EXPECT_EQ(grid.Cell(pcInternal5V, 4), "950");
  EXPECT_EQ(grid.Cell(pcInternal5V, 5), "900");
}

TEST_F(PowerGridTest, ARowWithoutSourceCannotBeGivenOne) {
  Build("Jq-20M", {"Jq-PS", ""});
  // These are a main unit, a power module and a blank row, none of which draws external 24 V.
  for (int row : {1, 2, 3}) {
    grid.SetCurrent(row);
    EXPECT_FALSE(grid.CanChooseSource()) << row;
  }
}

TEST_F(PowerGridTest, SupplyCycleOfAModuleWithASuppliedTwin) {
  Build("Jq-20M", {"Jq-8X"});
  const std::vector<std::pair<AnsiString, AnsiString>> steps = {
      {"Jq-8XP", "AC"}, {"Jq-8XP", "DC"}, {"Jq-8X", ""}, {"Jq-8XP", "AC"}};
  // Each step recalculates by itself, and the supply moves from none to AC to DC and back to none.
  // The name changes only on entering and leaving the supplied twin.
  for (const auto& [name, supply] : steps) {
    grid.SwitchSupply();
    EXPECT_EQ(grid.Cell(pcName, 2), name);
    EXPECT_EQ(grid.Cell(pcSupply, 2), supply);
  }
  EXPECT_EQ(Tail(grid, 2), (std::vector<AnsiString>{"300", "200", "150", "", "", ""}));
  grid.SwitchSupply();
  EXPECT_EQ(Tail(grid, 2), (std::vector<AnsiString>{"250", "100", "80", "C", "", ""}));
  grid.SwitchSupply();
  EXPECT_EQ(Tail(grid, 2), (std::vector<AnsiString>{"950", "470", "", "-20", "Jq-20M", "0"}))
      << "back to drawing on the main unit";

  grid.SetCurrent(1);
  grid.SwitchSupply();
  EXPECT_EQ(grid.Cell(pcSupply, 1), "DC");
  grid.SwitchSupply();
  EXPECT_EQ(grid.Cell(pcSupply, 1), "AC");
  // This second Build adds Jq-AD below the existing rows, so the checks use Current() and not a
  // fixed row.
  Build("Jq-20M", {"Jq-AD"});
  grid.SwitchSupply();
  EXPECT_EQ(grid.Cell(pcName, grid.Current()), "Jq-AD") << "no twin: nothing changes";
  EXPECT_EQ(grid.Cell(pcSupply, grid.Current()), "");
}

TEST_F(PowerGridTest, NegativeMarginsMarkTheirRow) {
  Build("Jq-NC", {"Jq-AD"});
  grid.SetCell(pcSupply, 1, "DC");
  grid.Recalculate();
  EXPECT_FALSE(grid.MarksWarning(0));
  EXPECT_FALSE(grid.MarksWarning(1));
  // Nothing is shared while DV24DC is 0, so Jq-AD's 15 does not turn the 0 into -15, and a margin
  // of exactly 0 is not marked.
  EXPECT_EQ(grid.Cell(pcInternal24V, 2), "0");
  grid.SetCell(pcOutputs, 2, "R");
  grid.AddModuleRow("Jq-8X");
  // The relay module takes its 30 from the 0 above it. Only this row is marked, not those above
  // it.
  EXPECT_EQ(grid.Cell(pcInternal24V, 3), "-30");
  EXPECT_TRUE(grid.MarksWarning(3));
  EXPECT_FALSE(grid.MarksWarning(2));
  EXPECT_FALSE(grid.MarksWarning(9)) << "no such row";
}

TEST_F(PowerGridTest, LoadingRebuildsTheRowsWithTheirDefaults) {
  // Loading starts from another family, more Jq-8X rows and a changed supply, so anything left
  // over would show in the checks below.
  Build("Jqz-20M", {"Jq-8X", "Jq-8X", "Jq-8X"});
  grid.SetCell(pcSupply, 1, "DC");
  grid.Load("Jq-20M", {"Jq-8XT", "Jq-PS", "Jq-8X", "Mystery"}, kFamilies);
  ASSERT_EQ(grid.RowCount(), 6);
  EXPECT_EQ(grid.Current(), 5);
  EXPECT_EQ(grid.Cell(pcSupply, 1), "AC");
  EXPECT_EQ(grid.Cell(pcOutputs, 2), "") << "transistor outputs";
  EXPECT_EQ(grid.Cell(pcSource, 2), "Jq-20M");
  EXPECT_EQ(grid.Cell(pcSource, 4), "Jq-PS");
  EXPECT_EQ(grid.Cell(pcOutputs, 4), "R");
  EXPECT_EQ(grid.Cell(pcSource, 5), "") << "an unknown module draws nothing";
  // The main unit carries only the Jq-8XT, 400 - 10 = 390, and the power module the Jq-8X, 300 -
  // 20 = 280.
  EXPECT_EQ(grid.Cell(pcExternal24V, 1), "390");
  EXPECT_EQ(grid.Cell(pcExternal24V, 3), "280");
  grid.Load("Jq-20M", {}, kFamilies);
  EXPECT_EQ(grid.RowCount(), 2);
}

TEST_F(PowerGridTest, CellsReadAsDecimalNumbers) {
  grid.SetCell(pcInternal5V, 1, "-12");
  EXPECT_EQ(grid.Number(pcInternal5V, 1), -12);
  // The whole text must be a plain decimal in range. A numeric prefix, a leading blank, a hex form
  // or an overflow reads as 0 and is not cut short or clamped.
  for (const char* junk : {"", "12a", " 5", "0x10", "99999999999"}) {
    grid.SetCell(pcInternal5V, 1, junk);
    EXPECT_EQ(grid.Number(pcInternal5V, 1), 0) << junk;
  }
}

}  // namespace

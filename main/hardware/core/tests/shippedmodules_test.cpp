// The module database shipped beside the program: the expansion modules the
// I/O configuration knows, with the input registers its module pages number
// them by, each findable by the code a controller reports and fitting a main
// unit of the database.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "hardware/core/ModuleDatabase.h"

namespace {

class ShippedModules : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(db.Load(QUILLON_BIN_DIR, nullptr)); }

  const TVarkoModule* Entry(const AnsiString& name) const {
    for (const auto& m : db.AllModules)
      if (m->Name == name) return m.get();
    return nullptr;
  }
  AnsiString CategoryOf(const TVarkoModule& m) const {
    for (const auto& t : db.Types)
      if (t->Name == m.TypeName) return t->Type;
    return {};
  }

  TTvModules db;
};

TEST_F(ShippedModules, TheModulesOfTheIOConfigurationAndTheirElements) {
  struct Row {
    const char* name;
    const char* category;
    uint16_t ai, ao, dIn, dOut, auxAi, auxAo;
  };
  // clang-format off
  const Row kRows[] = {
    // digital I/O of each series
    {"Vks-8EX",    "I/O",  0, 0, 8, 0, 0, 0}, {"Vks-8EYR", "I/O", 0, 0, 0, 8, 0, 0},
    {"Vks-16EAR",  "I/O",  0, 0, 8, 8, 0, 0}, {"Jqz-16EAR", "I/O", 0, 0, 8, 8, 0, 0},
    {"Jq-8EYT",    "I/O",  0, 0, 0, 8, 0, 0},
    // A/D and D/A: the analog pages' input registers
    {"Vks-6AD",    "I/O",  6, 0, 0, 0, 0, 0}, {"Vks-4PT",  "I/O", 4, 0, 0, 0, 0, 0},
    {"Vks-4A2D",   "I/O",  4, 2, 0, 0, 0, 0}, {"Jq-6AD",   "I/O", 6, 0, 0, 0, 0, 0},
    // temperature: one register each; analog and temperature together four
    {"Vks-TC6",    "I/O",  1, 0, 0, 0, 0, 0}, {"Vks-RTD6",  "I/O", 1, 0, 0, 0, 0, 0},
    {"Vks-TC16",   "I/O",  1, 0, 0, 0, 0, 0}, {"Vks-RTD16", "I/O", 1, 0, 0, 0, 0, 0},
    {"Vks-TC2",    "I/O",  1, 0, 0, 0, 0, 0}, {"Vks-NTC6",  "I/O", 1, 0, 0, 0, 0, 0},
    {"Vks-NTC16",  "I/O",  1, 0, 0, 0, 0, 0}, {"Vks-2ATC4", "I/O", 4, 0, 0, 0, 0, 0},
    {"Vks-2ARTD4", "I/O",  4, 0, 0, 0, 0, 0}, {"Jq-6TC",    "I/O", 1, 0, 0, 0, 0, 0},
    {"Jq-6RTD",    "I/O",  1, 0, 0, 0, 0, 0},
    // load cells one register, the SSI module six
    {"Vks-1LC",    "I/O",  1, 0, 0, 0, 0, 0}, {"Vks-2LC",   "I/O", 1, 0, 0, 0, 0, 0},
    {"Vks-2LCH",   "I/O",  1, 0, 0, 0, 0, 0}, {"Vks-2LCHH", "I/O", 1, 0, 0, 0, 0, 0},
    {"Vks-3SSI",   "I/O",  6, 0, 0, 0, 0, 0},
    // boards on the main unit keep their words in D registers
    {"Vks-B2A1D",  "I/OB", 0, 0, 0, 0, 2, 1}, {"Vks-B2DA",  "I/OB", 0, 0, 0, 0, 0, 2},
    {"Vks-B4AD",   "I/OB", 0, 0, 0, 0, 4, 0}, {"Jq-L2A2D",  "I/OB", 0, 0, 0, 0, 2, 2},
    {"Jq-L4NTC",   "I/OB", 0, 0, 0, 0, 4, 0},
  };
  // clang-format on
  for (const Row& r : kRows) {
    SCOPED_TRACE(r.name);
    const TVarkoModule* m = Entry(r.name);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(CategoryOf(*m), r.category);
    EXPECT_EQ((std::vector<uint16_t>{m->AI, m->AO, m->DI, m->DO, m->AuxAI, m->AuxAO}),
              (std::vector<uint16_t>{r.ai, r.ao, r.dIn, r.dOut, r.auxAi, r.auxAo}));
  }
}

// Every module is offered for some main unit and found again by its code:
// a code of its own among the modules of its side of OS 0x500, and an OS
// range inside a main unit's. Its power figures are placeholders.
TEST_F(ShippedModules, EveryModuleFitsAMainUnitAndHasACodeOfItsOwn) {
  std::vector<std::pair<uint16_t, uint16_t>> mainUnits;
  for (const auto& m : db.AllModules)
    if (CategoryOf(*m) == "PLC") mainUnits.emplace_back(m->MinOS, m->MaxOS);
  std::map<std::pair<bool, uint8_t>, AnsiString> codes;
  int modules = 0;
  for (const auto& m : db.AllModules) {
    const AnsiString category = CategoryOf(*m);
    if (category == "PLC") continue;
    SCOPED_TRACE(m->Name);
    ++modules;
    EXPECT_TRUE(category == "I/O" || category == "I/OB") << category;
    EXPECT_NE(m->AuxChMap, 0);
    for (const bool newer : {false, true}) {
      const bool side = newer ? m->MaxOS >= 0x500 : m->MinOS < 0x500;
      if (!side) continue;
      const auto [at, fresh] = codes.emplace(std::pair{newer, m->AuxChMap}, m->Name);
      EXPECT_TRUE(fresh) << "the code of " << at->second;
    }
    EXPECT_TRUE(std::any_of(mainUnits.begin(), mainUnits.end(),
                            [&](const auto& u) { return u.first <= m->MinOS && m->MaxOS <= u.second; }));
    EXPECT_EQ((std::vector<int32_t>{m->V5DC, m->V24DC, m->V24DCI, m->DV5DC, m->DV24DC, m->DV24DCI}),
              std::vector<int32_t>(6, 0));
  }
  EXPECT_EQ(modules, 40);
}

}  // namespace

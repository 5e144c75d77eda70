/*
 * Checks the system vector names and the address each name has on a given controller model.
 * Lookups go through SystemVectorDB, while the last test reads SystemVectorTable directly to check
 * how its address columns relate. An address of 0 means the name has no vector on that model.
 */
#include <gtest/gtest.h>

#include "SystemVectorTable.h"
#include "tvplcdb/SystemVectorDB.h"

TEST(SystemVectorDB, NamesInAnyCase) {
  EXPECT_TRUE(SystemVectorDB.IsSystemVector("hsc0i"));
  EXPECT_TRUE(SystemVectorDB.IsSystemVector("X15-I"));
  EXPECT_TRUE(SystemVectorDB.IsSystemVector("int15-"));
  EXPECT_FALSE(SystemVectorDB.IsSystemVector("HSC0"));
  EXPECT_FALSE(SystemVectorDB.IsSystemVector("INT16"));
  EXPECT_FALSE(SystemVectorDB.IsSystemVector(""));
}

TEST(SystemVectorDB, AddressesByGeneration) {
  struct Case {
    const char* name;
    uint8_t model;
    uint16_t want;
  };
  // The same name can move or vanish between models: 10MS is at 0x6750 on 18 but 0x675A on 19, and
  // 20MS exists only on the first of these. Unknown names and models also give 0.
  const Case cases[] = {
      {"INT3", 19, 0x6746},  {"INT3", 4, 0x0146},   {"INT3", 20, 0x0146},  {"INT3", 5, 0},
      {"INT3", 18, 0x6746},  {"X3+I", 18, 0},       {"X3+I", 19, 0x6746},  {"X3+I", 10, 0x0146},
      {"20MS", 18, 0x6752},  {"20MS", 19, 0},       {"20MS", 4, 0},        {"10MS", 18, 0x6750},
      {"10MS", 19, 0x675A},  {"100MS", 18, 0x6762}, {"HSC2I", 2, 0x6734},  {"HSC0I", 2, 0},
      {"1MS", 3, 0x6750},    {"1MS", 18, 0},        {"INT0-", 19, 0x6770}, {"X0-I", 19, 0x6770},
      {"INT15-", 5, 0},      {"X15-I", 10, 0x018E}, {"ATMRI", 4, 0x0192},  {"ATMRI", 10, 0},
      {"HSTAI", 10, 0x0192}, {"HST0I", 4, 0x0130},  {"PSO3I", 20, 0x019A}, {"PSO3I", 18, 0},
      {"INT3", 1, 0},        {"INT3", 255, 0},      {"INT3", 0, 0},        {"NOPE", 19, 0},
      {"pso0i", 19, 0x6794},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SystemVectorDB.GetVectorAddress(c.name, c.model), c.want) << c.name << " " << int(c.model);
}

TEST(SystemVectorDB, GenerationFourAndLaterAreTheBaseColumnMoved) {
  for (const TSystemVectorData& v : SystemVectorTable) {
    const uint16_t base = v.address[3];  // code 19
    // 0x6746 becomes 0x0146. A missing vector must stay 0, as subtracting would wrap it to 0x9A00.
    const uint16_t moved = base ? uint16_t(base - 0x6600) : 0;
    EXPECT_EQ(v.address[4], moved) << v.name;  // code 4
    EXPECT_EQ(v.address[5], moved) << v.name;  // code 20
    EXPECT_TRUE(v.address[6] == moved || v.address[6] == 0) << v.name;
    EXPECT_EQ(v.address[6], v.address[7]) << v.name;
  }
}

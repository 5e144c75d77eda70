// The records against the code engine's instruction tables: what the picker
// offers must be what the engine encodes. This is the one test that reads the
// engine's table headers.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "FunTables.h"
#include "tables/FunctionData.h"
#include "tables/KindRowData.h"
#include "tables/OperandKindData.h"
#include "tables/OperandNameData.h"

namespace {

using quillcore::kNone16;

uint8_t CodeByte(uint16_t engineCode) { return engineCode == kNone16 ? kFunNone : uint8_t(engineCode); }

struct Codes {
  uint8_t code, codeD;
  bool operator==(const Codes&) const = default;
};

// The engine's code bytes of record i, with the two places where the stored
// records name them otherwise: C32 exists only as the 32-bit counter, so its
// one code is its 32-bit code; "=" has no second code byte of its own (the
// engine tells its 32-bit form by the sub-function word).
Codes EngineCodes(int i) {
  if (i >= kFirstBasicRecord) {
    const quillcore::SpecialRow& s = quillcore::kStoredSpecials[size_t(i - kFirstBasicRecord)];
    if (i - kFirstBasicRecord == 4) return {kFunNone, CodeByte(s.code)};
    return {CodeByte(s.code), CodeByte(s.code32)};
  }
  const quillcore::FunctionRow& f = quillcore::kStoredFunctions[size_t(i)];
  if (i == 170) return {CodeByte(f.code), kFunNone};
  return {CodeByte(f.code), CodeByte(f.code32)};
}

}  // namespace

TEST(FunCodes, EveryRecordCarriesTheEnginesCodeBytes) {
  for (int i = 0; i < kFunRecordCount; ++i) {
    const TFunData& d = FunDataTable[i];
    EXPECT_EQ((Codes{d.code, d.codeD}), EngineCodes(i)) << i << " " << d.mnemonic;
  }
}

TEST(FunCodes, RecordsAndEngineAgreeOnWhichNumbersExistAndFromWhichOS) {
  for (int n = 0; n < quillcore::kFunctionCount; ++n) {
    const TFunData& d = FunDataTable[n];
    const quillcore::FunctionRow& f = quillcore::kStoredFunctions[size_t(n)];
    EXPECT_EQ(d.mnemonic[0] != 0, f.mnemonic != nullptr) << n;
    if (!f.mnemonic) continue;
    EXPECT_EQ(d.minOSVersion, f.osFrom) << n;
    // TXTDF is withdrawn from the picker at 0x0FFF although the engine keeps decoding it.
    if (n != 199) {
      EXPECT_EQ(d.maxOSVersion, f.osTo) << n;
    }
    EXPECT_EQ(d.inputCount, f.inputs) << n;
    EXPECT_EQ(d.outputCount, f.outputs) << n;
    EXPECT_EQ(d.paramCount, f.operands) << n;
  }
  for (int k = 0; k < quillcore::kSpecialCount; ++k)
    EXPECT_EQ(FunDataTable[kFirstBasicRecord + k].minOSVersion, quillcore::kStoredSpecials[size_t(k)].osFrom)
        << k;
}

TEST(FunCodes, OperandKindsFollowTheEngineInDisplayOrder) {
  // The records whose kinds are stored in the records' own coding.
  const std::vector<int> ownKinds = {0, 1, 6, 7, 8, 11, 17, 30, 84, 86, 87, 93, 170, 199};
  for (int n = 0; n < quillcore::kFunctionCount; ++n) {
    const TFunData& d = FunDataTable[n];
    if (!d.mnemonic[0] || n == 72 || n == 73 || std::count(ownKinds.begin(), ownKinds.end(), n)) continue;
    const quillcore::KindRow& k = quillcore::kStoredKinds[size_t(n)];
    for (int i = 0; i < d.paramCount; ++i)
      EXPECT_EQ(d.operandKinds[i], k[size_t(i)] < 0 ? 0 : k[size_t(i)]) << n;
  }
  for (size_t i = 0; i < quillcore::kKinds73.size(); ++i)
    EXPECT_EQ(FunDataTable[73].operandKinds[i], quillcore::kKinds73[i]);
}

// A box labels operand j (as it shows them) with the record's paramTags[j]; the engine
// names the same operand by its name row, also by display position. (The engine has no
// name row for the one-operand boxes.)
TEST(FunCodes, OperandLabelsAreTheEngineNamesInDisplayOrder) {
  // Rows that the OS patch rewrites in both: the stored records carry one of the sets.
  const std::vector<int> patched = {86, 93};
  for (int n = 0; n < quillcore::kFunctionCount; ++n) {
    const TFunData& d = FunDataTable[n];
    const quillcore::FunctionRow& f = quillcore::kStoredFunctions[size_t(n)];
    if (!d.mnemonic[0] || std::count(patched.begin(), patched.end(), n)) continue;
    std::vector<uint8_t> engine;
    if (n == 72)
      engine.assign(quillcore::kNames72.begin(), quillcore::kNames72.end());
    else if (n == 73)
      engine.assign(quillcore::kNames73.begin(), quillcore::kNames73.end());
    else if (f.nameRow != kNone16)
      engine.assign(quillcore::kStoredNameRows[f.nameRow].begin(),
                    quillcore::kStoredNameRows[f.nameRow].end());
    else
      continue;  // the engine names no operand of it (one-operand boxes)
    for (int j = 0; j < d.paramCount; ++j) {
      const uint8_t name =
          size_t(j) < engine.size() && engine[size_t(j)] != quillcore::kNone8 ? engine[size_t(j)] : 0;
      EXPECT_EQ(d.paramTags[j], name) << n << " " << d.mnemonic << " operand " << j;
    }
  }
}

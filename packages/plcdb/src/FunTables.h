#pragma once
// The static tables the instruction database is built from.
#include <cstdint>

#include "tvplcdb/FunDB.h"

inline constexpr int kFunRecordCount = 234;    // functions 0-220, then the basic instructions
inline constexpr int kFirstBasicRecord = 221;  // record of node code 0
inline constexpr int kPinTagCount = 75;
inline constexpr int kOperandTagCount = 95;

// A second name of a record, filed in a group unless group is 0xFF.
struct TFunAlias {
  char name[16];
  char alias[15];
  uint8_t group;
};

// A record filed once more in another group.
struct TFunExtraGroup {
  char name[15];
  uint8_t group;
};

// The records as stored; ResetFunParaDef patches some fields in place.
extern TFunData FunDataTable[kFunRecordCount];
extern const TFunAlias FunAliasTable[16];
extern const TFunExtraGroup FunExtraGroupTable[32];
extern const char PinTagVocabulary[kPinTagCount][4];
extern const char OperandTagVocabulary[kOperandTagCount][4];

#pragma once
// The system vectors: reserved label names (interrupt and timed-interrupt
// entries) and, per model generation, the byte address in the program image
// of the word that holds each one's entry. Name lookups ignore letter case.
// User-interface thread only.
#include <cstdint>
#include <map>

#include "platform/AnsiString.h"
#include "tvplcdb/NameLess.h"

// One vector with its address per model generation code, in the order
// 2, 18, 3, 19, 4, 20, 5, 10; 0 where the generation has no such vector.
struct TSystemVectorData {
  char name[14];
  uint16_t address[8];
};
static_assert(sizeof(TSystemVectorData) == 30);

class TSystemVectorDB {
 public:
  TSystemVectorDB();  // files the 105 names
  ~TSystemVectorDB();
  TSystemVectorDB(const TSystemVectorDB&) = delete;
  TSystemVectorDB& operator=(const TSystemVectorDB&) = delete;

  // True when name is a system vector, in any letter case.
  bool IsSystemVector(const AnsiString& name) const;
  // The vector's address for a model generation code; 0 for an unknown name,
  // a code other than 2, 3, 4, 5, 10, 18, 19, 20, or a vector the generation lacks.
  uint16_t GetVectorAddress(const AnsiString& name, uint8_t modelCode) const;

 private:
  std::map<AnsiString, const TSystemVectorData*, TNameLess> names_;
};

// The system-vector database of the whole program.
extern TSystemVectorDB SystemVectorDB;

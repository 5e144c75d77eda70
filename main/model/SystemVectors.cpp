/*
 * Forwards vector-name questions to the global SystemVectorDB object and returns its answers
 * unchanged.
 */
#include "model/SystemVectors.h"

#include "tvplcdb/SystemVectorDB.h"

bool IsSystemVectorName(const AnsiString& name) { return SystemVectorDB.IsSystemVector(name); }

uint16_t SystemVectorSlot(const AnsiString& name, uint8_t modelGeneration) {
  return SystemVectorDB.GetVectorAddress(name, modelGeneration);
}

#include "model/SystemVectors.h"

#ifdef QUILLON_HAVE_SYSTEM_VECTOR_DB
#include "tvplcdb/SystemVectorDB.h"

bool IsSystemVectorName(const AnsiString& name) { return SystemVectorDB.IsSystemVector(name); }

uint16_t SystemVectorSlot(const AnsiString& name, uint8_t modelGeneration) {
  return SystemVectorDB.GetVectorAddress(name, modelGeneration);
}

#else
// Built without the database library: no name is reserved, every label is a
// plain label.
bool IsSystemVectorName(const AnsiString&) { return false; }

uint16_t SystemVectorSlot(const AnsiString&, uint8_t) { return 0; }

#endif

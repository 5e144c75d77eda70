#pragma once
// The reserved label names of interrupt and system entries, and where each
// one's slot lies for a model generation, as the system-vector database answers.
#include <cstdint>

#include "platform/AnsiString.h"

// True when the name is a system vector, in any letter case.
bool IsSystemVectorName(const AnsiString& name);
// The image offset of the vector's slot for the model generation; 0 where the
// generation has no such vector or the name is none.
uint16_t SystemVectorSlot(const AnsiString& name, uint8_t modelGeneration);

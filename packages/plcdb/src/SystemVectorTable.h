/*
 * Declares the constant vector table that SystemVectorDB's constructor walks.
 */
#pragma once
#include "tvplcdb/SystemVectorDB.h"

inline constexpr int kSystemVectorCount = 105;

extern const TSystemVectorData SystemVectorTable[kSystemVectorCount];

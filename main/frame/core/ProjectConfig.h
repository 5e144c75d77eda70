#pragma once
// The image's three I/O configuration register records as the project file
// stores them: each a 16-bit reference, a 16-bit count and its data words,
// all low byte first.
#include "frame/core/ProjectRecords.h"

class TPLCMem;

TConfigRecords ConfigRecordBytes(const TPLCMem& mem);
void StoreConfigRecordBytes(const TConfigRecords& bytes, TPLCMem& mem);

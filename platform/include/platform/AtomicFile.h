#pragma once
// Writes a whole file so that a failure can't destroy the previous copy:
// a temporary file in the same folder is written, flushed and renamed over it.
#include <cstddef>
#include <string>

// Returns false (the old file untouched, no temporary left) on any failure.
bool WriteFileAtomic(const std::string& path, const void* data, size_t size);

#pragma once
#include <cstdint>
#include <ctime>

// Milliseconds from a monotonic clock, wrapping at 2^32 like the system tick.
uint32_t GetTickCount();
// Local broken-down time of now.
std::tm LocalNow();

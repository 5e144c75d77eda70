/*
 * Holds a finder function and calls it afresh on each request.
 */
#include "hardware/HardwareHost.h"

namespace {

HardwareHost* (*findHost)() = nullptr;

}  // namespace

HardwareHost* HardwareForms() { return findHost ? findHost() : nullptr; }

void SetHardwareHost(HardwareHost* (*find)()) { findHost = find; }

#pragma once
// The backup invariant: with the controller in STOP, right after "备份完成!"
// the cells of the backup equal the controller's, and right after "还原完成!"
// the controller's equal the backup's, for the areas the backup dialog
// chose; the port in use and the cells newer CPUs never read are left out.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "SeqInvariants.h"

namespace sequences {

// The controller's program memory and register image (the simulated
// controller's dump), or nullopt while it runs.
using ControllerMemory = std::function<std::optional<std::vector<uint8_t>>()>;

std::optional<Broken> BackupCells(const StepDone& step, const ControllerMemory& memory);

}  // namespace sequences

#pragma once
// The module database's types as the add-module list and the power
// calculator's main-unit list read them.
#include <vector>

#include "hardware/core/ModuleListing.h"

class TTvModules;

std::vector<ListingType> ListingTypesOf(const TTvModules& modules);

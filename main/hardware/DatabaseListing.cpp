/*
 * Copies the module database into plain listing entries, one per type with its modules in their
 * stored order, so list code needn't walk the database classes.
 */
#include "hardware/DatabaseListing.h"

#include "hardware/core/ModuleDatabase.h"

std::vector<ListingType> ListingTypesOf(const TTvModules& modules) {
  std::vector<ListingType> types;
  for (const auto& type : modules.Types) {
    ListingType& t = types.emplace_back();
    t.Category = type->Type;
    t.OemLoaded = type->OemLoaded;
    for (const TVarkoModule* m : type->Modules)
      t.Entries.push_back({m->Name, m->MinOS, m->MaxOS, m->AuxChMap, m->Renamed, m->DispDel});
  }
  return types;
}

/*
 * Opens the simulator library and offers its functions as one process-wide set, filled locally and
 * published only when complete.
 */
#include "model/SimvaneBinding.h"

#include <dlfcn.h>

namespace simvane_binding {
namespace {

Exports g_exports;
bool g_bound = false;

template <typename Fn>
bool Bind(void* handle, const char* name, Fn& out) {
  out = reinterpret_cast<Fn>(dlsym(handle, name));
  return out != nullptr;
}

}  // namespace

const Exports* Load(const std::string& folder) {
  // The slash matters: given a bare file name, dlopen would search the system's library paths
  // instead of the folder.
  const std::string path = (folder.empty() ? std::string(".") : folder) + "/" + simvane::kLibraryFileName;
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return nullptr;
  Exports e;
  const bool complete = Bind(handle, "GetPlcInterface", e.GetPlcInterface) &&
                        Bind(handle, "SolveLadder", e.SolveLadder) &&
                        Bind(handle, "SimulatorVersion", e.SimulatorVersion) &&
                        Bind(handle, "PlcTimerPause", e.PlcTimerPause) &&
                        Bind(handle, "PlcMovePowerHistory", e.PlcMovePowerHistory) &&
                        Bind(handle, "PlcClearPowerHistory", e.PlcClearPowerHistory);
  if (!complete) {
    // A library the process already used stays open under its earlier handle.
    dlclose(handle);
    return nullptr;
  }
  // The handle is left open because the function pointers are valid only while the library is
  // loaded; a later Load overwrites this same object in place.
  g_exports = e;
  g_bound = true;
  return &g_exports;
}

const Exports* Current() { return g_bound ? &g_exports : nullptr; }

}  // namespace simvane_binding

#pragma once
// Where files "beside the program" and the settings store live.
#include <string>

// The executable's folder when writable, else $XDG_DATA_HOME/quillon (created);
// QUILLON_PROGRAM_DIR overrides both. No trailing slash. Each file shipped
// beside the executable (kShippedDefaults) that the folder lacks is copied
// into it, so a fresh installation, or a folder that lost one, starts.
std::string ProgramDir();
inline constexpr const char* kShippedDefaults[] = {"Modules.ini"};
// The folder of the settings store: QUILLON_CONFIG_DIR, else $XDG_CONFIG_HOME,
// else ~/.config; created when missing. No trailing slash.
std::string ConfigDir();
// The folder holding the running executable (from /proc/self/exe).
std::string ExecutableDir();

/*
 * Works out folders from environment variables, the running executable's location and fixed
 * fallbacks, creating them where needed. Nothing is cached: a call reads the environment afresh
 * and may create folders or copy files again. ProgramDir seeds the folder only on the override and
 * data-folder routes; a writable executable folder is returned as it is.
 */
#include "platform/Paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/AtomicFile.h"

namespace {

// A variable set to an empty text counts as unset.
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? std::string(v) : std::string();
}

std::string Home() {
  std::string h = Env("HOME");
  return h.empty() ? std::string("/tmp") : h;
}

bool IsDir(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// mkdir -p; returns whether the folder exists afterwards.
bool MakeDirs(const std::string& path) {
  // Starting at 1 skips a leading slash: /a/b makes /a, then /a/b.
  for (size_t i = 1; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') {
      std::string part = path.substr(0, i);
      if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
  }
  // EEXIST also comes back for a plain file of that name, so the result is checked as a folder.
  return IsDir(path);
}

// Copies each shipped default that dir lacks from the executable's folder;
// a file already there (readable or not) is the user's and stays.
void SeedProgramDir(const std::string& dir) {
  const std::string from = ExecutableDir();
  if (from == dir) return;
  for (const char* name : kShippedDefaults) {
    const std::string target = dir + "/" + name;
    struct stat st {};
    // lstat doesn't follow links, so a dangling link counts as present and is left alone; errors
    // other than a missing entry also skip the copy.
    if (::lstat(target.c_str(), &st) == 0 || errno != ENOENT) continue;
    std::ifstream in(from + "/" + name, std::ios::binary);
    if (!in) continue;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    WriteFileAtomic(target, bytes.data(), bytes.size());
  }
}

// mkdir -p, then the shipped defaults it lacks.
void MakeProgramDir(const std::string& dir) {
  if (!IsDir(dir) && !MakeDirs(dir)) return;
  SeedProgramDir(dir);
}

std::string StripSlash(std::string p) {
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

}  // namespace

std::string ExecutableDir() {
  char buf[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  // readlink adds no terminating zero, so the length comes from n.
  std::string p(buf, size_t(n));
  size_t slash = p.rfind('/');
  return slash == 0 ? "/" : p.substr(0, slash);
}

std::string ProgramDir() {
  std::string dir = Env("QUILLON_PROGRAM_DIR");
  if (!dir.empty()) {
    dir = StripSlash(dir);
    MakeProgramDir(dir);
    return dir;
  }
  dir = ExecutableDir();
  if (::access(dir.c_str(), W_OK) == 0) return dir;
  std::string data = Env("XDG_DATA_HOME");
  if (data.empty()) data = Home() + "/.local/share";
  dir = StripSlash(data) + "/quillon";
  MakeProgramDir(dir);
  return dir;
}

std::string ConfigDir() {
  std::string dir = Env("QUILLON_CONFIG_DIR");
  if (dir.empty()) dir = Env("XDG_CONFIG_HOME");
  if (dir.empty()) dir = Home() + "/.config";
  dir = StripSlash(dir);
  MakeDirs(dir);
  return dir;
}

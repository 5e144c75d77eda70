/*
 * Keeps one folder in a function-local static, so later calls return it whatever name they pass,
 * and its destructor deletes the tree.
 */
#include "WorkFolder.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

namespace fuzz {
namespace {

struct Folder {
  std::string path;
  ~Folder() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
};

}  // namespace

const std::string& WorkFolder(const char* name) {
  static Folder folder;
  if (folder.path.empty()) {
    const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string path = std::string(base) + "/quillon-" + name + "fuzz-XXXXXX";
    if (!mkdtemp(path.data())) {
      std::perror("work folder");
      std::exit(1);
    }
    // Stored only after success, so the destructor that exit(1) runs finds an empty path and
    // removes nothing.
    folder.path = path;
  }
  return folder.path;
}

}  // namespace fuzz

#pragma once

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace fuzz_support {

// The function `name` of a library opened with dlopen; a library without it ends the run,
// since every input would otherwise be judged against a missing function.
template <typename T>
T Bind(void* handle, const char* name) {
  void* p = dlsym(handle, name);
  if (!p) {
    std::fprintf(stderr, "libSimvane.so lacks %s\n", name);
    std::exit(1);
  }
  return reinterpret_cast<T>(p);
}

}  // namespace fuzz_support

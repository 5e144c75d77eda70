// The simulated controller as a program of its own: the simulator library
// (libSimvane.so from the folder given, else from this program's folder)
// behind a TCP server on 127.0.0.1 with a port the system picks. Prints
// "port <n>" once it listens and serves until its standard input ends. The
// library keeps its register file in the working folder. A second argument
// names a file of 65,536 bytes: the empty program a clear leaves; a clear of
// everything then goes unanswered, as the CPU the controller answers as
// takes it.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "peer/ControllerPeer.h"
#include "peer/SimulatedController.h"
#include "simvane/Simvane.h"

int main(int argc, char** argv) {
  const std::string folder =
      argc > 1 ? argv[1] : std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
  const std::string path = folder + "/" + simvane::kLibraryFileName;
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    std::fprintf(stderr, "Dll not found: %s\n", dlerror());
    return 1;
  }
  const auto getInterface = reinterpret_cast<GetPlcInterfaceFn>(dlsym(library, "GetPlcInterface"));
  const auto solve = reinterpret_cast<SolveLadderFn>(dlsym(library, "SolveLadder"));
  if (getInterface == nullptr || solve == nullptr) {
    std::fprintf(stderr, "Dll not found: %s lacks an export\n", path.c_str());
    return 1;
  }
  try {
    const auto controller = std::make_shared<peer::SimulatedController>(getInterface(), solve);
    if (argc > 2) {
      std::ifstream file(argv[2], std::ios::binary);
      std::vector<uint8_t> cleared((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
      if (cleared.size() != controller->memory.size()) {
        std::fprintf(stderr, "%s: not a 64 KB program image\n", argv[2]);
        return 1;
      }
      controller->cleared = std::move(cleared);
      controller->clearAllUnanswered = true;
    }
    const auto server = peer::ControllerPeer::ListenTcp();
    server->SetScript([controller](const std::string& request) { return controller->Respond(request); });
    std::printf("port %u\n", unsigned(server->Port()));
    std::fflush(stdout);
    char buf[256];
    while (read(STDIN_FILENO, buf, sizeof buf) > 0) {
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}

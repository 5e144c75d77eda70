// The simulated controller as a program of its own: the simulator library
// (libSimvane.so from the folder given, else from this program's folder)
// behind a TCP server on 127.0.0.1 with a port the system picks. Prints
// "port <n>" once it listens and serves until its standard input ends. The
// library keeps its register file in the working folder.
//
//   quillon_simcontroller [folder] [--model MA|MC] [--refuse <text>] [--hold <text>]
//
// --model: the kind it answers as (MA when not given); it starts holding the
// empty program of that model, which a clear leaves too. A clear of
// everything goes unanswered, as the CPU it answers as takes it. --refuse:
// every request whose body begins with the text (a command, "17", or more of
// a request, "154001?") gets error digit 1. --hold: the reply to every
// request whose body holds the text (a monitored register's link text) is
// held back until the next request comes in, at most 200 ms, well inside the
// link's shortest time-out: a request the link sends meanwhile meets it.
//
// Commands on standard input, one a line, each answered with one line:
//   plan [fault...]   the faults of the next step (peer/FaultPlan.h: "15.2=silent:3"),
//                     ordinals counted from here on: "ok", or "bad <text>"
//   fired             the faults that met their request since: "ok [fault...]"
//   firedbodies       the bodies of the requests they met, in the same order,
//                     each as hex pairs: "ok [hex...]"
//   answered          the requests answered since by the controller itself (a held
//                     answer too), of a command a refusal had met before (a
//                     copy sent again after it):
//                     "ok [25.2=0:<hex body>...]" (peer/FaultPlan.h)
//   requests          every request received since the plan, in order, each with
//                     the time it came in (microseconds on CLOCK_MONOTONIC) and its
//                     body as hex pairs: "ok [<us>:<hex>...]"
//   late              the late answers not written yet: "ok <n>"
//   dump <file>       the program memory (64 KB), then the register image, written
//                     into file (in RUN too): "ok", or "bad <file>"
//   state             "ok run" or "ok stop"
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "model/TPLCMem.h"
#include "peer/ControllerPeer.h"
#include "peer/FaultPlan.h"
#include "peer/SimulatedController.h"
#include "simvane/Simvane.h"

namespace {

struct Options {
  std::string folder;
  peer::SimulatedController::Kind kind = peer::SimulatedController::Kind::MA;
  std::string refuse;
  std::string hold;
};

constexpr int kHoldMs = 200;

bool ParseOptions(int argc, char** argv, Options& o) {
  int i = 1;
  if (i < argc && std::strncmp(argv[i], "--", 2) != 0) o.folder = argv[i++];
  for (; i + 1 < argc; i += 2) {
    const std::string name = argv[i], value = argv[i + 1];
    if (name == "--model" && (value == "MA" || value == "MC"))
      o.kind = value == "MA" ? peer::SimulatedController::Kind::MA : peer::SimulatedController::Kind::MC;
    else if (name == "--refuse" && !value.empty())
      o.refuse = value;
    else if (name == "--hold" && !value.empty())
      o.hold = value;
    else
      return false;
  }
  if (i != argc) return false;
  if (o.folder.empty()) o.folder = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
  return true;
}

// What a cleared controller of this model holds: the empty program of its
// model class and OS version.
std::vector<uint8_t> EmptyProgram(peer::SimulatedController::Kind kind, uint16_t cpu) {
  auto image = std::make_unique<TPLCMem>();
  image->Init(kind == peer::SimulatedController::Kind::MA ? 16 : 64, uint16_t(cpu & 0xFFF0));
  return std::vector<uint8_t>(image->Image, image->Image + TPLCMem::kImageSize);
}

// The controller's answer; a request it cannot read (a field that is no
// number) goes unanswered, as a controller drops a garbled frame, and is told.
peer::Answer Respond(peer::SimulatedController& controller, const std::string& request) {
  try {
    return controller.Respond(request);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "simcontroller: unreadable request %s (%s)\n", peer::Hex(request).c_str(), e.what());
    return {};
  }
}

// One command line of the test's; the line to answer.
std::string Command(const std::string& line, peer::SimulatedController& controller, peer::FaultPlan& plan,
                    const peer::ControllerPeer& server) {
  std::istringstream words(line);
  std::string name;
  words >> name;
  if (name == "plan") {
    std::vector<peer::PeerFault> faults;
    for (std::string w; words >> w;) {
      const auto f = peer::ParseFault(w);
      if (!f) return "bad " + w;
      faults.push_back(*f);
    }
    plan.StartStep(std::move(faults));
    return "ok";
  }
  if (name == "fired") {
    std::string told = "ok";
    for (const peer::PeerFault& f : plan.Fired()) told += " " + peer::FormatFault(f);
    return told;
  }
  // A body is any bytes: as hex, so that it stays one word of one line.
  if (name == "firedbodies") {
    std::string told = "ok";
    for (const peer::PeerFault& f : plan.Fired()) told += " " + peer::HexWord(f.body);
    return told;
  }
  if (name == "answered") {
    std::string told = "ok";
    for (const peer::AnsweredRequest& a : plan.Answered()) told += " " + peer::FormatAnswered(a);
    return told;
  }
  if (name == "requests") {
    std::string told = "ok";
    for (const peer::ReceivedRequest& r : plan.Received()) told += " " + peer::FormatReceived(r);
    return told;
  }
  if (name == "late") return "ok " + std::to_string(server.LateCount());
  if (name == "state") {
    std::lock_guard<std::mutex> lock(controller.mutex);
    return controller.running ? "ok run" : "ok stop";
  }
  if (name == "dump") {
    std::string file;
    words >> file;
    const std::vector<uint8_t> dump = controller.MemoryDump();
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(dump.data()), std::streamsize(dump.size()));
    return out.good() && !file.empty() ? "ok" : "bad " + file;
  }
  return "bad " + line;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fprintf(stderr, "usage: %s [folder] [--model MA|MC] [--refuse <text>] [--hold <text>]\n", argv[0]);
    return 2;
  }
  const std::string path = options.folder + "/" + simvane::kLibraryFileName;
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
    controller->SetKind(options.kind);
    controller->SetClearedProgram(EmptyProgram(options.kind, controller->cpu));
    controller->clearAllUnanswered = true;
    controller->RefuseRequests(options.refuse);
    const auto plan = std::make_shared<peer::FaultPlan>();
    const auto server = peer::ControllerPeer::ListenTcp();
    server->SetScript(peer::FaultyReplies(
        peer::HoldingReplies(
            [controller](const std::string& request) { return Respond(*controller, request); }, options.hold,
            kHoldMs),
        plan));
    std::printf("port %u\n", unsigned(server->Port()));
    std::fflush(stdout);
    std::string pending;
    char buf[256];
    for (ssize_t n; (n = read(STDIN_FILENO, buf, sizeof buf)) > 0;) {
      pending.append(buf, size_t(n));
      for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
        std::printf("%s\n", Command(pending.substr(0, end), *controller, *plan, *server).c_str());
        std::fflush(stdout);
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}

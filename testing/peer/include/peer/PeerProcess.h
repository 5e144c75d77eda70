#pragma once
// A controller program run as a child process in a working folder of the
// caller's: the first line it prints, "port <n>", names the TCP port it serves
// on 127.0.0.1. Its standard input stays open while the object lives; closing
// it is the program's sign to end, and the object waits for that. A program
// that takes commands line by line on its standard input answers each with
// one line (Ask).
#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace peer {

class PeerProcess {
 public:
  // Throws std::runtime_error when the program can't be started or names no
  // port within 10 s (what it printed is in the message).
  static std::unique_ptr<PeerProcess> Start(const std::string& program, const std::vector<std::string>& args,
                                            const std::string& workFolder);
  ~PeerProcess();
  PeerProcess(const PeerProcess&) = delete;
  PeerProcess& operator=(const PeerProcess&) = delete;

  uint16_t Port() const { return port_; }
  // Writes line (a newline added) to the program and returns the line it
  // answers, without its newline; throws std::runtime_error when none comes
  // within timeoutMs.
  std::string Ask(const std::string& line, int timeoutMs = 10000);
  pid_t Pid() const { return pid_; }

 private:
  PeerProcess() = default;
  pid_t pid_ = -1;
  int input_ = -1;   // the program's standard input
  int output_ = -1;  // its standard output
  uint16_t port_ = 0;
  std::string printed_;  // what the program printed after the lines taken
};

}  // namespace peer

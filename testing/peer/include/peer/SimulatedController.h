#pragma once
// A TransferController whose program memory and registers are the simulator
// library's: what a download writes lands in the library's program area, "11"
// reads come from it, "15" and "17" read and write word registers of its
// register image ("15" also the bit areas a monitor asks for), and while the RUN flag is set a thread of its
// own runs one scan every scanMs milliseconds. A STOP to RUN change starts the program as the controller's
// RUN start does.
#include <atomic>
#include <condition_variable>
#include <string>
#include <thread>

#include "peer/TransferController.h"
#include "simvane/Simvane.h"

namespace peer {

class SimulatedController : public TransferController {
 public:
  SimulatedController(TSimInterface* sim, SolveLadderFn solve, int scanMs = 10);
  ~SimulatedController();
  SimulatedController(const SimulatedController&) = delete;
  SimulatedController& operator=(const SimulatedController&) = delete;

  Answer Respond(const std::string& request);
  // Scans run since the process started.
  unsigned long Scans() const { return scans_.load(); }

 private:
  // The image offset of word register n of a link area code; false for any
  // other area or a number past the area's end.
  static bool WordAt(char code, unsigned n, uint32_t& offset);
  Answer ReadWords(const std::string& request, const std::string& body);
  Answer WriteWords(const std::string& request, const std::string& body);
  void ScanLoop();

  TSimInterface* sim_;
  SolveLadderFn solve_;
  int scanMs_;
  bool stopping_ = false;  // under mutex
  bool started_ = false;   // under mutex: RUN started, scans may run
  std::condition_variable wake_;
  std::atomic<unsigned long> scans_{0};
  std::thread thread_;
};

}  // namespace peer

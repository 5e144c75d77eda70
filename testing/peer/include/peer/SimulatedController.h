#pragma once
// A TransferController whose program memory and registers are the simulator
// library's: what a download or a program change ("1D") writes lands in the
// library's program area, "11" reads come from it; "15" reads and "17" writes
// reach every register and bit area of its register image (bits by value and
// by enable word, 32-bit counters, file registers), "10" sets or forces one bit,
// "20"-"23" read and write the register file's blocks (its R and D registers),
// and a clear of program and data empties the registers too. While the RUN
// flag is set a thread of its own runs one scan every scanMs milliseconds; a
// STOP to RUN change starts the program as the controller's RUN start does.
// It answers as one model (MA or MC) in both "2A" and "00", and starts with the
// program a clear leaves. A program change comes into memory once however
// often the link sends it again.
#include <atomic>
#include <condition_variable>
#include <string>
#include <thread>
#include <vector>

#include "peer/TransferController.h"
#include "simvane/Simvane.h"

namespace peer {

class SimulatedController : public TransferController {
 public:
  // The controller's kind: model class 16 (MA) or 64 (MC).
  enum class Kind : uint8_t { MA, MC };

  SimulatedController(TSimInterface* sim, SolveLadderFn solve, int scanMs = 10);
  ~SimulatedController();
  SimulatedController(const SimulatedController&) = delete;
  SimulatedController& operator=(const SimulatedController&) = delete;

  // The model both "2A" and the status reply describe.
  void SetKind(Kind kind);
  // The 64 KB program a clear leaves; the controller holds it from now on.
  void SetClearedProgram(std::vector<uint8_t> program);
  // Every request whose body begins with prefix ("17", "154001?") gets error
  // digit 1 from now on; an empty prefix refuses nothing.
  void RefuseRequests(std::string prefix);

  Answer Respond(const std::string& request);
  // A copy of what the controller holds: its 64 KB program memory, then the
  // library's register image (simvane::kRegImageSize bytes).
  std::vector<uint8_t> MemoryDump();
  // Scans run since the process started.
  unsigned long Scans() const { return scans_.load(); }

 private:
  Answer ReadWords(const std::string& request, const std::string& body);
  Answer WriteWords(const std::string& request, const std::string& body);
  Answer ControlBit(const std::string& request, const std::string& body);
  Answer RegFileBlock(const std::string& request, const std::string& body);
  // Copies program memory into the library's program area; under the mutex.
  void LoadProgram();
  // Empties every bit, flag and register; under the mutex.
  void ClearData();
  void ScanLoop();

  TSimInterface* sim_;
  SolveLadderFn solve_;
  int scanMs_;
  Kind kind_ = Kind::MA;   // under mutex
  std::string refused_;    // under mutex
  bool stopping_ = false;  // under mutex
  bool started_ = false;   // under mutex: RUN started, scans may run
  std::condition_variable wake_;
  std::atomic<unsigned long> scans_{0};
  std::thread thread_;
};

}  // namespace peer

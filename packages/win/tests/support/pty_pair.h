#pragma once
// A pseudo-terminal pair for serial-port tests: the test plays the device on
// the master side; the component opens SlavePath(). The pair keeps its own
// slave descriptor so the terminal outlives the component's opening and its
// settings can be read with tcgetattr.
#include <string>

class PtyPair {
 public:
  PtyPair();  // fails the current test when no pair can be made
  ~PtyPair();
  PtyPair(const PtyPair&) = delete;
  PtyPair& operator=(const PtyPair&) = delete;

  int Master() const { return master_; }
  int Slave() const { return slave_; }
  const std::string& SlavePath() const { return slavePath_; }

  // Writes all bytes to the master side (what the device sends).
  void Send(const std::string& bytes);
  // Reads from the master side until `count` bytes are in or `timeoutMs` passes.
  std::string Receive(size_t count, int timeoutMs);
  // Closes the master side: the line hangs up for the slave.
  void CloseMaster();
  // Bytes waiting in the slave's input queue.
  int SlaveInputPending() const;

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string slavePath_;
};

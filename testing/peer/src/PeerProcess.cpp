/*
 * Runs a program as a child process and talks to it in lines over two pipes. Start forks it and
 * waits for the first line, which must name a port; Ask then writes one command and returns one
 * line of answer. Both read through printed_, which keeps whatever came after the line last taken.
 * The destructor ends the child by closing its input and kills it only if that is not enough.
 */
#include "peer/PeerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace peer {

namespace {

// Waits up to timeoutMs for the child to end; true when it did.
bool Reap(pid_t pid, int timeoutMs) {
  // Polls every 10 ms, so 5000 ms allows 501 tries; a timeout of 0 still tries once. An error
  // other than EINTR, such as no such child, also counts as ended.
  for (int waited = 0;; waited += 10) {
    int status = 0;
    const pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid || (r < 0 && errno != EINTR)) return true;
    if (waited >= timeoutMs) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace

std::unique_ptr<PeerProcess> PeerProcess::Start(const std::string& program,
                                                const std::vector<std::string>& args,
                                                const std::string& workFolder) {
  int in[2], out[2];
  // O_CLOEXEC keeps the original pipe ends out of the executed program. If the child inherited the
  // write end of its own input, it would never see that input end.
  if (pipe2(in, O_CLOEXEC) != 0) throw std::runtime_error(std::string("pipe2: ") + std::strerror(errno));
  if (pipe2(out, O_CLOEXEC) != 0) {
    close(in[0]);
    close(in[1]);
    throw std::runtime_error(std::string("pipe2: ") + std::strerror(errno));
  }
  std::vector<std::string> words = {program};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // argv points into the strings of words, so words must not change after this. Both are built
  // before the fork because allocating in the child is not async-signal-safe.
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    // The child: only async-signal-safe calls until exec.
    if (dup2(in[0], STDIN_FILENO) < 0 || dup2(out[1], STDOUT_FILENO) < 0 || chdir(workFolder.c_str()) != 0)
      _exit(126);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  // From here p owns the parent's pipe ends, and soon the child, so a throw below cleans up
  // through the destructor.
  std::unique_ptr<PeerProcess> p(new PeerProcess);
  p->input_ = in[1];
  p->output_ = out[0];
  if (pid < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
  p->pid_ = pid;
  // The first line names the port.
  std::string printed;
  // One deadline covers all reads, so output trickling in without a newline cannot extend the
  // wait.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (printed.find('\n') == std::string::npos) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
            .count();
    pollfd pf{p->output_, POLLIN, 0};
    const int ready = left > 0 ? poll(&pf, 1, int(left)) : 0;
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char buf[256];
    const ssize_t n = read(p->output_, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    printed.append(buf, size_t(n));
  }
  unsigned port = 0;
  if (std::sscanf(printed.c_str(), "port %u", &port) != 1 || port == 0 || port > 65535)
    throw std::runtime_error(program + " named no port: \"" + printed + "\"");
  p->port_ = uint16_t(port);
  p->printed_ = printed.substr(printed.find('\n') + 1);
  return p;
}

std::string PeerProcess::Ask(const std::string& line, int timeoutMs) {
  const std::string out = line + "\n";
  // A pipe may take only part of a long command, so the rest is written from done on.
  for (size_t done = 0; done < out.size();) {
    const ssize_t n = write(input_, out.data() + done, out.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw std::runtime_error("the controller program took no command: " + line);
    done += size_t(n);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  // An answer may be megabytes long (every request of a busy step): only the
  // bytes read last are searched for its end, and they come in large reads.
  size_t searched = 0;
  while (printed_.find('\n', searched) == std::string::npos) {
    // Set before the read: after 100000 bytes without a newline, the next search starts at index
    // 100000, the first new byte.
    searched = printed_.size();
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
            .count();
    pollfd pf{output_, POLLIN, 0};
    const int ready = left > 0 ? poll(&pf, 1, int(left)) : 0;
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) throw std::runtime_error("no answer to: " + line);
    char buf[65536];
    const ssize_t n = read(output_, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw std::runtime_error("the controller program ended before answering: " + line);
    printed_.append(buf, size_t(n));
  }
  const size_t end = printed_.find('\n');
  std::string answer = printed_.substr(0, end);
  printed_.erase(0, end + 1);
  return answer;
}

PeerProcess::~PeerProcess() {
  // End of input is the child's signal to finish, so this must come before the wait.
  if (input_ >= 0) close(input_);
  if (pid_ > 0 && !Reap(pid_, 5000)) {
    kill(pid_, SIGKILL);
    Reap(pid_, 5000);
  }
  if (output_ >= 0) close(output_);
}

}  // namespace peer

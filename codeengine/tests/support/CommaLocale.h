#pragma once
// Test helper: runs a check in a child process whose locale uses a decimal comma.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace quillcore::test {

// Builds a de_DE locale under the test binaries, then runs check() in a child with
// LC_ALL naming it (and the host's locale set from it, as a GUI host does). The
// child's exit code is check()'s result; 0 means every expectation held.
template <typename Check>
void ExpectInCommaLocale(Check check) {
  // A folder of its own: other test programs build their locales in parallel.
  const std::string dir = std::string(QUILLON_BIN_DIR) + "/../test-locales-comma";
  const std::string cmd = "test -f " + dir + "/de_DE.UTF-8/LC_NUMERIC || (mkdir -p " + dir +
                          " && localedef -i de_DE -f UTF-8 " + dir + "/de_DE.UTF-8 >/dev/null 2>&1)";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << "localedef could not build de_DE (the locales package)";
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    setenv("LOCPATH", dir.c_str(), 1);
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    _exit(check());
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace quillcore::test

/*
 * Checks when ProgramDir fills a folder with the shipped Modules.ini and when it leaves an
 * existing entry alone. The fixture points QUILLON_PROGRAM_DIR at a fresh temporary folder and
 * reads the shipped file as the expected content, which the tests compare with the folder after
 * the call. The variable belongs to the whole process, so TearDown unsets it.
 */
#include "platform/Paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// A program folder of the test's own, named by QUILLON_PROGRAM_DIR while the object lives.
class ProgramFolder : public testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "quillon-paths-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    // mkdtemp has replaced the Xs in tmpl by now, so dir gets the real name.
    dir = tmpl;
    ::setenv("QUILLON_PROGRAM_DIR", dir.c_str(), 1);
    shipped = ReadAll(fs::path(ExecutableDir()) / "Modules.ini");
    ASSERT_FALSE(shipped.empty()) << "the module database is shipped beside the tests";
  }
  void TearDown() override {
    ::unsetenv("QUILLON_PROGRAM_DIR");
    // With an error code, remove_all reports a failed cleanup there instead of throwing.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  fs::path dir;
  std::string shipped;
};

// Each case leaves the database in some state in an existing folder; the
// folder is then asked for.
TEST_F(ProgramFolder, AShippedFileTheFolderLacksIsCopiedAndOneThereIsKept) {
  struct Case {
    const char* name;
    void (*prepare)(const fs::path& database);
    bool seeded;  // the shipped file is there afterwards
  };
  const Case kCases[] = {
      {"missing", [](const fs::path&) {}, true},
      {"a maker's own", [](const fs::path& p) { std::ofstream(p) << "[ModuleType]\n"; }, false},
      {"a folder in its place", [](const fs::path& p) { fs::create_directory(p); }, false},
      {"a link to nothing", [](const fs::path& p) { fs::create_symlink("nowhere.ini", p); }, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const fs::path database = dir / "Modules.ini";
    std::error_code ec;
    // The cases share one folder, so what the last one left is removed first.
    fs::remove_all(database, ec);
    c.prepare(database);
    // symlink_status looks at the link itself; a status that follows it would report the dangling
    // link as not found.
    const fs::file_status before = fs::symlink_status(database);
    const std::string makers = fs::is_regular_file(before) ? ReadAll(database) : std::string();

    EXPECT_EQ(ProgramDir(), dir.string());
    if (c.seeded) {
      EXPECT_EQ(ReadAll(database), shipped);
    } else {
      EXPECT_EQ(fs::symlink_status(database).type(), before.type());
      if (fs::is_regular_file(before)) EXPECT_EQ(ReadAll(database), makers);
    }
  }
}

TEST_F(ProgramFolder, AFolderThatIsNotThereIsMadeAndSeeded) {
  // Two missing levels need the parent made first, and the trailing slash set below must be gone
  // from the result.
  const fs::path fresh = dir / "fresh" / "install";
  ::setenv("QUILLON_PROGRAM_DIR", (fresh.string() + "/").c_str(), 1);
  EXPECT_EQ(ProgramDir(), fresh.string());
  EXPECT_EQ(ReadAll(fresh / "Modules.ini"), shipped);
}

}  // namespace

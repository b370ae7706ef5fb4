// The scratch directories of processes that end without their exit handlers
// (the fuzz targets: the fuzzer's exit skips them) go when the next such
// process starts; those of live processes, and other names, stay.
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(ProcessTempDir, ThoseOfEndedProcessesGoWhenTheNextIsMade) {
  const std::string prefix = "kov-tempdir-test-" + std::to_string(getpid()) + "-";
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const fs::path made = MakeProcessTempDir(prefix);
    std::ofstream(made / "left.txt") << "left behind";
    const std::string name = made.string();
    [[maybe_unused]] ssize_t n = write(pipeFds[1], name.data(), name.size());
    _exit(0);  // without the exit handlers, as a fuzzer ends
  }
  close(pipeFds[1]);
  char buffer[4096];
  const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
  close(pipeFds[0]);
  ASSERT_EQ(waitpid(child, nullptr, 0), child);
  ASSERT_GT(n, 0);
  const fs::path left(std::string(buffer, static_cast<std::size_t>(n)));
  ASSERT_TRUE(fs::exists(left / "left.txt"));
  const fs::path live = MakeTempDir(prefix + "1-");  // pid 1 lives
  const fs::path other = MakeTempDir(prefix + "x");

  const fs::path mine = MakeProcessTempDir(prefix);
  EXPECT_FALSE(fs::exists(left));
  EXPECT_TRUE(fs::is_directory(mine));
  EXPECT_TRUE(mine.filename().string().starts_with(prefix + std::to_string(getpid()) + "-"));
  EXPECT_TRUE(fs::is_directory(live));
  EXPECT_TRUE(fs::is_directory(other));
  RemoveTempDirsOfEndedProcesses(prefix);
  EXPECT_TRUE(fs::is_directory(mine));
  for (const fs::path& p : {mine, live, other}) fs::remove_all(p);
}

}  // namespace

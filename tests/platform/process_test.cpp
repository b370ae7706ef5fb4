// Programs started from argument vectors: what they are given, what they are
// not given, and that none of them is left behind.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/os.h"
#include "platform/process.h"
#include "tests/support/tempdir.h"

namespace {

namespace fs = std::filesystem;

TEST(Process, RunTakesTheOutputAndTheStatusWithoutAShell) {
  ProcessOutcome out = ProcessRun({"printf", "%s|", "a b", "$HOME;x"}, 5000);
  EXPECT_TRUE(out.started);
  EXPECT_EQ(out.status, 0);
  EXPECT_EQ(out.output, "a b|$HOME;x|");
  EXPECT_EQ(ProcessRun({"false"}, 5000).status, 1);
  EXPECT_FALSE(ProcessRun({"no-such-program-here"}, 5000).started);
  EXPECT_FALSE(ProcessRun({}, 5000).started);
}

TEST(Process, RunKillsAChildThatTakesTooLong) {
  std::int64_t start = OsClockMs();
  ProcessOutcome out = ProcessRun({"sleep", "20"}, 200);
  EXPECT_TRUE(out.started);
  EXPECT_EQ(out.status, -1);
  EXPECT_LT(OsClockMs() - start, 5000);
}

TEST(Process, AChildHoldsNoneOfTheDescriptorsAndHasItsOwnProcessGroup) {
  // A descriptor without close-on-exec, as a careless open would leave it.
  int fd = open("/dev/null", O_RDONLY);
  ASSERT_GE(fd, 0);
  int high = dup2(fd, 57);
  ASSERT_EQ(high, 57);
  ProcessOutcome out = ProcessRun({"ls", "/proc/self/fd"}, 5000);
  close(fd);
  close(high);
  ASSERT_EQ(out.status, 0);
  std::istringstream listed(out.output);
  for (std::string name; listed >> name;) {
    EXPECT_LE(std::stoi(name), 3) << out.output;  // 0-2, and the one ls reads the directory with
  }
  // Field 1 of its stat is the process id, field 5 its process group.
  ProcessOutcome stat = ProcessRun({"cat", "/proc/self/stat"}, 5000);
  std::string text = stat.output.substr(stat.output.rfind(')') + 2);
  std::istringstream fields(text);
  std::string state, parent, group;
  fields >> state >> parent >> group;
  EXPECT_EQ(stat.output.substr(0, stat.output.find(' ')), group);
  EXPECT_NE(std::to_string(getpgrp()), group);
}

TEST(Process, ADetachedProgramRunsOnByItselfAndLeavesNoChild) {
  fs::path dir = MakeTempDir("kov-process-");
  fs::path made = dir / "made by the child";
  ASSERT_TRUE(ProcessStartDetached({"touch", made.string()}));
  for (int i = 0; i < 200 && !fs::exists(made); ++i) OsSleepMs(25);
  EXPECT_TRUE(fs::exists(made));
  // Its first child was waited for; the program itself is not ours to wait for.
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);

  EXPECT_FALSE(ProcessStartDetached({"no-such-program-here"}));
  fs::path plain = dir / "not executable";
  std::ofstream(plain) << "#!/bin/sh\n";
  EXPECT_FALSE(ProcessStartDetached({plain.string()}));
  fs::permissions(plain, fs::perms::owner_all);
  std::ofstream(plain) << "#!/no/such/interpreter\n";
  // Found and executable, but the system cannot run it: the exec's failure is told.
  EXPECT_FALSE(ProcessStartDetached({plain.string()}));
  fs::remove_all(dir);
}

TEST(Process, ProgramsAreFoundAlongThePathOnly) {
  EXPECT_EQ(ProcessFindProgram("sh").front(), '/');
  EXPECT_EQ(ProcessFindProgram("/bin/sh"), "/bin/sh");
  EXPECT_EQ(ProcessFindProgram(""), "");
  EXPECT_EQ(ProcessFindProgram("no-such-program-here"), "");
  EXPECT_EQ(ProcessFindProgram("/etc/passwd"), "");
}

}  // namespace

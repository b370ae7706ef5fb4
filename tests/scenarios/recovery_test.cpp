// A program made to end with unsaved changes keeps them in recovery files, and
// the next start says where they are; what a killed session left half
// written goes at the next start.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "platform/filereplace.h"
#include "tests/support/driver.h"
#include "tests/support/text.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> FilesIn(const fs::path& dir) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

TEST(Recovery, ModifiedTasksAreKeptWhenTheProgramIsMadeToEnd) {
  KovDriver kov;
  fs::path edited = kov.HomeDir() / "edited.txt";
  fs::path kept = kov.HomeDir() / "kept.txt";
  std::ofstream(edited, std::ios::binary) << "one\r\ntwo\r\n";
  std::ofstream(kept, std::ios::binary) << "same\n";
  kov.Start({kept.string(), edited.string()});
  // The last file named is the current task: its first line gets an X.
  kov.Keys("<Enter><Down><End><End>X<Enter>");
  ASSERT_TRUE(Contains(kov.ScreenText(), "oneX")) << kov.ScreenText();
  InputEvent terminate;
  terminate.kind = InputEvent::Kind::Terminate;  // what SIGTERM and a lost terminal bring
  kov.Backend().Push(terminate);
  ASSERT_EQ(kov.WaitExit(), 0);

  EXPECT_EQ(ReadAll(edited), "one\r\ntwo\r\n");  // the file itself is left as it was
  const fs::path dir = kov.HomeDir() / ".local" / "state" / "kov45l" / "recover";
  std::vector<fs::path> files = FilesIn(dir);
  ASSERT_EQ(files.size(), 2u);  // the copy of the modified task and its origin; none of the other
  const fs::path copy = files[0];
  EXPECT_TRUE(copy.filename().string().ends_with(".edited.txt")) << copy;
  EXPECT_EQ(ReadAll(copy), "oneX\r\ntwo\r\n");
  EXPECT_EQ(ReadAll(files[1]), edited.string() + "\n");
  struct stat sb {};
  ASSERT_EQ(stat(copy.c_str(), &sb), 0);
  EXPECT_EQ(sb.st_mode & 0777, 0600u);
  ASSERT_EQ(stat(dir.c_str(), &sb), 0);
  EXPECT_EQ(sb.st_mode & 0777, 0700u);

  // The next start names the file and its copy.
  KovDriver next;
  fs::create_directories(next.HomeDir() / ".local" / "state");
  fs::rename(kov.HomeDir() / ".local" / "state" / "kov45l", next.HomeDir() / ".local" / "state" / "kov45l");
  next.Start({}, 30, 120);
  std::string screen = next.ScreenText();
  EXPECT_TRUE(Contains(screen, "Changes that were not saved")) << screen;
  EXPECT_TRUE(Contains(screen, edited.string())) << screen;
  EXPECT_TRUE(Contains(screen, copy.filename().string())) << screen;
  next.Keys("<Enter><A-f>x");
  EXPECT_EQ(next.WaitExit(), 0);
}

// A session killed while it writes a file (a file list's move, say) leaves
// the hidden temporary file beside the target; the next start removes it,
// in whatever directory it is, with the killed session's notes.
TEST(Recovery, TemporariesOfKilledSessionsGoAtTheNextStart) {
  KovDriver kov;
  const fs::path target = kov.HomeDir() / "moved" / "f.txt";
  const fs::path notes = kov.HomeDir() / ".local" / "state" / "kov45l" / "temporaries";
  fs::create_directories(target.parent_path());
  std::ofstream(target.parent_path() / "other.txt") << "kept";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    TemporaryNotesKeepIn(notes.string());
    FileReplacement file;
    if (!file.Begin(target.string())) _exit(1);
    file.Write("half", 4);
    raise(SIGKILL);  // before the file is whole
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the child was not killed while writing";
  ASSERT_EQ(FilesIn(target.parent_path()).size(), 2u);  // other.txt and the temporary
  ASSERT_EQ(FilesIn(notes).size(), 1u);

  kov.Start();
  EXPECT_EQ(FilesIn(target.parent_path()), std::vector<fs::path>{target.parent_path() / "other.txt"});
  EXPECT_EQ(FilesIn(notes), std::vector<fs::path>{});
  kov.Keys("<A-f>x");
  EXPECT_EQ(kov.WaitExit(), 0);
}

}  // namespace

// Long work stops when asked: ESC ends a running macro with a word, and a
// request to end the program from outside (a SIGTERM, a hang-up, a terminal
// gone) ends it at the next look, after which the edits are kept in recovery
// copies as when the program was idle.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/driver.h"
#include "tests/support/text.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kLoop = "void main(void) { int i; i = 0; while (1) { i = i + 1; } }\n";

class LongWork : public ::testing::Test {
 protected:
  // notes.txt with its first line changed, and the macro LOOP at hand.
  void StartEdited() {
    fs::create_directories(kov.InstallDir() / "user");
    std::ofstream(kov.InstallDir() / "user" / "LOOP.C") << kLoop;
    std::ofstream(file, std::ios::binary) << "one\r\ntwo\r\n";
    kov.Start({file.string()});
    kov.Keys("<Enter><Down><End><End>X<Enter>");
    ASSERT_TRUE(Contains(kov.ScreenText(), "oneX")) << kov.ScreenText();
    kov.Keys("<Home>loop");
  }
  // Enter runs the macro; the events come while it runs, without waiting for
  // a program that never waits.
  void RunLoopThen(std::vector<InputEvent::Kind> kinds) {
    for (const InputEvent& ev : KeyNotationParse("<Enter>")) kov.Backend().Push(ev);
    for (InputEvent::Kind kind : kinds) {
      InputEvent ev;
      if (kind == InputEvent::Kind::Key) {
        ev = KeyNotationParse("<Esc>").front();
      } else {
        ev.kind = kind;
      }
      kov.Backend().Push(ev);
    }
  }
  std::vector<fs::path> RecoveryFiles() const {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(kov.HomeDir() / ".local" / "state" / "kov45l" / "recover", ec))
      files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
  }
  // The one copy and its origin, the copy byte for byte the edited text.
  void ExpectOneExactCopy() const {
    std::vector<fs::path> files = RecoveryFiles();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(ReadAll(files[0]), "oneX\r\ntwo\r\n");
    EXPECT_EQ(ReadAll(files[1]), file.string() + "\n");
  }

  KovDriver kov;
  fs::path file = kov.HomeDir() / "notes.txt";
};

TEST_F(LongWork, EscEndsALoopingMacroAndSaysSo) {
  StartEdited();
  RunLoopThen({InputEvent::Kind::Key});
  ASSERT_TRUE(kov.Backend().WaitIdle());
  ASSERT_TRUE(Contains(kov.ScreenText(), "Macro LOOP ended via ESC key.")) << kov.ScreenText();
  kov.Keys("<Enter>");
  // The program goes on with the edits.
  kov.Keys("<Home>save<Enter>");
  EXPECT_EQ(ReadAll(file), "oneX\r\ntwo\r\n");
  EXPECT_TRUE(RecoveryFiles().empty());
}

TEST_F(LongWork, AnEndSignalEndsALoopingMacroAndTheEditsAreKept) {
  StartEdited();
  RunLoopThen({InputEvent::Kind::Terminate});
  ASSERT_EQ(kov.WaitExit(), 0);
  EXPECT_EQ(ReadAll(file), "one\r\ntwo\r\n");
  ExpectOneExactCopy();
}

// A hang-up with the terminal still open keeps the edits before it asks, so a
// SIGKILL that follows loses nothing; the answer then decides as ever, and a
// saved text needs its copy no more.
TEST_F(LongWork, AHangUpKeepsTheEditsBeforeItAsks) {
  StartEdited();
  RunLoopThen({InputEvent::Kind::Close});
  ASSERT_TRUE(kov.Backend().WaitIdle());
  ASSERT_TRUE(Contains(kov.ScreenText(), "modified, save changes?")) << kov.ScreenText();
  ExpectOneExactCopy();
  kov.Keys("y");
  ASSERT_EQ(kov.WaitExit(), 0);
  EXPECT_EQ(ReadAll(file), "oneX\r\ntwo\r\n");
  EXPECT_TRUE(RecoveryFiles().empty());
}

// A terminal gone brings a close and then the end: one copy, written again
// rather than twice.
TEST_F(LongWork, ALostTerminalKeepsOneCopy) {
  StartEdited();
  RunLoopThen({InputEvent::Kind::Close, InputEvent::Kind::Terminate});
  ASSERT_EQ(kov.WaitExit(), 0);
  EXPECT_EQ(ReadAll(file), "one\r\ntwo\r\n");
  ExpectOneExactCopy();
}

}  // namespace

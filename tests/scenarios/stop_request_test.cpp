// Long work stops when asked: ESC ends a running macro with a word, and a
// request to end the program from outside (a SIGTERM, a hang-up, a terminal
// gone) ends it at the next look, after which the edits are kept in recovery
// copies as when the program was idle.
#include <gtest/gtest.h>

#include <cstdio>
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
  // Enter runs the command; the events wait for it together with the Enter,
  // so that the work finds them at its first look.
  void EnterThen(std::vector<InputEvent::Kind> kinds) {
    std::vector<InputEvent> events = KeyNotationParse("<Enter>");
    for (InputEvent::Kind kind : kinds) {
      InputEvent ev;
      if (kind == InputEvent::Kind::Key) {
        ev = KeyNotationParse("<Esc>").front();
      } else {
        ev.kind = kind;
      }
      events.push_back(ev);
    }
    kov.Backend().Push(events);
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
  EnterThen({InputEvent::Kind::Key});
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
  EnterThen({InputEvent::Kind::Terminate});
  ASSERT_EQ(kov.WaitExit(), 0);
  EXPECT_EQ(ReadAll(file), "one\r\ntwo\r\n");
  ExpectOneExactCopy();
}

// A hang-up with the terminal still open keeps the edits before it asks, so a
// SIGKILL that follows loses nothing; the answer then decides as ever, and a
// saved text needs its copy no more.
TEST_F(LongWork, AHangUpKeepsTheEditsBeforeItAsks) {
  StartEdited();
  EnterThen({InputEvent::Kind::Close});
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
  EnterThen({InputEvent::Kind::Close, InputEvent::Kind::Terminate});
  ASSERT_EQ(kov.WaitExit(), 0);
  EXPECT_EQ(ReadAll(file), "one\r\ntwo\r\n");
  ExpectOneExactCopy();
}

// CHANGE ALL over many lines stops at its first look when ESC or the end of
// the program waits: the lines changed so far are the first ones, whole, and
// one UNDO takes them all back. Both ways of changing: strings, and a single
// character worked on line by line.
struct ChangeCase {
  const char* command;
  const char* from;
  const char* to;
};

class ChangeAllStops : public LongWork, public ::testing::WithParamInterface<ChangeCase> {
 protected:
  static constexpr int kLines = 3000;
  static std::string Line(int i, bool changed) {
    std::string line = "line " + std::to_string(i) + " abc q\r\n";
    const std::string_view from = GetParam().from;
    if (changed) line.replace(line.find(from), from.size(), GetParam().to);
    return line;
  }
  static std::string Text(int changed) {
    std::string text;
    for (int i = 1; i <= kLines; ++i) text += Line(i, i <= changed);
    return text;
  }
  // How many lines the text holds changed, the first ones, every byte as it
  // should be; -1 when it is no such text.
  static int ChangedLines(const std::string& text) {
    std::size_t at = 0;
    int changed = 0;
    for (std::string next; changed < kLines && text.compare(at, (next = Line(changed + 1, true)).size(), next) == 0;
         ++changed)
      at += next.size();
    return text == Text(changed) ? changed : -1;
  }
  void StartTyped() {
    std::ofstream(file, std::ios::binary) << Text(0);
    kov.Start({file.string()});
    kov.Keys(std::string("<Home>") + GetParam().command);
  }
};

TEST_P(ChangeAllStops, EscStopsPartWayAndOneUndoTakesItBack) {
  StartTyped();
  EnterThen({InputEvent::Kind::Key});
  ASSERT_TRUE(kov.Backend().WaitIdle());
  const std::string screen = kov.ScreenText();
  const std::size_t at = screen.find("CHANGE cancelled via ESC key: ");
  ASSERT_NE(at, std::string::npos) << screen;
  int count = 0, lines = 0;
  ASSERT_EQ(std::sscanf(screen.c_str() + at, "CHANGE cancelled via ESC key: %d occurrences in %d lines changed.",
                        &count, &lines), 2) << screen;
  EXPECT_EQ(count, lines);
  EXPECT_GT(lines, 0);
  EXPECT_LT(lines, kLines);
  // The word is too long for the message line of 80 columns: a box says it.
  kov.Keys("<Enter><Home>save<Enter>");
  EXPECT_EQ(ChangedLines(ReadAll(file)), lines);
  kov.Keys("<Home>undo<Enter><Home>save<Enter>");
  EXPECT_EQ(ReadAll(file), Text(0));
}

TEST_P(ChangeAllStops, AnEndSignalStopsItAndKeepsWhatWasChanged) {
  StartTyped();
  EnterThen({InputEvent::Kind::Terminate});
  ASSERT_EQ(kov.WaitExit(), 0);
  EXPECT_EQ(ReadAll(file), Text(0));
  std::vector<fs::path> files = RecoveryFiles();
  ASSERT_EQ(files.size(), 2u);
  const int changed = ChangedLines(ReadAll(files[0]));
  EXPECT_GT(changed, 0);
  EXPECT_LT(changed, kLines);
  EXPECT_EQ(ReadAll(files[1]), file.string() + "\n");
}

INSTANTIATE_TEST_SUITE_P(Ways, ChangeAllStops,
                         ::testing::Values(ChangeCase{"c abc xyzw all", "abc", "xyzw"},
                                           ChangeCase{"c q Q all", "q", "Q"}),
                         [](const auto& info) { return info.index == 0 ? "Strings" : "OneCharacter"; });

}  // namespace

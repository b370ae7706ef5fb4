// After a box closes, the keyboard is where the program's state says: the
// keys typed next go there, also after a box shown while a file loads, however
// the file was opened, and a command typed at once runs whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/session.h"
#include "core/varstore.h"
#include "platform/dialog.h"
#include "tests/support/driver.h"
#include "tests/support/text.h"

namespace {

namespace fs = std::filesystem;

// A file whose load folds a long record, and so shows a box while it loads.
fs::path WriteLongFile(const fs::path& dir, const std::string& name) {
  fs::create_directories(dir);
  const fs::path file = dir / name;
  std::ofstream(file, std::ios::binary) << std::string(1500, 'a') << "\n       PROCEDURE DIVISION.\n";
  return file;
}

// The keys after the box: typed one by one (the program idle after each) or
// all at once, before the box has gone.
void Type(KovDriver& kov, const std::string& keys, bool typedAhead) {
  if (!typedAhead) return kov.Keys(keys);
  for (const InputEvent& ev : KeyNotationParse(keys)) kov.Backend().Push(ev);
  ASSERT_TRUE(kov.Backend().WaitIdle());
}

struct Path {
  const char* what;
  const char* file;  // opened by the keys below, or named on the command line when they are empty
  std::string open;  // "@" stands for the file's path
  bool fromList;     // the program starts on the file's directory
  bool allInBoxes;   // every message in a box, so that one shows over a task
  int rows, cols;
};

const Path kPaths[] = {
    {"named on the command line", "long.txt", "", false, false, 24, 80},
    {"named on the command line, with the COBOL profile", "long.cbl", "", false, false, 40, 120},
    {"E on its row of a file list", "long.cbl", "<Down>e<Enter>", true, false, 24, 80},
    {"EDIT in the command field", "long.txt", "edit @<Enter>", false, true, 40, 120},
    {"E in the command field", "long.cbl", "e @<Enter>", false, true, 24, 80},
    // Opened once from the list and ended, then again from the recent files
    // (over a list that has shown a task, the load's message would go to
    // the message line).
    {"the recent files", "long.cbl", "<Down>e<Enter><Enter>end<Enter>redit<Enter><Down><Up><Enter>", true, true, 24,
     80},
};

class BoxFocus : public ::testing::TestWithParam<Path> {
 protected:
  // Starts the program and opens the file, up to its load-time box.
  void OpenUpToTheBox(KovDriver& kov) {
    const Path& p = GetParam();
    const fs::path file = WriteLongFile(kov.HomeDir() / "files", p.file);
    const fs::path other = kov.HomeDir() / "other.txt";
    std::ofstream(other) << "other\n";
    kov.Start({p.fromList ? file.parent_path().string() : p.open.empty() ? file.string() : other.string()}, p.rows,
              p.cols);
    if (p.allInBoxes) VarSetValue(ProcessGetSession(), "ZALLMSGPOPUP", "TRUE");
    std::string keys = p.open;
    if (const std::size_t at = keys.find('@'); at != std::string::npos) keys.replace(at, 1, file.string());
    if (!keys.empty()) kov.Keys(keys);
    ASSERT_TRUE(DialogRunning() && Contains(kov.ScreenText(), "Long rec folded at max rec len: ")) << kov.ScreenText();
  }
};

TEST_P(BoxFocus, KeysTypedAfterTheLoadTimeBoxReachTheCommandField) {
  for (bool typedAhead : {false, true}) {
    SCOPED_TRACE(typedAhead ? "keys typed without a pause" : "keys typed one by one");
    KovDriver kov;
    OpenUpToTheBox(kov);
    Type(kov, "<Enter><Home>end", typedAhead);
    EXPECT_TRUE(Contains(kov.Row(2), "Command end")) << kov.ScreenText();
  }
}

// FIND with its word typed at once after the box runs as FIND: the cursor is
// on the line found, and no word of it is taken for a macro's name.
TEST_P(BoxFocus, ACommandTypedAtOnceAfterTheBoxRunsWhole) {
  KovDriver kov;
  OpenUpToTheBox(kov);
  Type(kov, "<Enter>find DIVISION<Enter>", true);
  const std::string screen = kov.ScreenText();
  EXPECT_FALSE(Contains(screen, "macro")) << screen;  // not "Unable to read macro DIVISION.C"
  std::string found;
  for (const std::string& row : kov.Screen())
    if (Contains(row, "PROCEDURE DIVISION") && row.size() > 6) found = row.substr(0, 6);
  ASSERT_FALSE(found.empty()) << screen;
  EXPECT_TRUE(Contains(screen, "Line " + std::to_string(std::stoi(found)) + "  Col 18")) << screen;
}

INSTANTIATE_TEST_SUITE_P(OpenedFrom, BoxFocus, ::testing::ValuesIn(kPaths),
                         [](const ::testing::TestParamInfo<Path>& info) { return std::to_string(info.index); });

}  // namespace

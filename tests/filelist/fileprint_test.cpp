// Printing from a file list: the line command P on a file, and PRINT of the
// listing through a private work file; the documents read back by pdftotext.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/frames.h"
#include "core/interp.h"
#include "core/message.h"
#include "core/session.h"
#include "core/varstore.h"
#include "filelist/filelist.h"
#include "filelist/print.h"
#include "platform/backend/headless.h"
#include "tests/support/filelist_fixture.h"
#include "tests/support/pdftext.h"
#include "tests/support/scopedenv.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

Strings g_boxes;
void Record(std::string_view text, int) { g_boxes.emplace_back(text); }

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

class FileListPrintTest : public FileListFixture {
 protected:
  void SetUp() override {
    FileListFixture::SetUp();
    g_boxes.clear();
    MessageSetObserver(Record);
    for (auto [name, value] : {std::pair{"ZPATH.FILEPROFILES", KOV_SOURCE_DIR "/share/profiles"},
                               {"ZPATH.PRINTSTYLES", KOV_SOURCE_DIR "/share/profiles"},
                               {"ZPRNSTYLE", "DEFAULT"}, {"ZFONT.PRINT", "Courier,10"}}) {
      VarSetValue(s, name, value);
    }
    fs::create_directories(top / "list");
    VarSetValue(s, "ZFLIST.PATH", (top / "list").string());
    fs::create_directories(top / "list" / "sub");
    std::ofstream(top / "list" / "notes.txt") << "first line\nsecond line\n";
    std::ofstream(top / "list" / "empty.txt");
    // A stand-in spooler that keeps the document it is given, and a private
    // runtime directory for the work files.
    fs::create_directories(top / "bin");
    std::ofstream(top / "bin" / "lp") << "#!/bin/sh\nfor f; do :; done\ncp \"$f\" \"" << (top / "got.pdf").string()
                                      << "\"\n";
    fs::permissions(top / "bin" / "lp", fs::perms::owner_all);
    const char* oldPath = std::getenv("PATH");
    path.emplace("PATH", (top / "bin").string() + ":" + (oldPath ? oldPath : ""));
    fs::create_directories(top / "run");
    fs::permissions(top / "run", fs::perms::owner_all);
    runtime.emplace("XDG_RUNTIME_DIR", (top / "run").string());
    s->printSetup = PrintSetup{"office", "", 1};
  }
  // Runs a line command typed on the row of the entry (the list scrolled to
  // its top first); the boxes it showed.
  Strings LineCommand(std::string_view name, std::string_view command, int boxes = 0) {
    RunCommand("TOP");
    g_boxes.clear();
    fs::remove(top / "got.pdf");
    EXPECT_TRUE(FileListTypeLineCommand(s, Row(name), command)) << name;
    for (int i = 0; i < boxes; ++i) Answer("<Enter>");
    FileListRunLineCommands(s);
    MsgLoopDrain();
    return g_boxes;
  }
  Strings RunCommand(std::string_view line, int boxes = 0) {
    g_boxes.clear();
    fs::remove(top / "got.pdf");
    for (int i = 0; i < boxes; ++i) Answer("<Enter>");
    Run(line);
    return g_boxes;
  }

  std::optional<ScopedEnv> path, runtime;
};

TEST_F(FileListPrintTest, PrintsTheFileOfTheRow) {
  Open();
  EXPECT_EQ(LineCommand("notes.txt", "p"), Strings{});
  const Strings text = PdfText(top / "got.pdf");
  ASSERT_GE(text.size(), 2u);
  // The delivered style heads each page with the path; the records follow.
  EXPECT_NE(text.front().find((top / "list" / "notes.txt").string()), std::string::npos) << text.front();
  EXPECT_EQ(Strings(text.begin() + 1, text.begin() + 3), (Strings{"first line", "second line"}));
  EXPECT_EQ(Entry("notes.txt")->action, kDirActionPrinted);

  // An empty file has nothing to print; a directory cannot be printed; a file
  // gone since the list was made is reported.
  const std::string empty = (top / "list" / "empty.txt").string();
  EXPECT_EQ(LineCommand("empty.txt", "P", 1), Strings{"'" + empty + "' has no records to print."});
  EXPECT_EQ(Entry("empty.txt")->action, 0);
  EXPECT_EQ(LineCommand("sub", "p", 1), Strings{"Print not available for directories."});
  fs::remove(top / "list" / "notes.txt");
  const std::string gone = (top / "list" / "notes.txt").string();
  EXPECT_EQ(LineCommand("notes.txt", "p", 1), Strings{gone + " does not exist."});
  EXPECT_FALSE(fs::exists(top / "got.pdf"));
}

TEST_F(FileListPrintTest, PrintOfTheListingLeavesNoFileBehindAndTouchesNoneOfTheUsers) {
  std::ofstream(top / "list" / "mine.lst") << "keep me";
  std::ofstream(top / "list" / "KOVFILELIST.TXT") << "keep me too";
  Open();
  for (const char* line : {"PRINT", "PRINT mine.lst"}) {
    EXPECT_EQ(RunCommand(line), Strings{}) << line;
    const Strings text = PdfText(top / "got.pdf");
    const auto has = [&](const std::string& want) {
      for (const std::string& l : text)
        if (l.find(want) != std::string::npos) return true;
      return false;
    };
    EXPECT_TRUE(has("// File List for: " + (top / "list").string() + "/*.*")) << line;
    EXPECT_TRUE(has("notes.txt")) << line;
    EXPECT_TRUE(has("// 1 directories, 4 files")) << line;
    // The work file is gone, and the user's files are as they were.
    EXPECT_TRUE(fs::is_empty(top / "run" / "kov45l")) << line;
    EXPECT_EQ(Slurp(top / "list" / "mine.lst"), "keep me");
    EXPECT_EQ(Slurp(top / "list" / "KOVFILELIST.TXT"), "keep me too");
  }
}

}  // namespace

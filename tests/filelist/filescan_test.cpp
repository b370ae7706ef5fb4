// The file scan: its counts over blocks and its variables on fixture files
// holding every control code.
#include "filelist/filescan.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/session.h"
#include "dialogs/dialogs.h"
#include "tests/core/session_fixture.h"
#include "core/varstore.h"
#include "tests/support/tempdir.h"

namespace {

namespace fs = std::filesystem;

// Counts the text as a single block from zeroed counts. A line still open at the end of the text
// stays out of the longest length, since no later block closes it.
FileScanCounts Scan(std::string_view text) {
  FileScanCounts c;
  FileScanAdd(c, text.data(), text.size());
  return c;
}

TEST(FileScan, Counts) {
  struct Case {
    std::string text;
    std::uint64_t bytes, lines, longest, cr, tab;
  } cases[] = {
      {"", 0, 0, 0, 0, 0},
      {"abc\nde\n", 7, 2, 3, 0, 0},
      {"ab\nlonger line without lf", 25, 1, 2, 0, 0},  // the last line is neither a line nor the longest
      {"abcd\r\nef\r\n", 10, 2, 4, 2, 0},               // the CR is not line length
      {"\ta\tb\n", 5, 1, 2, 0, 2},                      // nor a tab
      {"\xE9\xFF \n", 4, 1, 3, 0, 0},                   // codes above 0x7F are
  };
  // The line count is read as the count of code 0x0A, so a last line without LF adds its bytes but
  // no line: 3 + 22 gives 25 bytes and 1 line.
  for (const Case& c : cases) {
    const FileScanCounts r = Scan(c.text);
    EXPECT_EQ(r.bytes, c.bytes) << c.text;
    EXPECT_EQ(r.controls[0x0A], c.lines) << c.text;
    EXPECT_EQ(r.longest, c.longest) << c.text;
    EXPECT_EQ(r.controls[0x0D], c.cr) << c.text;
    EXPECT_EQ(r.controls[0x09], c.tab) << c.text;
  }
}

// The length of the open line is carried in the counts from one call to the next: 3 from the first
// block and 2 from the second make 5 when the LF arrives.
TEST(FileScan, ALineSplitAcrossBlocksCountsWhole) {
  FileScanCounts c;
  FileScanAdd(c, "abc", 3);
  FileScanAdd(c, "de\n", 3);
  EXPECT_EQ(c.longest, 5u);
  // Counts go past 32 bits.
  c.bytes = 0xFFFFFFFFull;
  // Sets the open line's length directly, to spare a 4 GB text. The x brings it to 0x100000000,
  // and the LF then takes it as the longest; bytes grow by both characters.
  c.current = 0xFFFFFFFFull;
  FileScanAdd(c, "x\n", 2);
  EXPECT_EQ(c.bytes, 0x100000001ull);
  EXPECT_EQ(c.longest, 0x100000000ull);
}

TEST(FileScan, TheVariables) {
  const fs::path dir = MakeTempDir("kovscan");
  const std::string path = (dir / "all").string();
  std::string text;
  // Code c is written c + 1 times, so each code has its own count and a mix-up would show. That
  // makes 528 bytes, and the long line with its LF brings 5,529.
  for (int c = 0; c < 32; ++c) text.append(static_cast<std::size_t>(c + 1), static_cast<char>(c));
  // Codes 0x0B to 0x1F stand on this same line ahead of the letters, yet the longest length is
  // 5,000 because control codes add nothing to it.
  text += std::string(5000, 'a') + "\n";  // the longest line, across a block boundary
  std::ofstream(path, std::ios::binary) << text;
  Session s;
  // The scan hands its results over as variables of the session, so the store must exist before
  // ScanFile runs.
  s.varStore = VarStoreCreate();
  ASSERT_EQ(ScanFile(&s, path), 0);
  EXPECT_EQ(VarGetValue(&s, "Filescan.Filespec"), path);
  EXPECT_EQ(VarGetValue(&s, "Filescan.Bytes"), "5,529");
  EXPECT_EQ(VarGetValue(&s, "Filescan.MaxRecLen"), "5,000");
  EXPECT_EQ(VarGetValue(&s, "Filescan.x00"), "1");
  EXPECT_EQ(VarGetValue(&s, "Filescan.x0A"), "12");  // eleven, and the one after the long line
  EXPECT_EQ(VarGetValue(&s, "Filescan.x1F"), "32");
  EXPECT_EQ(ScanFile(&s, (dir / "missing").string()), -1);
  fs::remove_all(dir);
}

class FileScanDialogTest : public SessionFixture {};

TEST_F(FileScanDialogTest, TheDialogShowsTheCountsAndItsReplyPops) {
  s.varStore = VarStoreCreate();
  VarSetValue(&s, "ZPATH.DIALOGS", KOV_SOURCE_DIR "/share/dialogs");
  const fs::path dir = MakeTempDir("kovscandlg");
  const std::string path = (dir / "f").string();
  std::ofstream(path, std::ios::binary) << "a\tb\r\n";
  ASSERT_EQ(ScanFile(&s, path), 0);
  // The reply has to be queued before DlgShow, which then ends without a user and leaves the
  // values it showed in scriptShown.
  DlgScriptInstall(&s, {DlgReply{.dialog = "FILESCAN"}});
  ASSERT_EQ(DlgShow(&s, "filescan"), kDlgEnded);
  const std::vector<std::vector<DlgObjValue>>& shown = DlgCacheOf(&s)->scriptShown;
  ASSERT_EQ(shown.size(), 1u);
  auto showing = [&](std::string_view text) {
    for (const DlgObjValue& v : shown[0])
      if (v.text == text) return true;
    return false;
  };
  EXPECT_TRUE(showing(path));
  // a, tab, b, CR and LF make 5; the longest line is 2 and each control code present counts 1, so
  // no other count reads 5.
  EXPECT_TRUE(showing("5"));  // the bytes
  // The dialog's variable frame outlasts DlgShow; the reply handler pops it, leaving no top frame.
  DlgFilescanReply(&s);
  EXPECT_EQ(SessionGetTopFrame(&s), nullptr);
  DlgScriptRemove(&s);
  fs::remove_all(dir);
}

}  // namespace

// FIND, CHANGE and SEARCH over the files of a list: the strings, the levels
// and END, the counts and action words, and what CHANGE refuses to rewrite.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/frames.h"
#include "core/interp.h"
#include "core/mainwnd.h"
#include "core/message.h"
#include "core/session.h"
#include "core/varstore.h"
#include "filelist/filelist.h"
#include "filelist/filelistrows.h"
#include "document/recordwrite.h"
#include "editor/filesave.h"
#include "filelist/filesearch.h"
#include "platform/backend/headless.h"
#include "platform/filereplace.h"
#include "platform/heldfile.h"
#include "tests/support/filelist_fixture.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

Strings g_boxes;
// Every message comes in a box here (there is no message line): each is
// answered as it is shown, with the next answer given or else Enter. Keys
// typed before a run would reach the main window, whose focus the run takes.
HeadlessBackend* g_backend = nullptr;
Strings g_answers;
void Record(std::string_view text, int) {
  g_boxes.emplace_back(text);
  std::string keys = "<Enter>";
  if (!g_answers.empty()) {
    keys = g_answers.front();
    g_answers.erase(g_answers.begin());
  }
  for (const InputEvent& e : KeyNotationParse(keys)) g_backend->Push(e);
}

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

TEST(FileSearchBytes, MatchesEitherCaseAtEachPlace) {
  struct Case {
    const char* bytes;
    const char* text;
    bool hit;
  };
  const Case cases[] = {
      {"xxaaab", "aab", true},   {"AaB", "aab", true},   {"aaa", "aab", false}, {"ab", "aab", false},
      {"a\nab", "aab", false},   {"", "a", false},       {"zzzA", "a", true},   {"MiXeD", "mixed", true},
      {"mixe", "mixed", false},  {"x\0y", "\0", false},
  };
  for (const Case& c : cases) {
    std::string upper(c.text), lower(c.text);
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_EQ(BytesHoldEitherCase(c.bytes, upper, lower), c.hit) << c.bytes << " / " << c.text;
  }
  EXPECT_EQ(FileSearchText("'a b' c"), "a b");
  EXPECT_EQ(FileSearchText("\"it's"), "it's");
  EXPECT_EQ(FileSearchText(" a b "), " a b ");
}

class FileSearchTest : public FileListFixture {
 protected:
  void SetUp() override {
    FileListFixture::SetUp();
    g_boxes.clear();
    g_backend = backend;
    g_answers.clear();
    MessageSetObserver(Record);
    WinRegisterClass({"KOVProgress", ProgressWndProc, 7, false});
    for (auto [name, value] : {std::pair{"ZFLIST.INCLUDE.ACTION", "TRUE"}, {"ZEDITWRITELOCK", "FALSE"},
                               {"ZEDITVIRTUALLOAD", "FALSE"}, {"ZBACKUP", "NEVER"}}) {
      VarSetValue(s, name, value);
    }
    fs::create_directories(profiles);
    std::ofstream(profiles / "TXT.fp") << "Recfm=Variable\nMaxRecLen=255\nTabsIn=0\n";
    std::ofstream(profiles / "FOLD.fp") << "Recfm=Variable\nMaxRecLen=10\nTabsIn=0\n";
    VarSetValue(s, "ZPATH.FILEPROFILES", profiles.string());
    fs::create_directories(top / "sub");
    Write("a.txt", "one apple\ntwo apples\n");
    Write("b.txt", "banana\n");
    Write("c.txt", "cherry apple\n");
    Write("d.txt", "date\n");
  }
  void TearDown() override {
    FileListFixture::TearDown();
    fs::remove_all(profiles);
  }
  void Write(const std::string& name, const std::string& bytes) { std::ofstream(top / name, std::ios::binary) << bytes; }
  // The shown entries, and the action word of each file that has one.
  Strings Shown() {
    Strings out;
    FileListView* v = SessionGetFileList(s);
    for (const ListHeader* l : {&v->dirList->directories, &v->dirList->files}) {
      for (void* p = ListFirst(l); p; p = ListNext(p)) {
        auto* e = static_cast<DIRLISTENTRY*>(p);
        if (e->excluded) continue;
        const std::string word = FileListActionWord(e, 7);
        out.push_back(e->name + (word.empty() ? "" : " " + word));
      }
    }
    return out;
  }
  fs::path profiles = MakeTempDir("kov-flprof-");
};

// Each run hides the files without a hit at a new level; END shows them again
// level by level, and the END after the last level closes the list.
TEST_F(FileSearchTest, FindLevelsAndEnd) {
  FileListView* v = Open();
  ASSERT_EQ(Shown(), (Strings{"sub", "a.txt", "b.txt", "c.txt", "d.txt"}));
  EXPECT_EQ(FileListCmdFind(s, "apple"), 2);
  EXPECT_EQ(Shown(), (Strings{"a.txt FindHit", "c.txt FindHit"}));
  EXPECT_EQ(v->searchLevel, 1);
  EXPECT_TRUE(v->locked);
  EXPECT_EQ(v->dirsShown, 0u);
  EXPECT_EQ(v->filesShown, 2u);
  EXPECT_EQ(v->bytesShown, fs::file_size(top / "a.txt") + fs::file_size(top / "c.txt"));
  // The second level looks only into what the first left.
  // The hits of the newest run are the ones counted.
  Run("FIND two");
  EXPECT_EQ(Shown(), (Strings{"a.txt FindHit"}));
  EXPECT_EQ(v->searchLevel, 2);
  FileListEnd(s);
  EXPECT_EQ(Shown(), (Strings{"a.txt FindHit", "c.txt"}));
  FileListEnd(s);
  EXPECT_EQ(Shown(), (Strings{"sub", "a.txt FindHit", "b.txt", "c.txt", "d.txt"}));
  EXPECT_EQ(v->searchLevel, 0);
  EXPECT_FALSE(v->locked);
  EXPECT_EQ(v->maxTop, 4);
  EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
  FileListEnd(s);
  EXPECT_EQ(SessionGetFileList(s), nullptr);
  EXPECT_EQ(SessionGetTaskCount(s), 0);
}

// Nothing found: the message names the strings, and the list is as before.
TEST_F(FileSearchTest, NotFoundMessagesAndEmptyOperands) {
  FileListView* v = Open();
  struct Case {
    const char* line;
    const char* box;
  };
  VarSetValue(s, "ZMULT.TEXT.1", "kiwi");
  VarSetValue(s, "ZMULT.TEXT.3", "\"lime\"");
  const Case cases[] = {
      {"FIND kiwi", "String 'kiwi' not found in any files in this list."},
      {"FIND \"kiwi fruit\"", "String \"kiwi fruit\" not found in any files in this list."},
      {"SEARCH USE_ZMULT_VARS", "Strings 'kiwi', \"lime\" not found in any files in this list."},
      {"FIND", "FIND requires at least one parameter:  P1=...find-string..."},
      {"SEARCH", "SEARCH requires one parameter:  P1=...search-string..."},
      {"CHANGE", "CHANGE requires at least two parameters:  P1=...find-string...  P2=...change-to-string..."},
  };
  for (const Case& c : cases) {
    g_boxes.clear();
    Run(c.line);
    EXPECT_EQ(g_boxes, Strings{c.box}) << c.line;
    EXPECT_EQ(v->searchLevel, 0) << c.line;
    EXPECT_FALSE(v->locked) << c.line;
    EXPECT_EQ(Shown().size(), 5u) << c.line;
  }
}

// SEARCH looks at the bytes, in either case; a run of ZMULT strings leaves
// no level, so that END closes the list.
TEST_F(FileSearchTest, SearchBytesAndZmultStrings) {
  FileListView* v = Open();
  Write("e.txt", "xxAAaB\n");
  Run("REFRESH");
  EXPECT_EQ(FileListCmdSearch(s, "aab"), 1);
  EXPECT_EQ(Shown(), Strings{"e.txt SrchHit"});
  FileListEnd(s);
  EXPECT_EQ(FileListCmdSearch(s, "'ERRY A'"), 1);
  EXPECT_EQ(Shown(), Strings{"c.txt SrchHit"});
  FileListEnd(s);
  VarSetValue(s, "ZMULT.TEXT.2", "banana");
  VarSetValue(s, "ZMULT.TEXT.4", "date");
  EXPECT_EQ(FileListCmdSearch(s, "USE_ZMULT_VARS"), 2);
  EXPECT_EQ(Shown(), (Strings{"b.txt SrchHit", "d.txt SrchHit"}));
  EXPECT_EQ(v->searchLevel, 0);
  FileListEnd(s);
  EXPECT_EQ(SessionGetFileList(s), nullptr);
  EXPECT_TRUE(g_boxes.empty());
}

// An EBCDIC file holds the text in its own code: SEARCH translates the text
// typed in the display character set.
TEST_F(FileSearchTest, SearchFindsDisplayTextInAnEbcdicFile) {
  std::ofstream(profiles / "EBC.fp") << "Recfm=Variable\nMaxRecLen=80\nCharsetFile=EBCDIC\nCharsetDisplay=ASCII-ISO8859\n";
  Write("e.ebc", "\xC8\xC5\xD3\xD3\xD6\n");  // HELLO in EBCDIC
  Write("f.txt", "HELLO\n");
  Open();
  EXPECT_EQ(FileListCmdSearch(s, "hello"), 2);
  EXPECT_EQ(Shown(), (Strings{"e.ebc SrchHit", "f.txt SrchHit"}));
  FileListEnd(s);
  // FIND looks at the text as loaded, in any case unless told otherwise.
  EXPECT_EQ(FileListCmdFind(s, "Hello"), 2);
  EXPECT_EQ(Shown(), (Strings{"e.ebc FindHit", "f.txt FindHit"}));
  FileListEnd(s);
  EXPECT_EQ(FileListCmdFind(s, "C'HELLO'"), 2);
  FileListEnd(s);
  EXPECT_EQ(FileListCmdFind(s, "c'hello' word"), 0);
  EXPECT_EQ(g_boxes, Strings{"String 'c'hello' word' not found in any files in this list."});
}

// The levels stop at 31: the next run is refused and the list stays.
TEST_F(FileSearchTest, SearchLevelsAreCapped) {
  FileListView* v = Open();
  for (int i = 0; i < kFileListSearchLevels; ++i) ASSERT_EQ(FileListCmdSearch(s, "a"), 4) << i;
  EXPECT_EQ(v->searchLevel, 31);
  EXPECT_EQ(FileListCmdSearch(s, "a"), 0);
  EXPECT_EQ(g_boxes, Strings{"File List has 31 search levels, END to take one back before another FIND, CHANGE or SEARCH."});
  EXPECT_EQ(v->searchLevel, 31);
  for (int i = 0; i < kFileListSearchLevels; ++i) FileListEnd(s);
  EXPECT_EQ(v->searchLevel, 0);
  EXPECT_EQ(Shown().size(), 5u);
}

// Operands in error stop the run at the first file, with its message, and
// leave no level.
TEST_F(FileSearchTest, AnOperandErrorStopsTheRunAtOnce) {
  FileListView* v = Open();
  EXPECT_EQ(FileListCmdFind(s, "apple 0"), 0);
  EXPECT_EQ(g_boxes, (Strings{"FIND/CHANGE can't specify column 0.",
                              "File List FIND request terminated due to error, correct error and try again."}));
  EXPECT_EQ(v->searchLevel, 0);
  EXPECT_EQ(Shown().size(), 5u);
  g_boxes.clear();
  Run("CHANGE apple pear 0");
  EXPECT_EQ(g_boxes, (Strings{"Change ALL occurences in ALL files in File List?", "FIND/CHANGE can't specify column 0.",
                              "File List CHANGE request terminated due to error, correct error and try again."}));
  EXPECT_EQ(v->searchLevel, 0);
  EXPECT_EQ(Shown().size(), 5u);
  EXPECT_EQ(Read(top / "a.txt"), "one apple\ntwo apples\n");
  EXPECT_EQ(SessionGetTaskCount(s), 0);
}

// ESC ends the run after the file being looked into; the files after it stay.
TEST_F(FileSearchTest, EscEndsTheRunAfterTheCurrentFile) {
  Open();
  Answer("<Esc>");
  EXPECT_EQ(FileListCmdSearch(s, "apple"), 1);
  EXPECT_EQ(g_boxes, Strings{"File List SEARCH cancelled via ESC key"});
  EXPECT_EQ(Shown(), (Strings{"a.txt SrchHit", "b.txt", "c.txt", "d.txt"}));
}

// CHANGE asks first; No leaves everything, not even a level. Yes changes every
// file, saves it, counts the changes per file and leaves no task behind.
TEST_F(FileSearchTest, ChangeEveryFile) {
  FileListView* v = Open();
  g_answers = {"<Right><Enter>"};  // No
  Run("CHANGE apple pear");
  EXPECT_EQ(g_boxes, Strings{"Change ALL occurences in ALL files in File List?"});
  EXPECT_EQ(v->searchLevel, 0);
  EXPECT_EQ(Read(top / "a.txt"), "one apple\ntwo apples\n");
  g_boxes.clear();
  Run("CHANGE apple pear");
  EXPECT_EQ(g_boxes, Strings{"Change ALL occurences in ALL files in File List?"});
  EXPECT_EQ(Shown(), (Strings{"a.txt 2Chg", "c.txt 1Chg"}));
  EXPECT_EQ(Read(top / "a.txt"), "one pear\ntwo pears\n");
  EXPECT_EQ(Read(top / "c.txt"), "cherry pear\n");
  EXPECT_EQ(Read(top / "b.txt"), "banana\n");
  EXPECT_EQ(SessionGetTaskCount(s), 0);
}

// A file another session holds, one whose records the load would fold, and
// files whose save fails are left as they are and named; no task stays.
TEST_F(FileSearchTest, ChangeSkipsHeldAlteredAndUnsaveableFiles) {
  Write("long.fold", "an apple in a record longer than ten\n");
  FileListView* v = Open();
  HeldFile other;
  ASSERT_TRUE(other.Open((top / "c.txt").string(), HeldFileMode::ReadWrite, true));
  Run("CHANGE apple pear");
  ASSERT_EQ(g_boxes.size(), 2u);
  EXPECT_EQ(g_boxes[1], "File List CHANGE left 2 files unchanged:\n" + (top / "c.txt").string() +
                            " - in use by another edit session\n" + (top / "long.fold").string() +
                            " - records folded, truncated or padded when loaded");
  EXPECT_EQ(Shown(), Strings{"a.txt 2Chg"});
  EXPECT_EQ(Read(top / "c.txt"), "cherry apple\n");
  EXPECT_EQ(Read(top / "long.fold"), "an apple in a record longer than ten\n");
  EXPECT_EQ(SessionGetTaskCount(s), 0);
  other.Close();
  FileListEnd(s);
  EXPECT_EQ(v->searchLevel, 0);

  // A backup into the file's own directory is refused, so every save fails.
  VarSetValue(s, "ZBACKUP", "ALWAYS");
  VarSetValue(s, "ZBACKUP.PATH.FROM.1", top.string());
  VarSetValue(s, "ZBACKUP.PATH.TO.1", top.string());
  g_boxes.clear();
  Run("CHANGE banana kiwi");
  ASSERT_GE(g_boxes.size(), 3u);
  EXPECT_EQ(g_boxes[1], "Can not backup modified file, backup path is same as current path, use SAVEAS to save.");
  EXPECT_EQ(g_boxes[2], "File List CHANGE left 1 file unchanged:\n" + (top / "b.txt").string() +
                            " - error saving the file");
  EXPECT_EQ(g_boxes.back(), "String 'banana kiwi' not found in any files in this list.");
  EXPECT_EQ(Read(top / "b.txt"), "banana\n");
  EXPECT_EQ(SessionGetTaskCount(s), 0);
  EXPECT_EQ(v->searchLevel, 0);
}

// A run reads each file profile once, but what a file's load writes back into
// its profile holds for the next file, and a profile changed between runs
// holds for the next run.
TEST_F(FileSearchTest, ChangeReadsProfilesAsTheyStandOnDisk) {
  std::ofstream(profiles / "GROW.fp") << "Recfm=Variable\nMaxRecLen=10\nTabsIn=0\nBOOLautoincreasereclen=TRUE\n";
  Write("a.grow", "apple " + std::string(24, 'x') + "\n");  // 30 bytes
  Write("b.grow", "apple " + std::string(14, 'x') + "\n");  // 20 bytes
  Write("long.fold", "an apple in a record longer than ten\n");
  Open();
  Run("CHANGE apple pear");
  EXPECT_EQ(Read(top / "a.grow"), "pear " + std::string(24, 'x') + "\n");
  EXPECT_EQ(Read(top / "b.grow"), "pear " + std::string(14, 'x') + "\n");
  EXPECT_NE(Read(profiles / "GROW.fp").find("MaxRecLen=30\n"), std::string::npos) << Read(profiles / "GROW.fp");
  EXPECT_EQ(Read(top / "long.fold"), "an apple in a record longer than ten\n");
  FileListEnd(s);

  std::ofstream(profiles / "FOLD.fp") << "Recfm=Variable\nMaxRecLen=80\nTabsIn=0\n";
  g_boxes.clear();
  Run("CHANGE apple pear");
  EXPECT_EQ(g_boxes, Strings{"Change ALL occurences in ALL files in File List?"});
  EXPECT_EQ(Read(top / "long.fold"), "an pear in a record longer than ten\n");
  EXPECT_EQ(SessionGetTaskCount(s), 0);
}

// The saves of a CHANGE are synced several at once. A file whose sync fails
// while the next ones are already written stays as it was and is reported
// where its save stood: its message comes before that of a later file's
// failed save, and the rows of the report keep the order of the list.
int g_savesBegun = 0;
int FailTheFourthSave(std::int64_t written, std::size_t) { return written == 0 && ++g_savesBegun == 4 ? 1 : 0; }
int FailSyncOfC(std::string_view target) { return target.ends_with("/c.txt") ? EIO : 0; }

TEST_F(FileSearchTest, AFailedSyncAmongOverlappedSavesLeavesThatFileAlone) {
  for (const char* name : {"e.txt", "f.txt", "g.txt"}) Write(name, std::string(name) + " apple\n");
  Open();
  g_savesBegun = 0;
  SaveSetWriteHook(FailTheFourthSave);
  ReplacementBatchSetSyncHook(FailSyncOfC);
  Run("CHANGE apple pear");
  SaveSetWriteHook(nullptr);
  ReplacementBatchSetSyncHook(nullptr);

  const std::string c = (top / "c.txt").string(), f = (top / "f.txt").string();
  EXPECT_EQ(g_boxes, (Strings{"Change ALL occurences in ALL files in File List?",
                              "'" + c + "' not written to disk.\n\n" + std::strerror(EIO),
                              "File " + f + ", write error.\n\n" + std::strerror(ENOSPC),
                              "File List CHANGE left 2 files unchanged:\n" + c + " - error saving the file\n" + f +
                                  " - error saving the file"}));
  EXPECT_EQ(Shown(), (Strings{"a.txt 2Chg", "e.txt 1Chg", "g.txt 1Chg"}));
  EXPECT_EQ(Read(top / "a.txt"), "one pear\ntwo pears\n");
  EXPECT_EQ(Read(top / "c.txt"), "cherry apple\n");
  EXPECT_EQ(Read(top / "e.txt"), "e.txt pear\n");
  EXPECT_EQ(Read(top / "f.txt"), "f.txt apple\n");
  EXPECT_EQ(Read(top / "g.txt"), "g.txt pear\n");
  // The list shows the new sizes; no temporary file and no task is left.
  EXPECT_EQ(SessionGetFileList(s)->bytesShown,
            fs::file_size(top / "a.txt") + fs::file_size(top / "e.txt") + fs::file_size(top / "g.txt"));
  for (const auto& e : fs::directory_iterator(top)) EXPECT_EQ(e.path().filename().string().find("kovsave"), std::string::npos);
  EXPECT_EQ(SessionGetTaskCount(s), 0);
  EXPECT_EQ(s->replacements, nullptr);
}

}  // namespace

namespace {

// A new file saved into the listed directory joins the list, marked created
// and located; one the list's mask or directory does not take stays out.
TEST_F(FileSearchTest, ANewFileSavedInTheListedDirectoryJoinsIt) {
  FileListView* v = Open();
  v->mask = "*.txt";
  Write("zz.txt", "new\n");
  Write("zz.log", "new\n");
  FileListNoteNewFile(s, (top / "zz.txt").string(), 0);  // AUTOREFRESH is not on
  EXPECT_EQ(Shown().size(), 5u);
  VarSetValue(s, "ZFLIST.AUTOREFRESH", "TRUE");
  FileListNoteNewFile(s, (top / "zz.log").string(), 0);
  FileListNoteNewFile(s, (top / "sub" / "zz.txt").string(), 0);
  EXPECT_EQ(Shown().size(), 5u);
  FileListNoteNewFile(s, (top / "zz.txt").string(), 0);
  EXPECT_EQ(Shown().back(), "zz.txt Created");
  ASSERT_NE(v->rowEntries[0], nullptr);
  EXPECT_EQ(v->rowEntries[0]->name, "zz.txt");
  EXPECT_TRUE(g_boxes.empty());
}

}  // namespace

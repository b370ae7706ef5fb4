// Saving tasks: every file format written back byte for byte, blank
// compression, backups, the check for files changed by other programs, the
// replacement that leaves the old file or the new one whatever happens, the
// exit macro's limits, SAVE, SAVEAS and END.
#include "document/recordwrite.h"
#include "editor/filesave.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "core/mainwnd.h"
#include "editor/linenumbers.h"
#include "platform/heldfile.h"
#include "platform/window.h"
#include "task_fixture.h"
#include "tests/support/text.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// The names in the directory other than the profiles: what a save leaves behind.
Strings Entries(const fs::path& dir) {
  Strings out;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename() != "profiles") out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

// Write failures on demand: every write from this many bytes on fails.
std::int64_t g_failFrom = -1;
int FailFrom(std::int64_t written, std::size_t) { return g_failFrom >= 0 && written >= g_failFrom ? -1 : 0; }
std::int64_t g_killFrom = -1;
int KillFrom(std::int64_t written, std::size_t) {
  if (written >= g_killFrom) raise(SIGKILL);
  return 0;
}

// Base is TaskFixture, or ScreenTaskFixture where a question is answered.
template <class Base>
class SaveFixture : public Base {
 protected:
  void TearDown() override {
    SaveSetWriteHook(nullptr);
    g_failFrom = -1;
    Base::TearDown();
  }

  // A task on the bytes, marked modified as if edited.
  Task* Loaded(const std::string& bytes, const std::string& name = "t.txt") {
    Task* task = this->Open(this->File(name, bytes));
    if (task) task->modified = true;
    return task;
  }

  // Another program writes the file: new contents, and a new modification time.
  void ChangeBehindTheEditor(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    struct timespec times[2] = {{0, UTIME_NOW}, {1234567890, 0}};
    utimensat(AT_FDCWD, path.c_str(), times, 0);
  }

  static void SetText(Task* task, int n, const std::string& text) {
    LineSetText(task, TaskGetDataLine(task, n), text.data(), static_cast<int>(text.size()));
  }
};

class FileSave : public SaveFixture<TaskFixture> {};

// What is loaded is written back in the same form. Files that mix their
// terminators, or whose last record has none, come back with the first
// terminator after every record; a short last RECFM F record comes back padded.
TEST_F(FileSave, EveryFormatIsWrittenBackByteForByte) {
  struct Case {
    const char* name;
    std::string profile;
    std::string in;
    std::string out;
  };
  const std::string ebcdicV = "CharsetFile=EBCDIC\nCharsetDisplay=ASCII-ISO8859\n";
  const std::string ebcdicF = "Recfm=Fixed\nMaxRecLen=8\n" + ebcdicV;
  const Case cases[] = {
      {"CR LF", "", "A\r\nB\r\n\r\nlast\r\n", "A\r\nB\r\n\r\nlast\r\n"},
      {"LF", "", "A\nB\n\n  blanks kept  \n", "A\nB\n\n  blanks kept  \n"},
      {"CR", "", "A\rB\r\rC\r", "A\rB\r\rC\r"},
      {"mixed: the first one wins", "", "A\r\nB\nC\rD", "A\r\nB\r\nC\r\nD\r\n"},
      {"last record without terminator", "", "A\nB", "A\nB\n"},
      {"no terminator: the profile's", "", "ONE", "ONE\n"},
      {"no terminator: CR+LF from the profile", "NewFileRecordTerminator=CR+LF\n", "ONE", "ONE\r\n"},
      {"empty file", "", "", ""},
      {"NUL and form feed are data", "", std::string("A\0B\n\fC\n", 7), std::string("A\0B\n\fC\n", 7)},
      {"end-of-file character", "BOOLeofread=TRUE\nBOOLeofwrite=TRUE\n", "A\nB\n\x1A", "A\nB\n\x1A"},
      {"nothing after the end-of-file character", "BOOLeofread=TRUE\nBOOLeofwrite=TRUE\n", "A\n\x1Arest\n",
       "A\n\x1A"},
      {"end-of-file character not written", "BOOLeofread=TRUE\nBOOLeofwrite=FALSE\n", "A\n\x1A", "A\n"},
      {"tabs", "TabsIn=4\nTabsOut=4\n", "A\tB\n\t\tX\n", "A\tB\n\t\tX\n"},
      {"tabs expanded, not compressed", "TabsIn=4\nTabsOut=0\n", "A\tB\n", "A   B\n"},
      {"fixed", "Recfm=Fixed\nMaxRecLen=8\n", "ABCDEFGH12345678", "ABCDEFGH12345678"},
      {"fixed: CR and LF are data", "Recfm=Fixed\nMaxRecLen=8\n", "AB\r\nCDEF", "AB\r\nCDEF"},
      {"fixed, short last record padded", "Recfm=Fixed\nMaxRecLen=8\n", "ABCDEFGH123", "ABCDEFGH123     "},
      {"EBCDIC V", ebcdicV, "\xC1\x40\x81\n\xF1\xF2\n", "\xC1\x40\x81\n\xF1\xF2\n"},
      {"EBCDIC V, IBM-PC display", "CharsetFile=EBCDIC\nCharsetDisplay=ASCII-IBMPC\n", "\xC1\x81\r\n\xF0\r\n",
       "\xC1\x81\r\n\xF0\r\n"},
      {"EBCDIC F", ebcdicF, "\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xF1\xF2\xF3\xF4\xF5\xF6\xF7\xF8",
       "\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xF1\xF2\xF3\xF4\xF5\xF6\xF7\xF8"},
      {"EBCDIC F, short last record padded with the EBCDIC blank", ebcdicF, "\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xF1",
       "\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xF1\x40\x40\x40\x40\x40\x40\x40"},
      {"EBCDIC with TabsOut: blanks stay blanks", ebcdicV + "TabsOut=4\n", "\xC1\x40\x40\x40\x40\x40\x40\x40\xC2\n",
       "\xC1\x40\x40\x40\x40\x40\x40\x40\xC2\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Profile(c.profile);
    ShownMessages().clear();
    Task* task = Loaded(c.in);
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(SaveTask(task, SaveFor::Save), 0);
    EXPECT_EQ(ReadAll(dir / "t.txt"), c.out);
    EXPECT_EQ(task->modified, 0);
    ASSERT_FALSE(ShownMessages().empty());
    EXPECT_EQ(ShownMessages().back(), (ShownMessage{"File saved", 0}));
    EXPECT_EQ(Entries(dir), Strings{"t.txt"});  // no temporary file, no backup
    DestroyTask(task);
  }
}

// A file loaded a chunk at a time is read to its end before it is written.
TEST_F(FileSave, APartlyLoadedFileIsLoadedWholeFirst) {
  VarSetValue(s, "ZEDITVIRTUALLOAD", "TRUE");
  Profile("");
  std::string bytes;
  for (int i = 0; i < 1000; ++i) bytes += "record " + std::to_string(i) + "\n";
  Task* task = Loaded(bytes);
  ASSERT_NE(task, nullptr);
  ASSERT_LT(Texts(task).size(), 1000u);
  SetText(task, 1, "first");
  EXPECT_EQ(SaveTask(task, SaveFor::Save), 0);
  EXPECT_EQ(ReadAll(dir / "t.txt"), "first\n" + bytes.substr(bytes.find('\n') + 1));
}

TEST_F(FileSave, BlankCompression) {
  struct Case {
    std::string in;
    int width;
    std::string out;
  };
  const Case cases[] = {
      {"A       B", 4, "A\t\tB"},  // the first TAB stands for three blanks, the second for four
      {"abc  d", 4, "abc  d"},     // two blanks from column 3 reach 4 with only one
      {"abc     d", 4, "abc \td"},  // the blank to column 4 stays; the four after it become a TAB
      {"    x", 4, "\tx"},
      {" x", 4, " x"},
      {"a       b", 8, "a\tb"},
      {"a  b", 1, "a  b"},  // width 1: a run never gains by a TAB
      {"a  b", 4, "a  b"},  // a run that reaches no tab position
      {"a  b  c  d   e", 4, "a  b  c  d\t e"},  // the blank after the stop stays
      {"", 4, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.in));
    std::string out;
    TabsCompress(out, c.in, c.width);
    EXPECT_EQ(out, c.out);
  }
}

// Records get the blanks of the profile's settings, never those a search
// added; a line is never written cut.
TEST_F(FileSave, PaddingStrippingAndRecordLength) {
  // Padded by a search (or NUMBER): the padding goes, the record's own blanks stay.
  Profile("MaxRecLen=10\n");
  Task* task = Loaded("A  \nB\n");
  ASSERT_NE(task, nullptr);
  LinePad(task, TaskGetDataLine(task, 1), 10);
  LinePad(task, TaskGetDataLine(task, 2), 10);
  EXPECT_EQ(SaveTask(task, SaveFor::Save), 0);
  EXPECT_EQ(ReadAll(dir / "t.txt"), "A  \nB\n");
  DestroyTask(task);

  // BOOLpadblanks: every record at the record length, unless BOOLstripblanks too.
  Profile("MaxRecLen=10\nBOOLpadblanks=TRUE\n");
  task = Loaded("A\n\nB  \n");
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(SaveTask(task, SaveFor::Save), 0);
  EXPECT_EQ(ReadAll(dir / "t.txt"), "A         \n          \nB         \n");
  DestroyTask(task);
  Profile("MaxRecLen=10\nBOOLpadblanks=TRUE\nBOOLstripblanks=TRUE\n");
  task = Loaded("A  \nB\n");
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(SaveTask(task, SaveFor::Save), 0);
  EXPECT_EQ(ReadAll(dir / "t.txt"), "A\nB\n");
  DestroyTask(task);

  // Blanks past the record length are dropped; text there refuses the save.
  Profile("MaxRecLen=10\n");
  task = Loaded("A\nB\n");
  ASSERT_NE(task, nullptr);
  SetText(task, 1, "0123456789   ");
  EXPECT_EQ(SaveTask(task, SaveFor::Save), 0);
  EXPECT_EQ(ReadAll(dir / "t.txt"), "0123456789\nB\n");
  SetText(task, 2, "0123456789X");
  task->modified = true;
  ShownMessages().clear();
  task->mayEnd = true;
  EXPECT_EQ(SaveTask(task, SaveFor::Save), -1);
  EXPECT_EQ(ReadAll(dir / "t.txt"), "0123456789\nB\n");
  const std::string path = (dir / "t.txt").string();
  EXPECT_EQ(ShownMessages(),
            (std::vector<ShownMessage>{
                {"Line 2 is longer than the record length 10, '" + path + "' not written.", 1}}));
  EXPECT_EQ(task->modified, 1);
  EXPECT_EQ(task->mayEnd, 0);
  EXPECT_EQ(Entries(dir), Strings{"t.txt"});
}

// A file another program changed since the load or the last save is not
// written over, the first save included; nothing else keeps a save from
// writing, its own earlier save least of all.
TEST_F(FileSave, AFileChangedBehindTheEditorIsNotWrittenOver) {
  Profile("");
  const std::string path = (dir / "t.txt").string();
  const std::string refusal =
      path + " modified by other program, can not write under this name, use SAVEAS to save contents.";
  for (const char* lock : {"TRUE", "FALSE"}) {
    SCOPED_TRACE(lock);
    VarSetValue(s, "ZEDITWRITELOCK", lock);
    Task* task = Loaded("mine\n");
    ASSERT_NE(task, nullptr);
    ChangeBehindTheEditor(path, "theirs\n");
    ShownMessages().clear();
    task->mayEnd = true;
    EXPECT_EQ(SaveTask(task, SaveFor::Save), -1);
    EXPECT_EQ(ReadAll(path), "theirs\n");
    EXPECT_EQ(ShownMessages(), (std::vector<ShownMessage>{{refusal, 0}}));
    EXPECT_EQ(task->mayEnd, 0);
    EXPECT_EQ(task->modified, 1);
    DestroyTask(task);

    // Saved twice in a row by the editor itself.
    task = Loaded("mine\n");
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(SaveTask(task, SaveFor::Save), 0);
    SetText(task, 1, "again");
    task->modified = true;
    EXPECT_EQ(SaveTask(task, SaveFor::Save), 0);
    EXPECT_EQ(ReadAll(path), "again\n");
    // Another program replaces it by renaming a copy with the same size and time into place.
    const std::string copy = (dir / "copy").string();
    ASSERT_EQ(std::system(("cp -p '" + path + "' '" + copy + "' && mv '" + copy + "' '" + path + "'").c_str()), 0);
    ShownMessages().clear();
    EXPECT_EQ(SaveTask(task, SaveFor::Save), -1);
    EXPECT_EQ(ShownMessages(), (std::vector<ShownMessage>{{refusal, 0}}));
    // A file that is gone loses nothing by being written again.
    fs::remove(path);
    EXPECT_EQ(SaveTask(task, SaveFor::Save), 0);
    EXPECT_EQ(ReadAll(path), "again\n");
    DestroyTask(task);
  }
}

// The saved file takes the old one's place whole: its mode stays, a symbolic
// link stays a link to it, and the task holds the new file as it held the old.
TEST_F(FileSave, TheNewFileTakesTheOldOnesPlace) {
  Profile("");
  const std::string path = File("t.txt", "old\n");
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                            fs::perms::others_exec);
  Task* task = Open(path);
  ASSERT_NE(task, nullptr);
  ASSERT_TRUE(task->writeLock);
  const auto oldInode = TaskGetFile(task)->stream.Identity().inode;
  SetText(task, 1, "new");
  EXPECT_EQ(SaveTask(task, SaveFor::Save), 0);
  struct stat sb {};
  ASSERT_EQ(stat(path.c_str(), &sb), 0);
  EXPECT_EQ(sb.st_mode & 07777, 0641u);
  EXPECT_NE(sb.st_ino, oldInode);
  // Held again, and locked against other editing sessions.
  EXPECT_EQ(TaskGetFile(task)->stream.Identity().inode, sb.st_ino);
  EXPECT_EQ(TaskGetFile(task)->identity, TaskGetFile(task)->stream.Identity());
  EXPECT_EQ(TaskGetFile(task)->savedTime, static_cast<std::int64_t>(sb.st_mtime));
  HeldFile other;
  EXPECT_FALSE(other.Open(path, HeldFileMode::ReadWrite, true));
  EXPECT_EQ(errno, EWOULDBLOCK);
  DestroyTask(task);

  // Through a symbolic link: the link stays and the file it names is written.
  fs::create_directories(dir / "real");
  const std::string target = File("real/t.txt", "old\n");
  const std::string link = (dir / "link.txt").string();
  fs::create_symlink(target, link);
  task = Open(link);
  ASSERT_NE(task, nullptr);
  SetText(task, 1, "through the link");
  EXPECT_EQ(SaveTask(task, SaveFor::Save), 0);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadAll(target), "through the link\n");
  EXPECT_EQ(Entries(dir / "real"), Strings{"t.txt"});
}

// A save that fails says why and leaves the old file whole, the task modified,
// and END unable to end it.
TEST_F(FileSave, AFailedSaveLeavesTheOldFileWhole) {
  Profile("BOOLeofwrite=TRUE\n");
  std::string old;
  for (int i = 0; i < 20000; ++i) old += "record " + std::to_string(i) + "\n";
  const std::string path = (dir / "t.txt").string();
  SaveSetWriteHook(FailFrom);
  struct Case {
    const char* name;
    std::int64_t failFrom;
    std::string message;
  };
  const Case cases[] = {
      {"at the first write", 0, "File " + path + ", write error.\n\nNo space left on device"},
      {"in the middle", 100000, "File " + path + ", write error.\n\nNo space left on device"},
      {"at the end-of-file character", static_cast<std::int64_t>(old.size()),
       "'" + path + "' not written to disk.\n\nNo space left on device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Task* task = Loaded(old);
    ASSERT_NE(task, nullptr);
    g_failFrom = c.failFrom;
    task->mayEnd = true;
    ShownMessages().clear();
    EXPECT_EQ(SaveTask(task, SaveFor::Save), -1);
    EXPECT_EQ(ShownMessages(), (std::vector<ShownMessage>{{c.message, 1}}));
    EXPECT_TRUE(ReadAll(path) == old);  // no diff of a large file
    EXPECT_EQ(Entries(dir), Strings{"t.txt"});
    EXPECT_EQ(task->modified, 1);
    EXPECT_EQ(task->mayEnd, 0);
    g_failFrom = -1;
    DestroyTask(task);
  }
}

// A save that fails after its backup was readied leaves the backup before
// it as it was; the next save that succeeds replaces it. Beside the file (a
// second name of the old file), for a file with other links (a copy), and in
// a backup directory on another file system (a copy).
TEST_F(FileSave, AFailedSaveKeepsThePreviousBackup) {
  VarSetValue(s, "ZBACKUP", "ALWAYS");
  const std::string path = (dir / "t.txt").string();
  const fs::path other = MakeTempDir("/dev/shm/kov-backup-");
  struct stat here {}, there {};
  const bool otherFs = !other.empty() && stat(other.c_str(), &there) == 0 && stat(dir.c_str(), &here) == 0 &&
                       here.st_dev != there.st_dev;
  struct Case {
    const char* name;
    bool otherLink;
    std::string backupDirectory;
  };
  std::vector<Case> cases = {{"beside", false, ""}, {"written in place", true, ""}};
  if (otherFs) cases.push_back({"another file system", false, other.string()});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Profile(c.backupDirectory.empty() ? "" : "BackupPath=" + c.backupDirectory + "\n");
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().filename() != "profiles") fs::remove(e.path());
    const std::string backup = c.backupDirectory.empty() ? path + ".bak" : c.backupDirectory + "/t.txt";
    File("t.txt", "old\n");
    std::ofstream(backup) << "older\n";
    if (c.otherLink) fs::create_hard_link(path, dir / "other.txt");
    const Strings entries = Entries(dir);
    Task* task = Open(path);
    ASSERT_NE(task, nullptr);
    SetText(task, 1, "new");
    SaveSetWriteHook(FailFrom);
    g_failFrom = 0;
    EXPECT_EQ(SaveTask(task, SaveFor::Save), -1);
    g_failFrom = -1;
    EXPECT_EQ(ReadAll(path), "old\n");
    EXPECT_EQ(ReadAll(backup), "older\n");
    EXPECT_EQ(Entries(dir), entries);
    if (otherFs) {
      EXPECT_EQ(Entries(other), c.backupDirectory.empty() ? Strings{} : Strings{"t.txt"});
    }
    EXPECT_EQ(SaveTask(task, SaveFor::Save), 0);
    EXPECT_EQ(ReadAll(path), "new\n");
    EXPECT_EQ(ReadAll(backup), "old\n");
    EXPECT_EQ(Entries(dir), entries);
    DestroyTask(task);
    fs::remove(backup);
  }
  if (!other.empty()) fs::remove_all(other);
}

// The system's own refusal: writes past the file-size limit fail with EFBIG,
// as they would on a full disk, whether during the records or at the end.
TEST_F(FileSave, TheSystemRefusingWritesFailsTheSave) {
  Profile("");
  const std::string path = (dir / "t.txt").string();
  struct Case {
    std::size_t records;
    std::string message;
  };
  const Case cases[] = {
      {30000, "File " + path + ", write error.\n\nFile too large"},  // fails while the records are written
      {9000, "'" + path + "' not written to disk.\n\nFile too large"},  // fails when the last of them go out
  };
  for (const Case& c : cases) {
    std::string old;
    for (std::size_t i = 0; i < c.records; ++i) old += "0123456789\n";
    SCOPED_TRACE(old.size());
    Task* task = Loaded(old);
    ASSERT_NE(task, nullptr);
    ShownMessages().clear();
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit small = saved;
    small.rlim_cur = 90000;
    auto* previous = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    int rc = SaveTask(task, SaveFor::Save);
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previous);
    EXPECT_EQ(rc, -1);
    EXPECT_EQ(ShownMessages(), (std::vector<ShownMessage>{{c.message, 1}}));
    EXPECT_TRUE(ReadAll(path) == old);  // no diff of a large file
    EXPECT_EQ(Entries(dir), Strings{"t.txt"});
    DestroyTask(task);
  }

  // No file can be made where the file was: its directory is gone.
  fs::create_directories(dir / "gone");
  Task* task = Loaded("x\n", "gone/t.txt");
  ASSERT_NE(task, nullptr);
  TaskFileClose(task);
  fs::remove_all(dir / "gone");
  ShownMessages().clear();
  EXPECT_EQ(SaveTask(task, SaveFor::Save), -1);
  const std::string gone = (dir / "gone" / "t.txt").string();
  EXPECT_EQ(ShownMessages(),
            (std::vector<ShownMessage>{
                {"Unable to re-open '" + gone + "' for write, use SAVEAS to save.\n\nNo such file or directory", 1}}));
}

// Killed in the middle of a save, at a chosen point and at random ones: the
// file is the old one or a new one, never a mix, and its backup is always a
// whole earlier version. What the killed saves left behind goes with the next.
TEST_F(FileSave, AKilledSaveLeavesTheOldFileOrTheNew) {
  VarSetValue(s, "ZBACKUP", "ALWAYS");
  Profile("");
  std::string old;
  for (int i = 0; i < 100000; ++i) old += "old record number " + std::to_string(100000 + i) + "\n";
  const std::string path = (dir / "t.txt").string();
  Task* task = Loaded(old);
  ASSERT_NE(task, nullptr);
  // Two new versions of the same size, each recognisable by its letter.
  auto version = [&](char letter) {
    for (Line* l = TaskGetFirstLine(task); l; l = LineNext(l))
      if (LineGetType(l) == LineType::Data) std::memset(l->text, letter, 3);
  };
  auto expected = [&](char letter) {
    std::string text = old;
    for (std::size_t at = 0; at < text.size(); at = text.find('\n', at) + 1) std::memset(&text[at], letter, 3);
    return text;
  };

  g_killFrom = static_cast<std::int64_t>(old.size() / 2);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    version('n');
    SaveSetWriteHook(KillFrom);
    SaveTask(task, SaveFor::Save);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  EXPECT_TRUE(ReadAll(path) == old);  // no diff of a large file
  EXPECT_FALSE(fs::exists(path + ".bak"));  // it takes its name once the new file is in place

  const std::string first = expected('n'), second = expected('m');
  for (int delayMs : {5, 20, 45, 80}) {
    child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The session goes on from the file as the last child left it.
      TaskGetFile(task)->identity = FileIdentityAt(path).value_or(FileIdentity{});
      for (char letter = 'n';; letter = letter == 'n' ? 'm' : 'n') {
        version(letter);
        task->modified = true;
        if (SaveTask(task, SaveFor::Save) != 0) _exit(1);
      }
    }
    usleep(static_cast<useconds_t>(delayMs) * 1000);
    kill(child, SIGKILL);
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself";
    std::string now = ReadAll(path);
    EXPECT_TRUE(now == old || now == first || now == second) << "after " << delayMs << " ms: " << now.size();
    std::string backup = ReadAll(path + ".bak");
    EXPECT_TRUE(!fs::exists(path + ".bak") || backup == old || backup == first || backup == second)
        << "after " << delayMs << " ms";
  }
  TaskGetFile(task)->identity = FileIdentityAt(path).value_or(FileIdentity{});
  const std::string last = ReadAll(path);
  EXPECT_EQ(SaveTask(task, SaveFor::Save), 0);
  EXPECT_TRUE(ReadAll(path + ".bak") == last);
  EXPECT_EQ(Entries(dir), (Strings{"t.txt", "t.txt.bak"}));
}

// A file with other links is written in place, and no rename can give all
// its names new contents at once: a save killed in the middle of that write
// leaves part of the new text over the old. The whole old file is then kept
// beside it, whether a backup was asked for or not, and the next open of the
// file says so and where; the copy is the user's to remove.
TEST_F(FileSave, ASaveKilledWhileWritingInPlaceKeepsTheOldFileAndTheNextOpenSaysSo) {
  Profile("");
  std::string old;
  for (int i = 0; i < 20000; ++i) old += "old record number " + std::to_string(100000 + i) + "\n";
  const std::string path = File("t.txt", old);
  fs::create_hard_link(path, dir / "other.txt");
  pid_t child = 0;
  for (const char* zbackup : {"NEVER", "ALWAYS"}) {
    SCOPED_TRACE(zbackup);
    VarSetValue(s, "ZBACKUP", zbackup);
    Task* task = Open(path);
    ASSERT_NE(task, nullptr);
    for (Line* l = TaskGetFirstLine(task); l; l = LineNext(l))
      if (LineGetType(l) == LineType::Data) std::memset(l->text, 'n', 3);
    task->modified = true;
    child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      FileReplacementSetInPlaceHook([](std::size_t) { raise(SIGKILL); });
      SaveTask(task, SaveFor::Save);
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    DestroyTask(task);
    const std::string kept = path + ".kovkeep-" + std::to_string(child);
    EXPECT_TRUE(ReadAll(kept) == old);  // no diff of a large file
    EXPECT_TRUE(ReadAll(path) != old);  // cut off in the middle

    ShownMessages().clear();
    task = Open(path);
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(ShownMessages(), (std::vector<ShownMessage>{
                                   {"'" + path + "' may be incomplete: a save that wrote it in place was cut off. "
                                    "What it held before that save is kept in '" + kept + "'.", 1}}));
    DestroyTask(task);
    fs::remove(kept);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << old;
  }
  // Nothing to say of a file whose saves ended, nor of one that is not written in place.
  ShownMessages().clear();
  DestroyTask(Open(path));
  File("single.txt", "x\n");
  File("single.txt.kovkeep-" + std::to_string(child), "y\n");
  DestroyTask(Open((dir / "single.txt").string()));
  EXPECT_EQ(ShownMessages(), std::vector<ShownMessage>{});
}

// Backups go beside the file as <name>.bak, or into the directory the settings
// name for the file's directory, or into the profile's BackupPath.
TEST_F(FileSave, Backups) {
  fs::create_directories(dir / "bk");
  fs::create_directories(dir / "mapped");
  const std::string path = (dir / "t.txt").string();
  const std::string here = dir.string();
  struct Case {
    const char* name;
    const char* zbackup;
    std::string profile;
    std::vector<std::pair<std::string, std::string>> vars;
    std::string backup;  // where the old contents went, "" for nowhere
  };
  const Case cases[] = {
      {"FILEPROF without BOOLbackup", "FILEPROF", "BOOLbackup=FALSE\n", {}, ""},
      {"FILEPROF with BOOLbackup", "FILEPROF", "BOOLbackup=TRUE\n", {}, path + ".bak"},
      {"ALWAYS", "ALWAYS", "BOOLbackup=FALSE\n", {}, path + ".bak"},
      {"anything else", "NEVER", "BOOLbackup=TRUE\n", {}, ""},
      {"BackupPath", "ALWAYS", "BackupPath=" + here + "/bk\n", {}, here + "/bk/t.txt"},
      {"a mapping without TO is passed over",
       "ALWAYS",
       "BackupPath=" + here + "/bk/\n",
       {{"ZBACKUP.PATH.FROM.3", here}, {"ZBACKUP.PATH.FROM.5", here + "/"}, {"ZBACKUP.PATH.TO.5", here + "/mapped"}},
       here + "/mapped/t.txt"},
      {"a mapping of another directory", "ALWAYS", "",
       {{"ZBACKUP.PATH.FROM.1", here + "/bk"}, {"ZBACKUP.PATH.TO.1", here + "/mapped"}}, path + ".bak"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VarSetValue(s, "ZBACKUP", c.zbackup);
    for (int n = 1; n <= 14; ++n) {
      VarSetValue(s, "ZBACKUP.PATH.FROM." + std::to_string(n), "");
      VarSetValue(s, "ZBACKUP.PATH.TO." + std::to_string(n), "");
    }
    for (const auto& [name, value] : c.vars) VarSetValue(s, name, value);
    Profile(c.profile);
    for (const char* gone : {"t.txt.bak", "bk/t.txt", "mapped/t.txt"}) fs::remove(dir / gone);
    Task* task = Loaded("old\n");
    ASSERT_NE(task, nullptr);
    SetText(task, 1, "new");
    EXPECT_EQ(SaveTask(task, SaveFor::Save), 0);
    EXPECT_EQ(ReadAll(path), "new\n");
    for (const std::string& place : {path + ".bak", here + "/bk/t.txt", here + "/mapped/t.txt"})
      EXPECT_EQ(fs::exists(place), place == c.backup) << place;
    if (!c.backup.empty()) {
      EXPECT_EQ(ReadAll(c.backup), "old\n");
    }
    DestroyTask(task);
  }

  // A new file is empty when it is first saved: there is nothing to keep.
  VarSetValue(s, "ZBACKUP", "ALWAYS");
  Profile("");
  Task* task = Open((dir / "new.txt").string());
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(SaveTask(task, SaveFor::Save), 0);
  EXPECT_FALSE(fs::exists(dir / "new.txt.bak"));
  DestroyTask(task);
}

// The old file itself becomes the backup: its inode, contents, mode and time.
// Whatever is planted at the backup's name (a link to another file) is
// replaced, never written through; across file systems the backup is a copy.
TEST_F(FileSave, TheBackupIsTheOldFileAndNeverFollowsALink) {
  VarSetValue(s, "ZBACKUP", "ALWAYS");
  Profile("");
  const std::string path = File("t.txt", "old\n");
  const std::string victim = File("victim", "not to be touched\n");
  fs::create_symlink(victim, path + ".bak");
  struct stat before {};
  ASSERT_EQ(stat(path.c_str(), &before), 0);
  Task* task = Open(path);
  ASSERT_NE(task, nullptr);
  SetText(task, 1, "new");
  EXPECT_EQ(SaveTask(task, SaveFor::Save), 0);
  EXPECT_EQ(ReadAll(path), "new\n");
  EXPECT_EQ(ReadAll(victim), "not to be touched\n");
  EXPECT_FALSE(fs::is_symlink(path + ".bak"));
  EXPECT_EQ(ReadAll(path + ".bak"), "old\n");
  struct stat backup {};
  ASSERT_EQ(stat((path + ".bak").c_str(), &backup), 0);
  EXPECT_EQ(backup.st_ino, before.st_ino);
  EXPECT_EQ(backup.st_nlink, 1u);
  EXPECT_EQ(Entries(dir), (Strings{"t.txt", "t.txt.bak", "victim"}));
  DestroyTask(task);

  // A backup directory on another file system: a copy, with the old mode and time.
  const fs::path other = MakeTempDir("/dev/shm/kov-backup-");
  struct stat here {}, there {};
  if (other.empty() || stat(other.c_str(), &there) != 0 || stat(dir.c_str(), &here) != 0 ||
      here.st_dev == there.st_dev) {
    if (!other.empty()) fs::remove_all(other);
    GTEST_SKIP() << "no second file system for the backup";
  }
  const std::string otherVictim = (other / "victim").string();
  std::ofstream(otherVictim) << "not to be touched\n";
  fs::create_symlink(otherVictim, other / "t.txt");
  Profile("BackupPath=" + other.string() + "\n");
  fs::permissions(path, fs::perms(0640));
  struct timespec times[2] = {{0, UTIME_NOW}, {1234567890, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  task = Open(path);
  ASSERT_NE(task, nullptr);
  SetText(task, 1, "newer");
  EXPECT_EQ(SaveTask(task, SaveFor::Save), 0);
  EXPECT_EQ(ReadAll(path), "newer\n");
  EXPECT_EQ(ReadAll(otherVictim), "not to be touched\n");
  EXPECT_FALSE(fs::is_symlink(other / "t.txt"));
  EXPECT_EQ(ReadAll(other / "t.txt"), "new\n");
  ASSERT_EQ(stat((other / "t.txt").c_str(), &backup), 0);
  EXPECT_EQ(backup.st_mode & 07777, 0640u);
  EXPECT_EQ(backup.st_mtime, 1234567890);
  EXPECT_EQ(Entries(other), (Strings{"t.txt", "victim"}));
  fs::remove_all(other);
}

// A file with other links is written in place, so that every name shows the
// new text; the backup is then a copy. Without a backup asked for, the copy
// kept while the file is written goes again.
TEST_F(FileSave, AFileWithOtherLinksIsWrittenInPlace) {
  Profile("");
  for (const char* zbackup : {"ALWAYS", "NEVER"}) {
    SCOPED_TRACE(zbackup);
    VarSetValue(s, "ZBACKUP", zbackup);
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().filename() != "profiles") fs::remove(e.path());
    const std::string path = File("t.txt", "old\n");
    fs::create_hard_link(path, dir / "other.txt");
    fs::permissions(path, fs::perms(0604));
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    Task* task = Open(path);
    ASSERT_NE(task, nullptr);
    SetText(task, 1, "new text");
    EXPECT_EQ(SaveTask(task, SaveFor::Save), 0) << ::testing::PrintToString(ShownMessages());
    EXPECT_EQ(ReadAll(path), "new text\n");
    EXPECT_EQ(ReadAll(dir / "other.txt"), "new text\n");
    struct stat after {};
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_nlink, 2u);
    EXPECT_EQ(after.st_mode & 07777, 0604u);
    EXPECT_EQ(TaskGetFile(task)->identity, FileIdentityAt(path));
    if (std::string(zbackup) == "ALWAYS") {
      EXPECT_EQ(ReadAll(path + ".bak"), "old\n");
      EXPECT_EQ(Entries(dir), (Strings{"other.txt", "t.txt", "t.txt.bak"}));
    } else {
      EXPECT_EQ(Entries(dir), (Strings{"other.txt", "t.txt"}));
    }
    // Saved again: still the same file, nothing refused.
    SetText(task, 1, "again");
    task->modified = true;
    EXPECT_EQ(SaveTask(task, SaveFor::Save), 0);
    EXPECT_EQ(ReadAll(dir / "other.txt"), "again\n");
    DestroyTask(task);
  }
}

// A file this user may write but could not give a new file's owner: written
// in place, so that it keeps its owner. Only the superuser can set the scene.
TEST_F(FileSave, AFileOfAnotherOwnerKeepsItsOwner) {
  if (geteuid() != 0) GTEST_SKIP() << "needs the superuser to give a file away";
  VarSetValue(s, "ZBACKUP", "NEVER");
  Profile("");
  const std::string path = File("t.txt", "old\n");
  constexpr uid_t kOwner = 65534;
  constexpr uid_t kUser = 54321;
  ASSERT_EQ(chown(path.c_str(), kOwner, kOwner), 0);
  fs::permissions(path, fs::perms(0666));
  fs::permissions(dir, fs::perms(0777));
  struct stat before {};
  ASSERT_EQ(stat(path.c_str(), &before), 0);
  Task* task = Open(path);
  ASSERT_NE(task, nullptr);
  SetText(task, 1, "written by another user");
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (setgroups(0, nullptr) != 0 || setgid(kUser) != 0 || setuid(kUser) != 0) _exit(2);
    _exit(SaveTask(task, SaveFor::Save) == 0 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  struct stat after {};
  ASSERT_EQ(stat(path.c_str(), &after), 0);
  EXPECT_EQ(ReadAll(path), "written by another user\n");
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_uid, kOwner);
  EXPECT_EQ(after.st_gid, kOwner);
  EXPECT_EQ(Entries(dir), Strings{"t.txt"});
}

// The temporary files of saves killed in processes that are gone are removed
// by the next open or save of that file; those of live processes and of other
// files stay.
TEST_F(FileSave, TemporariesOfDeadSavesAreRemoved) {
  Profile("");
  pid_t gone = fork();
  ASSERT_GE(gone, 0);
  if (gone == 0) _exit(0);
  ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
  const std::string dead = ".t.txt.kovsave-" + std::to_string(gone) + "-AbC123";
  const std::string live = ".t.txt.kovsave-1-AbC123";
  const std::string other = ".u.txt.kovsave-" + std::to_string(gone) + "-AbC123";
  const std::string alike = ".t.txt.kovsave-" + std::to_string(gone) + "-AbC123.txt";
  for (const std::string& name : {dead, live, other, alike}) File(name, "left behind");
  Strings kept = {live, alike, other, "t.txt"};
  std::sort(kept.begin(), kept.end());

  Task* task = Loaded("old\n");
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(Entries(dir), kept);  // by the open
  File(dead, "left behind");
  SetText(task, 1, "new");
  EXPECT_EQ(SaveTask(task, SaveFor::Save), 0);  // by the save
  EXPECT_EQ(Entries(dir), kept);
}

TEST_F(FileSave, ABackupThatCannotBeMadeStopsTheSave) {
  VarSetValue(s, "ZBACKUP", "ALWAYS");
  const std::string path = (dir / "t.txt").string();
  const std::string missing = (dir / "missing").string();
  struct Case {
    std::string profile;
    std::vector<ShownMessage> messages;
  };
  const Case cases[] = {
      {"BackupPath=" + dir.string() + "\n",
       {{"Can not backup modified file, backup path is same as current path, use SAVEAS to save.", 1}}},
      {"BackupPath=" + missing + "\n",
       {{"Unable to copy modified file '" + path + "' to '" + missing +
             "/t.txt' for backup, use SAVEAS to save.\n\nNo such file or directory",
         1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.profile);
    Profile(c.profile);
    Task* task = Loaded("old\n");
    ASSERT_NE(task, nullptr);
    task->mayEnd = true;
    ShownMessages().clear();
    EXPECT_EQ(SaveTask(task, SaveFor::Save), -1);
    EXPECT_EQ(ShownMessages(), c.messages);
    EXPECT_EQ(ReadAll(path), "old\n");
    EXPECT_EQ(task->mayEnd, 0);
    DestroyTask(task);
  }
  // A .bak that cannot be written (a directory of that name).
  Profile("");
  fs::create_directories(path + ".bak");
  Task* task = Loaded("old\n");
  ASSERT_NE(task, nullptr);
  ShownMessages().clear();
  EXPECT_EQ(SaveTask(task, SaveFor::Save), -1);
  ASSERT_FALSE(ShownMessages().empty());
  EXPECT_EQ(ShownMessages().back(),
            (ShownMessage{"Unable to rename modified file to '" + path +
                              ".bak' for backup, use SAVEAS to save.\n\nIs a directory",
                          1}));
  EXPECT_EQ(ReadAll(path), "old\n");
}

// Another editing session that holds the file keeps this one from writing it.
TEST_F(FileSave, AFileHeldByAnotherSessionIsNotWritten) {
  VarSetValue(s, "ZEDITWRITELOCK", "FALSE");
  Profile("");
  Task* task = Loaded("old\n");
  ASSERT_NE(task, nullptr);
  const std::string path = (dir / "t.txt").string();
  HeldFile other;
  ASSERT_TRUE(other.Open(path, HeldFileMode::ReadWrite, true));
  ShownMessages().clear();
  EXPECT_EQ(SaveTask(task, SaveFor::Save), -1);
  EXPECT_EQ(ShownMessages(),
            (std::vector<ShownMessage>{{"Unable to re-open '" + path + "' for write, use SAVEAS to save.", 1}}));
  other.Close();
  EXPECT_EQ(SaveTask(task, SaveFor::Save), 0);
  // Without the write lock the task does not hold the file after the save.
  EXPECT_FALSE(TaskGetFile(task)->stream.IsOpen());
  EXPECT_TRUE(other.Open(path, HeldFileMode::ReadWrite, true));
}

TEST_F(FileSave, SaveDisabledKeepsTheChanges) {
  Profile("");
  const std::string path = File("t.txt", "old\n");
  Task* task = Open(path, 1);
  ASSERT_NE(task, nullptr);
  task->modified = true;
  ShownMessages().clear();
  EXPECT_EQ(SaveTask(task, SaveFor::Save), -1);
  EXPECT_EQ(ShownMessages(), (std::vector<ShownMessage>{{"SAVE disabled, file not written", 1}}));
  EXPECT_EQ(task->modified, 1);

  ShownMessages().clear();
  DestroyTask(task);
  task = Loaded("old\n");
  EXPECT_EQ(SaveCommand(task, "other.txt"), -1);
  EXPECT_EQ(ShownMessages(),
            (std::vector<ShownMessage>{{"SAVE does not take parameters. Use SAVEAS to save under new name.", 1}}));
  EXPECT_EQ(SaveCommand(task, ""), 0);
  EXPECT_EQ(task->modified, 0);
}

// Numbering of the whole file before every save, with automatic full numbering.
TEST_F(FileSave, AutomaticFullNumbering) {
  Profile("NumberType=STANDARD\nNumberAuto=Full\n");
  Task* task = Loaded("A\nB\n");
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(SaveTask(task, SaveFor::Save), 0);
  EXPECT_EQ(ReadAll(dir / "t.txt"), "A" + std::string(71, ' ') + "00000100\nB" + std::string(71, ' ') + "00000200\n");
}

// The exit macro runs before the save; while it does, neither END nor a second
// save of the task can run, and a macro lying beside the file never runs.
TEST_F(FileSave, TheExitMacro) {
  Profile("");
  File("NEAR.C", "void main() {}\n");
  Task* task = Loaded("old\n");
  ASSERT_NE(task, nullptr);
  VarSetValue(s, "ZXMACRO", "near");
  ShownMessages().clear();
  EXPECT_EQ(SaveTask(task, SaveFor::Save), 0);
  ASSERT_EQ(ShownMessages().size(), 2u);
  EXPECT_EQ(ShownMessages()[0],
            (ShownMessage{"Exit macro 'near' not run: macros that run by themselves are taken only from ZPATH.MACROS.",
                          1}));

  // As the exit macro sees the task.
  VarSetValue(s, "ZXMACRO", "");
  SetText(task, 1, "new");
  task->modified = true;
  task->saving = true;
  ShownMessages().clear();
  EXPECT_EQ(SaveTask(task, SaveFor::Save), 0);  // left to the save that runs
  EXPECT_EQ(ReadAll(dir / "t.txt"), "old\n");
  EXPECT_EQ(EndTask(task), 0);
  EXPECT_TRUE(SessionHasTask(s, task));
  EXPECT_EQ(SaveAsCommand(task, (dir / "u.txt").string()), -1);
  EXPECT_FALSE(fs::exists(dir / "u.txt"));
  const std::string path = (dir / "t.txt").string();
  EXPECT_EQ(ShownMessages(), (std::vector<ShownMessage>{{"END ignored: " + path + " is being saved.", 1},
                                                        {"SAVEAS ignored: " + path + " is being saved.", 1}}));
  task->saving = false;
  EXPECT_EQ(SaveTask(task, SaveFor::Save), 0);
  EXPECT_EQ(task->saving, 0);
  EXPECT_EQ(ReadAll(dir / "t.txt"), "new\n");
}

// END saves a modified task when it does not ask; a failed save keeps the
// task. CANCEL clears the modified flag first: the task ends unsaved.
TEST_F(FileSave, EndAndCancel) {
  s->quiet = true;
  Profile("");
  const std::string path = (dir / "t.txt").string();
  Task* task = Loaded("old\n");
  ASSERT_NE(task, nullptr);
  SetText(task, 1, "ended");
  SaveSetWriteHook(FailFrom);
  g_failFrom = 0;
  EXPECT_EQ(EndTask(task), 0);
  EXPECT_EQ(ReadAll(path), "old\n");
  g_failFrom = -1;
  EXPECT_EQ(EndTask(task), 1);
  EXPECT_EQ(ReadAll(path), "ended\n");

  task = Loaded("old\n");
  ASSERT_NE(task, nullptr);
  SetText(task, 1, "cancelled");
  task->modified = false;
  EXPECT_EQ(EndTask(task), 1);
  EXPECT_EQ(ReadAll(path), "old\n");
}

// SAVEAS: the task takes the new name and is saved under it.
TEST_F(FileSave, SaveAsTakesTheNewName) {
  Profile("");
  fs::create_directories(dir / "sub");
  const std::string path = File("t.txt", "old\n");
  Task* task = Open(path, 1);  // a browse task becomes an edit task
  ASSERT_NE(task, nullptr);
  VarSetValue(s, "ZLCMDCOLS.EDIT", "6");
  const std::string target = (dir / "sub" / "new.txt").string();
  ShownMessages().clear();
  EXPECT_EQ(SaveAsCommand(task, target), 0);
  EXPECT_EQ(ShownMessages(), (std::vector<ShownMessage>{{"File saved", 0}}));
  EXPECT_EQ(ReadAll(target), "old\n");
  EXPECT_EQ(ReadAll(path), "old\n");
  EXPECT_EQ(TaskGetPath(task), target);
  EXPECT_EQ(TaskDirectory(task), (dir / "sub").string() + "/");
  EXPECT_EQ(TaskDisplayName(task), "new.txt");
  EXPECT_EQ(task->browse, 0);
  EXPECT_EQ(task->saveEnabled, 1);
  EXPECT_EQ(task->prefixWidth, 6);
  EXPECT_EQ(VarGetValue(s, "ZDSN"), target);
  // Held (and locked) under the new name.
  EXPECT_TRUE(TaskGetFile(task)->stream.IsLocked());
  EXPECT_EQ(TaskGetFile(task)->stream.Identity(), FileIdentityAt(target));

  // A bare name goes into ZDSNPATH; the task goes on under it.
  SetText(task, 1, "bare");
  EXPECT_EQ(SaveAsCommand(task, "bare.txt"), 0);
  EXPECT_EQ(ReadAll(dir / "sub" / "bare.txt"), "bare\n");
  EXPECT_EQ(ReadAll(target), "old\n");
  SetText(task, 1, "again");
  EXPECT_EQ(SaveTask(task, SaveFor::Save), 0);
  EXPECT_EQ(ReadAll(dir / "sub" / "bare.txt"), "again\n");
}

TEST_F(FileSave, SaveAsRefusals) {
  Profile("");
  const std::string path = File("t.txt", "old\n");
  File("exists.txt", "keep\n");
  fs::create_directories(dir / "d.txt");
  Task* task = Loaded("old\n");
  ASSERT_NE(task, nullptr);
  SetText(task, 1, "new");
  struct Case {
    std::string operand;
    std::string message;  // "" when none is shown
  };
  const Case cases[] = {
      {(dir / "d.txt").string(), "Target file is a directory, please provide file name."},
      // No screen to answer on: the question is cancelled.
      {(dir / "exists.txt").string(), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operand);
    ShownMessages().clear();
    EXPECT_EQ(SaveAsCommand(task, c.operand), -1);
    const std::vector<ShownMessage> expected =
        c.message.empty() ? std::vector<ShownMessage>{} : std::vector<ShownMessage>{{c.message, 1}};
    EXPECT_EQ(ShownMessages(), expected);
    EXPECT_EQ(TaskGetPath(task), path);
    EXPECT_EQ(task->modified, 1);
  }
  EXPECT_EQ(ReadAll(dir / "exists.txt"), "keep\n");
  EXPECT_EQ(ReadAll(path), "old\n");

  // Another file type: refused before anything is touched.
  VarSetValue(s, "ZPROFILE", "");
  std::ofstream(dir / "profiles" / "TXT.fp") << "Recfm=Variable\n";
  std::ofstream(dir / "profiles" / "COB.fp") << "Recfm=Variable\n";
  DestroyTask(task);
  task = Loaded("old\n");
  ASSERT_NE(task, nullptr);
  ASSERT_EQ(TaskFileProfileName(task), "TXT");
  ShownMessages().clear();
  EXPECT_EQ(SaveAsCommand(task, (dir / "exists.cob").string()), -1);
  EXPECT_EQ(ShownMessages(),
            (std::vector<ShownMessage>{{"Not allowed to specify different file type, use rename.", 1}}));
  EXPECT_EQ(TaskGetPath(task), path);
}

// With a screen the question can be answered: OK replaces the file that is
// there, once the new one is complete.
class SaveAsAnswered : public SaveFixture<ScreenTaskFixture> {
 protected:
  void SetUp() override {
    SaveFixture::SetUp();
    OpenMainWindow();
  }
};

TEST_F(SaveAsAnswered, OkReplacesTheExistingFile) {
  Profile("");
  const std::string target = File("exists.txt", "keep\n");
  Task* task = Loaded("mine\n");
  ASSERT_NE(task, nullptr);
  Answer('o');
  EXPECT_EQ(SaveAsCommand(task, target), 0);
  EXPECT_EQ(ReadAll(target), "mine\n");
  EXPECT_EQ(ReadAll(dir / "t.txt"), "mine\n");
  EXPECT_EQ(TaskGetPath(task), target);
  EXPECT_EQ(WinGetText(s->mainWindow), "exists.txt (" + dir.string() + ")");

  // Held by another editing session: not this one's to replace.
  const std::string held = File("held.txt", "theirs\n");
  HeldFile other;
  ASSERT_TRUE(other.Open(held, HeldFileMode::ReadWrite, true));
  ShownMessages().clear();
  Answer('o');
  EXPECT_EQ(SaveAsCommand(task, held), -1);
  EXPECT_EQ(ShownMessages(), (std::vector<ShownMessage>{{"Unable to delete existing file.", 1}}));
  EXPECT_EQ(ReadAll(held), "theirs\n");
  EXPECT_EQ(TaskGetPath(task), target);
}

}  // namespace

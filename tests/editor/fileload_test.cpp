// Loading files into tasks: record terminators, the end-of-file character,
// record formats V and F, character sets, tabs, blanks, long records, chunked
// loading, and the ways an open can fail.
#include "document/fileload.h"
#include "editor/taskload.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "core/mainwnd.h"
#include "editor/filesave.h"
#include "task_fixture.h"

namespace {

using Strings = std::vector<std::string>;

class FileLoad : public TaskFixture {};

TEST_F(FileLoad, RecordTerminators) {
  struct Case {
    std::string bytes;
    Strings lines;
    std::string terminator;
  };
  const Case cases[] = {
      {"A\r\nB\nC", {"A", "B", "C"}, "CR+LF"},
      {"ONE", {"ONE"}, ""},
      {"\r\r\n", {"", ""}, "CR"},  // the second CR is read again as the start of CR LF
      {"A\r\fB\n", {"A", "\fB"}, "LF"},  // the form feed begins the next record
      {"A\nB\r", {"A", "B"}, "LF"},      // a CR at the very end names no terminator
      {"A\r", {"A"}, ""},
      {"A\n", {"A"}, "LF"},  // a terminator at the end adds no record
      {"\n\n", {"", ""}, "LF"},
      {"A\rB\rC", {"A", "B", "C"}, "CR"},
      {"A\nB\r\nC\rD", {"A", "B", "C", "D"}, "LF"},
      {std::string("A\0B\n\0", 5), {std::string("A\0B", 3), std::string(1, '\0')}, "LF"},  // NUL is data
  };
  Profile("");
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.bytes));
    Task* task = Open(File("t.txt", c.bytes));
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(Texts(task), c.lines);
    EXPECT_EQ(TaskGetFile(task)->terminator, c.terminator);
    EXPECT_EQ(CountOfType(task, LineType::BottomOfFile), 1);
    EXPECT_EQ(LineGetType(TaskGetFirstLine(task)), LineType::TopOfFile);
    DestroyTask(task);
  }
  EXPECT_EQ(ShownMessages(), std::vector<ShownMessage>{});
}

// A CR LF whose two bytes come in two reads is one terminator.
TEST_F(FileLoad, CrLfSplitAcrossReads) {
  Profile("MaxRecLen=64000\n");
  std::string first(40000, 'a');
  std::string second(kLoadReadBuffer - 1 - (40000 + 1), 'b');
  std::string bytes = first + "\n" + second + "\r\nC\r";
  ASSERT_EQ(bytes[kLoadReadBuffer - 1], '\r');
  ASSERT_EQ(bytes[kLoadReadBuffer], '\n');
  Task* task = Open(File("t.txt", bytes + "\rD"));
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(Texts(task), (Strings{first, second, "C", "", "D"}));
  EXPECT_EQ(Ordinals(task), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(FileLoad, EndOfFileCharacter) {
  const std::string bytes = "A\nB\x1A" "C\nD";
  Profile("BOOLeofread=TRUE\n");
  Task* task = Open(File("t.txt", bytes));
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(Texts(task), (Strings{"A", "B"}));
  DestroyTask(task);

  Profile("BOOLeofread=FALSE\n");
  task = Open(File("t.txt", bytes));
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(Texts(task), (Strings{"A", "B\x1A" "C", "D"}));
}

TEST_F(FileLoad, LongRecords) {
  const std::string x100(100, 'x');
  const std::string y200(200, 'y');
  struct Case {
    const char* name;
    std::string profile;
    std::string profileName;
    std::string bytes;
    Strings lines;
    std::vector<int> ordinals;
    std::vector<ShownMessage> messages;
  };
  const std::string folded1 = "Long rec folded at max rec len: 1 times";
  const std::string path = (dir / "t.txt").string();
  const std::string increased = "File '" + path +
                                "' has record which exceeds 'MaxRecordLength'.\n\nIncreased 'MaxRecordLength' "
                                "to 100 in file profile T.";
  const Case cases[] = {
      {"fold", "", "T", x100 + "\nB", {std::string(80, 'x'), std::string(20, 'x'), "B"}, {1, 2, 3}, {{folded1, 0}}},
      {"COBOL fold", "NumberType=COBOL\nOffset=6\n", "COB", x100, {std::string(80, 'x'), "      " + std::string(20, 'x')}, {1, 2},
       {{folded1, 0}}},
      // Nothing of a long COBOL record is dropped: each continuation holds 74 characters.
      {"COBOL fold of 200", "NumberType=COBOL\nOffset=6\n", "CBL", y200,
       {std::string(80, 'y'), "      " + std::string(74, 'y'), "      " + std::string(46, 'y')}, {1, 2, 3},
       {{"Long rec folded at max rec len: 2 times", 0}}},
      {"truncate", "BOOLtruncate=TRUE\n", "T", x100 + "\n" + x100, {std::string(80, 'x'), std::string(80, 'x')}, {1, 2},
       {{"Long rec truncated at max rec len: 2 times", 0}}},
      {"increase", "BOOLautoincreasereclen=TRUE\nBOOLautoincreasenotify=FALSE\n", "T", x100 + "\nB", {x100, "B"},
       {1, 2}, {}},
      {"increase and tell", "BOOLautoincreasereclen=TRUE\nBOOLautoincreasenotify=TRUE\n", "T", "B\n" + x100,
       {"B", x100}, {1, 2}, {{increased, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShownMessages().clear();
    Profile(c.profile, c.profileName);
    Task* task = Open(File("t.txt", c.bytes));
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(Texts(task), c.lines);
    EXPECT_EQ(Ordinals(task), c.ordinals);
    EXPECT_EQ(ShownMessages(), c.messages);
    DestroyTask(task);
  }
}

// The longer record length goes into the profile, and the right bound with it
// when it stood at the old length.
TEST_F(FileLoad, IncreasedRecordLengthIsWrittenToTheProfile) {
  Profile("BOOLautoincreasereclen=TRUE\nBounds=1,80\n");
  Task* task = Open(File("t.txt", std::string(120, 'x') + "\n" + std::string(90, 'x')));
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(TaskGetMaxRecLen(task), 120);
  EXPECT_EQ(TaskGetBoundsRight(task), 120);
  EXPECT_NE(ProfileFile().find("MaxRecLen=120"), std::string::npos) << ProfileFile();
  EXPECT_NE(ProfileFile().find("Bounds=1,120"), std::string::npos) << ProfileFile();
}

TEST_F(FileLoad, TabExpansionAndBlanks) {
  struct Case {
    std::string profile;
    std::string bytes;
    Strings lines;
    std::vector<ShownMessage> messages;
  };
  const Case cases[] = {
      {"TabsIn=8\n", "\tx", {std::string(8, ' ') + "x"}, {}},
      {"TabsIn=4\n", "ab\tc\td\n\t\te", {"ab  c   d", std::string(8, ' ') + "e"}, {}},
      {"TabsIn=0\n", "a\tb", {"a\tb"}, {}},
      // Expanded past the record length, the record is folded like any long record.
      {"TabsIn=8\nMaxRecLen=10\n", "\t\tabc", {std::string(10, ' '), "      abc"},
       {{"Long rec folded at max rec len: 1 times", 0}}},
      {"TabsIn=8\nMaxRecLen=10\nBOOLtruncate=TRUE\n", "\t\tabc", {std::string(10, ' ')},
       {{"Long rec truncated at max rec len: 1 times", 0}}},
      {"BOOLstripblanks=TRUE\n", "ab  \n   \nc", {"ab", "", "c"}, {}},
      {"BOOLstripblanks=TRUE\nTabsIn=4\n", "a\t\n", {"a"}, {}},
      {"MaxRecLen=8\nBOOLpadblanks=TRUE\n", "ab\n\n", {"ab      ", "        "}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.profile + ::testing::PrintToString(c.bytes));
    ShownMessages().clear();
    Profile(c.profile);
    Task* task = Open(File("t.txt", c.bytes));
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(Texts(task), c.lines);
    EXPECT_EQ(ShownMessages(), c.messages);
    DestroyTask(task);
  }
}

TEST_F(FileLoad, PaddedLinesAreMarked) {
  Profile("MaxRecLen=8\nBOOLpadblanks=TRUE\n");
  Task* task = Open(File("t.txt", "ab  \n"));
  ASSERT_NE(task, nullptr);
  Line* line = TaskGetDataLine(task, 1);
  EXPECT_TRUE(LineIsPadded(line));
  EXPECT_TRUE(task->paddedLines);
  LineTrimForVariable(task, line);
  EXPECT_EQ(std::string(LineView(line)), "ab  ");  // the record's own blanks stay
}

// No record longer than 64,000 bytes exists in a task: the rest continues as
// the next record, which the user is told of as of a fold.
TEST_F(FileLoad, RecordsOfTheLongestLength) {
  Profile("MaxRecLen=64000\n");
  Task* task = Open(File("t.txt", std::string(64005, 'x') + "\n" + std::string(64000, 'y') + "\nz"));
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(Texts(task), (Strings{std::string(64000, 'x'), std::string(5, 'x'), std::string(64000, 'y'), "z"}));
  EXPECT_EQ(ShownMessages(), (std::vector<ShownMessage>{{"Long rec folded at max rec len: 1 times", 0}}));
}

TEST_F(FileLoad, FixedRecords) {
  Profile("Recfm=Fixed\n");
  std::string bytes = std::string(78, 'a') + "\r\n" + std::string(80, 'b') + "0123456789";
  Task* task = Open(File("t.dat", bytes));
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(Texts(task), (Strings{std::string(78, 'a') + "\r\n", std::string(80, 'b'), "0123456789" + std::string(70, ' ')}));
  EXPECT_EQ(ShownMessages(), (std::vector<ShownMessage>{{"Last rec short, padded to max rec len", 0}}));
  DestroyTask(task);

  // An EBCDIC record is padded with the EBCDIC blank before it is translated.
  ShownMessages().clear();
  Profile("Recfm=Fixed\nMaxRecLen=8\nCharsetFile=EBCDIC\nCharsetDisplay=ASCII-ISO8859\n");
  task = Open(File("t.dat", "\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xC1\xC2"));
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(Texts(task), (Strings{"ABCDEFGH", "AB      "}));
  EXPECT_EQ(ShownMessages(), (std::vector<ShownMessage>{{"Last rec short, padded to max rec len", 0}}));
}

// Blocks hold a whole number of records between 4,096 and 65,536 bytes.
TEST_F(FileLoad, FixedBlocksLoadAWholeBlockPerChunk) {
  VarSetValue(s, "ZEDITVIRTUALLOAD", "TRUE");
  struct Case {
    int recLen;
    int perChunk;
  };
  for (const Case c : {Case{10, 409}, Case{100, 120}, Case{1000, 65}, Case{64000, 1}}) {
    SCOPED_TRACE(c.recLen);
    Profile("Recfm=Fixed\nMaxRecLen=" + std::to_string(c.recLen) + "\n");
    // Two full blocks and a short record.
    Task* task = Open(File("t.dat", std::string(static_cast<std::size_t>(c.recLen) * c.perChunk * 2 + 5, 'r')));
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(Texts(task).size(), static_cast<std::size_t>(c.perChunk));
    EXPECT_EQ(LoadNextChunk(task), 1);
    EXPECT_EQ(Texts(task).size(), static_cast<std::size_t>(c.perChunk * 2));
    EXPECT_EQ(LoadNextChunk(task), 0);
    EXPECT_EQ(Texts(task).size(), static_cast<std::size_t>(c.perChunk * 2 + 1));
    EXPECT_EQ(CountOfType(task, LineType::BottomOfFile), 1);
    DestroyTask(task);
  }
}

TEST_F(FileLoad, EbcdicRecordsAreTranslatedForDisplay) {
  Profile("CharsetFile=EBCDIC\nCharsetDisplay=ASCII-ISO8859\n");
  // 0x25 is the EBCDIC line feed; as a record terminator only 0x0A counts.
  Task* task = Open(File("t.txt", "\xC1\x40\x81\n\xF1\xF2\n"));
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(Texts(task), (Strings{"A a", "12"}));
  EXPECT_EQ(ShownMessages(), std::vector<ShownMessage>{});
  DestroyTask(task);

  // Codes without an equivalent are reported once for the file.
  Task* other = Open(File("u.txt", "\xC1\x21\n\x22\n"));
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(Texts(other).size(), 2u);
  ASSERT_EQ(ShownMessages().size(), 1u);
  EXPECT_EQ(ShownMessages()[0].popup, 1);
  EXPECT_NE(ShownMessages()[0].text.find((dir / "u.txt").string()), std::string::npos) << ShownMessages()[0];
}

std::string NumberedRecords(int count) {
  std::string bytes;
  for (int i = 1; i <= count; ++i) bytes += "record " + std::to_string(i) + "\n";
  return bytes;
}

TEST_F(FileLoad, VirtualLoadReadsChunksOnDemand) {
  VarSetValue(s, "ZEDITVIRTUALLOAD", "TRUE");
  Profile("");
  const std::string path = File("t.txt", NumberedRecords(300) + std::string(20, '\r') + "last");
  Task* task = Open(path);
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(Texts(task).size(), static_cast<std::size_t>(kLoadChunkRecords));
  EXPECT_EQ(CountOfType(task, LineType::BottomOfFile), 0);
  EXPECT_EQ(LoadNextChunk(task), 1);
  EXPECT_EQ(Texts(task).size(), 240u);
  // Records ended by a lone CR do not count toward a chunk.
  EXPECT_EQ(LoadNextChunk(task), 0);
  EXPECT_EQ(Texts(task).size(), 321u);
  EXPECT_EQ(Texts(task).back(), "last");
  EXPECT_EQ(CountOfType(task, LineType::BottomOfFile), 1);
  EXPECT_EQ(LoadNextChunk(task), 0);
  EXPECT_EQ(CountOfType(task, LineType::BottomOfFile), 1);
  // The file stays held: another edit of it cannot write it.
  EXPECT_TRUE(TaskGetFile(task)->stream.IsOpen());
  Task* second = Open(path);
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(second->saveEnabled);
}

TEST_F(FileLoad, ChunkedLoadOfALargeFile) {
  VarSetValue(s, "ZEDITVIRTUALLOAD", "TRUE");
  Profile("");
  constexpr int kRecords = 100000;
  Task* task = Open(File("big.txt", NumberedRecords(kRecords)));
  ASSERT_NE(task, nullptr);
  int chunks = 1;  // the first came with the open
  while (LoadNextChunk(task) == 1) ++chunks;
  EXPECT_EQ(chunks + 1, (kRecords + kLoadChunkRecords - 1) / kLoadChunkRecords);  // the last one ended the file
  int n = 0;
  bool inOrder = true;
  for (Line* l = TaskGetFirstLine(task); l; l = LineNext(l)) {
    if (LineGetType(l) != LineType::Data) continue;
    ++n;
    inOrder = inOrder && LineGetNumber(l) == n && LineView(l) == "record " + std::to_string(n);
  }
  EXPECT_EQ(n, kRecords);
  EXPECT_TRUE(inOrder);
  EXPECT_EQ(LineGetType(TaskGetLastLine(task)), LineType::BottomOfFile);
  EXPECT_EQ(CountOfType(task, LineType::BottomOfFile), 1);
}

// What the file holds beyond a failed read is unknown: the task keeps what it
// read, says so, and will not write the file from it.
TEST_F(FileLoad, AReadErrorIsNotTheEndOfTheFile) {
  VarSetValue(s, "ZEDITVIRTUALLOAD", "TRUE");
  Profile("");
  const std::string path = File("t.txt", NumberedRecords(20000));
  Task* task = Open(path);
  ASSERT_NE(task, nullptr);
  ASSERT_TRUE(task->saveEnabled);
  // Reads of the task's descriptor fail from now on.
  int fd = -1;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    if (std::filesystem::read_symlink(entry.path(), ec) == path) fd = std::stoi(entry.path().filename());
  }
  ASSERT_GE(fd, 0);
  int directory = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_EQ(dup2(directory, fd), fd);
  close(directory);

  ShownMessages().clear();
  int more = 1;
  for (int i = 0; i < 1000 && more == 1; ++i) more = LoadNextChunk(task);
  EXPECT_EQ(more, 0);
  EXPECT_EQ(ShownMessages(), (std::vector<ShownMessage>{
                                 {"Error reading '" + path + "', rest of file not loaded, SAVE disabled.", 1}}));
  EXPECT_FALSE(task->saveEnabled);
  EXPECT_LT(Texts(task).size(), 20000u);
  EXPECT_EQ(CountOfType(task, LineType::BottomOfFile), 1);
  EXPECT_FALSE(TaskGetFile(task)->stream.IsOpen());
  EXPECT_EQ(LoadNextChunk(task), 0);
}

TEST_F(FileLoad, OpenFailures) {
  Profile("");
  File("plain.txt", "x\n");
  std::filesystem::create_directories(dir / "sub");
  struct Case {
    std::string path;
    int browse;
    std::string message;
  };
  const std::string d = dir.string();
  const Case cases[] = {
      {d + "/missing.txt", 1, "Unable to BROWSE, '" + d + "/missing.txt' does not exist or has length 0."},
      {File("empty.txt", ""), 1, "Unable to BROWSE, '" + d + "/empty.txt' does not exist or has length 0."},
      {d + "/plain.txt/x", 0, "'" + d + "/plain.txt/x' access denied."},
      {d + "/sub", 0, "'" + d + "/sub' exists but unable to open."},
      {d + "/sub", 1, "'" + d + "/sub' exists but unable to open for BROWSE."},
      {d + "/nodir/new.txt", 0, "Unable to open new file '" + d + "/nodir/new.txt'."},
      {File("emptyro.txt", ""), 0, "Unable to open new file '" + d + "/emptyro.txt'."},
      {d + "/dangling.txt", 0, "'" + d + "/dangling.txt' is a symbolic link to a file that does not exist."},
  };
  std::filesystem::permissions(d + "/emptyro.txt", std::filesystem::perms::owner_read);
  std::filesystem::create_symlink(d + "/target.txt", d + "/dangling.txt");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    ShownMessages().clear();
    EXPECT_EQ(Open(c.path, c.browse), nullptr);
    EXPECT_EQ(ShownMessages(), (std::vector<ShownMessage>{{c.message, 1}}));
    EXPECT_EQ(SessionGetCurrentTask(s), nullptr);
  }
  EXPECT_FALSE(std::filesystem::exists(d + "/target.txt"));  // nothing made through the link
}

// A new file is made only by its first save: a task ended without one leaves
// nothing behind, and a saved one stays, empty or not.
TEST_F(FileLoad, NewAndEmptyFilesOpenForEdit) {
  s->quiet = true;
  Profile("");
  const std::string path = (dir / "new.txt").string();
  Task* task = Open(path);
  ASSERT_NE(task, nullptr);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(EndTask(task), 1);
  EXPECT_FALSE(std::filesystem::exists(path));
  task = Open(path);
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(SaveTask(task, SaveFor::Save), 0);
  EXPECT_EQ(EndTask(task), 1);
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(std::filesystem::file_size(path), 0u);
  std::filesystem::remove(path);
  ShownMessages().clear();

  task = Open(path);
  ASSERT_NE(task, nullptr);
  EXPECT_TRUE(task->newFile);
  EXPECT_TRUE(task->saveEnabled);
  EXPECT_TRUE(Texts(task).empty());
  EXPECT_EQ(CountOfType(task, LineType::BottomOfFile), 1);

  Task* empty = Open(File("empty.txt", ""));
  ASSERT_NE(empty, nullptr);
  EXPECT_FALSE(empty->newFile);
  EXPECT_TRUE(empty->saveEnabled);
  EXPECT_EQ(ShownMessages(), std::vector<ShownMessage>{});
}

TEST_F(FileLoad, ReadOnlyFilesLoadWithSaveDisabled) {
  Profile("");
  const std::string path = File("ro.txt", "a\nb\n");
  std::filesystem::permissions(path, std::filesystem::perms::owner_read);
  Task* task = Open(path);
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(Texts(task), (Strings{"a", "b"}));
  EXPECT_FALSE(task->saveEnabled);
  EXPECT_FALSE(TaskGetFile(task)->stream.IsOpen());
  EXPECT_EQ(ShownMessages(), (std::vector<ShownMessage>{{"'ro.txt' WRITE access denied, SAVE disabled", 0}}));

  Task* browse = Open(path, 1);
  ASSERT_NE(browse, nullptr);
  EXPECT_TRUE(browse->browse);
  EXPECT_FALSE(browse->saveEnabled);
}

// The write lock keeps the file from other editing sessions while the task
// lives; without it the file is held only while it is loaded.
TEST_F(FileLoad, WriteLock) {
  Profile("");
  const std::string path = File("t.txt", "a\n");
  Task* first = Open(path);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->writeLock);
  EXPECT_TRUE(TaskGetFile(first)->stream.IsLocked());
  EXPECT_EQ(TaskGetFile(first)->identity.size, 2u);
  Task* second = Open(path);
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(second->saveEnabled);
  EXPECT_EQ(ShownMessages(), (std::vector<ShownMessage>{{"'t.txt' WRITE access denied, SAVE disabled", 0}}));
  DestroyTask(second);
  DestroyTask(first);

  VarSetValue(s, "ZEDITWRITELOCK", "FALSE");
  ShownMessages().clear();
  first = Open(path);
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(TaskGetFile(first)->stream.IsOpen());
  second = Open(path);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->saveEnabled);
  EXPECT_EQ(ShownMessages(), std::vector<ShownMessage>{});
}

TEST_F(FileLoad, CapsAuto) {
  struct Case {
    std::string bytes;
    int caps;
  };
  const Case cases[] = {{"ABC\n123\n", 1}, {"123 +-\n", 0}, {"ABC\nx\n", 0}, {"", 0}};
  Profile("CapsMode=AUTO\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    ShownMessages().clear();
    Task* task = Open(File("t.txt", c.bytes));
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(TaskGetFileProfile(task)->caps, c.caps);
    std::vector<ShownMessage> expected;
    if (c.caps) expected.push_back({"All alpha characters are upcase, CAPS set ON.", 0});
    EXPECT_EQ(ShownMessages(), expected);
    DestroyTask(task);
  }
  // A browse task never looks.
  Task* task = Open(File("t.txt", "ABC\n"), 1);
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(TaskGetFileProfile(task)->caps, 0);
}

TEST_F(FileLoad, SequenceNumbersAreChecked) {
  const std::string profile = "NumberType=STANDARD\nNumberAuto=Incr\n";
  const std::string pad(72, ' ');
  struct Case {
    std::string bytes;
    bool valid;
  };
  const Case cases[] = {
      {pad + "00000100\n" + pad + "00000200\nshort\n" + pad + "00000300\n", true},
      {pad + "00000100\n" + pad + "00000100\n", false},  // must rise
      {pad + "00000000\n", false},                       // the first is above 0
      {pad + "0000010A\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    ShownMessages().clear();
    Profile(profile);
    Task* task = Open(File("t.txt", c.bytes));
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(TaskGetFileProfile(task)->NumberAuto, c.valid ? kNumberAutoIncr : kNumberAutoNone);
    if (c.valid) {
      EXPECT_EQ(ShownMessages(), std::vector<ShownMessage>{});
    } else {
      EXPECT_EQ(ShownMessages(),
                (std::vector<ShownMessage>{
                    {"Line numbers not valid, File Profile T, NumberType STANDARD, NumberAuto INCR changed to NONE",
                     0}}));
      EXPECT_EQ(ProfileFile().find("NumberAuto=Incr"), std::string::npos) << ProfileFile();
    }
    DestroyTask(task);
  }
}

TEST_F(FileLoad, SettingsTakenAtOpen) {
  // ZMAXRECLEN overrides the profile's record length; the task starts
  // scrolled to the profile's offset.
  VarSetValue(s, "ZMAXRECLEN", "132");
  Profile("NumberType=COBOL\nOffset=6\n", "COB");
  Task* task = Open(File("t.cob", std::string(100, 'x')));
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(TaskGetMaxRecLen(task), 132);
  EXPECT_EQ(Texts(task), (Strings{std::string(100, 'x')}));
  EXPECT_EQ(task->leftOffset, 6);
  DestroyTask(task);

  // Without a profile file the built-in values apply, and the override too.
  VarSetValue(s, "ZPROFILE", "");
  task = Open(File("t.none", std::string(100, 'x')));
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(TaskGetMaxRecLen(task), 132);
  EXPECT_EQ(Texts(task).size(), 1u);
}

// Loading ahead while idle reads the rest of a file opened in part, a step at
// a time, and follows a file that grows or shrinks behind the editor.
TEST_F(FileLoad, LoadingAheadReadsTheRestAndFollowsTheFile) {
  VarSetValue(s, "ZEDITVIRTUALLOAD", "TRUE");
  Profile("");
  auto records = [](int from, int to) {
    std::string bytes;
    for (int i = from; i < to; ++i) bytes += "r" + std::to_string(i) + "\n";
    return bytes;
  };
  EXPECT_FALSE(LoadAheadStep(s));  // no task
  // More than one read of the file.
  const std::string grows = File("grows.txt", records(0, 20000));
  Task* task = Open(grows);
  ASSERT_NE(task, nullptr);
  ASSERT_LT(Texts(task).size(), 20000u);
  std::ofstream(grows, std::ios::app) << "grown\n";
  while (LoadAheadStep(s)) {
  }
  std::vector<std::string> texts = Texts(task);
  ASSERT_EQ(texts.size(), 20001u);
  EXPECT_EQ(texts[19999], "r19999");
  EXPECT_EQ(texts.back(), "grown");
  EXPECT_EQ(CountOfType(task, LineType::BottomOfFile), 1);
  ExpectSound(task);
  DestroyTask(task);

  const std::string shrinks = File("shrinks.txt", records(0, 20000));
  task = Open(shrinks);
  ASSERT_NE(task, nullptr);
  std::filesystem::resize_file(shrinks, records(0, 15000).size());
  while (LoadAheadStep(s)) {
  }
  texts = Texts(task);
  ASSERT_EQ(texts.size(), 15000u);
  EXPECT_EQ(texts.back(), "r14999");
  ExpectSound(task);
}

class FileLoadOnScreen : public ScreenTaskFixture {
 protected:
  static InputEvent KeyEvent(Key key) {
    InputEvent e;
    e.kind = InputEvent::Kind::Key;
    e.key = key;
    return e;
  }
};

// ESC stops a load that takes a while: what was read stays, SAVE writes
// nothing, and the rest loads later.
TEST_F(FileLoadOnScreen, EscapeStopsALongLoadAndTheRestLoadsLater) {
  OpenMainWindow();
  WinSetFocus(s->mainWindow);
  WinRegisterClass({"KOVProgress", ProgressWndProc, 7, false});
  VarSetValue(s, "ZEDITVIRTUALLOAD", "TRUE");
  Profile("");
  constexpr std::size_t kLines = 300000;
  std::string bytes;
  for (std::size_t i = 0; i < kLines; ++i) bytes += "line " + std::to_string(i) + "\n";
  const std::string path = File("big.txt", bytes);
  Task* task = Open(path);
  ASSERT_NE(task, nullptr);
  ShownMessages().clear();

  backend->Push(KeyEvent(Key::Escape));
  EXPECT_EQ(SaveTask(task, SaveFor::Save), -1);
  EXPECT_EQ(ReadAll(path), bytes);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_TRUE(Messages()[0].starts_with("Load stopped via ESC key after ")) << Messages()[0];
  EXPECT_LT(Texts(task).size(), kLines);

  backend->Push(KeyEvent(Key::Escape));
  EXPECT_FALSE(TaskLoadAll(task));
  EXPECT_LT(Texts(task).size(), kLines);

  ShownMessages().clear();
  EXPECT_TRUE(TaskLoadAll(task));
  const std::vector<std::string> texts = Texts(task);
  ASSERT_EQ(texts.size(), kLines);
  EXPECT_EQ(texts[1234], "line 1234");
  EXPECT_EQ(texts.back(), "line 299999");
  EXPECT_EQ(Messages(), std::vector<std::string>{});
  ExpectSound(task);
}

}  // namespace

/*
 * Checks how file profiles are read, completed, written and chosen by name, using real files in a
 * temporary directory. Each test gets a fresh Session whose search path names two directories: a
 * profile in the first is found before one in the second, and writing goes to the first. Read
 * keeps the profiles until TearDown frees them; ReadText puts its text in the second directory and
 * then reads it along the same path. Popup messages reach g_boxes through an observer, so a test
 * can require an exact text or silence. A written copy hides the file behind it, so it must be
 * removed before the second directory can be read again.
 */
#include "document/fileprofile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "core/alias.h"
#include "core/message.h"
#include "core/session.h"
#include "core/varstore.h"
#include "tests/support/tempdir.h"
#include "tests/support/text.h"

namespace fs = std::filesystem;

namespace {

// Popup texts in the order they were shown. It lives outside the fixture because the observer is a
// plain function with no access to the test object; SetUp empties it so that nothing carries over
// from the test before.
std::vector<std::string> g_boxes;
// Messages with popup 0 are dropped, so an empty g_boxes means that no box was shown, not that no
// message was given.
void Record(std::string_view text, int popup) {
  if (popup) g_boxes.emplace_back(text);
}

// Replaces the file if it exists. Binary mode keeps "\r\n" and "\n" as given, and the temporary
// stream is closed at the end of its statement, so the text is on disk before a test reads it.
void WriteFile(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// A session whose profile path is <root>/user;<root>/inst.
class FileProfileTest : public ::testing::Test {
 protected:
  // The directories start out empty, so a test sees built-in values until it writes a profile
  // itself. If no temporary directory can be made the assertion ends the set-up at once, before
  // any path is built on an empty root.
  void SetUp() override {
    root = MakeTempDir("kov-fp-");
    ASSERT_FALSE(root.empty());
    fs::create_directories(root / "user");
    fs::create_directories(root / "inst");
    s->varStore = VarStoreCreate();
    VarSetValue(s, "ZPATH.FILEPROFILES", (root / "user").string() + ";" + (root / "inst").string());
    g_boxes.clear();
    MessageSetObserver(Record);
  }
  // The observer goes first, so nothing reported during the clean-up is recorded. The profiles are
  // freed before the session is deleted because FileProfileFree still needs it.
  void TearDown() override {
    MessageSetObserver(nullptr);
    for (FileProfile* p : profiles) FileProfileFree(s, p);
    delete s;
    fs::remove_all(root);
  }

  // emplace_back returns the element just added, so the pointer is both kept for TearDown and
  // handed to the test. A test must not free it itself.
  FileProfile* Read(std::string_view name) { return profiles.emplace_back(ReadFileProfile(s, name)); }
  // The profile read from a file of these lines.
  FileProfile* ReadText(const std::string& text) {
    // The text goes behind the user directory on the path: once a test has written user/T.fp, a
    // later ReadText would read that copy and not this text.
    WriteFile(root / "inst" / "T.fp", text);
    return Read("T");
  }

  fs::path root;
  Session* s = new Session{};
  std::vector<FileProfile*> profiles;
};

TEST_F(FileProfileTest, BuiltInValuesWhenNoFileExists) {
  // The name is upper-cased even when no file is found for it.
  FileProfile* p = Read("cbl");
  EXPECT_EQ(p->name, "CBL");
  EXPECT_EQ(p->Recfm, 'V');
  EXPECT_EQ(p->MaxRecLen, 255);
  EXPECT_EQ(p->BoundsLeft, 1);
  EXPECT_EQ(p->BoundsRight, 255);
  EXPECT_EQ(p->CharsetFile, 0);
  EXPECT_EQ(p->CharsetDisplay, 0);
  EXPECT_EQ(p->TabsIn, 2);
  EXPECT_EQ(p->TabsOut, 0);
  EXPECT_EQ(p->BOOLbackup, 1);
  EXPECT_EQ(p->BOOLlock, 0);
  EXPECT_EQ(p->NewFileRecordTerminator, "LF");
  EXPECT_EQ(p->NumberType, kNumberNone);
  EXPECT_EQ(p->CapsMode, kCapsOff);
  EXPECT_EQ(p->Offset, 0);
  // Eleven slots are compared: ten stops two columns apart, then the 0 that ends the list.
  std::vector<int> stops(p->tabStops.begin(), p->tabStops.begin() + 11);
  EXPECT_EQ(stops, (std::vector<int>{2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 0}));
  EXPECT_TRUE(p->Color.empty() && p->MaskLine.empty() && p->BackupPath.empty() && p->Imacro.empty());
  EXPECT_FALSE(p->readIncomplete);
  EXPECT_TRUE(g_boxes.empty());
}

// DEFAULT.fp stands in for a missing type file; the profile keeps its own
// name, so that writing it creates the type's file (in the first directory).
TEST_F(FileProfileTest, DefaultFileStandsInForAMissingType) {
  WriteFile(root / "inst" / "DEFAULT.fp", "MaxRecLen=99\nRecfm=Fixed\n");
  FileProfile* p = Read("Cbl");
  EXPECT_EQ(p->name, "CBL");
  EXPECT_EQ(p->MaxRecLen, 99);
  EXPECT_EQ(p->Recfm, 'F');
  // The last argument tells the two kinds of writing apart: 1 is an automatic write-back, which is
  // skipped for a locked or incompletely read profile, and 0 is a write the user asked for, which
  // goes ahead in both cases.
  EXPECT_EQ(WriteFileProfile(s, p, 1), 0);
  EXPECT_TRUE(fs::exists(root / "user" / "CBL.fp"));
  EXPECT_FALSE(fs::exists(root / "inst" / "CBL.fp"));
  // Now user/CBL.fp itself is read; its 99 was carried over from DEFAULT.fp by the write.
  EXPECT_EQ(Read("CBL")->MaxRecLen, 99);
}

// Profile files are found whatever the case of their names on disk.
TEST_F(FileProfileTest, ProfileFilesAreFoundIgnoringCase) {
  WriteFile(root / "inst" / "cob.FP", "MaxRecLen=80\n");
  EXPECT_EQ(Read("COB")->MaxRecLen, 80);
  EXPECT_EQ(Read("cob")->MaxRecLen, 80);
  EXPECT_EQ(ResolveProfileName(s, "/src/prog.Cob"), "COB");
  // Writing replaces that file rather than adding a second spelling beside it.
  WriteFile(root / "user" / "Cob.fp", "MaxRecLen=81\n");
  // user/Cob.fp hides inst/cob.FP, so the length read here is 81, which is then changed to 82.
  FileProfile* p = Read("COB");
  p->MaxRecLen = 82;
  EXPECT_EQ(WriteFileProfile(s, p, 0), 0);
  EXPECT_EQ(std::distance(fs::directory_iterator(root / "user"), fs::directory_iterator()), 1);
  // 82 can only come from the rewritten user file, as the one in inst still says 80.
  EXPECT_EQ(Read("COB")->MaxRecLen, 82);
}

// One text holds the oddities of the line format together. They must not raise a message, since an
// invalid value would end the reading and the settings further down would stay unset; the checks
// on the last lines therefore also prove that the earlier ones were passed over.
TEST_F(FileProfileTest, LinesAreReadAsTheFormatSays) {
  FileProfile* p = ReadText(
      "// a comment line: MaxRecLen=9\n"
      "\n"
      "   Recfm  =  Fixed\r\n"          // blanks around '=', a CR LF line end
      "recfm=Variable\n"                // keywords are compared exactly: ignored
      "Unknown=whatever\n"
      "NumberType=cob+std\n"            // the one value upper-cased before it is compared
      "Charset=EBCDIC\n"                // a second name of CharsetFile
      "CharsetDisplay=EBCDIC\n"         // not a display set: ASCII-ISO8859
      "MaskLine='  mask  ' trailing\n"
      "BackupPath=/var/backups/my dir \n"  // the value keeps its trailing blanks
      "Tabs=10, 20 30,0,5,2\n"          // a 0 ends the list
      "BOOLautosave=TRUE\n"
      "MaxRecLen=100\n"
      "Bounds=8 60\n"
      "//" + std::string(509, 'x') + "CapsMode=ON\n");  // past 511 characters: a line of its own
  EXPECT_FALSE(p->readIncomplete);
  EXPECT_TRUE(g_boxes.empty());
  // Fixed survives the later lower-case recfm line, and the CR before the line end did not become
  // part of the value.
  EXPECT_EQ(p->Recfm, 'F');
  EXPECT_EQ(p->NumberType, kNumberCobStd);
  EXPECT_EQ(p->CharsetFile, 2);
  // Unlike other bad values, an unsuitable display set neither stops the reading nor is reported;
  // it falls back to 0.
  EXPECT_EQ(p->CharsetDisplay, 0);
  // The quotes keep the blanks inside them, and what follows the closing quote is dropped.
  EXPECT_EQ(p->MaskLine, "  mask  ");
  EXPECT_EQ(p->BackupPath, "/var/backups/my dir ");
  // Commas and blanks both separate stops: 10, 20 and 30 fill slots 0 to 2. The 5 and 2 after the
  // 0 would break the rising order, but they are never looked at.
  EXPECT_EQ(p->tabStops[0], 10);
  EXPECT_EQ(p->tabStops[2], 30);
  EXPECT_EQ(p->tabStops[3], 0);
  EXPECT_EQ(p->MaxRecLen, 100);
  EXPECT_EQ(p->BoundsLeft, 8);
  EXPECT_EQ(p->BoundsRight, 60);
  // The two slashes and 509 x's make exactly 511 characters, so CapsMode=ON starts the next piece
  // and is obeyed. Were the whole line one comment, the mode would still be off.
  EXPECT_EQ(p->CapsMode, kCapsOn);
}

// The first invalid value is reported and ends the reading; what was read
// before it stands, completed so that the profile can be used, and the
// automatic write-backs leave the file alone.
TEST_F(FileProfileTest, InvalidValueStopsTheReading) {
  // line is the text put in the file, shown the part expected after the fixed wording of the
  // message.
  struct Case {
    const char* line;
    const char* shown;
  };
  // Several rows sit just past a limit whose last good value is used in
  // WhatIsWrittenReadsBackTheSame: a record length of 7 against 8, an offset of 64000 against
  // 63999, an increment of 10001 against 10000, TabsIn 10 against 9, a Color of 8 characters
  // against 7 and an Imacro of 16 against 15. Change such a limit and both tests need new values.
  const Case cases[] = {
      {"NumberAuto=FULL", "NumberAuto=FULL"},  // only Full, Incr and None
      {"Tabs=10,20,15", "Tabs=10,20,15"},
      {"Bounds=10,5", "Bounds=10,5"},
      {"Bounds=0,80", "Bounds=0,80"},
      {"Bounds=10", "Bounds=10"},
      {"MaxRecLen=100000", "MaxRecLen=100000"},
      {"MaxRecLen=7", "MaxRecLen=7"},
      {"TabsIn=10", "TabsIn=10"},
      {"Offset=64000", "Offset=64000"},
      {"NumberIncrement=10001", "NumberIncrement=10001"},
      {"NumberStart=0", "NumberStart=0"},
      {"Recfm=Fixed ", "Recfm=Fixed "},  // values are compared with their trailing blanks
      {"BOOLlock=true", "BOOLlock=true"},
      {"NewFileRecordTerminator=CRLF", "NewFileRecordTerminator=CRLF"},
      {"Color=LONGNAME", "Color=LONGNAME"},
      {"Imacro=a-macro-of-16-ch", "Imacro=a-macro-of-16-ch"},
      {"PromptKeystrokeLimit=x", "PromptKeystrokeLimit=x"},
  };
  for (const Case& c : cases) {
    g_boxes.clear();
    // The bad line stands between two CapsMode lines. AUTO remaining shows that the first was
    // taken and the second not reached; likewise the MaxRecLen=80 at the end must not replace the
    // built-in 255.
    FileProfile* p = ReadText(std::string("CapsMode=AUTO\nTabs=4\n") + c.line + "\nCapsMode=ON\nMaxRecLen=80\n");
    EXPECT_EQ(g_boxes, std::vector<std::string>{std::string("Invalid file profile keyword or value:   ") + c.shown});
    EXPECT_EQ(p->CapsMode, kCapsAuto) << c.line;  // the lines after it are not read
    EXPECT_TRUE(p->readIncomplete);
    EXPECT_EQ(p->Recfm, 'V') << c.line;
    EXPECT_EQ(p->MaxRecLen, 255) << c.line;
    // The bounds must be usable even when the Bounds line itself was the bad one: after 10,5 or
    // 0,80 the right bound is the record length, and the left lies between 1 and that.
    EXPECT_GE(p->BoundsLeft, 1) << c.line;
    EXPECT_LE(p->BoundsLeft, p->BoundsRight) << c.line;
    EXPECT_EQ(p->BoundsRight, 255) << c.line;
  }
  FileProfile* p = ReadText("Tabs=10,20,15\n");
  EXPECT_EQ(p->tabStops[0], 10);  // the stops before the bad one are kept
  EXPECT_EQ(p->tabStops[1], 20);
  EXPECT_EQ(p->tabStops[2], 0);

  std::string before = ReadAll(root / "inst" / "T.fp");
  // Skipping the write counts as success, so the return value alone does not tell whether a file
  // was written; the missing user file and the unchanged inst file do.
  EXPECT_EQ(WriteFileProfile(s, p, 1), 0);
  EXPECT_FALSE(fs::exists(root / "user" / "T.fp"));
  EXPECT_EQ(ReadAll(root / "inst" / "T.fp"), before);
  // The write the user asked for creates the file in the first directory, even though the profile
  // was read from the second.
  EXPECT_EQ(WriteFileProfile(s, p, 0), 0);  // the profile dialogs still write it
  EXPECT_TRUE(fs::exists(root / "user" / "T.fp"));
}

TEST_F(FileProfileTest, TabListLimits) {
  std::string thirty;
  // Builds "10,20,...,300," with a comma at the end, which the reader accepts; appending 310 makes
  // the 31st stop, one too many.
  for (int i = 1; i <= 30; ++i) thirty += std::to_string(i * 10) + ",";
  std::string thirtyOne = thirty + "310";
  // The record length is raised because stops are cut to MaxRecLen - 1: with the built-in 255 the
  // last stop could not stay at 300.
  FileProfile* p = ReadText("MaxRecLen=4000\nTabs=" + thirty + "\n");
  EXPECT_TRUE(g_boxes.empty());
  EXPECT_EQ(p->tabStops[29], 300);
  ReadText("MaxRecLen=4000\nTabs=" + thirtyOne + "\n");
  EXPECT_EQ(g_boxes.size(), 1u);
  g_boxes.clear();
  // A single stop can also be too large: 2001 is refused, while the 1980 used in the round-trip
  // test is accepted.
  ReadText("Tabs=2001\n");
  EXPECT_EQ(g_boxes.size(), 1u);
  // A list of nothing but 0 is valid and means no stops.
  p = ReadText("Tabs=0\n");
  EXPECT_EQ(p->tabStops[0], 0);
}

// Every setting a profile file holds, as one text to compare.
std::string ProfileFields(const FileProfile& p) {
  // Two profiles are compared as strings, so a failed check prints both sides in full. A field
  // left out here goes unnoticed by the round-trip tests, so a new setting must be added. The name
  // is included, so only profiles of the same name compare equal.
  std::ostringstream o;
  o << p.name << '|' << p.Recfm << '|' << p.NewFileRecordTerminator << '|' << p.MaxRecLen << '|' << p.Offset << '|'
    << p.BoundsLeft << ',' << p.BoundsRight << '|' << p.TabsIn << '|' << p.TabsOut << '|';
  // All slots are printed, not just those before the first 0, so a stale stop left behind the end
  // of the list makes the texts differ.
  for (int stop : p.tabStops) o << stop << ',';
  o << '|' << p.PromptKeystrokeLimit << '|' << p.CharsetFile << '|' << p.CharsetDisplay << '|' << p.NumberType << '|'
    << p.NumberAuto << '|' << p.NumberStart << '|' << p.NumberIncrement << '|' << p.NumberColStart << '|'
    << p.NumberColEnd << '|' << p.CapsMode << '|' << p.Color << '|' << p.Imacro << '|' << p.Xmacro << '|'
    << p.Template << '|' << p.MaskLine << '|' << p.BackupPath << '|' << p.BOOLbackup << p.BOOLlock
    << p.BOOLautoincreasereclen << p.BOOLautoincreasenotify << p.BOOLeofread << p.BOOLeofwrite << p.BOOLpadblanks
    << p.BOOLstripblanks << p.BOOLtruncate;
  return o.str();
}

// The value is taken at each reading, so setting the variable does not alter a profile read
// earlier. It wins over a MaxRecLen line, over a file without one and over the built-in length,
// and a value that cannot be a record length is ignored without a message.
TEST_F(FileProfileTest, ZmaxreclenStandsInForTheRecordLength) {
  VarSetValue(s, "ZMAXRECLEN", "132");
  EXPECT_EQ(ReadText("MaxRecLen=80\n")->MaxRecLen, 132);
  FileProfile* p = ReadText("Recfm=Variable\n");
  EXPECT_EQ(p->MaxRecLen, 132);
  EXPECT_EQ(p->BoundsRight, 132);  // the bounds follow the record length given
  EXPECT_EQ(Read("nofile")->MaxRecLen, 132);
  VarSetValue(s, "ZMAXRECLEN", "5");  // not a record length: the file's stands
  EXPECT_EQ(ReadText("MaxRecLen=80\n")->MaxRecLen, 80);
  EXPECT_TRUE(g_boxes.empty());
}

TEST_F(FileProfileTest, ARecordLengthFromTheCommandLineIsNeverWrittenBack) {
  const std::string cob = "NumberType=COBOL\nMaxRecLen=80\nOffset=6\nBounds=7,72\nTabs=8,12,16,20,24,28,32\nTabsIn=4\nCapsMode=OFF\n";
  VarSetValue(s, "ZMAXRECLEN", "20");
  // With 20 in force the right bound 72 becomes 20. Of the stops, 8, 12 and 16 fit, 20 is cut to
  // 19 (MaxRecLen - 1), and 24, 28 and 32 are dropped, so slot 4 ends the list.
  FileProfile* p = ReadText(cob);
  EXPECT_EQ(p->MaxRecLen, 20);
  EXPECT_EQ(p->BoundsRight, 20);
  EXPECT_EQ(p->tabStops[3], 19);
  EXPECT_EQ(p->tabStops[4], 0);
  p->CapsMode = kCapsOn;  // CAPS ON writes the profile back
  ASSERT_EQ(WriteFileProfile(s, p, 1), 0);
  std::string written = ReadAll(root / "user" / "T.fp");
  // The file's own 80, 72 and seven stops come back although the profile in memory holds 20, 20
  // and four stops. Writing the fields as they stand would cut the file down for good.
  EXPECT_NE(written.find("MaxRecLen=80\nOffset=6\nBounds=7,72\n"), std::string::npos) << written;
  EXPECT_NE(written.find("Tabs=8,12,16,20,24,28,32\n"), std::string::npos) << written;
  EXPECT_NE(written.find("CapsMode=ON\n"), std::string::npos) << written;

  // What the task changed itself is written: new bounds, a record length
  // raised by a longer record.
  p->BoundsLeft = 2;
  // The bounds are judged one by one: the left was changed and is written as 2, while the right,
  // still at its forced 20, goes out as the file's 72. A length of 30 is above the forced 20 but
  // below the file's 80, so 80 stays.
  p->MaxRecLen = 30;
  ASSERT_EQ(WriteFileProfile(s, p, 1), 0);
  written = ReadAll(root / "user" / "T.fp");
  EXPECT_NE(written.find("MaxRecLen=80\nOffset=6\nBounds=2,72\n"), std::string::npos) << written;
  // 100 is longer than the file's own 80, so this time the new length is written.
  p->MaxRecLen = 100;
  ASSERT_EQ(WriteFileProfile(s, p, 1), 0);
  EXPECT_NE(ReadAll(root / "user" / "T.fp").find("MaxRecLen=100\n"), std::string::npos);

  // The variable has to be emptied first, or the next reading would give 20 again and hide what
  // the file says.
  VarSetValue(s, "ZMAXRECLEN", "");
  FileProfile* later = Read("T");
  EXPECT_EQ(later->MaxRecLen, 100);
  EXPECT_EQ(later->tabStops[6], 32);
  // The text after << is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
}

// Every keyword, with the values at its limits: what a profile holds after
// reading and completion is written so that it reads back the same, and with
// a record length from the command line the file keeps its own values.
TEST_F(FileProfileTest, WhatIsWrittenReadsBackTheSame) {
  std::string thirty;
  // Stops at 66, 132 and so on up to 1980: the full 30, all below the 4000 of the record length
  // they are used with.
  for (int i = 1; i <= 30; ++i) thirty += std::to_string(i * 66) + (i < 30 ? "," : "");
  // Some rows hold values at their limits, others values that completion changes, such as stops
  // past the record or bounds outside it. Each must be read without a message, since one that
  // stopped the reading would no longer test its later lines.
  const std::string cases[] = {
      "Recfm=Fixed\nMaxRecLen=8\nBOOLbackup=FALSE\nBOOLlock=TRUE\n",
      "Recfm=Variable\nNewFileRecordTerminator=CR+LF\n",
      "NewFileRecordTerminator=CR\n",
      "MaxRecLen=64000\nOffset=63999\n",
      "MaxRecLen=20\nTabs=8,12,16,24,30\n",
      "MaxRecLen=10\nTabsIn=9\nTabsOut=9\n",
      "MaxRecLen=4000\nTabs=" + thirty + "\n",
      "Bounds=1,64000\n",
      "Bounds=50,60\nMaxRecLen=40\n",
      "Offset=6\nBounds=1,72\nMaxRecLen=80\n",
      "Tabs=0\n",
      "PromptKeystrokeLimit=999999999\n",
      "Charset=EBCDIC\nCharsetDisplay=ASCII-IBMPC\n",
      "CharsetFile=ASCII-IBMPC\nCharsetDisplay=ASCII-ISO8859\n",
      "NumberType=cob+std\nNumberAuto=Full\n",
      "NumberType=COBOL\nNumberStart=999999999\nNumberIncrement=10000\n",
      "NumberType=OTHER\nNumberColStart=40\nNumberColEnd=45\nNumberStart=7\nNumberIncrement=0\nNumberAuto=Incr\n",
      "NumberType=STANDARD\nMaxRecLen=80\n",
      "NumberType=NONE\nNumberAuto=Full\nOffset=5\n",
      "CapsMode=AUTO\n",
      "CapsMode=ON\nColor=ABCDEFG\nImacro=123456789012345\nXmacro=x\nTemplate=T\n",
      "MaskLine='" + std::string(127, 'm') + "'\n",
      "MaskLine='  a = b  '\n",
      "BackupPath=/b a/" + std::string(300, 'p') + "\n",
      "BOOLautosave=TRUE\nBOOLautoincreasereclen=TRUE\nBOOLautoincreasenotify=TRUE\nBOOLeofread=TRUE\n"
      "BOOLeofwrite=TRUE\nBOOLpadblanks=TRUE\nBOOLstripblanks=TRUE\nBOOLtruncate=TRUE\n",
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    // No forced length, then a short one that cuts the bounds and stops of many rows, then the
    // largest one accepted.
    for (const char* forced : {"", "20", "64000"}) {
      SCOPED_TRACE(forced);
      // Left in place, the copy written in the previous round would be read in place of the new
      // text. Removing a file that does not exist is no error.
      fs::remove(root / "user" / "T.fp");
      VarSetValue(s, "ZMAXRECLEN", "");
      // The expected fields are taken with no forced length, so they are the file's own values
      // after completion.
      std::string own = ProfileFields(*ReadText(text));
      VarSetValue(s, "ZMAXRECLEN", forced);
      FileProfile* p = Read("T");
      // The write has to be of the asked-for kind: the first row sets BOOLlock=TRUE, and an
      // automatic write would be skipped and leave nothing to compare.
      ASSERT_EQ(WriteFileProfile(s, p, 0), 0);
      VarSetValue(s, "ZMAXRECLEN", "");
      EXPECT_EQ(ProfileFields(*Read("T")), own);  // read from what was written
      EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
      // Keeps a message from one round from failing the rounds after it as well.
      g_boxes.clear();
    }
  }
}

// Completion fills in what a file leaves out and brings settings that contradict each other into
// line, without a message. A value wrong by itself is another matter and ends the reading.
TEST_F(FileProfileTest, Completion) {
  struct Case {
    const char* text;
    int maxRecLen, left, right, offset, numberStart, numberIncrement, colStart, colEnd;
  };
  // The numbering type sets the defaults. STANDARD gives 100, 100 and columns 73 to 80; COBOL and
  // COB+STD force columns 1 to 6, even over a NumberColStart of 40; OTHER keeps its own columns.
  // With COBOL and an increment of 10, the missing start becomes 10 too. The left bound is at
  // least Offset + 1: offset 200 in a record of 80 is cut to 79, so the left bound is 80. A right
  // bound that then falls short of the left, such as 40, moves to the record length.
  const Case cases[] = {
      {"NumberType=STANDARD\n", 255, 1, 255, 0, 100, 100, 73, 80},
      {"NumberType=COBOL\nNumberIncrement=10\nMaxRecLen=80\nOffset=6\nBounds=1,72\n", 80, 7, 72, 6, 10, 10, 1, 6},
      {"NumberType=COB+STD\nNumberStart=5\nNumberColStart=40\n", 255, 1, 255, 0, 5, 100, 1, 6},
      {"NumberType=OTHER\nNumberColStart=40\nNumberColEnd=45\nNumberStart=7\n", 255, 1, 255, 0, 7, 0, 40, 45},
      // NONE clears the numbering and the offset.
      {"NumberType=NONE\nNumberStart=5\nNumberColStart=1\nNumberColEnd=6\nOffset=6\n", 255, 1, 255, 0, 0, 0, 0, 0},
      {"MaxRecLen=80\nBounds=100,200\n", 80, 1, 80, 0, 0, 0, 0, 0},
      {"MaxRecLen=80\n", 80, 1, 80, 0, 0, 0, 0, 0},  // no Bounds line: the whole record
      // An offset past the record is cut first; the bounds stay in order within the record.
      {"NumberType=STD\nMaxRecLen=80\nOffset=200\nBounds=1,40\n", 80, 80, 80, 79, 100, 100, 73, 80},
      {"NumberType=STD\nMaxRecLen=80\nOffset=50\nBounds=10,40\n", 80, 51, 80, 50, 100, 100, 73, 80},
  };
  for (const Case& c : cases) {
    FileProfile* p = ReadText(c.text);
    EXPECT_TRUE(g_boxes.empty()) << c.text;
    EXPECT_EQ(p->MaxRecLen, c.maxRecLen) << c.text;
    EXPECT_EQ(p->BoundsLeft, c.left) << c.text;
    EXPECT_EQ(p->BoundsRight, c.right) << c.text;
    EXPECT_EQ(p->Offset, c.offset) << c.text;
    EXPECT_EQ(p->NumberStart, c.numberStart) << c.text;
    EXPECT_EQ(p->NumberIncrement, c.numberIncrement) << c.text;
    EXPECT_EQ(p->NumberColStart, c.colStart) << c.text;
    EXPECT_EQ(p->NumberColEnd, c.colEnd) << c.text;
    EXPECT_EQ(p->NewFileRecordTerminator, "LF") << c.text;
    EXPECT_EQ(p->Recfm, 'V') << c.text;
  }
  // In a record of 10 the stops 4 and 8 fit and 12 becomes 9. A TabsIn of 9 is no larger than that
  // limit and stays.
  FileProfile* p = ReadText("MaxRecLen=10\nTabs=4,8,12,16\nTabsIn=9\n");
  EXPECT_EQ(p->tabStops[2], 9);  // cut to MaxRecLen - 1
  EXPECT_EQ(p->tabStops[4], 0);
  EXPECT_EQ(p->TabsIn, 9);
}

// The values already agree with completion, so reading them back changes nothing: offset 6 goes
// with left bound 7, and COBOL numbering with columns 1 to 6. Other numbers here could make the
// read-back differ though the writing is right. BOOLlock is 0 so that automatic writes are not
// skipped.
FileProfile FullVariableProfile() {
  FileProfile p;
  p.name = "RT";
  p.Recfm = 'V';
  p.NewFileRecordTerminator = "CR";
  p.MaxRecLen = 133;
  p.Offset = 6;
  p.BoundsLeft = 7;
  p.BoundsRight = 72;
  p.TabsIn = 4;
  p.TabsOut = 8;
  p.tabStops[0] = 10;
  p.tabStops[1] = 20;
  p.PromptKeystrokeLimit = 500;
  p.CharsetFile = 1;
  p.CharsetDisplay = 1;
  p.NumberType = kNumberCobol;
  p.NumberAuto = kNumberAutoIncr;
  p.NumberStart = 10;
  p.NumberIncrement = 10;
  p.NumberColStart = 1;
  p.NumberColEnd = 6;
  p.CapsMode = kCapsAuto;
  p.Color = "COB";
  p.Imacro = "init a b";
  p.Xmacro = "leave";
  p.Template = "COBT";
  p.MaskLine = "  mask ";
  p.BackupPath = "/var/bak";
  p.BOOLbackup = 0;
  p.BOOLlock = 0;
  p.BOOLautoincreasereclen = 1;
  p.BOOLautoincreasenotify = 1;
  p.BOOLeofread = 1;
  p.BOOLeofwrite = 1;
  p.BOOLpadblanks = 1;
  p.BOOLstripblanks = 1;
  p.BOOLtruncate = 1;
  return p;
}

TEST_F(FileProfileTest, WriteInTheFormatsOrderAndReadBack) {
  FileProfile p = FullVariableProfile();
  ASSERT_EQ(WriteFileProfile(s, &p, 1), 0);
  // The whole text is compared, so the order of the lines, the spelling of each value and the
  // quotes that protect the blanks of the mask line are all fixed by this check.
  EXPECT_EQ(ReadAll(root / "user" / "RT.fp"),
            "Recfm=Variable\n"
            "NewFileRecordTerminator=CR\n"
            "MaxRecLen=133\n"
            "Offset=6\n"
            "Bounds=7,72\n"
            "TabsIn=4\n"
            "TabsOut=8\n"
            "Tabs=10,20\n"
            "PromptKeystrokeLimit=500\n"
            "CharsetFile=ASCII-IBMPC\n"
            "CharsetDisplay=ASCII-IBMPC\n"
            "NumberType=COBOL\n"
            "NumberAuto=Incr\n"
            "NumberStart=10\n"
            "NumberIncrement=10\n"
            "NumberColStart=1\n"
            "NumberColEnd=6\n"
            "CapsMode=AUTO\n"
            "Color=COB\n"
            "Imacro=init a b\n"
            "Xmacro=leave\n"
            "Template=COBT\n"
            "MaskLine='  mask '\n"
            "BackupPath=/var/bak\n"
            "BOOLbackup=FALSE\n"
            "BOOLlock=FALSE\n"
            "BOOLautoincreasereclen=TRUE\n"
            "BOOLautoincreasenotify=TRUE\n"
            "BOOLeofread=TRUE\n"
            "BOOLeofwrite=TRUE\n"
            "BOOLpadblanks=TRUE\n"
            "BOOLstripblanks=TRUE\n"
            "BOOLtruncate=TRUE\n");

  FileProfile* back = Read("rt");
  EXPECT_EQ(ProfileFields(*back), ProfileFields(p));
  // Reading a profile also changes the session: this flag is set by the reading, not by the write
  // before it.
  EXPECT_TRUE(s->ibmPcDisplay);  // the file is in the IBM-PC set
  EXPECT_TRUE(g_boxes.empty());
}

TEST_F(FileProfileTest, FixedProfileLeavesOutTheVariableLines) {
  FileProfile p = FullVariableProfile();
  // The fields for variable records keep their values from FullVariableProfile; it is the record
  // format alone that must keep their lines out of the file. NumberType None likewise suppresses
  // the other numbering lines, and empty strings and a limit of 0 get no line.
  p.Recfm = 'F';
  p.NumberType = kNumberNone;
  p.CharsetFile = 2;
  p.CharsetDisplay = 0;
  p.Color = p.Imacro = p.Xmacro = p.Template = p.MaskLine = p.BackupPath = "";
  p.PromptKeystrokeLimit = 0;
  p.tabStops.fill(0);
  // Locked, yet written, because the call below is not an automatic one.
  p.BOOLlock = 1;
  ASSERT_EQ(WriteFileProfile(s, &p, 0), 0);
  EXPECT_EQ(ReadAll(root / "user" / "RT.fp"),
            "Recfm=Fixed\n"
            "MaxRecLen=133\n"
            "Offset=6\n"
            "Bounds=7,72\n"
            "Tabs=0\n"
            "CharsetFile=EBCDIC\n"
            "CharsetDisplay=ASCII-ISO8859\n"
            "NumberType=None\n"
            "CapsMode=AUTO\n"
            "BOOLbackup=FALSE\n"
            "BOOLlock=TRUE\n");
  FileProfile* back = Read("RT");
  // The profile written had 1 in these switches, 4 in TabsIn and CR as terminator. Since their
  // lines were left out, reading gives 0 and LF: those settings do not survive a write as Fixed.
  EXPECT_EQ(back->BOOLtruncate, 0);
  EXPECT_EQ(back->BOOLstripblanks, 0);
  EXPECT_EQ(back->BOOLeofread, 0);
  EXPECT_EQ(back->TabsIn, 0);
  EXPECT_EQ(back->NewFileRecordTerminator, "LF");
  EXPECT_FALSE(s->ibmPcDisplay);
}

TEST_F(FileProfileTest, WhatIsNotWritten) {
  FileProfile p = FullVariableProfile();
  // The mask line is stored between single quotes, so one inside it would clash with the closing
  // quote. The line is left out with a message, and the write as a whole still succeeds.
  p.MaskLine = "it's";
  ASSERT_EQ(WriteFileProfile(s, &p, 0), 0);
  EXPECT_EQ(g_boxes, std::vector<std::string>{"Can not write mask line with embedded quote."});
  std::string text = ReadAll(root / "user" / "RT.fp");
  EXPECT_EQ(text.find("MaskLine"), std::string::npos);
  EXPECT_NE(text.find("BackupPath=/var/bak\n"), std::string::npos);  // the other lines are written

  // The file from the first write is removed so that its absence afterwards proves that nothing
  // was written.
  fs::remove(root / "user" / "RT.fp");
  p.BOOLlock = 1;
  EXPECT_EQ(WriteFileProfile(s, &p, 1), 0);  // locked against the automatic changes
  EXPECT_FALSE(fs::exists(root / "user" / "RT.fp"));
  // A profile without a name has no file to go to; that is a quiet skip with 0, even for a write
  // the user asked for.
  p.name.clear();
  EXPECT_EQ(WriteFileProfile(s, &p, 0), 0);
  EXPECT_TRUE(fs::is_empty(root / "user"));

  p.name = "../escape";  // a name never leads out of the profile directory
  // Here -1 marks a real failure, unlike the skips above. Joined to the user directory, this name
  // would land in root/escape.fp, the place checked next.
  EXPECT_EQ(WriteFileProfile(s, &p, 0), -1);
  EXPECT_FALSE(fs::exists(root / "escape.fp"));

  // A directory on the path that does not exist makes the write fail.
  VarSetValue(s, "ZPATH.FILEPROFILES", (root / "missing").string());
  p.name = "RT";
  EXPECT_EQ(WriteFileProfile(s, &p, 0), -1);
}

TEST_F(FileProfileTest, ResolveProfileName) {
  // Empty files are enough, since only the existence of a profile decides the name. C.fp lies in
  // the other directory to show that the whole path is searched.
  WriteFile(root / "inst" / "TXT.fp", "");
  WriteFile(root / "inst" / "COB.fp", "");
  WriteFile(root / "user" / "C.fp", "");
  // The first word is the extension, the second the profile that serves it.
  AliasNew(s, &s->profileAliasList, "CBL COB");
  AliasNew(s, &s->profileAliasList, "h C");
  struct Case {
    const char* zprofile;
    const char* path;
    const char* name;
  };
  // The extension is upper-cased, passed through the aliases and looked up; without a file the
  // result is TXT. For prog.h that means H, which misses the alias "h" and has no H.fp. NUMBER,
  // for digits only, and NOTYPE, for no extension, are returned though no such files exist. In the
  // row with ZPROFILE CBL, the alias that would lead to COB is not applied, and without a CBL.fp
  // it too ends at TXT.
  const Case cases[] = {
      {"", "/src/prog.cob", "COB"},
      {"", "/src/prog.c", "C"},
      {"", "/src/prog.cbl", "COB"},  // through the alias
      {"", "/src/prog.h", "TXT"},    // aliases are compared exactly: "H" is not "h"
      {"", "/src/prog.java", "TXT"},
      {"", "/src/data.001", "NUMBER"},
      {"", "/src/README", "NOTYPE"},
      {"", "/src.d/README", "NOTYPE"},  // a '.' in a directory is no extension
      {"", "/src/prog.", "NOTYPE"},
      {"", "prog.a.cob", "COB"},
      {"cob", "/src/prog.c", "COB"},  // ZPROFILE, in any case, whatever the extension
      {"CBL", "/src/prog.cob", "TXT"},  // ZPROFILE takes no alias
      {"123", "/src/prog.cob", "NUMBER"},
  };
  for (const Case& c : cases) {
    VarSetValue(s, "ZPROFILE", c.zprofile);
    EXPECT_EQ(ResolveProfileName(s, c.path), c.name) << c.path << " " << c.zprofile;
  }
  EXPECT_TRUE(g_boxes.empty());

  // Without a TXT profile the name is still TXT: DEFAULT.fp or the built-in values serve.
  fs::remove(root / "inst" / "TXT.fp");
  // The last row left ZPROFILE at 123, which would give NUMBER whatever the path.
  VarSetValue(s, "ZPROFILE", "");
  EXPECT_EQ(ResolveProfileName(s, "/src/prog.java"), "TXT");
}

TEST_F(FileProfileTest, PrnBecomesTxtWithOneMessagePerProcess) {
  const char* message =
      "File profile PRN automatically aliased to TXT to avoid collision with reserved system name. To set a different "
      "alias, click menu OPTIONS, item ALIAS PROFILES.";
  // Even with a PRN.fp in place the name becomes TXT, so the replacement does not depend on the
  // file being missing.
  WriteFile(root / "inst" / "PRN.fp", "");
  EXPECT_EQ(ResolveProfileName(s, "/out/list.prn"), "TXT");
  EXPECT_EQ(ResolveProfileName(s, "/out/LIST.PRN"), "TXT");
  VarSetValue(s, "ZPROFILE", "prn");
  EXPECT_EQ(ResolveProfileName(s, "/out/list.c"), "TXT");
  // Three resolutions, by either case of the extension and by ZPROFILE, leave one message; the
  // list is not cleared in between, so a repeat would show here.
  EXPECT_EQ(g_boxes, std::vector<std::string>{message});
}

TEST_F(FileProfileTest, TabStopsAndAccessors) {
  FileProfile* p = Read("X");
  // Adding 0 does not add a stop but empties the list, as slot 0 held the built-in 2 before. It
  // returns -1, the same value as for a full list.
  EXPECT_EQ(FileProfileAddTabStop(p, 0), -1);
  EXPECT_EQ(p->tabStops[0], 0);
  // Each call returns the slot it filled, so the stops 5, 6 and so on go to slots 0, 1 and onward,
  // up to 34 in slot 29.
  for (int i = 0; i < kTabStopsUsed; ++i) EXPECT_EQ(FileProfileAddTabStop(p, 5 + i), i);
  EXPECT_EQ(FileProfileAddTabStop(p, 100), -1);  // all 30 used
  // The slot behind the last usable one stays 0, so even a full list has its end mark.
  EXPECT_EQ(p->tabStops[30], 0);
  EXPECT_EQ(FileProfileGetTabStops(p)[29], 34);

  // The getters accept null and answer with the built-in values; the tab stops have none to offer
  // and give null.
  EXPECT_EQ(FileProfileGetBoundsLeft(nullptr), 1);
  EXPECT_EQ(FileProfileGetBoundsRight(nullptr), 255);
  EXPECT_EQ(FileProfileGetMaxRecLen(nullptr), 255);
  EXPECT_EQ(FileProfileGetRecfm(nullptr), 'V');
  EXPECT_EQ(FileProfileGetTabStops(nullptr), nullptr);
  FileProfileSetBoundsRight(p, 60);
  EXPECT_EQ(FileProfileGetBoundsRight(p), 60);

  // A record that is not a live profile is left alone.
  FileProfile stranger;
  // This one lives on the stack and was not made by ReadFileProfile, so deleting it would be
  // undefined behaviour.
  FileProfileFree(s, &stranger);
  FileProfileFree(s, nullptr);
}

// The profiles the installation ships read without a message and are in the
// form the program writes.
TEST_F(FileProfileTest, ShippedProfilesAreInTheWrittenForm) {
  fs::path shipped = fs::path(KOV_SOURCE_DIR) / "share" / "profiles";
  // The shipped directory comes second, so the writes below land in the temporary one and the
  // source tree is not modified.
  VarSetValue(s, "ZPATH.FILEPROFILES", (root / "user").string() + ";" + shipped.string());
  int count = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(shipped)) {
    if (entry.path().extension() != ".fp") continue;
    ++count;
    const std::string file = entry.path().filename().string();
    const std::string name = entry.path().stem().string();
    FileProfile* p = Read(name);
    EXPECT_FALSE(p->readIncomplete) << name;
    // An asked-for write, so a shipped profile that is locked is written too.
    EXPECT_EQ(WriteFileProfile(s, p, 0), 0);
    // The comparison is byte for byte and uses the shipped file's own name, so where case matters
    // in file names that name must also be spelled the way the program writes it.
    EXPECT_EQ(ReadAll(root / "user" / file), ReadAll(shipped / file)) << name;
    // Keeps the temporary directory empty, so the readings after the loop get the shipped files
    // and not copies.
    fs::remove(root / "user" / file);
  }
  // Guards against a loop that found nothing to check; the number has to follow when a profile is
  // added or removed.
  EXPECT_EQ(count, 15);
  EXPECT_TRUE(g_boxes.empty());
  // Every usual extension of a COBOL source or copybook has the COBOL settings.
  for (const char* name : {"CBL", "COB", "COBOL", "CPY"}) EXPECT_EQ(ReadAll(shipped / (std::string(name) + ".fp")),
                                                                    ReadAll(shipped / "COB.fp")) << name;
  // From here on the contents are checked: a shipped file could be in the written form and still
  // hold the wrong settings.
  FileProfile* jcl = Read("JCL");
  EXPECT_EQ(jcl->MaxRecLen, 80);
  EXPECT_EQ(jcl->BoundsLeft, 1);
  EXPECT_EQ(jcl->BoundsRight, 71);
  EXPECT_EQ(jcl->NumberType, kNumberStandard);
  EXPECT_EQ(jcl->NumberColStart, 73);
  EXPECT_EQ(jcl->NumberColEnd, 80);
  FileProfile* cob = Read("COB");
  EXPECT_EQ(cob->Offset, 6);
  EXPECT_EQ(cob->MaxRecLen, 80);
  EXPECT_EQ(cob->BoundsLeft, 7);
  EXPECT_EQ(cob->BoundsRight, 72);
  EXPECT_EQ(cob->NumberType, kNumberCobol);
  // No alias is set up in this test, so these names come from files of their own; xyz has none and
  // falls to TXT.
  EXPECT_EQ(ResolveProfileName(s, "/src/prog.cbl"), "CBL");
  EXPECT_EQ(ResolveProfileName(s, "/src/copy.cpy"), "CPY");
  EXPECT_EQ(ResolveProfileName(s, "/jcl/run.jcl"), "JCL");
  EXPECT_EQ(ResolveProfileName(s, "/src/prog.xyz"), "TXT");
}

}  // namespace
